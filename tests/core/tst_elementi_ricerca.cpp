// The lookup rules of the shading factors, without a window: bands, latitude groups, exposure
// positions, columns, the query text, the table reader and the whole lookup on a fixture.
#include "elementi_fixture.h"
#include "fixture.h"
#include "ombreggiatura.h"

#include <QTest>

using namespace kelvaro;
using namespace kelvaro::ombreggiatura;

// Lets the enumeration travel through QVariant, as the data columns of type Elemento and their
// QFETCH calls require.
Q_DECLARE_METATYPE(kelvaro::ombreggiatura::Elemento)
Q_DECLARE_METATYPE(kelvaro::ErrorKind)

namespace {
const Elemento kOrizzontale = Elemento::AggettoOrizzontale;
const Elemento kVerticale = Elemento::AggettoVerticale;
const Elemento kOstruzione = Elemento::Ostruzione;
} // namespace

// Follows the lookup from its parts to the whole: angle to row, latitude to group, exposure to
// position, group and position to column, then the reading of a cell. The later tests run these
// steps together against a fixture database, so a failure there with the earlier tests passing
// points to the way the steps are joined.
class TestElementiRicerca final : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other tests and fixes the default locale, so code that relies on it
    // does not vary with the machine's regional settings.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // A bound belongs to the band that starts there: an overhang of 14.99 degrees is in row 0 and
    // one of 15 in row 1. Overhang and fin stop at 60 and row 5, obstructions at 40 and row 7.
    void angle_band_gives_the_row_data()
    {
        QTest::addColumn<Elemento>("elemento");
        QTest::addColumn<double>("angolo");
        QTest::addColumn<int>("riga"); // -1: no row
        QTest::newRow("overhang just above 0") << kOrizzontale << 0.01 << 0;
        QTest::newRow("overhang just below 15") << kOrizzontale << 14.99 << 0;
        QTest::newRow("overhang 15") << kOrizzontale << 15.0 << 1;
        QTest::newRow("overhang 30") << kOrizzontale << 30.0 << 2;
        QTest::newRow("overhang just below 37.5") << kOrizzontale << 37.49 << 2;
        QTest::newRow("overhang 37.5") << kOrizzontale << 37.5 << 3;
        QTest::newRow("overhang 45") << kOrizzontale << 45.0 << 4;
        QTest::newRow("overhang 52.5") << kOrizzontale << 52.5 << 5;
        // The last band is closed at both ends: 52.5 and 60 both give row 5, and 60.01 gives no
        // row.
        QTest::newRow("overhang 60") << kOrizzontale << 60.0 << 5;
        QTest::newRow("overhang above 60") << kOrizzontale << 60.01 << -1;
        QTest::newRow("fin 37.5") << kVerticale << 37.5 << 3;
        QTest::newRow("fin 60") << kVerticale << 60.0 << 5;
        QTest::newRow("obstruction just below 5") << kOstruzione << 4.99 << 0;
        QTest::newRow("obstruction 5") << kOstruzione << 5.0 << 1;
        QTest::newRow("obstruction 12.5") << kOstruzione << 12.5 << 2;
        QTest::newRow("obstruction 35") << kOstruzione << 35.0 << 7;
        QTest::newRow("obstruction just below 35") << kOstruzione << 34.99 << 6;
        QTest::newRow("obstruction 40") << kOstruzione << 40.0 << 7;
        QTest::newRow("obstruction above 40") << kOstruzione << 40.01 << -1;
        QTest::newRow("negative angle") << kOrizzontale << -5.0 << -1;
        // Zero lies outside the first band, which is open at its lower end: 0.01 gives row 0,
        // while 0 gives no row.
        QTest::newRow("zero has no band") << kOstruzione << 0.0 << -1;
    }
    void angle_band_gives_the_row()
    {
        QFETCH(Elemento, elemento);
        QFETCH(double, angolo);
        QFETCH(int, riga);
        // The optional is flattened to -1 for the comparison, a value that cannot be mistaken for
        // a row index.
        QCOMPARE(rigaAngolo(elemento, angolo).value_or(-1), riga);
    }

    // Groups change at 37, 39, 41, 43 and 45, and the lower bound belongs to the new group: 44.99
    // gives 4 and 45 gives 5. The last group runs up to and including 47.
    void latitude_group_data()
    {
        QTest::addColumn<double>("latitudine");
        QTest::addColumn<int>("gruppo");
        QTest::newRow("35") << 35.0 << 0;
        QTest::newRow("36.5") << 36.5 << 0;
        QTest::newRow("just below 37") << 36.99 << 0;
        QTest::newRow("37") << 37.0 << 1;
        QTest::newRow("39") << 39.0 << 2;
        QTest::newRow("41") << 41.0 << 3;
        QTest::newRow("42") << 42.0 << 3;
        QTest::newRow("43") << 43.0 << 4;
        QTest::newRow("just below 45") << 44.99 << 4;
        QTest::newRow("45") << 45.0 << 5;
        QTest::newRow("47") << 47.0 << 5;
        // A latitude outside 35 to 47 is not an error: it falls back to group 0, even when it lies
        // north of the last group. Callers therefore cannot tell from the result that the latitude
        // was out of range.
        QTest::newRow("above 47") << 47.01 << 0;
        QTest::newRow("below 35") << 34.9 << 0;
    }
    void latitude_group()
    {
        QFETCH(double, latitudine);
        QFETCH(int, gruppo);
        QCOMPARE(gruppoLatitudine(latitudine), gruppo);
    }

    // The position is the offset of a column inside its latitude group, and the element decides
    // its meaning: NORD is 3 for an overhang, 4 for a fin and 2 for an obstruction.
    void exposure_position_data()
    {
        QTest::addColumn<Elemento>("elemento");
        QTest::addColumn<QString>("esposizione");
        QTest::addColumn<int>("posizione"); // -1: the lookup ends
        QTest::newRow("overhang SUD") << kOrizzontale << "SUD" << 0;
        QTest::newRow("overhang SUD-EST") << kOrizzontale << "SUD-EST" << 1;
        QTest::newRow("overhang SUD-OVEST") << kOrizzontale << "SUD-OVEST" << 1;
        QTest::newRow("overhang EST") << kOrizzontale << "EST" << 2;
        QTest::newRow("overhang OVEST") << kOrizzontale << "OVEST" << 2;
        QTest::newRow("overhang NORD") << kOrizzontale << "NORD" << 3;
        // The overhang columns have no entry for NORD-EST, and the label falls back to position 0,
        // the one for SUD. It does not take the NORD column.
        QTest::newRow("overhang NORD-EST") << kOrizzontale << "NORD-EST" << 0;
        QTest::newRow("overhang P-ORIZZONTALE") << kOrizzontale << "P-ORIZZONTALE" << 0;
        QTest::newRow("fin SUD") << kVerticale << "SUD" << 0;
        QTest::newRow("fin SUD-OVEST") << kVerticale << "SUD-OVEST" << 1;
        QTest::newRow("fin EST") << kVerticale << "EST" << 2;
        QTest::newRow("fin NORD-EST") << kVerticale << "NORD-EST" << 3;
        QTest::newRow("fin NORD-OVEST") << kVerticale << "NORD-OVEST" << 3;
        QTest::newRow("fin NORD") << kVerticale << "NORD" << 4;
        // For a fin, the empty label and "Seleziona" give no position and end the lookup, unlike
        // the overhang and the obstruction, where P-ORIZZONTALE gives 0.
        QTest::newRow("fin empty side") << kVerticale << "" << -1;
        QTest::newRow("fin Seleziona") << kVerticale << "Seleziona" << -1;
        QTest::newRow("obstruction SUD") << kOstruzione << "SUD" << 0;
        QTest::newRow("obstruction SUD-EST") << kOstruzione << "SUD-EST" << 1;
        QTest::newRow("obstruction OVEST") << kOstruzione << "OVEST" << 2;
        // Obstruction tables have three columns per group and none for north, so the northern
        // labels share the east and west column at position 2.
        QTest::newRow("obstruction NORD takes E/O") << kOstruzione << "NORD" << 2;
        QTest::newRow("obstruction NORD-EST takes E/O") << kOstruzione << "NORD-EST" << 2;
        QTest::newRow("obstruction NORD-OVEST takes E/O") << kOstruzione << "NORD-OVEST" << 2;
        QTest::newRow("obstruction unknown label") << kOstruzione << "P-ORIZZONTALE" << 0;
    }
    void exposure_position()
    {
        QFETCH(Elemento, elemento);
        QFETCH(QString, esposizione);
        QFETCH(int, posizione);
        QCOMPARE(posizioneEsposizione(elemento, esposizione).value_or(-1), posizione);
    }

    // An obstruction on a north-facing surface stays inside its own latitude group, also in L6.
    void north_obstruction_never_reads_the_next_group()
    {
        // Position 2 is the last of the three in a group. In group 5 it gives column 5 * 3 + 2 =
        // 17, and 17 / 3 is 5 again in integer division. Position 3 would give 18, the next
        // group's first column and, for the last group, past the end of the table.
        for (int gruppo = 0; gruppo < 6; ++gruppo) {
            const int colonna = indiceColonna(kOstruzione, gruppo, *posizioneEsposizione(kOstruzione, "NORD"));
            QCOMPARE(colonna / 3, gruppo);
            QVERIFY(colonna < 18);
        }
    }

    // The column is the group times the number of columns per group, plus the position. That
    // number is 4 for overhangs, 5 for fins and 3 for obstructions, so L4SE_SO of an overhang is 3
    // * 4 + 1 = 13.
    void column_index_data()
    {
        QTest::addColumn<Elemento>("elemento");
        QTest::addColumn<int>("gruppo");
        QTest::addColumn<int>("posizione");
        QTest::addColumn<int>("colonna");
        QTest::newRow("overhang L4SE_SO") << kOrizzontale << 3 << 1 << 13;
        // Index 23 is L6N for an overhang but L5NE_NO for a fin, so a column index has no meaning
        // without its element.
        QTest::newRow("overhang L6N") << kOrizzontale << 5 << 3 << 23;
        QTest::newRow("fin L5NE_NO") << kVerticale << 4 << 3 << 23;
        QTest::newRow("fin L6N") << kVerticale << 5 << 4 << 29;
        QTest::newRow("obstruction L1E_O") << kOstruzione << 0 << 2 << 2;
        QTest::newRow("obstruction L6E_O") << kOstruzione << 5 << 2 << 17;
    }
    void column_index()
    {
        QFETCH(Elemento, elemento);
        QFETCH(int, gruppo);
        QFETCH(int, posizione);
        QFETCH(int, colonna);
        QCOMPARE(indiceColonna(elemento, gruppo, posizione), colonna);
    }

    // The order in the SELECT is a contract with indiceColonna, since cells are read by index and
    // not by name. In the overhang list L4SE_SO is the fourteenth name, index 13. Moving a name
    // would make the lookup read another factor without any error.
    void query_text_lists_the_columns_in_order()
    {
        QCOMPARE(testoQuery(kOrizzontale, "TABAGGORIZZGIU"),
                 QStringLiteral("SELECT L1S, L1SE_SO, L1E_O, L1N, L2S, L2SE_SO, L2E_O, L2N, L3S, L3SE_SO, L3E_O, L3N, "
                                "L4S, L4SE_SO, L4E_O, L4N, L5S, L5SE_SO, L5E_O, L5N, L6S, L6SE_SO, L6E_O, L6N "
                                "FROM TABAGGORIZZGIU"));
        QCOMPARE(testoQuery(kVerticale, "TABAGGVERTLUG"),
                 QStringLiteral("SELECT L1S, L1SE_SO, L1E_O, L1NE_NO, L1N, L2S, L2SE_SO, L2E_O, L2NE_NO, L2N, L3S, "
                                "L3SE_SO, L3E_O, L3NE_NO, L3N, L4S, L4SE_SO, L4E_O, L4NE_NO, L4N, L5S, L5SE_SO, "
                                "L5E_O, L5NE_NO, L5N, L6S, L6SE_SO, L6E_O, L6NE_NO, L6N FROM TABAGGVERTLUG"));
        QCOMPARE(testoQuery(kOstruzione, "TABOSTRAGO"),
                 QStringLiteral("SELECT L1S, L1SE_SO, L1E_O, L2S, L2SE_SO, L2E_O, L3S, L3SE_SO, L3E_O, L4S, L4SE_SO, "
                                "L4E_O, L5S, L5SE_SO, L5E_O, L6S, L6SE_SO, L6E_O FROM TABOSTRAGO"));
    }

    // Blanks around a number are accepted, but blanks alone are not a number, and neither is a
    // decimal comma.
    void number_test_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("two decimals") << "40.00" << true;
        QTest::newRow("surrounding blanks") << " 12.5 " << true;
        QTest::newRow("zero") << "0.00" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "   " << false;
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("lone point") << "." << false;
        QTest::newRow("comma") << "12,5" << false;
    }
    void number_test()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QCOMPARE(is_numeric(text), numeric);
    }

    // Index errors concern the place asked for, Conversion errors the content found there. The
    // indices start at 0, in the messages too.
    void table_reader_failures_data()
    {
        QTest::addColumn<int>("riga");
        QTest::addColumn<int>("colonna");
        QTest::addColumn<ErrorKind>("kind");
        QTest::addColumn<QString>("detail");
        QTest::newRow("row past the end") << 2 << 0 << ErrorKind::Index
                                          << "Errore: indice di riga 2 non trovato nella tabella TABPROVA.";
        // The row exists here, so the message adds it in brackets to say where the column was
        // missing.
        QTest::newRow("column past the end") << 1 << 3 << ErrorKind::Index
                                             << "Errore: indice di colonna 3 non trovato nella tabella TABPROVA (Riga 1).";
        // A null cell is reported with empty quotes, so the message reads like the one for an
        // empty text.
        QTest::newRow("null value") << 0 << 1 << ErrorKind::Conversion << "Il valore '' dal database non è numerico.";
        QTest::newRow("text value") << 0 << 2 << ErrorKind::Conversion
                                    << "Il valore '0,35' dal database non è numerico.";
    }
    void table_reader_failures()
    {
        QFETCH(int, riga);
        QFETCH(int, colonna);
        QFETCH(ErrorKind, kind);
        QFETCH(QString, detail);
        // Two rows of three cells: row 2 and column 3 are therefore the first indices past the
        // end.
        const db::Rows righe{
            {db::Value{0.5}, db::Value{}, db::Value{QStringLiteral("0,35")}},
            {db::Value{0.25}, db::Value{qint64(1)}, db::Value{QStringLiteral(" 0.75 ")}},
        };
        const auto valore = valoreInRighe(righe, "TABPROVA", riga, colonna);
        // Checked before error() is used, as a successful result has no error to describe.
        QVERIFY(!valore.ok());
        QCOMPARE(valore.error().kind, kind);
        QCOMPARE(valore.error().detail, detail);
    }

    // Reals, integers and numeric text with blanks around it all come out as doubles, so the
    // caller need not know how SQLite stored a cell.
    void table_reader_values()
    {
        const db::Rows righe{{db::Value{0.5}, db::Value{qint64(1)}, db::Value{QStringLiteral(" 0.75 ")}}};
        QCOMPARE(*valoreInRighe(righe, "T", 0, 0), 0.5);
        QCOMPARE(*valoreInRighe(righe, "T", 0, 1), 1.0);
        QCOMPARE(*valoreInRighe(righe, "T", 0, 2), 0.75);
        // An empty result set has no row 0, so it is reported as a missing row and does not count
        // as a zero factor.
        QCOMPARE(valoreInRighe({}, "TABVUOTA", 0, 0).error().detail,
                 QStringLiteral("Errore: indice di riga 0 non trovato nella tabella TABVUOTA."));
    }

    // Angle and exposure are inputs, while row and column are worked out by hand as the expected
    // cell. The latitude is not given here: the lookup finds it from the province code, as the row
    // names spell out.
    void worked_lookups_read_their_cell_data()
    {
        QTest::addColumn<Elemento>("elemento");
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<double>("angolo");
        QTest::addColumn<QString>("esposizione");
        QTest::addColumn<int>("riga");
        QTest::addColumn<int>("colonna");
        // Latitude 42 is group 3 and SUD-OVEST is position 1, so the column is 3 * 4 + 1 = 13. An
        // angle of 40 lies between 37.5 and 45, which is row 3.
        QTest::newRow("overhang SUD-OVEST 42 40.00 is L4SE_SO row 3")
            << kOrizzontale << "SS" << 40.0 << "SUD-OVEST" << 3 << 13;
        // Latitude 44 is group 4 and NORD-EST is position 3 of a fin, so the column is 4 * 5 + 3 =
        // 23. An angle of 20 falls in row 1.
        QTest::newRow("fin NORD-EST 44 20.00 is L5NE_NO row 1") << kVerticale << "PI" << 20.0 << "NORD-EST" << 1 << 23;
        QTest::newRow("obstruction EST 36.5 12.50 is L1E_O row 2")
            << kOstruzione << "AG" << 12.5 << "EST" << 2 << 2;
        QTest::newRow("latitude 37 is L2") << kOrizzontale << "RC" << 10.0 << "SUD" << 0 << 4;
        QTest::newRow("latitude 45 is L6") << kOrizzontale << "MI" << 60.0 << "NORD" << 5 << 23;
        QTest::newRow("latitude 47 is L6") << kVerticale << "BZ" << 37.5 << "NORD" << 3 << 29;
        // Two edges at once: latitude 48 is beyond the last group and takes group 0, and an angle
        // of 40 is still inside the last obstruction band, row 7.
        QTest::newRow("latitude 48 falls back to L1") << kOstruzione << "AO" << 40.0 << "SUD" << 7 << 0;
        QTest::newRow("north obstruction in L6 reads L6E_O") << kOstruzione << "MI" << 5.0 << "NORD" << 1 << 17;
    }
    void worked_lookups_read_their_cell()
    {
        QFETCH(Elemento, elemento);
        QFETCH(QString, sigla);
        QFETCH(double, angolo);
        QFETCH(QString, esposizione);
        QFETCH(int, riga);
        QFETCH(int, colonna);

        FixtureDir dir;
        dir.writeDatabase(elementi_fixture::sql());
        const auto connessione = db::Connection::open(dir.filePath("data.sqlite"));
        QVERIFY(connessione.ok());

        const auto r = rigaAngolo(elemento, angolo);
        const auto p = posizioneEsposizione(elemento, esposizione);
        // Both optionals must hold a value before they are dereferenced in the call below. For the
        // real lookup too, an angle without a band or a label without a position has to be caught
        // before fattoriMensili.
        QVERIFY(r && p);
        const auto fattori = fattoriMensili(*connessione, elemento, *r, *p, sigla);
        QVERIFY2(fattori.ok(), qPrintable(fattori.ok() ? QString() : fattori.error().detail));
        // One factor per monthly table, compared with the fixture's cell for the same month, row
        // and column. The same row and column apply to the three tables.
        for (int mese = 0; mese < 3; ++mese)
            QCOMPARE((*fattori)[mese], elementi_fixture::cella(mese, riga, colonna));
    }

    // Starts from a working lookup for SS and breaks one thing per row: the province code, the
    // number of table rows, or the database through an extra SQL patch.
    void lookup_failures_data()
    {
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<int>("righeOrizzontale");
        QTest::addColumn<QString>("patch");
        QTest::addColumn<ErrorKind>("kind");
        QTest::addColumn<QString>("detail");
        QTest::newRow("no province") << "" << 6 << "" << ErrorKind::Input
                                     << "Seleziona una provincia (Sigla) da comboBox_Prov.";
        QTest::newRow("province without latitude")
            << "Seleziona" << 6 << "" << ErrorKind::NotFound
            << "Nessun dato di latitudine trovato per la sigla 'Seleziona' in TABLATITUDINE.";
        // This fixture entry has text where a latitude belongs. The failure keeps the kind
        // Conversion, unlike text in a factor table, which is reported as Database.
        QTest::newRow("latitude not a number")
            << "XX" << 6 << "" << ErrorKind::Conversion
            << "Il valore di latitudine 'circa 40' per 'XX' non è un numero valido.";
        // The table has three rows, 0 to 2, and the test asks for row 4. valoreInRighe calls a
        // missing row an Index error; seen from fattoriMensili the kind is Database, while the
        // detail text stays the same.
        QTest::newRow("short table") << "SS" << 3 << "" << ErrorKind::Database
                                     << "Errore: indice di riga 4 non trovato nella tabella TABAGGORIZZGIU.";
        // Latitude 42 and SUD lead to column 3 * 4 + 0 = 12, which is L4S. The update has no
        // WHERE, so row 4 is changed with the others. The other months are intact, so one bad
        // table is enough to fail the whole lookup.
        QTest::newRow("text in the July table")
            << "SS" << 6 << "UPDATE TABAGGORIZZLUG SET L4S = 'n.d.';" << ErrorKind::Database
            << "Il valore 'n.d.' dal database non è numerico.";
        QTest::newRow("August table missing")
            << "SS" << 6 << "DROP TABLE TABAGGORIZZAGO;" << ErrorKind::Database << "no such table: TABAGGORIZZAGO";
    }
    void lookup_failures()
    {
        QFETCH(QString, sigla);
        QFETCH(int, righeOrizzontale);
        QFETCH(QString, patch);
        QFETCH(ErrorKind, kind);
        QFETCH(QString, detail);

        FixtureDir dir;
        // The patch follows the fixture's SQL, because its UPDATE and DROP need the tables to
        // exist already. An empty patch leaves the fixture as it is.
        dir.writeDatabase(elementi_fixture::sql(righeOrizzontale) + patch);
        const auto connessione = db::Connection::open(dir.filePath("data.sqlite"));
        QVERIFY(connessione.ok());
        // Angle 50 (row 4) on a SUD surface.
        const auto fattori = fattoriMensili(*connessione, kOrizzontale, 4, 0, sigla);
        QVERIFY(!fattori.ok());
        QCOMPARE(fattori.error().kind, kind);
        QCOMPARE(fattori.error().detail, detail);
    }
};

// Runs the tests under a QCoreApplication, so they need no display. The moc include after it
// supplies the meta-object code for a Q_OBJECT class defined in a source file.
QTEST_GUILESS_MAIN(TestElementiRicerca)
#include "tst_elementi_ricerca.moc"
