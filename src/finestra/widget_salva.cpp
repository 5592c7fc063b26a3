// SALVA: the saving report.
#include "finestra/widget.h"

#include "comuni/cartella.h"
#include "comuni/traduzioni.h"
#include "comuni/documento_finestra.h"

#include "report.h"
#include "reportfile.h"
#include "ui_widget.h"

#include <QMessageBox>

// Combines the current form, the saving held by the window and the saving text as displayed. The
// stamp comes from the caller, which decides what moment the report shows.
QString Widget::testoReport(const QString &stamp) const
{
    return kelvaro::report::savingReport(
        kelvaro::report::savingReportValues(modulo(), SRisparmioAPPTERMKWHTOT, ui->lineEdit_Risparmio->text()), stamp);
}

namespace {

// Shared by PDF export and printing, so both produce the same title, text and heading. The
// document has a single section, and the heading may be absent.
DocumentoReport documentoRisparmio(const QString &testo,
                                   const std::optional<kelvaro::documento::Intestazione> &intestazione,
                                   const QString &database)
{
    return {QStringLiteral("Esporta PDF"),
            QStringLiteral("report_Schermatura_N.pdf"),
            kelvaro::documento::kTitoloRisparmio,
            {{testo, intestazione}},
            database};
}

} // namespace

// The stamp is taken anew on each call, so an export and a later print can carry different times.
void Widget::esporta_pdf_risparmio()
{
    esporta_pdf(this,
                documentoRisparmio(testoReport(kelvaro::report::takeTimeStamp()), m_intestazione, m_databaseCalcolo));
}

void Widget::stampa_risparmio()
{
    stampa_documento(
        this, documentoRisparmio(testoReport(kelvaro::report::takeTimeStamp()), m_intestazione, m_databaseCalcolo));
}

void Widget::press_salva()
{
    // The stamp is the moment SALVA is pressed, not the moment the name is chosen.
    const QString stamp = kelvaro::report::takeTimeStamp();

    const auto scelto =
        chiedi_dove_salvare(this, QStringLiteral("Salva Report"), QStringLiteral("File di testo (*.txt)"),
                            QStringLiteral("txt"), cartella_salvataggio(), QStringLiteral("report_Schermatura_N.txt"));
    // No path means the choice was cancelled: nothing is written and no message appears.
    if (!scelto)
        return;
    const QString path = *scelto;

    // A returned value means failure, an empty one success. The text is built here with the
    // earlier stamp: press at 10:00, choose the name at 10:02, and the report says 10:00.
    if (const auto failure = writeReportFile(path, testoReport(stamp))) {
        QMessageBox::critical(this, QStringLiteral("Errore di Salvataggio"),
                              QStringLiteral("Si è verificato un errore durante il salvataggio del file:\n")
                                  + traduzioni::erroreDiSistema(*failure));
        return;
    }
    QMessageBox::information(this, QStringLiteral("Salvataggio Completato"),
                             QStringLiteral("Il file è stato salvato correttamente."));
}
