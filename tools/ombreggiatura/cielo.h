#pragma once

#include "geometria_solare.h"

#include <cstddef>
#include <functional>
#include <vector>

// The month's irradiance, moment by moment, from its horizontal irradiation: the days' clearness,
// the split into beam and diffuse (Erbs, Klein and Duffie), the course over the day (Collares-Pereira
// and Rabl for the global, Liu and Jordan for the diffuse), the sky's diffuse split into a
// circumsolar part that comes from the sun's direction and an isotropic rest (Hay and Davies),
// ground reflection.

namespace kelvaro::ombreggiatura {

// Share of diffuse in the monthly mean horizontal irradiation, from the monthly mean clearness
// index and the sunset hour angle of the month's mean day (degrees).
double frazioneDiffusaMensile(double ktMedio, double omegaTramonto);

// The same for one day, from that day's clearness index.
double frazioneDiffusaGiornaliera(double kt, double omegaTramonto);

// Irradiation of the hour centred on `omega` over that of the whole day (per hour): diffuse
// (Liu and Jordan) and global (Collares-Pereira and Rabl). Zero outside the day.
double rapportoOrarioDiffusa(double omega, double omegaTramonto);
double rapportoOrarioGlobale(double omega, double omegaTramonto);

// Daily clearness indices of equal probability whose mean is `ktMedio`, from the generalised
// distribution of Bendt, Collares-Pereira and Rabl. Sorted upward.
std::vector<double> indiciGiornalieri(double ktMedio, int classi);

// Monthly mean clearness index of a month whose horizontal irradiation is `irradiazioneMese`
// (J/m² for the whole month), against the extraterrestrial irradiation of each of its days.
double indiceSerenitaMensile(double latitudine, int mese, double irradiazioneMese);

enum class Giornate {
    // every day of the month with the monthly mean clearness and the monthly diffuse share
    Medie,
    // every day of the month as a set of days of different clearness, each with its diffuse share
    Distribuite,
};

// How the diffuse light is spread over the sky.
enum class ModelloCielo {
    // all of it uniform over the sky
    Isotropo,
    // Hay and Davies: the share A = beam normal irradiance / extraterrestrial normal irradiance
    // comes from the sun's direction (circumsolar) and is hidden with the sun; the rest is uniform
    HayDavies,
};

struct OpzioniCielo {
    double albedo = 0.2;
    ModelloCielo modello = ModelloCielo::HayDavies;
    double passoGradi = 0.5; // hour-angle step: 2 minutes
    Giornate giornate = Giornate::Distribuite;
    int classi = 40;
};

// One moment of one day (all clearness classes of that day together), energies over the step in J/m².
struct Campione {
    Direzione sole;
    double direttaNormale = 0.0;
    double diffusaOrizzontale = 0.0;
    double globaleOrizzontale = 0.0;
    // the part of diffusaOrizzontale that comes from the sun's direction (0 on an isotropic sky)
    double circumsolareOrizzontale = 0.0;
};

// Irradiance at one moment of one day of one clearness class, W/m².
struct Istante {
    Direzione sole;
    double direttaNormale = 0.0;
    double diffusaOrizzontale = 0.0;
    double globaleOrizzontale = 0.0;
    double circumsolareOrizzontale = 0.0; // part of diffusaOrizzontale, as in Campione
    double peso = 0.0; // s: the step's length times the class's share of the days
};

struct CieloMensile {
    double latitudine = 0.0;
    int mese = 0;
    double ktMedio = 0.0;
    OpzioniCielo opzioni;
    std::vector<Campione> campioni;
};

CieloMensile campionaCielo(double latitudine, int mese, double ktMedio, const OpzioniCielo &opzioni = {});

// Calls f for every moment of every day and clearness class of the month; `campione` is the index
// of the moment's entry in `cielo.campioni`.
void perOgniIstante(const CieloMensile &cielo, const std::function<void(const Istante &, std::size_t campione)> &f);

// A plane surface: its outward normal and the shares of the isotropic sky and of the ground it sees.
struct Superficie {
    Direzione normale;
    double vistaCielo = 0.5;
    double vistaSuolo = 0.5;
};

Superficie superficieVerticale(double azimut);
Superficie superficieOrizzontale();

// Irradiance on the surface at one moment (W/m² or J/m², as the inputs): the beam and the
// circumsolar diffuse on the incidence of the sun, the rest of the diffuse and the ground reflection
// on the surface's views.
double irradianzaSu(const Superficie &s, const Direzione &sole, double direttaNormale, double diffusaOrizzontale,
                    double globaleOrizzontale, double circumsolareOrizzontale, double albedo);

// Circumsolar diffuse on a surface whose cosine of incidence is `incidenza`, from its horizontal
// value and the sun's height (its sine `zenit`): it travels with the beam.
double circumsolareSu(double incidenza, double circumsolareOrizzontale, double zenit);

// Hay and Davies' anisotropy index: the beam's normal irradiance over the extraterrestrial one.
double indiceAnisotropia(double direttaNormale, double extraterrestreNormale);

// For each surface, the share of the month's irradiation on it that arrives while its irradiance
// exceeds `soglia` W/m². Needs no samples in `cielo`.
std::vector<double> quoteSopraSoglia(const CieloMensile &cielo, const std::vector<Superficie> &superfici, double soglia);

} // namespace kelvaro::ombreggiatura
