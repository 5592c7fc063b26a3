/*
 * Turns two leg lengths into the angle of a horizontal overhang and hands it to the main window.
 * Each leg has a DecimalFieldGuard, reached through the event filter and through small slots that
 * forward to it. BottoneCALCOLO fills the dialog's angle field; BottoneESCI copies that text out
 * and accepts, or falls back to reject when it is blank. The slots use the guards unchecked, so
 * the constructor must create both before connecting signals.
 */
#include "infodialog_Aggoriz.h"

#include "infodialog_angolo.h"
#include "ui_infodialog_Aggoriz.h"
#include "windowicon.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>

namespace {
constexpr double kLimiteAngolo = 60.0;
}

// The angle field and the checkbox belong to the caller. They are held as QPointer, which turns
// null if the widget is destroyed, hence the tests before each use.
InfoDialog_Aggoriz::InfoDialog_Aggoriz(QLineEdit *campoAngolo, QCheckBox *checkBox, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui_InfoDialog_Aggoriz>()), m_campoAngolo(campoAngolo),
      m_checkBox(checkBox)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Aggetto orizzontale"));
    if (const QIcon icon = kelvaroWindowIcon(); !icon.isNull())
        setWindowIcon(icon);
    ui->label_imagesaggetto->setToolTip(dialogo_angolo::suggerimentoImmagine());

    m_guardCATOPP = std::make_unique<DecimalFieldGuard>(ui->lineEdit_catetoopposto_Aggoriz, this,
                                                        dialogo_angolo::impostazioniCateto(100.0));
    m_guardCATAD = std::make_unique<DecimalFieldGuard>(ui->lineEdit_catetoadiacente_Aggoriz, this,
                                                       dialogo_angolo::impostazioniCateto(100.0));
    // Both guards get the same angle field, because the angle depends on both legs.
    dialogo_angolo::preparaCateto(*m_guardCATOPP, ui->lineEdit_angcaratteritisco_Aggoriz);
    dialogo_angolo::preparaCateto(*m_guardCATAD, ui->lineEdit_angcaratteritisco_Aggoriz);
    m_guardCATOPP->setErrorRoutine([this](const QString &message) { show_errorCATOPP(message); });
    m_guardCATAD->setErrorRoutine([this](const QString &message) { show_errorCATAD(message); });
    // Installed once the error routines are set, so that the guards start work fully configured.
    m_guardCATOPP->install();
    m_guardCATAD->install();

    connect(ui->lineEdit_catetoopposto_Aggoriz, &QLineEdit::textChanged, this,
            &InfoDialog_Aggoriz::replace_commas_in_textCATOPP);
    // Enter emits returnPressed and then editingFinished, so one key press can run the check
    // twice.
    connect(ui->lineEdit_catetoopposto_Aggoriz, &QLineEdit::editingFinished, this,
            &InfoDialog_Aggoriz::check_inputCATOPP);
    connect(ui->lineEdit_catetoopposto_Aggoriz, &QLineEdit::returnPressed, this,
            &InfoDialog_Aggoriz::check_inputCATOPP);
    connect(ui->lineEdit_catetoadiacente_Aggoriz, &QLineEdit::textChanged, this,
            &InfoDialog_Aggoriz::replace_commas_in_textCATAD);
    connect(ui->lineEdit_catetoadiacente_Aggoriz, &QLineEdit::editingFinished, this,
            &InfoDialog_Aggoriz::check_inputCATAD);
    connect(ui->lineEdit_catetoadiacente_Aggoriz, &QLineEdit::returnPressed, this,
            &InfoDialog_Aggoriz::check_inputCATAD);

    connect(ui->pushButton_PULISCIAggoriz, &QPushButton::clicked, this, &InfoDialog_Aggoriz::BottonePULISCI);
    connect(ui->pushButton_GuidaAggoriz, &QPushButton::clicked, this, &InfoDialog_Aggoriz::BottoneHELP);
    connect(ui->pushButton_CALCOLAAngoloAGGoriz, &QPushButton::clicked, this, &InfoDialog_Aggoriz::BottoneCALCOLO);
    connect(ui->pushButton_SALVAESCI_Aggoriz, &QPushButton::clicked, this, &InfoDialog_Aggoriz::BottoneESCI);
}

// Defined here because the header only forward-declares the Ui type, and unique_ptr needs the
// complete type to delete it.
InfoDialog_Aggoriz::~InfoDialog_Aggoriz() = default;

// Offers the event to the guard that owns the watched field. Returning true consumes it; anything
// else goes on to QDialog.
bool InfoDialog_Aggoriz::eventFilter(QObject *watched, QEvent *event)
{
    for (DecimalFieldGuard *guard : {m_guardCATOPP.get(), m_guardCATAD.get()}) {
        if (guard && watched == guard->field() && guard->filterEvent(watched, event))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void InfoDialog_Aggoriz::BottoneCALCOLO()
{
    dialogo_angolo::calcola(this, ui->lineEdit_catetoopposto_Aggoriz, ui->lineEdit_catetoadiacente_Aggoriz,
                            ui->lineEdit_angcaratteritisco_Aggoriz, kLimiteAngolo);
}

// Empties this dialog alone. If the main window already holds 30 and the user clears and then
// exits, BottoneESCI sees a blank angle and rejects, so the 30 and the tick both stay.
void InfoDialog_Aggoriz::BottonePULISCI()
{
    ui->lineEdit_catetoopposto_Aggoriz->clear();
    ui->lineEdit_catetoadiacente_Aggoriz->clear();
    ui->lineEdit_angcaratteritisco_Aggoriz->clear();
}

void InfoDialog_Aggoriz::BottoneHELP()
{
    dialogo_angolo::mostraGuida(this);
}

void InfoDialog_Aggoriz::BottoneESCI()
{
    const QString angolo = ui->lineEdit_angcaratteritisco_Aggoriz->text();
    if (!angolo.trimmed().isEmpty() && m_campoAngolo) {
        // The main window looks up the factors from this write, while the dialog is still open.
        m_campoAngolo->setText(angolo);
        accept();
        return;
    }
    // Calls the override below, so a blank angle is treated like Escape or closing the window.
    reject();
}

void InfoDialog_Aggoriz::reject()
{
    // An angle already in the main window means the element was confirmed earlier, so cancelling
    // leaves its box ticked.
    if (m_campoAngolo && m_checkBox && m_campoAngolo->text().trimmed().isEmpty()) {
        std::fputs("Dialogo Rifiutato. Invio QTimer per deselezionare la checkbox.\n", stdout);
        std::fflush(stdout);
        // Unticked from the event loop, after the handler that opened this dialog has returned.
        QTimer::singleShot(0, m_checkBox.data(), [box = m_checkBox] {
            // The lambda keeps its own QPointer and does not capture the dialog, which may be gone
            // by the time it runs.
            if (box)
                box->setChecked(false);
        });
    }
    QDialog::reject();
}

// Thin slots that give each guard the signals of its own leg.
void InfoDialog_Aggoriz::replace_commas_in_textCATOPP(const QString &text) { m_guardCATOPP->replaceCommas(text); }
void InfoDialog_Aggoriz::check_inputCATOPP() { m_guardCATOPP->check(); }
void InfoDialog_Aggoriz::show_errorCATOPP(const QString &message) { m_guardCATOPP->showError(message); }
void InfoDialog_Aggoriz::replace_commas_in_textCATAD(const QString &text) { m_guardCATAD->replaceCommas(text); }
void InfoDialog_Aggoriz::check_inputCATAD() { m_guardCATAD->check(); }
void InfoDialog_Aggoriz::show_errorCATAD(const QString &message) { m_guardCATAD->showError(message); }
