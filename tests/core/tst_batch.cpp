// The batch calculator: its rows give the window's figures, its CSV reading, its errors per row,
// its totals, and whole runs with their output, reports and exit status.
#include "calcolo.h"
#include "csv.h"
#include "esegui_in_memoria.h"
#include "fixture.h"
#include "lotto.h"
#include "lotto_csv.h"
#include "numbers.h"
#include "report.h"
#include "uscita.h"

#include "batch_fixture.h"
#include "liste_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <SQLiteCpp/Database.h>

#include <cmath>
#include <memory>
#include <unistd.h>

using namespace kelvaro;
using namespace kelvaro::batch;

namespace {

// Checks the batch calculator at two levels: direct calls to csv::parse and lottoDaCsv, whose
// results are inspected as objects, and whole runs through eseguiInMemoria, whose status, output
// and messages are inspected as a user would get them. Most expected figures are not literals but
// come from a second route, such as the window's calculation, a baseline batch or a recomputation
// from the detailed terms. A fixture directory with its database is set up before the first test
// and shared; tests that need other data work on a database of their own.
const QStringList kGlazings = liste_fixture::vetri().voci;

// The 21 columns in the order that the test rows follow by position: eight up to gtot, four for
// the screen, then nine shading factors as June, July and August for each of fobh, fobv and fobo.
// The text ends with a line end, so a row can be appended directly. Since the separator is ';',
// decimals in the rows may use a comma without quotes.
const QByteArray kHeader = "nome;provincia;tipo_vetro;esposizione;inclinazione;superficie;eer;gtot;schermatura;"
                           "opacita;colore;posizione;fobh_giu;fobh_lug;fobh_ago;fobv_giu;fobv_lug;fobv_ago;"
                           "fobo_giu;fobo_lug;fobo_ago\n";

// A good row of kHeader, to stand beside the row under test.
const QByteArray kGoodRow = "buona;MI;Vetro doppio chiaro;SUD;90.00;2,40;3,10;0,35;;;;;;;;;;;;;\n";

using Run = EsecuzioneInMemoria;

// A file that cannot be opened gives empty bytes, the same as an empty file, so callers compare
// the result with content they expect.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Opening with WriteOnly truncates, so a file left by an earlier data row is replaced. The file is
// closed on return, which puts the bytes on disk before the run under test reads them. A failed
// check in here returns from this helper only; the calling test goes on with the failure recorded.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The records of CSV output, header first.
QList<QStringList> outputRecords(const QByteArray &bytes, QChar separator)
{
    // Stays empty when the bytes do not parse or when another separator was detected. A wrong
    // separator thus shows up as a wrong number of records instead of as oddly split fields.
    QList<QStringList> records;
    const auto table = csv::parse(bytes);
    if (!table || table->separator != separator)
        return records;
    records << table->header.fields;
    for (const auto &record : table->records)
        records << record.fields;
    return records;
}

// Record 0 is the header, so the first data row is record 1. The list must not be empty and must
// hold the record asked for. An unknown column gives a marker text rather than an empty string,
// because several tests expect an empty field and would otherwise pass on a misspelt name.
QString fieldOf(const QList<QStringList> &records, int record, const QString &column)
{
    const qsizetype i = records.first().indexOf(column);
    return i < 0 ? QStringLiteral("<no column %1>").arg(column) : records.at(record).value(i);
}

// A figure of the program as the CSV output writes it: with a comma when the input uses ';'.
QString figure(QString text, QChar separator)
{
    if (separator == QLatin1Char(';'))
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

// Reverses figure for text read from a ';' file: "12,34" becomes "12.34", the form in which
// sommaDueDecimali is given its figures.
QString withPoint(QString text)
{
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

} // namespace

class TestBatch final : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that the directory is created in initTestCase and removed in
    // cleanupTestCase, instead of living as long as the test object.
    std::unique_ptr<FixtureDir> m_dir;

private slots:
    void initTestCase()
    {
        // Fixes the default locale before anything is formatted, so that the decimal sign does not
        // depend on the machine that runs the tests.
        QLocale::setDefault(QLocale::c());
        m_dir = std::make_unique<FixtureDir>();
        m_dir->writeDatabase(QString::fromUtf8(kBatchFixtureSql));
    }
    void cleanupTestCase() { m_dir.reset(); }

    // Each row against the calculation of the form that the window holds for the same inputs:
    // lists at the entry's position, numbers as the fields rewrite them, g_tot as the screen
    // dialog hands it over (the worked values of the screen methods).
    void rows_give_the_window_figures_data()
    {
        // provinceIndex counts in the order MI, RM, PA, TO, and glazingIndex is the position in
        // kGlazings, both from 0 and without a placeholder. The columns after them hold the texts
        // as the window would show them, so "2,4" in the row stands beside "2.40" in the
        // expectation.
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<int>("provinceIndex");
        QTest::addColumn<int>("glazingIndex");
        QTest::addColumn<QString>("exposure");
        QTest::addColumn<QString>("tilt");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("eer");
        QTest::addColumn<QString>("gtot");
        QTest::addColumn<QStringList>("factors"); // fobH, fobV, fobO; June, July, August

        // Nine factors of 1.00 mean no shading by fixed elements; this is also what empty factor
        // columns have to turn into.
        const QStringList none(9, QStringLiteral("1.00"));
        QTest::newRow("vertical south, decimal commas")
            << QByteArray("a;MI;Vetro doppio chiaro;SUD;90.00;2,4;3,1;0,35;;;;;;;;;;;;;") << 0 << 1 << "SUD"
            << "90.00" << "2.40" << "3.10" << "0.35" << none;
        QTest::newRow("horizontal plane, single glazing")
            << QByteArray("b;RM;Vetro singolo chiaro;P-ORIZZONTALE;0;1.8;2.5;0.2;;;;;;;;;;;;;") << 1 << 0
            << "P-ORIZZONTALE" << "0.00" << "1.80" << "2.50" << "0.20" << none;
        QTest::newRow("inclined 30 west, triple glazing")
            << QByteArray("c;PA;Triplo vetro con rivestimento a bassa emissività;OVEST;30;0.9;4;0.3;;;;;;;;;;;;;")
            << 2 << 3 << "OVEST" << "30.00" << "0.90" << "4.00" << "0.30" << none;
        // This row and the next differ only in the eer, 1.99 against 2.00, so they pin the side of
        // the threshold on which 2 itself falls.
        QTest::newRow("eer 1.99 uses the low conversion factor")
            << QByteArray("d;TO;Vetro doppio chiaro con rivestimento a bassa emissività;SUD-EST;90;5;1.99;0.4;;;;;;;;;;;;;")
            << 3 << 2 << "SUD-EST" << "90.00" << "5.00" << "1.99" << "0.40" << none;
        QTest::newRow("eer 2.00 uses the other")
            << QByteArray("e;TO;Vetro doppio chiaro con rivestimento a bassa emissività;SUD-EST;90;5;2;0.4;;;;;;;;;;;;;")
            << 3 << 2 << "SUD-EST" << "90.00" << "5.00" << "2.00" << "0.40" << none;
        // Mixes points, a comma and gaps on purpose. The fifth and ninth factors, fobv_lug and
        // fobo_ago, are empty in the row and are expected as 1.00, while the others only gain
        // their second decimal.
        QTest::newRow("fixed elements on a vertical surface")
            << QByteArray("f;MI;Vetro singolo chiaro;SUD-OVEST;90.00;3;3;0.5;;;;;0.8;0,75;0.9;0.95;;0.9;0.7;0.6;") << 0
            << 0 << "SUD-OVEST" << "90.00" << "3.00" << "3.00" << "0.50"
            << QStringList{"0.80", "0.75", "0.90", "0.95", "1.00", "0.90", "0.70", "0.60", "1.00"};
        QTest::newRow("lower case and blanks are the list's entries")
            << QByteArray("h; mi ;vetro DOPPIO chiaro; sud-est ; 90 ;2.4;3.1;0.35;;;;;;;;;;;;;") << 0 << 1 << "SUD-EST"
            << "90.00" << "2.40" << "3.10" << "0.35" << none;
        // From here on the gtot column is empty and the screen columns are filled. The expected
        // gtot is then the estimate rounded to two decimals, which is what the rest of the
        // calculation works with.
        QTest::newRow("parallel screen, opaque white inside")
            << QByteArray("i;MI;Vetro doppio chiaro;SUD;90.00;2.4;3.1;;parallela;Opaco;bianco;Interna;;;;;;;;;") << 0 << 1
            << "SUD" << "90.00" << "2.40" << "3.10" << "0.34" << none;
        QTest::newRow("parallel screen, venetian blind integrated")
            << QByteArray("j;RM;Vetro doppio chiaro;EST;90.00;2.4;3.1;;Parallela;Trasparente medio;pastello;"
                          "Veneziana integrata con alette a 45°;;;;;;;;;")
            << 1 << 1 << "EST" << "90.00" << "2.40" << "3.10" << "0.34" << none;
        QTest::newRow("parallel screen on an inclined surface")
            << QByteArray("k;PA;Triplo vetro con rivestimento a bassa emissività;SUD;45;2;3;;parallela;Molto trasparente;"
                          "nero;Esterna;;;;;;;;;")
            << 2 << 3 << "SUD" << "45.00" << "2.00" << "3.00" << "0.31" << none;
        QTest::newRow("inclined screen")
            << QByteArray("l;TO;Vetro doppio chiaro;OVEST;90.00;2;3;;inclinata;Trasparente medio;;;;;;;;;;;") << 3 << 1
            << "OVEST" << "90.00" << "2.00" << "3.00" << "0.26" << none;
        QTest::newRow("horizontal screen facing south-west")
            << QByteArray("m;MI;Vetro doppio chiaro;SUD-OVEST;90.00;2;3;;orizzontale;Opaco;;;;;;;;;;;") << 0 << 1
            << "SUD-OVEST" << "90.00" << "2.00" << "3.00" << "0.39" << none;
        // Combines an estimated gtot with shading factors, to show that the two are handled apart:
        // 0.52 goes into gtot, and 0.70 into the three fobh months only.
        QTest::newRow("horizontal screen facing east, with an overhang")
            << QByteArray("n;MI;Vetro doppio chiaro;EST;90.00;2;3;;orizzontale;Trasparente medio;;;0.7;0.7;0.7;;;;;;") << 0
            << 1 << "EST" << "90.00" << "2.00" << "3.00" << "0.52"
            << QStringList{"0.70", "0.70", "0.70", "1.00", "1.00", "1.00", "1.00", "1.00", "1.00"};
    }
    // Computes each row twice, once from CSV text and once from a form filled in by hand, and
    // requires the same displayed figures from both. The form uses the texts of the data table and
    // not those of the row, so a slip in reading or normalising the row makes the two differ.
    void rows_give_the_window_figures()
    {
        QFETCH(QByteArray, row);
        QFETCH(int, provinceIndex);
        QFETCH(int, glazingIndex);
        QFETCH(QString, exposure);
        QFETCH(QString, tilt);
        QFETCH(QString, area);
        QFETCH(QString, eer);
        QFETCH(QString, gtot);
        QFETCH(QStringList, factors);

        auto lotto = lottoDaCsv(kHeader + row + "\n");
        // QVERIFY2 evaluates its message even when the check holds, so the message asks for
        // error() only if there is one. The same pattern appears wherever a result is checked like
        // this.
        QVERIFY2(lotto.ok(), qPrintable(lotto.ok() ? QString() : lotto.error().detail));
        QCOMPARE(lotto->righe.size(), 1);
        const EsitoRiga &got = lotto->righe.first();
        QVERIFY2(got.ok(), qPrintable(got.errore));

        const QStringList provinces = {"MI", "RM", "PA", "TO"};
        calcolo::Form window;
        window.province = provinces.at(provinceIndex);
        window.provinceIndex = provinceIndex;
        window.glazing = kGlazings.at(glazingIndex);
        window.glazingIndex = glazingIndex;
        window.exposure = exposure;
        window.tilt = tilt;
        // The comparison is on text, so the tilt in the data table needs its two decimals: "90"
        // would be taken for an inclined surface.
        window.inclined = tilt != "90.00" && tilt != "0.00";
        window.area = area;
        window.eer = eer;
        window.gtot = gtot;
        // The flat list of nine is cut into three groups of three: for July, m = 1, the entries 1,
        // 4 and 7 go to fobH, fobV and fobO.
        for (int m = 0; m < 3; ++m) {
            window.fobH[m] = factors.at(m);
            window.fobV[m] = factors.at(3 + m);
            window.fobO[m] = factors.at(6 + m);
        }
        window.elementsPresent = factors != QStringList(9, "1.00");
        // The three kinds are switched on together even if a row shades with one of them. The
        // kinds left out carry 1.00, so they do not alter the product.
        window.overhang = window.fin = window.obstruction = window.elementsPresent;

        auto connection = db::Connection::open(QStringLiteral("data.sqlite"));
        QVERIFY(connection.ok());
        // Makes sure that the hand-made form is one that the form check accepts; otherwise the
        // comparison below would rest on inputs outside the rules.
        QCOMPARE(calcolo::checkForm(window), calcolo::FormProblem::None);
        const auto expected = calcolo::calculate(window, *connection);
        QVERIFY2(expected.ok(), qPrintable(expected.ok() ? QString() : expected.error().detail));

        // For screen rows this is the check of the estimate itself, since the expected gtot is a
        // literal of the data table and does not come from the calculation.
        QCOMPARE(got.form->gtot, gtot);
        QCOMPARE(got.risultato->reductionText, expected->reductionText);
        QCOMPARE(got.risultato->savingText, expected->savingText);
        // Two zero savings would agree without showing that any input was used, so a row whose
        // saving is zero or negative is not accepted as a case.
        QVERIFY2(expected->savingText != "0.00" && !expected->savingText.startsWith('-'),
                 "each case should save something, or it proves little");
    }

    void separator_and_decimal_variants_data()
    {
        // Each file states the same two windows as the baseline of the test and differs only in
        // how it is written. The separator column holds the one expected in the output, which is
        // also the one of the input.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("separator");

        QTest::newRow("comma, decimal point")
            << QByteArray("provincia,tipo_vetro,esposizione,inclinazione,superficie,eer,gtot\n"
                          "MI,Vetro doppio chiaro,SUD,90.00,2.40,3.10,0.35\n"
                          "RM,Vetro singolo chiaro,P-ORIZZONTALE,0.00,1.25,1.5,0.2\n")
            << ",";
        QTest::newRow("semicolon, decimal comma")
            << QByteArray("provincia;tipo_vetro;esposizione;inclinazione;superficie;eer;gtot\n"
                          "MI;Vetro doppio chiaro;SUD;90,00;2,40;3,10;0,35\n"
                          "RM;Vetro singolo chiaro;P-ORIZZONTALE;0,00;1,25;1,5;0,2\n")
            << ";";
        // With ',' as separator a decimal comma has to be inside quotes. The second row also
        // quotes plain texts and mixes in an unquoted 0.20, so quoting must make no difference to
        // the value.
        QTest::newRow("comma, quoted decimal commas")
            << QByteArray("provincia,tipo_vetro,esposizione,inclinazione,superficie,eer,gtot\n"
                          "MI,Vetro doppio chiaro,SUD,\"90,00\",\"2,4\",\"3,1\",\"0,35\"\n"
                          "\"RM\",\"Vetro singolo chiaro\",P-ORIZZONTALE,0,\"1,25\",\"1,50\",0.20\n")
            << ",";
        QTest::newRow("byte-order mark, CR LF, other column order, capitals")
            << QByteArray("\xEF\xBB\xBFGTOT;Eer;superficie;inclinazione;esposizione;tipo_vetro;Provincia\r\n"
                          "0.35;3.1;2.4;90;SUD;Vetro doppio chiaro;MI\r\n"
                          "0,2;1,5;1,25;0;P-ORIZZONTALE;Vetro singolo chiaro;RM\r\n")
            << ";";
        // The line that holds only separators and the empty lines must not become rows: the test
        // counts four output records for every file. The two unnamed columns at the end must not
        // count as unknown ones either.
        QTest::newRow("blank lines and empty trailing columns")
            << QByteArray("\nprovincia;tipo_vetro;esposizione;inclinazione;superficie;eer;gtot;;\n"
                          "MI;Vetro doppio chiaro;SUD;90.00;2.40;3.10;0.35;;\n"
                          ";;;;;;;;\n\n"
                          "RM;Vetro singolo chiaro;P-ORIZZONTALE;0.00;1.25;1.5;0.2;;\n\n")
            << ";";
    }
    // Runs each variant as a whole program run and compares its figures with those of one plainly
    // written batch. That covers both the way in, where all spellings must mean the same numbers,
    // and the way out, where the spelling of the input has to come back.
    void separator_and_decimal_variants()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, separator);

        const auto baseline = lottoDaCsv("provincia,tipo_vetro,esposizione,inclinazione,superficie,eer,gtot\n"
                                     "MI,Vetro doppio chiaro,SUD,90.00,2.40,3.10,0.35\n"
                                     "RM,Vetro singolo chiaro,P-ORIZZONTALE,0.00,1.25,1.50,0.20\n");
        QVERIFY(baseline.ok());
        QCOMPARE(baseline->errori, 0);

        const QString input = m_dir->filePath("variante.csv");
        writeFile(input, file);
        const Run run = eseguiInMemoria({input});
        QVERIFY2(run.status == TutteCalcolate, qPrintable(run.err + QString::fromUtf8(run.out)));

        const QByteArray bom = "\xEF\xBB\xBF";
        // The output takes over the byte-order mark and the line ends of the input, so a file goes
        // back to the program it came from in the same form. Both directions are tested: neither
        // may appear if the input lacks it.
        QCOMPARE(run.out.startsWith(bom), file.startsWith(bom));
        QCOMPARE(run.out.contains("\r\n"), file.contains("\r\n"));
        QByteArray out = run.out;
        // Mark and line ends have been checked above, so they are taken off here and the records
        // are compared in one plain form.
        if (out.startsWith(bom))
            out.remove(0, bom.size());
        out.replace("\r\n", "\n");
        const auto records = outputRecords(out, separator.at(0));
        QCOMPARE(records.size(), 4); // header, two rows, total
        QCOMPARE(records.first(), colonneUscita());
        for (int r = 0; r < 2; ++r) {
            const auto &expected = *baseline->righe.at(r).risultato;
            QCOMPARE(fieldOf(records, r + 1, "riduzione_apporto_kwh"), figure(expected.reductionText, separator.at(0)));
            QCOMPARE(fieldOf(records, r + 1, "risparmio_kwh"), figure(expected.savingText, separator.at(0)));
            QCOMPARE(fieldOf(records, r + 1, "errore"), QString());
        }
        QCOMPARE(fieldOf(records, 3, "riga"), "TOTALE");
        // Record 3 is the total row. Its figure is compared with the baseline's total, written
        // with the decimal sign that belongs to this file's separator.
        QCOMPARE(fieldOf(records, 3, "risparmio_kwh"), figure(baseline->risparmioTotale, separator.at(0)));
    }

    void csv_fields_and_lines_data()
    {
        // The lines column lists where each record starts in the file, counted from 1 with the
        // header included. These numbers matter because error messages and report names refer to
        // them.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<QStringList>("lastRecord");

        QTest::newRow("quoted separator and doubled quote")
            << QByteArray("a,b\n\"x,y\",\"he said \"\"no\"\"\"\n") << QStringList{"a", "b"} << QList<int>{2}
            << QStringList{"x,y", "he said \"no\""};
        QTest::newRow("line break inside quotes moves the next line")
            << QByteArray("a;b\n\"one\ntwo\";2\n3;4\n") << QStringList{"a", "b"} << QList<int>{2, 4}
            << QStringList{"3", "4"};
        QTest::newRow("last line without line end")
            << QByteArray("a;b\r\n1;2") << QStringList{"a", "b"} << QList<int>{2} << QStringList{"1", "2"};
        QTest::newRow("lone CR ends a line") << QByteArray("a,b\r1,2\r") << QStringList{"a", "b"} << QList<int>{2}
                                             << QStringList{"1", "2"};
        // Leading empty fields must stay in place; dropping them would move "x" from column c to
        // column a.
        QTest::newRow("empty fields kept") << QByteArray("a,b,c\n,,x\n") << QStringList{"a", "b", "c"}
                                           << QList<int>{2} << QStringList{"", "", "x"};
    }
    void csv_fields_and_lines()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, header);
        QFETCH(QList<int>, lines);
        QFETCH(QStringList, lastRecord);
        const auto table = csv::parse(file);
        QVERIFY2(table.ok(), qPrintable(table.ok() ? QString() : table.error().detail));
        QCOMPARE(table->header.fields, header);
        QList<int> got;
        for (const auto &record : table->records)
            got << record.line;
        QCOMPARE(got, lines);
        QCOMPARE(table->records.last().fields, lastRecord);
    }

    void csv_refuses_broken_files_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("quote never closed") << QByteArray("a,b\n1,2\n3,\"4\n5,6\n") << "riga 3: virgolette aperte";
        QTest::newRow("not UTF-8") << QByteArray("a;b\n1;2\nPerugia;emissivit\xE0\n") << "riga 3: il file non è codificato in UTF-8";
        QTest::newRow("empty") << QByteArray("\n\n") << "il file è vuoto";
    }
    void csv_refuses_broken_files()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        const auto table = csv::parse(file);
        QVERIFY(!table.ok());
        // Only a part of the detail is compared, so the text around the message may change without
        // breaking the test.
        QVERIFY2(table.error().detail.contains(message), qPrintable(table.error().detail));
    }

    void separator_detection_data()
    {
        // The separator is decided from the header alone, by comparing how often each candidate
        // occurs outside quotes. "a;b,c" has one of each and goes to ';'. In the quoted case two
        // commas stand against no counted semicolon. With neither present the answer is ','.
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("separator");
        QTest::newRow("commas") << "a,b,c" << ",";
        QTest::newRow("semicolons") << "a;b;c" << ";";
        QTest::newRow("semicolons win a tie") << "a;b,c" << ";";
        QTest::newRow("quoted semicolons do not count") << "\"a;b;c\",d,e" << ",";
        QTest::newRow("one column") << "a" << ",";
    }
    void separator_detection()
    {
        QFETCH(QString, header);
        QFETCH(QString, separator);
        const auto table = csv::parse(header.toUtf8() + "\n");
        // A header without any record is still a readable table, which this test depends on for
        // all its cases.
        QVERIFY(table.ok());
        QCOMPARE(table->separator, separator.at(0));
    }

    // Quoting depends on the separator in use: "a;b" needs quotes in a ';' file and none in a ','
    // file. Quotes, line breaks and leading blanks call for quoting whatever the separator is, and
    // quotes inside the text are doubled.
    void output_quotes_what_a_reader_would_split()
    {
        QCOMPARE(csv::quote("a;b", ';'), "\"a;b\"");
        QCOMPARE(csv::quote("a;b", ','), "a;b");
        QCOMPARE(csv::quote("say \"x\"", ','), "\"say \"\"x\"\"\"");
        QCOMPARE(csv::quote("two\nlines", ','), "\"two\nlines\"");
        QCOMPARE(csv::quote(" padded", ','), "\" padded\"");
        // What is written reads back the same.
        const QStringList fields = {"x;y", "\"q\"", "a\r\nb", "", "plain"};
        const auto table = csv::parse(("h1;h2;h3;h4;h5\n" + csv::line(fields, ';', true)).toUtf8());
        QVERIFY(table.ok());
        QCOMPARE(table->records.first().fields, fields);
    }

    // A bad row gets its own error, naming the column, and leaves the good rows around it alone.
    void bad_rows_beside_good_ones_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("error");

        // Puts the nome field in front, so that the rows below begin at provincia. The remaining
        // fields still have to be placed by counting separators against kHeader.
        const auto row = [](const char *fields) { return QByteArray("x;") + fields; };
        QTest::newRow("unknown province") << row("XY;Vetro doppio chiaro;SUD;90;2;3;0.3;;;;;;;;;;;;;")
                                          << "provincia: sigla 'XY' sconosciuta";
        QTest::newRow("placeholder is no province") << row("Seleziona;Vetro doppio chiaro;SUD;90;2;3;0.3;;;;;;;;;;;;;")
                                                    << "provincia: sigla 'Seleziona' sconosciuta";
        // ZZ passes the list check, unlike XY, and fails later when its latitude is looked up. The
        // message therefore carries the prefix of the calculation's own error and no column name.
        QTest::newRow("province without latitude") << row("ZZ;Vetro doppio chiaro;SUD;90;2;3;0.3;;;;;;;;;;;;;")
                                                   << "Errore Dati: Nessuna 'Latarrotondata' trovata per Sigla='ZZ'";
        QTest::newRow("unknown glazing") << row("MI;Vetro blindato;SUD;90;2;3;0.3;;;;;;;;;;;;;")
                                         << "tipo_vetro: 'Vetro blindato' non è un tipo di vetro dell'elenco";
        QTest::newRow("unknown exposure") << row("MI;Vetro doppio chiaro;NORD-EST;90;2;3;0.3;;;;;;;;;;;;;")
                                          << "esposizione: 'NORD-EST' non è un'esposizione dell'elenco";
        // 75.01 and 14.99 are the nearest two-decimal values outside the range; 15 and 75
        // themselves are covered by range_ends_are_accepted.
        QTest::newRow("tilt above 75") << row("MI;Vetro doppio chiaro;SUD;75.01;2;3;0.3;;;;;;;;;;;;;")
                                       << "inclinazione: deve essere 90.00 oppure compresa tra 15 e 75";
        QTest::newRow("tilt below 15") << row("MI;Vetro doppio chiaro;SUD;14.99;2;3;0.3;;;;;;;;;;;;;")
                                       << "inclinazione: deve essere 90.00 oppure compresa tra 15 e 75";
        // The two flat cases belong together: tilt 0 goes with P-ORIZZONTALE only, and
        // P-ORIZZONTALE goes with tilt 0 only.
        QTest::newRow("flat tilt on a wall") << row("MI;Vetro doppio chiaro;SUD;0;2;3;0.3;;;;;;;;;;;;;")
                                             << "inclinazione: 0.00 vale solo per l'esposizione P-ORIZZONTALE";
        QTest::newRow("horizontal plane must be flat")
            << row("MI;Vetro doppio chiaro;P-ORIZZONTALE;90;2;3;0.3;;;;;;;;;;;;;")
            << "inclinazione: per l'esposizione P-ORIZZONTALE deve essere 0.00";
        QTest::newRow("eer below 0.6") << row("MI;Vetro doppio chiaro;SUD;90;2;0.59;0.3;;;;;;;;;;;;;")
                                       << "eer: il valore deve essere compreso tra 0.6 e 8";
        QTest::newRow("eer above 8") << row("MI;Vetro doppio chiaro;SUD;90;2;8,01;0.3;;;;;;;;;;;;;")
                                     << "eer: il valore deve essere compreso tra 0.6 e 8";
        QTest::newRow("eer not a number") << row("MI;Vetro doppio chiaro;SUD;90;2;tre;0.3;;;;;;;;;;;;;")
                                          << "eer: 'tre' non è un numero decimale";
        QTest::newRow("eer missing") << row("MI;Vetro doppio chiaro;SUD;90;2;;0.3;;;;;;;;;;;;;")
                                     << "eer: valore mancante";
        QTest::newRow("area zero") << row("MI;Vetro doppio chiaro;SUD;90;0;3;0.3;;;;;;;;;;;;;")
                                   << "superficie: il valore deve essere maggiore di 0 e al massimo 100";
        // A third decimal is refused and not rounded: 2,125 would otherwise be calculated as a
        // value that the user never wrote.
        QTest::newRow("three decimals") << row("MI;Vetro doppio chiaro;SUD;90;2,125;3;0.3;;;;;;;;;;;;;")
                                        << "superficie: '2,125' ha più di due decimali";
        // A point and a comma in one number are not read as grouping, so 1.000,5 fails instead of
        // being taken for 1000.5 or 1.0005.
        QTest::newRow("thousands separator") << row("MI;Vetro doppio chiaro;SUD;90;1.000,5;3;0.3;;;;;;;;;;;;;")
                                             << "superficie: '1.000,5' non è un numero decimale";
        QTest::newRow("gtot above 0.7") << row("MI;Vetro doppio chiaro;SUD;90;2;3;0.71;;;;;;;;;;;;;")
                                        << "gtot: il valore deve essere maggiore di 0 e al massimo 0.7";
        QTest::newRow("neither gtot nor screen") << row("MI;Vetro doppio chiaro;SUD;90;2;3;;;;;;;;;;;;;;")
                                                 << "gtot: valore mancante";
        // With both given there would be two candidates for the gtot used, and the program does
        // not pick one of them silently.
        QTest::newRow("both gtot and screen") << row("MI;Vetro doppio chiaro;SUD;90;2;3;0.3;inclinata;Opaco;;;;;;;;;;;")
                                              << "gtot: indicare gtot oppure la schermatura, non entrambi";
        QTest::newRow("factor above 1") << row("MI;Vetro doppio chiaro;SUD;90;2;3;0.3;;;;;1.2;;;;;;;;")
                                        << "fobh_giu: il valore deve essere compreso tra 0 e 1";
        // The factor sits in the last column, fobo_ago, which also shows that the message names
        // the column at fault and not simply the first factor.
        QTest::newRow("factor on an inclined surface")
            << row("MI;Vetro doppio chiaro;SUD;30;2;3;0.3;;;;;;;;;;;;;0.8")
            << "fobo_ago: i fattori di ombreggiatura valgono solo per una superficie verticale";
        QTest::newRow("unknown screen method") << row("MI;Vetro doppio chiaro;SUD;90;2;3;;verticale;Opaco;;;;;;;;;;;")
                                               << "schermatura: 'verticale' non è prevista";
        QTest::newRow("screen parameter without method") << row("MI;Vetro doppio chiaro;SUD;90;2;3;0.3;;Opaco;;;;;;;;;;;")
                                                         << "opacita: indicare anche la colonna schermatura";
        QTest::newRow("parallel screen without position")
            << row("MI;Vetro doppio chiaro;SUD;90;2;3;;parallela;Opaco;bianco;;;;;;;;;;")
            << "posizione: valore mancante";
        QTest::newRow("colour that the list does not hold")
            << row("MI;Vetro doppio chiaro;SUD;90;2;3;;parallela;Opaco;rosso;Esterna;;;;;;;;;")
            << "colore: 'rosso' non è tra le scelte ammesse (bianco, pastello, scuro, nero)";
        QTest::newRow("opacity of parallel screens only")
            << row("MI;Vetro doppio chiaro;SUD;90;2;3;;inclinata;Molto trasparente;;;;;;;;;;;")
            << "opacita: 'Molto trasparente' non è tra le scelte ammesse (Opaco, Trasparente medio)";
        QTest::newRow("colour of an inclined screen") << row("MI;Vetro doppio chiaro;SUD;90;2;3;;inclinata;Opaco;nero;;;;;;;;;;")
                                                      << "colore: non previsto per la schermatura inclinata";
        QTest::newRow("horizontal screen on an inclined surface")
            << row("MI;Vetro doppio chiaro;SUD;30;2;3;;orizzontale;Opaco;;;;;;;;;;;")
            << "schermatura: la schermatura orizzontale si stima solo per una superficie verticale";
        // Allowed by the list and by the tilt rule, but the estimate has no reduction factor for
        // NORD. The error is shown under schermatura because it arises while the gtot is being
        // estimated.
        QTest::newRow("horizontal screen facing north")
            << row("MI;Vetro doppio chiaro;NORD;90;2;3;;orizzontale;Opaco;;;;;;;;;;;")
            << "schermatura: Nessun fattore di riduzione definito per l'esposizione 'NORD'";
        // The method gives a north-facing screen no saving: refused, never computed as south.
        QTest::newRow("north has no saving") << row("RM;Vetro doppio chiaro;NORD;90.00;2;3;0.25;;;;;;;;;;;;;")
                                             << "Attenzione: Il metodo di calcolo non prevede alcun risparmio per una "
                                                "superficie vetrata con esposizione 'NORD'";
        QTest::newRow("north tilted has no saving") << row("RM;Vetro doppio chiaro;NORD;30;2;3;0.25;;;;;;;;;;;;;")
                                                    << "Attenzione: Il metodo di calcolo non prevede alcun risparmio";
        // Single glazing, very transparent black screen inside: 0.71, which the g_tot field refuses.
        QTest::newRow("estimated gtot above the field's range")
            << row("MI;Vetro singolo chiaro;SUD;90;2;3;;parallela;Molto trasparente;nero;Interna;;;;;;;;;")
            << "schermatura: il gtot stimato 0.71 non è ammesso: il valore deve essere maggiore di 0 e al massimo 0.7";
        // Eight fields up to 0.3 and fifteen more after it make 23, against 21 in the header.
        QTest::newRow("more fields than the header") << row("MI;Vetro doppio chiaro;SUD;90;2;3;0.3;;;;;;;;;;;;;;;oops")
                                                     << "la riga ha 23 campi, l'intestazione 21";
        // The faults are gathered in column order and joined with "; ", so the user can mend a row
        // in one go. Here superficie, eer and gtot are all wrong.
        QTest::newRow("every fault of the row at once") << row("MI;Vetro doppio chiaro;SUD;90;-1;9;;;;;;;;;;;;;;")
                                                        << "superficie: il valore deve essere maggiore di 0 e al massimo "
                                                           "100; eer: il valore deve essere compreso tra 0.6 e 8; gtot: "
                                                           "valore mancante";
    }
    void bad_rows_beside_good_ones()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, error);

        // The same good row is first calculated alone. Its saving is the yardstick for the copies
        // around the bad row, so a bad row that disturbs its neighbours changes a compared figure.
        const auto alone = lottoDaCsv(kHeader + kGoodRow);
        QVERIFY(alone.ok());
        const QString goodSaving = alone->righe.first().risultato->savingText;

        const auto lotto = lottoDaCsv(kHeader + kGoodRow + row + "\n" + kGoodRow);
        QVERIFY2(lotto.ok(), qPrintable(lotto.ok() ? QString() : lotto.error().detail));
        QCOMPARE(lotto->righe.size(), 3);
        QCOMPARE(lotto->errori, 1);
        const EsitoRiga &bad = lotto->righe.at(1);
        QCOMPARE(bad.riga, 3);
        QVERIFY(!bad.ok());
        // Compared from the start only, because some expected texts give just the beginning of a
        // longer message.
        QVERIFY2(bad.errore.startsWith(error), qPrintable(bad.errore));
        for (const int good : {0, 2}) {
            QVERIFY2(lotto->righe.at(good).ok(), qPrintable(lotto->righe.at(good).errore));
            QCOMPARE(lotto->righe.at(good).risultato->savingText, goodSaving);
        }
        // The bad row adds nothing to the total, which must equal twice the good saving as
        // sommaDueDecimali adds the two displayed texts.
        QCOMPARE(lotto->risparmioTotale, sommaDueDecimali({goodSaving, goodSaving}));
    }

    // A value in the database that is infinite, or so large that the arithmetic overflows, fails
    // the row with "Errore Calcolo"; the total holds only the rows computed.
    void non_finite_values_fail_the_row_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("error");
        const QByteArray wall = "x;MI;Vetro doppio chiaro;SUD;90.00;2;3;0.35;;;;;;;;;;;;;\n";
        const QByteArray single = "x;MI;Vetro singolo chiaro;SUD;90.00;2;3;0.35;;;;;;;;;;;;;\n";
        // SQLite reads 1e999 as infinity. The value 1e308 in the next row is still a finite
        // double, close to the largest one, and only overflows during the calculation. So a check
        // on the values as read would catch the first case but not the second.
        QTest::newRow("infinite July irradiation") << "UPDATE RadsolarePORIZZ SET LUG = 1e999 WHERE rowid = 1"
                                                   << wall << "Errore Calcolo: Il calcolo ha dato un valore non finito";
        QTest::newRow("glazing g of 1e308") << "UPDATE TABVETROPARAM SET g = 1e308 WHERE rowid = 1" << single
                                            << "Errore Calcolo: Il calcolo ha dato un valore non finito";
        // With a screen the infinite g already meets the gtot estimate, so the row fails under
        // schermatura before the calculation of the saving is reached.
        QTest::newRow("infinite g under a screen")
            << "UPDATE TABVETROPARAM SET g = 1e999 WHERE rowid = 1"
            << QByteArray("x;MI;Vetro singolo chiaro;SUD;90.00;2;3;;inclinata;Opaco;;;;;;;;;;;\n")
            << "schermatura: Il gtot stimato non è un numero finito";
    }
    void non_finite_values_fail_the_row()
    {
        QFETCH(QString, patch);
        QFETCH(QByteArray, row);
        QFETCH(QString, error);
        // Its own directory keeps the patched database away from the one that the other tests
        // share. The patch is appended to the fixture's SQL and so runs after the tables have been
        // filled.
        FixtureDir dir;
        dir.writeDatabase(QString::fromUtf8(kBatchFixtureSql) + patch + QLatin1Char(';'));
        // Uses RM and the double glazing, while the failing rows use MI and, for the glazing
        // patches, the single one. The good row thus does not read the patched values and has to
        // be computed as usual.
        const QByteArray good = "buona;RM;Vetro doppio chiaro;SUD;90.00;2,40;3,10;0,35;;;;;;;;;;;;;\n";
        const auto lotto = lottoDaCsv(kHeader + row + good);
        QVERIFY2(lotto.ok(), qPrintable(lotto.ok() ? QString() : lotto.error().detail));
        QCOMPARE(lotto->errori, 1);
        const EsitoRiga &bad = lotto->righe.at(0);
        QVERIFY(!bad.ok());
        QVERIFY2(bad.errore.startsWith(error), qPrintable(bad.errore));
        QVERIFY(lotto->righe.at(1).ok());
        // With one good row the total has to be exactly that row's text.
        QCOMPARE(lotto->risparmioTotale, lotto->righe.at(1).risultato->savingText);
        // Adding an infinity or a NaN anywhere would show in the text of the sum, so both totals
        // are searched for either word.
        for (const QString &total : {lotto->risparmioTotale, lotto->riduzioneTotale})
            QVERIFY2(!total.contains(QLatin1String("nan")) && !total.contains(QLatin1String("inf")), qPrintable(total));
    }

    void range_ends_are_accepted_data()
    {
        // The counterpart of the refused values in bad_rows_beside_good_ones_data: the limits
        // named in those messages are themselves allowed. Keep the two lists in step when a range
        // changes. Area and gtot have only their upper end here, because for them 0 is outside the
        // range.
        QTest::addColumn<QByteArray>("row");
        QTest::newRow("eer 0.6") << QByteArray("x;MI;Vetro doppio chiaro;SUD;90;2;0.6;0.3;;;;;;;;;;;;;");
        QTest::newRow("eer 8") << QByteArray("x;MI;Vetro doppio chiaro;SUD;90;2;8;0.3;;;;;;;;;;;;;");
        QTest::newRow("area 100") << QByteArray("x;MI;Vetro doppio chiaro;SUD;90;100;3;0.3;;;;;;;;;;;;;");
        QTest::newRow("gtot 0.7") << QByteArray("x;MI;Vetro doppio chiaro;SUD;90;2;3;0.7;;;;;;;;;;;;;");
        QTest::newRow("tilt 15") << QByteArray("x;MI;Vetro doppio chiaro;SUD;15;2;3;0.3;;;;;;;;;;;;;");
        QTest::newRow("tilt 75") << QByteArray("x;MI;Vetro doppio chiaro;SUD;75,00;2;3;0.3;;;;;;;;;;;;;");
        QTest::newRow("factor 0") << QByteArray("x;MI;Vetro doppio chiaro;SUD;90;2;3;0.3;;;;;0;;;;;;;;");
    }
    void range_ends_are_accepted()
    {
        // Success of the row is all that counts here; the figures are not compared.
        QFETCH(QByteArray, row);
        const auto lotto = lottoDaCsv(kHeader + row + "\n");
        QVERIFY(lotto.ok());
        QVERIFY2(lotto->righe.first().ok(), qPrintable(lotto->righe.first().errore));
    }

    void header_faults_stop_the_run_data()
    {
        // Faults of the header concern every row, so the program stops instead of repeating the
        // same error for each of them.
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("message");
        QTest::newRow("misspelt factor") << QByteArray("provincia;tipo_vetro;esposizione;inclinazione;superficie;eer;gtot;fobh_giugno")
                                         << "intestazione: colonna sconosciuta 'fobh_giugno'";
        // "EER" meets "eer": column names are compared without regard to case, and the message
        // uses the lower-case name.
        QTest::newRow("column twice") << QByteArray("provincia;tipo_vetro;esposizione;inclinazione;superficie;eer;gtot;EER")
                                      << "intestazione: la colonna 'eer' compare due volte";
        QTest::newRow("required column missing") << QByteArray("provincia;tipo_vetro;esposizione;inclinazione;eer;gtot")
                                                 << "intestazione: manca la colonna 'superficie'";
        // This header has neither gtot nor schermatura. The message names gtot, the plain way to
        // supply the value.
        QTest::newRow("no g_tot of any kind") << QByteArray("provincia;tipo_vetro;esposizione;inclinazione;superficie;eer")
                                              << "intestazione: manca la colonna 'gtot'";
    }
    void header_faults_stop_the_run()
    {
        QFETCH(QByteArray, header);
        QFETCH(QString, message);
        const QString input = m_dir->filePath("intestazione.csv");
        // The data row is there so that the run would have something to calculate if the header
        // were let through.
        writeFile(input, header + "\nMI;Vetro doppio chiaro;SUD;90;2;3;0.3;x\n");
        const Run run = eseguiInMemoria({input});
        QCOMPARE(run.status, int(Fallita));
        // Nothing may reach the output, not even a header line, so that a failed run cannot be
        // mistaken for an empty result.
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    void total_adds_the_rounded_figures_exactly_data()
    {
        // The figures are texts with two decimals and the sum must be exact in hundredths: 0.99 +
        // 0.01 + 1234.50 is 1235.50, with a carry into the units. A negative zero must not leave
        // its sign on the total, and an empty list gives "0.00" instead of an empty text.
        QTest::addColumn<QStringList>("figures");
        QTest::addColumn<QString>("total");
        QTest::newRow("nothing") << QStringList{} << "0.00";
        QTest::newRow("two") << QStringList{"1.01", "2.02"} << "3.03";
        QTest::newRow("negative zero adds nothing") << QStringList{"-0.00", "0.00"} << "0.00";
        QTest::newRow("below zero") << QStringList{"-2.68", "1.00"} << "-1.68";
        QTest::newRow("carry") << QStringList{"0.99", "0.01", "1234.50"} << "1235.50";
        QTest::newRow("a hundred cents make one") << QStringList(100, "0.01") << "1.00";
        QTest::newRow("ten thousand rows of 0.10") << QStringList(10000, "0.10") << "1000.00";
    }
    void total_adds_the_rounded_figures_exactly()
    {
        QFETCH(QStringList, figures);
        QFETCH(QString, total);
        QCOMPARE(sommaDueDecimali(figures), total);
    }

    // Runs three rows of which the middle one fails, since its gtot 0.9 is above 0.7. The failed
    // row must keep its place in the output with empty figures, be counted in the message and in
    // the total row, and be missing from both sums.
    void total_row_counts_the_rows_left_out()
    {
        const QString input = m_dir->filePath("totale.csv");
        writeFile(input, kHeader + kGoodRow + "x;MI;Vetro doppio chiaro;SUD;90;2;3;0.9;;;;;;;;;;;;;\n"
                             + "y;RM;Vetro singolo chiaro;OVEST;90;1.5;2.5;0.3;;;;;;;;;;;;;\n");
        const Run run = eseguiInMemoria({input});
        QCOMPARE(run.status, int(RigheConErrore));
        QVERIFY2(run.err.contains("1 riga su 3 con errore"), qPrintable(run.err));
        const auto records = outputRecords(run.out, ';');
        // Header, three rows and the total: the row with an error is written too.
        QCOMPARE(records.size(), 5);
        const QString first = fieldOf(records, 1, "risparmio_kwh");
        const QString third = fieldOf(records, 3, "risparmio_kwh");
        QVERIFY(!first.isEmpty() && !third.isEmpty());
        QCOMPARE(fieldOf(records, 2, "risparmio_kwh"), QString());
        QVERIFY2(first.contains(',') && !first.contains('.'), qPrintable(first)); // ';' in, decimal comma out
        // The total is recomputed from the displayed figures of the two good rows, so a reader who
        // adds up the column gets the total that is printed.
        QCOMPARE(withPoint(fieldOf(records, 4, "risparmio_kwh")), sommaDueDecimali({withPoint(first), withPoint(third)}));
        QCOMPARE(withPoint(fieldOf(records, 4, "riduzione_apporto_kwh")),
                 sommaDueDecimali({withPoint(fieldOf(records, 1, "riduzione_apporto_kwh")),
                                   withPoint(fieldOf(records, 3, "riduzione_apporto_kwh"))}));
        QCOMPARE(fieldOf(records, 4, "errore"), "1 riga con errore esclusa dal totale");
        // The inputs are echoed as written, the factors with their default.
        QCOMPARE(fieldOf(records, 3, "nome"), "y");
        // Shows both treatments side by side: 1.5 comes back with the point that the user typed,
        // although the file uses ';', while the values supplied by the program, 1,00 and 0,30,
        // follow the separator.
        QCOMPARE(fieldOf(records, 3, "superficie"), "1.5");
        QCOMPARE(fieldOf(records, 3, "fobv_lug"), "1,00");
        QCOMPARE(fieldOf(records, 3, "gtot_usato"), "0,30");
        QCOMPARE(fieldOf(records, 2, "riga"), "3");
    }

    // The terms of --dettagli are the terms the result is made of.
    void details_add_up_to_the_result()
    {
        const QString input = m_dir->filePath("dettagli.csv");
        // Three rows for three paths: a vertical window with an estimated gtot and shading
        // factors, a horizontal plane with a given gtot, and a row refused for its gtot of 0.9,
        // which must come without details.
        writeFile(input, kHeader + "v;MI;Vetro doppio chiaro;SUD-EST;90;2,4;3,1;;parallela;Opaco;bianco;Interna;0.8;0.85;0.9;;;;0.7;0.75;0.95\n"
                             + "o;RM;Vetro singolo chiaro;P-ORIZZONTALE;0;1.8;1.5;0.2;;;;;;;;;;;;;\n"
                             + "b;RM;Vetro singolo chiaro;SUD;90;1.8;1.5;0.9;;;;;;;;;;;;;\n");
        const Run run = eseguiInMemoria({"--json", "--dettagli", input});
        QCOMPARE(run.status, int(RigheConErrore));
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(run.out, &parseError);
        QVERIFY2(parseError.error == QJsonParseError::NoError, qPrintable(parseError.errorString()));
        const QJsonArray rows = document.object().value("righe").toArray();
        QCOMPARE(rows.size(), 3);

        // Only the first two rows are recomputed; the third is the refused one and is checked
        // after the loop.
        for (int r = 0; r < 2; ++r) {
            const QJsonObject row = rows.at(r).toObject();
            QVERIFY(row.value("errore").isNull());
            const QJsonObject details = row.value("dettagli").toObject();
            const double g = details.value("g_vetro").toDouble();
            const double gtot = row.value("gtot_usato").toString().toDouble();
            const double fConv = details.value("f_conv").toDouble();
            const double eer = row.value("eer").toString().replace(',', '.').toDouble();
            double reduction = 0.0;
            double saving = 0.0;
            const QJsonArray months = details.value("mesi").toArray();
            QCOMPARE(months.size(), 3);
            for (const auto &value : months) {
                const QJsonObject m = value.toObject();
                const double F = m.value("F").toDouble();
                const double fsh = m.value("f_sh").toDouble();
                QVERIFY(fsh > 0.0 && fsh < 1.0);
                // F is the weighted mean of the bare glazing and the screened glazing, relative to
                // the bare one. If g were 0.75, gtot 0.34 and f_sh 0.5, it would be (0.375 + 0.17)
                // / 0.75, about 0.727. With f_sh strictly between 0 and 1, as checked above, both
                // terms take part.
                QVERIFY(qFuzzyCompare(F, ((1 - fsh) * g + fsh * gtot) / g));
                // The factor from MJ to kWh is the rounded 0.277778, not 1/3.6. qFuzzyCompare
                // tolerates a relative difference of about 1e-12, while the two factors differ by
                // nearly 1e-6, so changing either side alone makes this fail.
                QVERIFY(qFuzzyCompare(m.value("irradiazione_kwh_m2").toDouble(),
                                      m.value("irradiazione_mj_m2").toDouble() * 0.277778));
                // On the horizontal plane there is nothing to convert: Rm is null and the
                // irradiation is the horizontal one as it stands. The other row multiplies it by
                // Rm.
                if (r == 1) {
                    QVERIFY(m.value("Rm").isNull());
                    QCOMPARE(m.value("irradiazione_mj_m2").toDouble(), m.value("irradiazione_orizzontale_mj_m2").toDouble());
                } else {
                    QVERIFY(qFuzzyCompare(m.value("irradiazione_mj_m2").toDouble(),
                                          m.value("irradiazione_orizzontale_mj_m2").toDouble() * m.value("Rm").toDouble()));
                }
                // fobH multiplies, but of fobV and fobO only the smaller one counts. For July in
                // the first row that is 0.85 × min(1.00, 0.75) = 0.6375.
                QVERIFY(qFuzzyCompare(m.value("F_sh_ob").toDouble(),
                                      m.value("FobH").toDouble() * std::min(m.value("FobV").toDouble(), m.value("FobO").toDouble())));
                const double shaded = m.value("apporto_con_schermatura_kwh").toDouble();
                const double unshaded = m.value("apporto_senza_schermatura_kwh").toDouble();
                QVERIFY(qFuzzyCompare(shaded, m.value("F_w").toDouble() * m.value("area_captante_m2").toDouble()
                                                  * m.value("irradiazione_kwh_m2").toDouble() * m.value("F_sh_ob").toDouble()));
                // The gain without the screen differs from the one with it only by the factor F,
                // so dividing by F takes the screen out again. F must therefore not be 0.
                QVERIFY(qFuzzyCompare(unshaded, shaded / F));
                QVERIFY(qFuzzyCompare(m.value("riduzione_apporto_kwh").toDouble(), unshaded - shaded));
                reduction += m.value("riduzione_apporto_kwh").toDouble();
                // The saving of a month is its reduced gain times the conversion factor, divided
                // by the eer. Both sums run over unrounded months.
                saving += m.value("riduzione_apporto_kwh").toDouble() * fConv / eer;
            }
            // Rounding happens once, on the sum of the three months. Adding months that were
            // already rounded could miss the printed result by a hundredth.
            QCOMPARE(formatRoundedResult(reduction), row.value("riduzione_apporto_kwh").toString());
            QCOMPARE(formatRoundedResult(saving), row.value("risparmio_kwh").toString());
        }
        const QJsonObject first = rows.at(0).toObject();
        QCOMPARE(first.value("dettagli").toObject().value("colonna_fsh").toString(), "SEI");
        QCOMPARE(first.value("dettagli").toObject().value("stima_gtot").toObject().value("gtot_stimato_testo").toString(), "0.34");
        // Month 1 of the array is July, because the list starts with June; 0.75 is the value that
        // the row gives for fobo_lug.
        QCOMPARE(first.value("dettagli").toObject().value("mesi").toArray().at(1).toObject().value("FobO").toDouble(), 0.75);

        const QJsonObject bad = rows.at(2).toObject();
        QVERIFY(bad.value("errore").toString().startsWith("gtot:"));
        QVERIFY(bad.value("risparmio_kwh").isNull());
        // For a refused row the figures are present as null, whereas the details are left out
        // altogether.
        QVERIFY(!bad.contains("dettagli"));
        const QJsonObject total = document.object().value("totale").toObject();
        QCOMPARE(total.value("righe").toInt(), 3);
        QCOMPARE(total.value("righe_con_errore").toInt(), 1);
        // The JSON total follows the same rule as the CSV one: the sum of the displayed savings of
        // the good rows.
        QCOMPARE(total.value("risparmio_kwh").toString(),
                 sommaDueDecimali({first.value("risparmio_kwh").toString(), rows.at(1).toObject().value("risparmio_kwh").toString()}));
    }

    void json_texts_read_back_as_written()
    {
        // The name collects what a JSON writer has to handle: quotes, a backslash, an accented
        // letter, a character outside the 16-bit range, a tab and a control character that may not
        // appear raw in a JSON string.
        const QString name = QString::fromUtf8("Sala \"grande\" \\ già 😀\tfine\x01");
        QByteArray row = kGoodRow;
        // The quotes of the name are doubled and the whole is quoted for CSV, so the reader gets
        // the name back unchanged and what is tested is the JSON side.
        row.replace("buona", "\"" + name.toUtf8().replace("\"", "\"\"") + "\"");
        const QString input = m_dir->filePath("nomi.csv");
        writeFile(input, kHeader + row + "x;XY;Vetro doppio chiaro;SUD;90;2;3;0.3;;;;;;;;;;;;;\n");
        const Run run = eseguiInMemoria({"--json", input});
        QCOMPARE(run.status, int(RigheConErrore));
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(run.out, &parseError);
        QVERIFY2(parseError.error == QJsonParseError::NoError, qPrintable(parseError.errorString()));
        const QJsonArray rows = document.object().value("righe").toArray();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).toObject().value("nome").toString(), name);
        QCOMPARE(rows.at(0).toObject().value("riga").toInt(), 2);
        QVERIFY(rows.at(0).toObject().value("errore").isNull());
        QCOMPARE(rows.at(1).toObject().value("errore").toString(), "provincia: sigla 'XY' sconosciuta");
        // A failed row has no gtot that was used, so the value is null and not an empty text or 0.
        QVERIFY(rows.at(1).toObject().value("gtot_usato").isNull());
        // Without --dettagli the key is missing even in a row that was calculated.
        QVERIFY(!rows.at(0).toObject().contains("dettagli"));
    }

    // Writes reports for a file whose second row is refused, then checks one report line by line
    // against the same row calculated directly. Results and reports go to separate places, the
    // output file and the folder.
    void reports_follow_the_saving_report()
    {
        const QString input = m_dir->filePath("report.csv");
        writeFile(input, kHeader + kGoodRow + "x;MI;Vetro doppio chiaro;SUD;90;2;3;0.9;;;;;;;;;;;;;\n"
                             + "y;RM;Vetro singolo chiaro;OVEST;90;1.5;2.5;0.3;;;;;0.9;;;;;;;;\n");
        const QString folder = m_dir->filePath("dichiarazioni");
        const Run run = eseguiInMemoria({"--report", folder, "--output", m_dir->filePath("report-out.csv"), input});
        QCOMPARE(run.status, int(RigheConErrore));
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 (QStringList{"report_Schermatura_riga_2_buona.txt", "report_Schermatura_riga_4_y.txt"}));

        // The batch is calculated again from the file just used, to have the row as an object that
        // reportRiga accepts.
        const auto lotto = lottoDaCsv(readFile(input));
        QVERIFY(lotto.ok());
        const EsitoRiga &last = lotto->righe.at(2);
        const QStringList lines = QString::fromUtf8(readFile(QDir(folder).filePath("report_Schermatura_riga_4_y.txt")))
                                      .split('\n');
        QCOMPARE(lines.size(), 44); // 43 lines, each ended
        QCOMPARE(lines.at(15), "RM");
        QCOMPARE(lines.at(17), "2.50");
        QCOMPARE(lines.at(19), "1.50");
        // The exposure is padded to 38 characters before the tilt: five for OVEST and 33 blanks.
        QCOMPARE(lines.at(23), "OVEST" + QString(33, ' ') + "90.00");
        // format_row ends its text with one more character, the line end, which the split has
        // taken away from the lines; chopped(1) removes it here too.
        QCOMPARE(lines.at(27), report::format_row("Giugno", "0.90", "1.00", "1.00").chopped(1));
        QCOMPARE(lines.at(34), last.risultato->reductionText);
        QCOMPARE(lines.at(37), last.risultato->savingText);
        QVERIFY(lines.at(40).startsWith("Data: "));
        // The rest of the layout is the saving report's own.
        QCOMPARE(lines.join('\n'), reportRiga(last, lines.at(40).mid(6)));
    }

    void never_writes_over_what_it_reads_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("message");
        // The cases refer to one file by its name, by a detour through a directory and by a second
        // name. Comparing the texts of the paths would catch only the first, so the program has to
        // find out whether two paths lead to the same file.
        QTest::newRow("the input itself") << "ingresso.csv" << "è il file di ingresso";
        QTest::newRow("the input by another path") << "./sub/../ingresso.csv" << "è il file di ingresso";
        QTest::newRow("a link to the input") << "collegamento.csv" << "è il file di ingresso";
        QTest::newRow("the database") << "data.sqlite" << "è il database";
    }
    void never_writes_over_what_it_reads()
    {
        QFETCH(QString, output);
        QFETCH(QString, message);
        const QString input = m_dir->filePath("ingresso.csv");
        const QByteArray bytes = kHeader + kGoodRow;
        writeFile(input, bytes);
        QDir(m_dir->path()).mkpath("sub");
        // The test runs once per data row, and link fails when the new name already exists, so the
        // one from the previous row is removed first.
        QFile::remove(m_dir->filePath("collegamento.csv"));
        // This is a hard link: both names belong to the same file and neither is a pointer to the
        // other. Resolving symbolic links would not reveal it.
        QCOMPARE(::link(QFile::encodeName(input).constData(), QFile::encodeName(m_dir->filePath("collegamento.csv")).constData()), 0);
        const QByteArray database = m_dir->databaseBytes();

        // The arguments are bare names, so they have to resolve to the fixture directory, where
        // the input was written.
        const Run run = eseguiInMemoria({"-o", output, "ingresso.csv"});
        QCOMPARE(run.status, int(Fallita));
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // The message alone is not enough: input and database must still hold the same bytes,
        // which shows that the refusal came before anything was opened for writing.
        QCOMPARE(readFile(input), bytes);
        QCOMPARE(m_dir->databaseBytes(), database);
    }

    // An existing file that is neither the input nor the database may be overwritten. The old text
    // must be gone entirely: parsing gives header, row and total, and no remains of it. With
    // --output, standard output stays empty.
    void output_file_replaces_a_previous_result()
    {
        const QString input = m_dir->filePath("sostituisci.csv");
        writeFile(input, kHeader + kGoodRow);
        const QString output = m_dir->filePath("risultato.csv");
        writeFile(output, "old contents that are longer than nothing\n");
        const Run run = eseguiInMemoria({"--output=" + output, input});
        QCOMPARE(run.status, int(TutteCalcolate));
        QVERIFY(run.out.isEmpty());
        const auto records = outputRecords(readFile(output), ';');
        QCOMPARE(records.size(), 3);
        QCOMPARE(fieldOf(records, 1, "nome"), "buona");
    }

    void run_failures_data()
    {
        // Each case breaks a single thing. The names a.csv and b.csv are never created, so those
        // cases must fail on the arguments before a file is looked for; buono.csv exists, which
        // leaves the option beside it as the only cause.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no file") << QStringList{} << "manca il file CSV";
        QTest::newRow("two files") << QStringList{"a.csv", "b.csv"} << "un solo file CSV";
        QTest::newRow("unknown option") << QStringList{"--xml", "a.csv"} << "opzione sconosciuta '--xml'";
        QTest::newRow("option without its value") << QStringList{"a.csv", "--database"} << "l'opzione --database vuole un valore";
        QTest::newRow("details without JSON") << QStringList{"--dettagli", "a.csv"} << "--dettagli vale solo con l'uscita JSON";
        QTest::newRow("PDF without reports") << QStringList{"--pdf", "a.csv"} << "--pdf vale solo con --report CARTELLA";
        // Options and input are in order here; the run fails because this test program has no
        // means of writing PDFs, and it says so instead of leaving them out.
        QTest::newRow("PDF without Qt Gui") << QStringList{"--report", "pdf", "--pdf", "buono.csv"}
                                            << "i PDF dei report non si possono scrivere in questo programma";
        QTest::newRow("missing input") << QStringList{"manca.csv"} << "impossibile leggere 'manca.csv'";
        QTest::newRow("missing database") << QStringList{"--database", "altro.sqlite", "buono.csv"}
                                          << "Il database 'altro.sqlite' non esiste.";
        // A file that exists but is no SQLite database gets its own message, distinct from the one
        // for a missing database.
        QTest::newRow("not a database") << QStringList{"--database", "buono.csv", "buono.csv"}
                                        << "'buono.csv' non è un database SQLite";
    }
    void run_failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // Written anew for every case, as the output options of one case must not affect the next.
        writeFile(m_dir->filePath("buono.csv"), kHeader + kGoodRow);
        const Run run = eseguiInMemoria(arguments);
        QCOMPARE(run.status, int(Fallita));
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    void reads_standard_input_and_another_database()
    {
        const QString other = m_dir->filePath("altro");
        QDir().mkpath(other);
        QVERIFY(QFile::copy(m_dir->filePath("data.sqlite"), other + "/riferimento.sqlite"));
        // The "-" stands for standard input, whose content is the second argument. The database
        // lies in another directory under another name, so nothing but --database can lead the run
        // to it.
        const Run run = eseguiInMemoria({"--database", other + "/riferimento.sqlite", "-"}, kHeader + kGoodRow);
        QVERIFY2(run.status == TutteCalcolate, qPrintable(run.err));
        // The copied database has the same content as the shared one, so the saving must be the
        // same too.
        const auto lotto = lottoDaCsv(kHeader + kGoodRow);
        QVERIFY(lotto.ok());
        QCOMPARE(fieldOf(outputRecords(run.out, ';'), 1, "risparmio_kwh"), figure(lotto->righe.first().risultato->savingText, ';'));
    }

    // A screen estimate takes its glazing row from the glazing text, as the dialogs do, even where
    // the glazing list of another database holds the types in another order.
    void screen_estimate_finds_the_glazing_by_its_text()
    {
        const QString other = m_dir->filePath("riordinato");
        QDir().mkpath(other);
        QVERIFY(QFile::copy(m_dir->filePath("data.sqlite"), other + "/data.sqlite"));
        {
            // The block closes the database before the run opens it, so the changed list is
            // complete on disk and no connection is left over.
            SQLite::Database db((other + "/data.sqlite").toStdString(), SQLite::OPEN_READWRITE);
            // Puts the last type first, which moves "Vetro doppio chiaro" from position 1 to 2.
            // Only the list table is replaced; the table with the glazing parameters keeps its
            // order, and so position and text now point to different rows.
            const QStringList riordinati = {kGlazings[3], kGlazings[0], kGlazings[1], kGlazings[2]};
            db.exec((QStringLiteral("DROP TABLE Tipo_vetro;")
                     + liste_fixture::sql(liste_fixture::vetri(), liste_fixture::conSegnaposto(riordinati)))
                        .toStdString());
        }
        const QByteArray row = "inclinata;MI;Vetro doppio chiaro;SUD;90.00;2,40;3,10;;inclinata;Opaco;;;;;;;;;;;\n";
        const Run run = eseguiInMemoria({"--database", other + "/data.sqlite", "-"}, kHeader + row);
        QVERIFY2(run.status == TutteCalcolate, qPrintable(run.err));
        // g of "Vetro doppio chiaro" is 0.75 in the fixture: 0.75 × 0.25 = 0.1875; its list
        // position (2) would have taken 0.63 and given 0.16.
        QCOMPARE(fieldOf(outputRecords(run.out, ';'), 1, "gtot_usato"), QStringLiteral("0,19"));
    }

    // One read of the tables per province, whatever the number of rows.
    void tables_are_read_once_per_province()
    {
        // Every third row, 20 of 60, uses RM in lower case and the other 40 use MI. The two
        // provinces alternate, so remembering only the latest one would read far more than twice.
        QByteArray file = kHeader;
        for (int i = 0; i < 60; ++i)
            file += QByteArray(i % 3 ? "r;MI;Vetro doppio chiaro;SUD;90;2;3;0.3;;;;;;;;;;;;;\n"
                                     : "r;rm;Vetro doppio chiaro;EST;90;2;3;0.3;;;;;;;;;;;;;\n");
        const auto table = csv::parse(file);
        QVERIFY(table.ok());
        auto connection = db::Connection::open(QStringLiteral("data.sqlite"));
        QVERIFY(connection.ok());
        auto reference = Riferimento::leggi(*connection);
        QVERIFY(reference.ok());
        // The count belongs to the reference object, so it must be the same object that served the
        // batch and be asked afterwards.
        const auto lotto = calcolaLotto(*table, *reference);
        QVERIFY(lotto.ok());
        QCOMPARE(lotto->errori, 0);
        QCOMPARE(reference->lettureTabelle(), 2);
    }

    // Keeps the help in step with the program: every column name and the listed options must occur
    // in it, and its example must be a file that calculates without errors.
    void help_is_italian_with_an_example()
    {
        const Run run = eseguiInMemoria({"--help"});
        QCOMPARE(run.status, int(TutteCalcolate));
        const QString text = QString::fromUtf8(run.out);
        QVERIFY(text.startsWith("Uso: kelvaro-calcolo"));
        QVERIFY(text.contains("Esempio:"));
        // Goes through the column enumeration itself, so a column added there and not mentioned in
        // the help fails this test.
        for (int c = 0; c < kColonne; ++c)
            QVERIFY2(text.contains(nomeColonna(Colonna(c))), qPrintable(nomeColonna(Colonna(c))));
        for (const char *option : {"--decimali", "--sostituisci-report", "--version", "--report", "--database"})
            QVERIFY2(text.contains(QLatin1String(option)), option);
        // The example of the help runs as it stands.
        const QString example = text.section("con finestre.csv:\n", 1).split('\n', Qt::SkipEmptyParts).replaceInStrings(QRegularExpression("^  "), "").join('\n');
        // The example is everything from the marker to the end of the help, without empty lines
        // and without the indent of two blanks. Text added after the example would be read as
        // further rows of CSV and break the count of two.
        const auto lotto = lottoDaCsv(example.toUtf8());
        QVERIFY(lotto.ok());
        QCOMPARE(lotto->righe.size(), 2);
        QCOMPARE(lotto->errori, 0);
    }
};

// Starts the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestBatch)
#include "tst_batch.moc"
