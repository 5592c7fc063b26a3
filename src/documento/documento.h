#pragma once

#include "result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class QPagedPaintDevice;

// The declaration reports as a printable document: A4, every line of the report text exactly as
// in the text file, in a monospace font, with an optional heading naming the building and the
// surface, page numbers and a footer naming the reference database. Qt Gui only: the window
// program and the batch calculator both use it (a QGuiApplication must exist).
namespace kelvaro::documento {

// Who and what a declaration is for, printed above the report when given. Empty fields are left
// out.
struct Intestazione {
    QString edificio;
    QString indirizzo;
    QString committente;
    QString tecnico;
    QString superficie; // the name of the glazed surface
};

// One report: its text (lines ended by '\n', as report::savingReport and report::screenReport
// give it) and its heading, if any.
struct Report {
    QString testo;
    std::optional<Intestazione> intestazione;
};

// The title in the properties of a saving report's PDF.
inline const QString kTitoloRisparmio = QStringLiteral("Risparmio di energia primaria della schermatura solare");

// A4 portrait with the document's margins, set on a PDF writer or a printer before painting.
void impostaPagina(QPagedPaintDevice &device);

// Paints the reports on an open device (a QPdfWriter, or a QPrinter set up by its dialog), each
// report starting on a new page, the pages numbered across the whole document ("Pagina N di M").
// piePagina is printed at the foot of every page. A line too wide for the page makes the font of
// the whole document smaller: no line is ever wrapped or cut. Returns why painting failed.
std::optional<QString> dipingi(QPagedPaintDevice &device, const QList<Report> &reports, const QString &piePagina);

// The PDF of the reports; titolo goes into the document's properties.
Result<QByteArray> pdf(const QList<Report> &reports, const QString &piePagina, const QString &titolo);

// Writes that PDF at path whole or not at all: on a failure an earlier file at path is left as
// it was and no partial file stays behind. Returns the reason of a failure.
std::optional<QString> scriviPdf(const QString &path, const QList<Report> &reports, const QString &piePagina,
                                 const QString &titolo);

} // namespace kelvaro::documento
