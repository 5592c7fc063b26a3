#include "schermi/infodialog_Schermvert.h"

#include "comuni/buttonicons.h"
#include "comuni/database_connection.h"
#include "schermature.h"
#include "schermi/screenreport.h"
#include "comuni/selectionlist.h"
#include "ui_infodialog_Schermvert.h"
#include "comuni/windowicon.h"

#include <QMessageBox>

namespace sch = kelvaro::schermature;

InfoDialog_Schermvert::InfoDialog_Schermvert(QLineEdit &target, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::InfoDialog_Schermvert>()), target_line_edit_principale(target)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Schermatura verticale o parallela"));
    if (const QIcon icon = kelvaroWindowIcon(); !icon.isNull())
        setWindowIcon(icon);
    ui->pushButton_CALCOLAGTOTschervert->setIcon(buttonIcon(ButtonIcon::Calcola));
    ui->pushButton_PULISCIschervert->setIcon(buttonIcon(ButtonIcon::Pulisci));
    ui->pushButton_REPORTschervert->setIcon(buttonIcon(ButtonIcon::Salva));
    ui->pushButton_SALVAESCIschervert->setIcon(buttonIcon(ButtonIcon::Esci));

    // Filled before the reactions are connected, so the preselection invalidates nothing; the
    // three read through one opening of the database.
    {
        const selection_list::SharedOpening opening;
        load_opacitas();
        load_colori();
        load_posizioni();
    }

    connect(ui->comboBox_opacschervert, &QComboBox::currentIndexChanged, this,
            &InfoDialog_Schermvert::on_combobox_selectOPAC);
    connect(ui->comboBox_coloreschervert, &QComboBox::currentIndexChanged, this,
            &InfoDialog_Schermvert::on_combobox_selectCOLORE);
    connect(ui->comboBox_posizioneschervert, &QComboBox::currentIndexChanged, this,
            &InfoDialog_Schermvert::on_combobox_selectPOSIZ);
    connect(ui->pushButton_PULISCIschervert, &QPushButton::clicked, this, &InfoDialog_Schermvert::BottonePULISCI);
    connect(ui->pushButton_CALCOLAGTOTschervert, &QPushButton::clicked, this, &InfoDialog_Schermvert::BottoneCALCOLA);
    connect(ui->pushButton_SALVAESCIschervert, &QPushButton::clicked, this, &InfoDialog_Schermvert::BottoneESCI);
    connect(ui->pushButton_REPORTschervert, &QPushButton::clicked, this, &InfoDialog_Schermvert::BottoneREPORT);
}

InfoDialog_Schermvert::~InfoDialog_Schermvert() = default;

void InfoDialog_Schermvert::imposta_tipo_vetro(const QString &tipoVetro)
{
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

void InfoDialog_Schermvert::BottonePULISCI()
{
    ui->comboBox_coloreschervert->setCurrentText(kelvaro::liste::kPlaceholder);
    ui->comboBox_opacschervert->setCurrentText(kelvaro::liste::kPlaceholder);
    ui->comboBox_posizioneschervert->setCurrentText(kelvaro::liste::kPlaceholder);
    invalida_risultato();
}

void InfoDialog_Schermvert::BottoneCALCOLA()
{
    // The connection is closed before anything else is checked.
    std::optional<kelvaro::Result<QList<sch::ParametriVetro>>> letti;
    {
        const auto connection = get_db_connection(this);
        if (!connection)
            return;
        letti = sch::leggiParametriVetro(*connection);
    }
    const kelvaro::Result<QList<sch::ParametriVetro>> &righe = *letti;
    if (!righe) {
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
    const auto vetro = sch::vetroParallelo(*righe, ui->lineEdit_tipodivetroschermvert->text());
    if (!vetro) {
        QMessageBox::warning(this, QStringLiteral("Errore Vetro"), sch::kVetroNonRiconosciuto);
        return;
    }

    const QString opacita = ui->comboBox_opacschervert->currentText();
    const QString colore = ui->comboBox_coloreschervert->currentText();
    const QString posizione = ui->comboBox_posizioneschervert->currentText();
    if (opacita == kelvaro::liste::kPlaceholder || colore == kelvaro::liste::kPlaceholder
        || posizione == kelvaro::liste::kPlaceholder) {
        QMessageBox::information(this, QStringLiteral("Attenzione"), QStringLiteral("Mancano alcune selezioni"));
        return;
    }

    const auto stima = sch::stimaParallela(*vetro, opacita, colore, posizione);
    if (!stima) {
        if (stima.error().kind == kelvaro::ErrorKind::DivisionByZero)
            QMessageBox::critical(this, QStringLiteral("Errore di Calcolo"), stima.error().detail);
        else
            QMessageBox::warning(this, QStringLiteral("Attenzione"), stima.error().detail);
        return;
    }
    ui->lineEdit_gtotschermvert->setText(stima->testo);
    ui->pushButton_REPORTschervert->setEnabled(true);
}

void InfoDialog_Schermvert::BottoneESCI()
{
    const QString risultato = ui->lineEdit_gtotschermvert->text();
    if (risultato.trimmed().isEmpty()) {
        reject();
        return;
    }
    target_line_edit_principale.setText(risultato);
    accept();
}

void InfoDialog_Schermvert::BottoneREPORT()
{
    ScreenReportValues values;
    values.opacita = ui->comboBox_opacschervert->currentText();
    values.colore = ui->comboBox_coloreschervert->currentText();
    values.posizione = ui->comboBox_posizioneschervert->currentText();
    values.gtot = ui->lineEdit_gtotschermvert->text();
    values.vetro = ui->lineEdit_tipodivetroschermvert->text();
    salva_report_schermatura(this, ScreenReportKind::Parallela, values);
}
