#pragma once

#include "comuni/decimalfieldguard.h"

#include <QDialog>
#include <QPointer>

#include <utility>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the three characteristic-angle dialogs share: two guarded legs, CALCOLA with its boxes and
// limit, PULISCI, the guide note. Each dialog builds its own form and hands its widgets over.
class InfoDialog_Angolo : public QDialog {
    Q_OBJECT

public:
    struct Widgets {
        QLineEdit *opposto = nullptr;   // leg H
        QLineEdit *adiacente = nullptr; // leg D
        QLineEdit *angolo = nullptr;    // the computed angle, shown only
        QLabel *immagine = nullptr;
        QPushButton *calcola = nullptr;
        QPushButton *pulisci = nullptr;
        QPushButton *guida = nullptr;
        QPushButton *esci = nullptr;    // "SALVA ED ESCI"
    };

    ~InfoDialog_Angolo() override;

    // The two legs as typed (H, then D), and put back when a surface of a project is opened again.
    std::pair<QString, QString> cateti() const;
    void imposta_cateti(const QString &opposto, const QString &adiacente);

protected:
    explicit InfoDialog_Angolo(QWidget *parent);

    // After the form is built: title, icons, the picture's tooltip, the legs' guards and the
    // CALCOLA, PULISCI, GUIDA buttons.
    void prepara(const Widgets &widgets, const QString &titolo, double limite,
                 const kelvaro::campi::CampoDecimale &adiacente);

    virtual void BottoneCALCOLO();
    virtual void BottonePULISCI();
    void BottoneHELP();

    const Widgets &widgets() const { return m_widgets; }

private:
    Widgets m_widgets;
    double m_limite = 0.0;
};

// An angle dialog that returns its angle itself: the overhang and the obstruction. Confirming
// writes the angle into the main window's angle field; cancelling with that field empty unticks
// the element's box once the dialog has closed.
class InfoDialog_AngoloElemento : public InfoDialog_Angolo {
    Q_OBJECT

public:
    void reject() override;

protected:
    InfoDialog_AngoloElemento(QLineEdit *campoAngolo, QCheckBox *checkBox, QWidget *parent);
    // The exit button, "SALVA ED ESCI".
    void collegaEsci(QPushButton *esci);

private:
    void BottoneESCI();

    QPointer<QLineEdit> m_campoAngolo;
    QPointer<QCheckBox> m_checkBox;
};
