#pragma once

#include "angoli/infodialog_angolo.h"

#include <QString>

#include <memory>
#include <utility>

class Ui_InfoDialog_Aggvert;

// The vertical fin's characteristic angle from two legs, with the side on which the fin stands.
// The main window writes the glazed surface's exposure into the dialog (which offers the sides
// that exposure allows) and, once the dialog is accepted, reads the side and the angle back.
class InfoDialog_Aggvert final : public InfoDialog_Angolo {
    Q_OBJECT

public:
    explicit InfoDialog_Aggvert(QWidget *parent = nullptr);
    ~InfoDialog_Aggvert() override;

    Ui_InfoDialog_Aggvert *form() const { return ui.get(); }

    // (fin side, angle) as shown.
    std::pair<QString, QString> get_valori() const;
    // The side chosen before, once the glazed surface's exposure has given the sides.
    void imposta_lato(const QString &lato);

protected:
    void BottoneCALCOLO() override;
    void BottonePULISCI() override;

private:
    void aggiorna_comboBox_espAggvert(const QString &esposizione);
    void on_combobox_selectESPOAGGVERT(int index);
    void gestisci_SALVAESCI();

    std::unique_ptr<Ui_InfoDialog_Aggvert> ui;
};
