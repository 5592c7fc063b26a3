#pragma once

// Solar geometry on solar time. Angles in degrees at the interface; azimuths measured from south,
// east negative and west positive (the convention of the program's own radiation factor).

namespace kelvaro::ombreggiatura {

double radianti(double gradi);
double gradi(double radianti);

// Days in month 1..12 of a common year, and the day of the year (1..365) of day 1..n of a month.
int giorniNelMese(int mese);
int giornoDellAnno(int mese, int giorno);

// Cooper's formula.
double declinazione(int giornoAnno);

// Sunset hour angle on the horizontal plane: arccos(-tan(lat) tan(decl)), 0 in the polar night and
// 180 in the polar day.
double angoloOrarioTramonto(double latitudine, double declinazione);

// Extraterrestrial irradiance normal to the sun's rays on day 1..365, W/m².
double irradianzaExtraterrestreNormale(int giornoAnno);

// Daily extraterrestrial irradiation on the horizontal plane, J/m².
double irradiazioneExtraterrestre(double latitudine, int giornoAnno, double declinazione);

// A unit vector in the local frame: toward south, toward west, toward the zenith.
struct Direzione {
    double sud = 0.0;
    double ovest = 0.0;
    double zenit = 0.0;
};

// Direction of the sun at hour angle `omega` (degrees, negative in the morning).
Direzione direzioneSole(double latitudine, double declinazione, double omega);

// Horizontal unit vector pointing toward compass azimuth `azimut`.
Direzione orizzontale(double azimut);

double prodottoScalare(const Direzione &a, const Direzione &b);

} // namespace kelvaro::ombreggiatura
