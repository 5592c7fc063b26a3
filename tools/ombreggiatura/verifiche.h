#pragma once

#include "fonti.h"

#include <ostream>
#include <vector>

// Checks of the method against the published tables; each prints its table and returns its figures.

namespace kelvaro::ombreggiatura {

struct Scarti {
    double medio = 0.0;
    double massimo = 0.0;
    int valori = 0;
};

struct EsitoFamiglia {
    Famiglia famiglia;
    Scarti scarti;
};

// The model alone against every published June, July and August value at 44°N and 46°N.
std::vector<EsitoFamiglia> confrontaModello(Modello &m, const Fonti &fonti, std::ostream &out);

// The anchored method predicting the published 46°N values from the 44°N ones alone (written
// with two decimals, as the tables are).
std::vector<EsitoFamiglia> verificaAncoraggio(Modello &m, const Fonti &fonti, std::ostream &out);

// A published table at latitudes other than the anchors' (a validation table): the same format as
// the anchor tables, with a lat<L>_S, lat<L>_EO, lat<L>_N column triple for each latitude L. Only
// its 44°N and 46°N columns may reach the method; the other latitudes are what it must predict.
struct TabellaValidazione {
    TabellaPubblicata ancore; // the 44°N and 46°N columns, read as an anchor table
    std::vector<double> latitudini; // the other latitudes, each that of a latitude group
    // valori[latitudine][esposizione][angolo], latitudes as in `latitudini`
    std::vector<std::array<std::vector<double>, 3>> valori;
};
TabellaValidazione leggiTabellaValidazione(const std::filesystem::path &file, Famiglia f, int mese);

// The anchored method, given the validation table's 44°N and 46°N columns alone (as `completa`),
// against its other latitudes, exposures S and E/O, values written with two decimals.
struct EsitoValidazione {
    Scarti scarti;
    std::vector<Scarti> perLatitudine; // as TabellaValidazione::latitudini
};
EsitoValidazione verificaLatitudini(Modello &m, const TabellaValidazione &t, std::ostream &out);

// f_sh,with of the surfaces by the method: the share of the month's irradiation that arrives while
// the irradiance on the surface exceeds 300 W/m².
std::vector<double> fshMetodo(double latitudine, int mese, double kt, const std::vector<Superficie> &superfici,
                              const OpzioniCielo &opzioni);

// The climate the regional table stands for: the Lombard capitals' mean latitude; their mean
// clearness in June to August; in the other months, where the data has no irradiation, the
// clearness with which the method comes closest to the table's S, E and O values of that month.
struct ClimaFsh {
    double latitudine = 0.0;
    std::array<double, 12> kt{};
    std::array<bool, 12> adattato{};
};
ClimaFsh climaFsh(const Fonti &fonti, const OpzioniCielo &opzioni);

// f_sh,with by the method against the regional table (S, E, O), month by month.
struct EsitoFsh {
    ClimaFsh clima;
    std::array<std::array<double, 3>, 12> metodo{}; // S, E, O
    std::array<double, 12> orizzontale{};
    std::array<std::array<double, 3>, 12> pubblicato{};
    Scarti estivi;  // June to August, column by column: an independent check
    // June to August, S and the mean of E and O: the method is symmetric about noon and cannot
    // follow the regional table's difference between east and west (0.07 in June).
    Scarti estiviSimmetrici;
    Scarti adattati; // the other months, whose clearness was fitted to the same values
};
EsitoFsh calcolaFsh(const Fonti &fonti, const OpzioniCielo &opzioni);
EsitoFsh verificaFsh(const Fonti &fonti, const OpzioniCielo &opzioni, std::ostream &out);

} // namespace kelvaro::ombreggiatura
