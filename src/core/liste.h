#pragma once

#include "database.h"

#include <QString>

#include <optional>

namespace kelvaro::liste {

// Where a selection list takes its entries from, and how a failed read is worded.
struct ListSource {
    QString entriesQuery;  // the whole column, in row order
    QString entriesError;  // "Errore durante la lettura ...:" before the database's text
    QString lastError;     // the same for the last row
    QString lastEntryQuery() const { return entriesQuery + QStringLiteral(" ORDER BY rowid DESC LIMIT 1"); }
};

inline const QString kPlaceholder = QStringLiteral("Seleziona");

ListSource province();
ListSource tipoVetro();
ListSource esposizione();
ListSource opacitaInclinate();
ListSource opacita();
ListSource colore();
ListSource posizione();

inline const QString kHorizontalExposure = QStringLiteral("P-ORIZZONTALE");
inline const QString kVerticalTilt = QStringLiteral("90.00");
inline const QString kHorizontalTilt = QStringLiteral("0.00");
// The tilt that goes with an exposure while the surface is not declared inclined: none for the
// placeholder, flat for a horizontal surface, vertical for any other exposure.
QString tiltTextForExposure(const QString &exposure);
// Whether the surface of that exposure may be declared inclined.
bool tiltChoiceOpenFor(const QString &exposure);

} // namespace kelvaro::liste
