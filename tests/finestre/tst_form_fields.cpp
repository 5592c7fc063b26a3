// The four guarded decimal fields of the main window, driven with the keyboard and the mouse.
#include "decimalfield.h"
#include "form_support.h"
#include "comuni/resources.h"

#include <QWidget>

using namespace form_test;

namespace {

// The gtot rows expect the second title, while the SUP, EER and tilt rows share the first. Each
// title covers both a text that is no number and a value out of range, so only the box text tells
// the two cases apart.
const QString kInputTitle = QStringLiteral("Errore di inserimento");
const QString kGtotTitle = QStringLiteral("Errore di inserimento gtot");
const QString kNotANumber = QStringLiteral("Inserisci solo numeri decimali.");
// The rows of the data table fix which ends belong to a range: 100, 0.6, 8, 0.7, 15 and 75 are
// accepted, while 0 is refused for SUP and for gtot.
const QString kSupRange = QStringLiteral("Il valore deve essere maggiore di 0 e inferiore a 100");
const QString kEerRange = QStringLiteral("Il valore deve essere compreso tra 0.6 e 8");
const QString kGtotRange = QStringLiteral("Il valore deve essere compreso tra 0 e 0.7");
const QString kTiltRange = QStringLiteral("Il valore deve essere compreso tra 15 e 75");

} // namespace

// The tests share one database, written once and not changed by any of them, but each test and
// each data row opens its own window, so text, focus and results cannot leak from one row to the
// next. Where boxes are counted, the ModalCatcher is made after the window has been prepared, so
// the counts belong to the steps under test.
class TestFormFields final : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDir> m_dir;

    // A window whose tilt field is open for typing: a province, exposure SUD, inclined surface.
    std::unique_ptr<Widget> openWindow()
    {
        auto window = std::make_unique<Widget>();
        Ui::Widget *ui = window->form();
        // QVERIFY returns without a value, so it cannot be used in a function that returns a
        // pointer. Failure to show or activate the window is passed on as null, and each caller
        // checks it with QVERIFY(window).
        if (!showAndActivate(*window))
            return nullptr;
        choose(ui->comboBox_Prov, QStringLiteral("MI"));
        choose(ui->comboBox_esposizionesupvetr, QStringLiteral("SUD"));
        click(ui->checkBox_superficieinclinataang);
        return window;
    }

    static QLineEdit *fieldNamed(Widget &window, const QString &name)
    {
        // findChild searches the whole child tree and returns null when no QLineEdit has this
        // object name, so the names in the data tables must match those in the form.
        return window.findChild<QLineEdit *>(name);
    }

private slots:
    void initTestCase()
    {
        // Numbers formatted through a default QLocale would follow the machine's settings; the C
        // locale makes the expected texts, such as 2.50 with a point, the same everywhere.
        QLocale::setDefault(QLocale::c());
        // The directory has to exist before the database is written into it, and both have to be
        // there before the first window is opened.
        m_dir = std::make_unique<FixtureDir>();
        m_dir->writeDatabase(listsSql());
    }
    // Windows are local to the tests, so none is still open when the directory goes.
    void cleanupTestCase() { m_dir.reset(); }

    // Qt Test calls this function first and then runs the test of the same name once per row.
    // Values are streamed in the order of the columns and must have their types.
    void value_typed_then_field_left_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        // The text before the focus leaves the field. It differs from the typed keys where a comma
        // was replaced or a key was not taken.
        QTest::addColumn<QString>("shownWhileTyping");
        // An accepted value is rewritten with two decimals; a refused one leaves the field empty.
        QTest::addColumn<QString>("textAfterLeaving");
        QTest::addColumn<QString>("boxTitle"); // empty: no box
        QTest::addColumn<QString>("boxText");

        const QString sup = QStringLiteral("lineEdit_SUP");
        const QString eer = QStringLiteral("lineEdit_EER");
        const QString gtot = QStringLiteral("lineEdit_gtotmain");
        const QString tilt = QStringLiteral("lineEdit_angolosupinclinata");
        const QString none;

        // The comma turns into a point at once, giving 2.5, and the second decimal is added only
        // on leaving, giving 2.50.
        QTest::newRow("SUP comma becomes point") << sup << "2,5" << "2.5" << "2.50" << none << none;
        QTest::newRow("SUP whole number") << sup << "12" << "12" << "12.00" << none << none;
        // Together with the 100.01 row this pins the upper end to the smallest step that two
        // decimals allow.
        QTest::newRow("SUP upper end 100") << sup << "100" << "100" << "100.00" << none << none;
        QTest::newRow("SUP just above 0") << sup << "0.01" << "0.01" << "0.01" << none << none;
        QTest::newRow("SUP 0 refused") << sup << "0" << "0" << "" << kInputTitle << kSupRange;
        QTest::newRow("SUP 100.01 refused") << sup << "100.01" << "100.01" << "" << kInputTitle << kSupRange;
        // A point alone can still become a number, so it may be typed, but it does not convert on
        // leaving. The message is therefore the one for a non-number and not the range.
        QTest::newRow("SUP lone point") << sup << "." << "." << "" << kInputTitle << kNotANumber;
        QTest::newRow("SUP trailing point") << sup << "5." << "5." << "5.00" << none << none;
        QTest::newRow("SUP leading point") << sup << ".5" << ".5" << "0.50" << none << none;
        // The 9 is dropped as it is typed, so the value is cut to 1.23 and not rounded to 1.24.
        QTest::newRow("SUP third decimal not taken") << sup << "1.239" << "1.23" << "1.23" << none << none;

        QTest::newRow("EER lower end 0.6") << eer << "0.6" << "0.6" << "0.60" << none << none;
        QTest::newRow("EER upper end 8") << eer << "8" << "8" << "8.00" << none << none;
        QTest::newRow("EER 0.59 refused") << eer << "0.59" << "0.59" << "" << kInputTitle << kEerRange;
        QTest::newRow("EER 8.01 refused") << eer << "8.01" << "8.01" << "" << kInputTitle << kEerRange;
        QTest::newRow("EER 9 refused") << eer << "9" << "9" << "" << kInputTitle << kEerRange;
        QTest::newRow("EER comma") << eer << "3,2" << "3.2" << "3.20" << none << none;

        QTest::newRow("gtot upper end 0.7") << gtot << "0.7" << "0.7" << "0.70" << none << none;
        QTest::newRow("gtot just above 0") << gtot << "0.01" << "0.01" << "0.01" << none << none;
        // Zero itself is outside, so 0.01 in the row above is the smallest value the field can
        // hold.
        QTest::newRow("gtot 0 refused") << gtot << "0" << "0" << "" << kGtotTitle << kGtotRange;
        QTest::newRow("gtot 0.71 refused") << gtot << "0.71" << "0.71" << "" << kGtotTitle << kGtotRange;
        QTest::newRow("gtot lone point") << gtot << "." << "." << "" << kGtotTitle << kNotANumber;
        QTest::newRow("gtot leading comma") << gtot << ",35" << ".35" << "0.35" << none << none;

        QTest::newRow("tilt lower end 15") << tilt << "15" << "15" << "15.00" << none << none;
        QTest::newRow("tilt upper end 75") << tilt << "75" << "75" << "75.00" << none << none;
        QTest::newRow("tilt 14.99 refused") << tilt << "14.99" << "14.99" << "" << kInputTitle << kTiltRange;
        QTest::newRow("tilt 75.01 refused") << tilt << "75.01" << "75.01" << "" << kInputTitle << kTiltRange;
        QTest::newRow("tilt 80 refused") << tilt << "80" << "80" << "" << kInputTitle << kTiltRange;
        QTest::newRow("tilt 150 refused") << tilt << "150" << "150" << "" << kInputTitle << kTiltRange;
        QTest::newRow("tilt lone point refused") << tilt << "." << "." << "" << kInputTitle << kNotANumber;
        QTest::newRow("tilt comma becomes point") << tilt << "30,5" << "30.5" << "30.50" << none << none;

        // The validators take the form of a number only: a value out of range reaches the check and
        // its message instead of losing the keystroke that left the range.
        QTest::newRow("EER 12 keeps both digits") << eer << "12" << "12" << "" << kInputTitle << kEerRange;
        QTest::newRow("EER 35 keeps both digits") << eer << "35" << "35" << "" << kInputTitle << kEerRange;
        // The minus sign can be typed; it is the range check on leaving that refuses the value.
        QTest::newRow("EER negative") << eer << "-3" << "-3" << "" << kInputTitle << kEerRange;
        QTest::newRow("SUP 1000") << sup << "1000" << "1000" << "" << kInputTitle << kSupRange;
        QTest::newRow("gtot 1") << gtot << "1" << "1" << "" << kGtotTitle << kGtotRange;
        QTest::newRow("gtot 35") << gtot << "35" << "35" << "" << kGtotTitle << kGtotRange;
        // The dropped letter leaves no trace: the remaining 2 is a valid entry and is formatted as
        // usual.
        QTest::newRow("letters never taken") << sup << "2a" << "2" << "2.00" << none << none;
    }
    void value_typed_then_field_left()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shownWhileTyping);
        QFETCH(QString, textAfterLeaving);
        QFETCH(QString, boxTitle);
        QFETCH(QString, boxText);

        auto window = openWindow();
        QVERIFY(window);
        Ui::Widget *ui = window->form();
        QLineEdit *edit = fieldNamed(*window, field);
        QVERIFY(edit);

        ModalCatcher catcher;
        typeInto(edit, typed);
        QCOMPARE(edit->text(), shownWhileTyping);
        // No box may appear during typing, even when the text passes through a value out of range,
        // such as the 0 that starts 0.6 in the EER field.
        QVERIFY(catcher.boxes().isEmpty());

        // The province list is not a guarded field, so only the field being left can raise a box.
        // Setting the focus directly also keeps the test independent of the tab order.
        ui->comboBox_Prov->setFocus(Qt::TabFocusReason);
        // The comparison is repeated while events run, until it holds or times out. In rows such
        // as 0.01 the text is the same before and after leaving, so it passes at once; the drain
        // that follows is what gives a late box the chance to appear.
        QTRY_COMPARE(edit->text(), textAfterLeaving);
        ModalCatcher::drainEvents();

        if (boxTitle.isEmpty()) {
            QVERIFY(catcher.boxes().isEmpty());
            QCOMPARE(window->focusWidget(), ui->comboBox_Prov);
        } else {
            // The count is checked before first() is called, because first() must not be used on
            // an empty list.
            QCOMPARE(catcher.boxes().size(), 1);
            const auto box = catcher.boxes().first();
            QCOMPARE(box.icon, QMessageBox::Warning);
            QCOMPARE(box.title, boxTitle);
            QCOMPARE(box.text, boxText);
            QCOMPARE(box.owner, window->objectName());
            // After a refusal the focus has to come back from the list to the emptied field. It is
            // polled because the return may happen only after the box has closed.
            QTRY_COMPARE(window->focusWidget(), edit);
        }
    }

    // Return runs the check through returnPressed and editingFinished, still one box.
    void return_key_checks_once_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("textAfter");
        // Only the number of boxes is compared here; titles and texts are covered by the rows
        // above.
        QTest::addColumn<int>("boxes");
        QTest::newRow("SUP accepted") << "lineEdit_SUP" << "7" << "7.00" << 0;
        QTest::newRow("SUP refused") << "lineEdit_SUP" << "0" << "" << 1;
        QTest::newRow("tilt accepted") << "lineEdit_angolosupinclinata" << "30" << "30.00" << 0;
        QTest::newRow("tilt refused") << "lineEdit_angolosupinclinata" << "90" << "" << 1;
        QTest::newRow("gtot refused") << "lineEdit_gtotmain" << "0" << "" << 1;
    }
    void return_key_checks_once()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, textAfter);
        QFETCH(int, boxes);
        auto window = openWindow();
        QVERIFY(window);
        QLineEdit *edit = fieldNamed(*window, field);
        ModalCatcher catcher;
        typeInto(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
        ModalCatcher::drainEvents();
        QCOMPARE(edit->text(), textAfter);
        QCOMPARE(catcher.boxes().size(), boxes);
        // Return does not move the focus on: accepted or refused, the user stays in the same
        // field.
        QTRY_COMPARE(window->focusWidget(), edit);
    }

    // Clicking from a bad entry into another guarded field: the box's own focus change must not
    // produce a second box, for the field left nor for the one clicked.
    void click_into_another_guarded_field_gives_one_box_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("to");
        // What the clicked field holds beforehand and must still hold afterwards; empty means it
        // is never filled.
        QTest::addColumn<QString>("toText");
        QTest::addColumn<QString>("message");
        QTest::newRow("SUP to EER") << "lineEdit_SUP" << "0" << "lineEdit_EER" << "" << kSupRange;
        QTest::newRow("EER to gtot holding a value") << "lineEdit_EER" << "9" << "lineEdit_gtotmain" << "0.50"
                                                     << kEerRange;
        QTest::newRow("gtot to SUP") << "lineEdit_gtotmain" << "." << "lineEdit_SUP" << "" << kNotANumber;
        QTest::newRow("EER to tilt") << "lineEdit_EER" << "0.5" << "lineEdit_angolosupinclinata" << ""
                                     << kEerRange;
    }
    void click_into_another_guarded_field_gives_one_box()
    {
        QFETCH(QString, from);
        QFETCH(QString, typed);
        QFETCH(QString, to);
        QFETCH(QString, toText);
        QFETCH(QString, message);
        auto window = openWindow();
        QVERIFY(window);
        QLineEdit *source = fieldNamed(*window, from);
        QLineEdit *target = fieldNamed(*window, to);
        // The target is filled and confirmed with Return before the catcher exists, so it holds a
        // finished value and this preparation does not enter the count.
        if (!toText.isEmpty()) {
            typeInto(target, toText);
            QTest::keyClick(target, Qt::Key_Return);
        }
        ModalCatcher catcher;
        typeInto(source, typed);
        // A mouse click moves the focus as a user would, so the check of the source runs while the
        // click into the target is being handled.
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        ModalCatcher::drainEvents();
        QTRY_COMPARE(catcher.boxes().size(), 1);
        QCOMPARE(catcher.boxes().first().text, message);
        QCOMPARE(source->text(), QString());
        QCOMPARE(target->text(), toText);
        // The click does not win: the focus ends in the field that was refused, not in the one
        // clicked.
        QTRY_COMPARE(window->focusWidget(), source);
        // The wait above ends as soon as there is one box. Running events for another 50 ms and
        // counting again would reveal a second one that comes late.
        QTest::qWait(50);
        QCOMPARE(catcher.boxes().size(), 1);
    }

    void bad_entry_refused_when_user_switches_application()
    {
        auto window = openWindow();
        QVERIFY(window);
        Ui::Widget *ui = window->form();
        ModalCatcher catcher;
        typeInto(ui->lineEdit_EER, QStringLiteral("9"));
        // A second top-level window takes the activation away from the main window, which stands
        // in for a change of application.
        QWidget other;
        other.setObjectName(QStringLiteral("other"));
        other.show();
        other.activateWindow();
        // Activation goes through the window system and may take effect later, so the box is
        // waited for.
        QTRY_COMPARE(catcher.boxes().size(), 1);
        QCOMPARE(catcher.boxes().first().text, kEerRange);
        QCOMPARE(ui->lineEdit_EER->text(), QString());
    }

    void empty_field_left_shows_nothing_and_changes_nothing()
    {
        auto window = openWindow();
        QVERIFY(window);
        Ui::Widget *ui = window->form();
        showResult(ui);
        // Taken with a result on show, so a handler that cleared the result on leaving an empty
        // field would make the two snapshots differ.
        const auto before = snapshot(*window);
        ModalCatcher catcher;
        // Each field is entered by mouse and left by Tab. Return is then sent straight to the
        // field, although the focus has moved on, so both ways of finishing an entry are tried on
        // empty text.
        for (QLineEdit *edit : {ui->lineEdit_SUP, ui->lineEdit_EER, ui->lineEdit_gtotmain, ui->lineEdit_angolosupinclinata}) {
            QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
            QTest::keyClick(edit, Qt::Key_Tab);
            QTest::keyClick(edit, Qt::Key_Return);
        }
        ui->comboBox_Prov->setFocus();
        ModalCatcher::drainEvents();
        QVERIFY(catcher.boxes().isEmpty());
        QCOMPARE(snapshot(*window), before);
    }

    // The comma is caught before the field sees it, also over a selection and in the middle.
    void comma_key_inserts_point_at_cursor_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("start");
        // With a selectLength of 0 this is simply the cursor position.
        QTest::addColumn<int>("selectFrom");
        QTest::addColumn<int>("selectLength");
        QTest::addColumn<QString>("after");
        QTest::newRow("end of text") << "lineEdit_SUP" << "12" << 2 << 0 << "12.";
        QTest::newRow("middle of text") << "lineEdit_SUP" << "125" << 2 << 0 << "12.5";
        // The selection covers .2 in 3.25, so the new point replaces the old one: 3, point, 5.
        // Without the selection there would be two points.
        QTest::newRow("over a selection") << "lineEdit_EER" << "3.25" << 1 << 2 << "3.5";
        // With the cursor after 3.2 the key would give 3.2. with two points, so the text stays as
        // it was.
        QTest::newRow("second point refused") << "lineEdit_EER" << "3.2" << 3 << 0 << "3.2";
    }
    void comma_key_inserts_point_at_cursor()
    {
        QFETCH(QString, field);
        QFETCH(QString, start);
        QFETCH(int, selectFrom);
        QFETCH(int, selectLength);
        QFETCH(QString, after);
        auto window = openWindow();
        QVERIFY(window);
        QLineEdit *edit = fieldNamed(*window, field);
        typeInto(edit, start);
        if (selectLength > 0)
            edit->setSelection(selectFrom, selectLength);
        else
            edit->setCursorPosition(selectFrom);
        QTest::keyClick(edit, Qt::Key_Comma);
        // The field has not been left, so the text is still as typed, for example 12. and not
        // 12.00.
        QCOMPARE(edit->text(), after);
    }

    // A comma written by the program or pasted in passes the filter; the text-change handler turns
    // it into a point and keeps the cursor.
    void comma_in_pasted_text_becomes_point()
    {
        auto window = openWindow();
        QVERIFY(window);
        Ui::Widget *ui = window->form();
        ui->lineEdit_SUP->setFocus();
        // insert() sends no key event, so the comma reaches the field's text as it would from the
        // clipboard.
        ui->lineEdit_SUP->insert(QStringLiteral("4,75"));
        QCOMPARE(ui->lineEdit_SUP->text(), QStringLiteral("4.75"));
        QCOMPARE(ui->lineEdit_SUP->cursorPosition(), 4);
    }

    void typing_clears_a_shown_result_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        // The SUP and EER rows expect the confirmed 0.40 to survive. The gtot row expects 0.3
        // without a second decimal, because that field is still being edited.
        QTest::addColumn<QString>("gtotAfter");
        QTest::newRow("SUP") << "lineEdit_SUP" << "2" << "0.40";
        QTest::newRow("EER") << "lineEdit_EER" << "2" << "0.40";
        QTest::newRow("gtot") << "lineEdit_gtotmain" << "0.3" << "0.3";
        // A new tilt throws g_tot away too.
        QTest::newRow("tilt") << "lineEdit_angolosupinclinata" << "2" << "";
    }
    void typing_clears_a_shown_result()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, gtotAfter);
        auto window = openWindow();
        QVERIFY(window);
        Ui::Widget *ui = window->form();
        typeInto(ui->lineEdit_gtotmain, QStringLiteral("0.4"));
        QTest::keyClick(ui->lineEdit_gtotmain, Qt::Key_Return);
        QLineEdit *edit = fieldNamed(*window, field);
        // Backspace in an empty field changes nothing and so would trigger nothing; the 1 gives it
        // something to delete. The gtot field already holds 0.40.
        if (edit != ui->lineEdit_gtotmain)
            typeInto(edit, QStringLiteral("1"));
        // The result is put up after the preparation, since typing would have cleared it again.
        showResult(ui);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QVERIFY(resultCleared(ui));
        showResult(ui);
        // Selecting all changes no text; the first typed key replaces the selection and has to
        // clear the result. The tilt's 2 is below 15, which shows that clearing follows the change
        // and does not wait for the range check.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, typed);
        QVERIFY(resultCleared(ui));
        QCOMPARE(ui->lineEdit_gtotmain->text(), gtotAfter);
    }

    // Closing the window while a field with a finished value has the focus: the field's last
    // editingFinished must not reach the window being destroyed.
    void closing_window_with_focused_field_is_quiet()
    {
        auto window = openWindow();
        QVERIFY(window);
        ModalCatcher catcher;
        typeInto(window->form()->lineEdit_SUP, QStringLiteral("7"));
        // Without the focus in the field, destroying the window would cause no final loss of focus
        // and the test would prove nothing.
        QVERIFY(window->form()->lineEdit_SUP->hasFocus());
        // The window is destroyed while the catcher is still alive, so a box raised during
        // destruction is recorded.
        window.reset();
        ModalCatcher::drainEvents();
        QVERIFY(catcher.boxes().isEmpty());
    }
};

int main(int argc, char **argv)
{
    kelvaro_init_resources();
    // The application object must exist before any widget is made, and it outlives the test object
    // declared after it.
    QApplication app(argc, argv);
    TestFormFields test;
    // The result is 0 only if no test failed, so it serves as the exit code of the process.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_form_fields.moc"
