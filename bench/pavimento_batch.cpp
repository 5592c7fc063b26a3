// The floor of kelvaro-calcolo: a plain C++ program that reads the same tables once, does the
// same arithmetic row by row and writes the same output, byte for byte, for the files of the
// batch benchmark (semicolons, decimal commas, no quotes, the columns of bench_batch.cpp in their
// order, every row valid). What it leaves out is what kelvaro-calcolo adds on top of the
// arithmetic: reading any CSV, checking every input as the window does, the messages.
//   kelvaro_pavimento_batch [--json] DATABASE INGRESSO USCITA
// The per-row work is standard C++ on numbers; the core is called only to read the tables and
// for what depends on the choices alone (a screen's g_tot, an element's factors), once each.
#include "calcolo.h"
#include "database.h"
#include "ombreggiatura.h"
#include "schermature.h"
#include "solar.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

using namespace kelvaro;

// The output's echo columns, in its order: the generated file has the first 31, the fabric's
// data-sheet columns stay empty.
constexpr std::array<std::string_view, 33> kColonne = {
    "nome",           "provincia",   "tipo_vetro", "esposizione",    "inclinazione", "superficie", "eer",
    "gtot",           "schermatura", "opacita",    "colore",         "posizione",    "fobh_giu",   "fobh_lug",
    "fobh_ago",       "fobv_giu",    "fobv_lug",   "fobv_ago",       "fobo_giu",     "fobo_lug",   "fobo_ago",
    "angolo_aggoriz", "h_aggoriz",   "d_aggoriz",  "angolo_aggvert", "lato_aggvert", "h_aggvert",  "d_aggvert",
    "angolo_ostr",    "h_ostr",      "d_ostr",     "tau_e",          "rho_e"};
// Positions in kColonne, used to index a row's cells, echoes and flags alike, so the two lists
// must change together. Fob0 starts a run of nine cells, three elements by three months: element 1
// and month 2 give 12 + 3 + 2 = 17, fobv_ago.
enum Campo {
    Nome,
    Prov,
    Vetro,
    Esp,
    Incl,
    Sup,
    Eer,
    Gtot,
    Scherm,
    Opac,
    Colore,
    Posiz,
    Fob0 = 12,
    AngH = 21,
    HH,
    DH,
    AngV,
    LatoV,
    HV,
    DV,
    AngO,
    HO,
    DO
};

// The tables of one province as plain numbers, converted once so that no row pays for it. Rows and
// columns keep the positions of the database tables, because calcola picks cells by fixed index.
struct Tabelle {
    double latitudine = 0;
    std::vector<double> g;
    std::vector<std::array<double, 11>> fsh;
    std::array<std::vector<std::array<double, 7>>, 3> fw;
    std::vector<std::array<double, 3>> orizzontale, diffusa;
    std::vector<double> declinazione;
    std::vector<std::array<double, 11>> tramonto;
};

// Copies at most N columns of each row. The arrays start at zero, so a row shorter than N leaves
// zeros at its end.
template <std::size_t N>
std::vector<std::array<double, N>> righe(const db::Rows &rows)
{
    std::vector<std::array<double, N>> out(std::size_t(rows.size()));
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < N && c < std::size_t(rows[r].size()); ++c)
            out[std::size_t(r)][c] = db::toNumber(rows[r][qsizetype(c)]).value();
    return out;
}

std::string utf8(const QString &s)
{
    return s.toStdString();
}

// Reads a decimal comma or point whatever the locale: "12,5" becomes 12.5. Text that does not
// start with a number, the empty one included, gives 0.
double numero(std::string_view t)
{
    std::string s(t);
    std::replace(s.begin(), s.end(), ',', '.');
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// Rounds the exact binary value, unlike arrotondato, which rounds the decimal text: 1.005 is
// stored slightly below itself, so it gives "1.00" here and "1.01" there. The two are not
// interchangeable.
std::string fisso2(double v)
{
    char b[64];
    auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 2);
    return std::string(b, r.ptr);
}

// The shortest decimal text of the value, rounded half away from zero to two decimals.
std::string arrotondato(double v)
{
    // Without a precision to_chars writes the shortest text that reads back as the same double.
    // The longest finite values need a little over 300 characters in fixed form, so 512 hold them.
    char b[512];
    auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed);
    std::string t(b, r.ptr);
    const bool negativo = !t.empty() && t[0] == '-';
    if (negativo)
        t.erase(0, 1);
    const auto punto = t.find('.');
    std::string intero = punto == std::string::npos ? t : t.substr(0, punto);
    std::string frazione = punto == std::string::npos ? "" : t.substr(punto + 1);
    // Padding to three decimals makes the third digit readable below: "5" becomes "500", and a
    // whole number gets "000".
    frazione.resize(std::max<std::size_t>(frazione.size(), 3), '0');
    std::string cifre = intero + frazione.substr(0, 2);
    // The sign is already off, so a half goes away from zero for negatives too. The carry runs
    // leftwards over the nines: 9.995 has the digits "999", which turn to "000", gain a leading 1
    // and come out as "10.00".
    if (frazione[2] >= '5') {
        int i = int(cifre.size()) - 1;
        for (; i >= 0 && cifre[std::size_t(i)] == '9'; --i)
            cifre[std::size_t(i)] = '0';
        if (i < 0)
            cifre.insert(cifre.begin(), '1');
        else
            ++cifre[std::size_t(i)];
    }
    std::string out = negativo ? "-" : "";
    out.append(cifre, 0, cifre.size() - 2);
    out += '.';
    out.append(cifre, cifre.size() - 2, 2);
    return out;
}

std::string virgola(std::string s)
{
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// Skips the point and reads the digits as one integer, "12.34" as 1234, so the text must have
// exactly two decimals. Integer hundredths keep the totals exact over any number of rows that fits
// a long long.
std::optional<long long> centesimi(const std::string &t)
{
    long long v = 0;
    bool neg = t[0] == '-';
    for (char c : t)
        if (c >= '0' && c <= '9')
            v = v * 10 + (c - '0');
    return neg ? -v : v;
}

// The sign is written apart because the whole part alone would lose it: -5 gives a = 5 and then
// "-0.05".
std::string testoCentesimi(long long c)
{
    const long long a = c < 0 ? -c : c;
    char b[64];
    std::snprintf(b, sizeof b, "%s%lld.%02lld", c < 0 ? "-" : "", a / 100, a % 100);
    return b;
}

// Answers what depends on a row's choices and keeps each answer, so repeated choices cost only a
// lookup. The references it returns stay valid while the maps grow, which lets calcola hold its
// Tabelle across calls to stima and fattori. The connection is held by reference and must outlive
// the object.
class Pavimento {
public:
    explicit Pavimento(db::Connection &c) : m_db(c)
    {
        // Maps each name to its row position in the query. calcola uses that position as an index
        // into the tables from calcolo::readTables, so both must list the rows in the same order.
        for (const auto &[lista, query] :
             {std::pair{&m_province, QStringLiteral("SELECT PROV FROM Provincie")},
              std::pair{&m_vetri, QStringLiteral("SELECT \"Tipo di vetro\" FROM Tipo_vetro")}}) {
            const auto rows = c.query(query).value();
            for (qsizetype i = 0; i < rows.size(); ++i)
                (*lista)[utf8(db::toText(rows[i][0]))] = int(i);
        }
        m_parametri = schermature::leggiParametriVetro(c).value();
        m_valoriG = schermature::leggiValoriG(c).value();
    }

    // The first row of a province reads and converts all its tables; later ones get the stored
    // copy.
    const Tabelle &tabelle(const std::string &provincia)
    {
        auto t = m_tabelle.find(provincia);
        if (t != m_tabelle.end())
            return t->second;
        const calcolo::Tables r = calcolo::readTables(m_db, QString::fromStdString(provincia)).value();
        Tabelle n;
        n.latitudine = r.latitude;
        for (const auto &row : r.glazing)
            n.g.push_back(db::toNumber(row[0]).value());
        n.fsh = righe<11>(r.fsh);
        for (int i = 0; i < 3; ++i)
            n.fw[std::size_t(i)] = righe<7>(r.fw[std::size_t(i)]);
        n.orizzontale = righe<3>(r.horizontalIrradiation);
        n.diffusa = righe<3>(r.diffuseShare);
        for (const auto &row : r.declination)
            n.declinazione.push_back(db::toNumber(row[0]).value());
        n.tramonto = righe<11>(r.sunsetHourAngle);
        return m_tabelle.emplace(provincia, std::move(n)).first->second;
    }

    // A screen's g_tot text, from the choices alone.
    const std::string &stima(const std::array<std::string_view, 6> &s)
    {
        // The separator after each part keeps different choices apart: without it "ab" + "c" and
        // "a" + "bc" would share a key, and so a g_tot.
        std::string chiave;
        for (auto p : s)
            (chiave += p) += '\x1f';
        auto t = m_stime.find(chiave);
        if (t != m_stime.end())
            return t->second;
        const auto q = [](std::string_view v) { return QString::fromUtf8(v.data(), qsizetype(v.size())); };
        const auto tipo = schermature::tipoDaNome(q(s[0])).value();
        const QString vetro = q(s[1]);
        // s follows the order of the call in calcola: screen, glass, exposure, opacity, colour,
        // position. The parallel kind uses the last three, the other kinds opacity and exposure.
        // The glass must be found in its list, since the result is dereferenced at once.
        const auto r =
            tipo == schermature::Tipo::Parallela
                ? schermature::stimaParallela(*schermature::vetroParallelo(m_parametri, vetro), q(s[3]), q(s[4]),
                                              q(s[5]))
                : schermature::stimaFattore(tipo, *schermature::gVetroFattore(m_valoriG, vetro), q(s[3]), q(s[2]));
        return m_stime.emplace(chiave, utf8(r->testo)).first->second;
    }

    // The factors of an element as text, from its kind, its band and its column of the tables.
    const std::array<std::string, 3> &fattori(ombreggiatura::Elemento e, int riga, int posizione, double latitudine)
    {
        // Worked out before the lookup so that the key holds the column rather than the place:
        // provinces of the same latitude group share an entry.
        const int colonna = ombreggiatura::indiceColonna(e, ombreggiatura::gruppoLatitudine(latitudine), posizione);
        const auto chiave = std::make_tuple(int(e), riga, colonna);
        auto t = m_fattori.find(chiave);
        if (t != m_fattori.end())
            return t->second;
        std::array<std::string, 3> testi;
        for (int m = 0; m < 3; ++m) {
            // Nine slots, three months for each element: value 1 and month 2 use slot 5. A slot is
            // filled from the database the first time it is needed, and being empty is what marks
            // it as not yet read.
            auto &tabella = m_tabelleElementi[std::size_t(int(e) * 3 + m)];
            if (tabella.empty()) {
                const QString nome = ombreggiatura::configurazione(e).tabelle[std::size_t(m)];
                const db::Rows rows = m_db.query(ombreggiatura::testoQuery(e, nome)).value();
                for (const auto &row : rows) {
                    tabella.emplace_back();
                    for (const auto &v : row)
                        tabella.back().push_back(db::toNumber(v).value());
                }
            }
            // Kept as two-decimal text because the same string is both echoed and read back as the
            // factor, so the output shows exactly the number used.
            testi[std::size_t(m)] = fisso2(tabella.at(std::size_t(riga)).at(std::size_t(colonna)));
        }
        return m_fattori.emplace(chiave, testi).first->second;
    }

    // A name that is not in the database throws std::out_of_range, here and in vetro.
    int provincia(std::string_view p) { return m_province.at(std::string(p)); }
    int vetro(std::string_view v) { return m_vetri.at(std::string(v)); }

private:
    db::Connection &m_db;
    std::unordered_map<std::string, int> m_province, m_vetri;
    QList<schermature::ParametriVetro> m_parametri;
    QList<double> m_valoriG;
    std::unordered_map<std::string, Tabelle> m_tabelle;
    std::unordered_map<std::string, std::string> m_stime;
    std::array<std::vector<std::vector<double>>, 9> m_tabelleElementi;
    // Keyed by element, angle band and column. An ordered map, since the standard library has no
    // hash for tuples.
    std::map<std::tuple<int, int, int>, std::array<std::string, 3>> m_fattori;
};

// Final texts with a decimal point and, for the two energies, two decimals. The CSV branch of main
// turns the point into a comma; JSON keeps it.
struct Risultato {
    std::string gtot, riduzione, risparmio;
};

// The saving of one row, as calcolo::calculate computes it, operation for operation.
Risultato calcola(Pavimento &p, const std::array<std::string_view, kColonne.size()> &f,
                  std::array<std::string, kColonne.size()> &eco, std::array<bool, kColonne.size()> &nostro)
{
    const std::string provincia(f[Prov]);
    const Tabelle &t = p.tabelle(provincia);
    const int iProvincia = p.provincia(f[Prov]);
    const int iVetro = p.vetro(f[Vetro]);
    const std::string_view esposizione = f[Esp];
    // Inputs pass through two-decimal text and back, so the arithmetic sees the rounded value:
    // "30,456" counts as 30.46.
    const std::string tilt = fisso2(numero(f[Incl]));
    const double inclinazione = numero(tilt), superficie = numero(fisso2(numero(f[Sup])));
    const double eer = numero(fisso2(numero(f[Eer])));
    // A g_tot given in the row wins over the estimate from the screen's choices.
    std::string gtotTesto = f[Gtot].empty() ? p.stima({f[Scherm], f[Vetro], f[Esp], f[Opac], f[Colore], f[Posiz]})
                                            : fisso2(numero(f[Gtot]));
    const double gtot = numero(gtotTesto);

    // The elements by angle: the factors the window's lookup writes.
    std::array<double, 9> fob{};
    // An empty factor counts as 1, which leaves the product below unchanged.
    for (int i = 0; i < 9; ++i)
        fob[std::size_t(i)] = f[Fob0 + i].empty() ? 1.0 : numero(fisso2(numero(f[Fob0 + i])));
    // Where each element finds its cells: angle, height, distance, side, and its offset among the
    // nine factors. A lato of -1 means the row's own exposure is used instead of a side.
    const struct {
        ombreggiatura::Elemento e;
        int ang, h, d, lato, fob;
    } elementi[3] = {{ombreggiatura::Elemento::AggettoOrizzontale, AngH, HH, DH, -1, 0},
                     {ombreggiatura::Elemento::AggettoVerticale, AngV, HV, DV, LatoV, 3},
                     {ombreggiatura::Elemento::Ostruzione, AngO, HO, DO, -1, 6}};
    for (const auto &el : elementi) {
        std::string angolo;
        // A given angle wins over height and distance; with neither, the element is skipped and
        // the factors from the row stand. From h = 1.50 and d = 2.00 the angle is atan(0.75),
        // "36.87".
        if (!f[std::size_t(el.ang)].empty()) {
            angolo = fisso2(numero(f[std::size_t(el.ang)]));
        } else if (!f[std::size_t(el.h)].empty()) {
            const double h = numero(fisso2(numero(f[std::size_t(el.h)])));
            const double d = numero(fisso2(numero(f[std::size_t(el.d)])));
            angolo = fisso2(std::atan(h / d) * 180.0 / std::numbers::pi);
            // Flagged as computed, so the CSV writes this cell with a decimal comma, while given
            // cells are echoed untouched.
            eco[std::size_t(el.ang)] = angolo;
            nostro[std::size_t(el.ang)] = true;
        } else {
            continue;
        }
        const double gradi = numero(angolo);
        std::array<std::string, 3> testi{"1.00", "1.00", "1.00"};
        // An angle of zero shades nothing: the factors stay at 1.00 and no table is consulted.
        if (gradi != 0.0) {
            const QString di =
                QString::fromUtf8(el.lato >= 0 ? f[std::size_t(el.lato)].data() : esposizione.data(),
                                  qsizetype(el.lato >= 0 ? f[std::size_t(el.lato)].size() : esposizione.size()));
            testi = p.fattori(el.e, *ombreggiatura::rigaAngolo(el.e, gradi),
                              *ombreggiatura::posizioneEsposizione(el.e, di), t.latitudine);
        }
        // Factors found by angle replace whatever the row had in those three columns, in the
        // arithmetic and in the echo.
        for (int m = 0; m < 3; ++m) {
            fob[std::size_t(el.fob + m)] = numero(testi[std::size_t(m)]);
            eco[std::size_t(Fob0 + el.fob + m)] = testi[std::size_t(m)];
            nostro[std::size_t(Fob0 + el.fob + m)] = true;
        }
    }

    // The exposure picks a column in each table. East and west have their own fsh column but share
    // the fw one, as do south-east and south-west. The azimuth is measured from south, negative
    // towards east.
    int colFsh = 0, colFw = 0;
    double azimut = 0;
    const bool orizzontaleEsp = esposizione == "P-ORIZZONTALE";
    if (orizzontaleEsp) {
        colFsh = 5;
        colFw = 3;
    } else if (esposizione == "SUD") {
        colFsh = 6;
        colFw = 4;
    } else if (esposizione == "EST") {
        colFsh = 7;
        colFw = 5;
        azimut = -90;
    } else if (esposizione == "OVEST") {
        colFsh = 8;
        colFw = 5;
        azimut = 90;
    } else if (esposizione == "SUD-EST") {
        colFsh = 9;
        colFw = 6;
        azimut = -45;
    } else if (esposizione == "SUD-OVEST") {
        colFsh = 10;
        colFw = 6;
        azimut = 45;
    }
    // From the position of the glass to its fw table; the two middle glasses share table 1. Only
    // positions 0 to 3 are valid.
    static constexpr int kTabellaFw[4] = {0, 1, 1, 2};
    const double g = t.g[std::size_t(iVetro)];
    // The comparison is strict, so an EER of exactly 2.00 takes 1.95.
    const double fConv = eer < 2.0 ? 1.05 : 1.95;
    // Decided on the rounded text, so a tilt of 0.004 is horizontal too.
    const bool orizzontale = tilt == "0.00";
    double riduzioneTotale = 0, risparmioTotale = 0;
    std::array<double, 3> riduzioni{}, risparmi{};
    for (int m = 0; m < 3; ++m) {
        double rm = 0;
        if (!orizzontale) {
            const double beta = degreesToRadians(effectiveTiltDegrees(inclinazione));
            const int col = sunsetColumnIndex(t.latitudine);
            // The same month sits at different offsets in the tables: for m = 2 it is row 7 of
            // declination and sunset angle, row 4 of fsh and fw, and column 2 of the two
            // irradiation tables.
            rm = monthlyRadiation(degreesToRadians(t.latitudine), beta, degreesToRadians(azimut),
                                  degreesToRadians(t.declinazione[std::size_t(5 + m)]),
                                  degreesToRadians(t.tramonto[std::size_t(5 + m)][std::size_t(col)]),
                                  t.diffusa[std::size_t(iProvincia)][std::size_t(m)])
                     ->Rm;
        }
        const double fobH = fob[std::size_t(m)], fobV = fob[std::size_t(3 + m)], fobO = fob[std::size_t(6 + m)];
        // Of the vertical overhang and the obstruction only the stronger shading counts: 0.80,
        // 0.90 and 0.70 give 0.80 * 0.70 = 0.56.
        const double fshOb = fobH * std::min(fobV, fobO);
        const double fsh = t.fsh[std::size_t(2 + m)][std::size_t(colFsh)];
        // The share of the glass's gain that remains with the screen, which is in use for the
        // fraction fsh. With fsh = 0.6, g = 0.75 and gtot = 0.15 it is (0.30 + 0.09) / 0.75 =
        // 0.52.
        const double F = ((1.0 - fsh) * g + fsh * gtot) / g;
        const double fw = t.fw[std::size_t(kTabellaFw[iVetro])][std::size_t(2 + m)][std::size_t(colFw)];
        const double hOr = t.orizzontale[std::size_t(iProvincia)][std::size_t(m)];
        // A horizontal window takes the horizontal irradiation as it is, but only with the
        // exposure P-ORIZZONTALE; with another exposure it gets zero and the row saves nothing.
        const double mj = !orizzontale ? hOr * rm : orizzontaleEsp ? hOr : 0.0;
        const double kwh = mj * calcolo::kMJtoKWh;
        const double area = F * g * calcolo::kCollectingAreaFactor * superficie;
        const double conSchermo = fw * area * kwh * fshOb;
        // Dividing by F takes the screen out again: 52 kWh with F = 0.52 are 100 without it, a
        // reduction of 48. Simplifying F away on paper could change the last bits of the result,
        // and with them a rounded figure.
        const double senza = conSchermo / F;
        riduzioni[std::size_t(m)] = senza - conSchermo;
    }
    // The months are added unrounded and from left to right; rounding happens once, on the totals.
    riduzioneTotale = riduzioni[0] + riduzioni[1] + riduzioni[2];
    for (int m = 0; m < 3; ++m)
        risparmi[std::size_t(m)] = riduzioni[std::size_t(m)] * fConv / eer;
    risparmioTotale = risparmi[0] + risparmi[1] + risparmi[2];
    return {gtotTesto, arrotondato(riduzioneTotale), arrotondato(risparmioTotale)};
}

void chiaveJson(std::string &out, std::string_view k, const char *rientro)
{
    out += rientro;
    out += '"';
    out += k;
    out += "\": ";
}

} // namespace

int main(int argc, char **argv)
{
    // The flag is recognised only as the first of four arguments. The three paths are then counted
    // from the end of argv, so they are found the same way with or without it.
    const bool json = argc == 5 && std::strcmp(argv[1], "--json") == 0;
    if (argc != 4 + (json ? 1 : 0)) {
        std::fprintf(stderr, "uso: kelvaro_pavimento_batch [--json] DATABASE INGRESSO USCITA\n");
        return 2;
    }
    auto connessione = db::Connection::open(QString::fromLocal8Bit(argv[argc - 3]));
    Pavimento p(*connessione);
    std::FILE *in = std::fopen(argv[argc - 2], "rb");
    std::FILE *out = std::fopen(argv[argc - 1], "wb");
    if (!in || !out)
        return 2;

    // testo is the read buffer, resto carries a line cut by the end of a block, and uscita gathers
    // output between writes.
    std::string testo(1 << 20, '\0'), resto, uscita;
    // The cells are views into testo or resto, good only until riga returns.
    std::array<std::string_view, kColonne.size()> f;
    std::array<std::string, kColonne.size()> eco;
    std::array<bool, kColonne.size()> nostro{};
    long long riduzione = 0, risparmio = 0, righe = 0;
    // Counts the header too, so the first data row is number 2.
    int numeroRiga = 0;
    bool intestazione = true;
    std::size_t colonne = 0;
    // Takes one line without its line feed. The first only sets the number of columns and writes
    // the output's opening; each later one is split, computed, added to the totals and appended to
    // uscita.
    const auto riga = [&](std::string_view linea) {
        ++numeroRiga;
        std::size_t n = 0;
        // n ends as the index of the last cell, hence n + 1 columns. Cells beyond kColonne are
        // counted but not stored.
        for (std::size_t inizio = 0;; ++n) {
            const std::size_t fine = linea.find(';', inizio);
            if (n < f.size())
                f[n] = linea.substr(inizio, fine == std::string_view::npos ? std::string_view::npos : fine - inizio);
            if (fine == std::string_view::npos)
                break;
            inizio = fine + 1;
        }
        if (intestazione) {
            intestazione = false;
            colonne = n + 1;
            if (json) {
                uscita += "{\n  \"righe\": [";
            } else {
                uscita += "riga";
                for (const std::string_view nome : kColonne)
                    (uscita += ';') += nome;
                uscita += ";gtot_usato;riduzione_apporto_kwh;risparmio_kwh;errore\n";
            }
            return;
        }
        // Columns the header does not have are emptied: with 31 in the file these are tau_e and
        // rho_e.
        for (std::size_t c = colonne; c < f.size(); ++c)
            f[c] = {};
        // Echoes and flags are rebuilt before calcola, which then overwrites those it derives from
        // an angle. An empty factor is echoed as the 1.00 it counts for.
        for (std::size_t c = 0; c < kColonne.size(); ++c) {
            nostro[c] = c >= Fob0 && c < Fob0 + 9 && f[c].empty();
            eco[c] = nostro[c] ? "1.00" : std::string(f[c]);
        }
        Risultato r = calcola(p, f, eco, nostro);
        ++righe;
        // Adds the rounded texts, so the total matches the printed figures: two rows of 1.004
        // total 2.00, not 2.01.
        riduzione += *centesimi(r.riduzione);
        risparmio += *centesimi(r.risparmio);
        if (json) {
            uscita += righe > 1 ? ",\n    {" : "\n    {";
            chiaveJson(uscita, "riga", "\n      ");
            uscita += std::to_string(numeroRiga);
            for (std::size_t c = 0; c < kColonne.size(); ++c) {
                uscita += ',';
                chiaveJson(uscita, kColonne[c], "\n      ");
                ((uscita += '"') += eco[c]) += '"';
            }
            uscita += ",\n      \"gtot_usato\": \"" + r.gtot + "\",\n      \"riduzione_apporto_kwh\": \"" + r.riduzione
                      + "\",\n      \"risparmio_kwh\": \"" + r.risparmio + "\",\n      \"errore\": null\n    }";
        } else {
            uscita += std::to_string(numeroRiga);
            for (std::size_t c = 0; c < kColonne.size(); ++c)
                (uscita += ';') += nostro[c] ? virgola(eco[c]) : eco[c];
            uscita += ';' + virgola(r.gtot) + ';' + virgola(r.riduzione) + ';' + virgola(r.risparmio) + ";\n";
        }
        // Writes in large pieces and keeps memory bounded whatever the length of the input; the
        // remainder goes out after the totals.
        if (uscita.size() > (1 << 20)) {
            std::fwrite(uscita.data(), 1, uscita.size(), out);
            uscita.clear();
        }
    };
    for (;;) {
        const std::size_t letti = std::fread(testo.data(), 1, testo.size(), in);
        // Zero means either the end of the file or a read error; ferror tells them apart in the
        // exit status.
        if (letti == 0)
            break;
        std::string_view blocco(testo.data(), letti);
        for (std::size_t a_capo; (a_capo = blocco.find('\n')) != std::string_view::npos;) {
            // A line wholly inside the block is parsed in place. Only one that straddles two
            // blocks is joined in resto: "ab" left over and then "c\n" give "abc".
            if (resto.empty()) {
                riga(blocco.substr(0, a_capo));
            } else {
                resto.append(blocco.substr(0, a_capo));
                riga(resto);
                resto.clear();
            }
            blocco.remove_prefix(a_capo + 1);
        }
        // The unfinished tail must be copied, because the next fread overwrites testo.
        resto.append(blocco);
    }
    // The last line may lack its line feed.
    if (!resto.empty())
        riga(resto);
    if (json) {
        uscita += "\n  ],\n  \"totale\": {\n    \"righe\": " + std::to_string(righe)
                  + ",\n    \"righe_con_errore\": 0,\n    \"riduzione_apporto_kwh\": \"" + testoCentesimi(riduzione)
                  + "\",\n    \"risparmio_kwh\": \"" + testoCentesimi(risparmio)
                  + "\",\n    \"errore\": null\n  }\n}\n";
    } else {
        // 35 separators pass over the 33 echoed columns and gtot_usato, putting the first total
        // under riduzione_apporto_kwh.
        uscita += "TOTALE";
        for (std::size_t c = 0; c < kColonne.size() + 2; ++c)
            uscita += ';';
        uscita += virgola(testoCentesimi(riduzione)) + ';' + virgola(testoCentesimi(risparmio)) + ";\n";
    }
    std::fwrite(uscita.data(), 1, uscita.size(), out);
    // fclose writes out what stdio still buffers, so a failure at that point also ends with status
    // 2.
    return std::fclose(out) == 0 && std::ferror(in) == 0 ? 0 : 2;
}
