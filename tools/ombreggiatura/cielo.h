#pragma once

#include "geometria_solare.h"

#include <cstddef>
#include <functional>
#include <vector>

// The month's irradiance, moment by moment, from its horizontal irradiation: the days' clearness,
// the split into beam and diffuse (Erbs, Klein and Duffie), the course over the day (Collares-Pereira
// and Rabl for the global, Liu and Jordan for the diffuse), isotropic sky, ground reflection.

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

struct OpzioniCielo {
    double albedo = 0.2;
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
};

// Irradiance at one moment of one day of one clearness class, W/m².
struct Istante {
    Direzione sole;
    double direttaNormale = 0.0;
    double diffusaOrizzontale = 0.0;
    double globaleOrizzontale = 0.0;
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

// Irradiance on the surface at one moment (W/m² or J/m², as the inputs).
double irradianzaSu(const Superficie &s, const Direzione &sole, double direttaNormale, double diffusaOrizzontale,
                    double globaleOrizzontale, double albedo);

// For each surface, the share of the month's irradiation on it that arrives while its irradiance
// exceeds `soglia` W/m². Needs no samples in `cielo`.
std::vector<double> quoteSopraSoglia(const CieloMensile &cielo, const std::vector<Superficie> &superfici, double soglia);

} // namespace kelvaro::ombreggiatura
