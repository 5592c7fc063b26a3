#pragma once

#include "elementi.h"

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The shading-factor tables by latitude group: the published factors where they exist, the
// geometric model anchored on them elsewhere.

namespace kelvaro::ombreggiatura {

enum class Famiglia { Aggetto, Aletta, Orizzonte };

// Exposures of the published tables: the window's orientation, one element.
enum class Pubblicata { S = 0, EO = 1, N = 2 };
constexpr std::array<Pubblicata, 3> tuttePubblicate{Pubblicata::S, Pubblicata::EO, Pubblicata::N};
std::string nomePubblicata(Pubblicata p);

// A window and its element, as one configuration of the model.
struct Configurazione {
    double azimutFinestra = 0.0;
    double azimutLato = 0.0; // fins only
};

// One column group of a table: the configuration whose factor it holds and the published
// exposures whose corrections anchor it (their mean).
struct Colonna {
    std::string nome;
    Configurazione configurazione;
    std::vector<Pubblicata> ancore;
};

struct GruppoLatitudine {
    std::string prefisso;
    double latitudine; // representative latitude of the model
};

const std::array<GruppoLatitudine, 6> &gruppiLatitudine();
const std::vector<Colonna> &colonne(Famiglia f);
// Midpoints of the angle bands of the table rows.
const std::vector<double> &angoliBande(Famiglia f);
double angoloMassimo(Famiglia f);
std::string nomeFamiglia(Famiglia f);   // "ov", "fin", "hor"
std::string prefissoTabella(Famiglia f); // "TABAGGORIZZ", "TABAGGVERT", "TABOSTR"
bool leggiFamiglia(const std::string &nome, Famiglia &f);

// Published factors of one family and month, at 44°N and 46°N.
struct TabellaPubblicata {
    Famiglia famiglia = Famiglia::Aggetto;
    int mese = 6;
    std::string file;
    std::vector<double> angoli;
    // valori[latitudine: 0 = 44°N, 1 = 46°N][esposizione][angolo]
    std::array<std::array<std::vector<double>, 3>, 2> valori;
    bool con46 = true;

    static constexpr std::array<double, 2> latitudini{44.0, 46.0};
    // Linear interpolation between the published angles; throws outside them.
    double valore(int latitudine, Pubblicata p, double angolo) const;
};

// Reads a table in the format of data/sources/ombreggiatura: angle_deg, lat44_S, lat44_EO, lat44_N,
// lat46_S, lat46_EO, lat46_N (the 46°N columns may be left out).
TabellaPubblicata leggiTabellaPubblicata(const std::filesystem::path &file, Famiglia f, int mese);

// Monthly mean clearness index at a latitude.
using Clima = std::function<double(double latitudine, int mese)>;

// The geometric model, with the month's sky sampled once per latitude, month and clearness.
class Modello {
public:
    explicit Modello(Clima clima, OpzioniCielo opzioni = {}, double estensione = estensioneAlBordo);

    double fattore(Famiglia f, const Configurazione &c, double latitudine, int mese, double angolo);
    // The model's counterpart of a published exposure.
    double pubblicata(Famiglia f, Pubblicata p, double latitudine, int mese, double angolo);

    const CieloMensile &cielo(double latitudine, int mese);
    const OpzioniCielo &opzioni() const { return opzioni_; }

private:
    Clima clima_;
    OpzioniCielo opzioni_;
    double estensione_;
    std::map<std::pair<double, int>, CieloMensile> cieli_;
};

Elemento elementoDi(Famiglia f, const Configurazione &c, double angolo, double estensione = 0.0);

// The anchored value of a column at a latitude and angle: the model's value plus the mean of the
// corrections (published − model) of the column's anchors at the anchor latitude, clipped to [0, 1].
double valoreAncorato(Modello &m, const TabellaPubblicata &pub, const Colonna &c, double latitudine,
                      int indiceLatitudineAncora, double angolo);

// A completed table: rows at `angoli`, columns L1.. L6 × the family's column groups.
struct TabellaCompleta {
    std::vector<std::string> intestazione;
    std::vector<double> angoli;
    std::vector<std::vector<double>> valori;
};

// Makes the values non-increasing along the list (a deeper element never lets more sun in):
// adjacent values out of order are replaced by their mean, the least change that restores the order.
void rendiNonCrescente(std::vector<double> &valori);

// `angoli` ascending. `solo44`: anchor every group on 44°N, ignoring the 46°N columns.
TabellaCompleta completaTabella(Modello &m, const TabellaPubblicata &pub, const std::vector<double> &angoli,
                                bool solo44 = false);

} // namespace kelvaro::ombreggiatura
