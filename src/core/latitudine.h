#pragma once

#include "database.h"
#include "result.h"

#include <QString>

#include <optional>

// The latitude of a province, looked up in TABLATITUDINE by its code: as the window shows it, and
// rounded for the calculations (the saving, the shading-factor lookup).
namespace kelvaro::latitudine {

inline const QString kQueryMostrata = QStringLiteral("SELECT Latitudine FROM TABLATITUDINE WHERE Sigla = ?");
inline const QString kQueryArrotondata = QStringLiteral("SELECT Latarrotondata FROM TABLATITUDINE WHERE Sigla = ?");

// The text of the latitude field: the first row's value as stored (a REAL 45 reads "45.0"), or
// nothing when the province has no row. A failed query is the Database error.
Result<std::optional<QString>> mostrata(const db::Connection &connessione, const QString &sigla);

// The rounded latitude as the calculations find it; each caller words the cases its own way.
struct Arrotondata {
    enum class Esito {
        Numero,      // gradi holds it
        NessunaRiga, // the province has no row
        Vuota,       // NULL, or a text of blanks only
        NonNumerica, // a text that is not a number; dettaglio says why
    };
    Esito esito = Esito::NessunaRiga;
    double gradi = 0.0;
    QString testo;     // the stored value as text
    QString dettaglio; // the conversion's reason, for NonNumerica
};
// A failed query is the Database error.
Result<Arrotondata> arrotondata(const db::Connection &connessione, const QString &sigla);

} // namespace kelvaro::latitudine
