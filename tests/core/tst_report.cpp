// The text of the declaration reports and the file they are written to.
#include "report.h"
#include "report_expected.h"
#include "reportfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>

using namespace kelvaro::report;

using namespace report_expected;

class TestReport final : public QObject {
    Q_OBJECT

private slots:
    // Keeps texts that depend on the default locale the same on each machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void saving_report_lines_data()
    {
        QTest::addColumn<QString>("esposizione");
        QTest::addColumn<QString>("inclinazione");
        QTest::addColumn<QStringList>("angoli"); // overhang, fin, obstruction
        QTest::addColumn<QString>("lato");
        QTest::addColumn<QString>("line24");
        QTest::addColumn<QString>("line31");
        QTest::addColumn<QString>("line32");

        // The widths can be read from this row. The exposure fills 38 characters (3 + 35), the
        // label Angolo 14 (6 + 8), each of the first two angles 12 (5 + 7), and ESP 22 (3 + 19).
        // The last text of a line is not padded.
        QTest::newRow("south vertical, all elements")
            << "SUD" << "90.00" << QStringList{"30.00", "45.00", "15.00"} << "EST"
            << "SUD" + spaces(35) + "90.00"
            << "Angolo" + spaces(8) + "30.00" + spaces(7) + "45.00" + spaces(7) + "15.00"
            << "ESP" + spaces(19) + "EST";
        // Empty angles still take up their columns: 6 + 32 = 38 = 14 + 12 + 12.
        QTest::newRow("no fixed elements")
            << "SUD" << "90.00" << QStringList{"", "", ""} << ""
            << "SUD" + spaces(35) + "90.00" << "Angolo" + spaces(32) << "ESP" + spaces(19);
        // The obstruction angle stays at index 38 although both angles before it are empty.
        QTest::newRow("obstruction only") << "EST" << "90.00" << QStringList{"", "", "20.00"} << ""
                                          << "EST" + spaces(35) + "90.00" << "Angolo" + spaces(32) + "20.00"
                                          << "ESP" + spaces(19);
        // The fin angle stands at index 26 = 6 + 20, and its padding of 7 remains although nothing
        // follows it.
        QTest::newRow("fin only, north-west side")
            << "OVEST" << "90.00" << QStringList{"", "60.00", ""} << "NORD-OVEST"
            << "OVEST" + spaces(33) + "90.00" << "Angolo" + spaces(20) + "60.00" + spaces(7) << "ESP" + spaces(19) + "NORD-OVEST";
        QTest::newRow("horizontal surface") << "P-ORIZZONTALE" << "0.00" << QStringList{"", "", ""} << ""
                                            << "P-ORIZZONTALE" + spaces(25) + "0.00" << "Angolo" + spaces(32)
                                            << "ESP" + spaces(19);
        // Widths count characters: the accented letter takes one column, though two bytes.
        QTest::newRow("accented exposure") << "Perù" << "30.00" << QStringList{"", "", ""} << "Sù"
                                           << "Perù" + spaces(34) + "30.00" << "Angolo" + spaces(32)
                                           << "ESP" + spaces(19) + "Sù";
        // Longer than its column: written whole, the next text follows at once.
        QTest::newRow("wider than the column") << QString(40, QLatin1Char('X')) << "45.00"
                                               << QStringList{"123456789012345", "", ""} << ""
                                               << QString(40, QLatin1Char('X')) + "45.00"
                                               << "Angolo" + spaces(8) + "123456789012345" + spaces(12)
                                               << "ESP" + spaces(19);
    }

    void saving_report_lines()
    {
        QFETCH(QString, esposizione);
        QFETCH(QString, inclinazione);
        QFETCH(QStringList, angoli);
        QFETCH(QString, lato);
        QFETCH(QString, line24);
        QFETCH(QString, line31);
        QFETCH(QString, line32);

        // The sample supplies all the other values, so a case differs from it only in the six
        // fields set below.
        SavingReportValues v = sampleSaving();
        v.esposizione = esposizione;
        v.inclinazione = inclinazione;
        // The order in the list is fixed by the data rows: overhang, fin, obstruction.
        v.angoloAggettoOrizzontale = angoli.at(0);
        v.angoloAggettoVerticale = angoli.at(1);
        v.angoloOstruzione = angoli.at(2);
        v.latoAggettoVerticale = lato;
        const QString stamp = QStringLiteral("01/07/2024 09:08:07");

        // The expected report is built from the same values, so the lines that are not under test
        // follow the sample and need no change here.
        compareLines(savingReport(v, stamp), expectedSaving(v, line24, line31, line32, stamp));
    }

    // Checks absolute positions in the finished text, independently of the padded strings of the
    // test above.
    void saving_report_columns()
    {
        const QStringList lines = savingReport(sampleSaving(), QStringLiteral("x")).split(QLatin1Char('\n'));
        QCOMPARE(lines.at(22).indexOf(QStringLiteral("Inclinazione")), 38);
        QCOMPARE(lines.at(23).indexOf(QStringLiteral("90.00")), 38);
        // Factor rows and the angle row below them share the columns 15, 27 and 39.
        for (int row : {27, 28, 29, 30}) {
            // A character preceded by a blank shows that a text starts exactly there. Columns 15,
            // 27 and 39 are the indexes 14, 26 and 38. The check needs a sample whose factors and
            // angles are all filled in.
            const QString &line = lines.at(row);
            QVERIFY2(line.at(14) != QLatin1Char(' ') && line.at(13) == QLatin1Char(' '), qPrintable(line));
            QVERIFY2(line.at(26) != QLatin1Char(' ') && line.at(25) == QLatin1Char(' '), qPrintable(line));
            QVERIFY2(line.at(38) != QLatin1Char(' ') && line.at(37) == QLatin1Char(' '), qPrintable(line));
        }
        QCOMPARE(lines.at(31).indexOf(QStringLiteral("EST")), 22);
        QCOMPARE(lines.at(38), QString(75, QLatin1Char('_')));
        QCOMPARE(lines.at(32), QString(74, QLatin1Char('_')));
    }

    // The label is padded to 9 characters and the first two factors to 6, with one more space
    // after each. Values therefore start at 9 + 5 = 14, then at 14 + 7 + 5 = 26 and at 38, the
    // columns of the angle row.
    void factor_row_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QStringList>("factors");
        QTest::addColumn<QString>("expected");
        QTest::newRow("June") << "Giugno" << QStringList{"0.85", "1.00", "0.92"}
                              << "Giugno   FobH 0.85   FobV 1.00   FobO 0.92\n";
        // Empty factors keep their width, so the next label does not move; the last factor has no
        // padding, which leaves a single space before the line break.
        QTest::newRow("empty factors") << "Luglio" << QStringList{"", "", ""} << "Luglio   FobH        FobV        FobO \n";
        // 0.123456 has 8 characters, two more than its column. It is written whole, the separating
        // space stays, and the rest of the row moves right by 2.
        QTest::newRow("factor wider than its column")
            << "Agosto" << QStringList{"0.123456", "1", "0.5"} << "Agosto   FobH 0.123456 FobV 1      FobO 0.5\n";
        // The label has no separating space of its own, so a label of 10 characters runs straight
        // into FobH.
        QTest::newRow("label wider than its column")
            << "Settembre!" << QStringList{"1.00", "1.00", "1.00"} << "Settembre!FobH 1.00   FobV 1.00   FobO 1.00\n";
    }

    void factor_row()
    {
        QFETCH(QString, month);
        QFETCH(QStringList, factors);
        QFETCH(QString, expected);
        // The line break belongs to the row, so the comparison covers it too.
        QCOMPARE(format_row(month, factors.at(0), factors.at(1), factors.at(2)), expected);
    }

    // The expected list holds 21 lines: 14 before the table, 3 for its heading and 4 after it.
    void screen_report_lines_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("esposizione");
        QTest::addColumn<QString>("vetro");
        QTest::addColumn<QStringList>("expected"); // lines 15 to 35

        const QString rule(74, QLatin1Char('_'));
        const QStringList table = {"Fattore di    |", "trasmissione  |            Tipo di vetro", "solare totale |"};
        const QString control = QStringLiteral("Controllo degli apporti solari \u2013 Trasmittanza totale di energia solare");
        // Builds the lines that all three screens share. The opacity is always Opaco, to match the
        // value that the test sets.
        auto lines = [&](const QString &type, const QString &exposure, const QString &colour,
                         const QString &position, const QString &resultLine, const QString &method) {
            return QStringList{"Tipo di schermatura:", type, "Esposizione:", exposure, "Opacità:", "Opaco",
                               "Colore:", colour, "Posizione:", position, " ", control, " ", rule}
                + table + QStringList{rule, resultLine, rule, method};
        };
        // A parallel screen shows the colour but replaces the exposure with a fixed text, even
        // though the case passes SUD. Its result line has 11 spaces after the factor, two more
        // than the other screens.
        QTest::newRow("parallel")
            << int(Screen::Parallela) << "SUD" << "Vetro doppio chiaro"
            << lines("Schermatura verticale o parallela.", "non richiesto.", "bianco", "Esterna",
                     "0.05" + spaces(11) + "| Vetro doppio chiaro",
                     "Metodo di calcolo utilizzato: Metodo semplificato (UNI EN ISO 52022-1)");
        // An inclined screen does the opposite: the exposure is written and the colour is
        // replaced. Note that the fixed text ends without a full stop here.
        QTest::newRow("inclined") << int(Screen::Inclinata) << "SUD" << "Vetro singolo chiaro"
                                  << lines("Schermatura obliqua.", "SUD", "non richiesto", "Esterna",
                                           "0.05" + spaces(9) + "| Vetro singolo chiaro",
                                           "Metodo di calcolo utilizzato: Metodo semplificato (UNI EN 14500)");
        // A horizontal screen has the lines of the inclined one apart from its type. The accented
        // glazing name must come through unchanged.
        QTest::newRow("horizontal")
            << int(Screen::Orizzontale) << "P-ORIZZONTALE" << "Triplo vetro con rivestimento a bassa emissività"
            << lines("Schermatura orizzontale.", "P-ORIZZONTALE", "non richiesto", "Esterna",
                     "0.05" + spaces(9) + "| Triplo vetro con rivestimento a bassa emissività",
                     "Metodo di calcolo utilizzato: Metodo semplificato (UNI EN 14500)");
    }

    void screen_report_lines()
    {
        QFETCH(int, screen);
        QFETCH(QString, esposizione);
        QFETCH(QString, vetro);
        QFETCH(QStringList, expected);

        // The same values go to all three screens, including those that a screen must not write;
        // the expected lines show which ones are replaced.
        ScreenValues v;
        v.opacita = QStringLiteral("Opaco");
        v.colore = QStringLiteral("bianco");
        v.posizione = QStringLiteral("Esterna");
        v.esposizione = esposizione;
        v.gtot = QStringLiteral("0.05");
        v.vetro = vetro;
        const QString stamp = QStringLiteral("31/12/2024 23:59:59");

        QStringList all = heading(QStringLiteral("        DICHIARAZIONE DEL VALORE DI TRASMITTANZA TOTALE DI ENERGIA SOLARE"));
        all << expected;
        all << QStringList(5, QStringLiteral(" ")) << QStringLiteral("Data: ") + stamp << QStringLiteral(" ")
            << QStringLiteral("Il fabbricante o rivenditore(firma e timbro)");
        compareLines(screenReport(Screen(screen), v, stamp), all);
    }

    // A fabric's data sheet: its values where the categories stand, the source in the method line,
    // still 43 lines.
    void screen_report_from_a_data_sheet()
    {
        ScreenValues v;
        v.opacita = QStringLiteral("Opaco"); // left over from the other path: not written
        v.colore = QStringLiteral("bianco");
        v.posizione = QStringLiteral("Veneziana esterna con alette a 45°");
        v.gtot = QStringLiteral("0.24");
        v.vetro = QStringLiteral("Vetro doppio chiaro");
        v.daScheda = true;
        v.trasmittanza = QStringLiteral("0.25");
        v.riflettanza = QStringLiteral("0.45");
        const QString text = screenReport(Screen::Parallela, v, QStringLiteral("01/07/2025 10:00:00"));
        const QStringList lines = text.split(QLatin1Char('\n'));
        // The data-sheet texts replace existing lines and add none, so the lines below keep their
        // positions.
        QCOMPARE(text.count(QLatin1Char('\n')), 43);
        QCOMPARE(lines.at(18), QStringLiteral("Opacità:"));
        QCOMPARE(lines.at(19), QStringLiteral("τe,B = 0.25 (scheda tecnica del tessuto)"));
        QCOMPARE(lines.at(20), QStringLiteral("Colore:"));
        QCOMPARE(lines.at(21), QStringLiteral("ρe,B = 0.45 (scheda tecnica del tessuto)"));
        QCOMPARE(lines.at(23), QStringLiteral("Veneziana esterna con alette a 45°"));
        QCOMPARE(lines.at(34), QStringLiteral("Metodo di calcolo utilizzato: Metodo semplificato (UNI EN ISO 52022-1), "
                                              "τe,B e ρe,B dalla scheda tecnica"));
        // Searches the whole text, because a leftover category would be wrong in any line, not
        // only in the two checked above.
        QVERIFY(!text.contains(QLatin1String("Opaco")) && !text.contains(QLatin1String("bianco")));
        // The other screens have no data-sheet path.
        ScreenValues inclinata = v;
        // The copy still has daScheda set, so the next check shows that an inclined screen ignores
        // it and writes the category. The line breaks in the search make Opaco a line of its own.
        inclinata.esposizione = QStringLiteral("SUD");
        QVERIFY(screenReport(Screen::Inclinata, inclinata, QString()).contains(QLatin1String("\nOpaco\n")));
    }

    void screen_report_text_is_unchanged()
    {
        // Values are written as they are: no trimming, no padding.
        ScreenValues v;
        // The blanks around the values are deliberate: trimming or padding would change the lines
        // compared below.
        v.opacita = QStringLiteral(" Opaco ");
        v.esposizione = QStringLiteral("SUD ");
        v.gtot = QStringLiteral(" 0.50");
        v.vetro = QString();
        const QStringList lines = screenReport(Screen::Inclinata, v, QString()).split(QLatin1Char('\n'));
        QCOMPARE(lines.at(17), QStringLiteral("SUD "));
        QCOMPARE(lines.at(19), QStringLiteral(" Opaco "));
        // The gap is a fixed 9 spaces after the value and not a column width, so the extra leading
        // blank moves the bar by one. An empty glazing name leaves the space after the bar.
        QCOMPARE(lines.at(32), QStringLiteral(" 0.50") + spaces(9) + QStringLiteral("| "));
        // An empty stamp leaves the label and its trailing space in place.
        QCOMPARE(lines.at(40), QStringLiteral("Data: "));
        // The dash of line 26 is one en dash.
        QCOMPARE(lines.at(25).count(QChar(0x2013)), 1);
        // The same dash as bytes: U+2013 is E2 80 93 in UTF-8. The check would fail if the source
        // text had been read in another encoding.
        QCOMPARE(lines.at(25).toUtf8().count("\xe2\x80\x93"), 1);
    }

    void time_stamp_in_rome_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("expected");
        // Rome is two hours ahead of UTC in summer, so 10:05:09 becomes 12:05:09.
        QTest::newRow("summer time") << QDateTime(QDate(2024, 7, 15), QTime(10, 5, 9), Qt::UTC) << "15/07/2024 12:05:09";
        // One hour ahead in winter: 23:30 becomes 00:30, and day, month and year all change.
        QTest::newRow("winter, next day in Rome")
            << QDateTime(QDate(2023, 12, 31), QTime(23, 30, 0), Qt::UTC) << "01/01/2024 00:30:00";
        // At 01:00 UTC on that day the clocks in Rome go from 02:00 to 03:00, so the hour 02 must
        // not appear.
        QTest::newRow("just after the spring change")
            << QDateTime(QDate(2024, 3, 31), QTime(1, 0, 0), Qt::UTC) << "31/03/2024 03:00:00";
        // New York is five hours behind UTC in February: 08:00 there is 13:00 UTC and 14:00 in
        // Rome. The instant is converted, not the clock reading.
        QTest::newRow("from another zone")
            << QDateTime(QDate(2024, 2, 1), QTime(8, 0, 0), QTimeZone(QByteArrayLiteral("America/New_York")))
            << "01/02/2024 14:00:00";
    }

    void time_stamp_in_rome()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, expected);
        // Without zone data the conversion falls back to local time, which says nothing about
        // Rome, so the test is skipped and does not fail.
        if (!QTimeZone(QByteArrayLiteral("Europe/Rome")).isValid())
            QSKIP("no time-zone data on this system");
        const TimeStamp stamp = timeStampAt(now, QByteArrayLiteral("Europe/Rome"));
        QCOMPARE(stamp.text, expected);
        // The trace carries the message of the fallback, so an empty one shows that the zone was
        // found.
        QVERIFY(stamp.trace.isEmpty());
    }

    void unknown_zone_gives_local_time()
    {
        // main() runs the test with TZ=UTC, so local time is UTC here.
        const QDateTime now(QDate(2024, 7, 15), QTime(10, 5, 9), Qt::UTC);
        const TimeStamp stamp = timeStampAt(now, QByteArrayLiteral("Europe/Atlantide"));
        // The suffix marks in the report itself that the time is local; the cause is kept apart,
        // in the trace.
        QCOMPARE(stamp.text, QStringLiteral("15/07/2024 10:05:09 (Locale)"));
        QCOMPARE(stamp.trace, QStringLiteral("Errore nel recupero del fuso orario: Fuso orario 'Europe/Atlantide' non "
                                             "valido.. Uso l'ora locale."));
    }

    void take_time_stamp_reads_the_report_clock()
    {
        // reportClock() gives access to one shared object, which takeTimeStamp() reads. The copy
        // taken here is put back at the end, so that later reports get the normal clock again.
        const Clock saved = reportClock();
        // A fixed instant replaces the current time, which makes the expected text exact.
        reportClock().now = [] { return QDateTime(QDate(2025, 8, 1), QTime(6, 7, 8), Qt::UTC); };
        reportClock().zoneId = QByteArrayLiteral("UTC");
        QCOMPARE(takeTimeStamp(), QStringLiteral("01/08/2025 06:07:08"));
        // The fallback reaches the text through this path too: the same clock time, now with the
        // suffix, because local time is UTC in this test.
        reportClock().zoneId = QByteArrayLiteral("No/Such_Zone");
        QCOMPARE(takeTimeStamp(), QStringLiteral("01/08/2025 06:07:08 (Locale)"));
        reportClock() = saved;
        QCOMPARE(reportClock().zoneId, QByteArrayLiteral("Europe/Rome"));
    }

    void file_is_utf8_without_bom()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.txt"));
        SavingReportValues v = sampleSaving();
        const QString text = savingReport(v, QStringLiteral("01/01/2024 00:00:00"));
        // An empty optional means success; a failure carries its message.
        QCOMPARE(writeReportFile(path, text), std::nullopt);

        const QByteArray bytes = readAll(path);
        // EF BB BF is the byte order mark of UTF-8.
        QVERIFY(!bytes.startsWith("\xef\xbb\xbf"));
        QCOMPARE(bytes.count('\n'), 43);
        // The line breaks must be written as they are, without conversion to the pair of carriage
        // return and line feed.
        QCOMPARE(bytes.count('\r'), 0);
        // "emissività": the accented letter is the two bytes C3 A0.
        QVERIFY(bytes.contains("\nVetro doppio chiaro con rivestimento a bassa emissivit\xc3\xa0\n"));
        // size() of the text counts UTF-16 units, while the file has bytes. The sample holds one
        // accented letter of two bytes, so the file is one longer. Another such letter in the
        // sample would change this number.
        QCOMPARE(bytes.size(), text.size() + 1);
        QCOMPARE(QString::fromUtf8(bytes), text);
    }

    void file_replaces_previous_report_whole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.txt"));
        // The old file is much longer than the new text, so writing over it without cutting it off
        // would leave old bytes at the end.
        writeBytes(path, QByteArray(5000, 'o'));
        QCOMPARE(writeReportFile(path, QStringLiteral("nuovo\n")), std::nullopt);
        QCOMPARE(readAll(path), QByteArray("nuovo\n"));
        // No temporary file may remain beside the report.
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("report.txt")});
    }

    void failed_write_keeps_previous_report()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.txt"));
        const QByteArray previous = "ORVIDA-KTRV-BLM-NOX\nthe report saved last week\n";
        writeBytes(path, previous);
        const QString text = savingReport(sampleSaving(), QStringLiteral("01/01/2024 00:00:00"));

        // Declared outside the block, so that the message outlives the size limit.
        std::optional<QString> failure;
        {
            // The limit holds only inside this block. It has to end before the checks below,
            // because it could also hit what the test program itself writes.
            FileSizeLimit limit(300); // the report is longer: the write stops half-way
            QVERIFY(limit.ok());
            failure = writeReportFile(path, text);
        }
        QVERIFY(failure.has_value());
        // The text comes from the system's message for a file over the limit, so the check relies
        // on English messages.
        QVERIFY2(failure->contains(QStringLiteral("too large"), Qt::CaseInsensitive), qPrintable(*failure));
        // The old report must be intact to the last byte, so the new text may not reach the target
        // before it has been written completely.
        QCOMPARE(readAll(path), previous);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("report.txt")});
    }

    // The same failure without an earlier report: neither a partial report nor a temporary file
    // may be left in the folder.
    void failed_write_to_new_file_leaves_nothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("nuovo.txt"));
        std::optional<QString> failure;
        {
            FileSizeLimit limit(300);
            QVERIFY(limit.ok());
            failure = writeReportFile(path, savingReport(sampleSaving(), QString()));
        }
        QVERIFY(failure.has_value());
        QVERIFY(entries(dir.path()).isEmpty());
    }

    // Three ways in which the path itself rules out writing: the parent is a file, the parent does
    // not exist, or the target is a folder.
    void unwritable_targets_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("under a regular file") << "file.txt/report.txt";
        QTest::newRow("in a removed folder") << "removed/report.txt";
        QTest::newRow("a folder") << "folder";
    }

    void unwritable_targets()
    {
        QFETCH(QString, relative);
        QTemporaryDir dir;
        writeBytes(dir.filePath(QStringLiteral("file.txt")), "kept\n");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("removed")));
        // Made and removed again, so the path certainly does not exist when the report is written.
        QVERIFY(QDir(dir.path()).rmdir(QStringLiteral("removed")));

        const auto failure = writeReportFile(dir.filePath(relative), QStringLiteral("testo\n"));
        QVERIFY(failure.has_value());
        // The message must say something, but its wording is left open because it differs between
        // the three cases.
        QVERIFY(!failure->isEmpty());
        QCOMPARE(readAll(dir.filePath(QStringLiteral("file.txt"))), QByteArray("kept\n"));
        // The removed folder must not come back, and nothing new may appear. The extra parentheses
        // keep the macro from splitting the list at its comma.
        QCOMPARE(entries(dir.path()), (QStringList{QStringLiteral("file.txt"), QStringLiteral("folder")}));
        // A temporary file could also have been left inside the folder that was given as the
        // target.
        QVERIFY(entries(dir.filePath(QStringLiteral("folder"))).isEmpty());
    }

    // A device cannot be replaced by a finished file as a report can; the text has to go into it
    // directly.
    void full_device_is_written_in_place()
    {
        QTemporaryDir dir;
        const QString device = fullDevice(dir.path());
        // Making a device node may need rights that the test does not have, so this counts as a
        // skip and not as a failure.
        if (device.isEmpty())
            QSKIP("cannot make a device node here");
        const auto failure = writeReportFile(device, savingReport(sampleSaving(), QString()));
        QVERIFY(failure.has_value());
        // Matches the system's message for a full device, again in English.
        QVERIFY2(failure->contains(QStringLiteral("space"), Qt::CaseInsensitive), qPrintable(*failure));
        // Had the report been put in place of the device by renaming, the path would now be a
        // regular file.
        QVERIFY(isCharacterDevice(device));
    }
};

// Written by hand instead of using a Qt Test macro, because the zone has to be set before any test
// asks for local time.
int main(int argc, char **argv)
{
    // Local time is UTC for this test, whatever the machine's zone.
    qputenv("TZ", "UTC");
    // Makes the C library read the changed variable; it may have taken the zone from the
    // environment already.
    tzset();
    TestReport test;
    // The result is 0 when all tests pass, so it serves as the exit code.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_report.moc"
