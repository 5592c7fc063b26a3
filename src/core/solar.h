#pragma once

#include "result.h"

#include <QString>

namespace kelvaro {

// Ground reflectance seen by a tilted or vertical surface.
inline constexpr double kGroundReflectance = 0.2;

// How the monthly mean day meets the surface.
enum class SunOnSurface {
    RisesAndSets, // the sun rises and/or sets on the surface within the day
    AllDay,       // the surface sees the sun from sunrise to sunset
    Never,        // the surface never sees the sun
};

// The terms of one month's radiation factor, kept for the detailed output. Angles in radians.
struct MonthlyRadiation {
    double T = 0.0;
    double Th = 0.0;
    double U = 0.0;
    double Uh = 0.0;
    double V = 0.0;
    double D = 0.0;            // daily beam integral on the horizontal plane
    double discriminant = 0.0; // U² + V² − T²
    SunOnSurface sun = SunOnSurface::Never;
    double omega1 = 0.0; // sunrise on the surface (0 when the sun never reaches it)
    double omega2 = 0.0; // sunset on the surface
    double Rb = 0.0;
    double Rm = 0.0;
};

// The monthly ratio Rm between the irradiation on a surface and on the horizontal plane, from
// the beam ratio of the monthly mean day (isotropic sky), the diffuse share kd and the ground
// reflectance. phi latitude, beta tilt, gamma azimuth from south (east negative), delta the
// month's declination, omegaS its sunset hour angle on the horizontal plane; all in radians.
// Fails with DivisionByZero when T − U or D is zero where it divides.
Result<MonthlyRadiation> monthlyRadiation(double phi, double beta, double gamma, double delta,
                                          double omegaS, double kd);
Result<double> _monthly_rm(double phi, double beta, double gamma, double delta, double omegaS, double kd);

// Column of AngOrarioMedioMensile for a latitude in degrees, 0-based (0 is colonna1): bands one
// degree wide from 37.5 (lower end included) up to 46.5 and above; everything below 37.5 uses
// the first column.
int sunsetColumnIndex(double latitudeDegrees);
QString sunsetColumnName(int index);

// Surface azimuth in degrees from the exposure label; labels without a direction face south.
double azimuthDegrees(const QString &exposure);

// The tilt used by the radiation factor: the value itself when 0 < value ≤ 90, otherwise a
// vertical surface (90).
double effectiveTiltDegrees(double tiltValue);

inline constexpr double degreesToRadians(double degrees) { return degrees * (3.14159265358979323846 / 180.0); }

} // namespace kelvaro
