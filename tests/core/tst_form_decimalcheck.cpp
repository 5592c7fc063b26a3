// The check a guarded field runs when the user has finished with it, on texts that typing
// through the validator cannot always produce (pasted text, values written by the program).
#include "decimalfield.h"

#include <QTest>

using kelvaro::DecimalCheck;
using kelvaro::DecimalRange;

// The test table stores its cells through Qt's meta-type system, so the enum has to be declared to
// it before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(DecimalCheck::Outcome)

class TestFormDecimalCheck final : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this once before the first row. Expected texts such as "1000.00" use a point and
    // no group separator, so the default locale is pinned and the machine's own settings cannot
    // change a result.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // A refused row expects an empty rewritten text; only an accepted one has a text to put back.
    void check_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("low");
        QTest::addColumn<bool>("lowInclusive");
        QTest::addColumn<double>("high");
        QTest::addColumn<bool>("highInclusive");
        QTest::addColumn<DecimalCheck::Outcome>("outcome");
        QTest::addColumn<QString>("rewritten");
        using O = DecimalCheck::Outcome;

        QTest::newRow("empty") << "" << 0.0 << false << 100.0 << true << O::Empty << "";
        QTest::newRow("blanks only") << "   " << 0.0 << false << 100.0 << true << O::Empty << "";
        QTest::newRow("blanks trimmed") << " 2.5 " << 0.0 << false << 100.0 << true << O::Accepted << "2.50";
        QTest::newRow("comma as point") << "2,5" << 0.0 << false << 100.0 << true << O::Accepted << "2.50";
        QTest::newRow("trailing point") << "5." << 0.0 << false << 100.0 << true << O::Accepted << "5.00";
        QTest::newRow("leading point") << ".5" << 0.0 << false << 100.0 << true << O::Accepted << "0.50";
        QTest::newRow("plus sign") << "+7" << 0.0 << false << 100.0 << true << O::Accepted << "7.00";
        // 0.125 is exact in binary, halfway between 0.12 and 0.13, and the even last digit wins;
        // in the next row 0.375 goes up to 0.38 for the same reason.
        QTest::newRow("tie to even down") << "0.125" << 0.0 << false << 100.0 << true << O::Accepted << "0.12";
        QTest::newRow("tie to even up") << "0.375" << 0.0 << false << 100.0 << true << O::Accepted << "0.38";
        // The nearest double to 2.675 lies slightly below it, so this is no tie and it rounds
        // down.
        QTest::newRow("below a tie in binary") << "2.675" << 0.0 << false << 100.0 << true << O::Accepted << "2.67";
        QTest::newRow("already two decimals") << "15.00" << 15.0 << true << 75.0 << true << O::Accepted << "15.00";
        QTest::newRow("lone point") << "." << 0.0 << false << 100.0 << true << O::NotANumber << "";
        QTest::newRow("lone sign") << "-" << 0.0 << false << 100.0 << true << O::NotANumber << "";
        QTest::newRow("two points") << "1.2.3" << 0.0 << false << 100.0 << true << O::NotANumber << "";
        // The high end is raised to 1000 here, so 1e2 would be well inside the range and only the
        // grammar can refuse it.
        QTest::newRow("exponent") << "1e2" << 0.0 << false << 1000.0 << true << O::NotANumber << "";
        QTest::newRow("inner blank") << "1 2" << 0.0 << false << 100.0 << true << O::NotANumber << "";
        QTest::newRow("open low end") << "0" << 0.0 << false << 100.0 << true << O::OutOfRange << "";
        // Negative zero compares equal to 0.0, so the excluded end shuts it out too.
        QTest::newRow("negative zero at open end") << "-0" << 0.0 << false << 100.0 << true << O::OutOfRange << "";
        // 0.004 itself is above 0, but as "0.00" it is not. The range has to hold for the rounded
        // value, otherwise an accepted text would be refused when checked again.
        QTest::newRow("rounds to the open low end") << "0.004" << 0.0 << false << 100.0 << true << O::OutOfRange << "";
        QTest::newRow("closed low end") << "0.6" << 0.6 << true << 8.0 << true << O::Accepted << "0.60";
        QTest::newRow("closed high end") << "1000" << 0.0 << false << 1000.0 << true << O::Accepted << "1000.00";
        QTest::newRow("above closed high end") << "1000.01" << 0.0 << false << 1000.0 << true << O::OutOfRange << "";
        QTest::newRow("negative") << "-5" << 0.0 << false << 100.0 << true << O::OutOfRange << "";
    }
    void check()
    {
        QFETCH(QString, text);
        QFETCH(double, low);
        QFETCH(bool, lowInclusive);
        QFETCH(double, high);
        QFETCH(bool, highInclusive);
        QFETCH(DecimalCheck::Outcome, outcome);
        QFETCH(QString, rewritten);
        const DecimalRange range{low, lowInclusive, high, highInclusive};
        const DecimalCheck result = kelvaro::checkDecimalField(text, range);
        QCOMPARE(result.outcome, outcome);
        QCOMPARE(result.text, rewritten);
        if (outcome == DecimalCheck::Outcome::Accepted) {
            // Run again on its own text, the check changes nothing.
            const DecimalCheck again = kelvaro::checkDecimalField(result.text, range);
            QCOMPARE(again.outcome, DecimalCheck::Outcome::Accepted);
            QCOMPARE(again.text, result.text);
        }
    }
};

QTEST_GUILESS_MAIN(TestFormDecimalCheck)
#include "tst_form_decimalcheck.moc"
