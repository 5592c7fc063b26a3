/*
 * Checks the monthly ratio of radiation on a tilted surface to that on the horizontal, with its
 * intermediate terms, and the small lookups for azimuth, tilt and sunset column. The cases divide
 * by what the sun does on the surface: it rises and sets there, shines all day, never reaches it,
 * or the angles lead to a zero divisor. Hand-entered values are compared to four decimals, while
 * the all-day and never cases come from a reference file and are compared much more tightly.
 * monthlyRadiation returns every term and _monthly_rm only the final one, so the two are checked
 * against each other, in failure as well as success.
 */
#include "reference_expectations.h"
#include "solar.h"

#include <QTest>

#include <cmath>

using namespace kelvaro;

namespace {

// Accepts a difference of half a unit in the fourth decimal. For an expected 0.1988, a computed
// 0.19884 passes and 0.19886 fails. A computed NaN fails, because a comparison with NaN is false.
bool toFourDecimals(double value, double expected)
{
    return std::abs(value - expected) <= 0.5e-4;
}

} // namespace

using reference_expectations::Kind;

// The tests share only the constant reference cases and the default locale set at the start, so
// their order among themselves does not matter. monthlyRadiation takes its angles in radians, and
// rows written in degrees are converted at the call or in the row itself.
class TestSolar final : public QObject {
    Q_OBJECT

    // Read when the test object is made, so that the data function has its rows also when only
    // listed (-datatags); initTestCase fails the run if the file could not be read.
    const reference_expectations::Expectations m_allDayOrNever = reference_expectations::read(
        QStringLiteral(KELVARO_SOLAR_REFERENCE_JSON),
        {{"phi", Kind::Number}, {"beta", Kind::Number}, {"gamma", Kind::Number}, {"delta", Kind::Number},
         {"omegaS", Kind::Number}, {"kd", Kind::Number}, {"sun", Kind::Text}, {"Rb", Kind::Number},
         {"Rm", Kind::Number}});

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QVERIFY2(m_allDayOrNever.error.isEmpty(), qPrintable(m_allDayOrNever.error));
    }

    // φ 42°, δ 23.1°, ωs 110°, Kd 0.3; a NaN marks a term not checked for that surface.
    void worked_values_to_four_decimals_data()
    {
        QTest::addColumn<double>("beta");
        QTest::addColumn<QString>("exposure");
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("U");
        QTest::addColumn<double>("D");
        QTest::addColumn<double>("omega1");
        QTest::addColumn<double>("omega2");
        QTest::addColumn<double>("Rb");
        QTest::addColumn<double>("Rm");
        const double nan = std::nan("");
        // The figures can be checked by hand. South is symmetric about noon, so acos(0.2916 /
        // 0.6155) gives ±1.0773. Then Rm = 0.7 · 0.1988 + 0.3 / 2 + 0.1 = 0.3892: the direct part,
        // the sky part and the ground part.
        QTest::newRow("vertical SUD") << 90.0 << "SUD" << -0.2916 << 0.6155 << 2.2927 << -1.0773 << 1.0773 << 0.1988
                                      << 0.3892;
        // The surface sees the sun from sunrise, −110° or −1.9199 radians, until noon at 0. West
        // has the same two limits with opposite sign and in reverse order, and therefore the same
        // Rb and Rm.
        QTest::newRow("vertical EST") << 90.0 << "EST" << nan << nan << 2.2927 << -1.9199 << 0.0 << 0.5384 << 0.6269;
        QTest::newRow("vertical OVEST mirrors EST") << 90.0 << "OVEST" << nan << nan << 2.2927 << 0.0 << 1.9199
                                                    << 0.5384 << 0.6269;
        QTest::newRow("vertical SUD-EST") << 90.0 << "SUD-EST" << nan << nan << 2.2927 << -1.9199 << 0.3231 << 0.4030
                                          << 0.5321;
        // For a tilted surface the sky share grows and the ground share shrinks: 0.7 · 0.8999 +
        // 0.3 · (1 + cos 30°) / 2 + 0.1 · (1 − cos 30°) = 0.9232.
        QTest::newRow("SUD tilted 30") << 30.0 << "SUD" << nan << nan << 2.2927 << nan << nan << 0.8999 << 0.9232;
    }
    void worked_values_to_four_decimals()
    {
        QFETCH(double, beta);
        QFETCH(QString, exposure);
        const auto m = monthlyRadiation(degreesToRadians(42.0), degreesToRadians(beta),
                                        degreesToRadians(azimuthDegrees(exposure)), degreesToRadians(23.1),
                                        degreesToRadians(110.0), 0.3);
        QVERIFY(m.ok());
        QCOMPARE(int(m->sun), int(SunOnSurface::RisesAndSets));
        QFETCH(double, T);
        QFETCH(double, U);
        QFETCH(double, D);
        QFETCH(double, omega1);
        QFETCH(double, omega2);
        QFETCH(double, Rb);
        QFETCH(double, Rm);
        // Gathering the terms in a table lets one loop check them and name the one that is off in
        // the failure message.
        const struct {
            const char *name;
            double value;
            double expected;
        } terms[] = {{"T", m->T, T},           {"U", m->U, U},   {"D", m->D, D},    {"omega1", m->omega1, omega1},
                     {"omega2", m->omega2, omega2}, {"Rb", m->Rb, Rb}, {"Rm", m->Rm, Rm}};
        for (const auto &term : terms) {
            // Must come before the comparison, since a NaN expectation would make toFourDecimals
            // fail whatever the computed value.
            if (std::isnan(term.expected))
                continue;
            QVERIFY2(toFourDecimals(term.value, term.expected),
                     qPrintable(QStringLiteral("%1 = %2, expected %3")
                                    .arg(QLatin1String(term.name))
                                    .arg(term.value, 0, 'g', 10)
                                    .arg(term.expected)));
        }
        // Repeats the same inputs through the shorter function. This is compared with the computed
        // m->Rm and not with the four-decimal figure, so a small drift between the two functions
        // is caught.
        const auto rm = _monthly_rm(degreesToRadians(42.0), degreesToRadians(beta),
                                    degreesToRadians(azimuthDegrees(exposure)), degreesToRadians(23.1),
                                    degreesToRadians(110.0), 0.3);
        QVERIFY(rm.ok());
        QCOMPARE(*rm, m->Rm);
    }

    // Computed by tests/reference/solar_reference.py.
    void sun_all_day_or_never_data()
    {
        QTest::addColumn<double>("phi");
        QTest::addColumn<double>("beta");
        QTest::addColumn<double>("gamma");
        QTest::addColumn<double>("delta");
        QTest::addColumn<double>("omegaS");
        QTest::addColumn<double>("kd");
        QTest::addColumn<int>("sun");
        QTest::addColumn<double>("Rb");
        QTest::addColumn<double>("Rm");
        using namespace reference_expectations;
        for (const QJsonValue &value : std::as_const(m_allDayOrNever.cases)) {
            const QJsonObject c = value.toObject();
            // A kind the test does not know is -1, which no result has.
            const QString kind = text(c, "sun");
            // The result is stored as an int because the column is an int. With −1, a misspelt or
            // new kind in the reference file makes its row fail instead of passing unnoticed.
            const int sun = kind == QLatin1String("AllDay")  ? int(SunOnSurface::AllDay)
                            : kind == QLatin1String("Never") ? int(SunOnSurface::Never)
                                                              : -1;
            QTest::newRow(qPrintable(text(c, "name")))
                << number(c, "phi") << number(c, "beta") << number(c, "gamma") << number(c, "delta")
                << number(c, "omegaS") << number(c, "kd") << sun << number(c, "Rb") << number(c, "Rm");
        }
    }
    void sun_all_day_or_never()
    {
        QFETCH(double, phi);
        QFETCH(double, beta);
        QFETCH(double, gamma);
        QFETCH(double, delta);
        QFETCH(double, omegaS);
        QFETCH(double, kd);
        QFETCH(int, sun);
        QFETCH(double, Rb);
        QFETCH(double, Rm);
        const auto m = monthlyRadiation(degreesToRadians(phi), degreesToRadians(beta), degreesToRadians(gamma),
                                        degreesToRadians(delta), degreesToRadians(omegaS), kd);
        QVERIFY(m.ok());
        QCOMPARE(int(m->sun), sun);
        // A discriminant of zero or less means the sun does not cross the plane of the surface
        // during the day. Zero belongs to this group, so the bound is not strict.
        QVERIFY(m->discriminant <= 0.0);
        // With sun all day the limits are the full day on the horizontal, from −ωs to ωs. For a
        // surface without sun the test makes no demand on the two angles.
        if (sun == int(SunOnSurface::AllDay)) {
            QCOMPARE(m->omega1, -degreesToRadians(omegaS));
            QCOMPARE(m->omega2, degreesToRadians(omegaS));
        }
        // QCOMPARE on doubles uses a relative tolerance, so an expected zero is matched only by an
        // exact zero.
        QCOMPARE(m->Rb, Rb);
        QCOMPARE(m->Rm, Rm);
    }

    void vertical_surface_sky_and_ground_terms()
    {
        // A vertical surface turned away from the sun all day: the sky and ground terms alone, Kd/2 + 0.1.
        const auto m = monthlyRadiation(degreesToRadians(10.0), degreesToRadians(90.0), degreesToRadians(180.0),
                                        degreesToRadians(-23.0), degreesToRadians(90.0), 0.5);
        QVERIFY(m.ok());
        QCOMPARE(int(m->sun), int(SunOnSurface::Never));
        // With Kd = 0.5 the sky gives 0.25 and the ground 0.1, together 0.35. A direct part that
        // was not zero would move the sum. The tiny tolerance leaves room only for rounding, as
        // the cosine of 90° in radians is not exactly zero.
        QVERIFY(std::abs(m->Rm - (0.25 + 0.1)) < 1e-15);
    }

    void zero_divisors_fail_data()
    {
        QTest::addColumn<double>("phi");
        // The digits have to stay as they are. The equality of T and U holds for these exact
        // doubles, and a shortened angle could leave a tiny difference that divides without an
        // error.
        QTest::addColumn<double>("beta");
        QTest::addColumn<double>("gamma");
        QTest::addColumn<double>("delta");
        QTest::addColumn<double>("omegaS");
        // Radians. These angles give T equal to U to the last bit while U² + V² − T² > 0.
        QTest::newRow("T - U zero") << 0.7427206934563352 << 0.7920426166863432 << 2.1583828702548056
                                    << 0.31624080342240063 << 1.9;
        // No day on the horizontal plane while the surface would see the sun.
        QTest::newRow("D zero") << degreesToRadians(42.0) << degreesToRadians(90.0) << 0.0 << degreesToRadians(23.1)
                                << 0.0;
    }
    void zero_divisors_fail()
    {
        QFETCH(double, phi);
        QFETCH(double, beta);
        QFETCH(double, gamma);
        QFETCH(double, delta);
        QFETCH(double, omegaS);
        // The angles go in unconverted because the rows already hold radians. Converting them here
        // would lose the exact cancellation.
        const auto m = monthlyRadiation(phi, beta, gamma, delta, omegaS, 0.3);
        QVERIFY(!m.ok());
        QCOMPARE(int(m.error().kind), int(ErrorKind::DivisionByZero));
        const auto rm = _monthly_rm(phi, beta, gamma, delta, omegaS, 0.3);
        QVERIFY(!rm.ok());
        QCOMPARE(int(rm.error().kind), int(ErrorKind::DivisionByZero));
    }

    // The rows fit bands one degree wide, each including its lower edge, with colonna n centred on
    // latitude 36 + n. So 38.4 is nearest to 38 and gives colonna2, while 38.5 opens the band of
    // 39 and gives colonna3. Latitudes beyond either end keep the first or the last column.
    void hour_angle_column_by_latitude_band_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<QString>("column");
        QTest::newRow("below 35") << 34.0 << "colonna1";
        QTest::newRow("35") << 35.0 << "colonna1";
        QTest::newRow("just below 37.5") << 37.49 << "colonna1";
        QTest::newRow("37.5 opens colonna2") << 37.5 << "colonna2";
        QTest::newRow("38.4") << 38.4 << "colonna2";
        QTest::newRow("38.5") << 38.5 << "colonna3";
        QTest::newRow("41.9") << 41.9 << "colonna6";
        QTest::newRow("42.0") << 42.0 << "colonna6";
        QTest::newRow("42.5") << 42.5 << "colonna7";
        QTest::newRow("45.49") << 45.49 << "colonna9";
        QTest::newRow("46.49") << 46.49 << "colonna10";
        QTest::newRow("46.5 opens colonna11") << 46.5 << "colonna11";
        QTest::newRow("far north") << 60.0 << "colonna11";
    }
    void hour_angle_column_by_latitude_band()
    {
        QFETCH(double, latitude);
        QFETCH(QString, column);
        QCOMPARE(sunsetColumnName(sunsetColumnIndex(latitude)), column);
    }

    // South is zero, east is negative and west is positive. NORD and a label that is not known
    // also give 0, with no error, so the angle alone does not tell a caller whether the label was
    // recognised.
    void azimuth_and_tilt_data()
    {
        QTest::addColumn<QString>("exposure");
        QTest::addColumn<double>("azimuth");
        QTest::newRow("SUD") << "SUD" << 0.0;
        QTest::newRow("EST") << "EST" << -90.0;
        QTest::newRow("OVEST") << "OVEST" << 90.0;
        QTest::newRow("SUD-EST") << "SUD-EST" << -45.0;
        QTest::newRow("SUD-OVEST") << "SUD-OVEST" << 45.0;
        QTest::newRow("NORD faces south") << "NORD" << 0.0;
        QTest::newRow("unknown label") << "NORD-EST" << 0.0;
    }
    void azimuth_and_tilt()
    {
        QFETCH(QString, exposure);
        QFETCH(double, azimuth);
        QCOMPARE(azimuthDegrees(exposure), azimuth);
    }

    // The accepted range excludes zero and includes 90. A tilt of 0 is therefore treated as
    // vertical and not as horizontal, while 0.01 is kept as it is.
    void tilt_outside_zero_to_ninety_is_vertical_data()
    {
        QTest::addColumn<double>("tilt");
        QTest::addColumn<double>("used");
        QTest::newRow("zero") << 0.0 << 90.0;
        QTest::newRow("negative") << -10.0 << 90.0;
        QTest::newRow("150") << 150.0 << 90.0;
        QTest::newRow("90") << 90.0 << 90.0;
        QTest::newRow("15") << 15.0 << 15.0;
        QTest::newRow("0.01") << 0.01 << 0.01;
    }
    void tilt_outside_zero_to_ninety_is_vertical()
    {
        QFETCH(double, tilt);
        QFETCH(double, used);
        QCOMPARE(effectiveTiltDegrees(tilt), used);
    }
};

// Runs the tests without creating an application object, so a test added here cannot count on an
// event loop or on QCoreApplication.
QTEST_APPLESS_MAIN(TestSolar)
#include "tst_solar.moc"
