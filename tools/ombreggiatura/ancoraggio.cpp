/*
 * Completes shading-factor tables for six latitude groups by tying a geometric model to published
 * factors known at 44°N and, optionally, 46°N. A published table is read and checked first;
 * completaTabella then calls valoreAncorato for each angle, group and column, which adds to the
 * model's factor the mean gap between published and modelled values at the anchor latitude.
 * Finished columns are smoothed so that none rises with the angle. The Modello handed through
 * these calls stores the skies it samples, so sharing one between tables saves work.
 */
#include "ancoraggio.h"

#include "csv.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kelvaro::ombreggiatura {

namespace {

// Azimuths in degrees from south, negative towards east: 45 is south-west and -135 north-east.
constexpr double est = -90.0, sud = 0.0, nord = 180.0, sudEst = -45.0;

Colonna colonna(std::string nome, double finestra, std::vector<Pubblicata> ancore, double lato = 0.0)
{
    return {std::move(nome), {finestra, lato}, std::move(ancore)};
}

} // namespace

// The result is also the suffix of the CSV headings, as in "lat44_EO", so changing a name changes
// the file format the reader accepts.
std::string nomePubblicata(Pubblicata p)
{
    switch (p) {
    case Pubblicata::S:
        return "S";
    case Pubblicata::EO:
        return "EO";
    case Pubblicata::N:
        return "N";
    }
    return "?";
}

// The order here fixes the column order of a completed table. L5 and L6 sit exactly on the two
// anchor latitudes, 44 and 46.
const std::array<GruppoLatitudine, 6> &gruppiLatitudine()
{
    static const std::array<GruppoLatitudine, 6> g{{{"L1", 36.0},
                                                    {"L2", 38.0},
                                                    {"L3", 40.0},
                                                    {"L4", 42.0},
                                                    {"L5", 44.0},
                                                    {"L6", 46.0}}};
    return g;
}

// A diagonal column has no published exposure of its own, so it is anchored on both neighbours, S
// and EO. The fin columns S and N share the EO anchor: at the anchor latitude their mean is the
// published value, before clipping and smoothing, and the model supplies only the gap between
// them.
const std::vector<Colonna> &colonne(Famiglia f)
{
    using P = Pubblicata;
    static const std::vector<Colonna> aggetto{
        colonna("S", sud, {P::S}),
        colonna("SE_SO", sudEst, {P::S, P::EO}),
        colonna("E_O", est, {P::EO}),
        colonna("N", nord, {P::N}),
    };
    // Fin columns are read by the side the fin stands on; each holds the window that side belongs to.
    static const std::vector<Colonna> aletta{
        colonna("S", est, {P::EO}, sud),          // east or west window, fin on its south side
        colonna("SE_SO", sudEst, {P::S, P::EO}, 45.0), // south-east window, fin on its south-west side
        colonna("E_O", sud, {P::S}, est),          // south window, fin on its east or west side
        colonna("NE_NO", sudEst, {P::S, P::EO}, -135.0), // south-east window, fin on its north-east side
        colonna("N", est, {P::EO}, nord),          // east or west window, fin on its north side
    };
    static const std::vector<Colonna> orizzonte{
        colonna("S", sud, {P::S}),
        colonna("SE_SO", sudEst, {P::S, P::EO}),
        colonna("E_O", est, {P::EO}),
    };
    switch (f) {
    case Famiglia::Aggetto:
        return aggetto;
    case Famiglia::Aletta:
        return aletta;
    case Famiglia::Orizzonte:
        return orizzonte;
    }
    throw std::invalid_argument("family");
}

// The midpoints imply bands of unequal width for overhangs and fins: 0–15, 15–30, then steps of
// 7.5 up to 60, so the third is (30 + 37.5) / 2 = 33.75. Horizon bands are all 5 degrees wide, up
// to 40.
const std::vector<double> &angoliBande(Famiglia f)
{
    static const std::vector<double> sessanta{7.5, 22.5, 33.75, 41.25, 48.75, 56.25};
    static const std::vector<double> quaranta{2.5, 7.5, 12.5, 17.5, 22.5, 27.5, 32.5, 37.5};
    return f == Famiglia::Orizzonte ? quaranta : sessanta;
}

// Upper edge of the last angle band, which a published table must reach to be accepted.
double angoloMassimo(Famiglia f) { return f == Famiglia::Orizzonte ? 40.0 : 60.0; }

std::string nomeFamiglia(Famiglia f)
{
    switch (f) {
    case Famiglia::Aggetto:
        return "ov";
    case Famiglia::Aletta:
        return "fin";
    case Famiglia::Orizzonte:
        return "hor";
    }
    return "?";
}

std::string prefissoTabella(Famiglia f)
{
    switch (f) {
    case Famiglia::Aggetto:
        return "TABAGGORIZZ";
    case Famiglia::Aletta:
        return "TABAGGVERT";
    case Famiglia::Orizzonte:
        return "TABOSTR";
    }
    return "?";
}

// Inverse of nomeFamiglia. On an unknown name it returns false and leaves f as it was.
bool leggiFamiglia(const std::string &nome, Famiglia &f)
{
    for (const auto c : {Famiglia::Aggetto, Famiglia::Aletta, Famiglia::Orizzonte})
        if (nome == nomeFamiglia(c)) {
            f = c;
            return true;
        }
    return false;
}

// The table index and exposure go through at(), so a wrong index throws. An empty list means that
// the file had no columns for that latitude, and is reported as a data error.
double TabellaPubblicata::valore(int lat, Pubblicata p, double angolo) const
{
    const auto &v = valori.at(static_cast<std::size_t>(lat)).at(static_cast<std::size_t>(p));
    if (v.empty())
        throw ErroreDati(file + ": mancano i valori a " + std::to_string(static_cast<int>(latitudini.at(static_cast<std::size_t>(lat))))
                         + "°N");
    // Absorbs rounding in an angle meant to equal the first or last one; the clamp below then
    // keeps such an angle from extrapolating.
    constexpr double tolleranza = 1e-9;
    if (angolo < angoli.front() - tolleranza || angolo > angoli.back() + tolleranza)
        throw ErroreDati(file + ": l'angolo " + decimale(angolo, 2) + " è fuori dagli angoli della tabella ("
                         + decimale(angoli.front(), 2) + "–" + decimale(angoli.back(), 2) + ")");
    // Stops at the first published angle not below the one asked for, or at the last. With angles
    // 0, 30, 60 and a request for 45, i ends at 2 and t is (45 - 30) / 30 = 0.5.
    std::size_t i = 1;
    while (i + 1 < angoli.size() && angoli[i] < angolo)
        ++i;
    // With one angle there is no segment, and index 1 would lie past the end.
    if (angoli.size() == 1)
        return v[0];
    const double t = std::clamp((angolo - angoli[i - 1]) / (angoli[i] - angoli[i - 1]), 0.0, 1.0);
    return v[i - 1] + t * (v[i] - v[i - 1]);
}

TabellaPubblicata leggiTabellaPubblicata(const std::filesystem::path &file, Famiglia f, int mese)
{
    const TabellaCsv csv = leggiCsv(file);
    TabellaPubblicata t;
    t.famiglia = f;
    t.mese = mese;
    t.file = csv.file;
    const std::size_t colAngolo = csv.colonna("angle_deg");
    // This one heading decides for the whole latitude: when it is present, all three 46°N columns
    // are looked up.
    const bool ha46 = std::find(csv.intestazione.begin(), csv.intestazione.end(), "lat46_S") != csv.intestazione.end();
    t.con46 = ha46;
    if (csv.righe.size() < 2)
        throw ErroreDati(csv.file + ": servono almeno due angoli");
    for (std::size_t r = 0; r < csv.righe.size(); ++r) {
        const double a = csv.numero(r, colAngolo);
        // Strict growth matters beyond order: two equal angles would make the interpolation divide
        // by zero.
        if (a < 0.0 || a > 90.0 || (!t.angoli.empty() && a <= t.angoli.back()))
            throw ErroreDati(csv.file + ", riga " + std::to_string(csv.lineaDellaRiga[r]) + ", colonna "
                             + std::to_string(colAngolo + 1) + ": gli angoli devono crescere, tra 0 e 90");
        t.angoli.push_back(a);
    }
    // Without the 46°N columns the second block of valori stays empty, which is what valore tests
    // for.
    for (std::size_t l = 0; l < (ha46 ? 2u : 1u); ++l) {
        for (const auto p : tuttePubblicate) {
            const std::string nome = "lat" + std::to_string(static_cast<int>(TabellaPubblicata::latitudini[l])) + "_"
                                     + nomePubblicata(p);
            const std::size_t c = csv.colonna(nome);
            auto &v = t.valori[l][static_cast<std::size_t>(p)];
            for (std::size_t r = 0; r < csv.righe.size(); ++r) {
                const double x = csv.numero(r, c);
                if (x < 0.0 || x > 1.0)
                    throw ErroreDati(csv.file + ", riga " + std::to_string(csv.lineaDellaRiga[r]) + ", colonna "
                                     + std::to_string(c + 1) + " (" + nome + "): un fattore va da 0 a 1");
                v.push_back(x);
            }
        }
    }
    // Since negative angles were refused above, the first must be exactly 0. Full coverage lets
    // every band midpoint be interpolated later, rather than fail halfway through a table.
    if (t.angoli.front() > 0.0 || t.angoli.back() < angoloMassimo(f))
        throw ErroreDati(csv.file + ": gli angoli devono coprire da 0 a " + decimale(angoloMassimo(f), 0));
    return t;
}

Modello::Modello(Clima clima, OpzioniCielo opzioni, double estensione)
    : clima_(std::move(clima)), opzioni_(opzioni), estensione_(estensione)
{
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(estensione >= 0.0 && estensione <= 2.0))
        throw std::invalid_argument("window extent from 0 to 2");
}

// Samples on first request and answers from the map afterwards. The key needs no options because
// they are fixed at construction, and no clearness because it is taken from latitude and month.
// Latitudes match only when exactly equal. Map insertions leave references intact, so a returned
// sky stays valid as long as the model.
const CieloMensile &Modello::cielo(double latitudine, int mese)
{
    const auto chiave = std::make_pair(latitudine, mese);
    auto it = cieli_.find(chiave);
    if (it == cieli_.end())
        it = cieli_.emplace(chiave, campionaCielo(latitudine, mese, clima_(latitudine, mese), opzioni_)).first;
    return it->second;
}

// The side azimuth is used for fins alone, and the extent for overhangs and fins; a horizon takes
// just its angle.
Elemento elementoDi(Famiglia f, const Configurazione &c, double angolo, double estensione)
{
    switch (f) {
    case Famiglia::Aggetto:
        return {TipoElemento::Aggetto, angolo, 0.0, estensione};
    case Famiglia::Aletta:
        return {TipoElemento::Aletta, angolo, c.azimutLato, estensione};
    case Famiglia::Orizzonte:
        return {TipoElemento::Orizzonte, angolo, 0.0};
    }
    throw std::invalid_argument("family");
}

double Modello::fattore(Famiglia f, const Configurazione &c, double latitudine, int mese, double angolo)
{
    return fattoreOmbreggiatura(cielo(latitudine, mese), {c.azimutFinestra}, elementoDi(f, c, angolo, estensione_));
}

// Reproduces with the model what a published column measures, so that the difference between the
// two is a correction. It must describe the same window and element as the published figure, or
// the anchoring shifts every column that uses it.
double Modello::pubblicata(Famiglia f, Pubblicata p, double latitudine, int mese, double angolo)
{
    if (f == Famiglia::Aletta) {
        switch (p) {
        case Pubblicata::S:
            // The hour angles sampled are symmetrical about noon, so the east fin stands for a fin
            // on either side; the same holds for the north window.
            return fattore(f, {sud, est}, latitudine, mese, angolo);
        case Pubblicata::EO:
            // one fin, on either side of an east or west window
            return 0.5 * (fattore(f, {est, sud}, latitudine, mese, angolo) + fattore(f, {est, nord}, latitudine, mese, angolo));
        case Pubblicata::N:
            return fattore(f, {nord, est}, latitudine, mese, angolo);
        }
    }
    const double finestra = p == Pubblicata::S ? sud : p == Pubblicata::EO ? est : nord;
    return fattore(f, {finestra, 0.0}, latitudine, mese, angolo);
}

double valoreAncorato(Modello &m, const TabellaPubblicata &pub, const Colonna &c, double latitudine,
                      int indiceAncora, double angolo)
{
    const double latAncora = TabellaPubblicata::latitudini.at(static_cast<std::size_t>(indiceAncora));
    double correzione = 0.0;
    for (const auto p : c.ancore)
        correzione += pub.valore(indiceAncora, p, angolo) - m.pubblicata(pub.famiglia, p, latAncora, pub.mese, angolo);
    // Needs at least one anchor in the column, as every list in colonne has.
    correzione /= static_cast<double>(c.ancore.size());
    const double v = m.fattore(pub.famiglia, c.configurazione, latitudine, pub.mese, angolo) + correzione;
    // The correction comes from another latitude or exposure and can push a factor near 0 or 1
    // past the limit.
    return std::clamp(v, 0.0, 1.0);
}

// Works in place and keeps the length. For 0.9, 0.6, 0.8, 0.5 the middle pair is out of order and
// becomes 0.7, 0.7, giving 0.9, 0.7, 0.7, 0.5.
void rendiNonCrescente(std::vector<double> &valori)
{
    // pool adjacent violators: blocks of (mean, count)
    std::vector<std::pair<double, int>> blocchi;
    for (const double v : valori) {
        blocchi.emplace_back(v, 1);
        // A merge raises the mean of the earlier block, which may now exceed the one before it, so
        // the check repeats backwards. Equal means are left apart.
        while (blocchi.size() > 1 && blocchi[blocchi.size() - 2].first < blocchi.back().first) {
            // Copied, not referenced, because pop_back destroys the element.
            const auto [m2, n2] = blocchi.back();
            blocchi.pop_back();
            auto &[m1, n1] = blocchi.back();
            // The mean is weighted by the old count, so it must be computed before n1 grows.
            m1 = (m1 * n1 + m2 * n2) / (n1 + n2);
            n1 += n2;
        }
    }
    std::size_t i = 0;
    for (const auto &[m, n] : blocchi)
        for (int k = 0; k < n; ++k)
            valori[i++] = m;
}

TabellaCompleta completaTabella(Modello &m, const TabellaPubblicata &pub, const std::vector<double> &angoli,
                                bool solo44)
{
    // Smoothing runs down the rows and takes them as growing angles. Repeated angles pass.
    if (!std::is_sorted(angoli.begin(), angoli.end()))
        throw std::invalid_argument("angles must ascend");
    TabellaCompleta t;
    t.angoli = angoli;
    const auto &cols = colonne(pub.famiglia);
    for (const auto &g : gruppiLatitudine())
        for (const auto &c : cols)
            t.intestazione.push_back(g.prefisso + c.nome);
    for (const double a : angoli) {
        std::vector<double> riga;
        for (const auto &g : gruppiLatitudine()) {
            // Only L6 reaches 46, so it alone uses the second anchor; L1 to L5 stay on 44°N, as
            // does L6 when the columns are absent or solo44 is set.
            const int ancora = (!solo44 && pub.con46 && g.latitudine >= TabellaPubblicata::latitudini[1]) ? 1 : 0;
            for (const auto &c : cols)
                riga.push_back(valoreAncorato(m, pub, c, g.latitudine, ancora, a));
        }
        t.valori.push_back(std::move(riga));
    }
    // Smoothing needs a whole column, so it waits until all rows exist. It averages values already
    // clipped, so the results stay within 0 and 1.
    for (std::size_t c = 0; c < t.intestazione.size(); ++c) {
        std::vector<double> colonna;
        for (const auto &r : t.valori)
            colonna.push_back(r[c]);
        rendiNonCrescente(colonna);
        for (std::size_t r = 0; r < t.valori.size(); ++r)
            t.valori[r][c] = colonna[r];
    }
    return t;
}

} // namespace kelvaro::ombreggiatura
