#pragma once

#include "calcolo.h"
#include "csv.h"
#include "database.h"
#include "result.h"
#include "schermature.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <optional>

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
};
inline constexpr int kColonne = int(Colonna::FoboAgo) + 1;

QString nomeColonna(Colonna colonna);
// The column of a header name: blanks around it and the case do not count, "opacità" is
// "opacita".
std::optional<Colonna> colonnaDaNome(const QString &nome);

// Where each known column stands in the file's records.
struct Intestazione {
    std::array<int, kColonne> posizione; // -1 when the file has no such column
    QList<int> senzaNome;                // columns whose header is blank
    int campi = 0;                       // fields of the header
};

// Unknown or repeated names and missing required columns are errors of the whole file.
Result<Intestazione> leggiIntestazione(const csv::Record &header);

// What the database gives every row. The three main lists are read at once (a failure stops
// the run); the rest is read on first use, once per run: the screen lists, the glazing
// parameters of the screen methods, and the calculation tables of each province.
class Riferimento {
public:
    static Result<Riferimento> leggi(const db::Connection &connection);

    const QStringList &province() const { return m_province; }
    const QStringList &tipiVetro() const { return m_tipiVetro; }
    const QStringList &esposizioni() const { return m_esposizioni; }

    enum class Elenco { Opacita, Colore, Posizione, OpacitaInclinate };
    const Result<QStringList> &elenco(Elenco quale);
    const Result<QList<schermature::ParametriVetro>> &parametriVetro();
    const Result<QList<double>> &valoriG();
    const Result<calcolo::Tables> &tabelle(const QString &provincia);

    // How many times the calculation tables were read (once per province in use).
    int lettureTabelle() const { return m_lettureTabelle; }

private:
    explicit Riferimento(const db::Connection &connection) : m_connection(&connection) {}

    const db::Connection *m_connection;
    QStringList m_province;
    QStringList m_tipiVetro;
    QStringList m_esposizioni;
    std::map<Elenco, Result<QStringList>> m_elenchi;
    std::optional<Result<QList<schermature::ParametriVetro>>> m_parametriVetro;
    std::optional<Result<QList<double>>> m_valoriG;
    std::map<QString, Result<calcolo::Tables>> m_tabelle;
    int m_lettureTabelle = 0;
};

struct EsitoRiga {
    int riga = 0;                      // line of the file where the row starts
    std::array<QString, kColonne> eco; // the inputs, trimmed; absent factors as "1.00"
    std::optional<calcolo::Form> form; // the form the window would hold
    std::optional<schermature::Stima> stima; // g_tot estimated from the screen
    std::optional<calcolo::Saving> risultato;
    QString errore; // empty when the row was computed

    bool ok() const { return risultato.has_value(); }
};

struct Lotto {
    QList<EsitoRiga> righe;
    int errori = 0;
    // Sums of the rounded figures of the computed rows, as a reader adds the column up.
    QString riduzioneTotale;
    QString risparmioTotale;
};

// Every row of the file; a row with bad input carries its error and the others go on.
Result<Lotto> calcolaLotto(const csv::Table &table, Riferimento &riferimento);

// One row on its own (the header already read).
EsitoRiga calcolaRiga(const csv::Record &record, const Intestazione &intestazione, Riferimento &riferimento);

// The sum of two-decimal texts such as "12.34" and "-0.50", exactly, written the same way.
QString sommaDueDecimali(const QStringList &testi);

} // namespace kelvaro::batch
