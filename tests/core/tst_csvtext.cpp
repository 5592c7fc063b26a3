// The CSV text library shared by the data tools: the number forms it reads and writes and the
// free-text last column of a source file.
#include "csvtext.h"

#include <QTest>

#include <string>

using kelvaro::csv::DecimalForm;

// Makes DecimalForm storable in a QVariant, which addColumn and QFETCH need in order to carry it
// as a column of test data.
Q_DECLARE_METATYPE(DecimalForm)

class TestCsvText final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before reads_the_decimal_forms and then calls that test once per row. The
    // loop adds each text twice, once per form, so both forms are held to the same list of
    // spellings.
    void reads_the_decimal_forms_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<DecimalForm>("form");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("tableForm"); // written as the tables write numbers

        // A 1 followed by 308 zeros has 309 digits and equals 1e308, still under the largest
        // double, about 1.8e308. One more zero gives 1e309, which no finite double can hold.
        const QByteArray digits308 = "1" + QByteArray(308, '0');
        const QByteArray digits309 = "1" + QByteArray(309, '0');
        for (const DecimalForm form : {DecimalForm::Table, DecimalForm::Loose}) {
            const char *name = form == DecimalForm::Table ? "table" : "loose";
            const bool loose = form == DecimalForm::Loose;
            QTest::addRow("%s: whole number", name) << QByteArray("12") << form << true << 12.0 << true;
            QTest::addRow("%s: decimals", name) << QByteArray("0.76") << form << true << 0.76 << true;
            QTest::addRow("%s: minus", name) << QByteArray("-20.92") << form << true << -20.92 << true;
            // The flag loose stands in the column "reads", so this one line expects a refusal
            // under Table and 0.5 under Loose. The last column stays false for both, because
            // isDecimalNumber takes no form.
            QTest::addRow("%s: plus", name) << QByteArray("+0.5") << form << loose << 0.5 << false;
            QTest::addRow("%s: no digit before the point", name) << QByteArray(".5") << form << loose << 0.5 << false;
            QTest::addRow("%s: no digit after the point", name) << QByteArray("5.") << form << loose << 5.0 << false;
            QTest::addRow("%s: minus and point only", name) << QByteArray("-.") << form << false << 0.0 << false;
            QTest::addRow("%s: point only", name) << QByteArray(".") << form << false << 0.0 << false;
            QTest::addRow("%s: empty", name) << QByteArray() << form << false << 0.0 << false;
            QTest::addRow("%s: two points", name) << QByteArray("1.2.3") << form << false << 0.0 << false;
            QTest::addRow("%s: decimal comma", name) << QByteArray("0,76") << form << false << 0.0 << false;
            QTest::addRow("%s: exponent", name) << QByteArray("1e308") << form << false << 0.0 << false;
            QTest::addRow("%s: infinity", name) << QByteArray("inf") << form << false << 0.0 << false;
            QTest::addRow("%s: blank before", name) << QByteArray(" 1.5") << form << false << 0.0 << false;
            QTest::addRow("%s: blank after", name) << QByteArray("1.5 ") << form << false << 0.0 << false;
            QTest::addRow("%s: 309 digits, a double", name) << digits308 << form << true << 1e308 << true;
            // The two checks part here: the digits are spelled as the tables write numbers, so
            // isDecimalNumber accepts them, while parseDecimal must refuse a value it cannot
            // represent. Acceptance by the first therefore does not promise a value from the
            // second.
            QTest::addRow("%s: 310 digits, beyond a double", name) << digits309 << form << false << 0.0 << true;
        }
    }

    void reads_the_decimal_forms()
    {
        QFETCH(QByteArray, text);
        QFETCH(DecimalForm, form);
        QFETCH(bool, reads);
        QFETCH(double, value);
        QFETCH(bool, tableForm);

        // The view borrows the bytes of text, which has to stay alive and unchanged while the view
        // is in use. Passing the size makes the empty row a view of length zero.
        const std::string_view view(text.constData(), std::size_t(text.size()));
        const auto number = kelvaro::csv::parseDecimal(view, form);
        QCOMPARE(number.has_value(), reads);
        // A refused text leaves the optional empty, and dereferencing it would be undefined. The
        // 0.0 in those rows is a filler that is not compared.
        if (reads)
            QCOMPARE(*number, value);
        QCOMPARE(kelvaro::csv::isDecimalNumber(view), tableForm);
    }

    void writes_fixed_decimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");

        QTest::newRow("two decimals") << 0.5 << 2 << QStringLiteral("0.50");
        QTest::newRow("rounded") << 73.72274 << 4 << QStringLiteral("73.7227");
        QTest::newRow("no decimals") << 12.0 << 0 << QStringLiteral("12");
        QTest::newRow("negative") << -20.92 << 2 << QStringLiteral("-20.92");
        // Rounding -0.001 to two decimals leaves a zero that still carries its minus sign; the
        // expected text has none, so "-0.00" would fail.
        QTest::newRow("negative zero after rounding") << -0.001 << 2 << QStringLiteral("0.00");
        QTest::newRow("negative zero") << -0.0 << 0 << QStringLiteral("0");
    }

    void writes_fixed_decimals()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(kelvaro::csv::formatDecimal(value, decimals)), text);
    }

    void joins_a_free_text_last_column_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("joined");

        // With width 3 the first two fields stay and the remaining three become one, with the
        // commas put back between them. The blanks before 15 and 16 belong to the pieces and
        // survive.
        QTest::newRow("note with two commas")
            << QStringList{"MI", "760.8", "giorni mancanti", " 15", " 16 agosto"} << 3
            << QStringList{"MI", "760.8", "giorni mancanti, 15, 16 agosto"};
        QTest::newRow("note without commas") << QStringList{"MI", "760.8", "nota"} << 3
                                             << QStringList{"MI", "760.8", "nota"};
        QTest::newRow("fewer fields stay fewer") << QStringList{"MI", "760.8"} << 3 << QStringList{"MI", "760.8"};
        // Width 2 joins "b" and two empty pieces: two separators return, giving "b,,". Dropping
        // empty pieces would lose part of the note.
        QTest::newRow("empty pieces keep their commas") << QStringList{"a", "b", "", ""} << 2
                                                       << QStringList{"a", "b,,"};
    }

    void joins_a_free_text_last_column()
    {
        QFETCH(QStringList, fields);
        QFETCH(int, width);
        QFETCH(QStringList, joined);

        std::vector<std::string> record;
        for (const QString &f : fields)
            record.push_back(f.toStdString());
        // The record is changed in place, so the loop below reads the joined fields from the same
        // vector.
        kelvaro::csv::joinNote(record, std::size_t(width));
        QStringList result;
        for (const std::string &f : record)
            result << QString::fromStdString(f);
        QCOMPARE(result, joined);
    }
};

QTEST_GUILESS_MAIN(TestCsvText)
#include "tst_csvtext.moc"
