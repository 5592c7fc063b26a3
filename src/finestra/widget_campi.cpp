// The four guarded decimal fields of the main window.
#include "finestra/widget.h"

#include "ui_widget.h"

// Puts a DecimalFieldGuard on each of the four decimal inputs, built from that field's description
// in kelvaro::campi, and then gives each guard its effects for a change of text. Editing EER,
// surface or g_tot only drops the result through clear_result(), while editing the tilt also
// resets g_tot and the declared shading elements.
void Widget::setup_decimal_fields()
{
    namespace campi = kelvaro::campi;
    m_guardEER = new DecimalFieldGuard(ui->lineEdit_EER, campi::eer());
    m_guardSUP = new DecimalFieldGuard(ui->lineEdit_SUP, campi::superficie());
    m_guardGTOTMAIN = new DecimalFieldGuard(ui->lineEdit_gtotmain, campi::gtot());
    m_guardANGINCLIN = new DecimalFieldGuard(ui->lineEdit_angolosupinclinata, campi::inclinazione());

    const auto clearResult = [this] { clear_result(); };
    m_guardEER->setTextChangeEffects(clearResult);
    m_guardSUP->setTextChangeEffects(clearResult);
    m_guardGTOTMAIN->setTextChangeEffects(clearResult);
    // A new tilt invalidates g_tot and the declared elements too.
    m_guardANGINCLIN->setTextChangeEffects([this] {
        ui->lineEdit_Risparmio->clear();
        ui->lineEdit_gtotmain->clear();
        ui->pushButton_SALVAMAIN->setEnabled(false);
        ui->radioButton_NOPRESENAAGGOSTR->setChecked(true);
        controllo_chkeckboxSIAGGOSTR();
    });
}

void Widget::clear_result()
{
    ui->lineEdit_Risparmio->clear();
    // Disabling SALVA also makes the follower set in setup_menu() forget m_ultimoCalcolo.
    ui->pushButton_SALVAMAIN->setEnabled(false);
}
