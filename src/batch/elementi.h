#pragma once

#include "calcolo.h"
#include "lotto.h"

// The fixed shading elements of a row given as the window takes them: the characteristic angle
// (angolo_aggoriz, angolo_aggvert with lato_aggvert, angolo_ostr) or the two legs it comes from
// (h_… and d_…), with the monthly factors looked up in the database as the window's lookup does.
namespace kelvaro::batch {

class Controllo;

// Reads the element columns into the form (the factors, the angles and the fin's side, as the
// window's fields hold them after the lookup) and into the row's echo; the faults go to the
// row's check. An element is declared on a vertical surface only.
void leggiElementi(Controllo &controllo, Riferimento &riferimento, bool inclinazioneLetta, bool verticale,
                   calcolo::Form &form, EsitoRiga &esito);

} // namespace kelvaro::batch
