#pragma once

#include "lotto.h"
#include "progetto.h"
#include "result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The surfaces of a project as rows of kelvaro-calcolo: each computed by the same rules as a row
// of a CSV file (and so as the window computes it), read from and written to the batch's CSV.
namespace kelvaro::batch {

// Each surface on its own, under its own columns, on one opening of the database at that path;
// a surface whose inputs do not pass carries its error. A database that cannot be opened or
// whose lists cannot be read fails them all.
Result<QList<EsitoRiga>> calcolaSuperfici(const QList<progetto::Superficie> &superfici, const QString &database);

// The results a project keeps of a computed row, or its error.
progetto::Risultati risultati(const EsitoRiga &esito);

// A project file read as rows: a header of every column its surfaces use, in the output's order,
// then one record per surface.
csv::Table tabellaDaSuperfici(const QList<progetto::Superficie> &superfici);

// A CSV file of kelvaro-calcolo as surfaces (each row's fields under its header's names, blank
// values left out), and surfaces as such a file (semicolons, the decimals as written).
inline constexpr qsizetype kDimensioneMassimaCsv = 64 * 1024 * 1024;
Result<QList<progetto::Superficie>> superficiDaCsv(const QByteArray &testo);
QByteArray csvDaSuperfici(const QList<progetto::Superficie> &superfici);

// The file name of a surface's report: its position and its name, made safe for a file name.
QString nomeFileSuperficie(int posizione, const QString &nome);

} // namespace kelvaro::batch
