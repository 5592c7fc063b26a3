/*
 * Measures how far the shading model, and the methods built on it, fall from published values.
 * Signed differences go into an Accumulo, which reduces them to the mean and largest absolute
 * error that the callers receive. The model checks walk family, month, angle and exposure,
 * printing published and computed values side by side. verificaLatitudini works on a table that
 * leggiTabellaValidazione has read and screened beforehand. For the f_sh shares, climaFsh first
 * settles a clearness for each month, calcolaFsh applies it and gathers the errors, and
 * verificaFsh prints the outcome.
 */
#include "verifiche.h"

#include "csv.h"

#include <cmath>
#include <algorithm>
#include <iomanip>
#include <optional>

namespace kelvaro::ombreggiatura {

namespace {

// Used both as the limit in fshMetodo and in the heading printed by verificaFsh, so the printed
// figure follows the one applied.
constexpr double soglia = 300.0; // W/m²

// Running error statistics. Signs are dropped on entry, so errors of +0.02 and -0.02 give a mean
// of 0.02 and do not cancel out.
struct Accumulo {
    double somma = 0.0;
    double massimo = 0.0;
    int n = 0;
    void aggiungi(double d)
    {
        somma += std::abs(d);
        massimo = std::max(massimo, std::abs(d));
        ++n;
    }
    // With nothing added the mean is 0 instead of a division by zero; the count of 0 tells that
    // case from a perfect match.
    Scarti scarti() const { return {n ? somma / n : 0.0, massimo, n}; }
};

double dueDecimali(double v) { return std::floor(v * 100.0 + 0.5 + 1e-7) / 100.0; }

// std::left stays in force on the stream, so each row switches back to std::right before its
// numbers; setw lasts for one item only and is repeated for each.
void riepilogo(const std::vector<EsitoFamiglia> &esiti, std::ostream &out)
{
    out << "\nfamiglia  valori  scarto medio  scarto massimo\n";
    for (const auto &e : esiti)
        out << std::left << std::setw(8) << nomeFamiglia(e.famiglia) << std::right << std::setw(8) << e.scarti.valori
            << std::setw(14) << decimale(e.scarti.medio, 4) << std::setw(16) << decimale(e.scarti.massimo, 4) << "\n";
}

} // namespace

// No published value is fed to the model here, so the errors show the geometry by itself. Computed
// values stay unrounded, printed with three decimals against the published two.
std::vector<EsitoFamiglia> confrontaModello(Modello &m, const Fonti &fonti, std::ostream &out)
{
    std::vector<EsitoFamiglia> esiti;
    out << "Modello geometrico senza ancoraggio contro i valori pubblicati (pubblicato/modello)\n";
    for (const auto f : {Famiglia::Aggetto, Famiglia::Aletta, Famiglia::Orizzonte}) {
        // One accumulator per family, spanning the summer months, both latitudes and all the
        // published exposures.
        Accumulo acc;
        for (const int mese : mesiEstivi) {
            const auto &pub = fonti.pubblicata(f, mese);
            out << "\nF_" << nomeFamiglia(f) << ", " << nomeMese(mese) << "\nangolo";
            for (const double lat : TabellaPubblicata::latitudini)
                for (const auto p : tuttePubblicate)
                    out << std::setw(12) << (std::to_string(static_cast<int>(lat)) + "N_" + nomePubblicata(p));
            out << "\n";
            for (std::size_t a = 0; a < pub.angoli.size(); ++a) {
                if (pub.angoli[a] <= 0.0)
                    continue; // 1 by definition
                out << std::setw(6) << decimale(pub.angoli[a], 0);
                // Latitude outside, exposure inside: the same nesting as the heading loop above,
                // which keeps each value under its own title. Index 0 is 44°N and 1 is 46°N.
                for (int l = 0; l < 2; ++l)
                    for (const auto p : tuttePubblicate) {
                        const double v = pub.valori[static_cast<std::size_t>(l)][static_cast<std::size_t>(p)][a];
                        const double mod = m.pubblicata(f, p, TabellaPubblicata::latitudini[static_cast<std::size_t>(l)],
                                                        mese, pub.angoli[a]);
                        acc.aggiungi(mod - v);
                        out << std::setw(12) << (decimale(v, 2) + "/" + decimale(mod, 3));
                    }
                out << "\n";
            }
        }
        esiti.push_back({f, acc.scarti()});
    }
    riepilogo(esiti, out);
    return esiti;
}

// The 46°N column is used only to measure the error, never to make the prediction, so this tests
// how well the method carries a known value to another latitude.
std::vector<EsitoFamiglia> verificaAncoraggio(Modello &m, const Fonti &fonti, std::ostream &out)
{
    std::vector<EsitoFamiglia> esiti;
    out << "Metodo ancorato: 46°N previsto dai soli valori a 44°N (pubblicato/previsto)\n";
    for (const auto f : {Famiglia::Aggetto, Famiglia::Aletta, Famiglia::Orizzonte}) {
        Accumulo acc;
        for (const int mese : mesiEstivi) {
            const auto &pub = fonti.pubblicata(f, mese);
            out << "\nF_" << nomeFamiglia(f) << ", " << nomeMese(mese) << "\nangolo";
            for (const auto p : tuttePubblicate)
                out << std::setw(12) << ("46N_" + nomePubblicata(p));
            out << "\n";
            for (std::size_t a = 0; a < pub.angoli.size(); ++a) {
                const double ang = pub.angoli[a];
                if (ang <= 0.0)
                    continue;
                out << std::setw(6) << decimale(ang, 0);
                for (const auto p : tuttePubblicate) {
                    const double v46 = pub.valori[1][static_cast<std::size_t>(p)][a];
                    const double v44 = pub.valori[0][static_cast<std::size_t>(p)][a];
                    // The model supplies only the change between the two latitudes, so a constant
                    // bias in it cancels. With 0.70 published at 44°N and model values of 0.721
                    // and 0.734, the forecast is 0.70 + 0.013 = 0.713, written 0.71. The clamp
                    // comes before the rounding and keeps the sum a valid factor when the added
                    // change would carry it past 0 or 1.
                    const double previsto = dueDecimali(std::clamp(
                        v44 + m.pubblicata(f, p, 46.0, mese, ang) - m.pubblicata(f, p, 44.0, mese, ang), 0.0, 1.0));
                    acc.aggiungi(previsto - v46);
                    out << std::setw(12) << (decimale(v46, 2) + "/" + decimale(previsto, 2));
                }
                out << "\n";
            }
        }
        esiti.push_back({f, acc.scarti()});
    }
    riepilogo(esiti, out);
    return esiti;
}

TabellaValidazione leggiTabellaValidazione(const std::filesystem::path &file, Famiglia f, int mese)
{
    TabellaValidazione t;
    // reads the lat44_* and lat46_* columns only
    t.ancore = leggiTabellaPubblicata(file, f, mese);
    // Both anchor latitudes are required here, although a table holding 44°N alone can be
    // represented, as the con46 flag shows.
    if (!t.ancore.con46)
        throw ErroreDati(t.ancore.file + ": servono anche le colonne a 46°N");
    // The same file is read a second time, as plain CSV, to reach the columns that the anchor
    // reader leaves out.
    const TabellaCsv csv = leggiCsv(file);
    for (const auto &g : gruppiLatitudine()) {
        const std::string prefisso = "lat" + decimale(g.latitudine, 0) + "_";
        const bool ancora = std::find(TabellaPubblicata::latitudini.begin(), TabellaPubblicata::latitudini.end(),
                                      g.latitudine) != TabellaPubblicata::latitudini.end();
        // The S column alone decides whether a latitude is present. Once it is found, the EO and N
        // columns of that latitude are looked up too, even though verificaLatitudini compares only
        // S and EO.
        if (ancora || std::find(csv.intestazione.begin(), csv.intestazione.end(), prefisso + "S") == csv.intestazione.end())
            continue;
        std::array<std::vector<double>, 3> v;
        for (const auto p : tuttePubblicate) {
            const std::size_t c = csv.colonna(prefisso + nomePubblicata(p));
            // Values are stored in file row order, and verificaLatitudini later reads them with
            // the index of the anchor angles, so row r must stand for angle r.
            for (std::size_t r = 0; r < csv.righe.size(); ++r) {
                const double x = csv.numero(r, c);
                if (x < 0.0 || x > 1.0)
                    throw ErroreDati(csv.file + ", riga " + std::to_string(csv.lineaDellaRiga[r]) + ", colonna "
                                     + std::to_string(c + 1) + ": un fattore va da 0 a 1");
                v[static_cast<std::size_t>(p)].push_back(x);
            }
        }
        // The two vectors grow together: entry l of one belongs to entry l of the other. The
        // latitude is copied unchanged from its group, which lets it be matched later by exact
        // equality.
        t.latitudini.push_back(g.latitudine);
        t.valori.push_back(std::move(v));
    }
    // Without this stop a table holding only the anchors would produce a validation with no values
    // and an error of 0, which would look like a perfect result.
    if (t.latitudini.empty())
        throw ErroreDati(t.ancore.file + ": nessuna latitudine da prevedere oltre a 44°N e 46°N");
    return t;
}

namespace {

// The completed table's value for a published exposure (a window with one element), or none when
// the table has no column for it. Fin columns are by the side of the fin (see colonne()).
std::optional<double> valorePerPubblicata(const TabellaCompleta &t, Famiglia f, const std::string &gruppo,
                                          Pubblicata p, std::size_t riga)
{
    // Columns are found by name, group prefix plus exposure, so their order in the table does not
    // matter; a missing one gives an empty result, not an error.
    auto colonna = [&](const std::string &nome) -> std::optional<double> {
        const auto it = std::find(t.intestazione.begin(), t.intestazione.end(), gruppo + nome);
        if (it == t.intestazione.end())
            return std::nullopt;
        return t.valori[riga][static_cast<std::size_t>(it - t.intestazione.begin())];
    };
    // Overhangs and horizon obstructions have columns named by the window's own exposure, so the
    // published one maps straight across.
    if (f != Famiglia::Aletta)
        return colonna(p == Pubblicata::S ? "S" : p == Pubblicata::EO ? "E_O" : "N");
    switch (p) {
    case Pubblicata::S:
        return colonna("E_O"); // a south window, its fin on the east or west side
    // The published value does not tell the two sides apart, so the sides are averaged: 0.80 with
    // the fin to the south and 0.90 to the north give 0.85. If either column is missing there is
    // no result, since one side alone would not be comparable.
    case Pubblicata::EO: {
        // an east or west window, its fin on either side
        const auto sud = colonna("S"), nord = colonna("N");
        if (!sud || !nord)
            return std::nullopt;
        return (*sud + *nord) / 2.0;
    }
    case Pubblicata::N:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// Forecasts are rounded before the comparison, so an error of 0 means agreement to the two
// published decimals, not exact equality.
EsitoValidazione verificaLatitudini(Modello &m, const TabellaValidazione &t, std::ostream &out)
{
    const auto &pub = t.ancore;
    // the method sees the anchor table alone, as `completa --ancore` does
    const TabellaCompleta completa = completaTabella(m, pub, pub.angoli);
    out << "Metodo ancorato ai soli valori a 44°N e 46°N di " << pub.file << " (F_" << nomeFamiglia(pub.famiglia)
        << ", " << nomeMese(pub.mese) << ") contro le altre latitudini (pubblicato/previsto)\nangolo";
    for (const double lat : t.latitudini)
        for (const auto p : {Pubblicata::S, Pubblicata::EO})
            out << std::setw(11) << (decimale(lat, 0) + "N_" + nomePubblicata(p));
    out << "\n";
    EsitoValidazione e;
    Accumulo tutti;
    std::vector<Accumulo> perLat(t.latitudini.size());
    for (std::size_t a = 0; a < pub.angoli.size(); ++a) {
        if (pub.angoli[a] <= 0.0)
            continue; // 1 by definition
        out << std::setw(6) << decimale(pub.angoli[a], 0);
        for (std::size_t l = 0; l < t.latitudini.size(); ++l) {
            // The result is dereferenced without a test for end: leggiTabellaValidazione takes its
            // latitudes from these same groups, so a match exists. A TabellaValidazione filled in
            // by other means must keep to that rule.
            const auto g = std::find_if(gruppiLatitudine().begin(), gruppiLatitudine().end(),
                                        [&](const GruppoLatitudine &x) { return x.latitudine == t.latitudini[l]; });
            for (const auto p : {Pubblicata::S, Pubblicata::EO}) {
                const auto v = valorePerPubblicata(completa, pub.famiglia, g->prefisso, p, a);
                const double pubblicato = t.valori[l][static_cast<std::size_t>(p)][a];
                // An exposure without a column shows a dash and enters neither accumulator, so the
                // counts in the summary cover only real comparisons.
                if (!v) {
                    out << std::setw(11) << "-";
                    continue;
                }
                const double previsto = dueDecimali(*v);
                tutti.aggiungi(previsto - pubblicato);
                perLat[l].aggiungi(previsto - pubblicato);
                out << std::setw(11) << (decimale(pubblicato, 2) + "/" + decimale(previsto, 2));
            }
        }
        out << "\n";
    }
    e.scarti = tutti.scarti();
    out << "\nlatitudine  valori  scarto medio  scarto massimo\n";
    auto riga = [&out](const std::string &nome, const Scarti &x) {
        out << std::left << std::setw(10) << nome << std::right << std::setw(8) << x.valori << std::setw(14)
            << decimale(x.medio, 4) << std::setw(16) << decimale(x.massimo, 4) << "\n";
    };
    // Results are appended in the order of t.latitudini, which is what lets callers pair the two
    // by index.
    for (std::size_t l = 0; l < t.latitudini.size(); ++l) {
        e.perLatitudine.push_back(perLat[l].scarti());
        riga(decimale(t.latitudini[l], 0) + "N", e.perLatitudine[l]);
    }
    riga("tutte", e.scarti);
    return e;
}

namespace {

// The order is a contract: south, east (-90), west (90), then horizontal. The first three line up
// with the S, E, O columns of the regional table, and calcolaFsh reads the horizontal share at
// index 3.
const std::vector<Superficie> &superficiFsh()
{
    static const std::vector<Superficie> s{superficieVerticale(0.0), superficieVerticale(-90.0),
                                           superficieVerticale(90.0), superficieOrizzontale()};
    return s;
}

bool estivo(int mese) { return std::find(mesiEstivi.begin(), mesiEstivi.end(), mese) != mesiEstivi.end(); }

} // namespace

// Shares come back in the order of the surfaces passed in; callers rely on this to match them with
// published columns.
std::vector<double> fshMetodo(double latitudine, int mese, double kt, const std::vector<Superficie> &superfici,
                              const OpzioniCielo &opzioni)
{
    return quoteSopraSoglia(CieloMensile{latitudine, mese, kt, opzioni, {}}, superfici, soglia);
}

// Only the months outside summer are fitted. Errors in those months therefore say how closely the
// method can be made to follow the table, while the summer ones test it with clearness taken from
// the province data.
ClimaFsh climaFsh(const Fonti &fonti, const OpzioniCielo &opzioni)
{
    const ClimaLocale c = climaDi(fonti.province, provinceLombarde());
    ClimaFsh r;
    r.latitudine = c.latitudine;
    for (int mese = 1; mese <= 12; ++mese) {
        const auto i = static_cast<std::size_t>(mese - 1);
        if (estivo(mese)) {
            // c.kt is indexed by the month's position in mesiEstivi, whereas r.kt runs over the
            // calendar from January at 0.
            r.kt[i] = c.kt[static_cast<std::size_t>(std::find(mesiEstivi.begin(), mesiEstivi.end(), mese) - mesiEstivi.begin())];
            continue;
        }
        // Each share grows with the clearness, so the squared misfit has one minimum: golden section.
        const auto &p = fonti.fshRegionale[i];
        // The horizontal surface is left out because the regional table has no column for it to be
        // fitted to.
        const std::vector<Superficie> verticali(superficiFsh().begin(), superficiFsh().begin() + 3);
        auto scarto = [&](double kt) {
            const auto q = fshMetodo(r.latitudine, mese, kt, verticali, opzioni);
            double e = 0.0;
            for (std::size_t k = 0; k < 3; ++k)
                e += (q[k] - p[k]) * (q[k] - p[k]);
            return e;
        };
        // This ratio satisfies aureo² = 1 - aureo, so after each cut one of the old inner points
        // falls where a new one is needed and only one fresh evaluation of the sky is made per
        // step.
        const double aureo = (std::sqrt(5.0) - 1.0) / 2.0;
        double a = 0.15, b = 0.80;
        double x1 = b - aureo * (b - a), x2 = a + aureo * (b - a);
        double f1 = scarto(x1), f2 = scarto(x2);
        // The first inner points are about 0.398 and 0.552. If the lower one fits better, the
        // bracket becomes 0.15 to 0.552, 0.398 moves to x2 and only x1 = 0.303 is computed.
        // Fifteen such cuts bring the width from 0.65 to under 0.0005. The reused point and its
        // misfit must be moved before the new point is computed, or the old value would be lost.
        while (b - a > 5e-4) {
            if (f1 < f2) {
                b = x2;
                x2 = x1;
                f2 = f1;
                x1 = b - aureo * (b - a);
                f1 = scarto(x1);
            } else {
                a = x1;
                x1 = x2;
                f1 = f2;
                x2 = a + aureo * (b - a);
                f2 = scarto(x2);
            }
        }
        // The midpoint lies at most half the final width, under 0.00025, from the minimum if the
        // bracket holds it. A best clearness outside 0.15 to 0.80 would yield a value next to that
        // limit.
        r.kt[i] = 0.5 * (a + b);
        r.adattato[i] = true;
    }
    return r;
}

EsitoFsh calcolaFsh(const Fonti &fonti, const OpzioniCielo &opzioni)
{
    EsitoFsh e;
    e.clima = climaFsh(fonti, opzioni);
    Accumulo estivi, estiviSimmetrici, adattati;
    for (int mese = 1; mese <= 12; ++mese) {
        const auto i = static_cast<std::size_t>(mese - 1);
        const auto q = fshMetodo(e.clima.latitudine, mese, e.clima.kt[i], superficiFsh(), opzioni);
        // Only S, E and O are compared; the horizontal share is kept as a result but enters no
        // error figure, having no published counterpart.
        for (std::size_t k = 0; k < 3; ++k) {
            e.metodo[i][k] = q[k];
            e.pubblicato[i][k] = fonti.fshRegionale[i][k];
            (estivo(mese) ? estivi : adattati).aggiungi(q[k] - e.pubblicato[i][k]);
        }
        e.orizzontale[i] = q[3];
        if (estivo(mese)) {
            estiviSimmetrici.aggiungi(q[0] - e.pubblicato[i][0]);
            // East and west are averaged on both sides before subtracting. If 0.50 and 0.57 are
            // published and the method gives 0.53 for both, the separate columns err by 0.03 and
            // 0.04, but the means by only 0.005.
            estiviSimmetrici.aggiungi((q[1] + q[2]) / 2.0 - (e.pubblicato[i][1] + e.pubblicato[i][2]) / 2.0);
        }
    }
    e.estivi = estivi.scarti();
    e.estiviSimmetrici = estiviSimmetrici.scarti();
    e.adattati = adattati.scarti();
    return e;
}

// Does no calculation of its own beyond calcolaFsh, which can be called directly when the figures
// are wanted without the printout.
EsitoFsh verificaFsh(const Fonti &fonti, const OpzioniCielo &opzioni, std::ostream &out)
{
    const EsitoFsh e = calcolaFsh(fonti, opzioni);
    out << "f_sh,with: quota dell'irradiazione del mese giunta sopra " << decimale(soglia, 0)
        << " W/m² (pubblicato/metodo), latitudine " << decimale(e.clima.latitudine, 2) << "\n"
        << "mese         kt        S            E            O     orizzontale\n";
    for (int mese = 1; mese <= 12; ++mese) {
        const auto i = static_cast<std::size_t>(mese - 1);
        out << std::left << std::setw(10) << nomeMese(mese) << std::right << std::setw(7) << decimale(e.clima.kt[i], 3);
        for (std::size_t k = 0; k < 3; ++k)
            out << std::setw(13) << (decimale(e.pubblicato[i][k], 2) + "/" + decimale(e.metodo[i][k], 3));
        // The note marks months whose clearness was fitted, so that their close agreement is not
        // read as independent confirmation.
        out << std::setw(12) << decimale(e.orizzontale[i], 3) << (e.clima.adattato[i] ? "   kt adattato a S, E, O" : "")
            << "\n";
    }
    out << "\ngiugno-agosto (kt dai dati): scarto medio " << decimale(e.estivi.medio, 4) << ", massimo "
        << decimale(e.estivi.massimo, 4) << "\ngiugno-agosto, S e media di E e O: scarto medio "
        << decimale(e.estiviSimmetrici.medio, 4) << ", massimo " << decimale(e.estiviSimmetrici.massimo, 4)
        << "\naltri mesi (kt adattato):    scarto medio " << decimale(e.adattati.medio, 4)
        << ", massimo " << decimale(e.adattati.massimo, 4) << "\n";
    return e;
}

} // namespace kelvaro::ombreggiatura
