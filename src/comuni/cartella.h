#pragma once

#include <QString>

// The folder a save dialog opens in: the user's documents folder, or the home folder when there
// is none (never the working directory, which for an installed program is its read-only data
// folder).
QString cartella_salvataggio();
