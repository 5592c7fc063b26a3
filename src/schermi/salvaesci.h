#pragma once

#include <QString>

class QDialog;
class QLineEdit;

// "SALVA ED ESCI" of a screen dialog: without a result the dialog is dismissed; a result the main
// window's g_tot field accepts is written there and the dialog accepted; any other result is
// refused with a box saying why, and the dialog stays open with it.
void salva_ed_esci(QDialog &dialog, const QString &risultato, QLineEdit &gtotPrincipale);
