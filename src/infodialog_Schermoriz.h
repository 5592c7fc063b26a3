#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>
#include <optional>

class QLineEdit;

namespace Ui {
class InfoDialog_Schermoriz;
}

// g_tot of the glazing with a horizontal screen (simplified factors of UNI EN 14500):
// g of the glazing times a factor by the screen's opacity and the exposure of the glazed
// surface. "SALVA ED ESCI" writes the result into the main window's g_tot field.
class InfoDialog_Schermoriz final : public QDialog {
    Q_OBJECT

public:
    InfoDialog_Schermoriz(QLineEdit &target, QWidget *parent = nullptr);
    ~InfoDialog_Schermoriz() override;

    // The glazing type and the exposure chosen in the main window, shown in the dialog's
    // disabled fields.
    void imposta_vetro_esposizione(const QString &tipoVetro, const QString &esposizione);

    Ui::InfoDialog_Schermoriz *form() const { return ui.get(); }

private:
    QStringList get_opacitas();
    std::optional<QString> get_last_opacitas();
    void load_opacitas();

    void on_combobox_selectOPAC(int index);
    void BottonePULISCI();
    void BottoneCALCOLA();
    void BottoneESCI();
    void BottoneREPORT();

    std::unique_ptr<Ui::InfoDialog_Schermoriz> ui;
    QLineEdit &target_line_edit_principale;
};
