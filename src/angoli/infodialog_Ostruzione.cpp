/*
 * Wires the obstruction form into the shared angle dialog with a limit of 40°; calculating,
 * clearing and returning the angle run in the base classes.
 */
#include "angoli/infodialog_Ostruzione.h"

#include "ui_infodialog_Ostruzione.h"

InfoDialog_Ostruzione::InfoDialog_Ostruzione(QLineEdit *campoAngolo, QCheckBox *checkBox, QWidget *parent)
    : InfoDialog_AngoloElemento(campoAngolo, checkBox, parent), ui(std::make_unique<Ui_InfoDialog_Ostruzione>())
{
    ui->setupUi(this);
    prepara({ui->lineEdit_catetoopposto_Ostruzione,
             ui->lineEdit_catetoadiacente_Ostruzione,
             ui->lineEdit_angcaratteritisco_Ostruzione,
             ui->label_imagesostruzione,
             ui->pushButton_CALCOLAAngoloOstruzione,
             ui->pushButton_PULISCIOstruzione,
             ui->pushButton_GuidaOstruzione,
             ui->pushButton_SALVAESCI_Ostruzione},
            QStringLiteral("Ostruzione"), 40.0, kelvaro::campi::catetoAdiacente());
    collegaEsci(ui->pushButton_SALVAESCI_Ostruzione);
}

// Defaulted here, where the form class is complete: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
InfoDialog_Ostruzione::~InfoDialog_Ostruzione() = default;
