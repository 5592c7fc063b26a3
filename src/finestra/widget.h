#pragma once

#include "database.h"
#include "comuni/decimalfieldguard.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class Widget;
}

// The main window: the form of one glazed surface, its rules, and the saving calculation.
// Handlers are split by area over widget_*.cpp.
class Widget final : public QWidget {
    Q_OBJECT

public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    Ui::Widget *form() const { return ui.get(); }
    // The reduction of the summer solar heat gain of the last successful CALCOLA, two decimals.
    const QString &riduzioneApportoTermico() const { return SRisparmioAPPTERMKWHTOT; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Selection lists (widget_liste.cpp)
    QStringList get_provinces();
    std::optional<QString> get_last_province();
    void load_provinces();
    QStringList get_tipovetro();
    std::optional<QString> get_last_tipovetro();
    void load_tipovetro();
    QStringList get_esposizione();
    std::optional<QString> get_last_esposizione();
    void load_esposizione();
    void on_combobox_selectPROV(int index);
    void on_combobox_selecttipovetro(int index);
    void on_combobox_selectesposizione(int index);

    // Guarded decimal fields (widget_campi.cpp)
    void setup_decimal_fields();
    void replace_commas_in_textEER(const QString &text);
    void check_inputEER();
    void show_errorEER(const QString &message);
    void replace_commas_in_textSUP(const QString &text);
    void check_inputSUP();
    void show_errorSUP(const QString &message);
    void replace_commas_in_textGTOTMAIN(const QString &text);
    void check_inputGTOTMAIN();
    void show_errorGTOTMAIN(const QString &message);
    void replace_commas_in_textANGINCLIN(const QString &text);
    void check_inputANGINCLIN();
    void show_errorANGINCLIN(const QString &message);
    void clear_result();

    // Form state rules (widget_regole.cpp)
    void update_line_edit_angoloincl();
    void controllo_chkeckboxSIAGGOSTR();
    void toggled_radioButton_NOPRESENAAGGOSTR(bool checked);
    void toggled_radioButton_SIPRESENAAGGOSTR(bool checked);
    void gestisci_checkBox_aggoriz();
    void gestisci_checkBox_aggvert();
    void gestisci_checkBox_ostruz();
    void provide_Schermvert();
    void provide_Schermincl();
    void provide_Schermoriz();
    void Bottoneinfoaggostr();
    void press_pulisci();

    // Fixed shading elements: dialogs and monthly factor lookup (widget_elementi.cpp)
    void apri_dialogo_Aggoriz();
    void apri_dialogo_Aggvert();
    void apri_dialogo_Ostruzione();
    void on_angcaratt_aggoriz_changed(const QString &text);
    void on_angcaratt_aggvert_changed(const QString &text);
    void on_angcaratt_ostr_changed(const QString &text);

    // Screen g_tot dialogs (widget_schermature.cpp)
    void apri_dialogo_Schermvert();
    void apri_dialogo_Schermincl();
    void apri_dialogo_Schermoriz();

    // Saving calculation (widget_calcola.cpp)
    void press_calcola();

    // Saving report (widget_salva.cpp)
    void press_salva();

    std::unique_ptr<Ui::Widget> ui;
    QString SRisparmioAPPTERMKWHTOT;
    std::unique_ptr<DecimalFieldGuard> m_guardEER;
    std::unique_ptr<DecimalFieldGuard> m_guardSUP;
    std::unique_ptr<DecimalFieldGuard> m_guardGTOTMAIN;
    std::unique_ptr<DecimalFieldGuard> m_guardANGINCLIN;
};
