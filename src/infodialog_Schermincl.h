#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>
#include <optional>

class QLineEdit;

namespace Ui {
class InfoDialog_Schermincl;
}

// g_tot of the glazing with an inclined screen (simplified factors of UNI EN 14500):
// g of the glazing times a factor by the screen's opacity. "SALVA ED ESCI" writes the result into the
// main window's g_tot field.
class InfoDialog_Schermincl final : public QDialog {
    Q_OBJECT

public:
    InfoDialog_Schermincl(QLineEdit &target, QWidget *parent = nullptr);
    ~InfoDialog_Schermincl() override;

    // The glazing type and the exposure chosen in the main window, shown in the dialog's
    // disabled fields.
    void imposta_vetro_esposizione(const QString &tipoVetro, const QString &esposizione);

    Ui::InfoDialog_Schermincl *form() const { return ui.get(); }

private:
    QStringList get_opacitas();
    std::optional<QString> get_last_opacitas();
    void load_opacitas();

    void on_combobox_selectOPAC(int index);
    void BottonePULISCI();
    void BottoneCALCOLA();
    void BottoneESCI();
    void BottoneREPORT();

    std::unique_ptr<Ui::InfoDialog_Schermincl> ui;
    QLineEdit &target_line_edit_principale;
};
