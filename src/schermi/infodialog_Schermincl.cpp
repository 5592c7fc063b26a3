/*
 * Supplies what is particular to the inclined screen, namely its form, title and two error texts,
 * to the base class InfoDialog_SchermFattore, which receives the widgets through prepara.
 */
#include "schermi/infodialog_Schermincl.h"

#include "ui_infodialog_Schermincl.h"

InfoDialog_Schermincl::InfoDialog_Schermincl(QLineEdit &target, QWidget *parent)
    : InfoDialog_SchermFattore(target, parent), ui(std::make_unique<Ui::InfoDialog_Schermincl>())
{
    ui->setupUi(this);
    // The widgets exist only after setupUi, and the base is constructed before ui, so they are
    // handed over here. The list is positional: keep its order.
    prepara({ui->lineEdit_tipovetroschermincl, ui->lineEdit_esposizioneschermincl, ui->comboBox_opacscherincl,
             ui->lineEdit_gtotschermincl, ui->pushButton_CALCOLAGTOTscherincl, ui->pushButton_PULISCIschrincl,
             ui->pushButton_REPORTscherincl, ui->pushButton_PDFscherincl, ui->pushButton_STAMPAscherincl,
             ui->pushButton_SALVAESCIscherincl},
            QStringLiteral("Schermatura obliqua"));
}

InfoDialog_Schermincl::~InfoDialog_Schermincl() = default;

QString InfoDialog_Schermincl::testoErroreQuery() const
{
    // The placeholder is returned unfilled.
    return QStringLiteral("Errore durante l'esecuzione della query:\n%1");
}

QString InfoDialog_Schermincl::testoRigaMancante(const QString &tipoVetro, int sceltavetro) const
{
    // This wording names the index alone, so the glazing type is deliberately ignored.
    Q_UNUSED(tipoVetro)
    return QStringLiteral("Errore: indice 'sceltavetro' (%1) non valido per i dati Gsolov recuperati.")
        .arg(sceltavetro);
}
