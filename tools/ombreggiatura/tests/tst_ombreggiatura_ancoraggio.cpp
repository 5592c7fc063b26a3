// The anchored method: published tables read and interpolated, the anchors of each column, the
// guard against factors that grow with the angle.

#include "ancoraggio.h"
#include "csv.h"
#include "fonti.h"
#include "tabelle.h"
#include "verifiche.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <tuple>

using namespace kelvaro::ombreggiatura;

namespace {

// Heading of a table with both anchor latitudes; its column order fixes the order of the factors
// in the rows written by the tests.
const std::string intestazione = "angle_deg,lat44_S,lat44_EO,lat44_N,lat46_S,lat46_EO,lat46_N\n";

} // namespace

// Qt Test calls initTestCase first and then the test slots in the order declared; a slot ending in
// _data supplies the rows for the test of the same name. The sources and the model are built once
// and shared, so a test that needs other published values works on a copy.
class TestAncoraggio : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void interpolazione_tra_angoli_pubblicati_data();
    void interpolazione_tra_angoli_pubblicati();
    void tabella_pubblicata_rifiutata_data();
    void tabella_pubblicata_rifiutata();
    void senza_46_nord_si_ancora_a_44();

    void valori_pubblicati_restano_nelle_loro_colonne_data();
    void valori_pubblicati_restano_nelle_loro_colonne();
    void ogni_gruppo_segue_la_sua_latitudine_di_ancoraggio();
    void valori_limitati_a_uno();

    void non_crescente_data();
    void non_crescente();

    void validazione_vede_solo_44_e_46();
    void validazione_senza_altre_latitudini_rifiutata();

private:
    std::string scrivi(const std::string &nome, const std::string &testo);
    TabellaPubblicata spostata(const TabellaPubblicata &t, int latitudine, double delta);

    // Holds the CSV files the tests write and is deleted with its contents when the object goes.
    QTemporaryDir cartella_;
    // Filled in initTestCase, where a failure to read the sources is reported as a test failure;
    // the tests dereference both pointers without a check.
    std::unique_ptr<Fonti> fonti_;
    std::unique_ptr<Modello> modello_;
};

void TestAncoraggio::initTestCase()
{
    QVERIFY(cartella_.isValid());
    fonti_ = std::make_unique<Fonti>(leggiFonti(KELVARO_SORGENTI));
    OpzioniCielo veloce;
    // A coarse step and few classes shorten the runs. Comparisons between two results stay valid
    // because both come from this same model.
    veloce.passoGradi = 1.0;
    veloce.classi = 10;
    modello_ = std::make_unique<Modello>(climaDalleProvince(fonti_->province), veloce);
}

// Writes a file in the temporary folder and returns its path. A name used again overwrites the
// file, as happens with each row of the rejection test.
std::string TestAncoraggio::scrivi(const std::string &nome, const std::string &testo)
{
    const std::string file = cartella_.filePath(QString::fromStdString(nome)).toStdString();
    // The unnamed stream is destroyed at the end of the statement, so the text is on disk before
    // the path is returned.
    std::ofstream(file, std::ios::binary) << testo;
    return file;
}

// Returns a copy with delta added for all orientations at one latitude. The parameter is an index,
// 0 for 44°N and 1 for 46°N, not degrees.
TabellaPubblicata TestAncoraggio::spostata(const TabellaPubblicata &t, int latitudine, double delta)
{
    TabellaPubblicata s = t;
    for (auto &v : s.valori[static_cast<std::size_t>(latitudine)])
        for (std::size_t a = 1; a < v.size(); ++a) // angle 0 stays 1
            v[a] = v[a] + delta;
    return s;
}

void TestAncoraggio::interpolazione_tra_angoli_pubblicati_data()
{
    QTest::addColumn<double>("angolo");
    QTest::addColumn<double>("atteso");
    // Worked from the south column at 44°N: 7.5 is a quarter of the way from 1.00 at 0 to 0.64 at
    // 30, so 1 - 0.36 / 4 = 0.91. Likewise 33.75 is a quarter of the way from 0.64 to 0.55, which
    // gives 0.6175.
    QTest::newRow("banda 0-15") << 7.5 << 0.91;
    QTest::newRow("banda 15-30") << 22.5 << 0.73;
    QTest::newRow("banda 30-37.5") << 33.75 << 0.6175;
    QTest::newRow("banda 52.5-60") << 56.25 << 0.52;
    // A published angle and the last one must return the table's own values, so the ends of the
    // intervals are covered too.
    QTest::newRow("angolo pubblicato") << 45.0 << 0.55;
    QTest::newRow("estremo") << 60.0 << 0.51;
}

void TestAncoraggio::interpolazione_tra_angoli_pubblicati()
{
    QFETCH(double, angolo);
    QFETCH(double, atteso);
    const auto file = scrivi("fov.csv", intestazione + "0,1.00,1.00,1.00,1.00,1.00,1.00\n30,0.64,0.78,0.82,0.66,0.78,0.82\n"
                                                      "45,0.55,0.67,0.76,0.56,0.68,0.75\n60,0.51,0.56,0.70,0.51,0.57,0.69\n");
    const auto t = leggiTabellaPubblicata(file, Famiglia::Aggetto, 6);
    QVERIFY(std::abs(t.valore(0, Pubblicata::S, angolo) - atteso) < 1e-12);
    // Just past the last angle the table must throw, not extrapolate.
    QVERIFY_THROWS_EXCEPTION(ErroreDati, t.valore(0, Pubblicata::S, 61.0));
}

void TestAncoraggio::tabella_pubblicata_rifiutata_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("messaggio");
    const QString h = QString::fromStdString(intestazione);
    // Rows and columns in the messages count from 1 and the heading is row 1, so the second data
    // row is row 3. The quotes keep "0,64" in a single field: it fails as a number, not as a wrong
    // field count.
    QTest::newRow("virgola decimale") << h + "0,1,1,1,1,1,1\n30,\"0,64\",0.78,0.82,0.66,0.78,0.82\n60,0.5,0.5,0.5,0.5,0.5,0.5\n"
                                      << "riga 3, colonna 2 (lat44_S)";
    QTest::newRow("fattore oltre 1") << h + "0,1,1,1,1,1,1\n60,0.5,0.5,1.5,0.5,0.5,0.5\n" << "riga 3, colonna 4 (lat44_N)";
    QTest::newRow("angoli non crescenti") << h + "0,1,1,1,1,1,1\n60,0.5,0.5,0.5,0.5,0.5,0.5\n30,0.6,0.6,0.6,0.6,0.6,0.6\n"
                                          << "riga 4, colonna 1";
    QTest::newRow("angoli che non arrivano a 60") << h + "0,1,1,1,1,1,1\n45,0.5,0.5,0.5,0.5,0.5,0.5\n" << "da 0 a 60";
    // The last row has five factors instead of six, so only the row can be named, not a column.
    QTest::newRow("campo mancante") << h + "0,1,1,1,1,1,1\n60,0.5,0.5,0.5,0.5,0.5\n" << "riga 3";
    QTest::newRow("colonna mancante") << "angle_deg,lat44_S,lat44_N\n0,1,1\n60,0.5,0.5\n" << "manca la colonna lat44_EO";
    QTest::newRow("vuoto") << "" << "file vuoto";
}

void TestAncoraggio::tabella_pubblicata_rifiutata()
{
    QFETCH(QString, testo);
    QFETCH(QString, messaggio);
    const auto file = scrivi("errata.csv", testo.toStdString());
    try {
        // QFAIL is reached only if the table is read without an error. An exception of another
        // type is not caught here and fails the test as well.
        leggiTabellaPubblicata(file, Famiglia::Aggetto, 6);
        QFAIL("accepted");
    } catch (const ErroreDati &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(messaggio), e.what());
        // The message must also name the file, since the user may have passed any path.
        QVERIFY2(QString::fromUtf8(e.what()).contains("errata.csv"), e.what());
    }
}

// A file with 44°N columns alone is valid. The default completion must then equal the one where
// the last argument asks for 44°N anchors only, because L6 has nothing else to be anchored to.
void TestAncoraggio::senza_46_nord_si_ancora_a_44()
{
    const auto file = scrivi("solo44.csv", "angle_deg,lat44_S,lat44_EO,lat44_N\n0,1,1,1\n30,0.64,0.78,0.82\n60,0.51,0.56,0.70\n");
    const auto t = leggiTabellaPubblicata(file, Famiglia::Aggetto, 6);
    QVERIFY(!t.con46);
    const auto completa = completaTabella(*modello_, t, angoliBande(Famiglia::Aggetto));
    const auto conEntrambe = completaTabella(*modello_, t, angoliBande(Famiglia::Aggetto), true);
    QCOMPARE(completa.valori, conEntrambe.valori);
}

void TestAncoraggio::valori_pubblicati_restano_nelle_loro_colonne_data()
{
    QTest::addColumn<int>("famiglia");
    QTest::addColumn<int>("mese");
    // Nine rows, each family with each summer month. The family travels as an int and is cast back
    // in the test.
    for (const auto f : {Famiglia::Aggetto, Famiglia::Aletta, Famiglia::Orizzonte})
        for (const int m : mesiEstivi)
            QTest::addRow("%s %d", nomeFamiglia(f).c_str(), m) << int(f) << m;
}

// Completing a table at its own published angles must give back the published factors in the
// columns of the anchor latitudes: the model may shape the other columns, but not move these.
void TestAncoraggio::valori_pubblicati_restano_nelle_loro_colonne()
{
    QFETCH(int, famiglia);
    QFETCH(int, mese);
    const auto f = static_cast<Famiglia>(famiglia);
    const auto &pub = fonti_->pubblicata(f, mese);
    // Passing pub.angoli makes row a of the result match entry a of the published values.
    const auto t = completaTabella(*modello_, pub, pub.angoli);
    // Finds a column by its full name, the group's prefix followed by the orientation, so the test
    // does not depend on the order of columns within a group.
    auto colonna = [&](int gruppo, const std::string &nome) {
        const std::string cercato = gruppiLatitudine()[static_cast<std::size_t>(gruppo)].prefisso + nome;
        const auto it = std::find(t.intestazione.begin(), t.intestazione.end(), cercato);
        return static_cast<std::size_t>(it - t.intestazione.begin());
    };
    for (int l = 0; l < 2; ++l) {
        const int gruppo = 4 + l; // L5 is 44°N, L6 46°N
        for (std::size_t a = 0; a < pub.angoli.size(); ++a) {
            const auto &riga = t.valori[a];
            auto pubblicato = [&](Pubblicata p) { return pub.valori[static_cast<std::size_t>(l)][static_cast<std::size_t>(p)][a]; };
            if (f == Famiglia::Aletta) {
                // fin columns by the fin's side: E_O is the south window, S and N the east or west window
                QVERIFY(std::abs(riga[colonna(gruppo, "E_O")] - pubblicato(Pubblicata::S)) < 1e-9);
                // The published east/west value for fins is compared with the mean of the two
                // sides; how the two split around it is left to the model.
                const double media = (riga[colonna(gruppo, "S")] + riga[colonna(gruppo, "N")]) / 2.0;
                QVERIFY(std::abs(media - pubblicato(Pubblicata::EO)) < 1e-9);
            } else {
                QVERIFY(std::abs(riga[colonna(gruppo, "S")] - pubblicato(Pubblicata::S)) < 1e-9);
                QVERIFY(std::abs(riga[colonna(gruppo, "E_O")] - pubblicato(Pubblicata::EO)) < 1e-9);
                // The north column is checked for overhangs only.
                if (f == Famiglia::Aggetto)
                    QVERIFY(std::abs(riga[colonna(gruppo, "N")] - pubblicato(Pubblicata::N)) < 1e-9);
            }
        }
    }
}

void TestAncoraggio::ogni_gruppo_segue_la_sua_latitudine_di_ancoraggio()
{
    // Raising the published values at one latitude raises every column anchored there by as much.
    const auto &pub = fonti_->pubblicata(Famiglia::Aggetto, 7);
    // Two angles between the published ones, so the shift must also come through the interpolation
    // unchanged.
    const std::vector<double> angoli{33.75, 48.75};
    const auto base = completaTabella(*modello_, pub, angoli);
    // The shift is downward: a lowered value cannot run into the upper limit of 1, which would
    // hide part of the change.
    const auto piu44 = completaTabella(*modello_, spostata(pub, 0, -0.03), angoli);
    const auto piu46 = completaTabella(*modello_, spostata(pub, 1, -0.03), angoli);
    const auto solo44 = completaTabella(*modello_, pub, angoli, true);
    const auto solo44Spostata = completaTabella(*modello_, spostata(pub, 1, -0.03), angoli, true);
    // With 44°N anchors only, altering the 46°N values must change nothing at all, so the
    // comparison is exact.
    QCOMPARE(solo44Spostata.valori, solo44.valori);
    const std::size_t perGruppo = colonne(Famiglia::Aggetto).size();
    for (std::size_t r = 0; r < angoli.size(); ++r)
        for (std::size_t c = 0; c < base.intestazione.size(); ++c) {
            // The columns run group by group, so the division gives the group's index from 0; 5 is
            // L6, the one group anchored at 46°N.
            const bool l6 = c / perGruppo == 5;
            const QString nome = QString::fromStdString(base.intestazione[c]);
            // Lowering 44°N by 0.03 must lower L1 to L5 by 0.03 and leave L6 alone; the next check
            // is the mirror image for 46°N.
            QVERIFY2(std::abs(piu44.valori[r][c] - (base.valori[r][c] - (l6 ? 0.0 : 0.03))) < 1e-9, qPrintable(nome));
            QVERIFY2(std::abs(piu46.valori[r][c] - (base.valori[r][c] - (l6 ? 0.03 : 0.0))) < 1e-9, qPrintable(nome));
            // L6 is left out because the 44°N-only mode anchors it elsewhere, so its values may
            // differ.
            if (!l6)
                QVERIFY2(std::abs(solo44.valori[r][c] - base.valori[r][c]) < 1e-12, qPrintable(nome));
        }
}

void TestAncoraggio::valori_limitati_a_uno()
{
    // Anchors that stay at 0.99 up to 60 degrees leave just 0.01 of room below the limit, so an
    // upward correction soon reaches it.
    const auto file = scrivi("alto.csv", intestazione + "0,1,1,1,1,1,1\n30,0.99,0.99,0.99,0.99,0.99,0.99\n"
                                                       "60,0.99,0.99,0.99,0.99,0.99,0.99\n");
    const auto t = completaTabella(*modello_, leggiTabellaPubblicata(file, Famiglia::Orizzonte, 8), {10.0, 20.0, 40.0});
    bool unoRaggiunto = false;
    for (const auto &r : t.valori)
        for (const double v : r) {
            QVERIFY(v >= 0.0 && v <= 1.0);
            // The exact comparison works because a limited value is set to 1.0 itself, not
            // computed close to it. Without this flag the range check could pass with the limit
            // never used.
            unoRaggiunto = unoRaggiunto || v == 1.0;
        }
    // the model falls faster towards the south than 0.99 does: some groups hit the limit
    QVERIFY(unoRaggiunto);
}

void TestAncoraggio::non_crescente_data()
{
    QTest::addColumn<QList<double>>("valori");
    QTest::addColumn<QList<double>>("attesi");
    QTest::newRow("già in ordine") << QList<double>{0.9, 0.7, 0.7, 0.5} << QList<double>{0.9, 0.7, 0.7, 0.5};
    // Neighbours that rise are replaced by their mean: 0.5 and 0.6 both become 0.55, while 0.9 and
    // 0.4 are untouched.
    QTest::newRow("uno fuori ordine") << QList<double>{0.9, 0.5, 0.6, 0.4} << QList<double>{0.9, 0.55, 0.55, 0.4};
    // The whole rising tail shares one mean, (0.50 + 0.52 + 0.53) / 3 = 0.51667; averaging only
    // the first pair would leave 0.51 below 0.53.
    QTest::newRow("coda che risale") << QList<double>{0.89, 0.50, 0.52, 0.53} << QList<double>{0.89, 0.5166666666666667, 0.5166666666666667, 0.5166666666666667};
    // The pairs 0.5, 0.6 and 0.4, 0.7 each average 0.55, so the result is level: equal neighbours
    // are allowed.
    QTest::newRow("due blocchi da unire") << QList<double>{0.5, 0.6, 0.4, 0.7} << QList<double>{0.55, 0.55, 0.55, 0.55};
}

void TestAncoraggio::non_crescente()
{
    QFETCH(QList<double>, valori);
    QFETCH(QList<double>, attesi);
    std::vector<double> v(valori.begin(), valori.end());
    // Works in place; the size check that follows makes sure no value is dropped when blocks are
    // merged.
    rendiNonCrescente(v);
    QCOMPARE(v.size(), static_cast<std::size_t>(attesi.size()));
    for (std::size_t i = 0; i < v.size(); ++i)
        QVERIFY2(std::abs(v[i] - attesi[static_cast<qsizetype>(i)]) < 1e-12, qPrintable(QString::number(v[i], 'f', 6)));
}

namespace {

// A validation table: the anchors' columns and two other latitudes, each holding `altro`.
std::string tabellaValidazione(double altro)
{
    // 38°N stands before the anchors and 40°N after them, so the reader has to go by column names
    // and not by position.
    std::string t = "angle_deg,lat38_S,lat38_EO,lat38_N,lat44_S,lat44_EO,lat44_N,lat46_S,lat46_EO,lat46_N,"
                    "lat40_S,lat40_EO,lat40_N\n0,1,1,1,1,1,1,1,1,1,1,1,1\n";
    const std::string v = decimale(altro, 2);
    // Each string holds the S, EO and N factors of one anchor latitude at that angle. They do not
    // depend on `altro`, which is what lets two files differ in the other latitudes alone.
    for (const auto &[a, p44, p46] : {std::tuple{"10", "0.96,0.82,0.83", "0.96,0.81,0.83"},
                                      std::tuple{"20", "0.91,0.64,0.67", "0.90,0.63,0.67"},
                                      std::tuple{"40", "0.11,0.34,0.38", "0.06,0.33,0.38"}})
        t += std::string(a) + "," + v + "," + v + "," + v + "," + p44 + "," + p46 + "," + v + "," + v + "," + v + "\n";
    return t;
}

} // namespace

// Shows that the values to be predicted do not leak into the prediction: two files with equal
// anchors and different other columns must give equal anchors and different errors, and the errors
// must be those of a table completed from the anchors alone.
void TestAncoraggio::validazione_vede_solo_44_e_46()
{
    const auto a = leggiTabellaValidazione(scrivi("val_a.csv", tabellaValidazione(0.5)), Famiglia::Orizzonte, 10);
    const auto b = leggiTabellaValidazione(scrivi("val_b.csv", tabellaValidazione(0.9)), Famiglia::Orizzonte, 10);
    // the latitudes to predict, in the order of the groups, whatever the order of the columns
    QCOMPARE(a.latitudini, (std::vector<double>{38.0, 40.0}));
    // Indices are latitude, orientation and angle: 40°N, east/west, 20 degrees.
    QCOMPARE(a.valori[1][static_cast<std::size_t>(Pubblicata::EO)][2], 0.5);
    // the anchors hold the 44°N and 46°N columns alone, the same for both files
    QCOMPARE(a.ancore.valori, b.ancore.valori);
    // Index 1 is 46°N, whose south factor at 40 degrees is 0.06 in the file.
    QCOMPARE(a.ancore.valore(1, Pubblicata::S, 40.0), 0.06);
    // so the method predicts the same; only the errors differ
    std::ostringstream sa, sb;
    const auto ea = verificaLatitudini(*modello_, a, sa);
    const auto eb = verificaLatitudini(*modello_, b, sb);
    QCOMPARE(ea.scarti.valori, 2 * 2 * 3); // two latitudes, S and E/O, the angles but 0
    QCOMPARE(ea.perLatitudine.size(), std::size_t{2});
    // The predictions are the same, so measuring them against 0.5 and against 0.9 has to give
    // different means.
    QVERIFY(ea.scarti.medio != eb.scarti.medio);
    const auto completa = completaTabella(*modello_, a.ancore, a.ancore.angoli);
    const auto colonna = [&](const std::string &nome) {
        return static_cast<std::size_t>(std::find(completa.intestazione.begin(), completa.intestazione.end(), nome)
                                        - completa.intestazione.begin());
    };
    // the errors: the completed table's S and E_O values at 38 and 40°N, with two decimals, against 0.5
    double somma = 0.0;
    // L2 and L3 are the groups of 38°N and 40°N. North is left out, as the validation covers S and
    // E/O.
    for (const char *gruppo : {"L2", "L3"})
        for (const char *c : {"S", "E_O"})
            for (std::size_t r = 1; r < completa.angoli.size(); ++r)
                somma += std::abs(std::stod(fattoreDueDecimali(completa.valori[r][colonna(std::string(gruppo) + c)])) - 0.5);
    // 12 is the number of compared values: 2 latitudes, 2 orientations and 3 angles.
    QVERIFY(std::abs(ea.scarti.medio - somma / 12.0) < 1e-9);
}

void TestAncoraggio::validazione_senza_altre_latitudini_rifiutata()
{
    const auto file = scrivi("val_solo_ancore.csv", intestazione + "0,1,1,1,1,1,1\n40,0.11,0.34,0.38,0.06,0.33,0.38\n");
    // With only the anchor latitudes there is nothing to predict, so the file is refused instead
    // of passing with no comparisons.
    QVERIFY_THROWS_EXCEPTION(ErroreDati, leggiTabellaValidazione(file, Famiglia::Orizzonte, 10));
    // Here there is a latitude to predict, but the 46°N anchor is absent. Validation needs both
    // anchors, unlike leggiTabellaPubblicata, which accepts 44°N alone.
    const auto senza46 = scrivi("val_senza46.csv", "angle_deg,lat40_S,lat40_EO,lat40_N,lat44_S,lat44_EO,lat44_N\n"
                                                   "0,1,1,1,1,1,1\n40,0.3,0.3,0.3,0.11,0.34,0.38\n");
    QVERIFY_THROWS_EXCEPTION(ErroreDati, leggiTabellaValidazione(senza46, Famiglia::Orizzonte, 10));
}

// No application object is created, as the tests need no event loop. The .moc file is included
// after the class because Q_OBJECT is used in a source file.
QTEST_APPLESS_MAIN(TestAncoraggio)
#include "tst_ombreggiatura_ancoraggio.moc"
