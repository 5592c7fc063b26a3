#include "schermi/schermature_vetro.h"

#include "comuni/database_connection.h"
#include "schermature.h"

#include <QMessageBox>

std::optional<QList<double>> leggi_valori_g(QWidget *dialog, const QString &queryFailure)
{
    std::optional<kelvaro::db::Rows> rows;
    {
        const auto connection = get_db_connection(dialog);
        if (!connection)
            return std::nullopt;
        auto letti = connection->query(kelvaro::schermature::kQueryG);
        if (!letti) {
            QMessageBox::critical(dialog, QStringLiteral("Errore Query"), queryFailure.arg(letti.error().detail));
            return std::nullopt;
        }
        rows = std::move(letti).value();
    }
    auto valori = kelvaro::schermature::valoriG(*rows);
    if (!valori) {
        QMessageBox::critical(dialog, QStringLiteral("Errore Dati"), valori.error().detail);
        return std::nullopt;
    }
    return std::move(valori).value();
}
