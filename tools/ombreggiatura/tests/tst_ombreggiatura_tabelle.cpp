// The tables as written for the database: layout, ranges, and the values that come straight from
// the sources.

#include "csv.h"
#include "tabelle.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>

using namespace kelvaro::ombreggiatura;

class TestTabelle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void forma_data();
    void forma();
    void fattori_tra_zero_e_uno_e_mai_crescenti_con_l_angolo();
    void ordine_tra_le_esposizioni_data();
    void ordine_tra_le_esposizioni();
    void fsh_dalla_tabella_regionale();
    void angolo_orario_di_tramonto();
    void rapporto_diffusa_per_provincia();
    void formato_dei_numeri();

private:
    const TabellaTesto &tabella(const std::string &nome) const;
    static double numero(const std::string &s);

    std::unique_ptr<Fonti> fonti_;
    std::vector<TabellaTesto> tabelle_;
};

void TestTabelle::initTestCase()
{
    fonti_ = std::make_unique<Fonti>(leggiFonti(KELVARO_SORGENTI));
    tabelle_ = tutteLeTabelle(*fonti_);
}

const TabellaTesto &TestTabelle::tabella(const std::string &nome) const
{
    for (const auto &t : tabelle_)
        if (t.nome == nome)
            return t;
    throw std::runtime_error("no table " + nome);
}

double TestTabelle::numero(const std::string &s)
{
    double v = 0.0;
    if (!leggiDecimale(s, v))
        throw std::runtime_error("not a number: " + s);
    return v;
}

void TestTabelle::forma_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("righe");
    QTest::addColumn<QString>("prima");
    QTest::addColumn<QString>("ultima");
    QTest::addColumn<int>("colonne");
    for (const char *m : {"GIU", "LUG", "AGO"}) {
        QTest::addRow("TABAGGORIZZ%s", m) << QString("TABAGGORIZZ") + m << 6 << "L1S" << "L6N" << 24;
        QTest::addRow("TABAGGVERT%s", m) << QString("TABAGGVERT") + m << 6 << "L1S" << "L6N" << 30;
        QTest::addRow("TABOSTR%s", m) << QString("TABOSTR") + m << 8 << "L1S" << "L6E_O" << 18;
    }
    QTest::newRow("TABFsh") << "TABFsh" << 12 << "SUD" << "SOI" << 11;
    QTest::newRow("AngOrarioMedioMensile") << "AngOrarioMedioMensile" << 12 << "colonna1" << "colonna11" << 11;
    QTest::newRow("RapportoProspetto6") << "RapportoProspetto6" << 107 << "GIU" << "AGO" << 3;
}

void TestTabelle::forma()
{
    QFETCH(QString, nome);
    QFETCH(int, righe);
    QFETCH(QString, prima);
    QFETCH(QString, ultima);
    QFETCH(int, colonne);
    const auto &t = tabella(nome.toStdString());
    QCOMPARE(static_cast<int>(t.righe.size()), righe);
    QCOMPARE(static_cast<int>(t.intestazione.size()), colonne);
    QCOMPARE(QString::fromStdString(t.intestazione.front()), prima);
    QCOMPARE(QString::fromStdString(t.intestazione.back()), ultima);
    for (const auto &r : t.righe)
        QCOMPARE(static_cast<int>(r.size()), colonne);
}

void TestTabelle::fattori_tra_zero_e_uno_e_mai_crescenti_con_l_angolo()
{
    int tabelleViste = 0;
    for (const auto &t : tabelle_) {
        if (!t.nome.starts_with("TABAGG") && !t.nome.starts_with("TABOSTR"))
            continue;
        ++tabelleViste;
        for (std::size_t c = 0; c < t.intestazione.size(); ++c) {
            double prima = 1.0;
            for (const auto &r : t.righe) {
                const double v = numero(r[c]);
                QVERIFY2(v >= 0.0 && v <= prima,
                         qPrintable(QString::fromStdString(t.nome + " " + t.intestazione[c] + ": " + r[c])));
                prima = v;
            }
            QVERIFY2(prima < 1.0, qPrintable(QString::fromStdString(t.nome + " " + t.intestazione[c])));
        }
    }
    QCOMPARE(tabelleViste, 9);
}

void TestTabelle::ordine_tra_le_esposizioni_data()
{
    QTest::addColumn<QString>("famiglia");
    QTest::addColumn<QString>("minore");
    QTest::addColumn<QString>("maggiore");
    // Under an overhang a window keeps the more the less of its irradiation comes as beam: north
    // the most; a south-east one no more than an east one. (South-east against south is not an
    // order: see SOURCES-ombreggiatura.md, "Orderings".)
    QTest::newRow("aggetto S <= N") << "TABAGGORIZZ" << "S" << "N";
    QTest::newRow("aggetto SE_SO <= E_O") << "TABAGGORIZZ" << "SE_SO" << "E_O";
    QTest::newRow("aggetto SE_SO <= N") << "TABAGGORIZZ" << "SE_SO" << "N";
    QTest::newRow("aggetto E_O <= N") << "TABAGGORIZZ" << "E_O" << "N";
    // Fins, by the side they stand on: on the south-west side of a south-east window a fin stands
    // where little of that window's sun comes from, and hides the least.
    QTest::newRow("aletta S <= SE_SO") << "TABAGGVERT" << "S" << "SE_SO";
    QTest::newRow("aletta E_O <= SE_SO") << "TABAGGVERT" << "E_O" << "SE_SO";
    QTest::newRow("aletta NE_NO <= SE_SO") << "TABAGGVERT" << "NE_NO" << "SE_SO";
    QTest::newRow("aletta E_O <= N") << "TABAGGVERT" << "E_O" << "N";
    QTest::newRow("aletta NE_NO <= N") << "TABAGGVERT" << "NE_NO" << "N";
    // An obstruction in front of an east or west window hides the low sun it lives on.
    QTest::newRow("ostruzione E_O <= S") << "TABOSTR" << "E_O" << "S";
    QTest::newRow("ostruzione E_O <= SE_SO") << "TABOSTR" << "E_O" << "SE_SO";
}

void TestTabelle::ordine_tra_le_esposizioni()
{
    QFETCH(QString, famiglia);
    QFETCH(QString, minore);
    QFETCH(QString, maggiore);
    for (const char *mese : {"GIU", "LUG", "AGO"}) {
        const auto &t = tabella(famiglia.toStdString() + mese);
        auto colonna = [&t](const std::string &nome) {
            const auto it = std::find(t.intestazione.begin(), t.intestazione.end(), nome);
            if (it == t.intestazione.end())
                throw std::runtime_error("no column " + nome);
            return static_cast<std::size_t>(it - t.intestazione.begin());
        };
        for (int g = 1; g <= 6; ++g) {
            const std::string gruppo = "L" + std::to_string(g);
            const std::size_t a = colonna(gruppo + minore.toStdString()), b = colonna(gruppo + maggiore.toStdString());
            for (std::size_t r = 0; r < t.righe.size(); ++r)
                QVERIFY2(numero(t.righe[r][a]) <= numero(t.righe[r][b]),
                         qPrintable(QString("%1, riga %2, %3: %4 > %5")
                                        .arg(QString::fromStdString(t.nome))
                                        .arg(r)
                                        .arg(QString::fromStdString(gruppo))
                                        .arg(QString::fromStdString(t.righe[r][a]))
                                        .arg(QString::fromStdString(t.righe[r][b]))));
        }
    }
}

void TestTabelle::fsh_dalla_tabella_regionale()
{
    const auto &t = tabella("TABFsh");
    // row 0 is April, so that rows 2, 3 and 4 are June, July and August
    for (std::size_t riga = 0; riga < 12; ++riga) {
        const auto &r = t.righe[riga];
        const auto &p = fonti_->fshRegionale[(riga + 3) % 12]; // S, E, O
        QCOMPARE(numero(r[0]), p[0]);
        QCOMPARE(numero(r[1]), p[1]);
        QCOMPARE(numero(r[2]), p[2]);
        QVERIFY(std::abs(numero(r[3]) - (p[0] + p[1]) / 2) < 1e-12);
        QVERIFY(std::abs(numero(r[4]) - (p[0] + p[2]) / 2) < 1e-12);
        const double orizzontale = numero(r[5]);
        QVERIFY(orizzontale > 0.0 && orizzontale <= 1.0);
        for (std::size_t k = 0; k < 5; ++k)
            QCOMPARE(r[6 + k], r[k]);
    }
    // the roof sees strong summer sun for most of its irradiation, more than in winter
    QVERIFY(numero(t.righe[3][5]) > numero(t.righe[9][5])); // July against January
}

void TestTabelle::angolo_orario_di_tramonto()
{
    const auto &t = tabella("AngOrarioMedioMensile");
    // June (declination 23.09) at 44°N, colonna8; January (-20.92) at 36.25°N, colonna1
    QVERIFY(std::abs(numero(t.righe[5][7]) - 114.3118) < 1e-4);
    QVERIFY(std::abs(numero(t.righe[0][0]) - 73.7227) < 1e-4);
    for (const auto &r : t.righe)
        for (std::size_t c = 1; c < r.size(); ++c) {
            // days lengthen northward in summer and shorten in winter, never both
            const double a = numero(r[c - 1]), b = numero(r[c]);
            QVERIFY(a > 0.0 && a < 180.0);
            QVERIFY((a - 90.0) * (b - a) >= 0.0);
        }
}

void TestTabelle::rapporto_diffusa_per_provincia()
{
    const auto &t = tabella("RapportoProspetto6");
    QCOMPARE(t.righe.size(), fonti_->province.size());
    for (std::size_t i = 1; i < fonti_->province.size(); ++i)
        QVERIFY(fonti_->province[i - 1].sigla < fonti_->province[i].sigla);
    std::map<std::string, std::size_t> riga;
    for (std::size_t i = 0; i < fonti_->province.size(); ++i)
        riga[fonti_->province[i].sigla] = i;
    // Agrigento in June and Bolzano in August, worked out by hand from the sources
    QVERIFY(std::abs(numero(t.righe[riga.at("AG")][0]) - 0.2827) < 1e-4);
    QVERIFY(std::abs(numero(t.righe[riga.at("BZ")][2]) - 0.3267) < 1e-4);
    for (const auto &r : t.righe)
        for (const auto &v : r)
            QVERIFY(numero(v) > 0.1 && numero(v) < 0.6);
}

void TestTabelle::formato_dei_numeri()
{
    for (const auto &t : tabelle_) {
        const std::string testo = t.csv();
        QVERIFY(testo.find('\r') == std::string::npos);
        for (const auto &r : t.righe)
            for (const auto &v : r) {
                QVERIFY2(v.find_first_not_of("0123456789.") == std::string::npos, qPrintable(QString::fromStdString(t.nome + ": " + v)));
                if (t.nome.starts_with("TABAGG") || t.nome.starts_with("TABOSTR"))
                    QCOMPARE(v.size() - v.find('.'), std::size_t{3}); // two decimals
            }
    }
}

QTEST_APPLESS_MAIN(TestTabelle)
#include "tst_ombreggiatura_tabelle.moc"
