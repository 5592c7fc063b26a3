// The batch calculator and the main window give the same figures: against the expected results
// that tests/reference/calcolo_reference.py computes apart from the program (written by the build
// to the JSON file named by KELVARO_CALCOLO_REFERENCE_JSON), and against the real window filled
// with the same inputs and CALCOLA pressed.
#include "calcolo_fixture.h"
#include "fixture.h"
#include "lotto.h"
#include "lotto_csv.h"
#include "report.h"
#include "uscita.h"
#include "modalcatcher.h"
#include "reference_expectations.h"
#include "comuni/resources.h"
#include "ui_widget.h"
#include "finestra/widget.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace kelvaro;
using namespace kelvaro::batch;

namespace {

// Each test writes a database into a FixtureDir, builds a one-row CSV under a header, passes it to
// lottoDaCsv and compares the row's formatted figures with text obtained another way: from the
// expectations held by the test object, or from a live Widget driven through its controls. The
// database comes first because lottoDaCsv is given only the CSV text. This header has sixteen
// columns, seven general ones and then three factors for each of three elements, and rows must
// follow that order. The test that gives legs instead of factors builds its own header.
const QByteArray kHeader = "provincia;tipo_vetro;esposizione;inclinazione;superficie;eer;gtot;fobh_giu;fobh_lug;"
                           "fobh_ago;fobv_giu;fobv_lug;fobv_ago;fobo_giu;fobo_lug;fobo_ago\n";

// Fields are joined as they are, without quoting, so a semicolon or line break inside one would
// shift the columns after it. UTF-8 keeps accented glazing names intact.
QByteArray csvRow(const QStringList &fields)
{
    return fields.join(QLatin1Char(';')).toUtf8() + '\n';
}

// The cases of tests/reference/calcolo_reference.py that the batch calculator is run on.
const QStringList kBatchCases = {
    QStringLiteral("horizontal single glazing"),
    QStringLiteral("vertical south double glazing EER 2.00"),
    QStringLiteral("vertical south double glazing EER 1.99"),
    QStringLiteral("vertical east low-e with overhang"),
    QStringLiteral("vertical west triple with all elements"),
    QStringLiteral("vertical south-east below first band"),
    QStringLiteral("vertical south-west double"),
    QStringLiteral("tilted south 30"),
    QStringLiteral("tilted south-west 45.50"),
    QStringLiteral("tilted east 75 low-e"),
    QStringLiteral("tilted west 15 single"),
    QStringLiteral("g_tot above g_gl gives a negative saving"),
    QStringLiteral("g_tot equal to g_gl"),
    QStringLiteral("g_tot equal to g_gl, F a hair below 1"),
    QStringLiteral("comma in a factor is a point"),
};

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to get its rows. The slots share only the expectations, which are const; every test makes
// its own folder, and its own window where it needs one, so no test depends on another having run.
class TestBatchFinestra final : public QObject {
    Q_OBJECT

    // Read when the test object is made, so that the data functions have their rows also when
    // only listed (-datatags); initTestCase fails the run if the file could not be read.
    const reference_expectations::Expectations m_expected =
        readCalcoloExpectations(QStringLiteral(KELVARO_CALCOLO_REFERENCE_JSON));

private slots:
    // Runs before the test functions; a failure here keeps them from running.
    void initTestCase()
    {
        // Fixes the default locale, so that the machine's regional settings cannot change how
        // numbers are read or written through a default QLocale.
        QLocale::setDefault(QLocale::c());
        QVERIFY2(m_expected.error.isEmpty(), qPrintable(m_expected.error));
        // A case name that has no entry in the JSON stops the run here with that name as the
        // message, instead of showing up later as a row of blank fields.
        for (const QString &name : kBatchCases)
            QVERIFY2(!m_expected.find(name).isEmpty(), qPrintable(name));
    }

    void batch_gives_the_reference_figures_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("reduction");
        QTest::addColumn<QString>("saving");
        using namespace reference_expectations;
        // The row as the program's columns order it, with the figures the script computed.
        for (const QString &name : kBatchCases) {
            // One case of the reference file; the inputs and the expected texts both come from
            // this object, so they cannot drift apart.
            const QJsonObject c = m_expected.find(name);
            // The first seven columns in header order, with area before EER. The case stores its
            // glazing as an index into kFixtureGlazings, while the CSV needs the name.
            const QStringList fields{text(c, "province"),
                                     kFixtureGlazings.value(integer(c, "glazing")),
                                     text(c, "exposure"),
                                     text(c, "tilt"),
                                     text(c, "area"),
                                     text(c, "eer"),
                                     text(c, "gtot")};
            // The plus signs bind tighter than <<, so the three factor lists are joined to the
            // seven fields before the row receives them as one value. Overhang, fin and
            // obstruction must stay in this order to fall under the fobh, fobv and fobo columns,
            // and with three texts each they bring the row to sixteen.
            QTest::newRow(qPrintable(name)) << fields + texts(c, "overhang") + texts(c, "fin") + texts(c, "obstruction")
                                            << text(c, "reductionText") << text(c, "savingText");
        }
    }
    void batch_gives_the_reference_figures()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, reduction);
        QFETCH(QString, saving);
        FixtureDir dir;
        dir.writeDatabase(calcoloFixtureSql());
        const auto lotto = lottoDaCsv(kHeader + csvRow(fields));
        // The message may be evaluated even when the check passes, so error() is called only if
        // there is an error.
        QVERIFY2(lotto.ok(), qPrintable(lotto.ok() ? QString() : lotto.error().detail));
        // The CSV holds one data row, so the first is the one under test. The batch as a whole and
        // each row report success separately, and risultato is dereferenced only after the row's
        // own check.
        const EsitoRiga &row = lotto->righe.first();
        QVERIFY2(row.ok(), qPrintable(row.errore));
        // The figures are compared as text, so rounding and the number of decimals must match too.
        QCOMPARE(row.risultato->reductionText, reduction);
        QCOMPARE(row.risultato->savingText, saving);
    }

    // The window filled as a user fills it; the batch row written as a technician may write it.
    void window_and_batch_agree_data()
    {
        QTest::addColumn<QString>("province");
        QTest::addColumn<int>("glazing");
        QTest::addColumn<QString>("exposure");
        QTest::addColumn<QString>("tilt");
        QTest::addColumn<QString>("eer");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("gtot");
        // The raw CSV text of the first seven columns only; the test appends nine semicolons for
        // the nine empty factors, which makes sixteen fields.
        QTest::addColumn<QByteArray>("row");
        // The columns above list EER before area, but the CSV has area first: "3,1" is the area
        // 3.10 and "2,75" the EER. This row also tries a lower-case province and exposure, decimal
        // commas and a tilt of "0" for 0.00.
        QTest::newRow("horizontal") << "CT" << 1 << "P-ORIZZONTALE" << "0.00" << "2.75" << "3.10" << "0.42"
                                    << QByteArray("ct;Vetro doppio chiaro;p-orizzontale;0;3,1;2,75;0,42");
        // Here the decimals use points, with a trailing zero dropped (3.3 for 3.30) and no digit
        // before the point (.18 for 0.18).
        QTest::newRow("vertical south-east") << "BZ" << 0 << "SUD-EST" << "90.00" << "3.30" << "1.45" << "0.18"
                                             << QByteArray("BZ;Vetro singolo chiaro;SUD-EST;90;1.45;3.3;.18");
        QTest::newRow("tilted west 62.5") << "PA" << 3 << "OVEST" << "62.50" << "1.80" << "7.20" << "0.66"
                                          << QByteArray("PA;Triplo vetro con rivestimento a bassa emissività;OVEST;"
                                                        "62,5;7,2;1,8;0,66");
    }
    void window_and_batch_agree()
    {
        QFETCH(QString, province);
        QFETCH(int, glazing);
        QFETCH(QString, exposure);
        QFETCH(QString, tilt);
        QFETCH(QString, eer);
        QFETCH(QString, area);
        QFETCH(QString, gtot);
        QFETCH(QByteArray, row);

        FixtureDir dir;
        dir.writeDatabase(calcoloFixtureSql());
        // Made before the window, so that a message box opened while the window is being built is
        // recorded too.
        ModalCatcher catcher;
        Widget window;
        window.show();
        // The simulated keys and clicks below need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Ui::Widget *ui = window.form();
        ui->comboBox_Prov->setCurrentText(province);
        ui->comboBox_tipovetro->setCurrentText(kFixtureGlazings.at(glazing));
        ui->comboBox_esposizionesupvetr->setCurrentText(exposure);
        // Only a tilt strictly between the two fixed positions is entered by hand: 62.50 ticks the
        // box and is written, while 0.00 and 90.00 are left to the window.
        if (tilt != "0.00" && tilt != "90.00") {
            ui->checkBox_superficieinclinataang->setChecked(true);
            ui->lineEdit_angolosupinclinata->setText(tilt);
        }
        // For 0.00 and 90.00 nothing in this test wrote the field, so this checks the value the
        // window itself shows for the chosen exposure.
        QCOMPARE(ui->lineEdit_angolosupinclinata->text(), tilt);
        for (auto [field, text] : {std::pair{ui->lineEdit_EER, eer}, std::pair{ui->lineEdit_SUP, area},
                                   std::pair{ui->lineEdit_gtotmain, gtot}}) {
            // keyClicks types into whatever text is already there, so the field is emptied first.
            // Typing, unlike setText, passes through the field's input handling as a user's keys
            // do.
            field->clear();
            QTest::keyClicks(field, text);
        }
        QTest::mouseClick(ui->pushButton_CALCOLAMAIN, Qt::LeftButton);
        ModalCatcher::drainEvents();
        QVERIFY2(catcher.boxes().isEmpty(), qPrintable(catcher.boxes().value(0).text));
        // Without this, a blank saving on both sides would count as agreement.
        QVERIFY(!ui->lineEdit_Risparmio->text().isEmpty());

        // The row gives every field of the header, its factors empty (1.00).
        const auto lotto = lottoDaCsv(kHeader + row + ";;;;;;;;;\n");
        QVERIFY(lotto.ok());
        const EsitoRiga &batchRow = lotto->righe.first();
        QVERIFY2(batchRow.ok(), qPrintable(batchRow.errore));
        // The saving is read from the field on screen, while the reduction comes from the window's
        // accessor.
        QCOMPARE(batchRow.risultato->savingText, ui->lineEdit_Risparmio->text());
        QCOMPARE(batchRow.risultato->reductionText, window.riduzioneApportoTermico());
    }

    // The fixed elements by their legs, as a user gives them to the window: the dialogs of the
    // three elements compute the angles and hand them to the window, whose lookup fills the
    // factors; CALCOLA then gives the saving. The batch row with the same legs gives the same
    // angles, side, factors, figures and report, on the same reference database.
    void elements_as_the_window_takes_them_data()
    {
        QTest::addColumn<QString>("province");
        QTest::addColumn<QString>("exposure");
        QTest::addColumn<QStringList>("legs"); // h, d of overhang, fin and obstruction; empty: none
        QTest::addColumn<QString>("side");
        // The six legs are three pairs: this row fills positions 0 and 1, the overhang, and leaves
        // the fin and obstruction pairs blank.
        QTest::newRow("overhang, south") << "MI" << "SUD" << QStringList{"3", "4", "", "", "", ""} << "";
        // The side goes with the fin, so only the rows that give fin legs name one.
        QTest::newRow("fin and obstruction, east") << "RM" << "EST" << QStringList{"", "", "1", "2", "0.5", "1"} << "NORD";
        QTest::newRow("all three, south-west") << "PA" << "SUD-OVEST" << QStringList{"1", "1", "1", "3", "1", "2"}
                                               << "SUD-EST";
    }
    void elements_as_the_window_takes_them()
    {
        QFETCH(QString, province);
        QFETCH(QString, exposure);
        QFETCH(QStringList, legs);
        QFETCH(QString, side);

        FixtureDir dir;
        // The legs have to be turned into factors by a lookup, so this test uses a copy of the
        // reference database instead of the small calculation fixture.
        dir.copyReferenceDatabase();
        ModalCatcher catcher;
        Widget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Ui::Widget *ui = window.form();
        ui->comboBox_Prov->setCurrentText(province);
        ui->comboBox_tipovetro->setCurrentText(QStringLiteral("Vetro doppio chiaro"));
        ui->comboBox_esposizionesupvetr->setCurrentText(exposure);
        for (auto [field, text] : {std::pair{ui->lineEdit_EER, QStringLiteral("3.10")},
                                   std::pair{ui->lineEdit_SUP, QStringLiteral("2.40")},
                                   std::pair{ui->lineEdit_gtotmain, QStringLiteral("0.35")}}) {
            field->clear();
            QTest::keyClicks(field, text);
        }
        // click() emits the clicked signal as a user's press would, which setChecked() does not.
        ui->radioButton_SIPRESENAAGGOSTR->click();
        // The suffix completes the object names of the dialog's two leg fields and its save
        // button. The calculate button is spelled out because its capitals differ: "AGGoriz"
        // against "Aggoriz".
        const struct {
            QCheckBox *box;
            QString suffix;
            QString button;
        } elements[3] = {{ui->checkBox_aggoriz, "Aggoriz", "pushButton_CALCOLAAngoloAGGoriz"},
                         {ui->checkBox_aggvert, "Aggvert", "pushButton_CALCOLAAngoloAGGvert"},
                         {ui->checkBox_ostruz, "Ostruzione", "pushButton_CALCOLAAngoloOstruzione"}};
        // Element e owns legs 2e and 2e+1, so the fin (e = 1) reads positions 2 and 3. An empty
        // first leg means the element is absent, and its box is left alone.
        for (int e = 0; e < 3; ++e) {
            const QString h = legs.at(2 * e);
            const QString d = legs.at(2 * e + 1);
            if (h.isEmpty())
                continue;
            const auto &el = elements[e];
            // The handler is registered before the box is clicked, since that click brings up the
            // dialog it has to fill in. The legs and side are captured by value; el refers to an
            // entry of the array, which outlives the loop pass.
            catcher.handleDialog([&el, h, d, side](QWidget *modal) {
                // findChild returns null in a dialog without this combo box, so the side is set
                // only where there is one to choose.
                if (auto *lato = modal->findChild<QComboBox *>("comboBox_espAggvert"))
                    lato->setCurrentText(side);
                modal->findChild<QLineEdit *>("lineEdit_catetoopposto_" + el.suffix)->setText(h);
                modal->findChild<QLineEdit *>("lineEdit_catetoadiacente_" + el.suffix)->setText(d);
                // The angle is calculated before the dialog is saved and closed, so that there is
                // a result to hand to the window.
                modal->findChild<QPushButton *>(el.button)->click();
                modal->findChild<QPushButton *>("pushButton_SALVAESCI_" + el.suffix)->click();
            });
            el.box->click();
            ModalCatcher::drainEvents();
            // The box must still be ticked after the dialog closes, which shows that the element
            // was kept.
            QVERIFY(el.box->isChecked());
        }
        QTest::mouseClick(ui->pushButton_CALCOLAMAIN, Qt::LeftButton);
        ModalCatcher::drainEvents();
        QVERIFY2(catcher.boxes().isEmpty(), qPrintable(catcher.boxes().value(0).text));
        QVERIFY(!ui->lineEdit_Risparmio->text().isEmpty());

        // Seven general columns and then seven for the elements: legs for all three, plus the side
        // of the fin. No factor columns are given, so the batch has to find the factors itself.
        const QByteArray header = "provincia;tipo_vetro;esposizione;inclinazione;superficie;eer;gtot;h_aggoriz;d_aggoriz;"
                                  "lato_aggvert;h_aggvert;d_aggvert;h_ostr;d_ostr\n";
        // The same inputs as typed into the window, with decimal commas: "2,4" is the area 2.40
        // and "3,1" the EER 3.10. The side is blanked when there is no fin, as in the first data
        // row.
        const QStringList row = {province, "Vetro doppio chiaro", exposure, "90", "2,4", "3,1", "0,35", legs.at(0),
                                 legs.at(1), legs.at(2).isEmpty() ? QString() : side, legs.at(2), legs.at(3), legs.at(4),
                                 legs.at(5)};
        const auto lotto = lottoDaCsv(header + csvRow(row));
        QVERIFY(lotto.ok());
        const EsitoRiga &batch = lotto->righe.first();
        QVERIFY2(batch.ok(), qPrintable(batch.errore));
        // The window's state after the calculation, compared below with the form the batch built
        // from the CSV row.
        const kelvaro::calcolo::Form shown = window.modulo();
        const kelvaro::calcolo::Form &form = *batch.form;
        QCOMPARE(form.angoloAggettoOrizzontale, shown.angoloAggettoOrizzontale);
        QCOMPARE(form.angoloAggettoVerticale, shown.angoloAggettoVerticale);
        QCOMPARE(form.latoAggettoVerticale, shown.latoAggettoVerticale);
        QCOMPARE(form.angoloOstruzione, shown.angoloOstruzione);
        // Each element has three factors, compared one by one as text.
        for (int m = 0; m < 3; ++m) {
            QCOMPARE(form.fobH[m], shown.fobH[m]);
            QCOMPARE(form.fobV[m], shown.fobV[m]);
            QCOMPARE(form.fobO[m], shown.fobO[m]);
        }
        // Each element given was looked up (a factor below 1) and its angle shown.
        const std::array<const std::array<QString, 3> *, 3> factors = {&shown.fobH, &shown.fobV, &shown.fobO};
        const QStringList angles = {shown.angoloAggettoOrizzontale, shown.angoloAggettoVerticale, shown.angoloOstruzione};
        // Agreement alone could mean that both sides ignored an element, so presence is checked in
        // both directions. With only the overhang given, its angle must be filled and one of its
        // first two factors must differ from 1.00, while the fin and obstruction must have empty
        // angles and 1.00 in both.
        for (int e = 0; e < 3; ++e) {
            const bool given = !legs.at(2 * e).isEmpty();
            QCOMPARE(!angles.at(e).isEmpty(), given);
            QCOMPARE((*factors[std::size_t(e)])[0] != QStringLiteral("1.00") || (*factors[std::size_t(e)])[1] != QStringLiteral("1.00"), given);
        }
        QCOMPARE(batch.risultato->savingText, ui->lineEdit_Risparmio->text());
        QCOMPARE(batch.risultato->reductionText, window.riduzioneApportoTermico());
        // A fixed time stamp goes to both reports, so the comparison does not depend on the clock.
        const QString stamp = QStringLiteral("01/02/2025 10:00:00");
        // The batch report is compared whole with one built from the window's own form and
        // figures, so a difference in wording or layout fails too.
        QCOMPARE(reportRiga(batch, stamp),
                 kelvaro::report::savingReport(kelvaro::report::savingReportValues(shown, window.riduzioneApportoTermico(),
                                                                                   ui->lineEdit_Risparmio->text()),
                                               stamp));
    }
};

// A hand-written main lets the resources be initialised before anything else. QApplication must
// exist before a Widget is made, and it removes the arguments it recognises, so qExec receives the
// rest. The value returned is non-zero when a test fails.
int main(int argc, char **argv)
{
    kelvaro_init_resources();
    QApplication app(argc, argv);
    TestBatchFinestra test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_batch_finestra.moc"
