#pragma once

#include "schermature.h"
#include "schermi/screenreport.h"

#include <QDialog>


class QComboBox;
class QLineEdit;
class QPushButton;

// The inclined and the horizontal screen dialogs (simplified factors of UNI EN 14500): g of the
// glazing times a factor chosen by the screen's opacity (and, for the horizontal screen, the
// exposure). "SALVA ED ESCI" writes the result into the main window's g_tot field.
class InfoDialog_SchermFattore : public QDialog {
    Q_OBJECT

public:
    struct Widgets {
        QLineEdit *vetro = nullptr;
        QLineEdit *esposizione = nullptr;
        QComboBox *opacita = nullptr;
        QLineEdit *risultato = nullptr;
        QPushButton *calcola = nullptr;
        QPushButton *pulisci = nullptr;
        QPushButton *report = nullptr;
        QPushButton *pdf = nullptr;    // enabled with report
        QPushButton *stampa = nullptr; // enabled with report
        QPushButton *esci = nullptr;
    };

    // The glazing type and the exposure chosen in the main window, shown in the disabled fields.
    void imposta_vetro_esposizione(const QString &tipoVetro, const QString &esposizione);

    // The opacity chosen, and put back when a surface of a project is opened again.
    QString opacita() const;
    void imposta_opacita(const QString &opacita);

protected:
    InfoDialog_SchermFattore(QLineEdit &target, QWidget *parent);

    // After the form is built: title, icon, the opacity list, then the reactions.
    void prepara(const Widgets &widgets, const QString &titolo);

    // What differs between the two screens.
    virtual QString testoErroreQuery() const = 0; // %1: the database's text
    virtual QString testoRigaMancante(const QString &tipoVetro, int sceltavetro) const = 0;
    virtual kelvaro::schermature::Tipo tipo() const = 0;

private:
    void load_opacitas();

    void on_combobox_selectOPAC(int index);
    void BottonePULISCI();
    void BottoneCALCOLA();
    void BottoneESCI();
    void BottoneREPORT();
    void BottonePDF();
    void BottoneSTAMPA();
    ScreenReportValues valori_report() const;

    Widgets m_widgets;
    QLineEdit &target_line_edit_principale;
};
