// The rules that keep the main form consistent.
#include "finestra/widget.h"

#include "liste.h"
#include "ui_widget.h"

#include <QMessageBox>

using namespace kelvaro;

namespace {

// Factor text for an element that is not declared: a reduction factor of 1 leaves the value
// unreduced.
const QString kOne = QStringLiteral("1.00");

const QString kHelpText = QStringLiteral(
    "Un aggetto orizzontale è ad es. un balcone al piano superiore;\n"
    "Un aggetto verticale è ad es. una parete verticale esterna accanto ad una finestra;\n"
    "Un'ostruzione è ad es. un edificio di fronte alla superficie vetrata protetta.\n\n"
    "Nel caso di più aggetti dello stesso tipo, considerare l'aggetto con minori fattori di riduzione per "
    "ombreggiatura.\n"
    "Ad es. se sono presenti due aggetti orizzontali considerane solo uno, l'aggetto con minori fattori di "
    "ombreggiatura.");

// Selects by text, so the entry's position does not matter. findText returns -1 when there is no
// match; the list then keeps its selection, whereas passing -1 on would leave it with no current
// entry.
void selectByText(QComboBox *list, const QString &text)
{
    const int index = list->findText(text);
    if (index >= 0)
        list->setCurrentIndex(index);
}

} // namespace

// Switches the tilt between typed and derived. With the box ticked the field is emptied and opened
// for typing; otherwise it is locked and filled from the exposure list. The g_tot text goes in
// both cases, since it was obtained for the earlier tilt.
void Widget::update_line_edit_angoloincl()
{
    ui->lineEdit_gtotmain->clear();
    if (ui->checkBox_superficieinclinataang->isChecked()) {
        ui->lineEdit_angolosupinclinata->clear();
        ui->lineEdit_angolosupinclinata->setEnabled(true);
    } else {
        ui->lineEdit_angolosupinclinata->setEnabled(false);
        // Disabling the field blocks typing but not setText, so the derived tilt still shows.
        ui->lineEdit_angolosupinclinata->setText(
            liste::tiltTextForExposure(ui->comboBox_esposizionesupvetr->currentText()));
    }
}

// The tilt is compared as text, so it must be spelled exactly like kVerticalTilt; an equal number
// written another way counts as not vertical.
void Widget::controllo_chkeckboxSIAGGOSTR()
{
    // Fixed elements can be declared only for a vertical surface in a chosen province.
    if (ui->comboBox_Prov->currentText() == liste::kPlaceholder
        || ui->lineEdit_angolosupinclinata->text() != liste::kVerticalTilt) {
        // No is selected before Si is disabled, because disabling a radio button does not uncheck
        // it.
        ui->radioButton_NOPRESENAAGGOSTR->setChecked(true);
        ui->radioButton_SIPRESENAAGGOSTR->setEnabled(false);
        return;
    }
    // Makes Si available again without selecting it; the current choice stays.
    ui->radioButton_SIPRESENAAGGOSTR->setEnabled(true);
}

// A toggle reports both switching on and switching off, so the off half is ignored and the reset
// runs just when No becomes selected.
void Widget::toggled_radioButton_NOPRESENAAGGOSTR(bool checked)
{
    if (!checked)
        return;
    for (QCheckBox *box : {ui->checkBox_aggoriz, ui->checkBox_aggvert, ui->checkBox_ostruz}) {
        box->setChecked(false);
        box->setEnabled(false);
    }
    // Three months for each of three elements. The H, V and O groups are the ones the three
    // checkbox handlers below reset separately, so a new factor field belongs in both places.
    for (QLineEdit *factor : {ui->lineEdit_GiugnoFobH, ui->lineEdit_LuglioFobH, ui->lineEdit_AgostoFobH,
                              ui->lineEdit_GiugnoFobV, ui->lineEdit_LuglioFobV, ui->lineEdit_AgostoFobV,
                              ui->lineEdit_GiugnoFobO, ui->lineEdit_LuglioFobO, ui->lineEdit_AgostoFobO})
        factor->setText(kOne);
    ui->lineEdit_angcaratt_aggoriz_main->clear();
    ui->lineEdit_angcaratt_aggvert_main->clear();
    ui->lineEdit_esposizioneaggvertmain->clear();
    ui->lineEdit_angcaratt_ostr_main->clear();
}

// Opens the three boxes but leaves them unticked, so each element still has to be declared on its
// own. Factors and angles are not touched here.
void Widget::toggled_radioButton_SIPRESENAAGGOSTR(bool checked)
{
    if (!checked)
        return;
    for (QCheckBox *box : {ui->checkBox_aggoriz, ui->checkBox_aggvert, ui->checkBox_ostruz}) {
        box->setChecked(false);
        box->setEnabled(true);
    }
    clear_result();
}

// Ticking opens the dialog, unticking puts the element back to its neutral state. The result is
// cleared first, so this happens even if the dialog is then cancelled.
void Widget::gestisci_checkBox_aggoriz()
{
    clear_result();
    // The return matters: falling through would overwrite whatever the dialog left in the factor
    // and angle fields.
    if (ui->checkBox_aggoriz->isChecked()) {
        apri_dialogo_Aggoriz();
        return;
    }
    for (QLineEdit *factor : {ui->lineEdit_GiugnoFobH, ui->lineEdit_LuglioFobH, ui->lineEdit_AgostoFobH})
        factor->setText(kOne);
    ui->lineEdit_angcaratt_aggoriz_main->clear();
}

// Same pattern as the horizontal overhang, with one more field to empty: the side on which the fin
// stands.
void Widget::gestisci_checkBox_aggvert()
{
    clear_result();
    if (ui->checkBox_aggvert->isChecked()) {
        apri_dialogo_Aggvert();
        return;
    }
    ui->lineEdit_esposizioneaggvertmain->clear();
    for (QLineEdit *factor : {ui->lineEdit_GiugnoFobV, ui->lineEdit_LuglioFobV, ui->lineEdit_AgostoFobV})
        factor->setText(kOne);
    ui->lineEdit_angcaratt_aggvert_main->clear();
}

// Same pattern as the two overhang handlers, on the O factors and the obstruction's angle.
void Widget::gestisci_checkBox_ostruz()
{
    clear_result();
    if (ui->checkBox_ostruz->isChecked()) {
        apri_dialogo_Ostruzione();
        return;
    }
    for (QLineEdit *factor : {ui->lineEdit_GiugnoFobO, ui->lineEdit_LuglioFobO, ui->lineEdit_AgostoFobO})
        factor->setText(kOne);
    ui->lineEdit_angcaratt_ostr_main->clear();
}

namespace {

// The inclined and horizontal screens are rated only for a vertical surface whose glazing and
// exposure are chosen.
bool screenInputsForVerticalSurface(const Ui::Widget *ui)
{
    return ui->comboBox_tipovetro->currentText() != liste::kPlaceholder
        && ui->comboBox_esposizionesupvetr->currentText() != liste::kPlaceholder
        && ui->lineEdit_angolosupinclinata->text() == liste::kVerticalTilt;
}

} // namespace

// A parallel screen needs the glass type alone; exposure and tilt are not checked, unlike for the
// other two screens.
void Widget::provide_Schermvert()
{
    clear_result();
    if (ui->comboBox_tipovetro->currentText() == liste::kPlaceholder) {
        QMessageBox::warning(this, QStringLiteral("Selezione Mancante"),
                             QStringLiteral("Per poter utilizzare il pulsante Schermatura parallela bisogna "
                                            "inserire il tipo di vetro."));
        return;
    }
    apri_dialogo_Schermvert();
}

// One message covers three conditions: glass type missing, exposure missing, or tilt not vertical.
void Widget::provide_Schermincl()
{
    clear_result();
    if (!screenInputsForVerticalSurface(ui.get())) {
        QMessageBox::warning(this, QStringLiteral("Attenzione"),
                             QStringLiteral("Per poter utilizzare il pulsante Schermatura inclinata bisogna "
                                            "inserire il tipo di vetro e un'opportuna esposizione."));
        return;
    }
    apri_dialogo_Schermincl();
}

void Widget::provide_Schermoriz()
{
    clear_result();
    if (!screenInputsForVerticalSurface(ui.get())) {
        QMessageBox::warning(this, QStringLiteral("Attenzione"),
                             QStringLiteral("Per poter utilizzare il pulsante Schermatura orizzontale bisogna "
                                            "inserire il tipo di vetro e un'opportuna esposizione."));
        return;
    }
    apri_dialogo_Schermoriz();
}

void Widget::Bottoneinfoaggostr()
{
    QMessageBox::information(this, QStringLiteral("Nota"), kHelpText);
}

// Returns the form to its starting state. Factor and angle fields are missing from the list of
// cleared fields because selecting No further down resets them.
void Widget::press_pulisci()
{
    // Drops the choices remembered from the dialogs, which would otherwise fill the next screen
    // dialog.
    m_dialoghi = {};
    selectByText(ui->comboBox_Prov, liste::kPlaceholder);
    selectByText(ui->comboBox_tipovetro, liste::kPlaceholder);
    selectByText(ui->comboBox_esposizionesupvetr, liste::kPlaceholder);

    for (QLineEdit *field : {ui->lineEdit_EER, ui->lineEdit_SUP, ui->lineEdit_gtotmain, ui->lineEdit_Risparmio,
                             ui->lineEdit_angolosupinclinata})
        field->clear();
    // Clearing the text does not undo a colour set earlier, so the style is put back separately.
    ui->lineEdit_gtotmain->setStyleSheet(QStringLiteral("background-color: white; color: black;"));

    // Si first, so that selecting No always runs its reset, also when No was already selected.
    ui->radioButton_SIPRESENAAGGOSTR->setChecked(true);
    // Si has just enabled the element boxes; No comes last and leaves them unticked and disabled,
    // with the factors at 1.00.
    ui->radioButton_NOPRESENAAGGOSTR->setChecked(true);

    ui->pushButton_SALVAMAIN->setEnabled(false);
    // Unticked before it is disabled, so that no tick stays behind in a box the user cannot
    // change.
    ui->checkBox_superficieinclinataang->setChecked(false);
    ui->checkBox_superficieinclinataang->setEnabled(false);
}
