#pragma once
// Shared by the main-form tests: a small list database, the form's observable state, and the
// user's gestures on the real window.

#include "fixture.h"
#include "liste_fixture.h"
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

// The three lists of the main window and the screen lists, with a latitude row for each
// province and one for the placeholder, so that choosing it shows no message.
inline QString listsSql()
{
    using namespace liste_fixture;
    return principali({QStringLiteral("MI"), QStringLiteral("RM"), QStringLiteral("AO")})
        + latitudini({QStringLiteral("'MI', '45.4642', 45.5"), QStringLiteral("'RM', '41.8933', 41.9"),
                      QStringLiteral("'AO', '45.7370', 45.7"), QStringLiteral("'Seleziona', '', 0")})
        + schermature();
}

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
