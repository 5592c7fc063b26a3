/*
 * Computes g_tot for a glazing behind an inclined screen and passes it to a line edit of the
 * caller. The glazing type comes in through imposta_vetro_esposizione, the opacity from the combo
 * box, and BottoneCALCOLA combines them with the g values it reads. The result field and the
 * report button move together: a successful calculation fills one and enables the other, while a
 * new opacity or BottonePULISCI undoes both. The form's fields are the working state, so saving
 * and reporting read the displayed text.
 */
#include "infodialog_Schermincl.h"

#include "numbers.h"
#include "schermature.h"
#include "schermature_vetro.h"
#include "screenreport.h"
#include "selectionlist.h"
#include "ui_infodialog_Schermincl.h"
#include "windowicon.h"

#include <QMessageBox>

namespace sch = kelvaro::schermature;

// The target is kept as a reference, so that line edit must outlive the dialog.
InfoDialog_Schermincl::InfoDialog_Schermincl(QLineEdit &target, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::InfoDialog_Schermincl>()), target_line_edit_principale(target)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Schermatura obliqua"));
    if (const QIcon icon = kelvaroWindowIcon(); !icon.isNull())
        setWindowIcon(icon);

    // Filled before the reactions are connected, so the preselection invalidates nothing.
    load_opacitas();

    // The signal fires when the index changes, so choosing the current entry again keeps the
    // result.
    connect(ui->comboBox_opacscherincl, &QComboBox::currentIndexChanged, this, &InfoDialog_Schermincl::on_combobox_selectOPAC);
    connect(ui->pushButton_PULISCIschrincl, &QPushButton::clicked, this, &InfoDialog_Schermincl::BottonePULISCI);
    connect(ui->pushButton_SALVAESCIscherincl, &QPushButton::clicked, this, &InfoDialog_Schermincl::BottoneESCI);
    connect(ui->pushButton_CALCOLAGTOTscherincl, &QPushButton::clicked, this, &InfoDialog_Schermincl::BottoneCALCOLA);
    connect(ui->pushButton_REPORTscherincl, &QPushButton::clicked, this, &InfoDialog_Schermincl::BottoneREPORT);
}

InfoDialog_Schermincl::~InfoDialog_Schermincl() = default;

void InfoDialog_Schermincl::imposta_vetro_esposizione(const QString &tipoVetro, const QString &esposizione)
{
    ui->lineEdit_tipovetroschermincl->setText(tipoVetro);
    ui->lineEdit_esposizioneschermincl->setText(esposizione);
}

QStringList InfoDialog_Schermincl::get_opacitas()
{
    return selection_list::readEntries(this, kelvaro::liste::opacitaInclinate());
}

std::optional<QString> InfoDialog_Schermincl::get_last_opacitas()
{
    return selection_list::readLastEntry(this, kelvaro::liste::opacitaInclinate());
}

// The last entry is optional and goes to fill as it is, even when there is none.
void InfoDialog_Schermincl::load_opacitas()
{
    const QStringList entries = get_opacitas();
    selection_list::fill(ui->comboBox_opacscherincl, entries, get_last_opacitas());
}

void InfoDialog_Schermincl::on_combobox_selectOPAC(int)
{
    ui->pushButton_REPORTscherincl->setEnabled(false);
    ui->lineEdit_gtotschermincl->clear();
}

void InfoDialog_Schermincl::BottonePULISCI()
{
    // If this moves the index, on_combobox_selectOPAC already resets the result; the two lines
    // below cover the case where the placeholder was current.
    ui->comboBox_opacscherincl->setCurrentText(kelvaro::liste::kPlaceholder);
    ui->lineEdit_gtotschermincl->clear();
    ui->pushButton_REPORTscherincl->setEnabled(false);
}

// Every early return leaves the result field and the report button as they were.
void InfoDialog_Schermincl::BottoneCALCOLA()
{
    const QString tipoVetro = ui->lineEdit_tipovetroschermincl->text();
    // An unrecognised glazing type falls back to index 4. The size test below then needs at least
    // five values: with four, 4 >= 4 stops the calculation, with five the last one is used.
    const int sceltavetro = sch::indiceVetro(tipoVetro).value_or(4);

    const auto valori = leggi_valori_g(this, QStringLiteral("Errore durante l'esecuzione della query:\n%1"));
    if (!valori)
        return;
    if (sceltavetro >= valori->size()) {
        QMessageBox::warning(this, QStringLiteral("Errore Dati"),
                             QStringLiteral("Errore: indice 'sceltavetro' (%1) non valido per i dati Gsolov recuperati.")
                                 .arg(sceltavetro));
        return;
    }

    const QString opacita = ui->comboBox_opacscherincl->currentText();
    if (opacita == kelvaro::liste::kPlaceholder) {
        QMessageBox::information(this, QStringLiteral("Attenzione"),
                                 QStringLiteral("Seleziona l'opacità della schermatura."));
        return;
    }

    const auto gtot = sch::gtotInclinata(valori->at(sceltavetro), opacita);
    if (!gtot) {
        QMessageBox::warning(this, QStringLiteral("Attenzione"), gtot.error().detail);
        return;
    }
    // From here on the formatted text is the result: BottoneESCI and BottoneREPORT read it back,
    // not the unrounded number.
    ui->lineEdit_gtotschermincl->setText(kelvaro::formatFixed2(*gtot));
    ui->pushButton_REPORTscherincl->setEnabled(true);
}

// With no result the dialog is rejected and the caller's field keeps its old text.
void InfoDialog_Schermincl::BottoneESCI()
{
    const QString risultato = ui->lineEdit_gtotschermincl->text();
    if (risultato.trimmed().isEmpty()) {
        reject();
        return;
    }
    target_line_edit_principale.setText(risultato);
    accept();
}

// Opacity and g_tot belong to the same calculation, because changing the combo box empties g_tot
// and disables this button.
void InfoDialog_Schermincl::BottoneREPORT()
{
    ScreenReportValues values;
    values.opacita = ui->comboBox_opacscherincl->currentText();
    values.esposizione = ui->lineEdit_esposizioneschermincl->text();
    values.gtot = ui->lineEdit_gtotschermincl->text();
    values.vetro = ui->lineEdit_tipovetroschermincl->text();
    salva_report_schermatura(this, ScreenReportKind::Inclinata, values);
}
