// The rules that keep the main form consistent, driven through the real window.
#include "form_support.h"
#include "comuni/resources.h"
#include "elementi_fixture.h"

#include <QDialog>
#include <QTimer>

using namespace form_test;

namespace {

// Each value names one gesture for changes_clear_a_shown_result. That test reads it twice: a first
// switch prepares the form where the gesture needs it, a second performs the gesture. A new value
// needs a data row and a case in the second switch; the first falls back to its default, which
// prepares nothing.
enum class Action {
    Province,
    Glazing,
    Exposure,
    TypeSup,
    TypeEer,
    TypeGtot,
    TypeTilt,
    TickInclined,
    UntickInclined,
    ParallelScreen,
    ParallelScreenRefused,
    InclinedScreenRefused,
    HorizontalScreenRefused,
    SelectSi,
    SelectNoWithElement,
    TickElementCancelled,
    UntickElement,
    AngleWrittenByDialog,
    Pulisci,
    Help,
    FocusMovedOnly,
};

// Three months for each of three columns: H belongs to the overhang box, V to the fin box and O to
// the obstruction box. A factor reads "1.00" when its element is not declared.
const QStringList kNineFactors = {
    QStringLiteral("lineEdit_GiugnoFobH"), QStringLiteral("lineEdit_LuglioFobH"), QStringLiteral("lineEdit_AgostoFobH"),
    QStringLiteral("lineEdit_GiugnoFobV"), QStringLiteral("lineEdit_LuglioFobV"), QStringLiteral("lineEdit_AgostoFobV"),
    QStringLiteral("lineEdit_GiugnoFobO"), QStringLiteral("lineEdit_LuglioFobO"), QStringLiteral("lineEdit_AgostoFobO")};

} // namespace

// Lets QTest carry the enum through addColumn and QFETCH, which store values in a QVariant. The
// macro has to stand at global scope, so it comes after the unnamed namespace closes and before
// the first use.
Q_DECLARE_METATYPE(Action)

class TestFormRules final : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDir> m_dir;

    // Looks the field up by object name anywhere below the window. A name that matches nothing
    // gives null, and the callers use the result without a check, so names built from pieces have
    // to match the form exactly.
    static QLineEdit *edit(Widget &window, const QString &name) { return window.findChild<QLineEdit *>(name); }

    // Return finishes the edit, which is when the form rewrites the number with two decimals: a
    // typed "30" in the tilt field reads back as "30.00".
    static void typeValue(QLineEdit *field, const QString &text)
    {
        typeInto(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // A filled form: province, glazing, exposure SUD, area, EER and g_tot.
    std::unique_ptr<Widget> filledWindow()
    {
        auto window = std::make_unique<Widget>();
        // The window has to be shown and active before the clicks and keys below, since they
        // depend on focus. On failure the result is null, which is why each test checks the window
        // before touching the form.
        if (!showAndActivate(*window))
            return nullptr;
        Ui::Widget *ui = window->form();
        choose(ui->comboBox_Prov, QStringLiteral("MI"));
        choose(ui->comboBox_tipovetro, QStringLiteral("Vetro doppio chiaro"));
        choose(ui->comboBox_esposizionesupvetr, QStringLiteral("SUD"));
        typeValue(ui->lineEdit_SUP, QStringLiteral("10"));
        typeValue(ui->lineEdit_EER, QStringLiteral("3"));
        // g_tot goes in last because choosing an exposure empties it. The field then reads "0.50",
        // the text the province test expects to find again.
        typeValue(ui->lineEdit_gtotmain, QStringLiteral("0.5"));
        return window;
    }

    // Ticks an element box as a user would; its dialog hands back an angle (or, for the fin, is
    // accepted) and the test then puts the side, angle and factors a lookup would leave.
    static void declareElement(ModalCatcher &catcher, Widget &window, QCheckBox *box, const QString &suffix)
    {
        Ui::Widget *ui = window.form();
        // The suffix is passed in because it does not follow from the box name: checkBox_ostruz
        // goes with "ostr", giving lineEdit_angcaratt_ostr_main.
        QLineEdit *angle = edit(window, QStringLiteral("lineEdit_angcaratt_%1_main").arg(suffix));
        // The fin differs from the other two elements: its dialog is accepted rather than given an
        // angle, and it has a side field to fill besides its angle.
        const bool fin = box == ui->checkBox_aggvert;
        // Answered from the dialog's own event loop, so that any box the new angle brings up is
        // caught as well.
        catcher.handleDialog([angle, fin](QWidget *dialog) {
            // The zero timer runs once the dialog's event loop is turning. The dialog is also the
            // timer's context object, so the call is dropped if the dialog is destroyed first.
            QTimer::singleShot(0, dialog, [angle, fin, dialog] {
                if (fin) {
                    static_cast<QDialog *>(dialog)->accept();
                    return;
                }
                // The angle is written before the dialog is rejected. The isChecked test further
                // down shows that the box then stays ticked, although the dialog itself was not
                // accepted.
                angle->setText(QStringLiteral("30.00"));
                static_cast<QDialog *>(dialog)->reject();
            });
        });
        // The handler has to be installed before this click, because the click is what brings the
        // dialog up.
        click(box);
        // Keeps the event loop running until no modal window is left, then drains what is still
        // queued, so the box is judged in its settled state.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        ModalCatcher::drainEvents();
        QVERIFY(box->isChecked());
        if (fin)
            ui->lineEdit_esposizioneaggvertmain->setText(QStringLiteral("EST"));
        // Written for all three elements, since the fin's handler leaves the angle alone. The
        // factors follow after the angle, so the values that remain are the ones put in here.
        angle->setText(QStringLiteral("30.00"));
        // Picks the factor column from the box. For the overhang the loop below writes "0.5H" into
        // lineEdit_GiugnoFobH and its two neighbours. setText does not consult a validator, so the
        // letter gets through; it makes each value differ from "1.00" and shows which column it
        // came from.
        const QString column = fin ? QStringLiteral("V") : box == ui->checkBox_aggoriz ? QStringLiteral("H")
                                                                                          : QStringLiteral("O");
        for (const char *month : {"Giugno", "Luglio", "Agosto"})
            edit(window, QStringLiteral("lineEdit_%1Fob%2").arg(QLatin1String(month), column))
                ->setText(QStringLiteral("0.5%1").arg(column));
    }

    // Si has to be selected first, because the element boxes are disabled while No is selected and
    // a click on a disabled box does nothing. Afterwards all three boxes are ticked and none of
    // the nine factors reads "1.00".
    static void declareAllElements(ModalCatcher &catcher, Widget &window)
    {
        Ui::Widget *ui = window.form();
        click(ui->radioButton_SIPRESENAAGGOSTR);
        QVERIFY(ui->radioButton_SIPRESENAAGGOSTR->isChecked());
        declareElement(catcher, window, ui->checkBox_aggoriz, QStringLiteral("aggoriz"));
        declareElement(catcher, window, ui->checkBox_aggvert, QStringLiteral("aggvert"));
        declareElement(catcher, window, ui->checkBox_ostruz, QStringLiteral("ostr"));
    }

    // The state expected whenever the elements are given up: No selected, the three boxes unticked
    // and locked, all nine factors back to "1.00", and the angles and fin side empty. It only
    // reads the form, so it can be called at any point of a test.
    static void verifyElementsDropped(Widget &window)
    {
        Ui::Widget *ui = window.form();
        QVERIFY(ui->radioButton_NOPRESENAAGGOSTR->isChecked());
        for (QCheckBox *box : {ui->checkBox_aggoriz, ui->checkBox_aggvert, ui->checkBox_ostruz}) {
            // The object name goes into the message because the check runs in a loop, and the line
            // number alone would not tell which box failed.
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
            QVERIFY2(!box->isEnabled(), qPrintable(box->objectName()));
        }
        for (const QString &name : kNineFactors)
            QCOMPARE(edit(window, name)->text(), QStringLiteral("1.00"));
        for (QLineEdit *field : {ui->lineEdit_angcaratt_aggoriz_main, ui->lineEdit_angcaratt_aggvert_main,
                                 ui->lineEdit_esposizioneaggvertmain, ui->lineEdit_angcaratt_ostr_main})
            QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
    }

private slots:
    // QTest runs this once, before the first test function, so the locale and database are in
    // place before any window is built.
    void initTestCase()
    {
        // The expected texts, such as "0.50" and "41.8933", use a decimal point. Fixing the
        // default locale keeps the results independent of the machine's regional settings.
        QLocale::setDefault(QLocale::c());
        // Held in a member rather than a local, so that the directory outlives this function and
        // is still there for the tests that follow.
        m_dir = std::make_unique<FixtureDir>();
        // The shading tables too: a lookup that fails would untick the element being declared.
        m_dir->writeDatabase(listsSql() + elementi_fixture::tabelleFattori());
    }
    // Runs after the last test function and releases the directory at a known moment, while the
    // application object still exists.
    void cleanupTestCase() { m_dir.reset(); }

    // Six vertical exposures, each with and without a province, plus the horizontal surface and
    // the unselected entry, make fourteen rows. The last column captures a joint condition: Si is
    // available only with a vertical exposure and a province together.
    void tilt_follows_exposure_data()
    {
        QTest::addColumn<QString>("exposure");
        QTest::addColumn<bool>("provinceChosen");
        QTest::addColumn<QString>("tilt");
        QTest::addColumn<bool>("inclinedBoxEnabled");
        QTest::addColumn<bool>("siEnabled");
        for (const char *vertical : {"SUD", "SUD-EST", "SUD-OVEST", "EST", "OVEST", "NORD"}) {
            // A vertical exposure fixes the tilt at 90.00 and lets the user declare an inclined
            // surface, whether or not a province is chosen.
            QTest::addRow("%s with province", vertical) << vertical << true << "90.00" << true << true;
            QTest::addRow("%s without province", vertical) << vertical << false << "90.00" << true << false;
        }
        // A horizontal surface has tilt 0.00 and cannot be inclined. A chosen province is not
        // enough to open Si here.
        QTest::newRow("P-ORIZZONTALE with province") << "P-ORIZZONTALE" << true << "0.00" << false << false;
        QTest::newRow("Seleziona with province") << "Seleziona" << true << "" << false << false;
    }
    void tilt_follows_exposure()
    {
        QFETCH(QString, exposure);
        QFETCH(bool, provinceChosen);
        QFETCH(QString, tilt);
        QFETCH(bool, inclinedBoxEnabled);
        QFETCH(bool, siEnabled);

        auto window = filledWindow();
        QVERIFY(window);
        Ui::Widget *ui = window->form();
        if (!provinceChosen)
            choose(ui->comboBox_Prov, QStringLiteral("Seleziona"));
        // Start from another exposure with an inclined surface: the choice must untick it.
        choose(ui->comboBox_esposizionesupvetr, exposure == QLatin1String("OVEST") ? QStringLiteral("EST")
                                                                                   : QStringLiteral("OVEST"));
        // The starting exposure is OVEST, or EST for the OVEST rows, so the later choice is a real
        // change of selection in each row. Ticking the box opens the tilt field for typing.
        click(ui->checkBox_superficieinclinataang);
        typeValue(ui->lineEdit_angolosupinclinata, QStringLiteral("30"));
        QCOMPARE(ui->lineEdit_angolosupinclinata->text(), QStringLiteral("30.00"));
        // Ticking the inclined box has emptied g_tot, so it is filled again. Without a value here,
        // and a shown result after it, the checks that both are cleared would prove nothing.
        typeValue(ui->lineEdit_gtotmain, QStringLiteral("0.5"));
        showResult(ui);

        // Created only now, so the list of boxes covers the exposure change alone. The last check
        // of this test then says that the change happened without any message.
        ModalCatcher catcher;
        choose(ui->comboBox_esposizionesupvetr, exposure);
        QCOMPARE(ui->lineEdit_angolosupinclinata->text(), tilt);
        // The tilt is locked again: the exposure dictates it until the inclined box is ticked.
        QVERIFY(!ui->lineEdit_angolosupinclinata->isEnabled());
        QVERIFY(!ui->checkBox_superficieinclinataang->isChecked());
        QCOMPARE(ui->checkBox_superficieinclinataang->isEnabled(), inclinedBoxEnabled);
        QCOMPARE(ui->radioButton_SIPRESENAAGGOSTR->isEnabled(), siEnabled);
        QVERIFY(ui->radioButton_NOPRESENAAGGOSTR->isChecked());
        QVERIFY(ui->lineEdit_gtotmain->text().isEmpty());
        QVERIFY(resultCleared(ui));
        QVERIFY(catcher.boxes().isEmpty());
    }

    void inclined_box_ticked_then_unticked_data()
    {
        QTest::addColumn<bool>("provinceChosen");
        QTest::newRow("province chosen") << true;
        QTest::newRow("no province") << false;
    }
    void inclined_box_ticked_then_unticked()
    {
        QFETCH(bool, provinceChosen);
        auto window = filledWindow();
        QVERIFY(window);
        Ui::Widget *ui = window->form();
        if (!provinceChosen)
            choose(ui->comboBox_Prov, QStringLiteral("Seleziona"));
        // Fixes the starting point: with the exposure at SUD, the province alone decides whether
        // Si is available.
        QCOMPARE(ui->radioButton_SIPRESENAAGGOSTR->isEnabled(), provinceChosen);

        // Ticking drops both the tilt and g_tot, hands the tilt to the user and locks Si, because
        // elements cannot be declared on an inclined surface.
        click(ui->checkBox_superficieinclinataang);
        QVERIFY(ui->checkBox_superficieinclinataang->isChecked());
        QVERIFY(ui->lineEdit_gtotmain->text().isEmpty());
        QVERIFY(ui->lineEdit_angolosupinclinata->text().isEmpty());
        QVERIFY(ui->lineEdit_angolosupinclinata->isEnabled());
        QVERIFY(!ui->radioButton_SIPRESENAAGGOSTR->isEnabled());

        typeValue(ui->lineEdit_angolosupinclinata, QStringLiteral("45"));
        QCOMPARE(ui->lineEdit_angolosupinclinata->text(), QStringLiteral("45.00"));
        // A valid tilt does not bring Si back. It is the ticked box that locks it, not the empty
        // field.
        QVERIFY(!ui->radioButton_SIPRESENAAGGOSTR->isEnabled());
        // Gives the untick something to empty, so the later check on g_tot tests the untick and
        // not the earlier tick.
        typeValue(ui->lineEdit_gtotmain, QStringLiteral("0.3"));

        click(ui->checkBox_superficieinclinataang);
        QVERIFY(!ui->checkBox_superficieinclinataang->isChecked());
        QVERIFY(ui->checkBox_superficieinclinataang->isEnabled());
        // The typed 45.00 is discarded and the vertical 90.00 of exposure SUD returns, locked.
        QCOMPARE(ui->lineEdit_angolosupinclinata->text(), QStringLiteral("90.00"));
        QVERIFY(!ui->lineEdit_angolosupinclinata->isEnabled());
        QVERIFY(ui->lineEdit_gtotmain->text().isEmpty());
        // Unticking restores Si only if a province is chosen. No stays selected in both rows.
        QCOMPARE(ui->radioButton_SIPRESENAAGGOSTR->isEnabled(), provinceChosen);
        QVERIFY(ui->radioButton_NOPRESENAAGGOSTR->isChecked());
    }

    void si_opens_the_element_boxes()
    {
        auto window = filledWindow();
        QVERIFY(window);
        Ui::Widget *ui = window->form();
        // A result is shown first, so that selecting Si can be seen to clear it even though no
        // element is declared yet.
        showResult(ui);
        click(ui->radioButton_SIPRESENAAGGOSTR);
        for (QCheckBox *box : {ui->checkBox_aggoriz, ui->checkBox_aggvert, ui->checkBox_ostruz}) {
            QVERIFY(box->isEnabled());
            QVERIFY(!box->isChecked());
        }
        QVERIFY(resultCleared(ui));
        // Going back to No without having ticked anything must give the same state as dropping
        // real elements.
        click(ui->radioButton_NOPRESENAAGGOSTR);
        verifyElementsDropped(*window);
    }

    void province_change_drops_declared_elements()
    {
        auto window = filledWindow();
        QVERIFY(window);
        Ui::Widget *ui = window->form();
        ModalCatcher catcher;
        declareAllElements(catcher, *window);
        // Makes sure that each factor really differs from the neutral value; otherwise the reset
        // checked below could pass without anything having been reset.
        for (const QString &name : kNineFactors)
            QVERIFY(edit(*window, name)->text() != QLatin1String("1.00"));
        showResult(ui);

        choose(ui->comboBox_Prov, QStringLiteral("RM"));
        verifyElementsDropped(*window);
        // Elements are dropped but Si stays available, since the form still has a province and a
        // vertical exposure. The latitude follows the new province, and g_tot survives, unlike
        // after an exposure change.
        QVERIFY(ui->radioButton_SIPRESENAAGGOSTR->isEnabled());
        QCOMPARE(ui->lineEdit_Latitudine->text(), QStringLiteral("41.8933"));
        QCOMPARE(ui->lineEdit_gtotmain->text(), QStringLiteral("0.50"));
        QVERIFY(resultCleared(ui));
    }

    // Each row names the box, its factor column and the fields to be emptied. The fin row lists
    // two fields because it has a side as well as an angle.
    void unticking_an_element_resets_its_column_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("emptied");
        QTest::newRow("overhang") << "checkBox_aggoriz" << "H" << QStringList{"lineEdit_angcaratt_aggoriz_main"};
        QTest::newRow("fin") << "checkBox_aggvert" << "V"
                             << QStringList{"lineEdit_angcaratt_aggvert_main", "lineEdit_esposizioneaggvertmain"};
        QTest::newRow("obstruction") << "checkBox_ostruz" << "O" << QStringList{"lineEdit_angcaratt_ostr_main"};
    }
    // Compares the whole form before and after the untick, so it catches a column that is not
    // reset and equally a neighbouring column that is touched by mistake.
    void unticking_an_element_resets_its_column()
    {
        QFETCH(QString, box);
        QFETCH(QString, column);
        QFETCH(QStringList, emptied);
        auto window = filledWindow();
        QVERIFY(window);
        Ui::Widget *ui = window->form();
        ModalCatcher catcher;
        declareAllElements(catcher, *window);
        showResult(ui);
        // Taken after the result is shown, so that the loss of the saving and the locking of the
        // save button appear among the differences.
        const auto before = snapshot(*window);

        click(window->findChild<QCheckBox *>(box));
        ModalCatcher::drainEvents();
        QVERIFY(resultCleared(ui));
        QVERIFY(ui->radioButton_SIPRESENAAGGOSTR->isChecked());
        const auto after = snapshot(*window);
        // Collects the names of all widgets whose recorded state differs. For the overhang row
        // that must be seven: one angle, three factors, the box, the saving and the save button.
        // The fin row gives eight.
        QStringList changed;
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (before.value(it.key()) != it.value())
                changed.append(it.key());
        QStringList expected = emptied;
        for (const char *month : {"Giugno", "Luglio", "Agosto"}) {
            const QString name = QStringLiteral("lineEdit_%1Fob%2").arg(QLatin1String(month), column);
            QCOMPARE(edit(*window, name)->text(), QStringLiteral("1.00"));
            expected.append(name);
        }
        for (const QString &name : emptied)
            QVERIFY2(edit(*window, name)->text().isEmpty(), qPrintable(name));
        expected << box << QStringLiteral("lineEdit_Risparmio") << QStringLiteral("pushButton_SALVAMAIN");
        // Both lists are sorted because they are built in different orders and QCOMPARE is
        // sensitive to order.
        expected.sort();
        changed.sort();
        QCOMPARE(changed, expected);
    }

    void fin_dialog_cancelled_leaves_box_unticked()
    {
        auto window = filledWindow();
        QVERIFY(window);
        Ui::Widget *ui = window->form();
        ModalCatcher catcher; // rejects the dialog
        click(ui->radioButton_SIPRESENAAGGOSTR);
        click(ui->checkBox_aggvert);
        // The untick may come after the click has returned, so the check polls instead of looking
        // once.
        QTRY_VERIFY(!ui->checkBox_aggvert->isChecked());
        // Proves that the dialog really came up. Without this, a click that never reached the box
        // would also leave it unticked and the test would pass.
        QVERIFY(catcher.dialogsSeen().contains(QStringLiteral("InfoDialog_Aggvert")));
        // The box stays enabled after a cancel, so the user can try again without going through No
        // and Si.
        QVERIFY(ui->checkBox_aggvert->isEnabled());
        for (QLineEdit *factor : {ui->lineEdit_GiugnoFobV, ui->lineEdit_LuglioFobV, ui->lineEdit_AgostoFobV})
            QCOMPARE(factor->text(), QStringLiteral("1.00"));
        QVERIFY(ui->lineEdit_angcaratt_aggvert_main->text().isEmpty());
        QVERIFY(ui->lineEdit_esposizioneaggvertmain->text().isEmpty());
    }

    // The parallel screen asks only for a glazing, so it opens even without an exposure or on a
    // horizontal surface. The other two need a glazing and a vertical exposure that is not
    // inclined. An empty refusal title changes the meaning of the text column from message to
    // dialog class.
    void screen_buttons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("glazing");
        QTest::addColumn<QString>("exposure");
        QTest::addColumn<bool>("inclined");
        QTest::addColumn<QString>("refusalTitle"); // empty: the dialog opens
        QTest::addColumn<QString>("text");         // refusal text or dialog class

        const QString parallel = QStringLiteral("Per poter utilizzare il pulsante Schermatura parallela bisogna "
                                                "inserire il tipo di vetro.");
        const QString inclinedText = QStringLiteral("Per poter utilizzare il pulsante Schermatura inclinata bisogna "
                                                    "inserire il tipo di vetro e un'opportuna esposizione.");
        const QString horizontalText = QStringLiteral("Per poter utilizzare il pulsante Schermatura orizzontale "
                                                      "bisogna inserire il tipo di vetro e un'opportuna esposizione.");
        const QString glazing = QStringLiteral("Vetro singolo chiaro");
        const QString missing = QStringLiteral("Selezione Mancante");
        const QString attention = QStringLiteral("Attenzione");

        QTest::newRow("parallel without glazing") << "pushButton_schermvert" << "Seleziona" << "SUD" << false
                                                  << missing << parallel;
        QTest::newRow("parallel, glazing only") << "pushButton_schermvert" << glazing << "Seleziona" << false
                                                << "" << "InfoDialog_Schermvert";
        QTest::newRow("parallel, horizontal surface") << "pushButton_schermvert" << glazing << "P-ORIZZONTALE"
                                                      << false << "" << "InfoDialog_Schermvert";
        // The inclined and horizontal buttons obey the same conditions, so five rows are generated
        // for each. Only the button, the wording and the dialog class differ.
        for (const auto &[name, text, dialog] :
             {std::tuple{"inclined", inclinedText, "InfoDialog_Schermincl"},
              std::tuple{"horizontal", horizontalText, "InfoDialog_Schermoriz"}}) {
            const QString button = QLatin1String(name) == QLatin1String("inclined")
                ? QStringLiteral("pushButton_scherminclin")
                : QStringLiteral("pushButton_schermorizz");
            QTest::addRow("%s without glazing", name) << button << "Seleziona" << "SUD" << false << attention << text;
            QTest::addRow("%s without exposure", name) << button << glazing << "Seleziona" << false << attention << text;
            QTest::addRow("%s, horizontal surface", name) << button << glazing << "P-ORIZZONTALE" << false
                                                          << attention << text;
            // The same SUD exposure with the inclined box ticked is refused: the exposure name
            // alone does not make the surface suitable.
            QTest::addRow("%s, inclined surface", name) << button << glazing << "SUD" << true << attention << text;
            QTest::addRow("%s, vertical NORD", name) << button << glazing << "NORD" << false << ""
                                                     << QString::fromLatin1(dialog);
        }
    }
    void screen_buttons()
    {
        QFETCH(QString, button);
        QFETCH(QString, glazing);
        QFETCH(QString, exposure);
        QFETCH(bool, inclined);
        QFETCH(QString, refusalTitle);
        QFETCH(QString, text);

        auto window = filledWindow();
        QVERIFY(window);
        Ui::Widget *ui = window->form();
        choose(ui->comboBox_tipovetro, glazing);
        // filledWindow already leaves SUD selected, so the rows that want SUD skip a choice that
        // would change nothing.
        if (exposure != ui->comboBox_esposizionesupvetr->currentText())
            choose(ui->comboBox_esposizionesupvetr, exposure);
        if (inclined) {
            click(ui->checkBox_superficieinclinataang);
            typeValue(ui->lineEdit_angolosupinclinata, QStringLiteral("40"));
        }
        // Changing the exposure or ticking the inclined box empties g_tot. It is typed again so
        // that the snapshot holds a value that a cancelled or refused screen could wrongly erase.
        typeValue(ui->lineEdit_gtotmain, QStringLiteral("0.4"));
        showResult(ui);
        const auto before = snapshot(*window);

        ModalCatcher catcher;
        click(window->findChild<QPushButton *>(button));
        ModalCatcher::drainEvents();
        // The saving goes as soon as the button is pressed, whether the dialog opens or the
        // request is refused.
        QVERIFY(resultCleared(ui));
        if (refusalTitle.isEmpty()) {
            // The catcher has no handler here and rejects the dialog, so this branch covers
            // opening and cancelling, not a screen that is applied.
            QCOMPARE(catcher.dialogsSeen(), QStringList{text});
            QVERIFY(catcher.boxes().isEmpty());
        } else {
            QCOMPARE(catcher.boxes().size(), 1);
            QCOMPARE(catcher.boxes().first().icon, QMessageBox::Warning);
            QCOMPARE(catcher.boxes().first().title, refusalTitle);
            QCOMPARE(catcher.boxes().first().text, text);
            QVERIFY(catcher.dialogsSeen().isEmpty());
        }
        // A cancelled or refused screen leaves every input as it was.
        auto after = snapshot(*window);
        // These two are expected to change, and resultCleared has already covered them. They are
        // removed from both snapshots so that the comparison is strict about everything else.
        for (const char *changed : {"lineEdit_Risparmio", "pushButton_SALVAMAIN"}) {
            after.remove(QLatin1String(changed));
        }
        auto expected = before;
        expected.remove(QStringLiteral("lineEdit_Risparmio"));
        expected.remove(QStringLiteral("pushButton_SALVAMAIN"));
        QCOMPARE(after, expected);
    }

    void help_shows_the_note_and_changes_nothing()
    {
        auto window = filledWindow();
        QVERIFY(window);
        Ui::Widget *ui = window->form();
        showResult(ui);
        const auto before = snapshot(*window);
        ModalCatcher catcher;
        click(ui->pushButton_HELPMAINAGGETTIOSTR);
        ModalCatcher::drainEvents();
        QCOMPARE(catcher.boxes().size(), 1);
        const auto box = catcher.boxes().first();
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.title, QStringLiteral("Nota"));
        // The note is compared in full, line breaks included, so a change of wording in the form
        // has to be made here too. The accented letters match only if the compiler reads this
        // source as UTF-8.
        QCOMPARE(box.text, QStringLiteral(
            "Un aggetto orizzontale è ad es. un balcone al piano superiore;\n"
            "Un aggetto verticale è ad es. una parete verticale esterna accanto ad una finestra;\n"
            "Un'ostruzione è ad es. un edificio di fronte alla superficie vetrata protetta.\n\n"
            "Nel caso di più aggetti dello stesso tipo, considerare l'aggetto con minori fattori di riduzione per "
            "ombreggiatura.\nAd es. se sono presenti due aggetti orizzontali considerane solo uno, l'aggetto con "
            "minori fattori di ombreggiatura."));
        // The snapshot includes the saving and the save button, so equality also says that the
        // shown result survives.
        QCOMPARE(snapshot(*window), before);
    }

    // Elements and inclined surface are never combined in a row, because ticking the inclined box
    // locks Si.
    void pulisci_twice_gives_the_same_state_data()
    {
        QTest::addColumn<bool>("elements");
        QTest::addColumn<bool>("inclined");
        QTest::newRow("No already selected") << false << false;
        QTest::newRow("Si with elements") << true << false;
        QTest::newRow("inclined surface") << false << true;
    }
    void pulisci_twice_gives_the_same_state()
    {
        QFETCH(bool, elements);
        QFETCH(bool, inclined);
        auto window = filledWindow();
        QVERIFY(window);
        Ui::Widget *ui = window->form();
        ModalCatcher catcher;
        if (elements)
            declareAllElements(catcher, *window);
        if (inclined) {
            click(ui->checkBox_superficieinclinataang);
            typeValue(ui->lineEdit_angolosupinclinata, QStringLiteral("20"));
        }
        showResult(ui);
        // Forgets what the setup brought up, so the later checks on boxes concern only the two
        // presses of PULISCI.
        catcher.clear();

        click(ui->pushButton_PULISCIMAIN);
        ModalCatcher::drainEvents();
        // The state after the first press serves as the reference for the second. The checks that
        // follow only read the form, so the second press starts from exactly this state.
        const auto first = snapshot(*window);
        for (QComboBox *list : {ui->comboBox_Prov, ui->comboBox_tipovetro, ui->comboBox_esposizionesupvetr})
            QCOMPARE(list->currentText(), QStringLiteral("Seleziona"));
        for (QLineEdit *field : {ui->lineEdit_EER, ui->lineEdit_SUP, ui->lineEdit_gtotmain, ui->lineEdit_angolosupinclinata,
                                 ui->lineEdit_Risparmio, ui->lineEdit_Latitudine})
            QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
        QVERIFY(!ui->lineEdit_angolosupinclinata->isEnabled());
        // With no exposure selected the inclined box is locked as well as unticked, the same as in
        // the "Seleziona" row of the tilt test.
        QVERIFY(!ui->checkBox_superficieinclinataang->isEnabled());
        QVERIFY(!ui->checkBox_superficieinclinataang->isChecked());
        QVERIFY(!ui->radioButton_SIPRESENAAGGOSTR->isEnabled());
        QVERIFY(!ui->pushButton_SALVAMAIN->isEnabled());
        QCOMPARE(ui->lineEdit_gtotmain->styleSheet(), QStringLiteral("background-color: white; color: black;"));
        verifyElementsDropped(*window);
        QVERIFY(catcher.boxes().isEmpty());

        click(ui->pushButton_PULISCIMAIN);
        ModalCatcher::drainEvents();
        // Pressing again on an already empty form must change nothing and raise no message.
        QCOMPARE(snapshot(*window), first);
        QVERIFY(catcher.boxes().isEmpty());

        // The white background stays for the life of the window.
        choose(ui->comboBox_tipovetro, QStringLiteral("Vetro singolo chiaro"));
        // Choosing a glazing and typing a new g_tot are ordinary input after a reset, and neither
        // may put another style on the field.
        typeValue(ui->lineEdit_gtotmain, QStringLiteral("0.2"));
        QCOMPARE(ui->lineEdit_gtotmain->styleSheet(), QStringLiteral("background-color: white; color: black;"));
    }

    // Every change of an input throws the shown saving away; HELP and a mere focus change do not.
    void changes_clear_a_shown_result_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("province selection changes") << Action::Province << true;
        QTest::newRow("glazing selection changes") << Action::Glazing << true;
        QTest::newRow("exposure selection changes") << Action::Exposure << true;
        QTest::newRow("glass area typed") << Action::TypeSup << true;
        QTest::newRow("EER typed") << Action::TypeEer << true;
        QTest::newRow("g_tot typed") << Action::TypeGtot << true;
        QTest::newRow("tilt typed") << Action::TypeTilt << true;
        QTest::newRow("inclined box ticked") << Action::TickInclined << true;
        QTest::newRow("inclined box unticked") << Action::UntickInclined << true;
        QTest::newRow("parallel screen opened") << Action::ParallelScreen << true;
        QTest::newRow("parallel screen refused") << Action::ParallelScreenRefused << true;
        QTest::newRow("inclined screen refused") << Action::InclinedScreenRefused << true;
        QTest::newRow("horizontal screen refused") << Action::HorizontalScreenRefused << true;
        QTest::newRow("Si selected") << Action::SelectSi << true;
        QTest::newRow("No selected with an element") << Action::SelectNoWithElement << true;
        QTest::newRow("element box ticked, dialog cancelled") << Action::TickElementCancelled << true;
        QTest::newRow("element box unticked") << Action::UntickElement << true;
        QTest::newRow("angle written by a dialog") << Action::AngleWrittenByDialog << true;
        QTest::newRow("PULISCI") << Action::Pulisci << true;
        QTest::newRow("HELP") << Action::Help << false;
        QTest::newRow("focus moved without a change") << Action::FocusMovedOnly << false;
    }
    void changes_clear_a_shown_result()
    {
        QFETCH(Action, action);
        QFETCH(bool, cleared);
        auto window = filledWindow();
        QVERIFY(window);
        Ui::Widget *ui = window->form();
        ModalCatcher catcher;

        // Brings the form to the state the gesture starts from: a ticked box for the untick cases,
        // Si for the cancelled dialog, an unselected glazing for the refusals. The remaining
        // actions start from the filled form.
        switch (action) {
        case Action::UntickInclined:
            click(ui->checkBox_superficieinclinataang);
            break;
        case Action::SelectNoWithElement:
        case Action::UntickElement:
            click(ui->radioButton_SIPRESENAAGGOSTR);
            declareElement(catcher, *window, ui->checkBox_ostruz, QStringLiteral("ostr"));
            break;
        case Action::TickElementCancelled:
            click(ui->radioButton_SIPRESENAAGGOSTR);
            break;
        case Action::ParallelScreenRefused:
        case Action::InclinedScreenRefused:
        case Action::HorizontalScreenRefused:
            // An unselected glazing is enough to have all three screen buttons refuse, so one
            // setup serves the three cases.
            choose(ui->comboBox_tipovetro, QStringLiteral("Seleziona"));
            break;
        default:
            break;
        }
        // The setup's own changes also clear results. Draining them before showResult keeps a late
        // event from clearing the saving and being credited to the gesture.
        ModalCatcher::drainEvents();
        showResult(ui);

        switch (action) {
        case Action::Province: choose(ui->comboBox_Prov, QStringLiteral("AO")); break;
        case Action::Glazing: choose(ui->comboBox_tipovetro, QStringLiteral("Vetro singolo chiaro")); break;
        case Action::Exposure: choose(ui->comboBox_esposizionesupvetr, QStringLiteral("EST")); break;
        // No Return follows the Backspace in this case or the next two, so the saving has to go on
        // the edit itself and not on the finished value.
        case Action::TypeSup: typeInto(ui->lineEdit_SUP, {});
            QTest::keyClick(ui->lineEdit_SUP, Qt::Key_Backspace);
            break;
        case Action::TypeEer: typeInto(ui->lineEdit_EER, {});
            QTest::keyClick(ui->lineEdit_EER, Qt::Key_Backspace);
            break;
        case Action::TypeGtot: typeInto(ui->lineEdit_gtotmain, {});
            QTest::keyClick(ui->lineEdit_gtotmain, Qt::Key_Backspace);
            break;
        case Action::TypeTilt:
            click(ui->checkBox_superficieinclinataang);
            // Ticking the box already clears the saving, so it is shown again. What is measured is
            // then the single typed "3" and not the tick.
            showResult(ui);
            typeInto(ui->lineEdit_angolosupinclinata, QStringLiteral("3"));
            break;
        case Action::TickInclined:
        // One click serves both cases, because the first switch has already ticked the box for the
        // untick.
        case Action::UntickInclined: click(ui->checkBox_superficieinclinataang); break;
        case Action::ParallelScreen:
        case Action::ParallelScreenRefused: click(ui->pushButton_schermvert); break;
        case Action::InclinedScreenRefused: click(ui->pushButton_scherminclin); break;
        case Action::HorizontalScreenRefused: click(ui->pushButton_schermorizz); break;
        case Action::SelectSi: click(ui->radioButton_SIPRESENAAGGOSTR); break;
        case Action::SelectNoWithElement: click(ui->radioButton_NOPRESENAAGGOSTR); break;
        // The catcher rejects the dialog without an angle being written, so the saving must go
        // even though no element ends up declared.
        case Action::TickElementCancelled: click(ui->checkBox_aggoriz); break;
        case Action::UntickElement: click(ui->checkBox_ostruz); break;
        // Writes the field directly, without opening a dialog or ticking the overhang box. setText
        // emits textChanged but not textEdited, so this checks that the form reacts to changes
        // made by code as well as to typing.
        case Action::AngleWrittenByDialog: ui->lineEdit_angcaratt_aggoriz_main->setText(QStringLiteral("0.00")); break;
        case Action::Pulisci: click(ui->pushButton_PULISCIMAIN); break;
        case Action::Help: click(ui->pushButton_HELPMAINAGGETTIOSTR); break;
        case Action::FocusMovedOnly:
            for (QLineEdit *field : {ui->lineEdit_SUP, ui->lineEdit_EER, ui->lineEdit_gtotmain}) {
                QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
                // Return in an untouched field finishes an edit without altering the text. The
                // form must tell that apart from a real change and keep the saving.
                QTest::keyClick(field, Qt::Key_Return);
            }
            ui->comboBox_Prov->setFocus();
            break;
        }
        ModalCatcher::drainEvents();
        QCOMPARE(resultCleared(ui), cleared);
        // For the two actions that keep the result, the text must also be the one showResult put
        // there, not merely some text.
        if (!cleared)
            QCOMPARE(ui->lineEdit_Risparmio->text(), QStringLiteral("123.45"));
    }
};

int main(int argc, char **argv)
{
    // Called before the application object and the first window are created, so the resources are
    // registered by the time a form is built.
    kelvaro_init_resources();
    QApplication app(argc, argv);
    TestFormRules test;
    // qExec runs the private slots as tests and returns the number of failures, so the process
    // exits with zero only when all of them pass.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_form_rules.moc"
