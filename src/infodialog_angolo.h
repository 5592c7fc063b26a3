#pragma once

#include "decimalfieldguard.h"

class QDialog;
class QLineEdit;

// What the three characteristic-angle dialogs share: the settings of their leg fields, the
// CALCOLA step with its boxes, and the guide note.
namespace dialogo_angolo {

// A leg field: more than 0 and at most 1000 on leaving it; the validator stops typing above top.
DecimalFieldGuard::Settings impostazioniCateto(double validatorTop);

// Sets up one leg's guard: any change and every check empty the dialog's angle field.
void preparaCateto(DecimalFieldGuard &guard, QLineEdit *campoAngolo);

// Computes the angle from the two legs into campoAngolo, or shows the one box that stops it.
// An angle above the limit also empties both legs.
void calcola(QDialog *dialog, QLineEdit *opposto, QLineEdit *adiacente, QLineEdit *campoAngolo, double limite);

void mostraGuida(QDialog *dialog);

// The picture's tooltip.
QString suggerimentoImmagine();

} // namespace dialogo_angolo
