#pragma once

#include "calcolo.h"

#include <QList>
#include <QString>

#include <optional>

// The terms of a saving calculation as a reader sees them: each named as kelvaro-calcolo
// --dettagli names it, with an Italian label and its unit, in the order the calculation runs.
namespace kelvaro::calcolo {

struct TermineMese {
    QString nome;      // the key of kelvaro-calcolo --dettagli
    QString etichetta; // what it is, in Italian
    QString unita;     // empty for a pure number
    int decimali = 2;  // shown with this many decimals
    // The value of a month; nothing when the month has no such term (the radiation factor of a
    // horizontal surface).
    std::optional<double> (*valore)(const Month &) = nullptr;
    bool totale = false; // a quantity of energy, summed over the summer
};

// Every monthly term of the calculation.
const QList<TermineMese> &terminiMese();

// A term of the whole calculation, already written out.
struct Voce {
    QString nome;
    QString etichetta;
    QString testo; // value and unit; "—" when the term does not apply
};

// Latitude, tilt and azimuth, the glazing's g, f_conv, the table columns read and the unrounded
// totals.
QList<Voce> vociGenerali(const Saving &saving);

// A value as the details show it: fixed decimals with a point.
QString testoValore(double valore, int decimali);

} // namespace kelvaro::calcolo
