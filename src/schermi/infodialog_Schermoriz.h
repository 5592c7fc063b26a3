#pragma once

#include "schermi/infodialog_schermfattore.h"

#include <memory>

namespace Ui {
class InfoDialog_Schermoriz;
}

// The horizontal screen: the factor depends on the opacity and the exposure of the glazed surface.
class InfoDialog_Schermoriz final : public InfoDialog_SchermFattore {
    Q_OBJECT

public:
    InfoDialog_Schermoriz(QLineEdit &target, QWidget *parent = nullptr);
    ~InfoDialog_Schermoriz() override;

    Ui::InfoDialog_Schermoriz *form() const { return ui.get(); }

protected:
    QString testoErroreQuery() const override;
    QString testoRigaMancante(const QString &tipoVetro, int sceltavetro) const override;
    kelvaro::schermature::Tipo tipo() const override { return kelvaro::schermature::Tipo::Orizzontale; }

private:
    std::unique_ptr<Ui::InfoDialog_Schermoriz> ui;
};
