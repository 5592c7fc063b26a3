/*
 * Opens the reference database and turns a failure into a message box: a warning when the file is
 * not found, a critical one for any other error.
 */
#include "comuni/database_connection.h"

#include <QMessageBox>

std::optional<kelvaro::db::Connection> get_db_connection(QWidget *owner)
{
    auto connection = kelvaro::db::openReference(kelvaro::db::kReferencePath);
    if (!connection) {
        if (connection.error().kind == kelvaro::ErrorKind::NotFound)
            QMessageBox::warning(owner, QStringLiteral("Attenzione"), connection.error().detail);
        else
            QMessageBox::critical(owner, QStringLiteral("Errore Database"), connection.error().detail);
        return std::nullopt;
    }
    return std::move(connection).value();
}
