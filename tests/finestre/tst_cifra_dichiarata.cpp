// The declared figure is never silently wrong: through the real window, on the reference database,
// an exposure without a saving, a failed factor lookup, an estimated g_tot the main field refuses
// and non-finite database values all end with a box and no figure, while the cases the method
// covers still give theirs.
#include "comuni/resources.h"
#include "fixture.h"
#include "modalcatcher.h"
#include "form_support.h"
#include "ui_widget.h"
#include "finestra/widget.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace form_test;

namespace {

// Opening words of the refusal, with the exposure label in place of %1. The test compares the
// beginning and the end of the box text separately, so the wording between them may change without
// breaking it.
const QString kRefusal = QStringLiteral("Il metodo di calcolo non prevede alcun risparmio per una superficie vetrata "
                                        "con esposizione '%1'");

// The main window on a copy of the reference database, with a glazed surface in Milan.
struct Banco {
    // Declared before the window, so it is destroyed after it: members go in reverse order of
    // declaration.
    FixtureDir dir;
    std::unique_ptr<Widget> window;
    // Borrowed from the window, not owned. It stays null until apri() has built the window, so the
    // other methods need a successful apri() first.
    Ui::Widget *ui = nullptr;

    // Returns false before any window exists when the reference database is not there, and the
    // callers turn that into a skip. The patch is SQL for this test's copy; the default leaves the
    // copy as it is.
    bool apri(const QString &patch = {})
    {
        if (!QFile::exists(FixtureDir::referenceDatabasePath()))
            return false;
        // The copy and its patch come before the Widget is constructed, so the window never works
        // on the unpatched data.
        dir.copyReferenceDatabase(patch);
        window = std::make_unique<Widget>();
        ui = window->form();
        return showAndActivate(*window);
    }

    // Fills in a surface for which the method gives a figure, as the SUD row without a patch
    // proves. A test then changes one thing, and a missing figure can be put down to that change.
    void superficie(const QString &esposizione, const QString &vetro = QStringLiteral("Vetro doppio chiaro"))
    {
        choose(ui->comboBox_Prov, QStringLiteral("MI"));
        choose(ui->comboBox_tipovetro, vetro);
        choose(ui->comboBox_esposizionesupvetr, esposizione);
        ui->lineEdit_SUP->setText(QStringLiteral("2.00"));
        ui->lineEdit_EER->setText(QStringLiteral("3.00"));
        ui->lineEdit_gtotmain->setText(QStringLiteral("0.35"));
    }

    // A refusal opens a message box, so the callers create a ModalCatcher before this call. The
    // events are drained here, so the boxes can be counted as soon as it returns.
    void calcola()
    {
        QTest::mouseClick(ui->pushButton_CALCOLAMAIN, Qt::LeftButton);
        ModalCatcher::drainEvents();
    }

    // Both halves matter: an empty field with saving still enabled, or an old figure left beside a
    // disabled button, counts as a failure.
    bool senzaCifra() const { return ui->lineEdit_Risparmio->text().isEmpty() && !ui->pushButton_SALVAMAIN->isEnabled(); }
};

// Keeps the order of the list, so the result can be compared with a list of expected texts. The
// pointers are used unchecked, so each field must have been found.
QStringList testi(const QList<QLineEdit *> &campi)
{
    QStringList t;
    for (const QLineEdit *campo : campi)
        t << campo->text();
    return t;
}

} // namespace

// Each row of each test builds its own Banco, so a patch or a half-filled form never carries over
// to the next row.
class TestCifraDichiarata final : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first window is built. Numbers handled through the default locale then
    // use a decimal point on a desktop set to Italian too, matching the typed "0.35".
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // The rows with rifiutata false are the counterpart: they would fail if the window began to
    // refuse every exposure.
    void exposure_without_saving_is_refused_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QString>("esposizione");
        QTest::addColumn<bool>("inclinata");
        QTest::addColumn<bool>("rifiutata");
        // A further label that a user's own list might hold, before the placeholder.
        const QString altra = QStringLiteral("DELETE FROM Esposizione WHERE Esposizione = 'Seleziona';"
                                             "INSERT INTO Esposizione VALUES ('NORD-EST'), ('Seleziona');");
        QTest::newRow("north, vertical") << QString() << "NORD" << false << true;
        QTest::newRow("north, inclined 30") << QString() << "NORD" << true << true;
        QTest::newRow("a label the calculation does not name") << altra << "NORD-EST" << false << true;
        QTest::newRow("south still computed") << QString() << "SUD" << false << false;
        QTest::newRow("east still computed") << QString() << "EST" << false << false;
        QTest::newRow("horizontal still computed") << QString() << "P-ORIZZONTALE" << false << false;
    }
    void exposure_without_saving_is_refused()
    {
        QFETCH(QString, patch);
        QFETCH(QString, esposizione);
        QFETCH(bool, inclinata);
        QFETCH(bool, rifiutata);
        Banco banco;
        if (!banco.apri(patch))
            QSKIP("the reference database has not been built");
        banco.superficie(esposizione);
        if (inclinata) {
            banco.ui->checkBox_superficieinclinataang->setChecked(true);
            banco.ui->lineEdit_angolosupinclinata->setText(QStringLiteral("30.00"));
            // Written again after the checkbox and the angle, so that this case also starts from
            // 0.35 whatever those two changes do to the field.
            banco.ui->lineEdit_gtotmain->setText(QStringLiteral("0.35"));
        }
        // Created once the form is filled, so the boxes counted below belong to the calculation.
        ModalCatcher catcher;
        banco.calcola();
        // Here it is enough that a figure exists and can be saved; its value is not compared.
        if (!rifiutata) {
            QVERIFY(catcher.boxes().isEmpty());
            QVERIFY(!banco.ui->lineEdit_Risparmio->text().isEmpty());
            QVERIFY(banco.ui->pushButton_SALVAMAIN->isEnabled());
            return;
        }
        // Exactly one box: a second message for the same refusal would fail as well.
        QCOMPARE(catcher.boxes().size(), 1);
        const ModalCatcher::Box &box = catcher.boxes().first();
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.title, QStringLiteral("Attenzione"));
        QVERIFY2(box.text.startsWith(kRefusal.arg(esposizione)), qPrintable(box.text));
        QVERIFY(box.text.endsWith(QStringLiteral("Nessun risultato.")));
        QVERIFY(banco.senzaCifra());
        // The label stays in the list: the fixed-shading dialogs still use it.
        QCOMPARE(banco.ui->comboBox_esposizionesupvetr->currentText(), esposizione);
    }

    // Beyond choosing the widgets, elemento is the ending of object names in the dialog, so its
    // spelling must match them. The rows with fallisce false run the same steps on intact tables
    // and prove that the failures come from the patches.
    void failed_lookup_leaves_no_element_declared_data()
    {
        QTest::addColumn<QString>("elemento"); // Aggoriz, Aggvert, Ostruzione
        QTest::addColumn<QString>("patch");
        QTest::addColumn<bool>("fallisce");
        QTest::addColumn<QString>("titolo");
        QTest::newRow("overhang, July table missing") << "Aggoriz" << "DROP TABLE TABAGGORIZZLUG" << true
                                                      << "Errore Database o Dati";
        // Without a WHERE the text lands in every row of the column, so the failure does not
        // depend on which angle row is looked up.
        QTest::newRow("overhang, a cell not a number")
            << "Aggoriz" << "UPDATE TABAGGORIZZAGO SET L6S = 'x'" << true << "Errore Database o Dati";
        // The table exists and can be queried, but at most its first row is left, so the failure
        // is a missing row and not a missing table.
        QTest::newRow("fin, table too short") << "Aggvert" << "DELETE FROM TABAGGVERTGIU WHERE rowid > 1" << true
                                              << "Errore Database o Dati";
        // Only the row of MI is changed, the province that superficie() chooses. This is the one
        // failing row that expects a different title.
        QTest::newRow("obstruction, latitude not a number")
            << "Ostruzione" << "UPDATE TABLATITUDINE SET Latarrotondata = 'circa' WHERE Sigla = 'MI'" << true
            << "Errore Dati";
        QTest::newRow("overhang, intact tables") << "Aggoriz" << QString() << false << QString();
        QTest::newRow("fin, intact tables") << "Aggvert" << QString() << false << QString();
        QTest::newRow("obstruction, intact tables") << "Ostruzione" << QString() << false << QString();
    }
    // Declares one shading element through its dialog, then follows two paths: with intact tables
    // the element stays and the calculation uses it; with a broken one the form must be as it was
    // before, and the calculation must ask for the element.
    void failed_lookup_leaves_no_element_declared()
    {
        QFETCH(QString, elemento);
        QFETCH(QString, patch);
        QFETCH(bool, fallisce);
        QFETCH(QString, titolo);
        Banco banco;
        if (!banco.apri(patch))
            QSKIP("the reference database has not been built");
        banco.superficie(QStringLiteral("SUD"));
        Ui::Widget *ui = banco.ui;
        ModalCatcher catcher;
        click(ui->radioButton_SIPRESENAAGGOSTR);
        // Stops here if the click did not register, since the later checks on the element would
        // then fail for an unrelated reason.
        QVERIFY(ui->radioButton_SIPRESENAAGGOSTR->isChecked());

        // This choice and the two after it treat any value other than Aggoriz and Aggvert as the
        // obstruction.
        QCheckBox *casella = elemento == QLatin1String("Aggoriz") ? ui->checkBox_aggoriz
            : elemento == QLatin1String("Aggvert")                ? ui->checkBox_aggvert
                                                                  : ui->checkBox_ostruz;
        const QString colonna = elemento == QLatin1String("Aggoriz") ? QStringLiteral("H")
            : elemento == QLatin1String("Aggvert")                   ? QStringLiteral("V")
                                                                     : QStringLiteral("O");
        QLineEdit *angolo = elemento == QLatin1String("Aggoriz") ? ui->lineEdit_angcaratt_aggoriz_main
            : elemento == QLatin1String("Aggvert")               ? ui->lineEdit_angcaratt_aggvert_main
                                                                 : ui->lineEdit_angcaratt_ostr_main;
        // The three monthly factors are found by name: for Aggvert the suffix is V, which gives
        // lineEdit_GiugnoFobV, lineEdit_LuglioFobV and lineEdit_AgostoFobV.
        const QList<QLineEdit *> fattori = {
            banco.window->findChild<QLineEdit *>(QStringLiteral("lineEdit_GiugnoFob") + colonna),
            banco.window->findChild<QLineEdit *>(QStringLiteral("lineEdit_LuglioFob") + colonna),
            banco.window->findChild<QLineEdit *>(QStringLiteral("lineEdit_AgostoFob") + colonna)};

        // The legs measured on the façade, as the user types them in the dialog: H 1.50 and D 1.00
        // (56.31°), H 0.50 and D 1.00 (26.57°) for the obstruction, whose angle stops at 40°.
        const QString opposto = elemento == QLatin1String("Ostruzione") ? QStringLiteral("0.50") : QStringLiteral("1.50");
        // Must be registered before the click on the checkbox, because that click opens the dialog
        // and the handler is what fills it in and closes it.
        catcher.handleDialog([elemento, opposto](QWidget *dialog) {
            // The calculate buttons spell the fin and overhang with a double capital, as in
            // pushButton_CALCOLAAngoloAGGoriz, while the other widgets use elemento unchanged.
            const QString caso = elemento == QLatin1String("Aggoriz") ? QStringLiteral("AGGoriz")
                : elemento == QLatin1String("Aggvert")                ? QStringLiteral("AGGvert")
                                                                      : QStringLiteral("Ostruzione");
            dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_catetoopposto_") + elemento)->setText(opposto);
            dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_catetoadiacente_") + elemento)->setText("1.00");
            // findChild() returns null in a dialog without this list, so the side is chosen only
            // where the dialog asks for it.
            if (auto *lato = dialog->findChild<QComboBox *>(QStringLiteral("comboBox_espAggvert")))
                lato->setCurrentText(QStringLiteral("EST"));
            // The angle is calculated before save and exit is pressed, the order a user would
            // follow.
            dialog->findChild<QPushButton *>(QStringLiteral("pushButton_CALCOLAAngolo") + caso)->click();
            dialog->findChild<QPushButton *>(QStringLiteral("pushButton_SALVAESCI_") + elemento)->click();
        });
        click(casella);
        // Waits for the dialog and any box above it to close; without this the form could be read
        // halfway through.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        ModalCatcher::drainEvents();

        if (!fallisce) {
            QVERIFY(catcher.boxes().isEmpty());
            QVERIFY(casella->isChecked());
            QVERIFY(!angolo->text().isEmpty());
            // One factor different from 1.00 is enough. Three times 1.00 is what the failing rows
            // expect when no element is declared.
            QVERIFY(testi(fattori) != QStringList({"1.00", "1.00", "1.00"}));
            banco.calcola();
            QVERIFY(catcher.boxes().isEmpty());
            QVERIFY(!ui->lineEdit_Risparmio->text().isEmpty());
            return;
        }
        QCOMPARE(catcher.boxes().size(), 1);
        QCOMPARE(catcher.boxes().first().title, titolo);
        // As if its dialog had been cancelled: nothing of the element is left in the form.
        QVERIFY(!casella->isChecked());
        QVERIFY(angolo->text().isEmpty());
        QCOMPARE(testi(fattori), QStringList({"1.00", "1.00", "1.00"}));
        QVERIFY(ui->lineEdit_esposizioneaggvertmain->text().isEmpty());
        // Drops the lookup's box, so the count of one below refers to the calculation alone.
        catcher.clear();
        banco.calcola();
        QCOMPARE(catcher.boxes().size(), 1);
        // The radio button still says that an element is present while no element is ticked, so
        // the calculation has to refuse.
        QCOMPARE(catcher.boxes().first().text, QStringLiteral("Non hai inserito l'aggetto e/o l'ostruzione"));
        QVERIFY(banco.senzaCifra());
    }

    // Both rows must produce their estimate in the dialog; riportata tells whether it may then
    // reach the main field. 0.71 may not, 0.05 may.
    void estimate_outside_the_main_field_stays_in_the_dialog_data()
    {
        QTest::addColumn<QString>("vetro");
        QTest::addColumn<QString>("opacita");
        QTest::addColumn<QString>("colore");
        QTest::addColumn<QString>("posizione");
        QTest::addColumn<QString>("stima");
        QTest::addColumn<bool>("riportata");
        QTest::newRow("single, very transparent, black, inside: 0.71")
            << "Vetro singolo chiaro" << "Molto trasparente" << "nero" << "Interna" << "0.71" << false;
        QTest::newRow("double, opaque, white, outside") << "Vetro doppio chiaro" << "Opaco" << "bianco"
                                                        << "Esterna" << "0.05" << true;
    }
    void estimate_outside_the_main_field_stays_in_the_dialog()
    {
        QFETCH(QString, vetro);
        QFETCH(QString, opacita);
        QFETCH(QString, colore);
        QFETCH(QString, posizione);
        QFETCH(QString, stima);
        QFETCH(bool, riportata);
        Banco banco;
        if (!banco.apri())
            QSKIP("the reference database has not been built");
        banco.superficie(QStringLiteral("SUD"), vetro);
        // superficie() has put 0.35 here. Once it is cleared, any text found later can only have
        // come from the dialog.
        banco.ui->lineEdit_gtotmain->clear();
        ModalCatcher catcher;
        // The starting values match no expected result: an empty estimate equals neither 0.71 nor
        // 0.05, and -1 boxes equals neither 0 nor 1. A handler that never ran therefore cannot
        // pass.
        QString mostrata;
        bool apertaDopo = false;
        int boxDopo = -1;
        catcher.handleDialog([&](QWidget *dialog) {
            dialog->findChild<QComboBox *>(QStringLiteral("comboBox_opacschervert"))->setCurrentText(opacita);
            dialog->findChild<QComboBox *>(QStringLiteral("comboBox_coloreschervert"))->setCurrentText(colore);
            dialog->findChild<QComboBox *>(QStringLiteral("comboBox_posizioneschervert"))->setCurrentText(posizione);
            dialog->findChild<QPushButton *>(QStringLiteral("pushButton_CALCOLAGTOTschervert"))->click();
            dialog->findChild<QPushButton *>(QStringLiteral("pushButton_SALVAESCIschervert"))->click();
            // Saving may open a warning above the dialog, so the events are drained before its
            // state is read.
            ModalCatcher::drainEvents();
            mostrata = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_gtotschermvert"))->text();
            apertaDopo = dialog->isVisible();
            boxDopo = int(catcher.boxes().size());
            // A refused estimate keeps the dialog open. Unless it is closed here, the wait for the
            // last modal widget below would time out.
            if (apertaDopo)
                static_cast<QDialog *>(dialog)->reject();
        });
        QTest::mouseClick(banco.ui->pushButton_schermvert, Qt::LeftButton);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        ModalCatcher::drainEvents();

        QCOMPARE(mostrata, stima);
        if (riportata) {
            QVERIFY(!apertaDopo);
            QCOMPARE(boxDopo, 0);
            QCOMPARE(banco.ui->lineEdit_gtotmain->text(), stima);
            return;
        }
        QVERIFY(apertaDopo);
        QCOMPARE(boxDopo, 1);
        const ModalCatcher::Box &box = catcher.boxes().first();
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.title, QStringLiteral("Attenzione"));
        // The estimate is written out, so another refused row with a different value would need
        // this text changed too.
        QVERIFY2(box.text.startsWith(QStringLiteral("Il gtot stimato (0.71) è fuori dai valori ammessi")),
                 qPrintable(box.text));
        QVERIFY(banco.ui->lineEdit_gtotmain->text().isEmpty());
    }

    // SQLite reads 1e999 as infinity because it exceeds the range of a double.
    void non_finite_values_give_no_figure_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QString>("esposizione");
        QTest::addColumn<QString>("vetro");
        QTest::newRow("infinite July irradiation in Milan")
            << "UPDATE RadsolarePORIZZ SET LUG = 1e999" << "SUD" << "Vetro doppio chiaro";
        // 1e308 is still finite, the largest double being about 1.8e308, so a check for infinity
        // on the stored value alone would let it through.
        QTest::newRow("a glazing g of 1e308") << "UPDATE TABVETROPARAM SET g = 1e308" << "SUD" << "Vetro doppio chiaro";
        QTest::newRow("infinite irradiation on a flat roof")
            << "UPDATE RadsolarePORIZZ SET GIU = 1e999" << "P-ORIZZONTALE" << "Vetro singolo chiaro";
    }
    void non_finite_values_give_no_figure()
    {
        QFETCH(QString, patch);
        QFETCH(QString, esposizione);
        QFETCH(QString, vetro);
        Banco banco;
        if (!banco.apri(patch))
            QSKIP("the reference database has not been built");
        banco.superficie(esposizione, vetro);
        ModalCatcher catcher;
        banco.calcola();
        QCOMPARE(catcher.boxes().size(), 1);
        const ModalCatcher::Box &box = catcher.boxes().first();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("Errore Calcolo"));
        QVERIFY(!box.text.contains(QLatin1String("nan")));
        QVERIFY(banco.senzaCifra());
        // The value the window hands out is checked apart from the field, since an emptied field
        // says nothing about it.
        QVERIFY(banco.window->riduzioneApportoTermico().isEmpty());
    }

    void non_finite_screen_estimate_is_refused()
    {
        Banco banco;
        if (!banco.apri(QStringLiteral("UPDATE TABVETROPARAM SET g = 1e999")))
            QSKIP("the reference database has not been built");
        banco.superficie(QStringLiteral("SUD"));
        banco.ui->lineEdit_gtotmain->clear();
        ModalCatcher catcher;
        // A placeholder that the dialog must replace: the test expects an empty text, which would
        // otherwise look the same as a handler that never ran.
        QString mostrata = QStringLiteral("?");
        catcher.handleDialog([&](QWidget *dialog) {
            dialog->findChild<QComboBox *>(QStringLiteral("comboBox_opacschervert"))->setCurrentText("Opaco");
            dialog->findChild<QComboBox *>(QStringLiteral("comboBox_coloreschervert"))->setCurrentText("bianco");
            dialog->findChild<QComboBox *>(QStringLiteral("comboBox_posizioneschervert"))->setCurrentText("Esterna");
            dialog->findChild<QPushButton *>(QStringLiteral("pushButton_CALCOLAGTOTschervert"))->click();
            ModalCatcher::drainEvents();
            mostrata = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_gtotschermvert"))->text();
            // Save is never pressed in this test, so the dialog is still open and is always
            // rejected.
            static_cast<QDialog *>(dialog)->reject();
        });
        QTest::mouseClick(banco.ui->pushButton_schermvert, Qt::LeftButton);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(mostrata.isEmpty());
        QCOMPARE(catcher.boxes().size(), 1);
        QCOMPARE(catcher.boxes().first().title, QStringLiteral("Errore di Calcolo"));
        QVERIFY(banco.ui->lineEdit_gtotmain->text().isEmpty());
    }
};

// Written by hand because the resources are initialised before the application and any window
// exist. The test object is created after the application and destroyed before it, and the exit
// code is zero only if nothing failed.
int main(int argc, char **argv)
{
    kelvaro_init_resources();
    QApplication app(argc, argv);
    TestCifraDichiarata test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cifra_dichiarata.moc"
