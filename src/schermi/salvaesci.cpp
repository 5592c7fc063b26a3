/*
 * Closes a screen dialog, letting a result through to the main window only after it has been
 * checked.
 */
#include "schermi/salvaesci.h"

#include "schermature.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>

void salva_ed_esci(QDialog &dialog, const QString &risultato, QLineEdit &gtotPrincipale)
{
    if (risultato.trimmed().isEmpty()) {
        dialog.reject();
        return;
    }
    // A returned value is the reason for the refusal; an empty one means the result can be used.
    if (const auto motivo = kelvaro::schermature::motivoGtotNonUtilizzabile(risultato)) {
        QMessageBox::warning(&dialog, QStringLiteral("Attenzione"), *motivo);
        return;
    }
    // Written before accept, so code reacting to the dialog's acceptance already finds the new
    // value.
    gtotPrincipale.setText(risultato);
    dialog.accept();
}
