/*
 * Tests the saving calculation from the typed form to the final texts, together with the helpers
 * that choose columns, tables and messages. Most full runs go through calculateOnFixture, which
 * builds a fresh database, optionally damages it with an SQL patch and hands it to calculate; the
 * rounding test passes tables made in memory instead. Expected numbers come from two JSON files
 * read when the test object is made, while the smaller rules have their rows written here. A
 * calculation ends in a result or in an error with a kind and a detail, and the last tests check
 * how errors and form problems become message boxes.
 */
#include "calcolo.h"
#include "calcolo_fixture.h"
#include "fixture.h"
#include "reference_expectations.h"

#include <QTest>

#include <cmath>

using namespace kelvaro;
using namespace kelvaro::calcolo;

namespace {

// Sets the province and the glazing both as text and as position, because the calculation uses
// both: the text picks the latitude row and the F_w table, the position picks the row of the
// aligned tables. A province outside the fixture gets index -1. The fixed elements keep the
// defaults of Form.
Form fixtureForm(const QString &province, int glazing, const QString &exposure, const QString &tilt,
                 const QString &eer, const QString &area, const QString &gtot)
{
    Form form;
    form.province = province;
    form.provinceIndex = int(kFixtureProvinces.indexOf(province));
    form.glazing = kFixtureGlazings.value(glazing);
    form.glazingIndex = glazing;
    form.exposure = exposure;
    form.tilt = tilt;
    form.eer = eer;
    form.area = area;
    form.gtot = gtot;
    return form;
}

// The simplest valid input: single glazing on a horizontal plane, which needs neither the diffuse
// share nor the monthly angles. Failures that concern those tables need verticalForm.
Form horizontalForm()
{
    return fixtureForm(QStringLiteral("AQ"), 0, QStringLiteral("P-ORIZZONTALE"), QStringLiteral("0.00"),
                       QStringLiteral("3.20"), QStringLiteral("2.50"), QStringLiteral("0.35"));
}

// Double glazing facing south, so the run also reads the diffuse share, the declinations and the
// hour angles. Its glazing index is 1, which lets a test shorten TABVETROPARAM to one row and miss
// it.
Form verticalForm()
{
    return fixtureForm(QStringLiteral("AQ"), 1, QStringLiteral("SUD"), QStringLiteral("90.00"), QStringLiteral("2.50"),
                       QStringLiteral("2.20"), QStringLiteral("0.25"));
}

// Each call writes its own database, so a patch cannot affect another test row. A failure to open
// is returned as the same kind of error as a failed calculation.
Result<Saving> calculateOnFixture(const Form &form, const QString &patch = {})
{
    // Declared before the connection on purpose of lifetime: locals are destroyed in reverse
    // order, so the database is closed before its directory object goes away.
    FixtureDir dir;
    dir.writeDatabase(calcoloFixtureSql());
    // The patch runs on the complete fixture and before the connection under test is opened, so
    // the calculation sees only the changed state.
    if (!patch.isEmpty())
        dir.execute(patch);
    auto connection = db::Connection::open(dir.filePath(QStringLiteral("data.sqlite")));
    if (!connection)
        return connection.error();
    return calculate(form, *connection);
}

// Stands in the kind column of failures_data for a run that must succeed. It has to differ from
// the integer value of every ErrorKind.
const int kSuccess = -1;

// Tables with one value everywhere the horizontal calculation looks, and June's irradiation only.
Tables tieTables(double juneIrradiation)
{
    Tables tables;
    tables.latitude = 42.0;
    // One glazing row with g alone, so the form must use glazing index 0, as horizontalForm does.
    tables.glazing = {{db::Value(0.85)}};
    // The rows are filled across their full width with one value, so the result does not depend on
    // which column or row is picked. The same holds for the F_w tables below, where all the
    // glazing types get 1.0.
    const db::Row fshRow(11, db::Value(0.5));
    tables.fsh = db::Rows(5, fshRow);
    const db::Row fwRow(7, db::Value(1.0));
    for (db::Rows &fw : tables.fw)
        fw = db::Rows(5, fwRow);
    // A single province row whose other two months are zero, so the totals come from June alone
    // and one number is enough to steer them onto a rounding tie.
    tables.horizontalIrradiation = {{db::Value(juneIrradiation), db::Value(0.0), db::Value(0.0)}};
    return tables;
}

} // namespace

using reference_expectations::Kind;

class TestCalcolo final : public QObject {
    Q_OBJECT

    // Read when the test object is made, so that the data functions have their rows also when
    // only listed (-datatags); initTestCase fails the run if a file could not be read.
    const reference_expectations::Expectations m_saving =
        readCalcoloExpectations(QStringLiteral(KELVARO_CALCOLO_REFERENCE_JSON));
    // The eer is read as text because it goes into the form as typed, while june stays a number
    // and goes straight into the tables.
    const reference_expectations::Expectations m_ties = reference_expectations::read(
        QStringLiteral(KELVARO_ROUNDING_TIES_JSON),
        {{"june", Kind::Number}, {"eer", Kind::Text}, {"reduction", Kind::Number}, {"saving", Kind::Number},
         {"reductionText", Kind::Text}, {"savingText", Kind::Text}});

private slots:
    void initTestCase()
    {
        // Fixes the default locale, so that the tests do not depend on the decimal separator of
        // the machine they run on.
        QLocale::setDefault(QLocale::c());
        QVERIFY2(m_saving.error.isEmpty(), qPrintable(m_saving.error));
        // The script picks the rows of the province-aligned tables and of TABVETROPARAM by these
        // positions.
        QCOMPARE(reference_expectations::texts(m_saving.document.value(QLatin1String("provinces"))),
                 kFixtureProvinces);
        QCOMPARE(reference_expectations::texts(m_saving.document.value(QLatin1String("glazings"))),
                 kFixtureGlazings);
        // Checked here because a file that could not be read would otherwise leave the data
        // function without cases, and the loss would be easy to overlook.
        QVERIFY2(m_ties.error.isEmpty(), qPrintable(m_ties.error));
    }

    void saving_matches_reference_data()
    {
        QTest::addColumn<QString>("province");
        QTest::addColumn<int>("glazing");
        QTest::addColumn<QString>("exposure");
        QTest::addColumn<QString>("tilt");
        QTest::addColumn<QString>("eer");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("gtot");
        // Nine texts in one list: three months of overhang, then three of fin, then three of
        // obstruction. The test unpacks them by these offsets.
        QTest::addColumn<QStringList>("factors");
        QTest::addColumn<double>("reduction");
        QTest::addColumn<double>("saving");
        QTest::addColumn<QString>("reductionText");
        QTest::addColumn<QString>("savingText");
        QTest::addColumn<QList<double>>("rm");
        using namespace reference_expectations;
        // Computed by tests/reference/calcolo_reference.py from tests/reference/calcolo_fixture.sql.
        for (const QJsonValue &value : std::as_const(m_saving.cases)) {
            const QJsonObject c = value.toObject();
            QTest::newRow(qPrintable(text(c, "name")))
                << text(c, "province") << integer(c, "glazing") << text(c, "exposure") << text(c, "tilt")
                << text(c, "eer") << text(c, "area") << text(c, "gtot")
                << texts(c, "overhang") + texts(c, "fin") + texts(c, "obstruction") << number(c, "reduction")
                << number(c, "saving") << text(c, "reductionText") << text(c, "savingText") << numbers(c, "rm");
        }
    }
    // Compares the texts exactly and the numbers within a tolerance, since the texts are what the
    // user reads and the doubles may differ in their last bits between two implementations.
    void saving_matches_reference()
    {
        QFETCH(QString, province);
        QFETCH(int, glazing);
        QFETCH(QString, exposure);
        QFETCH(QString, tilt);
        QFETCH(QString, eer);
        QFETCH(QString, area);
        QFETCH(QString, gtot);
        QFETCH(QStringList, factors);
        QFETCH(double, reduction);
        QFETCH(double, saving);
        QFETCH(QString, reductionText);
        QFETCH(QString, savingText);
        QFETCH(QList<double>, rm);

        Form form = fixtureForm(province, glazing, exposure, tilt, eer, area, gtot);
        // Undoes the joining of the data function: for month 1 the texts at 1, 4 and 7 are
        // overhang, fin and obstruction.
        for (int m = 0; m < 3; ++m) {
            form.fobH[m] = factors[m];
            form.fobV[m] = factors[3 + m];
            form.fobO[m] = factors[6 + m];
        }
        const auto result = calculateOnFixture(form);
        // The error is asked for only when there is one; on success the message is an empty
        // string.
        QVERIFY2(result.ok(), result.ok() ? "" : qPrintable(result.error().detail));
        QCOMPARE(result->reductionText, reductionText);
        QCOMPARE(result->savingText, savingText);
        // The tolerance is relative for large totals and absolute below 1: an expected 2000 may be
        // off by 2e-6, an expected 0.5 by 1e-9. Without the floor of 1, an expected 0 would demand
        // exact equality.
        QVERIFY2(std::abs(result->reductionTotal - reduction) <= 1e-9 * std::max(1.0, std::abs(reduction)),
                 qPrintable(QString::number(result->reductionTotal, 'g', 17)));
        QVERIFY2(std::abs(result->savingTotal - saving) <= 1e-9 * std::max(1.0, std::abs(saving)),
                 qPrintable(QString::number(result->savingTotal, 'g', 17)));
        // Rm is held to an absolute 1e-12, much tighter than the totals, so an error in the
        // radiation factor shows up here with its month as the message.
        for (int m = 0; m < 3; ++m)
            QVERIFY2(std::abs(result->months[m].rm.Rm - rm[m]) <= 1e-12, qPrintable(QString::number(m)));
    }

    // Irradiations found by tests/reference/rounding_ties.py: the totals are the doubles nearest to
    // 1.005 and 2.675, whose exact binary values lie just below the tie.
    void results_round_from_their_shortest_text_data()
    {
        QTest::addColumn<double>("june");
        QTest::addColumn<QString>("eer");
        QTest::addColumn<double>("reduction");
        QTest::addColumn<double>("saving");
        QTest::addColumn<QString>("reductionText");
        QTest::addColumn<QString>("savingText");
        using namespace reference_expectations;
        for (const QJsonValue &value : std::as_const(m_ties.cases)) {
            const QJsonObject c = value.toObject();
            QTest::newRow(qPrintable(text(c, "name")))
                << number(c, "june") << text(c, "eer") << number(c, "reduction") << number(c, "saving")
                << text(c, "reductionText") << text(c, "savingText");
        }
    }
    // The exact binary value of 2.675 lies slightly below it, so rounding that value to two
    // decimals gives 2.67. Rounding the shortest text "2.675" meets a true tie instead, and the
    // expected texts tell the two methods apart.
    void results_round_from_their_shortest_text()
    {
        QFETCH(double, june);
        QFETCH(QString, eer);
        QFETCH(double, reduction);
        QFETCH(double, saving);
        QFETCH(QString, reductionText);
        QFETCH(QString, savingText);
        Form form = horizontalForm();
        form.eer = eer;
        form.area = QStringLiteral("1.00");
        form.gtot = QStringLiteral("0.35");
        // Calls the overload that takes tables, so june reaches the calculation without passing
        // through SQL text or a database column, where its last bits could matter.
        const auto result = calculate(form, tieTables(june));
        QVERIFY(result.ok());
        // QCOMPARE on doubles allows a small relative difference, so these two lines only show
        // that the totals are near the tie. The text comparisons that follow are the real test of
        // the rounding.
        QCOMPARE(result->reductionTotal, reduction);
        QCOMPARE(result->savingTotal, saving);
        QCOMPARE(result->reductionText, reductionText);
        QCOMPARE(result->savingText, savingText);
    }

    // The factor is overhang times the smaller of fin and obstruction, not the product of the
    // three. June shows the difference: 0.85 * min(0.90, 0.70) = 0.595, whereas the full product
    // would be 0.5355.
    void fixed_elements_combine_overhang_with_the_smaller_of_the_others()
    {
        Form form = verticalForm();
        form.fobH = {QStringLiteral("0.85"), QStringLiteral("0.87"), QStringLiteral("0.90")};
        // The fin is the smaller value in the middle month only (0.91 against 0.95), so the test
        // fails if the code takes one of the two regardless of size.
        form.fobV = {QStringLiteral("0.90"), QStringLiteral("0.91"), QStringLiteral("0.92")};
        form.fobO = {QStringLiteral("0.70"), QStringLiteral("0.95"), QStringLiteral("0.75")};
        const auto result = calculateOnFixture(form);
        QVERIFY(result.ok());
        QCOMPARE(result->months[0].fshOb, 0.85 * 0.70);
        QCOMPARE(result->months[1].fshOb, 0.87 * 0.91);
        QCOMPARE(result->months[2].fshOb, 0.90 * 0.75);

        // The same form without factor texts is the baseline: it must give a factor of exactly 1,
        // and its reductions are then scaled month by month for the comparison.
        const auto bare = calculateOnFixture(verticalForm());
        QVERIFY(bare.ok());
        for (const Month &month : bare->months)
            QCOMPARE(month.fshOb, 1.0);
        // The fixed elements scale each month's reduction by their factor and nothing else.
        for (int m = 0; m < 3; ++m)
            QVERIFY(std::abs(result->months[m].reduction - bare->months[m].reduction * result->months[m].fshOb)
                    <= 1e-9 * bare->months[m].reduction);
    }

    // On a horizontal plane the irradiation of the table is used as it is. The radiation details
    // are absent and Rm stays 0, so Rm must not be read as a multiplier in this case.
    void horizontal_surface_takes_no_radiation_factor()
    {
        const auto result = calculateOnFixture(horizontalForm());
        QVERIFY(result.ok());
        // -1 means that no hour-angle column was chosen; code that uses sunsetColumn as an index
        // has to rule this value out first.
        QCOMPARE(result->sunsetColumn, -1);
        QCOMPARE(result->columns.fshName, QStringLiteral("PORIZZ"));
        QCOMPARE(result->columns.fwName, QStringLiteral("PORIZZ"));
        for (const Month &month : result->months) {
            QVERIFY(!month.radiation);
            QCOMPARE(month.rm.Rm, 0.0);
            QCOMPARE(month.irradiationMJ, month.horizontalMJ);
        }
        // June of AQ in RadsolarePORIZZ.
        QCOMPARE(result->months[0].horizontalMJ, 745.2);
    }

    // The factor jumps at an EER of 2 instead of being interpolated. The rows 1.99 and 2.00 pin
    // the step and show that 2.00 belongs to the higher factor.
    void conversion_factor_by_eer_data()
    {
        QTest::addColumn<double>("eer");
        QTest::addColumn<double>("factor");
        QTest::newRow("0.60") << 0.60 << 1.05;
        QTest::newRow("1.99") << 1.99 << 1.05;
        QTest::newRow("2.00") << 2.00 << 1.95;
        QTest::newRow("8.00") << 8.00 << 1.95;
    }
    void conversion_factor_by_eer()
    {
        QFETCH(double, eer);
        QFETCH(double, factor);
        QCOMPARE(conversionFactor(eer), factor);
    }

    // The two tables do not share their column names: F_sh keeps east and west apart, while F_w
    // has one column for both, and likewise for the two southern diagonals. Hence each row expects
    // two names.
    void factor_columns_by_exposure_and_tilt_data()
    {
        QTest::addColumn<QString>("exposure");
        QTest::addColumn<QString>("tilt");
        QTest::addColumn<QString>("fsh");
        QTest::addColumn<QString>("fw");
        QTest::newRow("horizontal") << "P-ORIZZONTALE" << "0.00" << "PORIZZ" << "PORIZZ";
        // The horizontal label decides before the tilt is looked at, so even a tilt of 90.00
        // cannot lead to a vertical column.
        QTest::newRow("horizontal label, any tilt") << "P-ORIZZONTALE" << "90.00" << "PORIZZ" << "PORIZZ";
        QTest::newRow("SUD vertical") << "SUD" << "90.00" << "SUDI" << "SUDI";
        // The tilt chooses between flat and not flat only: 30.00 gives the same columns as 90.00.
        QTest::newRow("SUD tilted") << "SUD" << "30.00" << "SUDI" << "SUDI";
        QTest::newRow("EST") << "EST" << "90.00" << "ESTI" << "E_O_I";
        QTest::newRow("OVEST") << "OVEST" << "45.00" << "OVESTI" << "E_O_I";
        QTest::newRow("SUD-EST") << "SUD-EST" << "90.00" << "SEI" << "SE_SO_I";
        QTest::newRow("SUD-OVEST") << "SUD-OVEST" << "90.00" << "SOI" << "SE_SO_I";
        QTest::newRow("SUD with a flat tilt text") << "SUD" << "0.00" << "SUD" << "SUD";
        // An exposure without columns of its own is not an error here: it falls back to SUD in
        // both tables, even at 90.00.
        QTest::newRow("NORD") << "NORD" << "90.00" << "SUD" << "SUD";
    }
    void factor_columns_by_exposure_and_tilt()
    {
        QFETCH(QString, exposure);
        QFETCH(QString, tilt);
        QFETCH(QString, fsh);
        QFETCH(QString, fw);
        const FactorColumns columns = factorColumns(exposure, tilt);
        QCOMPARE(columns.fshName, fsh);
        QCOMPARE(columns.fwName, fw);
    }

    // The table depends on the glazing's text. Both double glazings, coated or not, share one
    // table, and a text that is not known finds none.
    void fw_table_by_glazing_data()
    {
        QTest::addColumn<QString>("glazing");
        QTest::addColumn<QString>("table");
        QTest::newRow("single") << kFixtureGlazings[0] << "TABFWVETROSINGOLO";
        QTest::newRow("double") << kFixtureGlazings[1] << "TABFWTUTTIVETRIDOPPI";
        QTest::newRow("double low-e") << kFixtureGlazings[2] << "TABFWTUTTIVETRIDOPPI";
        QTest::newRow("triple") << kFixtureGlazings[3] << "TABFWVETROTRIPLO";
        QTest::newRow("unknown") << "Vetro speciale" << "";
        QTest::newRow("placeholder") << "Seleziona" << "";
    }
    void fw_table_by_glazing()
    {
        QFETCH(QString, glazing);
        QFETCH(QString, table);
        const auto found = fwTable(glazing);
        // A missing table is turned into an empty name, so the rows can express it as "" without a
        // column of its own.
        QCOMPARE(found ? found->name : QString(), table);
    }

    // Besides each rule, the rows fix the order in which problems are reported, since only one is
    // returned: missing fields first, then elements without a tick, then the tilt of an inclined
    // screen.
    void form_checks_in_order_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("inclined");
        QTest::addColumn<int>("problem");
        const int none = int(FormProblem::None), incomplete = int(FormProblem::Incomplete),
                  noElement = int(FormProblem::NoElementTicked), range = int(FormProblem::InclinedTiltRange);
        QTest::newRow("complete") << "" << "" << false << false << false << none;
        QTest::newRow("no province") << "province" << "Seleziona" << false << false << false << incomplete;
        QTest::newRow("no glazing") << "glazing" << "Seleziona" << false << false << false << incomplete;
        QTest::newRow("no exposure") << "exposure" << "Seleziona" << false << false << false << incomplete;
        QTest::newRow("empty tilt") << "tilt" << "" << false << false << false << incomplete;
        QTest::newRow("empty EER") << "eer" << "" << false << false << false << incomplete;
        QTest::newRow("empty area") << "area" << "" << false << false << false << incomplete;
        QTest::newRow("empty g_tot") << "gtot" << "" << false << false << false << incomplete;
        QTest::newRow("elements present, none ticked") << "" << "" << true << false << false << noElement;
        QTest::newRow("elements present, one ticked") << "" << "" << true << true << false << none;
        // Two problems at once, an empty EER and no ticked element: the missing field must win.
        QTest::newRow("incomplete comes first") << "eer" << "" << true << false << false << incomplete;
        QTest::newRow("inclined 150") << "tilt" << "150" << false << false << true << range;
        QTest::newRow("inclined 14.99") << "tilt" << "14.99" << false << false << true << range;
        QTest::newRow("inclined 75.01") << "tilt" << "75.01" << false << false << true << range;
        QTest::newRow("inclined 0.00") << "tilt" << "0.00" << false << false << true << range;
        // Both ends of the range are allowed: 15.00 and 75 pass, 14.99 and 75.01 do not.
        QTest::newRow("inclined 15.00") << "tilt" << "15.00" << false << false << true << none;
        QTest::newRow("inclined 75") << "tilt" << "75" << false << false << true << none;
        // The tilt is read with a decimal comma as well, so "30,5" counts as 30.5 and lies in the
        // range.
        QTest::newRow("inclined comma") << "tilt" << "30,5" << false << false << true << none;
        // The range applies to inclined screens only; with the flag off even 150 passes this
        // check.
        QTest::newRow("not inclined 150 is left as it is") << "tilt" << "150" << false << false << false << none;
        // A text that is not a number is not a range problem. It passes here and is refused later
        // by calculate as a conversion error, as the lone-point row of failures_data shows.
        QTest::newRow("inclined lone point is left to the reading") << "tilt" << "." << false << false << true << none;
        QTest::newRow("elements before the tilt") << "tilt" << "150" << true << false << true << noElement;
    }
    void form_checks_in_order()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, present);
        QFETCH(bool, ticked);
        QFETCH(bool, inclined);
        QFETCH(int, problem);
        // Starts from a form that passes, so each row breaks just the fields it names. An empty
        // field name changes no text and leaves the flags to decide.
        Form form = verticalForm();
        if (field == QLatin1String("province"))
            form.province = value;
        else if (field == QLatin1String("glazing"))
            form.glazing = value;
        else if (field == QLatin1String("exposure"))
            form.exposure = value;
        else if (field == QLatin1String("tilt"))
            form.tilt = value;
        else if (field == QLatin1String("eer"))
            form.eer = value;
        else if (field == QLatin1String("area"))
            form.area = value;
        else if (field == QLatin1String("gtot"))
            form.gtot = value;
        form.elementsPresent = present;
        // One tick is enough to satisfy the check, and the fin stands for it here.
        form.fin = ticked;
        form.inclined = inclined;
        QCOMPARE(int(checkForm(form)), problem);
    }

    // Each row starts from one of the two valid forms and changes the database, one field or both.
    // The expected kind says how the failure is classed, and the detail must name the table,
    // column or value at fault.
    void failures_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("detail");
        const int database = int(ErrorKind::Database), conversion = int(ErrorKind::Conversion),
                  index = int(ErrorKind::Index), zero = int(ErrorKind::DivisionByZero),
                  notFound = int(ErrorKind::NotFound);
        const char *tables[] = {"TABLATITUDINE",    "TABVETROPARAM",      "TABFsh",
                                "TABFWVETROSINGOLO", "TABFWTUTTIVETRIDOPPI", "TABFWVETROTRIPLO",
                                "RadsolarePORIZZ",  "RapportoProspetto6", "Declinazionemediamensile",
                                "AngOrarioMedioMensile"};
        // Every table is needed even where the calculation makes no use of it: a horizontal
        // surface with single glazing still fails without the triple glazing's table or the hour
        // angles. Short or bad contents, by contrast, matter only in tables that are used.
        for (const char *table : tables)
            QTest::addRow("missing %s fails a horizontal surface", table)
                << false << QStringLiteral("DROP TABLE %1;").arg(QLatin1String(table)) << "" << "" << database
                << QStringLiteral("no such table: %1").arg(QLatin1String(table));
        // Dropping two tables at once shows the reading order: TABFsh comes before
        // AngOrarioMedioMensile, so it is the one reported.
        QTest::newRow("the first missing table in reading order is named")
            << false << "DROP TABLE AngOrarioMedioMensile; DROP TABLE TABFsh;" << "" << "" << database
            << "no such table: TABFsh";
        QTest::newRow("province without latitude row") << false << "DELETE FROM TABLATITUDINE WHERE Sigla = 'AQ';"
                                                       << "" << "" << notFound << "AQ";
        // A NULL or empty latitude counts as no latitude at all and gives NotFound with the
        // province, the same as a missing row. Text that is present but unreadable is a conversion
        // error instead.
        QTest::newRow("latitude NULL") << false << "UPDATE TABLATITUDINE SET Latarrotondata = NULL WHERE Sigla = 'AQ';"
                                       << "" << "" << notFound << "AQ";
        QTest::newRow("latitude empty") << false << "UPDATE TABLATITUDINE SET Latarrotondata = '' WHERE Sigla = 'AQ';"
                                        << "" << "" << notFound << "AQ";
        QTest::newRow("latitude not a number")
            << false << "UPDATE TABLATITUDINE SET Latarrotondata = 'abc' WHERE Sigla = 'AQ';" << "" << "" << conversion
            << "abc";
        // Unlike the tilt typed in the form, a number stored as text in the database may not use a
        // decimal comma.
        QTest::newRow("latitude with a comma")
            << false << "UPDATE TABLATITUDINE SET Latarrotondata = '42,0' WHERE Sigla = 'AQ';" << "" << ""
            << conversion << "42,0";
        // The latitude is looked up first: with its row gone and TABFsh dropped as well, the error
        // is still NotFound.
        QTest::newRow("latitude before the other tables")
            << false << "DELETE FROM TABLATITUDINE WHERE Sigla = 'AQ'; DROP TABLE TABFsh;" << "" << "" << notFound
            << "AQ";
        QTest::newRow("g NULL") << false << "UPDATE TABVETROPARAM SET g = NULL WHERE rowid = 1;" << "" << ""
                                << conversion << "TABVETROPARAM";
        QTest::newRow("g not a number") << false << "UPDATE TABVETROPARAM SET g = 'x' WHERE rowid = 1;" << "" << ""
                                        << conversion << "'x'";
        // g is used as a divisor, so a zero is reported as a division by zero before it can become
        // an infinite result.
        QTest::newRow("g zero") << false << "UPDATE TABVETROPARAM SET g = 0 WHERE rowid = 1;" << "" << "" << zero
                                << "";
        // The vertical form asks for glazing index 1, and after the deletion only index 0 is left.
        QTest::newRow("too few glazing rows") << true << "DELETE FROM TABVETROPARAM WHERE rowid > 1;" << "" << ""
                                              << index << "TABVETROPARAM";
        QTest::newRow("TABFsh with four rows") << false << "DELETE FROM TABFsh WHERE rowid = 5;" << "" << "" << index
                                               << "TABFsh";
        QTest::newRow("F_w table in use with four rows")
            << false << "DELETE FROM TABFWVETROSINGOLO WHERE rowid = 5;" << "" << "" << index << "TABFWVETROSINGOLO";
        // The length is checked only for the F_w table that the glazing selects, so this one may
        // be cut to a single row without effect.
        QTest::newRow("F_w table not in use may be short")
            << false << "DELETE FROM TABFWVETROTRIPLO WHERE rowid > 1;" << "" << "" << kSuccess << "";
        // The table is matched to the provinces by position and not by a key. Once the row is
        // deleted, the position of CT lies past the end, which gives an index error rather than
        // NotFound.
        QTest::newRow("no irradiation row for the province")
            << false << "DELETE FROM RadsolarePORIZZ WHERE rowid = 4;" << "province" << "CT" << index
            << "RadsolarePORIZZ";
        QTest::newRow("no diffuse share row for the province")
            << true << "DELETE FROM RapportoProspetto6 WHERE rowid = 4;" << "province" << "CT" << index
            << "RapportoProspetto6";
        // The same deletion as in the row above, but harmless, since the diffuse share enters only
        // when the surface is not horizontal.
        QTest::newRow("horizontal surface needs no diffuse share")
            << false << "DELETE FROM RapportoProspetto6 WHERE rowid = 4;" << "province" << "CT" << kSuccess << "";
        // The months are taken by their place in the year, June to August being rows 6 to 8. Seven
        // rows therefore cover June and July and fail for August.
        QTest::newRow("seven declinations") << true << "DELETE FROM Declinazionemediamensile WHERE rowid > 7;" << ""
                                            << "" << index << "Declinazionemediamensile";
        QTest::newRow("seven hour angles") << true << "DELETE FROM AngOrarioMedioMensile WHERE rowid > 7;" << "" << ""
                                           << index << "AngOrarioMedioMensile";
        QTest::newRow("horizontal surface needs no monthly rows")
            << false << "DELETE FROM Declinazionemediamensile WHERE rowid > 7; DELETE FROM AngOrarioMedioMensile;"
            << "" << "" << kSuccess << "";
        QTest::newRow("declination NULL")
            << true << "UPDATE Declinazionemediamensile SET Declinazionemediamensile = NULL WHERE rowid = 7;" << ""
            << "" << conversion << "Declinazionemediamensile";
        // At the latitude of AQ the hour angles come from colonna6. This row and the next form a
        // pair: a bad value there fails, while the same value in colonna5 goes unnoticed because
        // that column is not read.
        QTest::newRow("hour angle of the band not a number")
            << true << "UPDATE AngOrarioMedioMensile SET colonna6 = 'abc' WHERE rowid = 6;" << "" << "" << conversion
            << "colonna6";
        QTest::newRow("hour angle of another band is not read")
            << true << "UPDATE AngOrarioMedioMensile SET colonna5 = 'abc' WHERE rowid = 6;" << "" << "" << kSuccess
            << "";
        QTest::newRow("diffuse share empty") << true << "UPDATE RapportoProspetto6 SET AGO = '' WHERE rowid = 1;" << ""
                                             << "" << conversion << "RapportoProspetto6";
        // A sunset hour angle of 0 means no sun on the horizontal plane, which makes a divisor
        // zero. It must be reported as such and not as a bad value.
        QTest::newRow("no day on the horizontal plane")
            << true << "UPDATE AngOrarioMedioMensile SET colonna6 = 0 WHERE rowid = 6;" << "" << "" << zero << "";
        QTest::newRow("glazing without F_w table") << false << "" << "glazing" << "Vetro speciale" << conversion
                                                   << "Vetro speciale";
        QTest::newRow("EER zero") << false << "" << "eer" << "0" << zero << "EER";
        // The two changes are needed together: with F_sh at 1 and g_tot at 0 the factor F becomes
        // zero, and it is then used as a divisor.
        QTest::newRow("F zero") << false << "UPDATE TABFsh SET PORIZZ = 1.0;" << "gtot" << "0.00" << zero << "";
        QTest::newRow("EER not a number") << false << "" << "eer" << "abc" << conversion << "abc";
        // The form's numbers are converted before the database is read, so the bad area is
        // reported although the latitude table is gone.
        QTest::newRow("a bad number fails before any table")
            << false << "DROP TABLE TABLATITUDINE;" << "area" << "2.5.1" << conversion << "2.5.1";
        QTest::newRow("tilt lone point") << true << "" << "tilt" << "." << conversion << "'.'";
        // The detail names the element in words, so that the user can tell which of the three
        // groups of factors holds the bad text.
        QTest::newRow("factor not a number") << false << "" << "fobO" << "x" << conversion << "ostruzione";
    }
    void failures()
    {
        QFETCH(bool, vertical);
        QFETCH(QString, patch);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, kind);
        QFETCH(QString, detail);
        Form form = vertical ? verticalForm() : horizontalForm();
        if (field == QLatin1String("province")) {
            form.province = value;
            // The index has to follow the name; otherwise the latitude would be that of the new
            // province and the aligned tables would still be read at the old row.
            form.provinceIndex = int(kFixtureProvinces.indexOf(value));
        } else if (field == QLatin1String("glazing")) {
            // Only the name changes and the index stays valid, so the glazing's parameters are
            // still found and the failure comes from the missing F_w table.
            form.glazing = value;
        } else if (field == QLatin1String("eer")) {
            form.eer = value;
        } else if (field == QLatin1String("gtot")) {
            form.gtot = value;
        } else if (field == QLatin1String("area")) {
            form.area = value;
        } else if (field == QLatin1String("tilt")) {
            form.tilt = value;
        } else if (field == QLatin1String("fobO")) {
            // Set in the middle month, which shows that the factors are checked beyond the first
            // one.
            form.fobO[1] = value;
        }
        const auto result = calculateOnFixture(form, patch);
        if (kind == kSuccess) {
            QVERIFY2(result.ok(), result.ok() ? "" : qPrintable(result.error().detail));
            return;
        }
        QVERIFY(!result.ok());
        QCOMPARE(int(result.error().kind), kind);
        // The detail is searched for inside the message. An empty expected detail is contained in
        // any text, so those rows check the kind alone.
        QVERIFY2(result.error().detail.contains(detail), qPrintable(result.error().detail));
    }

    // The detail is a fixed word, so a row shows at once whether the box repeats it. The boxes for
    // a missing latitude and for a division by zero leave it out.
    void errors_map_to_boxes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keepsSave");
        const int critical = int(Message::Icon::Critical);
        // The text is built from the province passed to errorMessage, not from the error's detail.
        // This is also the one kind here that is a warning and keeps the save state.
        QTest::newRow("latitude") << int(ErrorKind::NotFound) << int(Message::Icon::Warning) << "Errore Dati"
                                  << "Nessuna 'Latarrotondata' trovata per Sigla='AQ' in TABLATITUDINE." << true;
        QTest::newRow("database") << int(ErrorKind::Database) << critical << "Errore Database"
                                  << "Si è verificato un errore SQLite:\nDETAIL" << false;
        QTest::newRow("conversion") << int(ErrorKind::Conversion) << critical << "Errore Dati"
                                    << "Errore nella conversione dei dati (controlla gli input e i valori del "
                                       "database):\nDETAIL"
                                    << false;
        QTest::newRow("index") << int(ErrorKind::Index) << critical << "Errore Indice"
                               << "Errore nell'accesso ai dati (l'indice della riga o colonna non esiste o è "
                                  "errato):\nDETAIL"
                               << false;
        QTest::newRow("division") << int(ErrorKind::DivisionByZero) << critical << "Errore Calcolo"
                                  << "Divisione per zero. Controlla che i valori (es. EER, GSOLOV, denominatori) non "
                                     "siano zero."
                                  << false;
        QTest::newRow("unexpected") << int(ErrorKind::Unexpected) << critical << "Errore Inatteso"
                                    << "Si è verificato un errore:\nDETAIL" << false;
        // Input errors have no box of their own and share the one for unexpected errors.
        QTest::newRow("input") << int(ErrorKind::Input) << critical << "Errore Inatteso"
                               << "Si è verificato un errore:\nDETAIL" << false;
    }
    void errors_map_to_boxes()
    {
        QFETCH(int, kind);
        QFETCH(int, icon);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, keepsSave);
        const Error error = makeError(ErrorKind(kind), QStringLiteral("DETAIL"));
        const Message message = errorMessage(error, QStringLiteral("AQ"));
        QCOMPARE(int(message.icon), icon);
        QCOMPARE(message.title, title);
        QCOMPARE(message.text, text);
        QCOMPARE(keepsSaveState(error), keepsSave);
    }

    // The first two problems share icon and title and differ only in their text; the tilt range is
    // a warning under another title. None is excluded from these texts, as it calls for no box.
    void form_problems_map_to_boxes()
    {
        const Message incomplete = formProblemMessage(FormProblem::Incomplete);
        QCOMPARE(int(incomplete.icon), int(Message::Icon::Information));
        QCOMPARE(incomplete.title, QStringLiteral("Selezioni obbligatorie"));
        QCOMPARE(incomplete.text, QStringLiteral("Compila tutti i campi, manca qualche selezione o inserimento"));
        const Message noElement = formProblemMessage(FormProblem::NoElementTicked);
        QCOMPARE(int(noElement.icon), int(Message::Icon::Information));
        QCOMPARE(noElement.title, QStringLiteral("Selezioni obbligatorie"));
        QCOMPARE(noElement.text, QStringLiteral("Non hai inserito l'aggetto e/o l'ostruzione"));
        const Message tilt = formProblemMessage(FormProblem::InclinedTiltRange);
        QCOMPARE(int(tilt.icon), int(Message::Icon::Warning));
        QCOMPARE(tilt.title, QStringLiteral("Errore di inserimento"));
        QCOMPARE(tilt.text, QStringLiteral("Il valore deve essere compreso tra 15 e 75"));
    }
};

// This main creates no application object, so the tests here cannot rely on an event loop or on
// anything else that needs one.
QTEST_APPLESS_MAIN(TestCalcolo)
#include "tst_calcolo.moc"
