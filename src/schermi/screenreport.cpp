/*
 * Puts a screen's declaration into a text file, a PDF or print. All three take the text from
 * screenReport with a fresh time stamp, and the captions and file names from variantOf. PDF and
 * print share the document built by documento and leave the rest to the common window functions,
 * while the text report asks for its path, writes the file and tells the user the outcome.
 */
#include "schermi/screenreport.h"

#include "comuni/cartella.h"
#include "comuni/traduzioni.h"
#include "comuni/documento_finestra.h"

#include "report.h"
#include "reportfile.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

// The two names differ in form: fileName is appended to a folder and needs its leading '/', while
// pdfName goes into the document as a bare name. Values are given by position, and four strings in
// the wrong order would still compile.
struct Variant {
    QString caption;
    QString fileName; // of the text report, with a leading '/'
    QString pdfCaption;
    QString pdfName;
};

Variant variantOf(ScreenReportKind kind)
{
    switch (kind) {
    case ScreenReportKind::Inclinata:
        return {QStringLiteral("Salva Report Obliquo"), QStringLiteral("/Report_Schermatura_Obliqua.txt"),
                QStringLiteral("Esporta PDF Obliquo"), QStringLiteral("Report_Schermatura_Obliqua.pdf")};
    case ScreenReportKind::Orizzontale:
        return {QStringLiteral("Salva Report Orizzontale"), QStringLiteral("/Report_Schermatura_Orizzontale.txt"),
                QStringLiteral("Esporta PDF Orizzontale"), QStringLiteral("Report_Schermatura_Orizzontale.pdf")};
    // The parallel screen leaves the switch and takes the return below it, which also gives the
    // function a value on every path.
    case ScreenReportKind::Parallela:
        break;
    }
    return {QStringLiteral("Salva Report"), QStringLiteral("/Report_Schermatura_Verticale.txt"),
            QStringLiteral("Esporta PDF"), QStringLiteral("Report_Schermatura_Verticale.pdf")};
}

// The declaration as a document, stamped now.
DocumentoReport documento(ScreenReportKind kind, const ScreenReportValues &values)
{
    const QString stamp = kelvaro::report::takeTimeStamp();
    const Variant variant = variantOf(kind);
    return {variant.pdfCaption,
            variant.pdfName,
            QStringLiteral("Dichiarazione del gtot della schermatura"),
            {{kelvaro::report::screenReport(kind, values, stamp), std::nullopt}},
            QString()};
}

} // namespace

void esporta_pdf_schermatura(QWidget *dialog, ScreenReportKind kind, const ScreenReportValues &values)
{
    // The document is an argument, so its time stamp is taken before esporta_pdf starts and does
    // not depend on how long the user takes afterwards.
    esporta_pdf(dialog, documento(kind, values));
}

void stampa_schermatura(QWidget *dialog, ScreenReportKind kind, const ScreenReportValues &values)
{
    // Printing uses the same document as the PDF, including its caption and file name.
    stampa_documento(dialog, documento(kind, values));
}

void salva_report_schermatura(QWidget *dialog, ScreenReportKind kind, const ScreenReportValues &values)
{
    // Taken before the file dialog opens, so the declaration carries the time of the press and not
    // that of the choice of file.
    const QString stamp = kelvaro::report::takeTimeStamp();
    const Variant variant = variantOf(kind);

    // With the folder "/dati" and the inclined screen this gives
    // "/dati/Report_Schermatura_Obliqua.txt".
    const QString defaultPath = cartella_salvataggio() + variant.fileName;
    const QString path = QFileDialog::getSaveFileName(dialog, variant.caption, defaultPath,
                                                      QStringLiteral("File di testo (*.txt);;Tutti i file (*.*)"));
    // getSaveFileName returns an empty string when the user cancels; nothing is written and no box
    // appears.
    if (path.isEmpty())
        return;

    // A value here means failure, so the success message is reached only when it is empty.
    if (const auto failure = writeReportFile(path, kelvaro::report::screenReport(kind, values, stamp))) {
        QMessageBox::critical(dialog, QStringLiteral("Errore di Salvataggio"),
                              QStringLiteral("Impossibile salvare il file:\n") + traduzioni::erroreDiSistema(*failure));
        return;
    }
    QMessageBox::information(dialog, QStringLiteral("Salvataggio completato"),
                             QStringLiteral("Report salvato con successo in:\n") + path);
}
