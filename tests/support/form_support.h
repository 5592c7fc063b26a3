#pragma once
// Shared by the main-form tests: a small list database, the form's observable state, and the
// user's gestures on the real window.

#include "fixture.h"
#include "modalcatcher.h"
#include "ui_widget.h"
#include "finestra/widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QTest>

namespace form_test {

inline const char *kListsSql = R"sql(
CREATE TABLE Provincie (PROV TEXT);
INSERT INTO Provincie VALUES ('MI'), ('RM'), ('AO'), ('Seleziona');
CREATE TABLE Tipo_vetro ([Tipo di vetro] TEXT);
INSERT INTO Tipo_vetro VALUES ('Vetro singolo chiaro'), ('Vetro doppio chiaro'),
  ('Vetro doppio chiaro con rivestimento a bassa emissività'),
  ('Triplo vetro con rivestimento a bassa emissività'), ('Seleziona');
CREATE TABLE Esposizione (Esposizione TEXT);
INSERT INTO Esposizione VALUES ('SUD'), ('SUD-EST'), ('SUD-OVEST'), ('EST'), ('OVEST'), ('NORD'),
  ('P-ORIZZONTALE'), ('Seleziona');
CREATE TABLE TABLATITUDINE (Sigla TEXT, Latitudine TEXT, Latarrotondata REAL);
INSERT INTO TABLATITUDINE VALUES ('MI', '45.4642', 45.5), ('RM', '41.8933', 41.9), ('AO', '45.7370', 45.7),
  ('Seleziona', '', 0);
CREATE TABLE Opacitainclinate (Opacitainclinate TEXT);
INSERT INTO Opacitainclinate VALUES ('Opaco'), ('Trasparente medio'), ('Seleziona');
CREATE TABLE Opacita (Opacita TEXT);
INSERT INTO Opacita VALUES ('Opaco'), ('Trasparente medio'), ('Molto trasparente'), ('Seleziona');
CREATE TABLE Colore (Coloreschermatura TEXT);
INSERT INTO Colore VALUES ('bianco'), ('pastello'), ('scuro'), ('nero'), ('Seleziona');
CREATE TABLE Posizione_scherm (Posizione TEXT);
INSERT INTO Posizione_scherm VALUES ('Esterna'), ('Interna'), ('Seleziona');
)sql";

// Everything a user can see of the form, keyed by object name.
inline QMap<QString, QString> snapshot(Widget &window)
{
    QMap<QString, QString> state;
    for (QLineEdit *edit : window.findChildren<QLineEdit *>()) {
        if (edit->objectName().isEmpty() || qobject_cast<QComboBox *>(edit->parentWidget()))
            continue;
        state.insert(edit->objectName(), QStringLiteral("'%1' %2 %3")
                                             .arg(edit->text(), edit->isEnabled() ? "on" : "off",
                                                  edit->styleSheet()));
    }
    for (QComboBox *list : window.findChildren<QComboBox *>())
        state.insert(list->objectName(), QStringLiteral("'%1' %2").arg(list->currentText(),
                                                                         list->isEnabled() ? "on" : "off"));
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>())
        state.insert(button->objectName(), QStringLiteral("%1 %2").arg(button->isChecked() ? "checked" : "-",
                                                                       button->isEnabled() ? "on" : "off"));
    return state;
}

// What a successful CALCOLA leaves: a saving on screen and SALVA open.
inline void showResult(Ui::Widget *ui)
{
    ui->lineEdit_Risparmio->setText(QStringLiteral("123.45"));
    ui->pushButton_SALVAMAIN->setEnabled(true);
}

inline bool resultCleared(Ui::Widget *ui)
{
    return ui->lineEdit_Risparmio->text().isEmpty() && !ui->pushButton_SALVAMAIN->isEnabled();
}

inline void choose(QComboBox *list, const QString &text)
{
    const int index = list->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    list->setCurrentIndex(index);
}

inline void click(QAbstractButton *button)
{
    // A check box or radio button reacts on its indicator and label, not on the rest of its row.
    const bool indicator = qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button);
    const QPoint at = indicator ? QPoint(std::min(8, button->width() / 2), button->height() / 2)
                                : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

// Types into a field that first gets the keyboard focus, as a user clicking into it would.
inline void typeInto(QLineEdit *field, const QString &text)
{
    QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, text);
}

inline bool showAndActivate(QWidget &window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowExposed(&window) && QTest::qWaitForWindowActive(&window);
}

inline QList<ModalCatcher::Box> boxesTitled(const ModalCatcher &catcher, const QString &title)
{
    QList<ModalCatcher::Box> found;
    for (const auto &box : catcher.boxes())
        if (box.title == title)
            found.append(box);
    return found;
}

} // namespace form_test
