// The screen g_tot dialogs, opened from the main window. Each opening builds a fresh dialog over
// the main window; its only effect here is the text that "SALVA ED ESCI" writes into
// lineEdit_gtotmain.
#include "finestra/widget.h"

#include "schermi/infodialog_Schermincl.h"
#include "schermi/infodialog_Schermoriz.h"
#include "schermi/infodialog_Schermvert.h"
#include "ui_widget.h"

void Widget::apri_dialogo_Schermvert()
{
    InfoDialog_Schermvert dialog(*ui->lineEdit_gtotmain, this);
    dialog.imposta_tipo_vetro(ui->comboBox_tipovetro->currentText());
    dialog.exec();
}

void Widget::apri_dialogo_Schermincl()
{
    InfoDialog_Schermincl dialog(*ui->lineEdit_gtotmain, this);
    dialog.imposta_vetro_esposizione(ui->comboBox_tipovetro->currentText(),
                                     ui->comboBox_esposizionesupvetr->currentText());
    dialog.exec();
}

void Widget::apri_dialogo_Schermoriz()
{
    InfoDialog_Schermoriz dialog(*ui->lineEdit_gtotmain, this);
    dialog.imposta_vetro_esposizione(ui->comboBox_tipovetro->currentText(),
                                     ui->comboBox_esposizionesupvetr->currentText());
    dialog.exec();
}
