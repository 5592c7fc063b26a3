#pragma once

#include <QString>

#include <optional>

class QWidget;

// The folder a save dialog opens in: the user's documents folder, or the home folder when there
// is none (never the working directory, which for an installed program is its read-only data
// folder).
QString cartella_salvataggio();

// Asks where to save: a save dialog titled titolo, listing filtro, adding suffisso to a name typed
// without one, opening in cartella with nomeProposto filled in. The path chosen, or nothing when
// the user cancels.
std::optional<QString> chiedi_dove_salvare(QWidget *owner, const QString &titolo, const QString &filtro,
                                           const QString &suffisso, const QString &cartella,
                                           const QString &nomeProposto);
