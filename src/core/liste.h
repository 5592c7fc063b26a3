#pragma once

#include <QString>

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

} // namespace kelvaro::liste
