// SALVA: the saving report.
#include "finestra/widget.h"

#include "reportfile.h"
#include "report.h"
#include "ui_widget.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>

void Widget::press_salva()
{
    // The stamp is the moment SALVA is pressed, not the moment the name is chosen.
    const QString stamp = kelvaro::report::takeTimeStamp();

    QFileDialog dialog(this, QStringLiteral("Salva Report"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("File di testo (*.txt)"));
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog.selectFile(QStringLiteral("report_Schermatura_N.txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();

    kelvaro::report::SavingReportValues values;
    values.provincia = ui->comboBox_Prov->currentText();
    values.eer = ui->lineEdit_EER->text();
    values.superficie = ui->lineEdit_SUP->text();
    values.vetro = ui->comboBox_tipovetro->currentText();
    values.esposizione = ui->comboBox_esposizionesupvetr->currentText();
    values.inclinazione = ui->lineEdit_angolosupinclinata->text();
    values.gtot = ui->lineEdit_gtotmain->text();
    values.fobH[0] = ui->lineEdit_GiugnoFobH->text();
    values.fobH[1] = ui->lineEdit_LuglioFobH->text();
    values.fobH[2] = ui->lineEdit_AgostoFobH->text();
    values.fobV[0] = ui->lineEdit_GiugnoFobV->text();
    values.fobV[1] = ui->lineEdit_LuglioFobV->text();
    values.fobV[2] = ui->lineEdit_AgostoFobV->text();
    values.fobO[0] = ui->lineEdit_GiugnoFobO->text();
    values.fobO[1] = ui->lineEdit_LuglioFobO->text();
    values.fobO[2] = ui->lineEdit_AgostoFobO->text();
    values.angoloAggettoOrizzontale = ui->lineEdit_angcaratt_aggoriz_main->text();
    values.angoloAggettoVerticale = ui->lineEdit_angcaratt_aggvert_main->text();
    values.angoloOstruzione = ui->lineEdit_angcaratt_ostr_main->text();
    values.latoAggettoVerticale = ui->lineEdit_esposizioneaggvertmain->text();
    values.riduzioneApporto = SRisparmioAPPTERMKWHTOT;
    values.risparmio = ui->lineEdit_Risparmio->text();

    if (const auto failure = writeReportFile(path, kelvaro::report::savingReport(values, stamp))) {
        QMessageBox::critical(this, QStringLiteral("Errore di Salvataggio"),
                              QStringLiteral("Si è verificato un errore durante il salvataggio del file:\n") + *failure);
        return;
    }
    QMessageBox::information(this, QStringLiteral("Salvataggio Completato"),
                             QStringLiteral("Il file è stato salvato correttamente."));
}
