/*
 * Computes g_tot for a glazing behind a horizontal screen, where the exposure counts as well as
 * the opacity. The caller first supplies glazing and exposure through imposta_vetro_esposizione;
 * BottoneCALCOLA then reads both back from their fields, picks the g value of the glazing and asks
 * gtotOrizzontale for the result. A result on display goes with an enabled report button, and
 * changing the opacity or clearing the form withdraws both. BottoneESCI copies the displayed text
 * to the caller's line edit.
 */
#include "infodialog_Schermoriz.h"

#include "numbers.h"
#include "schermature.h"
#include "schermature_vetro.h"
#include "screenreport.h"
#include "selectionlist.h"
#include "ui_infodialog_Schermoriz.h"
#include "windowicon.h"

#include <QMessageBox>

namespace sch = kelvaro::schermature;

// The caller's line edit is held by reference and written in BottoneESCI, so it has to exist for
// as long as the dialog does.
InfoDialog_Schermoriz::InfoDialog_Schermoriz(QLineEdit &target, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::InfoDialog_Schermoriz>()), target_line_edit_principale(target)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Schermatura orizzontale"));
    if (const QIcon icon = kelvaroWindowIcon(); !icon.isNull())
        setWindowIcon(icon);

    // Filled before the reactions are connected, so the preselection invalidates nothing.
    load_opacitas();

    connect(ui->comboBox_opacscheroriz, &QComboBox::currentIndexChanged, this, &InfoDialog_Schermoriz::on_combobox_selectOPAC);
    connect(ui->pushButton_PULISCIscheroriz, &QPushButton::clicked, this, &InfoDialog_Schermoriz::BottonePULISCI);
    connect(ui->pushButton_SALVAESCIscheroriz, &QPushButton::clicked, this, &InfoDialog_Schermoriz::BottoneESCI);
    connect(ui->pushButton_CALCOLAGTOTscheroriz, &QPushButton::clicked, this, &InfoDialog_Schermoriz::BottoneCALCOLA);
    connect(ui->pushButton_REPORTscheroriz, &QPushButton::clicked, this, &InfoDialog_Schermoriz::BottoneREPORT);
}

InfoDialog_Schermoriz::~InfoDialog_Schermoriz() = default;

// These two fields are the dialog's only store of glazing and exposure, so they must be filled
// before a calculation.
void InfoDialog_Schermoriz::imposta_vetro_esposizione(const QString &tipoVetro, const QString &esposizione)
{
    ui->lineEdit_tipodivetroschermoriz->setText(tipoVetro);
    ui->lineEdit_esposizioneschermoriz->setText(esposizione);
}

// This is the same opacitaInclinate list the inclined dialog reads, so a change to it shows up in
// both.
QStringList InfoDialog_Schermoriz::get_opacitas()
{
    return selection_list::readEntries(this, kelvaro::liste::opacitaInclinate());
}

std::optional<QString> InfoDialog_Schermoriz::get_last_opacitas()
{
    return selection_list::readLastEntry(this, kelvaro::liste::opacitaInclinate());
}

void InfoDialog_Schermoriz::load_opacitas()
{
    const QStringList entries = get_opacitas();
    selection_list::fill(ui->comboBox_opacscheroriz, entries, get_last_opacitas());
}

// The displayed g_tot was worked out with the previous opacity, so it is dropped and cannot be
// reported or saved with the new one.
void InfoDialog_Schermoriz::on_combobox_selectOPAC(int)
{
    ui->pushButton_REPORTscheroriz->setEnabled(false);
    ui->lineEdit_gtotschermoriz->clear();
}

void InfoDialog_Schermoriz::BottonePULISCI()
{
    // Setting the text emits no index change when the placeholder is already current, hence the
    // explicit reset that follows.
    ui->comboBox_opacscheroriz->setCurrentText(kelvaro::liste::kPlaceholder);
    ui->lineEdit_gtotschermoriz->clear();
    ui->pushButton_REPORTscheroriz->setEnabled(false);
}

void InfoDialog_Schermoriz::BottoneCALCOLA()
{
    const QString tipoVetro = ui->lineEdit_tipodivetroschermoriz->text();
    // A type that indiceVetro does not know is given index 4, which passes the size test below
    // only when five or more values were read.
    const int sceltavetro = sch::indiceVetro(tipoVetro).value_or(4);

    const auto valori = leggi_valori_g(this, QStringLiteral("Errore nel recupero dati:\n%1"));
    // No values ends the calculation here without a further box; the error text was handed to
    // leggi_valori_g.
    if (!valori)
        return;
    if (sceltavetro >= valori->size()) {
        // Both arguments go into one arg call, so a percent sign followed by a digit inside the
        // glazing type is not mistaken for the second placeholder.
        QMessageBox::warning(this, QStringLiteral("Errore Dati"),
                             QStringLiteral("Tipo di vetro '%1' non trovato o indice (sceltavetro=%2) non valido per i dati del database.")
                                 .arg(tipoVetro, QString::number(sceltavetro)));
        return;
    }

    const QString opacita = ui->comboBox_opacscheroriz->currentText();
    if (opacita == kelvaro::liste::kPlaceholder) {
        QMessageBox::information(this, QStringLiteral("Attenzione"),
                                 QStringLiteral("Seleziona l'opacità della schermatura."));
        return;
    }

    // The exposure is passed as plain text; a combination gtotOrizzontale cannot resolve comes
    // back as an error whose detail is shown to the user.
    const auto gtot = sch::gtotOrizzontale(valori->at(sceltavetro), opacita, ui->lineEdit_esposizioneschermoriz->text());
    if (!gtot) {
        QMessageBox::warning(this, QStringLiteral("Attenzione"), gtot.error().detail);
        return;
    }
    ui->lineEdit_gtotschermoriz->setText(kelvaro::formatFixed2(*gtot));
    ui->pushButton_REPORTscheroriz->setEnabled(true);
}

// A blank result counts as a cancel: the target is written only when there is text to write.
void InfoDialog_Schermoriz::BottoneESCI()
{
    const QString risultato = ui->lineEdit_gtotschermoriz->text();
    if (risultato.trimmed().isEmpty()) {
        reject();
        return;
    }
    target_line_edit_principale.setText(risultato);
    accept();
}

// The values are taken from the form as displayed, so the report shows the same formatted g_tot
// that BottoneESCI would save.
void InfoDialog_Schermoriz::BottoneREPORT()
{
    ScreenReportValues values;
    values.opacita = ui->comboBox_opacscheroriz->currentText();
    values.esposizione = ui->lineEdit_esposizioneschermoriz->text();
    values.gtot = ui->lineEdit_gtotschermoriz->text();
    values.vetro = ui->lineEdit_tipodivetroschermoriz->text();
    salva_report_schermatura(this, ScreenReportKind::Orizzontale, values);
}
