// The four guarded decimal fields of the main window.
#include "finestra/widget.h"

#include "ui_widget.h"

namespace {

const QString kInputErrorTitle = QStringLiteral("Errore di inserimento");

DecimalFieldGuard::Settings settings(double bottom, double top, kelvaro::DecimalRange accepted,
                                     const char *message, QString title, bool covered)
{
    return {bottom, top, accepted, QString::fromUtf8(message), std::move(title), covered};
}

} // namespace

void Widget::setup_decimal_fields()
{
    m_guardEER = std::make_unique<DecimalFieldGuard>(
        ui->lineEdit_EER, this,
        settings(0.6, 8.0, {0.6, true, 8.0, true}, "Il valore deve essere compreso tra 0.6 e 8",
                 kInputErrorTitle, true));
    m_guardSUP = std::make_unique<DecimalFieldGuard>(
        ui->lineEdit_SUP, this,
        settings(0.0, 100, {0.0, false, 100, true}, "Il valore deve essere maggiore di 0 e inferiore a 100",
                 kInputErrorTitle, true));
    m_guardGTOTMAIN = std::make_unique<DecimalFieldGuard>(
        ui->lineEdit_gtotmain, this,
        settings(0.0, 0.7, {0.0, false, 0.7, true}, "Il valore deve essere compreso tra 0 e 0.7",
                 QStringLiteral("Errore di inserimento gtot"), true));
    m_guardANGINCLIN = std::make_unique<DecimalFieldGuard>(
        ui->lineEdit_angolosupinclinata, this,
        settings(0.0, 100, {15, true, 75, true}, "Il valore deve essere compreso tra 15 e 75",
                 kInputErrorTitle, false));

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

    m_guardEER->setErrorRoutine([this](const QString &message) { show_errorEER(message); });
    m_guardSUP->setErrorRoutine([this](const QString &message) { show_errorSUP(message); });
    m_guardGTOTMAIN->setErrorRoutine([this](const QString &message) { show_errorGTOTMAIN(message); });
    m_guardANGINCLIN->setErrorRoutine([this](const QString &message) { show_errorANGINCLIN(message); });

    for (DecimalFieldGuard *guard : {m_guardEER.get(), m_guardSUP.get(), m_guardGTOTMAIN.get(), m_guardANGINCLIN.get()})
        guard->install();
}

void Widget::clear_result()
{
    ui->lineEdit_Risparmio->clear();
    ui->pushButton_SALVAMAIN->setEnabled(false);
}

void Widget::replace_commas_in_textEER(const QString &text) { m_guardEER->replaceCommas(text); }
void Widget::check_inputEER() { m_guardEER->check(); }
void Widget::show_errorEER(const QString &message) { m_guardEER->showError(message); }

void Widget::replace_commas_in_textSUP(const QString &text) { m_guardSUP->replaceCommas(text); }
void Widget::check_inputSUP() { m_guardSUP->check(); }
void Widget::show_errorSUP(const QString &message) { m_guardSUP->showError(message); }

void Widget::replace_commas_in_textGTOTMAIN(const QString &text) { m_guardGTOTMAIN->replaceCommas(text); }
void Widget::check_inputGTOTMAIN() { m_guardGTOTMAIN->check(); }
void Widget::show_errorGTOTMAIN(const QString &message) { m_guardGTOTMAIN->showError(message); }

void Widget::replace_commas_in_textANGINCLIN(const QString &text) { m_guardANGINCLIN->replaceCommas(text); }
void Widget::check_inputANGINCLIN() { m_guardANGINCLIN->check(); }
void Widget::show_errorANGINCLIN(const QString &message) { m_guardANGINCLIN->showError(message); }
