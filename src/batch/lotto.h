#pragma once

#include "calcolo.h"
#include "csv.h"
#include "database.h"
#include "ombreggiatura.h"
#include "result.h"
#include "schermature.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <bitset>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

// The batch calculator: one glazed surface per CSV row, computed by the same core as the main
// window, on one database connection for the whole run.
namespace kelvaro::batch {

// The columns a batch file may hold, in the order the output echoes them.
enum class Colonna {
    Nome, // a free label of the window, only echoed
    Provincia,
    TipoVetro,
    Esposizione,
    Inclinazione,
    Superficie,
    Eer,
    Gtot,
    Schermatura, // "parallela", "inclinata" or "orizzontale": estimate g_tot instead of reading it
    Opacita,
    Colore,
    Posizione,
    FobhGiu,
    FobhLug,
    FobhAgo,
    FobvGiu,
    FobvLug,
    FobvAgo,
    FoboGiu,
    FoboLug,
    FoboAgo,
    // The fixed elements as the window takes them: the characteristic angle, or the two legs it
    // comes from, and the side of the fin; the monthly factors are looked up as the window does.
    AngoloAggoriz,
    HAggoriz,
    DAggoriz,
    AngoloAggvert,
    LatoAggvert,
    HAggvert,
    DAggvert,
    AngoloOstr,
    HOstr,
    DOstr,
    // A parallel screen by its fabric's data sheet instead of opacita and colore.
    TauE,
    RhoE,
};
inline constexpr int kColonne = int(Colonna::RhoE) + 1;
// The columns every output echoes; those of the elements and of the data sheet follow when the
// file has any of them.
inline constexpr int kColonneBase = int(Colonna::FoboAgo) + 1;

QString nomeColonna(Colonna colonna);
// Every column name, in the order of the columns.
QStringList nomiColonne();
// The column of a header name: blanks around it and the case do not count, "opacità" is
// "opacita".
std::optional<Colonna> colonnaDaNome(const QString &nome);

// Where each known column stands in the file's records.
struct Intestazione {
    std::array<int, kColonne> posizione{}; // -1 when the file has no such column
    std::vector<signed char> colonnaDi;    // the column of each field up to the last named one, -1: none
    int campi = 0;                         // fields of the header
    bool elementi = false;                 // the file has a column of the elements by their angle
};

// Unknown or repeated names and missing required columns are errors of the whole file.
Result<Intestazione> leggiIntestazione(const csv::Record &header);

// The header as the reader hands it over, field by field.
class LettoreIntestazione final : public csv::Ricevitore {
public:
    LettoreIntestazione() : csv::Ricevitore(false) {}
    void inizio(int riga) override;
    void campo(int indice, std::string_view grezzo, std::string_view pulito) override;
    void fine(int campi, bool vuoto) override;
    Result<Intestazione> risultato() const;

private:
    Intestazione m_intestazione;
    std::optional<Error> m_errore;
};

// The fields of one data row by column, trimmed, as the reader hands them over.
struct Riga {
    int numero = 0;                           // line of the file where the row starts
    std::array<std::string, kColonne> valori; // empty where the file has no such column
    int campi = 0;
    bool valoreSenzaNome = false; // a value under a column whose header is blank
    bool valoreOltre = false;     // a value beyond the header's fields
};

class LettoreRiga final : public csv::Ricevitore {
public:
    LettoreRiga(const Intestazione &intestazione, Riga &riga)
        : csv::Ricevitore(false), m_intestazione(intestazione), m_riga(riga)
    {
    }
    void inizio(int riga) override;
    void campo(int indice, std::string_view grezzo, std::string_view pulito) override;
    void fine(int campi, bool vuoto) override;

private:
    const Intestazione &m_intestazione;
    Riga &m_riga;
};

// A selection list of the database and the texts already looked up in it.
class Elenco {
public:
    Elenco() = default;
    explicit Elenco(QStringList voci);

    const QStringList &voci() const { return m_voci; }
    // The first entry equal to the text, case aside, as the list of the window finds it; -1
    // for the placeholder and for a text the list does not hold.
    int indice(std::string_view testo);
    // The entries without the placeholder, for a message.
    QString leggibile() const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    QStringList m_voci;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> m_noti;
};

// What the database gives every row. The three main lists are read at once (a failure stops
// the run); the rest is read on first use, once per run: the screen lists, the glazing
// parameters of the screen methods, the calculation tables of each province, and the shading
// tables of the fixed elements. The screen estimates and the elements' factors, which depend
// on the choices alone, are computed once for each set of choices.
class Riferimento {
public:
    static Result<Riferimento> leggi(const db::Connection &connection);

    Elenco &province() { return m_province; }
    Elenco &tipiVetro() { return m_tipiVetro; }
    Elenco &esposizioni() { return m_esposizioni; }

    enum class Lista {
        Opacita,
        Colore,
        Posizione,
        OpacitaInclinate
    };
    Result<Elenco> &elenco(Lista quale);
    const Result<QList<schermature::ParametriVetro>> &parametriVetro();
    const Result<QList<double>> &valoriG();
    const Result<calcolo::Tables> &tabelle(const QString &provincia);

    // The estimate of a screen for these choices: the type, then the entries of the glazing and
    // exposure lists and of the screen's lists (opacity of the type; -1 where the type has none).
    using SceltaSchermo = std::array<int, 6>;
    const Result<schermature::Stima> &stima(const SceltaSchermo &scelta);

    // The June, July and August factors of an element, as the window's lookup finds them, and
    // the texts the window's fields show for them.
    struct FattoriElemento {
        std::array<double, 3> valori{};
        std::array<QString, 3> testi;
    };
    const Result<FattoriElemento> &fattoriElemento(ombreggiatura::Elemento elemento, int riga, int posizione,
                                                   const QString &provincia);

    // How many times the calculation tables were read (once per province in use), and each
    // shading table (once at most).
    int lettureTabelle() const { return m_lettureTabelle; }
    int lettureTabelleElementi() const { return int(m_tabelleElementi.size()); }

private:
    explicit Riferimento(const db::Connection &connection) : m_connection(&connection) {}
    Result<schermature::Stima> calcolaStima(const SceltaSchermo &scelta);
    ombreggiatura::Letture letture();
    const Result<latitudine::Arrotondata> &latitudineElementi(const QString &provincia);

    const db::Connection *m_connection;
    Elenco m_province;
    Elenco m_tipiVetro;
    Elenco m_esposizioni;
    std::map<Lista, Result<Elenco>> m_elenchi;
    std::optional<Result<QList<schermature::ParametriVetro>>> m_parametriVetro;
    std::optional<Result<QList<double>>> m_valoriG;
    std::map<QString, Result<calcolo::Tables>> m_tabelle;
    std::optional<calcolo::Tables> m_tabellePrime;
    int m_lettureTabelle = 0;
    std::map<SceltaSchermo, Result<schermature::Stima>> m_stime;
    std::map<QString, Result<latitudine::Arrotondata>> m_latitudini;
    std::map<QString, Result<db::Rows>> m_tabelleElementi;
    // By element, band, position and latitude group: a province of the same group reads the
    // same cells. A province without a numeric latitude has its own entry and its own error.
    std::map<std::tuple<int, int, int, int>, Result<FattoriElemento>> m_fattori;
    std::map<std::tuple<int, int, int, QString>, Result<FattoriElemento>> m_fattoriSenzaLatitudine;
};

struct EsitoRiga {
    int riga = 0; // line of the file where the row starts
    // The inputs, trimmed; where the row gives none, what was used: a factor's 1.00, the factors
    // looked up for an element, the angle of its legs. Those are marked in calcolati.
    std::array<std::string, kColonne> eco;
    std::bitset<kColonne> calcolati;
    std::optional<calcolo::Form> form;       // the form the window would hold
    std::optional<schermature::Stima> stima; // g_tot estimated from the screen
    std::optional<calcolo::Saving> risultato;
    QString errore; // empty when the row was computed

    bool ok() const { return risultato.has_value(); }
};

// One row: its inputs read and checked as the window's fields and lists check them, then
// computed as CALCOLA computes them. A row with bad input carries its error.
void calcolaRiga(Riga &riga, const Intestazione &intestazione, Riferimento &riferimento, EsitoRiga &esito);

// An exact sum of two-decimal figures, in hundredths; a figure that is no such text, or a sum
// that would not fit, leaves no sum.
class SommaCentesimi {
public:
    void aggiungi(std::optional<qint64> centesimi);
    QString testo() const; // "-12.34"; empty when there is no sum

private:
    qint64 m_valore = 0;
    bool m_valida = true;
};

// The sums of the rounded figures of the computed rows, exactly, as a reader adds the column up.
class Totale {
public:
    void aggiungi(const EsitoRiga &esito);
    qint64 righe() const { return m_righe; }
    qint64 errori() const { return m_errori; }
    QString riduzione() const { return m_riduzione.testo(); }
    QString risparmio() const { return m_risparmio.testo(); }

private:
    qint64 m_righe = 0;
    qint64 m_errori = 0;
    SommaCentesimi m_riduzione;
    SommaCentesimi m_risparmio;
};

// Every row of a file in memory, for the tests: the rows and their total.
struct Lotto {
    QList<EsitoRiga> righe;
    int errori = 0;
    QString riduzioneTotale;
    QString risparmioTotale;
};
Result<Lotto> calcolaLotto(const csv::Table &table, Riferimento &riferimento);

// The sum of two-decimal texts such as "12.34" and "-0.50", exactly, written the same way; empty
// when one is no such text.
QString sommaDueDecimali(const QStringList &testi);

} // namespace kelvaro::batch
