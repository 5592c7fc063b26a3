#pragma once

#include "database.h"
#include "latitudine.h"
#include "result.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

// The monthly shading reduction factors of the fixed elements: one lookup mechanism, three
// configurations (horizontal overhang, vertical fin, external obstruction). Each element has a
// June, a July and an August table; the row is the band of the characteristic angle, the column
// the latitude group and the exposure within it.
namespace kelvaro::ombreggiatura {

enum class Elemento { AggettoOrizzontale, AggettoVerticale, Ostruzione };

struct Configurazione {
    std::array<QString, 3> tabelle; // June, July, August
    int righe = 0;                  // angle bands, one table row each
    QStringList colonneGruppo;      // the columns of one latitude group, in table order
};

const Configurazione &configurazione(Elemento elemento);

// The number test of the angle field: not empty once blanks are trimmed, and a decimal number.
bool is_numeric(const QString &text);
std::optional<double> leggiNumero(const QString &text);

// The table row of a characteristic angle: six bands up to 60 for overhang and fin, eight bands
// of 5 degrees up to 40 for the obstruction. An angle of 0 or less, or above the top band, has
// no row (the dialogs never give one).
std::optional<int> rigaAngolo(Elemento elemento, double angolo);

// Two-degree latitude groups L1..L6 (0..5); a latitude outside 35..47 falls in L1.
int gruppoLatitudine(double latitudine);

// The position of an exposure within a latitude group. The fin reads the side it stands on and
// has no position for a label it does not know; overhang and obstruction take 0 (S) for those.
// An obstruction has no north column: in front of a north-facing surface, which the sun reaches
// only early and late in the day, it takes the E/O column of the same group.
std::optional<int> posizioneEsposizione(Elemento elemento, const QString &esposizione);

int indiceColonna(Elemento elemento, int gruppo, int posizione);

// The element's fixed column list followed by the table name.
QString testoQuery(Elemento elemento, const QString &tabella);

// The value at (riga, colonna) of rows read from tabella, with the failure texts the window shows.
Result<double> valoreInRighe(const db::Rows &righe, const QString &tabella, int riga, int colonna);

// Reads tabella with the element's query and takes the value at (riga, colonna).
Result<double> get_db_value(const db::Connection &connessione, Elemento elemento, const QString &tabella,
                            int riga, int colonna);

// The sides a vertical fin can stand on, seen from a glazed surface of this exposure, as the fin
// dialog offers them: EST and OVEST for SUD, NORD and SUD for EST or OVEST, NORD-EST and SUD-OVEST
// for SUD-EST, NORD-OVEST and SUD-EST for SUD-OVEST; none for any other exposure.
QStringList latiAggettoVerticale(const QString &esposizione);

// Where the lookup reads a province's rounded latitude and the rows of a table: the database at
// every lookup (the window), or copies read once (the batch calculator reads each table once per
// run). Each gives what the database would: the failure of a query is its Database error.
struct Letture {
    std::function<Result<latitudine::Arrotondata>(const QString &sigla)> latitudine;
    std::function<Result<db::Rows>(Elemento elemento, const QString &tabella)> tabella;
};
Letture lettureDirette(const db::Connection &connessione);

// The June, July and August factors for the province sigla. Failures, with the text to show:
// Input (no province), NotFound (no latitude row), Conversion (latitude not a number); a failed
// query or table read is Database, its detail the reader's text or the database's message.
Result<std::array<double, 3>> fattoriMensili(const db::Connection &connessione, Elemento elemento, int riga,
                                             int posizione, const QString &sigla);
// The same lookup, through those readings.
Result<std::array<double, 3>> fattoriMensili(const Letture &letture, Elemento elemento, int riga, int posizione,
                                             const QString &sigla);

} // namespace kelvaro::ombreggiatura
