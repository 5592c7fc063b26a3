#include "comuni/selectionlist.h"

#include "comuni/database_connection.h"

#include <QComboBox>
#include <QMessageBox>

namespace selection_list {

namespace {
void showReadError(QWidget *owner, const QString &what, const QString &error)
{
    QMessageBox::warning(owner, QStringLiteral("Errore Query"), what + QLatin1Char('\n') + error);
}
} // namespace

QStringList readEntries(QWidget *owner, const kelvaro::liste::ListSource &source)
{
    const auto connection = get_db_connection(owner);
    if (!connection)
        return {};
    const auto rows = connection->query(source.entriesQuery);
    if (!rows) {
        showReadError(owner, source.entriesError, rows.error().detail);
        return {};
    }
    QStringList entries;
    for (const auto &row : *rows)
        entries.append(row.isEmpty() ? QString() : kelvaro::db::toText(row.first()));
    return entries;
}

std::optional<QString> readLastEntry(QWidget *owner, const kelvaro::liste::ListSource &source)
{
    const auto connection = get_db_connection(owner);
    if (!connection)
        return std::nullopt;
    const auto rows = connection->query(source.lastEntryQuery());
    if (!rows) {
        showReadError(owner, source.lastError, rows.error().detail);
        return std::nullopt;
    }
    if (rows->isEmpty() || rows->first().isEmpty())
        return std::nullopt;
    return kelvaro::db::toText(rows->first().first());
}

void fill(QComboBox *list, const QStringList &entries, const std::optional<QString> &last)
{
    list->clear();
    list->addItems(entries);
    if (last) {
        const int index = entries.indexOf(*last);
        if (index >= 0)
            list->setCurrentIndex(index);
    }
}

void load(QWidget *owner, QComboBox *list, const kelvaro::liste::ListSource &source)
{
    const QStringList entries = readEntries(owner, source);
    fill(list, entries, readLastEntry(owner, source));
}

} // namespace selection_list
