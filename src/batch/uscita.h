#pragma once

#include "identita.h"
#include "lotto.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

// What the batch calculator writes: the table of rows with their results, as CSV or JSON, row by
// row, and the declaration report of each computed row.
namespace kelvaro::batch {

// The output columns: the row's line in the input file, every input (those of the elements when
// the file has any), the g_tot used, the two results and the error.
QStringList colonneUscita(bool elementi = false);

struct FormatoUscita {
    char separatore = ',';
    char decimale = '.'; // of the figures the program writes in the CSV output
    bool byteOrderMark = false;
    bool crlf = false;
    bool elementi = false;                // the element columns are echoed
    bool dettagli = false;                // JSON: the terms of each month and of the g_tot estimate
    QString database;                     // JSON with dettagli: the database used
    std::optional<db::Identita> identita; // and its size, modification time and hash
};

// Writes a run's output into a buffer that its owner empties as it likes: the header, one row
// at a time, then the totals (the line "TOTALE" of the CSV, the object "totale" of the JSON).
class Scrittore {
public:
    virtual ~Scrittore() = default;
    virtual void intestazione() = 0;
    virtual void riga(const EsitoRiga &esito) = 0;
    virtual void totale(const Totale &totale) = 0;
};

std::unique_ptr<Scrittore> scrittoreCsv(std::string &uscita, const FormatoUscita &formato);
// {"righe": [...], "totale": {...}}; with dettagli every computed row also carries the terms of
// each month and of the g_tot estimate, and "database" names the database used (with its size,
// modification time and SHA-256 when the identity is given).
std::unique_ptr<Scrittore> scrittoreJson(std::string &uscita, const FormatoUscita &formato);

// The saving report of a computed row, as the window's SALVA writes it for the same form.
QString reportRiga(const EsitoRiga &esito, const QString &stamp);
// The file name of that report: report_Schermatura_riga_N.txt, with the row's nome after N when it
// has one (made safe for a file name). The row's line makes it unique within a run.
QString nomeReport(const EsitoRiga &esito);
// The same name for its PDF: report_Schermatura_riga_N_NOME.pdf.
QString nomeReportPdf(const EsitoRiga &esito);
// Whether a file name is one that nomeReport or nomeReportPdf gives.
bool nomeDiReport(const QString &nomeFile);

} // namespace kelvaro::batch
