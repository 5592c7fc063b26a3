/*
 * Pins down how numbers become text and text becomes numbers. Two functions give two decimals but
 * round differently: formatFixed2 rounds the double's exact value with ties to even,
 * formatRoundedResult rounds its shortest decimal text with halves away from zero, so 1.005 gives
 * "1.00" from one and "1.01" from the other. parseDecimal is held to a strict grammar, and
 * checkDecimalField to accepting its own output unchanged. Each slot ending in _data fills a
 * table, and QTest runs the slot of the same name once per row; the tests share no state.
 */
#include "decimalfield.h"
#include "numbers.h"

#include <QTest>

#include <cmath>

using namespace kelvaro;

class TestNumbers final : public QObject {
    Q_OBJECT

private slots:
    void two_decimals_round_ties_to_even_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("exact tie goes to even") << 0.125 << "0.12";
        // 0.45 is stored slightly above its decimal value and halving is exact, so the product
        // lies just above 0.225 and rounds up; a true tie would give 0.22.
        QTest::newRow("double above the tie") << 0.5 * 0.45 << "0.23";
        QTest::newRow("integer") << 5.0 << "5.00";
        QTest::newRow("half") << 0.5 << "0.50";
        QTest::newRow("negative") << -1.234 << "-1.23";
        QTest::newRow("1.005 is below the tie as a double") << 1.005 << "1.00";
        QTest::newRow("large") << 1000.0 << "1000.00";
    }
    void two_decimals_round_ties_to_even()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(formatFixed2(value), expected);
    }

    void results_round_shortest_text_half_away_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1.005") << 1.005 << "1.01";
        QTest::newRow("2.675") << 2.675 << "2.68";
        QTest::newRow("-2.675") << -2.675 << "-2.68";
        // Rounding takes one step: going through three decimals first would make 0.005 and then
        // 0.01.
        QTest::newRow("0.004999") << 0.004999 << "0.00";
        QTest::newRow("-0.001 keeps its sign") << -0.001 << "-0.00";
        QTest::newRow("negative zero") << -0.0 << "-0.00";
        QTest::newRow("carry through nines") << 9.995 << "10.00";
        QTest::newRow("plain") << 123.4 << "123.40";
        QTest::newRow("integer") << 7.0 << "7.00";
        // Its shortest text needs an exponent or some 300 zeros, and its leading 1 must not reach
        // the result.
        QTest::newRow("tiny positive") << 1e-300 << "0.00";
    }
    void results_round_shortest_text_half_away()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(formatRoundedResult(value), expected);
    }

    void shortest_form_has_one_decimal_at_least_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 45.0 << "45.0";
        QTest::newRow("tenth") << 41.5 << "41.5";
        QTest::newRow("four decimals") << 45.4642 << "45.4642";
    }
    void shortest_form_has_one_decimal_at_least()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(formatShortest(value), expected);
    }

    // Refused rows carry 0.0 only to fill the column; the test does not compare it.
    void decimal_grammar_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << "5" << true << 5.0;
        QTest::newRow("trailing point") << "5." << true << 5.0;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        QTest::newRow("signed") << "-2.5" << true << -2.5;
        QTest::newRow("plus") << "+3" << true << 3.0;
        QTest::newRow("lone point") << "." << false << 0.0;
        QTest::newRow("lone sign") << "-" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("exponent") << "1e3" << false << 0.0;
        // The field check accepts "2,5", so turning the comma into a point happens outside
        // parseDecimal.
        QTest::newRow("comma") << "1,5" << false << 0.0;
        QTest::newRow("blank inside") << "1 5" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        // Unicode counts this character as a decimal digit, but the grammar refuses it all the
        // same.
        QTest::newRow("non latin digit") << QString::fromUtf8("٣") << false << 0.0;
    }
    void decimal_grammar()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        const auto parsed = parseDecimal(text);
        QCOMPARE(parsed.has_value(), isNumber);
        if (isNumber)
            QCOMPARE(*parsed, value);
    }

    // For example, "0.125" becomes "0.12", which must then stay "0.12".
    void field_check_is_idempotent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("comma") << "2,5";
        QTest::newRow("blanks") << "  7 ";
        QTest::newRow("tie") << "0.125";
        QTest::newRow("point first") << ".5";
    }
    void field_check_is_idempotent()
    {
        QFETCH(QString, text);
        const DecimalRange range{0.0, false, 100.0, true};
        const auto first = checkDecimalField(text, range);
        QCOMPARE(first.outcome, DecimalCheck::Outcome::Accepted);
        const auto second = checkDecimalField(first.text, range);
        QCOMPARE(second.outcome, DecimalCheck::Outcome::Accepted);
        QCOMPARE(second.text, first.text);
    }
};

QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
