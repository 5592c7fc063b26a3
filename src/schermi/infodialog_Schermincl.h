/*
 * Declares the inclined-screen dialog as a thin subclass that owns its form and answers the base
 * class's questions about screen type and error texts.
 */
#pragma once

#include "schermi/infodialog_schermfattore.h"

#include <memory>

namespace Ui {
class InfoDialog_Schermincl;
}

// The inclined screen: the factor depends on the opacity alone.
class InfoDialog_Schermincl final : public InfoDialog_SchermFattore {
    Q_OBJECT

public:
    InfoDialog_Schermincl(QLineEdit &target, QWidget *parent = nullptr);
    ~InfoDialog_Schermincl() override;

    // The dialog keeps ownership; the pointer is valid while the dialog lives.
    Ui::InfoDialog_Schermincl *form() const { return ui.get(); }

protected:
    QString testoErroreQuery() const override;
    QString testoRigaMancante(const QString &tipoVetro, int sceltavetro) const override;
    kelvaro::schermature::Tipo tipo() const override { return kelvaro::schermature::Tipo::Inclinata; }

private:
    std::unique_ptr<Ui::InfoDialog_Schermincl> ui;
};
