/*
 * Reads the g values from the database and turns failures into boxes, so a caller only has to test
 * for an empty return.
 */
#include "schermi/schermature_vetro.h"

#include "comuni/database_connection.h"
#include "schermature.h"

#include <QMessageBox>

std::optional<QList<double>> leggi_valori_g(QWidget *dialog, const QString &queryFailure)
{
    std::optional<kelvaro::Result<QList<double>>> letti;
    {
        const auto connection = get_db_connection(dialog);
        if (!connection)
            return std::nullopt;
        // Kept outside the block, so the connection is gone before a box opens and waits for the
        // user.
        letti = kelvaro::schermature::leggiValoriG(*connection);
    }
    kelvaro::Result<QList<double>> &valori = *letti;
    if (!valori) {
        if (valori.error().kind == kelvaro::ErrorKind::Database)
            QMessageBox::critical(dialog, QStringLiteral("Errore Query"), queryFailure.arg(valori.error().detail));
        else
            QMessageBox::critical(dialog, QStringLiteral("Errore Dati"), valori.error().detail);
        return std::nullopt;
    }
    // valori refers to the local letti, so the list can be moved out instead of copied.
    return std::move(valori).value();
}
