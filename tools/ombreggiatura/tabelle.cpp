/*
 * Turns the source data and the results of the geometric method into database tables held as text,
 * then saves them as CSV files. Each builder formats its numbers at once, so the rounding is
 * settled here and not by the writer. Rows carry no key: a reader finds a month, an angle band or
 * a province by position, so the order of the rows is part of the result. One model, built from
 * the climate of the provinces, serves all the shading tables.
 */
#include "tabelle.h"

#include "csv.h"

#include <cmath>
#include <fstream>

namespace kelvaro::ombreggiatura {

namespace {

constexpr std::array<const char *, 3> suffissiMese{"GIU", "LUG", "AGO"};

// July gives 1. Any other month than the three gives 3, which suffissiMese.at() turns into an
// exception instead of a wrong table name.
std::size_t indiceEstivo(int mese)
{
    return static_cast<std::size_t>(std::find(mesiEstivi.begin(), mesiEstivi.end(), mese) - mesiEstivi.begin());
}

} // namespace

std::string TabellaTesto::csv() const
{
    std::string s = rigaCsv(intestazione);
    for (const auto &r : righe)
        s += rigaCsv(r);
    return s;
}

// 0.625 becomes 62.5 + 0.5 = 63 and so 0.63. The tiny extra term lifts halves that floating point
// left just short, such as 62.4999999999, which would otherwise go down to 0.62.
std::string fattoreDueDecimali(double v) { return decimale(std::floor(v * 100.0 + 0.5 + 1e-7) / 100.0, 2); }

TabellaTesto tabellaOmbreggiatura(Modello &m, const Fonti &fonti, Famiglia f, int mese)
{
    const auto completa = completaTabella(m, fonti.pubblicata(f, mese), angoliBande(f));
    TabellaTesto t{prefissoTabella(f) + suffissiMese.at(indiceEstivo(mese)), completa.intestazione, {}};
    for (const auto &riga : completa.valori) {
        std::vector<std::string> r;
        for (const double v : riga)
            r.push_back(fattoreDueDecimali(v));
        t.righe.push_back(std::move(r));
    }
    return t;
}

TabellaTesto tabellaFsh(const Fonti &fonti, const OpzioniCielo &opzioni)
{
    TabellaTesto t{"TABFsh", {"SUD", "EST", "OVEST", "SE", "SO", "PORIZZ", "SUDI", "ESTI", "OVESTI", "SEI", "SOI"}, {}};
    const EsitoFsh metodo = calcolaFsh(fonti, opzioni);
    // The program reads June, July and August from rows 2, 3 and 4: the table runs from April
    // to March, like the F_w tables.
    for (std::size_t riga = 0; riga < 12; ++riga) {
        // Row 0 is index 3, April; row 2 is June; row 9 wraps round to index 0, January.
        const std::size_t i = (riga + 3) % 12;
        const auto &p = fonti.fshRegionale[i]; // S, E, O
        // South-east and south-west are the means of south with east or west. They get three
        // decimals because the mean of two-decimal values can end in a half: 0.85 and 0.82 give
        // 0.835. The horizontal value comes from the method, as the regional table has none.
        std::vector<std::string> r{decimale(p[0], 2),
                                   decimale(p[1], 2),
                                   decimale(p[2], 2),
                                   decimale((p[0] + p[1]) / 2.0, 3),
                                   decimale((p[0] + p[2]) / 2.0, 3),
                                   fattoreDueDecimali(metodo.orizzontale[i])};
        for (std::size_t k = 0; k < 5; ++k)
            r.push_back(r[k]);
        t.righe.push_back(std::move(r));
    }
    return t;
}

const std::array<double, 11> &latitudiniAngoloOrario()
{
    // the bands' midpoints; 36.25 for the first band (35 to 37.5) and 47, the northernmost
    // latitude, for the last (46.5 and above)
    static const std::array<double, 11> l{36.25, 38.0, 39.0, 40.0, 41.0, 42.0, 43.0, 44.0, 45.0, 46.0, 47.0};
    return l;
}

TabellaTesto tabellaAngoloOrario(const Fonti &fonti)
{
    TabellaTesto t{"AngOrarioMedioMensile", {}, {}};
    for (std::size_t c = 1; c <= 11; ++c)
        t.intestazione.push_back("colonna" + std::to_string(c));
    // These rows run from January to December, unlike those of TABFsh.
    for (const auto &mese : fonti.declinazioni) {
        std::vector<std::string> r;
        for (const double lat : latitudiniAngoloOrario())
            r.push_back(decimale(angoloOrarioTramonto(lat, mese.declinazione), 4));
        t.righe.push_back(std::move(r));
    }
    return t;
}

double rapportoDiffusa(double latitudine, double irradiazioneMeseMJ, int giorniMese, const MeseDeclinazione &g)
{
    const double h0 = irradiazioneExtraterrestre(latitudine, g.giornoMedio, g.declinazione);
    // Both irradiations must be daily and in joules: 600 MJ over 30 days is 20e6 J a day, which
    // against an h0 of 40e6 gives 0.5.
    const double kt = irradiazioneMeseMJ * 1e6 / giorniMese / h0;
    return frazioneDiffusaMensile(kt, angoloOrarioTramonto(latitudine, g.declinazione));
}

TabellaTesto tabellaRapportoProspetto6(const Fonti &fonti)
{
    TabellaTesto t{"RapportoProspetto6", {"GIU", "LUG", "AGO"}, {}};
    // One row per province in the order of the source list; no sigla is written, so reordering the
    // list would shift the values to other provinces.
    for (const auto &p : fonti.province) {
        std::vector<std::string> r;
        for (std::size_t m = 0; m < 3; ++m) {
            const int mese = mesiEstivi[m];
            r.push_back(decimale(rapportoDiffusa(p.latitudine, p.irradiazione[m], giorniNelMese(mese),
                                                 fonti.declinazioni[static_cast<std::size_t>(mese - 1)]),
                                 4));
        }
        t.righe.push_back(std::move(r));
    }
    return t;
}

std::vector<TabellaTesto> tutteLeTabelle(const Fonti &fonti, const OpzioniCielo &opzioni, double estensione)
{
    Modello m(climaDalleProvince(fonti.province), opzioni, estensione);
    std::vector<TabellaTesto> tabelle;
    for (const auto f : {Famiglia::Aggetto, Famiglia::Aletta, Famiglia::Orizzonte})
        for (const int mese : mesiEstivi)
            tabelle.push_back(tabellaOmbreggiatura(m, fonti, f, mese));
    tabelle.push_back(tabellaFsh(fonti, opzioni));
    tabelle.push_back(tabellaAngoloOrario(fonti));
    tabelle.push_back(tabellaRapportoProspetto6(fonti));
    return tabelle;
}

void scriviTabelle(const std::vector<TabellaTesto> &tabelle, const std::filesystem::path &cartella)
{
    std::filesystem::create_directories(cartella);
    for (const auto &t : tabelle) {
        const auto file = cartella / (t.nome + ".csv");
        // Written under a temporary name and renamed once complete, so a failed write leaves the
        // previous table in place. Tables already renamed in the same run stay.
        const auto provvisorio = cartella / (t.nome + ".csv.tmp");
        {
            // The inner block closes the stream before the rename, which Windows refuses on an
            // open file.
            std::ofstream out(provvisorio, std::ios::binary | std::ios::trunc);
            out << t.csv();
            out.flush();
            if (!out)
                throw ErroreDati(provvisorio.string() + ": scrittura non riuscita");
        }
        std::filesystem::rename(provvisorio, file);
    }
}

} // namespace kelvaro::ombreggiatura
