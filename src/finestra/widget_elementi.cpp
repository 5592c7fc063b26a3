// Fixed shading elements: their angle dialogs and the monthly factor lookup.
#include "finestra/widget.h"

#include "comuni/casella.h"
#include "comuni/database_connection.h"
#include "angoli/infodialog_Aggoriz.h"
#include "angoli/infodialog_Aggvert.h"
#include "angoli/infodialog_Ostruzione.h"
#include "numbers.h"
#include "ombreggiatura.h"
#include "ui_infodialog_Aggvert.h"
#include "ui_widget.h"

#include <QMessageBox>
#include <QSignalBlocker>

#include <array>

namespace {

using kelvaro::ombreggiatura::Elemento;

// Turns the angle of a fixed shading element into its factors for June, July and August. The
// dialog methods obtain the angle and keep the accepted legs in m_dialoghi for the next opening.
// The three change handlers pack their own widgets into a CampiElemento and hand it to
// cercaFattori, which checks the input, queries the database and shows the errors. A lookup that
// fails there ends with the element's box unticked through deseleziona_dopo.
struct CampiElemento {
    Elemento elemento;
    QCheckBox *casella;
    QLineEdit *angolo;
    QString esposizione;
    std::array<QLineEdit *, 3> fattori; // June, July, August
};

// One run of the lookup on a new text of the element's angle field.
void cercaFattori(QWidget *window, Ui::Widget *ui, const CampiElemento &campi, const QString &text)
{
    namespace ombreggiatura = kelvaro::ombreggiatura;

    // The result goes before any check, so even an empty or unreadable angle leaves no saving on
    // screen that was computed with the former one.
    ui->lineEdit_Risparmio->clear();
    ui->pushButton_SALVAMAIN->setEnabled(false);
    if (text.isEmpty())
        return;

    QString testo = text;
    if (testo.contains(QLatin1Char(','))) {
        testo.replace(QLatin1Char(','), QLatin1Char('.'));
        // A typed 12,5 becomes 12.5 in the field. Without the blocker the rewrite would send the
        // field's change signal and start a second lookup from inside this one.
        const QSignalBlocker blocker(campi.angolo);
        campi.angolo->setText(testo);
        campi.angolo->setCursorPosition(int(testo.size()));
    }

    const auto angolo = ombreggiatura::leggiNumero(testo);
    if (!angolo)
        return;
    // A zero angle casts no shade, so the factors are 1.00 and neither the exposure nor the
    // database is consulted.
    if (*angolo == 0.0) {
        for (QLineEdit *fattore : campi.fattori)
            fattore->setText(QStringLiteral("1.00"));
        return;
    }
    // The angle selects the row and the exposure the position. fattoriMensili needs both, so a
    // missing one ends the run before a connection is opened.
    const auto riga = ombreggiatura::rigaAngolo(campi.elemento, *angolo);
    if (!riga)
        return;
    const auto posizione = ombreggiatura::posizioneEsposizione(campi.elemento, campi.esposizione);
    if (!posizione)
        return;

    // A lookup that fails leaves no element declared with the factors of an unshaded window: its box
    // is unticked as when its dialog is cancelled.
    const auto connessione = get_db_connection(window);
    if (!connessione) {
        deseleziona_dopo(campi.casella);
        return;
    }
    const auto fattori =
        ombreggiatura::fattoriMensili(*connessione, campi.elemento, *riga, *posizione, ui->comboBox_Prov->currentText());
    if (!fattori) {
        const kelvaro::Error &errore = fattori.error();
        // The kinds differ only in the title and weight of their box: a missing choice or missing
        // data warns, a bad value or any other error is critical. All of them then reach the same
        // unticking below.
        switch (errore.kind) {
        case kelvaro::ErrorKind::Input:
            QMessageBox::warning(window, QStringLiteral("Selezione Mancante"), errore.detail);
            break;
        case kelvaro::ErrorKind::NotFound:
            QMessageBox::warning(window, QStringLiteral("Dati Non Trovati"), errore.detail);
            break;
        case kelvaro::ErrorKind::Conversion:
            QMessageBox::critical(window, QStringLiteral("Errore Dati"), errore.detail);
            break;
        default:
            QMessageBox::critical(window, QStringLiteral("Errore Database o Dati"),
                                  QStringLiteral("Si è verificato un errore durante l'elaborazione:\n") + errore.detail);
            break;
        }
        deseleziona_dopo(campi.casella);
        return;
    }
    // Index 0 goes to the June field, 1 to July and 2 to August, so the handlers must list their
    // fields in that order.
    for (std::size_t mese = 0; mese < campi.fattori.size(); ++mese)
        campi.fattori[mese]->setText(kelvaro::formatFixed2((*fattori)[mese]));
}

} // namespace

namespace {

// The element's legs given before, put back into its dialog.
void ripristinaCateti(InfoDialog_Angolo &dialog, const std::optional<std::pair<QString, QString>> &cateti)
{
    if (cateti)
        dialog.imposta_cateti(cateti->first, cateti->second);
}

} // namespace

void Widget::apri_dialogo_Aggoriz()
{
    // This dialog is given the angle field and the box themselves, while the one for the vertical
    // projection hands its values back. Only the legs are left to store here; a cancelled dialog
    // keeps the former ones.
    InfoDialog_Aggoriz dialog(ui->lineEdit_angcaratt_aggoriz_main, ui->checkBox_aggoriz, this);
    ripristinaCateti(dialog, m_dialoghi.cateti[0]);
    if (dialog.exec() == QDialog::Accepted)
        m_dialoghi.cateti[0] = dialog.cateti();
}

void Widget::apri_dialogo_Aggvert()
{
    InfoDialog_Aggvert dialog(this);
    dialog.form()->lineEdit_espsupvetrataAggvert->setText(ui->comboBox_esposizionesupvetr->currentText());
    ripristinaCateti(dialog, m_dialoghi.cateti[1]);
    dialog.imposta_lato(m_dialoghi.latoAggettoVerticale);
    if (dialog.exec() == QDialog::Accepted) {
        m_dialoghi.cateti[1] = dialog.cateti();
        const auto [lato, angolo] = dialog.get_valori();
        m_dialoghi.latoAggettoVerticale = lato;
        // The lookup started by the angle reads the side: the side goes in first.
        ui->lineEdit_esposizioneaggvertmain->setText(lato);
        ui->lineEdit_angcaratt_aggvert_main->setText(angolo);
        return;
    }
    // The accepted path has returned above, so only a dismissed dialog unticks the box.
    deseleziona_dopo(ui->checkBox_aggvert);
}

void Widget::apri_dialogo_Ostruzione()
{
    InfoDialog_Ostruzione dialog(ui->lineEdit_angcaratt_ostr_main, ui->checkBox_ostruz, this);
    ripristinaCateti(dialog, m_dialoghi.cateti[2]);
    if (dialog.exec() == QDialog::Accepted)
        m_dialoghi.cateti[2] = dialog.cateti();
}

void Widget::on_angcaratt_aggoriz_changed(const QString &text)
{
    cercaFattori(this, ui.get(),
                 {Elemento::AggettoOrizzontale, ui->checkBox_aggoriz, ui->lineEdit_angcaratt_aggoriz_main,
                  ui->comboBox_esposizionesupvetr->currentText(),
                  {ui->lineEdit_GiugnoFobH, ui->lineEdit_LuglioFobH, ui->lineEdit_AgostoFobH}},
                 text);
}

void Widget::on_angcaratt_aggvert_changed(const QString &text)
{
    // The exposure of this element is its side field, not the exposure list that the other two
    // handlers read.
    cercaFattori(this, ui.get(),
                 {Elemento::AggettoVerticale, ui->checkBox_aggvert, ui->lineEdit_angcaratt_aggvert_main,
                  ui->lineEdit_esposizioneaggvertmain->text(),
                  {ui->lineEdit_GiugnoFobV, ui->lineEdit_LuglioFobV, ui->lineEdit_AgostoFobV}},
                 text);
}

void Widget::on_angcaratt_ostr_changed(const QString &text)
{
    cercaFattori(this, ui.get(),
                 {Elemento::Ostruzione, ui->checkBox_ostruz, ui->lineEdit_angcaratt_ostr_main,
                  ui->comboBox_esposizionesupvetr->currentText(),
                  {ui->lineEdit_GiugnoFobO, ui->lineEdit_LuglioFobO, ui->lineEdit_AgostoFobO}},
                 text);
}
