#pragma once

#include "liste.h"

#include <QStringList>

#include <optional>

class QComboBox;
class QWidget;

// The one mechanism behind every selection list of the windows: read the entries, read the
// last entry, fill. Each read opens and closes its own connection; failures are shown in a box
// parented to owner and give an empty list or no value.
namespace selection_list {

QStringList readEntries(QWidget *owner, const kelvaro::liste::ListSource &source);
std::optional<QString> readLastEntry(QWidget *owner, const kelvaro::liste::ListSource &source);

// Replaces the entries of the list and makes the first entry equal to last current.
void fill(QComboBox *list, const QStringList &entries, const std::optional<QString> &last);

// Fills the list from its source: the entries, then the last entry preselected.
void load(QWidget *owner, QComboBox *list, const kelvaro::liste::ListSource &source);

} // namespace selection_list
