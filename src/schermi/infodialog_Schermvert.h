#pragma once

#include "schermature.h"
#include "schermi/screenreport.h"

#include <QDialog>

#include <memory>

class QLineEdit;

namespace Ui {
class InfoDialog_Schermvert;
}

// g_tot of the glazing with a screen parallel to it (simplified method of UNI EN ISO 52022-1), from
// the categories of opacity and colour or from the fabric's data sheet (τe,B and ρe,B).
// "SALVA ED ESCI" writes the result into the main window's g_tot field.
class InfoDialog_Schermvert final : public QDialog {
    Q_OBJECT

public:
    InfoDialog_Schermvert(QLineEdit &target, QWidget *parent = nullptr);
    ~InfoDialog_Schermvert() override;

    // The glazing type chosen in the main window, shown in the dialog's disabled field.
    void imposta_tipo_vetro(const QString &tipoVetro);

    Ui::InfoDialog_Schermvert *form() const { return ui.get(); }

    // What the user chose, as the dialog shows it; put back by the window when a surface of a
    // project is opened again.
    struct Scelta {
        bool daScheda = false;
        QString opacita, colore, posizione;
        QString trasmittanza, riflettanza; // τe,B and ρe,B as typed
    };
    Scelta scelta() const;
    void imposta_scelta(const Scelta &scelta);

private:
    void load_opacitas();
    void load_colori();
    void load_posizioni();

    void on_combobox_selectOPAC(int index);
    void on_combobox_selectCOLORE(int index);
    void on_combobox_selectPOSIZ(int index);
    void BottonePULISCI();
    void BottoneCALCOLA();
    void BottoneESCI();
    void BottoneREPORT();
    void BottonePDF();
    void BottoneSTAMPA();
    ScreenReportValues valori_report() const;

    void invalida_risultato();
    void aggiorna_fonte();
    void calcola_da_scheda(const kelvaro::schermature::ParametriVetro &vetro);

    std::unique_ptr<Ui::InfoDialog_Schermvert> ui;
    QLineEdit &target_line_edit_principale;
};
