/*
 * Turns two leg texts into an angle in degrees, stopping at the first check that fails.
 */
#include "angolo.h"

#include "numbers.h"

#include <cmath>
#include <numbers>

namespace kelvaro::angolo {

Calcolo calcolaAngolo(const QString &catetoOpposto, const QString &catetoAdiacente, double limite)
{
    using Esito = Calcolo::Esito;
    const QString h = catetoOpposto.trimmed();
    const QString d = catetoAdiacente.trimmed();
    if (h.isEmpty() || d.isEmpty())
        return {Esito::CatetoMancante, 0.0, {}};
    const auto opposto = parseDecimal(h);
    const auto adiacente = parseDecimal(d);
    if (!opposto || !adiacente)
        return {Esito::NonNumerico, 0.0, {}};
    // Tested before the division below, which needs a nonzero adjacent leg.
    if (*adiacente == 0.0)
        return {Esito::AdiacenteZero, 0.0, {}};
    // Equal legs, 2 and 2, give atan(1), which is 45 degrees.
    const double gradi = std::atan(*opposto / *adiacente) * 180.0 / std::numbers::pi;
    // An angle equal to the limit is accepted.
    if (gradi > limite)
        return {Esito::FuoriRange, gradi, {}};
    return {Esito::Ok, gradi, formatFixed2(gradi)};
}

} // namespace kelvaro::angolo
