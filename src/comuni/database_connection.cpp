#include "comuni/database_connection.h"

#include <QFileInfo>
#include <QMessageBox>

std::optional<kelvaro::db::Connection> get_db_connection(QWidget *owner)
{
    const QString path = QString::fromLatin1(kDatabasePath);
    if (!QFileInfo::exists(path)) {
        QMessageBox::warning(owner, QStringLiteral("Attenzione"),
                             QStringLiteral("Il database '%1' non esiste.").arg(path));
        return std::nullopt;
    }
    auto connection = kelvaro::db::Connection::open(path);
    if (!connection) {
        QMessageBox::critical(owner, QStringLiteral("Errore Database"),
                              QStringLiteral("Errore di connessione al database:\n%1")
                                  .arg(connection.error().detail));
        return std::nullopt;
    }
    return std::move(connection).value();
}
