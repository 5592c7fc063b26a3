#pragma once

// A small reference database for the shading-factor lookup: the three selection lists, a few
// provinces on the latitude-group edges and the nine factor tables, where every cell holds a
// value of its own (month, row and column can be read back from it).

#include "liste_fixture.h"

#include <QString>
#include <QStringList>

namespace elementi_fixture {

// The value stored at (row, column) of the June (0), July (1) or August (2) table.
inline double cella(int mese, int riga, int colonna)
{
    return (mese + 1) * 10000 + riga * 100 + colonna;
}

inline QString testoCella(int mese, int riga, int colonna)
{
    return QString::number(cella(mese, riga, colonna)) + QStringLiteral(".00");
}

inline QStringList colonne(const QStringList &gruppo)
{
    QStringList nomi;
    for (int l = 1; l <= 6; ++l) {
        for (const QString &c : gruppo)
            nomi.append(QStringLiteral("L%1%2").arg(l).arg(c));
    }
    return nomi;
}

inline QString tabella(const QString &nome, const QStringList &nomiColonne, int mese, int righe)
{
    QString sql = QStringLiteral("CREATE TABLE %1 (%2);\n").arg(nome, nomiColonne.join(QStringLiteral(", ")));
    for (int r = 0; r < righe; ++r) {
        QStringList valori;
        for (int c = 0; c < nomiColonne.size(); ++c)
            valori.append(QString::number(cella(mese, r, c)));
        sql += QStringLiteral("INSERT INTO %1 VALUES (%2);\n").arg(nome, valori.join(QStringLiteral(", ")));
    }
    return sql;
}

inline const QStringList kMesi{QStringLiteral("GIU"), QStringLiteral("LUG"), QStringLiteral("AGO")};

// The nine factor tables alone, for a database that has its own lists.
inline QString tabelleFattori(int righeOrizzontale = 6, int righeVerticale = 6, int righeOstruzione = 8)
{
    const QStringList orizzontale = colonne({"S", "SE_SO", "E_O", "N"});
    const QStringList verticale = colonne({"S", "SE_SO", "E_O", "NE_NO", "N"});
    const QStringList ostruzione = colonne({"S", "SE_SO", "E_O"});
    QString testo;
    for (int m = 0; m < 3; ++m) {
        testo += tabella(QStringLiteral("TABAGGORIZZ") + kMesi[m], orizzontale, m, righeOrizzontale);
        testo += tabella(QStringLiteral("TABAGGVERT") + kMesi[m], verticale, m, righeVerticale);
        testo += tabella(QStringLiteral("TABOSTR") + kMesi[m], ostruzione, m, righeOstruzione);
    }
    return testo;
}

// Rows of each family: the full database has 6, 6 and 8.
inline QString sql(int righeOrizzontale = 6, int righeVerticale = 6, int righeOstruzione = 8)
{
    QString testo = QStringLiteral("BEGIN;\n")
        + liste_fixture::principali({QStringLiteral("AG"), QStringLiteral("RC"), QStringLiteral("SS"),
                                     QStringLiteral("PI"), QStringLiteral("MI"), QStringLiteral("BZ"),
                                     QStringLiteral("AO"), QStringLiteral("XX")})
        + liste_fixture::latitudini({QStringLiteral("'AG', '36.5', 36.5"), QStringLiteral("'RC', '37', 37.0"),
                                     QStringLiteral("'SS', '42', 42.0"), QStringLiteral("'PI', '44', 44.0"),
                                     QStringLiteral("'MI', '45', 45.0"), QStringLiteral("'BZ', '47', 47.0"),
                                     QStringLiteral("'AO', '48', 48.0"), QStringLiteral("'XX', 'x', 'circa 40'")});
    return testo + tabelleFattori(righeOrizzontale, righeVerticale, righeOstruzione) + QStringLiteral("COMMIT;\n");
}

} // namespace elementi_fixture
