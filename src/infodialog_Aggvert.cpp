/*
 * Computes the angle of a vertical fin from two legs, together with the side the fin stands on.
 * The glazed surface's exposure arrives as text in a field of the form; its change refills the
 * list of sides, and a change of side clears the angle. Calculation needs a chosen side, and exit
 * accepts when side and angle are both present. Nothing is written to another window here:
 * get_valori exposes the pair. As in the horizontal dialog, a guard per leg filters the input.
 */
#include "infodialog_Aggvert.h"

#include "infodialog_angolo.h"
#include "ui_infodialog_Aggvert.h"
#include "windowicon.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>

namespace {

constexpr double kLimiteAngolo = 60.0;
// Serves as list entry and as the mark for no side chosen. It has to be in every list below, since
// the code selects it by text and compares against it.
const QString kSeleziona = QStringLiteral("Seleziona");

// The sides a fin can stand on, seen from a glazed surface with this exposure.
QStringList latiAggetto(const QString &esposizione)
{
    // The two sides lie 90 degrees either way from the exposure: SUD gives EST and OVEST, SUD-EST
    // gives NORD-EST and SUD-OVEST.
    if (esposizione == QLatin1String("SUD"))
        return {QStringLiteral("EST"), QStringLiteral("OVEST"), kSeleziona};
    // Opposite exposures share the same pair of sides, so EST and OVEST need one case.
    if (esposizione == QLatin1String("EST") || esposizione == QLatin1String("OVEST"))
        return {QStringLiteral("NORD"), QStringLiteral("SUD"), kSeleziona};
    if (esposizione == QLatin1String("SUD-EST"))
        return {QStringLiteral("NORD-EST"), QStringLiteral("SUD-OVEST"), kSeleziona};
    if (esposizione == QLatin1String("SUD-OVEST"))
        return {QStringLiteral("NORD-OVEST"), QStringLiteral("SUD-EST"), kSeleziona};
    // Other text, NORD or an empty string included, offers no side, which blocks both calculation
    // and acceptance.
    return {kSeleziona};
}

} // namespace

// The guards are created and configured before the connections, because the connected slots use
// them without a null test.
InfoDialog_Aggvert::InfoDialog_Aggvert(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui_InfoDialog_Aggvert>())
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Aggetto verticale"));
    if (const QIcon icon = kelvaroWindowIcon(); !icon.isNull())
        setWindowIcon(icon);
    ui->label_imagesaggetto->setToolTip(dialogo_angolo::suggerimentoImmagine());
    ui->comboBox_espAggvert->setToolTip(
        QStringLiteral("Orientati come la superficie vetrata. In base a questo orientamento <br>stabilisci da quale "
                       "lato si trova l'aggetto verticale."));

    m_guardCATOPP = std::make_unique<DecimalFieldGuard>(ui->lineEdit_catetoopposto_Aggvert, this,
                                                        dialogo_angolo::impostazioniCateto(100.0));
    // The adjacent leg is set up with 900.0 and the opposite one with 100.0, while the horizontal
    // dialog uses 100.0 for both; the two calls are not interchangeable.
    m_guardCATAD = std::make_unique<DecimalFieldGuard>(ui->lineEdit_catetoadiacente_Aggvert, this,
                                                       dialogo_angolo::impostazioniCateto(900.0));
    dialogo_angolo::preparaCateto(*m_guardCATOPP, ui->lineEdit_angcaratteritisco_Aggvert);
    dialogo_angolo::preparaCateto(*m_guardCATAD, ui->lineEdit_angcaratteritisco_Aggvert);
    m_guardCATOPP->setErrorRoutine([this](const QString &message) { show_errorCATOPP(message); });
    m_guardCATAD->setErrorRoutine([this](const QString &message) { show_errorCATAD(message); });
    m_guardCATOPP->install();
    m_guardCATAD->install();

    connect(ui->lineEdit_catetoopposto_Aggvert, &QLineEdit::textChanged, this,
            &InfoDialog_Aggvert::replace_commas_in_textCATOPP);
    connect(ui->lineEdit_catetoopposto_Aggvert, &QLineEdit::editingFinished, this,
            &InfoDialog_Aggvert::check_inputCATOPP);
    connect(ui->lineEdit_catetoopposto_Aggvert, &QLineEdit::returnPressed, this,
            &InfoDialog_Aggvert::check_inputCATOPP);
    connect(ui->lineEdit_catetoadiacente_Aggvert, &QLineEdit::textChanged, this,
            &InfoDialog_Aggvert::replace_commas_in_textCATAD);
    connect(ui->lineEdit_catetoadiacente_Aggvert, &QLineEdit::editingFinished, this,
            &InfoDialog_Aggvert::check_inputCATAD);
    connect(ui->lineEdit_catetoadiacente_Aggvert, &QLineEdit::returnPressed, this,
            &InfoDialog_Aggvert::check_inputCATAD);

    // The list of sides is filled by this signal, so the exposure must be written after the dialog
    // is built. Setting the text the field already has emits nothing and leaves the list as it is.
    connect(ui->lineEdit_espsupvetrataAggvert, &QLineEdit::textChanged, this,
            &InfoDialog_Aggvert::aggiorna_comboBox_espAggvert);
    // Fires for changes made in code too, so refilling the list also clears the angle.
    connect(ui->comboBox_espAggvert, &QComboBox::currentIndexChanged, this,
            &InfoDialog_Aggvert::on_combobox_selectESPOAGGVERT);
    connect(ui->pushButton_PULISCIAggvert, &QPushButton::clicked, this, &InfoDialog_Aggvert::BottonePULISCI);
    connect(ui->pushButton_GuidaAggvert, &QPushButton::clicked, this, &InfoDialog_Aggvert::BottoneHELP);
    connect(ui->pushButton_CALCOLAAngoloAGGvert, &QPushButton::clicked, this, &InfoDialog_Aggvert::BottoneCALCOLO);
    connect(ui->pushButton_SALVAESCI_Aggvert, &QPushButton::clicked, this, &InfoDialog_Aggvert::gestisci_SALVAESCI);
}

InfoDialog_Aggvert::~InfoDialog_Aggvert() = default;

// Side first, angle second, both as displayed. After acceptance the side is a real one and the
// angle is not blank; before that either may be missing.
std::pair<QString, QString> InfoDialog_Aggvert::get_valori() const
{
    return {ui->comboBox_espAggvert->currentText(), ui->lineEdit_angcaratteritisco_Aggvert->text()};
}

// Each leg's events go to its own guard first; what the guard does not consume follows the normal
// QDialog path.
bool InfoDialog_Aggvert::eventFilter(QObject *watched, QEvent *event)
{
    for (DecimalFieldGuard *guard : {m_guardCATOPP.get(), m_guardCATAD.get()}) {
        if (guard && watched == guard->field() && guard->filterEvent(watched, event))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void InfoDialog_Aggvert::aggiorna_comboBox_espAggvert(const QString &esposizione)
{
    ui->comboBox_espAggvert->clear();
    ui->comboBox_espAggvert->addItems(latiAggetto(esposizione));
    // Adding items to an empty non-editable list selects the first one. For SUD that would be EST,
    // so the selection is moved to the placeholder at index 2 and the user has to choose.
    ui->comboBox_espAggvert->setCurrentText(kSeleziona);
}

// An angle belongs to the side it was calculated for, so another side requires a new calculation.
// The index itself is not needed.
void InfoDialog_Aggvert::on_combobox_selectESPOAGGVERT(int)
{
    ui->lineEdit_angcaratteritisco_Aggvert->clear();
}

void InfoDialog_Aggvert::BottoneCALCOLO()
{
    // Checked before the legs are looked at, so a missing side is reported first and the angle
    // field stays as it was.
    if (ui->comboBox_espAggvert->currentText() == kSeleziona) {
        QMessageBox::warning(this, QStringLiteral("Attenzione"),
                             QStringLiteral("Devi selezionare l'esposizione dell'aggetto verticale."));
        return;
    }
    dialogo_angolo::calcola(this, ui->lineEdit_catetoopposto_Aggvert, ui->lineEdit_catetoadiacente_Aggvert,
                            ui->lineEdit_angcaratteritisco_Aggvert, kLimiteAngolo);
}

// Goes back to the placeholder but keeps the sides on offer, since the exposure has not changed.
void InfoDialog_Aggvert::BottonePULISCI()
{
    ui->lineEdit_catetoopposto_Aggvert->clear();
    ui->lineEdit_catetoadiacente_Aggvert->clear();
    ui->lineEdit_angcaratteritisco_Aggvert->clear();
    ui->comboBox_espAggvert->setCurrentText(kSeleziona);
}

void InfoDialog_Aggvert::BottoneHELP()
{
    dialogo_angolo::mostraGuida(this);
}

void InfoDialog_Aggvert::gestisci_SALVAESCI()
{
    // Both parts are required, and an angle made of spaces counts as missing.
    if (!ui->lineEdit_angcaratteritisco_Aggvert->text().trimmed().isEmpty()
        && ui->comboBox_espAggvert->currentText() != kSeleziona) {
        accept();
        return;
    }
    // The qualified call goes straight to QDialog's version. Unlike the horizontal dialog, this
    // exit unticks no box.
    QDialog::reject();
}

// Forwarders to the guard of each leg, valid once the constructor has created them.
void InfoDialog_Aggvert::replace_commas_in_textCATOPP(const QString &text) { m_guardCATOPP->replaceCommas(text); }
void InfoDialog_Aggvert::check_inputCATOPP() { m_guardCATOPP->check(); }
void InfoDialog_Aggvert::show_errorCATOPP(const QString &message) { m_guardCATOPP->showError(message); }
void InfoDialog_Aggvert::replace_commas_in_textCATAD(const QString &text) { m_guardCATAD->replaceCommas(text); }
void InfoDialog_Aggvert::check_inputCATAD() { m_guardCATAD->check(); }
void InfoDialog_Aggvert::show_errorCATAD(const QString &message) { m_guardCATAD->showError(message); }
