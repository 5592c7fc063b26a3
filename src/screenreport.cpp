/*
 * Saves a screen's declaration as a text file, from the choice of the path to the closing message.
 * The kind and the values used by the dialogs are first translated into the report library's own
 * types, and variantOf also supplies the caption and the proposed file name.
 */
#include "screenreport.h"

#include "reportfile.h"
#include "report.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>

namespace {

// Pairs the library's screen with the texts of the file dialog, so one lookup settles both.
// fileName starts with '/' because it is appended to a folder.
struct Variant {
    kelvaro::report::Screen screen;
    QString caption;
    QString fileName;
};

// Each kind is matched by name and not by a cast, so the two enums need not list their values in
// the same order. Parallela leaves the switch for the final return.
Variant variantOf(ScreenReportKind kind)
{
    using kelvaro::report::Screen;
    switch (kind) {
    case ScreenReportKind::Inclinata:
        return {Screen::Inclinata, QStringLiteral("Salva Report Obliquo"), QStringLiteral("/Report_Schermatura_Obliqua.txt")};
    case ScreenReportKind::Orizzontale:
        return {Screen::Orizzontale, QStringLiteral("Salva Report Orizzontale"),
                QStringLiteral("/Report_Schermatura_Orizzontale.txt")};
    case ScreenReportKind::Parallela:
        break;
    }
    return {Screen::Parallela, QStringLiteral("Salva Report"), QStringLiteral("/Report_Schermatura_Verticale.txt")};
}

} // namespace

void salva_report_schermatura(QWidget *dialog, ScreenReportKind kind, const ScreenReportValues &values)
{
    // The stamp is taken first, so time spent in the file dialog does not change it.
    const QString stamp = kelvaro::report::takeTimeStamp();
    const Variant variant = variantOf(kind);

    const QString defaultPath = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + variant.fileName;
    const QString path = QFileDialog::getSaveFileName(dialog, variant.caption, defaultPath,
                                                      QStringLiteral("File di testo (*.txt);;Tutti i file (*.*)"));
    // An empty path means the user cancelled, so the function ends without a message.
    if (path.isEmpty())
        return;

    // Filled by position: opacity, colour, position, exposure, g_tot, glazing. All six sources are
    // strings, so a swapped pair would compile and end up under the wrong heading.
    const kelvaro::report::ScreenValues screenValues{values.opacita, values.colore, values.posizione,
                                                     values.esposizione, values.gtot, values.vetro};
    // Success is the empty return; a value is the error text, added to the message as it is.
    if (const auto failure = writeReportFile(path, kelvaro::report::screenReport(variant.screen, screenValues, stamp))) {
        QMessageBox::critical(dialog, QStringLiteral("Errore di Salvataggio"),
                              QStringLiteral("Impossibile salvare il file:\n") + *failure);
        return;
    }
    QMessageBox::information(dialog, QStringLiteral("Salvataggio completato"),
                             QStringLiteral("Report salvato con successo in:\n") + path);
}
