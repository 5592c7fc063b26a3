#pragma once

#include <QString>

// The characteristic angle of a fixed shading element from the two legs of a right triangle
// drawn from the centroid of the glazed surface: H opposite, D adjacent, in metres.
namespace kelvaro::angolo {

// The largest characteristic angle each dialog accepts (the top of the bands of its tables), as the
// batch calculator applies it to the same elements.
inline constexpr double kLimiteAggetto = 60.0;    // horizontal overhang and vertical fin
inline constexpr double kLimiteOstruzione = 40.0; // external obstruction

struct Calcolo {
    enum class Esito { Ok, CatetoMancante, NonNumerico, AdiacenteZero, FuoriRange };
    Esito esito = Esito::CatetoMancante;
    double gradi = 0.0; // the unrounded angle (also when it is out of range)
    QString testo;      // two decimals, when Ok
};

// Leg texts as they stand in the fields. An angle above the limit is refused on its unrounded
// value, so 60.0007 is refused although it would read 60.00.
Calcolo calcolaAngolo(const QString &catetoOpposto, const QString &catetoAdiacente, double limite);

} // namespace kelvaro::angolo
