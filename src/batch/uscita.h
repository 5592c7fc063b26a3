#pragma once

#include "lotto.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

// What the batch calculator writes: the table of rows with their results, as CSV or JSON, and
// the declaration report of each computed row.
namespace kelvaro::batch {

// The output columns: the row's line in the input file, every input, the g_tot used, the two
// results and the error.
QStringList colonneUscita();

struct FormatoCsv {
    QChar separatore = QLatin1Char(',');
    bool byteOrderMark = false;
    bool crlf = false;
};

// One line per row, then the line of the totals ("TOTALE").
QByteArray scriviCsv(const Lotto &lotto, const FormatoCsv &formato);

// {"righe": [...], "totale": {...}}; with dettagli every computed row also carries the terms of
// each month and of the g_tot estimate.
QByteArray scriviJson(const Lotto &lotto, bool dettagli);

// The saving report of a computed row, as the window's SALVA writes it for the same form.
QString reportRiga(const EsitoRiga &esito, const QString &stamp);
// The file name of that report: the row's line makes it unique within a run.
QString nomeReport(const EsitoRiga &esito);

} // namespace kelvaro::batch
