// The screen g_tot dialogs, opened from the main window. Each opening builds a fresh dialog over
// the main window; its effect here is the text that "SALVA ED ESCI" writes into
// lineEdit_gtotmain. The window keeps the choices behind that text, and a dialog of the same
// screen opens on them again.
#include "finestra/widget.h"

#include "schermi/infodialog_Schermincl.h"
#include "schermi/infodialog_Schermoriz.h"
#include "schermi/infodialog_Schermvert.h"
#include "ui_widget.h"

using kelvaro::schermature::Tipo;

void Widget::apri_dialogo_Schermvert()
{
    InfoDialog_Schermvert dialog(*ui->lineEdit_gtotmain, this);
    dialog.imposta_tipo_vetro(ui->comboBox_tipovetro->currentText());
    if (m_dialoghi.schermo == Tipo::Parallela)
        dialog.imposta_scelta({m_dialoghi.daScheda, m_dialoghi.opacita, m_dialoghi.colore, m_dialoghi.posizione,
                               m_dialoghi.trasmittanza, m_dialoghi.riflettanza});
    if (dialog.exec() != QDialog::Accepted)
        return;
    const InfoDialog_Schermvert::Scelta scelta = dialog.scelta();
    m_dialoghi.schermo = Tipo::Parallela;
    m_dialoghi.daScheda = scelta.daScheda;
    m_dialoghi.opacita = scelta.daScheda ? QString() : scelta.opacita;
    m_dialoghi.colore = scelta.daScheda ? QString() : scelta.colore;
    m_dialoghi.posizione = scelta.posizione;
    m_dialoghi.trasmittanza = scelta.daScheda ? scelta.trasmittanza : QString();
    m_dialoghi.riflettanza = scelta.daScheda ? scelta.riflettanza : QString();
    m_dialoghi.gtot = ui->lineEdit_gtotmain->text();
}

void Widget::apri_dialogo_fattore(InfoDialog_SchermFattore &dialog, kelvaro::schermature::Tipo tipo)
{
    dialog.imposta_vetro_esposizione(ui->comboBox_tipovetro->currentText(),
                                     ui->comboBox_esposizionesupvetr->currentText());
    if (m_dialoghi.schermo == tipo)
        dialog.imposta_opacita(m_dialoghi.opacita);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_dialoghi.schermo = tipo;
    m_dialoghi.daScheda = false;
    m_dialoghi.opacita = dialog.opacita();
    m_dialoghi.colore.clear();
    m_dialoghi.posizione.clear();
    m_dialoghi.trasmittanza.clear();
    m_dialoghi.riflettanza.clear();
    m_dialoghi.gtot = ui->lineEdit_gtotmain->text();
}

void Widget::apri_dialogo_Schermincl()
{
    InfoDialog_Schermincl dialog(*ui->lineEdit_gtotmain, this);
    apri_dialogo_fattore(dialog, Tipo::Inclinata);
}

void Widget::apri_dialogo_Schermoriz()
{
    InfoDialog_Schermoriz dialog(*ui->lineEdit_gtotmain, this);
    apri_dialogo_fattore(dialog, Tipo::Orizzontale);
}
