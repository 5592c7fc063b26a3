#pragma once

#include "angoli/infodialog_angolo.h"

#include <memory>

class Ui_InfoDialog_Aggoriz;

// The horizontal overhang's characteristic angle from two legs, at most 60°.
class InfoDialog_Aggoriz final : public InfoDialog_AngoloElemento {
    Q_OBJECT

public:
    InfoDialog_Aggoriz(QLineEdit *campoAngolo, QCheckBox *checkBox, QWidget *parent = nullptr);
    ~InfoDialog_Aggoriz() override;

    Ui_InfoDialog_Aggoriz *form() const { return ui.get(); }

private:
    std::unique_ptr<Ui_InfoDialog_Aggoriz> ui;
};
