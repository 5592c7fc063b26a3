#pragma once

// The selection-list tables of the reference database, and the two tables that go row by row
// with two of them (TABLATITUDINE with the provinces, TABVETROPARAM with the glazing types), as
// SQL for the invented databases of the tests. Table names, column names, declared types and the
// entries of each list are written here once; tst_reference_data checks them against the
// database the build makes. A test chooses its own rows where they matter to what it shows.

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace liste_fixture {

// The entry that ends every list of the reference database.
inline QString segnaposto()
{
    return QStringLiteral("Seleziona");
}

inline QStringList conSegnaposto(QStringList voci)
{
    voci.append(segnaposto());
    return voci;
}

// Dichiarati: the column types of the reference database (TEXT for texts, REAL for numbers).
// Nessuno: no type, so each value keeps the storage class it was written with and a patch can
// store anything there, as in a file written by hand.
enum class Tipi { Dichiarati, Nessuno };

struct Lista {
    QString tabella;
    QString colonna;
    // The entries of the reference database in stored order, without the placeholder; empty for
    // the provinces, which every test invents.
    QStringList voci;
};

inline const Lista &provincie()
{
    static const Lista lista{QStringLiteral("Provincie"), QStringLiteral("PROV"), {}};
    return lista;
}

inline const Lista &vetri()
{
    static const Lista lista{QStringLiteral("Tipo_vetro"), QStringLiteral("Tipo di vetro"),
                             {QStringLiteral("Vetro singolo chiaro"), QStringLiteral("Vetro doppio chiaro"),
                              QStringLiteral("Vetro doppio chiaro con rivestimento a bassa emissività"),
                              QStringLiteral("Triplo vetro con rivestimento a bassa emissività")}};
    return lista;
}

inline const Lista &esposizioni()
{
    static const Lista lista{QStringLiteral("Esposizione"), QStringLiteral("Esposizione"),
                             {QStringLiteral("SUD"), QStringLiteral("SUD-EST"), QStringLiteral("SUD-OVEST"),
                              QStringLiteral("EST"), QStringLiteral("OVEST"), QStringLiteral("NORD"),
                              QStringLiteral("P-ORIZZONTALE")}};
    return lista;
}

inline const Lista &opacitaInclinate()
{
    static const Lista lista{QStringLiteral("Opacitainclinate"), QStringLiteral("Opacitainclinate"),
                             {QStringLiteral("Opaco"), QStringLiteral("Trasparente medio")}};
    return lista;
}

inline const Lista &opacita()
{
    static const Lista lista{QStringLiteral("Opacita"), QStringLiteral("Opacita"),
                             {QStringLiteral("Opaco"), QStringLiteral("Trasparente medio"),
                              QStringLiteral("Molto trasparente")}};
    return lista;
}

inline const Lista &colori()
{
    static const Lista lista{QStringLiteral("Colore"), QStringLiteral("Coloreschermatura"),
                             {QStringLiteral("bianco"), QStringLiteral("pastello"), QStringLiteral("scuro"),
                              QStringLiteral("nero")}};
    return lista;
}

inline const Lista &posizioni()
{
    static const Lista lista{QStringLiteral("Posizione_scherm"), QStringLiteral("Posizione"),
                             {QStringLiteral("Esterna"), QStringLiteral("Interna"),
                              QStringLiteral("Integrata tra due superfici vetrate"),
                              QStringLiteral("Veneziana interna con alette a 45°"),
                              QStringLiteral("Veneziana esterna con alette a 45°"),
                              QStringLiteral("Veneziana integrata con alette a 45°")}};
    return lista;
}

// Every list, in the order the reference database holds them.
inline QList<const Lista *> tutte()
{
    return {&provincie(), &vetri(), &esposizioni(), &opacitaInclinate(), &opacita(), &colori(), &posizioni()};
}

inline QString letterale(const QString &testo)
{
    return QLatin1Char('\'') + QString(testo).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// A table or column name, quoted when it is not a plain word ("Tipo di vetro").
inline QString nome(const QString &identificatore)
{
    for (const QChar c : identificatore) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return QLatin1Char('"') + identificatore + QLatin1Char('"');
    }
    return identificatore;
}

struct Colonna {
    QString nome;
    QString tipo;
};

// CREATE TABLE, then one row per tuple of SQL literals, in order (no INSERT for no rows).
inline QString tabella(const QString &nomeTabella, const QList<Colonna> &colonne, const QStringList &righe,
                       Tipi tipi)
{
    QStringList definizioni;
    for (const Colonna &colonna : colonne)
        definizioni << (tipi == Tipi::Dichiarati ? nome(colonna.nome) + QLatin1Char(' ') + colonna.tipo
                                                 : nome(colonna.nome));
    QString sql = QStringLiteral("CREATE TABLE %1 (%2);\n").arg(nome(nomeTabella), definizioni.join(QStringLiteral(", ")));
    if (righe.isEmpty())
        return sql;
    QStringList tuple;
    for (const QString &riga : righe)
        tuple << QLatin1Char('(') + riga + QLatin1Char(')');
    return sql + QStringLiteral("INSERT INTO %1 VALUES %2;\n").arg(nome(nomeTabella), tuple.join(QStringLiteral(", ")));
}

// The list's table holding these texts, in this order (the placeholder only where it is given).
inline QString sql(const Lista &lista, const QStringList &righe, Tipi tipi = Tipi::Dichiarati)
{
    QStringList letterali;
    for (const QString &riga : righe)
        letterali << letterale(riga);
    return tabella(lista.tabella, {{lista.colonna, QStringLiteral("TEXT")}}, letterali, tipi);
}

// The list's table as the reference database holds it: its entries, then the placeholder.
inline QString sql(const Lista &lista, Tipi tipi = Tipi::Dichiarati)
{
    if (lista.voci.isEmpty())
        throw std::logic_error("this list has no reference entries (the provinces): give its rows");
    return sql(lista, conSegnaposto(lista.voci), tipi);
}

// The three lists of the main window: these provinces and the placeholder, then the glazing
// types and the exposures of the reference database.
inline QString principali(const QStringList &province, Tipi tipi = Tipi::Dichiarati)
{
    return sql(provincie(), conSegnaposto(province), tipi) + sql(vetri(), tipi) + sql(esposizioni(), tipi);
}

// The four lists of the screen dialogs, as in the reference database.
inline QString schermature(Tipi tipi = Tipi::Dichiarati)
{
    return sql(opacitaInclinate(), tipi) + sql(opacita(), tipi) + sql(colori(), tipi) + sql(posizioni(), tipi);
}

struct Tabella {
    QString nome;
    QList<Colonna> colonne;
};

inline const Tabella &tabellaLatitudini()
{
    static const Tabella t{QStringLiteral("TABLATITUDINE"),
                           {{QStringLiteral("Sigla"), QStringLiteral("TEXT")},
                            {QStringLiteral("Latitudine"), QStringLiteral("TEXT")},
                            {QStringLiteral("Latarrotondata"), QStringLiteral("REAL")}}};
    return t;
}

inline const Tabella &tabellaParametriVetro()
{
    static const Tabella t{QStringLiteral("TABVETROPARAM"),
                           {{QStringLiteral("Ug"), QStringLiteral("REAL")}, {QStringLiteral("g"), QStringLiteral("REAL")}}};
    return t;
}

// TABLATITUDINE, each row "code, latitude as shown, rounded latitude" as SQL literals.
inline QString latitudini(const QStringList &righe, Tipi tipi = Tipi::Dichiarati)
{
    return tabella(tabellaLatitudini().nome, tabellaLatitudini().colonne, righe, tipi);
}

// TABVETROPARAM, each row "Ug, g" as SQL literals; row i belongs to the i-th glazing type.
inline QString parametriVetro(const QStringList &righe, Tipi tipi = Tipi::Dichiarati)
{
    return tabella(tabellaParametriVetro().nome, tabellaParametriVetro().colonne, righe, tipi);
}

// The glazing parameters of the worked examples of the screen methods: Ug 2.8 and g 0.75 for
// "Vetro doppio chiaro", 1.1 and 0.6 for the low-e double glazing.
inline QStringList parametriVetroSchermi()
{
    return {QStringLiteral("5.7, 0.85"), QStringLiteral("2.8, 0.75"), QStringLiteral("1.1, 0.6"),
            QStringLiteral("0.6, 0.5")};
}

} // namespace liste_fixture
