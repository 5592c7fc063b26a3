#include "calcolo.h"
#include "calcolo_fixture.h"
#include "fixture.h"

#include <QTest>

#include <array>
#include <cmath>

using namespace kelvaro;
using namespace kelvaro::calcolo;

namespace {

struct Factors {
    std::array<const char *, 3> overhang;
    std::array<const char *, 3> fin;
    std::array<const char *, 3> obstruction;
};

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

Form horizontalForm()
{
    return fixtureForm(QStringLiteral("AQ"), 0, QStringLiteral("P-ORIZZONTALE"), QStringLiteral("0.00"),
                       QStringLiteral("3.20"), QStringLiteral("2.50"), QStringLiteral("0.35"));
}

Form verticalForm()
{
    return fixtureForm(QStringLiteral("AQ"), 1, QStringLiteral("SUD"), QStringLiteral("90.00"), QStringLiteral("2.50"),
                       QStringLiteral("2.20"), QStringLiteral("0.25"));
}

Result<Saving> calculateOnFixture(const Form &form, const QString &patch = {})
{
    FixtureDir dir;
    dir.writeDatabase(calcoloFixtureSql());
    if (!patch.isEmpty())
        dir.execute(patch);
    auto connection = db::Connection::open(dir.filePath(QStringLiteral("data.sqlite")));
    if (!connection)
        return connection.error();
    return calculate(form, *connection);
}

const int kSuccess = -1;

// Tables with one value everywhere the horizontal calculation looks, and June's irradiation only.
Tables tieTables(double juneIrradiation)
{
    Tables tables;
    tables.latitude = 42.0;
    tables.glazing = {{db::Value(0.85)}};
    const db::Row fshRow(11, db::Value(0.5));
    tables.fsh = db::Rows(5, fshRow);
    const db::Row fwRow(7, db::Value(1.0));
    for (db::Rows &fw : tables.fw)
        fw = db::Rows(5, fwRow);
    tables.horizontalIrradiation = {{db::Value(juneIrradiation), db::Value(0.0), db::Value(0.0)}};
    return tables;
}

} // namespace

class TestCalcolo final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void saving_matches_reference_data()
    {
        QTest::addColumn<QString>("province");
        QTest::addColumn<int>("glazing");
        QTest::addColumn<QString>("exposure");
        QTest::addColumn<QString>("tilt");
        QTest::addColumn<QString>("eer");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("gtot");
        QTest::addColumn<QStringList>("factors");
        QTest::addColumn<double>("reduction");
        QTest::addColumn<double>("saving");
        QTest::addColumn<QString>("reductionText");
        QTest::addColumn<QString>("savingText");
        QTest::addColumn<QList<double>>("rm");
        const auto add = [](const char *name, const char *province, int glazing, const char *exposure,
                            const char *tilt, const char *eer, const char *area, const char *gtot, Factors f,
                            double reduction, double saving, const char *reductionText, const char *savingText,
                            std::array<double, 3> rm) {
            QStringList factors;
            for (const auto *element : {&f.overhang, &f.fin, &f.obstruction})
                for (const char *value : *element)
                    factors << QString::fromUtf8(value);
            QTest::newRow(name) << QString::fromUtf8(province) << glazing << QString::fromUtf8(exposure)
                                << QString::fromUtf8(tilt) << QString::fromUtf8(eer) << QString::fromUtf8(area)
                                << QString::fromUtf8(gtot) << factors << reduction << saving
                                << QString::fromUtf8(reductionText) << QString::fromUtf8(savingText)
                                << QList<double>{rm[0], rm[1], rm[2]};
        };
        // Computed by tests/reference/calcolo_reference.py from tests/reference/calcolo_fixture.sql.
        add("horizontal single glazing", "AQ", 0, "P-ORIZZONTALE", "0.00", "3.20", "2.50", "0.35", {{"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}},
            274.6322615464668, 167.3540343798782, "274.63", "167.35", {0.0, 0.0, 0.0});
        add("vertical south double glazing EER 2.00", "PA", 1, "SUD", "90.00", "2.00", "4.00", "0.20", {{"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}},
            207.31495153871188, 202.1320777502441, "207.31", "202.13", {0.32998518328711424, 0.3435371193113881, 0.46995336281430317});
        add("vertical south double glazing EER 1.99", "PA", 1, "SUD", "90.00", "1.99", "4.00", "0.20", {{"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}},
            207.31495153871188, 109.38728598776255, "207.31", "109.39", {0.32998518328711424, 0.3435371193113881, 0.46995336281430317});
        add("vertical east low-e with overhang", "BZ", 2, "EST", "90.00", "2.80", "1.80", "0.15", {{"0.80", "0.82", "0.84"}, {"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}},
            104.99451976101712, 73.12118340499407, "104.99", "73.12", {0.6360699064274672, 0.6469983126451183, 0.6898138743905423});
        add("vertical west triple with all elements", "AQ", 3, "OVEST", "90.00", "4.10", "3.30", "0.12", {{"0.85", "0.87", "0.90"}, {"0.90", "0.91", "0.92"}, {"0.70", "0.95", "0.75"}},
            163.22624643471454, 77.63199525553496, "163.23", "77.63", {0.6275485774891579, 0.63755793696349, 0.6721544241006517});
        add("vertical south-east below first band", "CT", 0, "SUD-EST", "90.00", "3.00", "6.00", "0.40", {{"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}},
            448.27561279176865, 291.37914831464957, "448.28", "291.38", {0.4776665589213311, 0.4959940949198903, 0.5886125597431058});
        add("vertical south-west double", "AQ", 1, "SUD-OVEST", "90.00", "2.50", "2.20", "0.25", {{"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}},
            197.2867470979919, 153.88366273643368, "197.29", "153.88", {0.5334590153118217, 0.5534349117038436, 0.6578285977310213});
        add("vertical north takes the default columns", "AQ", 1, "NORD", "90.00", "2.50", "2.20", "0.25", {{"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}},
            61.0834913890735, 47.645123283477325, "61.08", "47.65", {0.3923087105019305, 0.4058120199688352, 0.535299881033095});
        add("tilted south 30", "AQ", 1, "SUD", "30.00", "3.50", "5.00", "0.30", {{"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}},
            497.43742929905716, 277.1437106094747, "497.44", "277.14", {0.9235708882694518, 0.9417447674957686, 1.0260445323985112});
        add("tilted south-west 45.50", "BZ", 3, "SUD-OVEST", "45.50", "2.20", "1.25", "0.18", {{"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}},
            114.09814739308362, 101.13244882568775, "114.10", "101.13", {0.8952235323140931, 0.9162540740394922, 1.004391998533476});
        add("tilted east 75 low-e", "PA", 2, "EST", "75.00", "1.50", "3.75", "0.22", {{"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}},
            304.87803132501597, 213.41462192751123, "304.88", "213.41", {0.7232032056946838, 0.7302073550540247, 0.755280904579314});
        add("tilted west 15 single", "CT", 0, "OVEST", "15.00", "6.00", "9.99", "0.45", {{"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}},
            1200.8532063299401, 390.2772920572305, "1200.85", "390.28", {0.9878315144891161, 0.9881973588922807, 0.9899341591373164});
        add("g_tot above g_gl gives a negative saving", "PA", 3, "SUD", "90.00", "2.40", "2.00", "0.70", {{"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}},
            -26.805988625061858, -21.779865757862762, "-26.81", "-21.78", {0.32998518328711424, 0.3435371193113881, 0.46995336281430317});
        add("g_tot equal to g_gl", "AQ", 3, "SUD", "90.00", "2.40", "2.00", "0.55", {{"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}},
            0.0, 0.0, "0.00", "0.00", {0.3923087105019305, 0.4058120199688352, 0.535299881033095});
        add("g_tot equal to g_gl on a horizontal surface", "PA", 0, "P-ORIZZONTALE", "0.00", "2.40", "2.00", "0.85", {{"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}},
            0.0, 0.0, "0.00", "0.00", {0.0, 0.0, 0.0});
        add("g_tot equal to g_gl, F a hair below 1", "BZ", 2, "OVEST", "90.00", "2.40", "2.00", "0.63", {{"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}},
            2.842170943040401e-14, 2.3092638912203256e-14, "0.00", "0.00", {0.6360699064274672, 0.6469983126451183, 0.6898138743905423});
        add("g_tot equal to g_gl, F a hair above 1", "PA", 0, "SUD", "90.00", "2.40", "2.00", "0.85", {{"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}},
            -1.4210854715202004e-14, -1.1546319456101628e-14, "-0.00", "-0.00", {0.32998518328711424, 0.3435371193113881, 0.46995336281430317});
        add("tilt text 0 is computed as vertical", "AQ", 1, "SUD", "0", "2.50", "2.20", "0.25", {{"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}},
            112.16689390222494, 87.49017724373546, "112.17", "87.49", {0.3923087105019305, 0.4058120199688352, 0.535299881033095});
        add("tilt 150 left in the field is computed as vertical", "AQ", 1, "SUD", "150", "2.50", "2.20", "0.25", {{"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}},
            112.16689390222494, 87.49017724373546, "112.17", "87.49", {0.3923087105019305, 0.4058120199688352, 0.535299881033095});
        add("comma in a factor is a point", "AQ", 1, "SUD", "90.00", "2.50", "2.20", "0.25", {{"0,80", "0.80", "0.80"}, {"1.00", "1.00", "1.00"}, {"1.00", "1.00", "1.00"}},
            89.73351512177996, 69.99214179498836, "89.73", "69.99", {0.3923087105019305, 0.4058120199688352, 0.535299881033095});
    }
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
        for (int m = 0; m < 3; ++m) {
            form.fobH[m] = factors[m];
            form.fobV[m] = factors[3 + m];
            form.fobO[m] = factors[6 + m];
        }
        const auto result = calculateOnFixture(form);
        QVERIFY2(result.ok(), result.ok() ? "" : qPrintable(result.error().detail));
        QCOMPARE(result->reductionText, reductionText);
        QCOMPARE(result->savingText, savingText);
        QVERIFY2(std::abs(result->reductionTotal - reduction) <= 1e-9 * std::max(1.0, std::abs(reduction)),
                 qPrintable(QString::number(result->reductionTotal, 'g', 17)));
        QVERIFY2(std::abs(result->savingTotal - saving) <= 1e-9 * std::max(1.0, std::abs(saving)),
                 qPrintable(QString::number(result->savingTotal, 'g', 17)));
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
        QTest::newRow("reduction 1.005") << 15.012436122831184 << "2.50" << 1.005 << 0.7838999999999998 << "1.01"
                                         << "0.78";
        QTest::newRow("saving 2.675") << 40.98305052029435 << "2.00" << 2.7435897435897436 << 2.675 << "2.74"
                                      << "2.68";
    }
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
        const auto result = calculate(form, tieTables(june));
        QVERIFY(result.ok());
        QCOMPARE(result->reductionTotal, reduction);
        QCOMPARE(result->savingTotal, saving);
        QCOMPARE(result->reductionText, reductionText);
        QCOMPARE(result->savingText, savingText);
    }

    void fixed_elements_combine_overhang_with_the_smaller_of_the_others()
    {
        Form form = verticalForm();
        form.fobH = {QStringLiteral("0.85"), QStringLiteral("0.87"), QStringLiteral("0.90")};
        form.fobV = {QStringLiteral("0.90"), QStringLiteral("0.91"), QStringLiteral("0.92")};
        form.fobO = {QStringLiteral("0.70"), QStringLiteral("0.95"), QStringLiteral("0.75")};
        const auto result = calculateOnFixture(form);
        QVERIFY(result.ok());
        QCOMPARE(result->months[0].fshOb, 0.85 * 0.70);
        QCOMPARE(result->months[1].fshOb, 0.87 * 0.91);
        QCOMPARE(result->months[2].fshOb, 0.90 * 0.75);

        const auto bare = calculateOnFixture(verticalForm());
        QVERIFY(bare.ok());
        for (const Month &month : bare->months)
            QCOMPARE(month.fshOb, 1.0);
        // The fixed elements scale each month's reduction by their factor and nothing else.
        for (int m = 0; m < 3; ++m)
            QVERIFY(std::abs(result->months[m].reduction - bare->months[m].reduction * result->months[m].fshOb)
                    <= 1e-9 * bare->months[m].reduction);
    }

    void horizontal_surface_takes_no_radiation_factor()
    {
        const auto result = calculateOnFixture(horizontalForm());
        QVERIFY(result.ok());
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

    void factor_columns_by_exposure_and_tilt_data()
    {
        QTest::addColumn<QString>("exposure");
        QTest::addColumn<QString>("tilt");
        QTest::addColumn<QString>("fsh");
        QTest::addColumn<QString>("fw");
        QTest::newRow("horizontal") << "P-ORIZZONTALE" << "0.00" << "PORIZZ" << "PORIZZ";
        QTest::newRow("horizontal label, any tilt") << "P-ORIZZONTALE" << "90.00" << "PORIZZ" << "PORIZZ";
        QTest::newRow("SUD vertical") << "SUD" << "90.00" << "SUDI" << "SUDI";
        QTest::newRow("SUD tilted") << "SUD" << "30.00" << "SUDI" << "SUDI";
        QTest::newRow("EST") << "EST" << "90.00" << "ESTI" << "E_O_I";
        QTest::newRow("OVEST") << "OVEST" << "45.00" << "OVESTI" << "E_O_I";
        QTest::newRow("SUD-EST") << "SUD-EST" << "90.00" << "SEI" << "SE_SO_I";
        QTest::newRow("SUD-OVEST") << "SUD-OVEST" << "90.00" << "SOI" << "SE_SO_I";
        QTest::newRow("SUD with a flat tilt text") << "SUD" << "0.00" << "SUD" << "SUD";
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
        QCOMPARE(found ? found->name : QString(), table);
    }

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
        QTest::newRow("incomplete comes first") << "eer" << "" << true << false << false << incomplete;
        QTest::newRow("inclined 150") << "tilt" << "150" << false << false << true << range;
        QTest::newRow("inclined 14.99") << "tilt" << "14.99" << false << false << true << range;
        QTest::newRow("inclined 75.01") << "tilt" << "75.01" << false << false << true << range;
        QTest::newRow("inclined 0.00") << "tilt" << "0.00" << false << false << true << range;
        QTest::newRow("inclined 15.00") << "tilt" << "15.00" << false << false << true << none;
        QTest::newRow("inclined 75") << "tilt" << "75" << false << false << true << none;
        QTest::newRow("inclined comma") << "tilt" << "30,5" << false << false << true << none;
        QTest::newRow("not inclined 150 is left as it is") << "tilt" << "150" << false << false << false << none;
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
        form.fin = ticked;
        form.inclined = inclined;
        QCOMPARE(int(checkForm(form)), problem);
    }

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
        for (const char *table : tables)
            QTest::addRow("missing %s fails a horizontal surface", table)
                << false << QStringLiteral("DROP TABLE %1;").arg(QLatin1String(table)) << "" << "" << database
                << QStringLiteral("no such table: %1").arg(QLatin1String(table));
        QTest::newRow("the first missing table in reading order is named")
            << false << "DROP TABLE AngOrarioMedioMensile; DROP TABLE TABFsh;" << "" << "" << database
            << "no such table: TABFsh";
        QTest::newRow("province without latitude row") << false << "DELETE FROM TABLATITUDINE WHERE Sigla = 'AQ';"
                                                       << "" << "" << notFound << "AQ";
        QTest::newRow("latitude NULL") << false << "UPDATE TABLATITUDINE SET Latarrotondata = NULL WHERE Sigla = 'AQ';"
                                       << "" << "" << notFound << "AQ";
        QTest::newRow("latitude empty") << false << "UPDATE TABLATITUDINE SET Latarrotondata = '' WHERE Sigla = 'AQ';"
                                        << "" << "" << notFound << "AQ";
        QTest::newRow("latitude not a number")
            << false << "UPDATE TABLATITUDINE SET Latarrotondata = 'abc' WHERE Sigla = 'AQ';" << "" << "" << conversion
            << "abc";
        QTest::newRow("latitude with a comma")
            << false << "UPDATE TABLATITUDINE SET Latarrotondata = '42,0' WHERE Sigla = 'AQ';" << "" << ""
            << conversion << "42,0";
        QTest::newRow("latitude before the other tables")
            << false << "DELETE FROM TABLATITUDINE WHERE Sigla = 'AQ'; DROP TABLE TABFsh;" << "" << "" << notFound
            << "AQ";
        QTest::newRow("g NULL") << false << "UPDATE TABVETROPARAM SET g = NULL WHERE rowid = 1;" << "" << ""
                                << conversion << "TABVETROPARAM";
        QTest::newRow("g not a number") << false << "UPDATE TABVETROPARAM SET g = 'x' WHERE rowid = 1;" << "" << ""
                                        << conversion << "'x'";
        QTest::newRow("g zero") << false << "UPDATE TABVETROPARAM SET g = 0 WHERE rowid = 1;" << "" << "" << zero
                                << "";
        QTest::newRow("too few glazing rows") << true << "DELETE FROM TABVETROPARAM WHERE rowid > 1;" << "" << ""
                                              << index << "TABVETROPARAM";
        QTest::newRow("TABFsh with four rows") << false << "DELETE FROM TABFsh WHERE rowid = 5;" << "" << "" << index
                                               << "TABFsh";
        QTest::newRow("F_w table in use with four rows")
            << false << "DELETE FROM TABFWVETROSINGOLO WHERE rowid = 5;" << "" << "" << index << "TABFWVETROSINGOLO";
        QTest::newRow("F_w table not in use may be short")
            << false << "DELETE FROM TABFWVETROTRIPLO WHERE rowid > 1;" << "" << "" << kSuccess << "";
        QTest::newRow("no irradiation row for the province")
            << false << "DELETE FROM RadsolarePORIZZ WHERE rowid = 4;" << "province" << "CT" << index
            << "RadsolarePORIZZ";
        QTest::newRow("no diffuse share row for the province")
            << true << "DELETE FROM RapportoProspetto6 WHERE rowid = 4;" << "province" << "CT" << index
            << "RapportoProspetto6";
        QTest::newRow("horizontal surface needs no diffuse share")
            << false << "DELETE FROM RapportoProspetto6 WHERE rowid = 4;" << "province" << "CT" << kSuccess << "";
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
        QTest::newRow("hour angle of the band not a number")
            << true << "UPDATE AngOrarioMedioMensile SET colonna6 = 'abc' WHERE rowid = 6;" << "" << "" << conversion
            << "colonna6";
        QTest::newRow("hour angle of another band is not read")
            << true << "UPDATE AngOrarioMedioMensile SET colonna5 = 'abc' WHERE rowid = 6;" << "" << "" << kSuccess
            << "";
        QTest::newRow("diffuse share empty") << true << "UPDATE RapportoProspetto6 SET AGO = '' WHERE rowid = 1;" << ""
                                             << "" << conversion << "RapportoProspetto6";
        QTest::newRow("no day on the horizontal plane")
            << true << "UPDATE AngOrarioMedioMensile SET colonna6 = 0 WHERE rowid = 6;" << "" << "" << zero << "";
        QTest::newRow("glazing without F_w table") << false << "" << "glazing" << "Vetro speciale" << conversion
                                                   << "Vetro speciale";
        QTest::newRow("EER zero") << false << "" << "eer" << "0" << zero << "EER";
        QTest::newRow("F zero") << false << "UPDATE TABFsh SET PORIZZ = 1.0;" << "gtot" << "0.00" << zero << "";
        QTest::newRow("EER not a number") << false << "" << "eer" << "abc" << conversion << "abc";
        QTest::newRow("a bad number fails before any table")
            << false << "DROP TABLE TABLATITUDINE;" << "area" << "2.5.1" << conversion << "2.5.1";
        QTest::newRow("tilt lone point") << true << "" << "tilt" << "." << conversion << "'.'";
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
            form.provinceIndex = int(kFixtureProvinces.indexOf(value));
        } else if (field == QLatin1String("glazing")) {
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
            form.fobO[1] = value;
        }
        const auto result = calculateOnFixture(form, patch);
        if (kind == kSuccess) {
            QVERIFY2(result.ok(), result.ok() ? "" : qPrintable(result.error().detail));
            return;
        }
        QVERIFY(!result.ok());
        QCOMPARE(int(result.error().kind), kind);
        QVERIFY2(result.error().detail.contains(detail), qPrintable(result.error().detail));
    }

    void errors_map_to_boxes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keepsSave");
        const int critical = int(Message::Icon::Critical);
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

QTEST_APPLESS_MAIN(TestCalcolo)
#include "tst_calcolo.moc"
