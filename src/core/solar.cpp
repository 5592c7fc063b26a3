/*
 * Computes one month's ratio between the irradiation on a tilted surface and on the horizontal
 * plane, with small lookups for exposure, tilt and table column. The lookups work in degrees while
 * the radiation functions take radians, so angles must be converted in between. No mutable state
 * is shared, and a zero divisor comes back as an error in the Result.
 */
#include "solar.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvaro {

namespace {

Error divisionByZero(const char *what)
{
    return makeError(ErrorKind::DivisionByZero, QString::fromLatin1(what));
}

} // namespace

Result<MonthlyRadiation> monthlyRadiation(double phi, double beta, double gamma, double delta,
                                          double omegaS, double kd)
{
    MonthlyRadiation m;
    m.T = std::sin(delta) * (std::sin(phi) * std::cos(beta) - std::cos(phi) * std::sin(beta) * std::cos(gamma));
    m.Th = std::sin(delta) * std::sin(phi);
    m.U = std::cos(delta) * (std::cos(phi) * std::cos(beta) + std::sin(phi) * std::sin(beta) * std::cos(gamma));
    m.Uh = std::cos(delta) * std::cos(phi);
    m.V = std::cos(delta) * (std::sin(beta) * std::sin(gamma));
    // omegaS in radians taken as a plain number in the first term.
    m.D = 2.0 * (m.Th * omegaS + m.Uh * std::sin(omegaS));
    // The beam on the surface follows T + U·cos ω + V·sin ω. With x = tan(ω/2) its zeros solve (T
    // − U)x² + 2Vx + (T + U) = 0, and this is the reduced discriminant. Without two distinct roots
    // the sign never changes, so its value at noon, T + U, decides.
    m.discriminant = m.U * m.U + m.V * m.V - m.T * m.T;

    bool integrate = true;
    if (m.discriminant > 0.0) {
        const double denominator = m.T - m.U;
        if (denominator == 0.0)
            return divisionByZero("T - U = 0 nel calcolo degli angoli orari sulla superficie");
        const double root = std::sqrt(m.discriminant);
        const double x1 = (-m.V + root) / denominator;
        const double x2 = (-m.V - root) / denominator;
        m.sun = SunOnSurface::RisesAndSets;
        // Clamped to the day on the horizontal plane. With phi 45°, beta 90°, gamma and delta 0: T
        // = 0, U = 0.707, V = 0, so x1 = −1 and omega1 = −π/2.
        m.omega1 = std::max(2.0 * std::atan(x1), -omegaS);
        m.omega2 = std::min(2.0 * std::atan(x2), omegaS);
    } else if (m.T + m.U > 0.0) {
        m.sun = SunOnSurface::AllDay;
        m.omega1 = -omegaS;
        m.omega2 = omegaS;
    } else {
        m.sun = SunOnSurface::Never;
        integrate = false;
        // Both hour angles stay 0 and D is not tested; Rm still gets its diffuse and ground
        // shares.
        m.Rb = 0.0;
    }

    if (integrate) {
        if (m.D == 0.0)
            return divisionByZero("D = 0 nel rapporto della radiazione diretta");
        m.Rb = (m.T * (m.omega2 - m.omega1) + m.U * (std::sin(m.omega2) - std::sin(m.omega1))
                - m.V * (std::cos(m.omega2) - std::cos(m.omega1)))
            / m.D;
    }

    // With Rb = 1, kd = 0.4 and beta = 90°: 0.6 + 0.4 × 0.5 + 0.2 × 0.5 = 0.9.
    m.Rm = (1.0 - kd) * m.Rb + kd * ((1.0 + std::cos(beta)) / 2.0)
        + kGroundReflectance * ((1.0 - std::cos(beta)) / 2.0);
    return m;
}

Result<double> _monthly_rm(double phi, double beta, double gamma, double delta, double omegaS, double kd)
{
    auto terms = monthlyRadiation(phi, beta, gamma, delta, omegaS, kd);
    if (!terms)
        return terms.error();
    return terms->Rm;
}

int sunsetColumnIndex(double latitudeDegrees)
{
    // Lower ends of colonna2 .. colonna11.
    static constexpr std::array<double, 10> lowerEnds = {37.5, 38.5, 39.5, 40.5, 41.5,
                                                         42.5, 43.5, 44.5, 45.5, 46.5};
    // Counts the lower ends reached, so the result stays within 0 to 10: 42.0 passes five of them
    // and gives 5, colonna6.
    int index = 0;
    for (double lowerEnd : lowerEnds) {
        if (latitudeDegrees >= lowerEnd)
            ++index;
    }
    return index;
}

QString sunsetColumnName(int index)
{
    // Named on every calculation: the eleven names are made once.
    static const std::array<QString, 11> kNames = [] {
        std::array<QString, 11> names;
        for (std::size_t i = 0; i < names.size(); ++i)
            names[i] = QStringLiteral("colonna%1").arg(i + 1);
        return names;
    }();
    if (index >= 0 && std::size_t(index) < kNames.size())
        return kNames[std::size_t(index)];
    return QStringLiteral("colonna%1").arg(index + 1);
}

double azimuthDegrees(const QString &exposure)
{
    if (exposure == QLatin1String("EST"))
        return -90.0;
    if (exposure == QLatin1String("OVEST"))
        return 90.0;
    if (exposure == QLatin1String("SUD-EST"))
        return -45.0;
    if (exposure == QLatin1String("SUD-OVEST"))
        return 45.0;
    return 0.0;
}

double effectiveTiltDegrees(double tiltValue)
{
    // NaN fails both comparisons and so gives 90 too.
    return tiltValue > 0.0 && tiltValue <= 90.0 ? tiltValue : 90.0;
}

} // namespace kelvaro
