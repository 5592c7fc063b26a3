/*
 * Builds the sky of a month from its mean clearness index, as a series of sun positions with
 * global, diffuse, beam and circumsolar irradiance. perOgniIstante does the walk, over days, steps
 * from sunrise to sunset and clearness classes, and hands each instant to a callback with its
 * weight in seconds. campionaCielo sums the classes into one energy sample per sun position, while
 * quoteSopraSoglia repeats the walk to judge single instants against a threshold. The remaining
 * functions supply the correlations and the irradiance on a tilted surface.
 */
#include "cielo.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace kelvaro::ombreggiatura {

namespace {

// Below this sunset hour angle (winter) the correlations of Erbs, Klein and Duffie take their
// other branch.
constexpr double omegaTramontoInvernale = 81.4;

// Horner form of a + bx + cx² + dx³.
double cubica(double a, double b, double c, double d, double x) { return a + x * (b + x * (c + x * d)); }

// Normalised mean of the truncated exponential density proportional to exp(u t) on 0 <= t <= 1.
double mediaEsponenziale(double u)
{
    // Near zero both terms below grow without limit and their difference loses its digits, so the
    // first terms of the series are used.
    if (std::abs(u) < 1e-6)
        return 0.5 + u / 12.0;
    return 1.0 / -std::expm1(-u) - 1.0 / u;
}

// Quantile of that density at cumulative probability p.
double quantileEsponenziale(double u, double p)
{
    // At u = 0 the density is uniform and its quantile is p itself; the formula below would divide
    // by zero.
    if (std::abs(u) < 1e-9)
        return p;
    return std::log1p(p * std::expm1(u)) / u;
}

} // namespace

// Splits the month's irradiation by its mean clearness, with separate coefficients for short and
// long days: a clearness of 0.5 gives a diffuse fraction of about 0.391 in the winter branch and
// 0.429 in the other. kt is not range-checked.
double frazioneDiffusaMensile(double kt, double omegaTramonto)
{
    if (omegaTramonto <= omegaTramontoInvernale)
        return cubica(1.391, -3.560, 4.189, -2.137, kt);
    return cubica(1.311, -3.022, 3.427, -1.821, kt);
}

double frazioneDiffusaGiornaliera(double kt, double omegaTramonto)
{
    // Erbs, Klein and Duffie: the quartic for the short days of winter, the cubic for the long
    // days of summer (Duffie & Beckman, eq. 2.11.1).
    if (omegaTramonto <= omegaTramontoInvernale) {
        // The quartic has come down to about 0.142 here, so the constant takes over almost without
        // a step.
        if (kt >= 0.715)
            return 0.143;
        return 1.0 + kt * (-0.2727 + kt * (2.4495 + kt * (-11.9514 + kt * 9.3879)));
    }
    if (kt >= 0.722)
        return 0.175;
    return cubica(1.0, 0.2832, -2.5557, 0.8448, kt);
}

// Share of the day's diffuse irradiation received per hour at this hour angle; with sunset at 90
// degrees, noon gives pi / 24, about 0.131.
double rapportoOrarioDiffusa(double omega, double omegaTramonto)
{
    // Also covers a day without sun: a sunset angle of 0 returns here, before the denominator
    // becomes zero.
    if (std::abs(omega) >= omegaTramonto)
        return 0.0;
    const double ws = radianti(omegaTramonto);
    return std::numbers::pi / 24.0 * (std::cos(radianti(omega)) - std::cos(ws))
           / (std::sin(ws) - ws * std::cos(ws));
}

// Scales the diffuse ratio by a + b cos(omega), which favours the hours around noon, and inherits
// its zero outside daylight.
double rapportoOrarioGlobale(double omega, double omegaTramonto)
{
    const double s = std::sin(radianti(omegaTramonto - 60.0));
    const double a = 0.409 + 0.5016 * s;
    const double b = 0.6609 - 0.4767 * s;
    return (a + b * std::cos(radianti(omega))) * rapportoOrarioDiffusa(omega, omegaTramonto);
}

// Spreads the monthly mean over equally likely classes of days, from dull to clear, whose average
// is again the mean.
std::vector<double> indiciGiornalieri(double ktMedio, int classi)
{
    if (classi < 1)
        throw std::invalid_argument("at least one clearness class");
    constexpr double ktMinimo = 0.05;
    // Highest daily index expected for this mean: a mean of 0.5 gives about 0.765.
    const double ktMassimo = 0.6313 + 0.267 * ktMedio - 11.9 * std::pow(ktMedio - 0.75, 8);
    std::vector<double> kt(static_cast<std::size_t>(classi), ktMedio);
    // Outside these limits no density on the interval has the required mean, so every class keeps
    // the monthly value.
    if (ktMassimo <= ktMinimo || ktMedio <= ktMinimo || ktMedio >= ktMassimo)
        return kt;
    // The density's parameter from its mean; the mean grows with it.
    const double obiettivo = (ktMedio - ktMinimo) / (ktMassimo - ktMinimo);
    // Bisection on u. At 500 the exponentials are still finite in a double, and 200 halvings
    // exhaust its precision, so no stopping test is needed.
    double basso = -500.0, alto = 500.0;
    for (int i = 0; i < 200; ++i) {
        const double medio = 0.5 * (basso + alto);
        (mediaEsponenziale(medio) < obiettivo ? basso : alto) = medio;
    }
    const double u = 0.5 * (basso + alto);
    double somma = 0.0;
    for (int k = 0; k < classi; ++k) {
        // Middle of the class in probability: five classes take 0.1, 0.3, 0.5, 0.7 and 0.9.
        const double p = (k + 0.5) / classi;
        kt[static_cast<std::size_t>(k)] = ktMinimo + (ktMassimo - ktMinimo) * quantileEsponenziale(u, p);
        somma += kt[static_cast<std::size_t>(k)];
    }
    // The mid-class quantiles miss the mean by a little; the month's irradiation must stay exact.
    const double scala = ktMedio * classi / somma;
    for (auto &v : kt)
        v *= scala;
    return kt;
}

// Takes the total of the whole month, not a daily mean, in the unit of irradiazioneExtraterrestre,
// since it is divided by the sum over all days.
double indiceSerenitaMensile(double latitudine, int mese, double irradiazioneMese)
{
    double extraterrestre = 0.0;
    for (int d = 1; d <= giorniNelMese(mese); ++d) {
        const int n = giornoDellAnno(mese, d);
        extraterrestre += irradiazioneExtraterrestre(latitudine, n, declinazione(n));
    }
    return irradiazioneMese / extraterrestre;
}

namespace {

// Quantities that stay constant through one day. passi stays 0 when the sun does not rise, which
// tells the caller to skip the day.
struct Giorno {
    double declinazione = 0.0;
    double extraterrestreNormale = 0.0; // W/m²
    double omegaTramonto = 0.0;
    double extraterrestre = 0.0;
    double passo = 0.0; // degrees
    int passi = 0;
    double normaGlobale = 1.0;
    double normaDiffusa = 1.0;
};

Giorno giorno(double latitudine, int mese, int giornoMese, const OpzioniCielo &o)
{
    Giorno g;
    const int n = giornoDellAnno(mese, giornoMese);
    g.declinazione = declinazione(n);
    g.omegaTramonto = angoloOrarioTramonto(latitudine, g.declinazione);
    g.extraterrestre = irradiazioneExtraterrestre(latitudine, n, g.declinazione);
    g.extraterrestreNormale = irradianzaExtraterrestreNormale(n);
    if (g.omegaTramonto <= 0.0)
        return g;
    // Rounds up to whole steps so that they fill the day exactly and none exceeds the requested
    // width: sunset at 75 degrees with a step of 4 gives 37.5, hence 38 steps of about 3.95
    // degrees.
    g.passi = std::max(1, static_cast<int>(std::ceil(2.0 * g.omegaTramonto / o.passoGradi)));
    g.passo = 2.0 * g.omegaTramonto / g.passi;
    // The ratios are made so that the day adds up to one; on a finite step they do so only nearly.
    double sg = 0.0, sd = 0.0;
    for (int i = 0; i < g.passi; ++i) {
        // Midpoint of the step, symmetrical about noon. perOgniIstante must use the same points,
        // or the two sums no longer normalise its ratios.
        const double omega = -g.omegaTramonto + (i + 0.5) * g.passo;
        sg += rapportoOrarioGlobale(omega, g.omegaTramonto) * g.passo / 15.0;
        sd += rapportoOrarioDiffusa(omega, g.omegaTramonto) * g.passo / 15.0;
    }
    g.normaGlobale = sg;
    g.normaDiffusa = sd;
    return g;
}

} // namespace

// The callback runs once per clearness class with the same index, and the index advances only for
// sun positions actually used, so it counts from 0 without gaps. The Istante is reused between
// calls and must be copied to be kept.
void perOgniIstante(const CieloMensile &cielo, const std::function<void(const Istante &, std::size_t)> &f)
{
    const auto &o = cielo.opzioni;
    std::vector<double> kt;
    if (o.giornate == Giornate::Distribuite)
        kt = indiciGiornalieri(cielo.ktMedio, o.classi);
    else
        kt.assign(1, cielo.ktMedio);
    // Each class stands for an equal share of the month's time.
    const double peso = 1.0 / static_cast<double>(kt.size());

    std::size_t indice = 0;
    for (int d = 1; d <= giorniNelMese(cielo.mese); ++d) {
        const Giorno g = giorno(cielo.latitudine, cielo.mese, d, o);
        if (g.passi == 0)
            continue;
        const double kdMedio = frazioneDiffusaMensile(cielo.ktMedio, g.omegaTramonto);
        // The sun's hour angle moves 15 degrees an hour, so a 15-degree step lasts 3600 seconds.
        const double secondi = g.passo / 15.0 * 3600.0;
        for (int i = 0; i < g.passi; ++i) {
            const double omega = -g.omegaTramonto + (i + 0.5) * g.passo;
            Istante ist;
            ist.sole = direzioneSole(cielo.latitudine, g.declinazione, omega);
            // zenit is the vertical component of the sun's direction and divides the beam below,
            // so a sun on or under the horizon is left out.
            if (ist.sole.zenit <= 0.0)
                continue;
            // Hourly ratios turned into irradiance per unit of daily irradiation (1/s).
            const double rt = rapportoOrarioGlobale(omega, g.omegaTramonto) / g.normaGlobale / 3600.0;
            const double rd = rapportoOrarioDiffusa(omega, g.omegaTramonto) / g.normaDiffusa / 3600.0;
            for (const double k : kt) {
                const double h = k * g.extraterrestre;
                const double kd = o.giornate == Giornate::Distribuite
                                      ? frazioneDiffusaGiornaliera(k, g.omegaTramonto)
                                      : kdMedio;
                ist.globaleOrizzontale = h * rt;
                // Near sunrise and sunset the diffuse ratio can exceed the global one; the cap
                // keeps the beam from going negative.
                ist.diffusaOrizzontale = std::min(h * kd * rd, ist.globaleOrizzontale);
                ist.direttaNormale = (ist.globaleOrizzontale - ist.diffusaOrizzontale) / ist.sole.zenit;
                // A part of the diffuse irradiance, not an addition to it: irradianzaSu subtracts
                // it from the uniform sky.
                ist.circumsolareOrizzontale =
                    o.modello == ModelloCielo::HayDavies
                        ? ist.diffusaOrizzontale * indiceAnisotropia(ist.direttaNormale, g.extraterrestreNormale)
                        : 0.0;
                // Seconds times class share, so that summing value times weight gives the month's
                // energy.
                ist.peso = secondi * peso;
                f(ist, indice);
            }
            ++indice;
        }
    }
}

CieloMensile campionaCielo(double latitudine, int mese, double ktMedio, const OpzioniCielo &opzioni)
{
    if (mese < 1 || mese > 12)
        throw std::invalid_argument("month out of range");
    CieloMensile c{latitudine, mese, ktMedio, opzioni, {}};
    perOgniIstante(c, [&c](const Istante &ist, std::size_t i) {
        // Relies on the gapless index: a new one is always the current size, and the further
        // classes of the same instant add to the sample just made.
        if (i >= c.campioni.size())
            c.campioni.push_back({ist.sole, 0.0, 0.0, 0.0, 0.0});
        auto &cm = c.campioni[i];
        cm.direttaNormale += ist.direttaNormale * ist.peso;
        cm.diffusaOrizzontale += ist.diffusaOrizzontale * ist.peso;
        cm.globaleOrizzontale += ist.globaleOrizzontale * ist.peso;
        cm.circumsolareOrizzontale += ist.circumsolareOrizzontale * ist.peso;
    });
    return c;
}

// A vertical surface sees half the sky and half the ground.
Superficie superficieVerticale(double azimut) { return {orizzontale(azimut), 0.5, 0.5}; }

Superficie superficieOrizzontale() { return {{0.0, 0.0, 1.0}, 1.0, 0.0}; }

double indiceAnisotropia(double direttaNormale, double extraterrestreNormale)
{
    if (extraterrestreNormale <= 0.0)
        return 0.0;
    return std::clamp(direttaNormale / extraterrestreNormale, 0.0, 1.0);
}

// Projects the circumsolar part like the beam, by the ratio of the two cosines; on a horizontal
// surface they are equal and the value is unchanged.
double circumsolareSu(double incidenza, double circumsolareOrizzontale, double zenit)
{
    if (incidenza <= 0.0 || zenit <= 0.0)
        return 0.0;
    return circumsolareOrizzontale * incidenza / zenit;
}

// Adds beam, circumsolar, uniform sky and ground reflection. For a horizontal surface facing the
// instants above, the sum is again the global irradiance, a handy check after changes.
double irradianzaSu(const Superficie &s, const Direzione &sole, double direttaNormale, double diffusaOrizzontale,
                    double globaleOrizzontale, double circumsolareOrizzontale, double albedo)
{
    // A sun behind the surface contributes no beam, rather than a negative one.
    const double incidenza = std::max(0.0, prodottoScalare(s.normale, sole));
    return direttaNormale * incidenza + circumsolareSu(incidenza, circumsolareOrizzontale, sole.zenit)
           + s.vistaCielo * (diffusaOrizzontale - circumsolareOrizzontale) + s.vistaSuolo * albedo * globaleOrizzontale;
}

// Share of each surface's monthly energy that arrives while its irradiance exceeds the threshold.
// The stored samples cannot serve, because they are energies already summed over the classes. An
// instant above the threshold counts in full, not just its excess.
std::vector<double> quoteSopraSoglia(const CieloMensile &cielo, const std::vector<Superficie> &superfici, double soglia)
{
    std::vector<double> sopra(superfici.size(), 0.0), totale(superfici.size(), 0.0);
    const double albedo = cielo.opzioni.albedo;
    perOgniIstante(cielo, [&](const Istante &ist, std::size_t) {
        for (std::size_t k = 0; k < superfici.size(); ++k) {
            const double g = irradianzaSu(superfici[k], ist.sole, ist.direttaNormale, ist.diffusaOrizzontale,
                                          ist.globaleOrizzontale, ist.circumsolareOrizzontale, albedo);
            totale[k] += g * ist.peso;
            if (g > soglia)
                sopra[k] += g * ist.peso;
        }
    });
    // A surface that received nothing gets 0 instead of a division by zero.
    for (std::size_t k = 0; k < superfici.size(); ++k)
        sopra[k] = totale[k] > 0.0 ? sopra[k] / totale[k] : 0.0;
    return sopra;
}

} // namespace kelvaro::ombreggiatura
