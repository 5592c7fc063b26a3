// SALVA: the saving report.
#include "finestra/widget.h"

#include "comuni/cartella.h"
#include "comuni/traduzioni.h"

#include "report.h"
#include "reportfile.h"
#include "ui_widget.h"

#include <QFileDialog>
#include <QMessageBox>

void Widget::press_salva()
{
    // The stamp is the moment SALVA is pressed, not the moment the name is chosen.
    const QString stamp = kelvaro::report::takeTimeStamp();

    QFileDialog dialog(this, QStringLiteral("Salva Report"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("File di testo (*.txt)"));
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setDirectory(cartella_salvataggio());
    dialog.selectFile(QStringLiteral("report_Schermatura_N.txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();

    const auto values =
        kelvaro::report::savingReportValues(modulo(), SRisparmioAPPTERMKWHTOT, ui->lineEdit_Risparmio->text());
    if (const auto failure = writeReportFile(path, kelvaro::report::savingReport(values, stamp))) {
        QMessageBox::critical(this, QStringLiteral("Errore di Salvataggio"),
                              QStringLiteral("Si è verificato un errore durante il salvataggio del file:\n")
                                  + traduzioni::erroreDiSistema(*failure));
        return;
    }
    QMessageBox::information(this, QStringLiteral("Salvataggio Completato"),
                             QStringLiteral("Il file è stato salvato correttamente."));
}
