// The three selection lists of the main window and their reactions.
#include "finestra/widget.h"

#include "comuni/selectionlist.h"
#include "comuni/database_connection.h"
#include "latitudine.h"
#include "ui_widget.h"

#include <QMessageBox>

#include <cstdio>

using namespace kelvaro;

// Fills the province, glazing and exposure lists and reacts to a new choice in each. Every
// reaction clears the saving and disables SALVA; a new glazing or exposure clears g_tot too, and a
// new province or exposure sets the shading elements back to absent. The province also has its
// latitude read from the database, and the exposure decides the tilt text and whether another tilt
// may be chosen.
void Widget::load_provinces() { selection_list::load(this, ui->comboBox_Prov, liste::province()); }
void Widget::load_tipovetro() { selection_list::load(this, ui->comboBox_tipovetro, liste::tipoVetro()); }
void Widget::load_esposizione() { selection_list::load(this, ui->comboBox_esposizionesupvetr, liste::esposizione()); }

namespace {

// A trace line for whoever runs the program from a terminal; it carries no meaning for the user.
void traceSelection(const QString &text)
{
    std::fputs(qPrintable(QStringLiteral("Hai selezionato: %1\n").arg(text)), stdout);
    std::fflush(stdout);
}

} // namespace

void Widget::on_combobox_selectPROV(int)
{
    const QString province = ui->comboBox_Prov->currentText();
    ui->radioButton_NOPRESENAAGGOSTR->setChecked(true);
    controllo_chkeckboxSIAGGOSTR();
    clear_result();

    if (province.isEmpty()) {
        ui->lineEdit_Latitudine->clear();
        return;
    }

    // The outer optional lets the answer outlive the block that holds the connection. It is set
    // whenever the code below runs, because the only other way out of the block is the return. The
    // answer itself has three cases: an error, no latitude for the province, or the text to show.
    std::optional<Result<std::optional<QString>>> read;
    {
        const auto connection = get_db_connection(this);
        if (!connection)
            return;
        read = latitudine::mostrata(*connection, province);
    } // closed before any box opens

    const Result<std::optional<QString>> &latitude = *read;
    if (!latitude) {
        QMessageBox::critical(this, QStringLiteral("Errore"),
                              QStringLiteral("Errore nella query:\n%1").arg(latitude.error().detail));
    } else if (const std::optional<QString> &text = *latitude) {
        ui->lineEdit_Latitudine->setText(*text);
    } else {
        ui->lineEdit_Latitudine->clear();
        QMessageBox::information(this, QStringLiteral("Info"),
                                 QStringLiteral("Nessuna latitudine trovata per %1").arg(province));
    }
    traceSelection(province);
}

void Widget::on_combobox_selecttipovetro(int)
{
    const QString glazing = ui->comboBox_tipovetro->currentText();
    ui->lineEdit_Risparmio->clear();
    ui->lineEdit_gtotmain->clear();
    ui->pushButton_SALVAMAIN->setEnabled(false);
    if (!glazing.isEmpty())
        traceSelection(glazing);
}

void Widget::on_combobox_selectesposizione(int)
{
    const QString exposure = ui->comboBox_esposizionesupvetr->currentText();
    ui->lineEdit_Risparmio->clear();
    ui->lineEdit_gtotmain->clear();
    ui->pushButton_SALVAMAIN->setEnabled(false);

    ui->radioButton_NOPRESENAAGGOSTR->setChecked(true);
    controllo_chkeckboxSIAGGOSTR();

    if (!exposure.isEmpty())
        traceSelection(exposure);

    ui->lineEdit_angolosupinclinata->setText(liste::tiltTextForExposure(exposure));
    // The box is unticked as well as enabled or disabled, so a free tilt chosen for the former
    // exposure is not carried over to the new one.
    ui->checkBox_superficieinclinataang->setChecked(false);
    ui->checkBox_superficieinclinataang->setEnabled(liste::tiltChoiceOpenFor(exposure));
}
