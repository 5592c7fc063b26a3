/*
 * Adds the choice of a side to the shared angle calculation. New text in the exposure field
 * rebuilds the list of sides, and a changed selection empties the angle, so an angle worked out
 * for one side is not kept for another. Calculating is refused while the placeholder is selected.
 * The exit button accepts the dialog only with an angle and an entry other than the placeholder;
 * otherwise it rejects.
 */
#include "angoli/infodialog_Aggvert.h"

#include "angoli/infodialog_angolo.h"
#include "ombreggiatura.h"
#include "ui_infodialog_Aggvert.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

constexpr double kLimiteAngolo = 60.0;
// Added as the last entry and compared again before calculating and on exit, so all these places
// need the same text.
const QString kSeleziona = QStringLiteral("Seleziona");

// The sides a fin can stand on, then the placeholder.
QStringList latiAggetto(const QString &esposizione)
{
    return kelvaro::ombreggiatura::latiAggettoVerticale(esposizione) << kSeleziona;
}

} // namespace

InfoDialog_Aggvert::InfoDialog_Aggvert(QWidget *parent)
    : InfoDialog_Angolo(parent), ui(std::make_unique<Ui_InfoDialog_Aggvert>())
{
    ui->setupUi(this);
    ui->comboBox_espAggvert->setToolTip(
        QStringLiteral("Orientati come la superficie vetrata. In base a questo orientamento <br>stabilisci da quale "
                       "lato si trova l'aggetto verticale."));
    prepara({ui->lineEdit_catetoopposto_Aggvert, ui->lineEdit_catetoadiacente_Aggvert,
             ui->lineEdit_angcaratteritisco_Aggvert, ui->label_imagesaggetto, ui->pushButton_CALCOLAAngoloAGGvert,
             ui->pushButton_PULISCIAggvert, ui->pushButton_GuidaAggvert, ui->pushButton_SALVAESCI_Aggvert},
            QStringLiteral("Aggetto verticale"), kLimiteAngolo, kelvaro::campi::catetoAdiacente());

    connect(ui->lineEdit_espsupvetrataAggvert, &QLineEdit::textChanged, this,
            &InfoDialog_Aggvert::aggiorna_comboBox_espAggvert);
    connect(ui->comboBox_espAggvert, &QComboBox::currentIndexChanged, this,
            &InfoDialog_Aggvert::on_combobox_selectESPOAGGVERT);
    connect(ui->pushButton_SALVAESCI_Aggvert, &QPushButton::clicked, this, &InfoDialog_Aggvert::gestisci_SALVAESCI);
}

InfoDialog_Aggvert::~InfoDialog_Aggvert() = default;

std::pair<QString, QString> InfoDialog_Aggvert::get_valori() const
{
    return {ui->comboBox_espAggvert->currentText(), ui->lineEdit_angcaratteritisco_Aggvert->text()};
}

void InfoDialog_Aggvert::imposta_lato(const QString &lato)
{
    // A side that is not in the list gives -1 and leaves the selection alone. A changed selection
    // empties the angle, so set the side before filling in an angle.
    if (ui->comboBox_espAggvert->findText(lato) >= 0)
        ui->comboBox_espAggvert->setCurrentText(lato);
}

void InfoDialog_Aggvert::aggiorna_comboBox_espAggvert(const QString &esposizione)
{
    // Each of these calls can move the index, and each move empties the angle. With two sides
    // offered, addItems selects index 0 and the last call moves on to the placeholder at index 2.
    ui->comboBox_espAggvert->clear();
    ui->comboBox_espAggvert->addItems(latiAggetto(esposizione));
    ui->comboBox_espAggvert->setCurrentText(kSeleziona);
}

void InfoDialog_Aggvert::on_combobox_selectESPOAGGVERT(int)
{
    ui->lineEdit_angcaratteritisco_Aggvert->clear();
}

void InfoDialog_Aggvert::BottoneCALCOLO()
{
    if (ui->comboBox_espAggvert->currentText() == kSeleziona) {
        QMessageBox::warning(this, QStringLiteral("Attenzione"),
                             QStringLiteral("Devi selezionare l'esposizione dell'aggetto verticale."));
        return;
    }
    InfoDialog_Angolo::BottoneCALCOLO();
}

void InfoDialog_Aggvert::BottonePULISCI()
{
    InfoDialog_Angolo::BottonePULISCI();
    // The base class knows only the legs and the angle, so the side is reset here.
    ui->comboBox_espAggvert->setCurrentText(kSeleziona);
}

void InfoDialog_Aggvert::gestisci_SALVAESCI()
{
    if (!ui->lineEdit_angcaratteritisco_Aggvert->text().trimmed().isEmpty()
        && ui->comboBox_espAggvert->currentText() != kSeleziona) {
        accept();
        return;
    }
    QDialog::reject();
}
