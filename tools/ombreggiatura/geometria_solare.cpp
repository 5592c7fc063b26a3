/*
 * Places the sun and gives the irradiation above the atmosphere from closed formulas, with no
 * state kept between calls. Angles come in as degrees and are turned into radians before the
 * trigonometry. The daily irradiation builds on the sunset hour angle and on the normal irradiance
 * of the day.
 */
#include "geometria_solare.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kelvaro::ombreggiatura {

namespace {
constexpr std::array<int, 12> giorni{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr double costanteSolare = 1367.0; // W/m²
} // namespace

double radianti(double g) { return g * std::numbers::pi / 180.0; }
double gradi(double r) { return r * 180.0 / std::numbers::pi; }

// A month outside 1 to 12 makes at() throw std::out_of_range.
int giorniNelMese(int mese) { return giorni.at(static_cast<std::size_t>(mese - 1)); }

int giornoDellAnno(int mese, int giorno)
{
    // 1 March gives 1 + 31 + 28 = 60.
    int n = giorno;
    for (int m = 1; m < mese; ++m)
        n += giorniNelMese(m);
    return n;
}

double declinazione(int giornoAnno)
{
    // Day 81 gives 284 + 81 = 365, a full turn, so the declination is 0.
    return 23.45 * std::sin(radianti(360.0 * (284.0 + giornoAnno) / 365.0));
}

double angoloOrarioTramonto(double latitudine, double decl)
{
    // Past the polar circles x can leave the range -1 to 1, where acos would return NaN.
    const double x = -std::tan(radianti(latitudine)) * std::tan(radianti(decl));
    return gradi(std::acos(std::clamp(x, -1.0, 1.0)));
}

double irradianzaExtraterrestreNormale(int giornoAnno)
{
    return costanteSolare * (1.0 + 0.033 * std::cos(radianti(360.0 * giornoAnno / 365.0)));
}

double irradiazioneExtraterrestre(double latitudine, int giornoAnno, double decl)
{
    const double phi = radianti(latitudine);
    const double d = radianti(decl);
    const double ws = radianti(angoloOrarioTramonto(latitudine, decl));
    // ws also multiplies as a plain number here, so it must be in radians.
    return 24.0 * 3600.0 / std::numbers::pi * irradianzaExtraterrestreNormale(giornoAnno)
           * (std::cos(phi) * std::cos(d) * std::sin(ws) + ws * std::sin(phi) * std::sin(d));
}

Direzione direzioneSole(double latitudine, double decl, double omega)
{
    const double phi = radianti(latitudine);
    const double d = radianti(decl);
    const double w = radianti(omega);
    return {std::sin(phi) * std::cos(d) * std::cos(w) - std::cos(phi) * std::sin(d),
            std::cos(d) * std::sin(w),
            std::sin(phi) * std::sin(d) + std::cos(phi) * std::cos(d) * std::cos(w)};
}

Direzione orizzontale(double azimut)
{
    const double a = radianti(azimut);
    return {std::cos(a), std::sin(a), 0.0};
}

double prodottoScalare(const Direzione &a, const Direzione &b)
{
    return a.sud * b.sud + a.ovest * b.ovest + a.zenit * b.zenit;
}

} // namespace kelvaro::ombreggiatura
