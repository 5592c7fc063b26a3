#pragma once

#include "fonti.h"
#include "verifiche.h"

#include <filesystem>
#include <string>
#include <vector>

// The database tables this generator owns, as CSV text.

namespace kelvaro::ombreggiatura {

struct TabellaTesto {
    std::string nome; // table name, and file name without ".csv"
    std::vector<std::string> intestazione;
    std::vector<std::vector<std::string>> righe;

    std::string csv() const;
};

// Two decimals, an exact half going up (the interpolated band values are often exact quarters).
std::string fattoreDueDecimali(double v);

TabellaTesto tabellaOmbreggiatura(Modello &m, const Fonti &fonti, Famiglia f, int mese);
TabellaTesto tabellaFsh(const Fonti &fonti, const OpzioniCielo &opzioni);
TabellaTesto tabellaAngoloOrario(const Fonti &fonti);
TabellaTesto tabellaRapportoProspetto6(const Fonti &fonti);

// Representative latitude of each column of AngOrarioMedioMensile.
const std::array<double, 11> &latitudiniAngoloOrario();

// Diffuse share of a province's month: Erbs, Klein and Duffie on the clearness index against the
// extraterrestrial irradiation of the month's mean day.
double rapportoDiffusa(double latitudine, double irradiazioneMeseMJ, int giorniMese, const MeseDeclinazione &giorno);

std::vector<TabellaTesto> tutteLeTabelle(const Fonti &fonti, const OpzioniCielo &opzioni = {},
                                        double estensione = estensioneAlBordo);

// Writes each table as <cartella>/<nome>.csv.
void scriviTabelle(const std::vector<TabellaTesto> &tabelle, const std::filesystem::path &cartella);

} // namespace kelvaro::ombreggiatura
