#pragma once

#include "database.h"
#include "liste.h"

#include <QStringList>

#include <optional>

class QComboBox;
class QWidget;

// The one mechanism behind every selection list of the windows: read the entries, read the
// last entry, fill. Failures are shown in a box parented to owner and give an empty list or no
// value: each read that fails has its own box.
namespace selection_list {

// Each opens and closes its own connection.
QStringList readEntries(QWidget *owner, const kelvaro::liste::ListSource &source);
std::optional<QString> readLastEntry(QWidget *owner, const kelvaro::liste::ListSource &source);

// Replaces the entries of the list and makes the first entry equal to last current.
void fill(QComboBox *list, const QStringList &entries, const std::optional<QString> &last);

// Fills the list from its source: the entries, then the last entry preselected, both read
// through one connection. When the database does not open, the two reads run as readEntries and
// readLastEntry, each opening again and showing its own box.
void load(QWidget *owner, QComboBox *list, const kelvaro::liste::ListSource &source);

// While one lives, every load reads through its one connection: a form fills all its lists from
// a single opening. When the database does not open, it stays silent and each load goes on
// alone, with the boxes it would show alone. Only the outermost of nested ones opens.
class SharedOpening {
public:
    SharedOpening();
    ~SharedOpening();
    SharedOpening(const SharedOpening &) = delete;
    SharedOpening &operator=(const SharedOpening &) = delete;

private:
    std::optional<kelvaro::db::Connection> m_connection;
};

} // namespace selection_list
