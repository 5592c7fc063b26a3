/*
 * Reads the entries of a selection list and its last stored entry from the database and puts both
 * into a combo box. load() is the whole path: it takes the connection a SharedOpening holds, or
 * opens one for the call, runs the two queries and hands the results to fill(). A failed query
 * shows a warning and gives an empty list or no value, so the form goes on with what could be
 * read. The shared connection sits behind a plain global pointer without a lock, so all of this
 * belongs on the GUI thread.
 */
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

QStringList entriesFrom(QWidget *owner, const kelvaro::db::Connection &connection,
                        const kelvaro::liste::ListSource &source)
{
    const auto rows = connection.query(source.entriesQuery);
    if (!rows) {
        showReadError(owner, source.entriesError, rows.error().detail);
        return {};
    }
    QStringList entries;
    // A row without columns still gives an empty entry, so the list has one entry for each row.
    for (const auto &row : *rows)
        entries.append(row.isEmpty() ? QString() : kelvaro::db::toText(row.first()));
    return entries;
}

std::optional<QString> lastEntryFrom(QWidget *owner, const kelvaro::db::Connection &connection,
                                     const kelvaro::liste::ListSource &source)
{
    const auto rows = connection.query(source.lastEntryQuery());
    if (!rows) {
        showReadError(owner, source.lastError, rows.error().detail);
        return std::nullopt;
    }
    // An empty result is no error: no box appears and nothing is preselected.
    if (rows->isEmpty() || rows->first().isEmpty())
        return std::nullopt;
    return kelvaro::db::toText(rows->first().first());
}
// The connection of the SharedOpening alive, if its opening succeeded.
const kelvaro::db::Connection *g_shared = nullptr;
} // namespace

SharedOpening::SharedOpening()
{
    // m_connection stays empty here, which tells the destructor that g_shared is not its to clear.
    if (g_shared)
        return; // an outer one already serves
    auto connection = kelvaro::db::openReference(kelvaro::db::kReferencePath);
    if (!connection)
        return; // every load then tries on its own, with its boxes
    m_connection.emplace(std::move(connection).value());
    g_shared = &*m_connection;
}

SharedOpening::~SharedOpening()
{
    if (m_connection)
        g_shared = nullptr;
}

QStringList readEntries(QWidget *owner, const kelvaro::liste::ListSource &source)
{
    const auto connection = get_db_connection(owner);
    if (!connection)
        return {};
    return entriesFrom(owner, *connection, source);
}

std::optional<QString> readLastEntry(QWidget *owner, const kelvaro::liste::ListSource &source)
{
    const auto connection = get_db_connection(owner);
    if (!connection)
        return std::nullopt;
    return lastEntryFrom(owner, *connection, source);
}

void fill(QComboBox *list, const QStringList &entries, const std::optional<QString> &last)
{
    list->clear();
    list->addItems(entries);
    if (last) {
        // The index is -1 when last is not among the entries; the selection then stays as
        // addItems() left it.
        const int index = entries.indexOf(*last);
        if (index >= 0)
            list->setCurrentIndex(index);
    }
}

void load(QWidget *owner, QComboBox *list, const kelvaro::liste::ListSource &source)
{
    // Both reads through one opening when the database opens. When it does not, each read
    // tries again on its own and shows its own box, as the lists always have.
    std::optional<kelvaro::db::Connection> own;
    const kelvaro::db::Connection *connection = g_shared;
    if (!connection) {
        auto opened = kelvaro::db::openReference(kelvaro::db::kReferencePath);
        if (!opened) {
            const QStringList entries = readEntries(owner, source);
            fill(list, entries, readLastEntry(owner, source));
            return;
        }
        connection = &own.emplace(std::move(opened).value());
    }
    // A statement of its own, because call arguments have no fixed order: the entries' error box
    // comes before the last entry's.
    const QStringList entries = entriesFrom(owner, *connection, source);
    fill(list, entries, lastEntryFrom(owner, *connection, source));
}

} // namespace selection_list
