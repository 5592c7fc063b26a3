// CALCOLA: the summer saving of the glazed surface.
#include "finestra/widget.h"

#include "calcolo.h"
#include "comuni/database_connection.h"
#include "identita.h"
#include "ui_widget.h"

#include <QMessageBox>

namespace {

using kelvaro::calcolo::Message;

// Each of these boxes is modal and returns only once it is dismissed, so whatever the caller does
// next, such as moving the focus, happens after the user has read the message.
void showMessage(QWidget *owner, const Message &message)
{
    switch (message.icon) {
    case Message::Icon::Information:
        QMessageBox::information(owner, message.title, message.text);
        break;
    case Message::Icon::Warning:
        QMessageBox::warning(owner, message.title, message.text);
        break;
    case Message::Icon::Critical:
        QMessageBox::critical(owner, message.title, message.text);
        break;
    }
}

} // namespace

// Copies the fields as typed, without parsing or checking them; that is left to checkForm,
// readNumbers and calculate.
kelvaro::calcolo::Form Widget::modulo() const
{
    kelvaro::calcolo::Form form;
    form.province = ui->comboBox_Prov->currentText();
    // The index goes along with the text because it is -1 when nothing is selected.
    form.provinceIndex = ui->comboBox_Prov->currentIndex();
    form.glazing = ui->comboBox_tipovetro->currentText();
    form.glazingIndex = ui->comboBox_tipovetro->currentIndex();
    form.exposure = ui->comboBox_esposizionesupvetr->currentText();
    form.tilt = ui->lineEdit_angolosupinclinata->text();
    form.eer = ui->lineEdit_EER->text();
    form.area = ui->lineEdit_SUP->text();
    form.gtot = ui->lineEdit_gtotmain->text();
    form.elementsPresent = ui->radioButton_SIPRESENAAGGOSTR->isChecked();
    form.overhang = ui->checkBox_aggoriz->isChecked();
    form.fin = ui->checkBox_aggvert->isChecked();
    form.obstruction = ui->checkBox_ostruz->isChecked();
    form.inclined = ui->checkBox_superficieinclinataang->isChecked();
    // The three factors of each element go in the order June, July, August.
    form.fobH = {ui->lineEdit_GiugnoFobH->text(), ui->lineEdit_LuglioFobH->text(), ui->lineEdit_AgostoFobH->text()};
    form.fobV = {ui->lineEdit_GiugnoFobV->text(), ui->lineEdit_LuglioFobV->text(), ui->lineEdit_AgostoFobV->text()};
    form.fobO = {ui->lineEdit_GiugnoFobO->text(), ui->lineEdit_LuglioFobO->text(), ui->lineEdit_AgostoFobO->text()};
    form.angoloAggettoOrizzontale = ui->lineEdit_angcaratt_aggoriz_main->text();
    form.angoloAggettoVerticale = ui->lineEdit_angcaratt_aggvert_main->text();
    form.latoAggettoVerticale = ui->lineEdit_esposizioneaggvertmain->text();
    form.angoloOstruzione = ui->lineEdit_angcaratt_ostr_main->text();
    return form;
}

// Runs in stages, from checking the form to reading its numbers and then calculating, and stops at
// the first that fails. The stored result and the saving shown are replaced only after the last
// one succeeds.
void Widget::press_calcola()
{
    using namespace kelvaro::calcolo;
    // One snapshot serves every stage, so what is checked is also what is calculated.
    const Form form = modulo();

    // A problem found here leaves SALVA untouched, unlike the errors passed to fail.
    const FormProblem problem = checkForm(form);
    if (problem != FormProblem::None) {
        showMessage(this, formProblemMessage(problem, form));
        if (problem == FormProblem::InclinedTiltRange)
            ui->lineEdit_angolosupinclinata->setFocus();
        return;
    }

    // Whether SALVA survives depends on the kind of error: keepsSaveState picks those that leave
    // it as it was, and the others disable it before the box opens.
    const auto fail = [this, &form](const kelvaro::Error &error) {
        if (!keepsSaveState(error))
            ui->pushButton_SALVAMAIN->setEnabled(false);
        showMessage(this, errorMessage(error, form.province));
    };

    // Only the error is used, as calculate gets the form itself. Reading the numbers first reports
    // a bad one without opening the database.
    if (auto numbers = readNumbers(form); !numbers) {
        fail(numbers.error());
        return;
    }

    // Declared outside the block so that the outcome outlives the connection; it is optional
    // because it is filled only once a connection exists.
    std::optional<kelvaro::Result<Saving>> result;
    {
        auto connection = get_db_connection(this);
        if (!connection)
            return; // its box has been shown; SALVA stays as it was
        result.emplace(calculate(form, *connection));
    } // the connection closes here, before any box opens
    if (!result->ok()) {
        fail(result->error());
        return;
    }

    // Both texts must be read before the value is moved out of the result below.
    SRisparmioAPPTERMKWHTOT = (*result)->reductionText;
    ui->lineEdit_Risparmio->setText((*result)->savingText);
    m_ultimoCalcolo = std::move(*result).value();
    // Named now, so that a database rebuilt before the report is printed is not taken for the one
    // the figure came from.
    m_databaseCalcolo = kelvaro::db::rigaIdentita(kelvaro::db::identita(kelvaro::db::kReferencePath));
    // Comes last, when the result and the name of its database are both in place for the report.
    ui->pushButton_SALVAMAIN->setEnabled(true);
}
