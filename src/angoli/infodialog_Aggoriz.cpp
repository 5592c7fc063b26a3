/*
 * Builds the overhang form and hands its widgets to the shared angle code, which computes an angle
 * up to 60° and writes it back on exit.
 */
#include "angoli/infodialog_Aggoriz.h"

#include "ui_infodialog_Aggoriz.h"

InfoDialog_Aggoriz::InfoDialog_Aggoriz(QLineEdit *campoAngolo, QCheckBox *checkBox, QWidget *parent)
    : InfoDialog_AngoloElemento(campoAngolo, checkBox, parent), ui(std::make_unique<Ui_InfoDialog_Aggoriz>())
{
    ui->setupUi(this);
    // The braces fill Widgets by position. The legs and the angle share one type, so two swapped
    // lines would still compile.
    prepara({ui->lineEdit_catetoopposto_Aggoriz,
             ui->lineEdit_catetoadiacente_Aggoriz,
             ui->lineEdit_angcaratteritisco_Aggoriz,
             ui->label_imagesaggetto,
             ui->pushButton_CALCOLAAngoloAGGoriz,
             ui->pushButton_PULISCIAggoriz,
             ui->pushButton_GuidaAggoriz,
             ui->pushButton_SALVAESCI_Aggoriz},
            QStringLiteral("Aggetto orizzontale"), 60.0, kelvaro::campi::catetoAdiacente());
    collegaEsci(ui->pushButton_SALVAESCI_Aggoriz);
}

InfoDialog_Aggoriz::~InfoDialog_Aggoriz() = default;
