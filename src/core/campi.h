#pragma once

#include "decimalfield.h"

#include <QString>

// The guarded decimal fields of the windows and the ranges the batch calculator applies to the
// same inputs: one definition each, read by the window that builds the field and by every row of
// kelvaro-calcolo.
namespace kelvaro::campi {

// What may be typed into a guarded field: an optional sign, digits, one decimal separator (a comma
// becomes a point) and at most two decimals. The value itself is left to the field's check, so a
// number out of range is refused with its message instead of losing keystrokes without a word.
inline const QString kFormaDecimale = QStringLiteral("[+-]?[0-9]*([.,][0-9]{0,2})?");

struct CampoDecimale {
    QString suffisso;        // names the field's handlers in the window: EER, SUP, GTOTMAIN …
    DecimalRange accettato;  // what its check accepts on leaving the field
    QString fuoriIntervallo; // the box text for a value outside that range
    QString titolo;          // the box title
    bool filtro = true;      // a typed comma and the loss of focus are handled by the guard
};

const CampoDecimale &eer();
const CampoDecimale &superficie();
const CampoDecimale &gtot();
const CampoDecimale &inclinazione();
// The two legs of the angle dialogs.
const CampoDecimale &catetoOpposto();
const CampoDecimale &catetoAdiacente();

// The solar transmittance and reflectance of a screen's fabric, from its data sheet.
const CampoDecimale &trasmittanzaSchermo();
const CampoDecimale &riflettanzaSchermo();

// A monthly shading factor given directly to the batch calculator.
inline constexpr DecimalRange kFattoreOmbreggiatura{0.0, true, 1.0, true};

// The range in words, after "il valore deve essere": "compreso tra 0.6 e 8" when both ends are
// included, "maggiore di 0 e al massimo 100" when the low end is not.
QString descrizioneIntervallo(const DecimalRange &intervallo);

} // namespace kelvaro::campi
