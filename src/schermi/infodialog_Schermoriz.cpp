/*
 * Binds the widgets of the horizontal screen's form to the shared dialog base, which does the
 * calculation, the clearing and the reports, and supplies that base with its two error texts.
 */
#include "schermi/infodialog_Schermoriz.h"

#include "ui_infodialog_Schermoriz.h"

InfoDialog_Schermoriz::InfoDialog_Schermoriz(QLineEdit &target, QWidget *parent)
    : InfoDialog_SchermFattore(target, parent), ui(std::make_unique<Ui::InfoDialog_Schermoriz>())
{
    ui->setupUi(this);
    // Must follow setupUi, which creates the widgets. The list fills Widgets by position, so its
    // order has to match the fields there: two swapped line edits would still compile.
    prepara({ui->lineEdit_tipodivetroschermoriz, ui->lineEdit_esposizioneschermoriz, ui->comboBox_opacscheroriz,
             ui->lineEdit_gtotschermoriz, ui->pushButton_CALCOLAGTOTscheroriz, ui->pushButton_PULISCIscheroriz,
             ui->pushButton_REPORTscheroriz, ui->pushButton_PDFscheroriz, ui->pushButton_STAMPAscheroriz,
             ui->pushButton_SALVAESCIscheroriz},
            QStringLiteral("Schermatura orizzontale"));
}

InfoDialog_Schermoriz::~InfoDialog_Schermoriz() = default;

QString InfoDialog_Schermoriz::testoErroreQuery() const
{
    return QStringLiteral("Errore nel recupero dati:\n%1");
}

QString InfoDialog_Schermoriz::testoRigaMancante(const QString &tipoVetro, int sceltavetro) const
{
    // Both values go in through one arg call, so a "%2" inside the glazing name would not be
    // replaced.
    return QStringLiteral("Tipo di vetro '%1' non trovato o indice (sceltavetro=%2) non valido per i dati del database.")
        .arg(tipoVetro, QString::number(sceltavetro));
}
