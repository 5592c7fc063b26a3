#pragma once

#include "decimalfieldguard.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QCheckBox;
class QLineEdit;
class Ui_InfoDialog_Aggoriz;

// The horizontal overhang's characteristic angle from two legs. Confirming writes the angle into
// the main window's angle field; cancelling with that field empty unticks the element's box
// once the dialog has closed.
class InfoDialog_Aggoriz final : public QDialog {
    Q_OBJECT

public:
    InfoDialog_Aggoriz(QLineEdit *campoAngolo, QCheckBox *checkBox, QWidget *parent = nullptr);
    ~InfoDialog_Aggoriz() override;

    Ui_InfoDialog_Aggoriz *form() const { return ui.get(); }

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BottoneCALCOLO();
    void BottonePULISCI();
    void BottoneHELP();
    void BottoneESCI();

    void replace_commas_in_textCATOPP(const QString &text);
    void check_inputCATOPP();
    void show_errorCATOPP(const QString &message);
    void replace_commas_in_textCATAD(const QString &text);
    void check_inputCATAD();
    void show_errorCATAD(const QString &message);

    std::unique_ptr<Ui_InfoDialog_Aggoriz> ui;
    QPointer<QLineEdit> m_campoAngolo;
    QPointer<QCheckBox> m_checkBox;
    std::unique_ptr<DecimalFieldGuard> m_guardCATOPP;
    std::unique_ptr<DecimalFieldGuard> m_guardCATAD;
};
