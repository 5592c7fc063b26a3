/*
 * Loads the data folder into one Fonti and derives clearness indices from the provinces in it.
 * Loading goes file by file and stops with an exception at the first missing column, unknown sigla
 * or wrong row count, so a caller never receives a half-filled result. The climate functions work
 * later on the loaded provinces: one fits clearness against latitude, the other averages it over a
 * group. Summer data is stored by position in mesiEstivi, 0 to 2, not by month number.
 */
#include "fonti.h"

#include "csv.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace kelvaro::ombreggiatura {

namespace {
constexpr double megajoule = 1e6;
}

std::string nomeMese(int mese)
{
    static const std::array<const char *, 12> nomi{"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                                                   "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};
    // Months run from 1 to 12; 0 becomes a huge index after the cast, so at() throws for it as for
    // 13.
    return nomi.at(static_cast<std::size_t>(mese - 1));
}

std::filesystem::path filePubblicato(const std::filesystem::path &cartella, Famiglia f, int mese)
{
    std::string nome = "f";
    nome += nomeFamiglia(f);
    nome += "_";
    nome += nomeMese(mese);
    nome += ".csv";
    return cartella / "ombreggiatura" / nome;
}

const TabellaPubblicata &Fonti::pubblicata(Famiglia f, int mese) const
{
    const auto m = std::find(mesiEstivi.begin(), mesiEstivi.end(), mese);
    if (m == mesiEstivi.end())
        throw std::invalid_argument("no published table for month " + std::to_string(mese));
    // First index is the enum's value, second the month's position in mesiEstivi, the same layout
    // leggiFonti fills.
    return ombreggiatura.at(static_cast<std::size_t>(f)).at(static_cast<std::size_t>(m - mesiEstivi.begin()));
}

Fonti leggiFonti(const std::filesystem::path &cartella)
{
    Fonti fonti;

    const TabellaCsv prov = leggiCsv(cartella / "province.csv");
    const std::size_t cSigla = prov.colonna("sigla"), cLat = prov.colonna("lat");
    std::map<std::string, Provincia> perSigla;
    for (std::size_t r = 0; r < prov.righe.size(); ++r) {
        Provincia p;
        p.sigla = prov.testo(r, cSigla);
        p.latitudine = prov.numero(r, cLat);
        // emplace leaves an existing entry alone and returns false, which is how a repeated sigla
        // is caught.
        if (!perSigla.emplace(p.sigla, p).second)
            throw ErroreDati(prov.file + ", riga " + std::to_string(prov.lineaDellaRiga[r]) + ": sigla ripetuta "
                             + p.sigla);
    }

    const TabellaCsv irr = leggiCsv(cartella / "irradiazione_estiva.csv", true);
    const std::size_t iSigla = irr.colonna("sigla");
    // The order of these columns must follow mesiEstivi, because ktProvincia pairs irradiation and
    // month by the same index.
    const std::array<std::size_t, 3> iMese{irr.colonna("H_giu_MJm2"), irr.colonna("H_lug_MJm2"), irr.colonna("H_ago_MJm2")};
    std::map<std::string, bool> conIrradiazione;
    for (std::size_t r = 0; r < irr.righe.size(); ++r) {
        const auto it = perSigla.find(irr.testo(r, iSigla));
        if (it == perSigla.end())
            throw ErroreDati(irr.file + ", riga " + std::to_string(irr.lineaDellaRiga[r]) + ": sigla sconosciuta "
                             + irr.testo(r, iSigla));
        for (std::size_t m = 0; m < 3; ++m)
            it->second.irradiazione[m] = irr.numero(r, iMese[m]);
        conIrradiazione[it->first] = true;
    }
    // The loop above catches irradiation without a province; this one catches a province without
    // irradiation, which would otherwise go on with no values read for it.
    for (auto &[sigla, p] : perSigla) {
        if (!conIrradiazione.count(sigla))
            throw ErroreDati(irr.file + ": manca la provincia " + sigla);
        fonti.province.push_back(p); // std::map keeps the siglas in byte order
    }

    const TabellaCsv decl = leggiCsv(cartella / "declinazione.csv");
    if (decl.righe.size() != 12)
        throw ErroreDati(decl.file + ": servono 12 mesi");
    const std::size_t dMese = decl.colonna("mese"), dGiorno = decl.colonna("giorno_medio"),
                      dDecl = decl.colonna("declinazione_gradi");
    for (std::size_t r = 0; r < 12; ++r) {
        // Row 0 must hold month 1, row 11 month 12. Comparing doubles exactly is fine here, since
        // small whole numbers have exact representations.
        if (decl.numero(r, dMese) != static_cast<double>(r + 1))
            throw ErroreDati(decl.file + ", riga " + std::to_string(decl.lineaDellaRiga[r]) + ": mesi fuori ordine");
        fonti.declinazioni[r] = {static_cast<int>(decl.numero(r, dGiorno)), decl.numero(r, dDecl)};
    }

    const TabellaCsv fsh = leggiCsv(cartella / "fsh_with_regionale.csv");
    if (fsh.righe.size() != 12)
        throw ErroreDati(fsh.file + ": servono 12 mesi");
    const std::array<std::size_t, 3> fCol{fsh.colonna("S"), fsh.colonna("E"), fsh.colonna("O")};
    // The row's position alone gives the month: the first row lands at index 0.
    for (std::size_t r = 0; r < 12; ++r)
        for (std::size_t k = 0; k < 3; ++k)
            fonti.fshRegionale[r][k] = fsh.numero(r, fCol[k]);

    for (const auto f : {Famiglia::Aggetto, Famiglia::Aletta, Famiglia::Orizzonte})
        for (std::size_t m = 0; m < 3; ++m)
            fonti.ombreggiatura[static_cast<std::size_t>(f)][m] =
                leggiTabellaPubblicata(filePubblicato(cartella, f, mesiEstivi[m]), f, mesiEstivi[m]);
    return fonti;
}

namespace {

double ktProvincia(const Provincia &p, std::size_t m)
{
    // The file gives MJ/m², while indiceSerenitaMensile takes J/m².
    return indiceSerenitaMensile(p.latitudine, mesiEstivi[m], p.irradiazione[m] * megajoule);
}

} // namespace

Clima climaDalleProvince(const std::vector<Provincia> &province, double ktAltriMesi)
{
    // Two points are the least that fix a line. Their latitudes must also differ, or the divisor
    // of the slope below is zero.
    if (province.size() < 2)
        throw std::invalid_argument("at least two provinces");
    // kt = a + b · latitude, one line per summer month
    std::array<std::array<double, 2>, 3> rette{};
    for (std::size_t m = 0; m < 3; ++m) {
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (const auto &p : province) {
            const double y = ktProvincia(p, m);
            sx += p.latitudine;
            sy += y;
            sxx += p.latitudine * p.latitudine;
            sxy += p.latitudine * y;
        }
        const double n = static_cast<double>(province.size());
        // Ordinary least squares. With kt 0.60 at latitude 40 and 0.56 at 44, the slope is (2 ·
        // 48.64 - 84 · 1.16) / (2 · 3536 - 84²) = -0.16 / 16 = -0.01, and the intercept (1.16 +
        // 0.84) / 2 = 1.
        const double b = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        rette[m] = {(sy - b * sx) / n, b};
    }
    // Captured by value, so the returned function stays usable after `rette` and the caller's
    // provinces are gone.
    return [rette, ktAltriMesi](double lat, int mese) {
        const auto it = std::find(mesiEstivi.begin(), mesiEstivi.end(), mese);
        if (it != mesiEstivi.end()) {
            const auto &r = rette[static_cast<std::size_t>(it - mesiEstivi.begin())];
            return r[0] + r[1] * lat;
        }
        // Outside the summer months a positive `ktAltriMesi` applies at every latitude; zero or
        // less selects the mean of the three summer lines at `lat`.
        if (ktAltriMesi > 0.0)
            return ktAltriMesi;
        double s = 0.0;
        for (const auto &r : rette)
            s += r[0] + r[1] * lat;
        return s / 3.0;
    };
}

// Plain mean of latitude and of each summer month's clearness, each province weighing the same.
// The loop runs over the provinces, so a sigla listed twice counts once, and one that matches no
// province is passed over as long as another matches.
ClimaLocale climaDi(const std::vector<Provincia> &province, const std::vector<std::string> &sigle)
{
    ClimaLocale c;
    int n = 0;
    for (const auto &p : province) {
        if (std::find(sigle.begin(), sigle.end(), p.sigla) == sigle.end())
            continue;
        c.latitudine += p.latitudine;
        for (std::size_t m = 0; m < 3; ++m)
            c.kt[m] += ktProvincia(p, m);
        ++n;
    }
    // Also keeps the divisions below from a zero count.
    if (n == 0)
        throw std::invalid_argument("no province of the group");
    c.latitudine /= n;
    for (auto &k : c.kt)
        k /= n;
    return c;
}

const std::vector<std::string> &provinceLombarde()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> s{"BG", "BS", "CO", "CR", "LC", "LO", "MB", "MI", "MN", "PV", "SO", "VA"};
    return s;
}

} // namespace kelvaro::ombreggiatura
