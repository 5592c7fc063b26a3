/*
 * Turns two typed legs into an angle and hands it to a line edit owned by the caller. Each leg has
 * its own guard: eventFilter passes it the field's events, and the small slots at the end pass it
 * the text signals. BottoneCALCOLO fills the dialog's own angle field, and nothing reaches the
 * caller until BottoneESCI copies that text across. Leaving without an angle goes through reject,
 * which may also untick the caller's checkbox.
 */
#include "infodialog_Ostruzione.h"

#include "infodialog_angolo.h"
#include "ui_infodialog_Ostruzione.h"
#include "windowicon.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>

namespace {
// Passed to dialogo_angolo::calcola as the largest angle accepted; a larger one is answered with a
// warning and emptied legs.
constexpr double kLimiteAngolo = 40.0;
}

InfoDialog_Ostruzione::InfoDialog_Ostruzione(QLineEdit *campoAngolo, QCheckBox *checkBox, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui_InfoDialog_Ostruzione>()), m_campoAngolo(campoAngolo),
      m_checkBox(checkBox)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Ostruzione"));
    if (const QIcon icon = kelvaroWindowIcon(); !icon.isNull())
        setWindowIcon(icon);
    ui->label_imagesostruzione->setToolTip(dialogo_angolo::suggerimentoImmagine());

    // The guards need the form's fields, so they are built after setupUi. The 100.0 bounds typing
    // only: the check on leaving a leg still works with the wider limit of 1000 set in
    // impostazioniCateto.
    m_guardCATOPP = std::make_unique<DecimalFieldGuard>(ui->lineEdit_catetoopposto_Ostruzione, this,
                                                        dialogo_angolo::impostazioniCateto(100.0));
    m_guardCATAD = std::make_unique<DecimalFieldGuard>(ui->lineEdit_catetoadiacente_Ostruzione, this,
                                                       dialogo_angolo::impostazioniCateto(100.0));
    // Both guards get the same angle field, so editing either leg discards a result worked out
    // from the old pair.
    dialogo_angolo::preparaCateto(*m_guardCATOPP, ui->lineEdit_angcaratteritisco_Ostruzione);
    dialogo_angolo::preparaCateto(*m_guardCATAD, ui->lineEdit_angcaratteritisco_Ostruzione);
    // An error found by a guard comes back to the dialog's slot, which hands the message to
    // showError of that same guard.
    m_guardCATOPP->setErrorRoutine([this](const QString &message) { show_errorCATOPP(message); });
    m_guardCATAD->setErrorRoutine([this](const QString &message) { show_errorCATAD(message); });
    m_guardCATOPP->install();
    m_guardCATAD->install();

    connect(ui->lineEdit_catetoopposto_Ostruzione, &QLineEdit::textChanged, this,
            &InfoDialog_Ostruzione::replace_commas_in_textCATOPP);
    connect(ui->lineEdit_catetoopposto_Ostruzione, &QLineEdit::editingFinished, this,
            &InfoDialog_Ostruzione::check_inputCATOPP);
    // QLineEdit emits editingFinished as well as returnPressed on Return, so one key press can
    // reach the check twice.
    connect(ui->lineEdit_catetoopposto_Ostruzione, &QLineEdit::returnPressed, this,
            &InfoDialog_Ostruzione::check_inputCATOPP);
    connect(ui->lineEdit_catetoadiacente_Ostruzione, &QLineEdit::textChanged, this,
            &InfoDialog_Ostruzione::replace_commas_in_textCATAD);
    connect(ui->lineEdit_catetoadiacente_Ostruzione, &QLineEdit::editingFinished, this,
            &InfoDialog_Ostruzione::check_inputCATAD);
    connect(ui->lineEdit_catetoadiacente_Ostruzione, &QLineEdit::returnPressed, this,
            &InfoDialog_Ostruzione::check_inputCATAD);

    connect(ui->pushButton_PULISCIOstruzione, &QPushButton::clicked, this, &InfoDialog_Ostruzione::BottonePULISCI);
    connect(ui->pushButton_GuidaOstruzione, &QPushButton::clicked, this, &InfoDialog_Ostruzione::BottoneHELP);
    connect(ui->pushButton_CALCOLAAngoloOstruzione, &QPushButton::clicked, this, &InfoDialog_Ostruzione::BottoneCALCOLO);
    connect(ui->pushButton_SALVAESCI_Ostruzione, &QPushButton::clicked, this, &InfoDialog_Ostruzione::BottoneESCI);
}

InfoDialog_Ostruzione::~InfoDialog_Ostruzione() = default;

// A guard sees the events of its own field alone. When filterEvent returns true the event stops
// here; everything else takes the normal QDialog route.
bool InfoDialog_Ostruzione::eventFilter(QObject *watched, QEvent *event)
{
    for (DecimalFieldGuard *guard : {m_guardCATOPP.get(), m_guardCATAD.get()}) {
        if (guard && watched == guard->field() && guard->filterEvent(watched, event))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void InfoDialog_Ostruzione::BottoneCALCOLO()
{
    dialogo_angolo::calcola(this, ui->lineEdit_catetoopposto_Ostruzione, ui->lineEdit_catetoadiacente_Ostruzione,
                            ui->lineEdit_angcaratteritisco_Ostruzione, kLimiteAngolo);
}

// Clearing a field that is already empty emits no textChanged, so the angle is cleared explicitly
// instead of relying on the legs' guards to do it.
void InfoDialog_Ostruzione::BottonePULISCI()
{
    ui->lineEdit_catetoopposto_Ostruzione->clear();
    ui->lineEdit_catetoadiacente_Ostruzione->clear();
    ui->lineEdit_angcaratteritisco_Ostruzione->clear();
}

void InfoDialog_Ostruzione::BottoneHELP()
{
    dialogo_angolo::mostraGuida(this);
}

// A blank angle, or a missing target field, ends in reject and leaves the caller's field as it
// was. The blank test trims the text, but the text is copied untrimmed.
void InfoDialog_Ostruzione::BottoneESCI()
{
    const QString angolo = ui->lineEdit_angcaratteritisco_Ostruzione->text();
    if (!angolo.trimmed().isEmpty() && m_campoAngolo) {
        // The main window looks up the factors from this write, while the dialog is still open.
        m_campoAngolo->setText(angolo);
        accept();
        return;
    }
    reject();
}

// Escape and closing the window also arrive here, as QDialog routes both through reject. The test
// looks at the caller's field, not this dialog's: if an earlier angle is still there, the checkbox
// stays ticked.
void InfoDialog_Ostruzione::reject()
{
    if (m_campoAngolo && m_checkBox && m_campoAngolo->text().trimmed().isEmpty()) {
        std::fputs("Dialogo Rifiutato. Invio QTimer per deselezionare la checkbox.\n", stdout);
        std::fflush(stdout);
        // Unticked from the event loop, after the handler that opened this dialog has returned.
        QTimer::singleShot(0, m_checkBox.data(), [box = m_checkBox] {
            // The lambda holds its own copy of the pointer and not the dialog, so it can run after
            // the dialog is gone. The checkbox is also the timer's context, so Qt drops the call
            // if the checkbox is destroyed first.
            if (box)
                box->setChecked(false);
        });
    }
    QDialog::reject();
}

// None of these slots tests for null: the constructor builds both guards before it connects any
// signal, and that order must stay.
void InfoDialog_Ostruzione::replace_commas_in_textCATOPP(const QString &text) { m_guardCATOPP->replaceCommas(text); }
void InfoDialog_Ostruzione::check_inputCATOPP() { m_guardCATOPP->check(); }
void InfoDialog_Ostruzione::show_errorCATOPP(const QString &message) { m_guardCATOPP->showError(message); }
void InfoDialog_Ostruzione::replace_commas_in_textCATAD(const QString &text) { m_guardCATAD->replaceCommas(text); }
void InfoDialog_Ostruzione::check_inputCATAD() { m_guardCATAD->check(); }
void InfoDialog_Ostruzione::show_errorCATAD(const QString &message) { m_guardCATAD->showError(message); }
