/*
 * Estimates g_tot for a screen parallel to the glazing and hands it to the main window or to a
 * declaration. The inputs are either the categories of opacity and colour or the fabric's data
 * sheet values, as the radio button says; the position serves both. A successful calculation fills
 * the result field and enables REPORT, which PDF and STAMPA follow. A changed selection or fabric
 * value undoes both through invalida_risultato, so the calculation has to be run again before
 * anything is saved.
 */
#include "schermi/infodialog_Schermvert.h"

#include "comuni/abilitazione.h"
#include "comuni/buttonicons.h"
#include "comuni/database_connection.h"
#include "comuni/decimalfieldguard.h"
#include "comuni/schermo.h"
#include "comuni/selectionlist.h"
#include "numbers.h"
#include "schermature.h"
#include "schermi/salvaesci.h"
#include "schermi/screenreport.h"
#include "ui_infodialog_Schermvert.h"

#include <QMessageBox>

namespace sch = kelvaro::schermature;

namespace {

// The kind of error picks the box: a division by zero or a result that is not finite is a failed
// calculation and shown as critical, while other kinds are shown as a warning. The text is the
// error's own detail in both cases.
void mostraErroreStima(QWidget *dialog, const kelvaro::Error &errore)
{
    if (errore.kind == kelvaro::ErrorKind::DivisionByZero || errore.kind == kelvaro::ErrorKind::NotFinite)
        QMessageBox::critical(dialog, QStringLiteral("Errore di Calcolo"), errore.detail);
    else
        QMessageBox::warning(dialog, QStringLiteral("Attenzione"), errore.detail);
}

} // namespace

// The target is kept by reference and used when the user leaves with SALVA ED ESCI, so that line
// edit must outlive the dialog.
InfoDialog_Schermvert::InfoDialog_Schermvert(QLineEdit &target, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::InfoDialog_Schermvert>()), target_line_edit_principale(target)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Schermatura verticale o parallela"));
    preparaFinestra(this);
    ui->pushButton_CALCOLAGTOTschervert->setIcon(buttonIcon(ButtonIcon::Calcola));
    ui->pushButton_PULISCIschervert->setIcon(buttonIcon(ButtonIcon::Pulisci));
    ui->pushButton_REPORTschervert->setIcon(buttonIcon(ButtonIcon::Salva));
    ui->pushButton_SALVAESCIschervert->setIcon(buttonIcon(ButtonIcon::Esci));

    // Filled before the reactions are connected, so the preselection invalidates nothing; the
    // three read through one opening of the database.
    {
        // The object needs a name: an unnamed temporary would be destroyed at the end of its own
        // statement, before the first list is loaded.
        const selection_list::SharedOpening opening;
        load_opacitas();
        load_colori();
        load_posizioni();
    }

    // currentIndexChanged is emitted only when the index really changes, so picking the entry
    // already shown keeps the result.
    connect(ui->comboBox_opacschervert, &QComboBox::currentIndexChanged, this,
            &InfoDialog_Schermvert::on_combobox_selectOPAC);
    connect(ui->comboBox_coloreschervert, &QComboBox::currentIndexChanged, this,
            &InfoDialog_Schermvert::on_combobox_selectCOLORE);
    connect(ui->comboBox_posizioneschervert, &QComboBox::currentIndexChanged, this,
            &InfoDialog_Schermvert::on_combobox_selectPOSIZ);
    // The fabric's own values: each a guarded field; a change throws the result away.
    for (auto *guard : {new DecimalFieldGuard(ui->lineEdit_tauschervert, kelvaro::campi::trasmittanzaSchermo()),
                        new DecimalFieldGuard(ui->lineEdit_roschervert, kelvaro::campi::riflettanzaSchermo())})
        guard->setTextChangeEffects([this] { invalida_risultato(); });
    // toggled is emitted both when the button is switched on and when it is switched off, so this
    // one connection covers both directions.
    connect(ui->radioButton_schedaschervert, &QRadioButton::toggled, this, &InfoDialog_Schermvert::aggiorna_fonte);
    connect(ui->pushButton_PULISCIschervert, &QPushButton::clicked, this, &InfoDialog_Schermvert::BottonePULISCI);
    connect(ui->pushButton_CALCOLAGTOTschervert, &QPushButton::clicked, this, &InfoDialog_Schermvert::BottoneCALCOLA);
    connect(ui->pushButton_SALVAESCIschervert, &QPushButton::clicked, this, &InfoDialog_Schermvert::BottoneESCI);
    connect(ui->pushButton_REPORTschervert, &QPushButton::clicked, this, &InfoDialog_Schermvert::BottoneREPORT);
    connect(ui->pushButton_PDFschervert, &QPushButton::clicked, this, &InfoDialog_Schermvert::BottonePDF);
    connect(ui->pushButton_STAMPAschervert, &QPushButton::clicked, this, &InfoDialog_Schermvert::BottoneSTAMPA);
    // The declaration can be exported or printed exactly when it can be saved.
    segui_abilitazione(ui->pushButton_REPORTschervert,
                       [pdf = ui->pushButton_PDFschervert, stampa = ui->pushButton_STAMPAschervert](bool abilitato) {
                           // The buttons are captured as plain pointers because the function
                           // outlives the constructor's local scope.
                           pdf->setEnabled(abilitato);
                           stampa->setEnabled(abilitato);
                       });
}

InfoDialog_Schermvert::~InfoDialog_Schermvert()
{
    // This body runs while ui and the line edits still exist: ui is destroyed after it, and the
    // child widgets later still, by the base class. The guards' effect calls invalida_risultato,
    // which goes through ui, so they have to be released before that.
    DecimalFieldGuard::releaseAll(this);
}

// The categories or the data sheet: only the inputs of the chosen way can be edited.
void InfoDialog_Schermvert::aggiorna_fonte()
{
    // The position box is not switched here, because both calculations need it. Disabled inputs
    // keep their contents, so going back to the other way finds them as they were. The result is
    // dropped in either direction, since it was obtained from the other set of inputs.
    const bool scheda = ui->radioButton_schedaschervert->isChecked();
    ui->comboBox_opacschervert->setEnabled(!scheda);
    ui->comboBox_coloreschervert->setEnabled(!scheda);
    ui->lineEdit_tauschervert->setEnabled(scheda);
    ui->lineEdit_roschervert->setEnabled(scheda);
    invalida_risultato();
}

InfoDialog_Schermvert::Scelta InfoDialog_Schermvert::scelta() const
{
    // Filled by position, so the order must follow the fields of Scelta; the last five are all
    // strings and a swap would compile. The inputs of both ways are taken, including those
    // disabled at the moment.
    return {ui->radioButton_schedaschervert->isChecked(), ui->comboBox_opacschervert->currentText(),
            ui->comboBox_coloreschervert->currentText(), ui->comboBox_posizioneschervert->currentText(),
            ui->lineEdit_tauschervert->text(), ui->lineEdit_roschervert->text()};
}

void InfoDialog_Schermvert::imposta_scelta(const Scelta &scelta)
{
    (scelta.daScheda ? ui->radioButton_schedaschervert : ui->radioButton_categorieschervert)->setChecked(true);
    // In a box that is not editable, setCurrentText selects the matching entry and leaves the
    // selection alone when there is none, so the lists must be loaded before a choice is put back.
    ui->comboBox_opacschervert->setCurrentText(scelta.opacita);
    ui->comboBox_coloreschervert->setCurrentText(scelta.colore);
    ui->comboBox_posizioneschervert->setCurrentText(scelta.posizione);
    ui->lineEdit_tauschervert->setText(scelta.trasmittanza);
    ui->lineEdit_roschervert->setText(scelta.riflettanza);
    // Called explicitly because widgets that already hold the restored values emit no change
    // signal, and an earlier result would stay. Scelta carries no result, so it has to be
    // calculated again.
    invalida_risultato();
}

void InfoDialog_Schermvert::imposta_tipo_vetro(const QString &tipoVetro)
{
    // BottoneCALCOLA reads the glazing type back from this field, so it is an input of the
    // calculation and not just a display.
    ui->lineEdit_tipodivetroschermvert->setText(tipoVetro);
}

void InfoDialog_Schermvert::load_opacitas()
{
    selection_list::load(this, ui->comboBox_opacschervert, kelvaro::liste::opacita());
}

void InfoDialog_Schermvert::load_colori()
{
    selection_list::load(this, ui->comboBox_coloreschervert, kelvaro::liste::colore());
}

void InfoDialog_Schermvert::load_posizioni()
{
    selection_list::load(this, ui->comboBox_posizioneschervert, kelvaro::liste::posizione());
}

void InfoDialog_Schermvert::invalida_risultato()
{
    // Disabling REPORT also disables PDF and STAMPA through the link made in the constructor. With
    // the result field empty, SALVA ED ESCI dismisses the dialog and leaves the main window's
    // value as it was.
    ui->pushButton_REPORTschervert->setEnabled(false);
    ui->lineEdit_gtotschermvert->clear();
}

void InfoDialog_Schermvert::on_combobox_selectOPAC(int)
{
    invalida_risultato();
}

void InfoDialog_Schermvert::on_combobox_selectCOLORE(int)
{
    invalida_risultato();
}

void InfoDialog_Schermvert::on_combobox_selectPOSIZ(int)
{
    invalida_risultato();
}

// Puts the boxes back on the placeholder, the same text BottoneCALCOLA takes as "not chosen". The
// radio buttons are left alone, so the chosen way of input stays.
void InfoDialog_Schermvert::BottonePULISCI()
{
    ui->comboBox_coloreschervert->setCurrentText(kelvaro::liste::kPlaceholder);
    ui->comboBox_opacschervert->setCurrentText(kelvaro::liste::kPlaceholder);
    ui->comboBox_posizioneschervert->setCurrentText(kelvaro::liste::kPlaceholder);
    ui->lineEdit_tauschervert->clear();
    ui->lineEdit_roschervert->clear();
    // Does not rely on the signals of the lines above, since inputs that were already empty or on
    // the placeholder send none.
    invalida_risultato();
}

// Reads the glazing parameters, finds the row for the glazing type, then follows the chosen way of
// input. A step that fails returns at once and leaves the result field and the REPORT button
// untouched.
void InfoDialog_Schermvert::BottoneCALCOLA()
{
    // The connection is closed before anything else is checked.
    std::optional<kelvaro::Result<QList<sch::ParametriVetro>>> letti;
    {
        // The connection lives only in this block, while the result is stored outside it. The
        // boxes below wait for the user, and opening one in here would keep the database open all
        // that time.
        const auto connection = get_db_connection(this);
        if (!connection)
            return;
        letti = sch::leggiParametriVetro(*connection);
    }
    // letti surely holds a Result here, because the one path that leaves it empty has already
    // returned. That Result can still be an error, which is the next check.
    const kelvaro::Result<QList<sch::ParametriVetro>> &righe = *letti;
    if (!righe) {
        // The kind decides only the title of the box; kinds other than these two are shown as
        // faulty data.
        switch (righe.error().kind) {
        case kelvaro::ErrorKind::Database:
            QMessageBox::critical(this, QStringLiteral("Errore Query"), righe.error().detail);
            break;
        case kelvaro::ErrorKind::NotFound:
            QMessageBox::critical(this, QStringLiteral("Errore Database"), righe.error().detail);
            break;
        default:
            QMessageBox::critical(this, QStringLiteral("Errore Dati Database"), righe.error().detail);
            break;
        }
        return;
    }
    // The glazing is looked up before the two ways part, since both need its parameters.
    const auto vetro = sch::vetroParallelo(*righe, ui->lineEdit_tipodivetroschermvert->text());
    if (!vetro) {
        QMessageBox::warning(this, QStringLiteral("Errore Vetro"), sch::kVetroNonRiconosciuto);
        return;
    }

    // Branches off before the placeholder checks below, so opacity and colour left unchosen do not
    // stop a calculation from the data sheet.
    if (ui->radioButton_schedaschervert->isChecked()) {
        calcola_da_scheda(*vetro);
        return;
    }
    const QString opacita = ui->comboBox_opacschervert->currentText();
    const QString colore = ui->comboBox_coloreschervert->currentText();
    const QString posizione = ui->comboBox_posizioneschervert->currentText();
    // One missing selection is enough: opacity and colour chosen with the position still on the
    // placeholder gives the same box as choosing nothing.
    if (opacita == kelvaro::liste::kPlaceholder || colore == kelvaro::liste::kPlaceholder
        || posizione == kelvaro::liste::kPlaceholder) {
        QMessageBox::information(this, QStringLiteral("Attenzione"), QStringLiteral("Mancano alcune selezioni"));
        return;
    }

    const auto stima = sch::stimaParallela(*vetro, opacita, colore, posizione);
    if (!stima) {
        mostraErroreStima(this, stima.error());
        return;
    }
    // The text is set and the button enabled only here, after the checks have passed, so a
    // declaration is not offered for a failed estimate.
    ui->lineEdit_gtotschermvert->setText(stima->testo);
    ui->pushButton_REPORTschervert->setEnabled(true);
}

// The fabric's measured values, checked against the method's limits, on the same formulas.
void InfoDialog_Schermvert::calcola_da_scheda(const sch::ParametriVetro &vetro)
{
    const QString posizione = ui->comboBox_posizioneschervert->currentText();
    // A value that cannot be parsed is treated like a missing selection: for example, a valid
    // transmittance with an empty reflectance ends in the box below.
    const auto tau = kelvaro::parseDecimal(ui->lineEdit_tauschervert->text().trimmed());
    const auto rho = kelvaro::parseDecimal(ui->lineEdit_roschervert->text().trimmed());
    if (!tau || !rho || posizione == kelvaro::liste::kPlaceholder) {
        QMessageBox::information(this, QStringLiteral("Attenzione"), QStringLiteral("Mancano alcune selezioni"));
        return;
    }
    // The two numbers and the position make up the screen that the categories describe in the
    // other way. A refusal here ends the run before the estimate, with the box chosen by the kind
    // of error.
    const auto schermo = sch::schermoDaScheda(*tau, *rho, posizione);
    if (!schermo) {
        mostraErroreStima(this, schermo.error());
        return;
    }
    const auto stima = sch::stimaParallela(vetro, *schermo);
    if (!stima) {
        mostraErroreStima(this, stima.error());
        return;
    }
    ui->lineEdit_gtotschermvert->setText(stima->testo);
    ui->pushButton_REPORTschervert->setEnabled(true);
}

void InfoDialog_Schermvert::BottoneESCI()
{
    // Passes the text as displayed, so the main window receives the same digits the user sees,
    // without a second rounding.
    salva_ed_esci(*this, ui->lineEdit_gtotschermvert->text(), target_line_edit_principale);
}

ScreenReportValues InfoDialog_Schermvert::valori_report() const
{
    // Takes the inputs of both ways, with daScheda telling which of them the result came from. The
    // exposure keeps its default, as this dialog has no such field.
    ScreenReportValues values;
    values.opacita = ui->comboBox_opacschervert->currentText();
    values.colore = ui->comboBox_coloreschervert->currentText();
    values.posizione = ui->comboBox_posizioneschervert->currentText();
    values.gtot = ui->lineEdit_gtotschermvert->text();
    values.vetro = ui->lineEdit_tipodivetroschermvert->text();
    values.daScheda = ui->radioButton_schedaschervert->isChecked();
    values.trasmittanza = ui->lineEdit_tauschervert->text();
    values.riflettanza = ui->lineEdit_roschervert->text();
    return values;
}

// The three declaration actions collect the values again at each press and differ only in the
// function they hand them to.
void InfoDialog_Schermvert::BottoneREPORT()
{
    salva_report_schermatura(this, ScreenReportKind::Parallela, valori_report());
}

void InfoDialog_Schermvert::BottonePDF()
{
    esporta_pdf_schermatura(this, ScreenReportKind::Parallela, valori_report());
}

void InfoDialog_Schermvert::BottoneSTAMPA()
{
    stampa_schermatura(this, ScreenReportKind::Parallela, valori_report());
}
