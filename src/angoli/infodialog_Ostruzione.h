#pragma once

#include "angoli/infodialog_angolo.h"

#include <memory>

class Ui_InfoDialog_Ostruzione;

// The external obstruction's characteristic angle from two legs, at most 40°.
class InfoDialog_Ostruzione final : public InfoDialog_AngoloElemento {
    Q_OBJECT

public:
    InfoDialog_Ostruzione(QLineEdit *campoAngolo, QCheckBox *checkBox, QWidget *parent = nullptr);
    ~InfoDialog_Ostruzione() override;

    Ui_InfoDialog_Ostruzione *form() const { return ui.get(); }

private:
    std::unique_ptr<Ui_InfoDialog_Ostruzione> ui;
};
