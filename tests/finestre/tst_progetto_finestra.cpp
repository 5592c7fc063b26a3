// Projects through the real window, on a copy of the reference database: a surface typed and
// answered in the dialogs, added to the building, saved, reopened and opened in the form again
// gives back every input and figure; bad project files are refused and nothing changes; the
// questions about unsaved changes; the batch CSV in and out.
#include "comuni/resources.h"
#include "edificio/finestraedificio.h"
#include "edificio/progettoaperto.h"
#include "fixture.h"
#include "form_support.h"
#include "modalcatcher.h"
#include "progetto.h"
#include "superfici.h"
#include "ui_finestraedificio.h"
#include "ui_widget.h"
#include "finestra/widget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace form_test;
namespace progetto = kelvaro::progetto;

namespace {

// What a user sees of the form: every field's text and whether it can be edited, every list's
// choice, every button's state. The style sheets are left out: PULISCI gives g_tot its own.
QMap<QString, QString> stato(Widget &window)
{
    // The map is keyed by object name and kept sorted, so two snapshots compare equal whatever
    // order findChildren returns the widgets in.
    QMap<QString, QString> s;
    for (QLineEdit *e : window.findChildren<QLineEdit *>()) {
        // A dialog whose parent is the main window is found by findChildren too, so the window()
        // test keeps its fields out. The prefix leaves out line edits that other widgets create
        // for themselves.
        if (e->window() == &window && e->objectName().startsWith(QLatin1String("lineEdit_")))
            s.insert(e->objectName(), e->text() + (e->isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off")));
    }
    for (QComboBox *c : window.findChildren<QComboBox *>()) {
        if (c->window() == &window)
            s.insert(c->objectName(), c->currentText());
    }
    // QAbstractButton covers push buttons, radio buttons and check boxes alike. The two flags are
    // written as digits, checked first: a ticked but disabled box reads "1 0".
    for (QAbstractButton *b : window.findChildren<QAbstractButton *>()) {
        if (b->window() == &window && !b->objectName().isEmpty())
            s.insert(b->objectName(), QStringLiteral("%1 %2").arg(b->isChecked()).arg(b->isEnabled()));
    }
    return s;
}

// Gives null when no action has that name. The tests dereference the result at once, so the names
// they pass must match the form's exactly.
QAction *azione(Widget &window, const char *nome)
{
    return window.findChild<QAction *>(QString::fromLatin1(nome));
}

// The main window on a copy of the reference database.
struct Banco {
    // Declared before window, so it is built first and destroyed last: the directory object
    // outlives the window that works on its files.
    FixtureDir dir;
    std::unique_ptr<Widget> window;
    // Borrowed from window, which owns it. It stays null until apri() has built the window.
    Ui::Widget *ui = nullptr;

    // Gives false when the reference database is missing or when the window cannot be shown and
    // activated. The tests skip themselves on false, so nothing after this call may run without a
    // usable window.
    bool apri()
    {
        if (!QFile::exists(FixtureDir::referenceDatabasePath()))
            return false;
        // The copy is made before the Widget is constructed, so the database is already in place
        // whenever the window first looks for it.
        dir.copyReferenceDatabase();
        window = std::make_unique<Widget>();
        ui = window->form();
        return showAndActivate(*window);
    }

    // Presses the main calculate button and lets pending events run before returning, so the
    // caller can read the result field and the catcher's boxes straight away.
    void calcola()
    {
        QTest::mouseClick(ui->pushButton_CALCOLAMAIN, Qt::LeftButton);
        ModalCatcher::drainEvents();
    }

    // Runs an action whose dialog the catcher answers, and waits until every modal window closed.
    void esegui(const std::function<void()> &azione)
    {
        // A modal dialog can hold this call until it is closed. The answer must therefore be
        // queued with the catcher before esegui is called, never after it.
        azione();
        // Retries while the event loop runs, up to the default timeout. On failure the macro
        // leaves esegui only; the calling test goes on but is reported as failed.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        ModalCatcher::drainEvents();
    }
};

// The ways a surface is typed and answered, one per row.
using Compilazione = std::function<void(Banco &, ModalCatcher &)>;

// Fills the inputs shared by the rows and leaves the g_tot out on purpose: each caller supplies it
// afterwards, either typed in the main field or through a screen dialog. The fields are set with
// setText, which does not emit textEdited.
void base(Banco &b, const QString &esposizione)
{
    choose(b.ui->comboBox_Prov, QStringLiteral("MI"));
    choose(b.ui->comboBox_tipovetro, QStringLiteral("Vetro doppio chiaro"));
    choose(b.ui->comboBox_esposizionesupvetr, esposizione);
    b.ui->lineEdit_SUP->setText(QStringLiteral("2.40"));
    b.ui->lineEdit_EER->setText(QStringLiteral("3.10"));
}

// A screen dialog answered through its own widgets.
void schermo(Banco &b, ModalCatcher &catcher, QPushButton *pulsante, std::function<void(QWidget *)> scelte,
             const char *calcola, const char *esci)
{
    // Queued before the click that opens the dialog. Everything is captured by value, so the
    // handler depends on no local of this function; the two button names are string literals and
    // live for the whole run.
    catcher.handleDialog([scelte, calcola, esci](QWidget *dialog) {
        // The order matters: the choices are made first so that the calculation sees them, and the
        // button that saves and closes comes last because it ends the dialog.
        scelte(dialog);
        dialog->findChild<QPushButton *>(QString::fromLatin1(calcola))->click();
        dialog->findChild<QPushButton *>(QString::fromLatin1(esci))->click();
    });
    b.esegui([pulsante] { QTest::mouseClick(pulsante, Qt::LeftButton); });
}

// Answers the dialog of one shading element: h goes in the opposite leg and d in the adjacent one.
// The lato argument is passed for the vertical element alone; left empty, the side is not touched.
void elemento(Banco &b, ModalCatcher &catcher, QCheckBox *casella, const QString &nome, const QString &h,
              const QString &d, const QString &lato = {})
{
    // The calculate buttons spell the element differently from the fields. For "Aggoriz" the legs
    // are lineEdit_catetoopposto_Aggoriz and lineEdit_catetoadiacente_Aggoriz, but the button is
    // pushButton_CALCOLAAngoloAGGoriz. Any name other than the first two falls through to
    // "Ostruzione".
    const QString caso = nome == QLatin1String("Aggoriz")   ? QStringLiteral("AGGoriz")
                         : nome == QLatin1String("Aggvert") ? QStringLiteral("AGGvert")
                                                            : QStringLiteral("Ostruzione");
    catcher.handleDialog([nome, caso, h, d, lato](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_catetoopposto_") + nome)->setText(h);
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_catetoadiacente_") + nome)->setText(d);
        // The list is looked up only when a side was given, so the dialogs of the other elements
        // need not contain it.
        if (!lato.isEmpty())
            dialog->findChild<QComboBox *>(QStringLiteral("comboBox_espAggvert"))->setCurrentText(lato);
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton_CALCOLAAngolo") + caso)->click();
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton_SALVAESCI_") + nome)->click();
    });
    // Ticking the box is what opens the element's dialog, so the handler above must already be
    // waiting.
    b.esegui([casella] { click(casella); });
}

// Adds the form to the building under that name, answering the name question.
void aggiungi(Banco &b, ModalCatcher &catcher, const QString &nome)
{
    catcher.handleDialog([nome](QWidget *dialog) {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        // Inside a lambda QVERIFY returns from the lambda alone. It records the failure and
        // prevents the use of a null pointer, but does not stop the test by itself.
        QVERIFY(input);
        input->setTextValue(nome);
        input->accept();
    });
    b.esegui([&b] { azione(*b.window, "action_AggiungiSuperficie")->trigger(); });
}

// A file that cannot be opened and an empty file both give an empty string, so a check on the
// start of the text fails in either case.
QString testoDelFile(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// Lets QTest keep the function in a data column and QFETCH take it out again. The macro has to
// stand outside any namespace and before the first addColumn that uses the type.
Q_DECLARE_METATYPE(Compilazione)

class TestProgettoFinestra final : public QObject {
    Q_OBJECT

private slots:
    // The tests type and compare figures with a decimal point, such as "2.40". Fixing the default
    // locale before any window exists keeps the machine's own settings from changing how
    // default-locale numbers are written or read.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void surface_comes_back_whole_data()
    {
        // Each row carries the steps that fill the form and the name of a column tied to that way
        // of filling it.
        QTest::addColumn<Compilazione>("compila");
        QTest::addColumn<QString>("colonna"); // a column the saved surface must hold
        QTest::newRow("g_tot typed") << Compilazione([](Banco &b, ModalCatcher &) {
            base(b, QStringLiteral("SUD"));
            b.ui->lineEdit_gtotmain->setText(QStringLiteral("0.35"));
        }) << "gtot";
        QTest::newRow("parallel screen by its categories") << Compilazione([](Banco &b, ModalCatcher &c) {
            base(b, QStringLiteral("OVEST"));
            schermo(
                b, c, b.ui->pushButton_schermvert,
                [](QWidget *d) {
                    // On a list that cannot be edited, setCurrentText selects an exact match only
                    // and otherwise leaves the choice as it was. These texts must therefore equal
                    // the list's entries, capitals included.
                    d->findChild<QComboBox *>(QStringLiteral("comboBox_opacschervert"))->setCurrentText("Opaco");
                    d->findChild<QComboBox *>(QStringLiteral("comboBox_coloreschervert"))->setCurrentText("bianco");
                    d->findChild<QComboBox *>(QStringLiteral("comboBox_posizioneschervert"))->setCurrentText("Esterna");
                },
                "pushButton_CALCOLAGTOTschervert", "pushButton_SALVAESCIschervert");
        }) << "colore";
        QTest::newRow("parallel screen by its data sheet") << Compilazione([](Banco &b, ModalCatcher &c) {
            base(b, QStringLiteral("SUD-EST"));
            schermo(
                b, c, b.ui->pushButton_schermvert,
                [](QWidget *d) {
                    // Switches the dialog from the categories to the values of the data sheet. The
                    // position is still chosen from its list, as in the row before.
                    d->findChild<QRadioButton *>(QStringLiteral("radioButton_schedaschervert"))->setChecked(true);
                    d->findChild<QLineEdit *>(QStringLiteral("lineEdit_tauschervert"))->setText("0.25");
                    d->findChild<QLineEdit *>(QStringLiteral("lineEdit_roschervert"))->setText("0.45");
                    d->findChild<QComboBox *>(QStringLiteral("comboBox_posizioneschervert"))->setCurrentText("Interna");
                },
                "pushButton_CALCOLAGTOTschervert", "pushButton_SALVAESCIschervert");
        }) << "tau_e";
        // Only the opacity is chosen here; whatever else the dialog offers keeps the value it
        // opens with.
        QTest::newRow("horizontal screen") << Compilazione([](Banco &b, ModalCatcher &c) {
            base(b, QStringLiteral("EST"));
            schermo(
                b, c, b.ui->pushButton_schermorizz,
                [](QWidget *d) {
                    d->findChild<QComboBox *>(QStringLiteral("comboBox_opacscheroriz"))->setCurrentText("Opaco");
                },
                "pushButton_CALCOLAGTOTscheroriz", "pushButton_SALVAESCIscheroriz");
        }) << "schermatura";
        // Each element opens a dialog of its own, one after the other, and each gets different
        // legs so that a mix-up between them would show. The column checked is the height of the
        // middle one, typed as 0.80.
        QTest::newRow("three elements by their legs") << Compilazione([](Banco &b, ModalCatcher &c) {
            base(b, QStringLiteral("SUD"));
            b.ui->lineEdit_gtotmain->setText(QStringLiteral("0.30"));
            click(b.ui->radioButton_SIPRESENAAGGOSTR);
            elemento(b, c, b.ui->checkBox_aggoriz, QStringLiteral("Aggoriz"), QStringLiteral("1.50"),
                     QStringLiteral("1.00"));
            // The only element that also needs a side, so it is the only call that passes the last
            // argument.
            elemento(b, c, b.ui->checkBox_aggvert, QStringLiteral("Aggvert"), QStringLiteral("0.80"),
                     QStringLiteral("1.20"), QStringLiteral("EST"));
            elemento(b, c, b.ui->checkBox_ostruz, QStringLiteral("Ostruzione"), QStringLiteral("0.50"),
                     QStringLiteral("1.00"));
        }) << "h_aggvert";
        // The rows above leave the inclination at the form's own setting; this one ticks the box
        // and gives 30.00 degrees.
        QTest::newRow("inclined surface") << Compilazione([](Banco &b, ModalCatcher &) {
            base(b, QStringLiteral("SUD-OVEST"));
            b.ui->checkBox_superficieinclinataang->setChecked(true);
            b.ui->lineEdit_angolosupinclinata->setText(QStringLiteral("30.00"));
            b.ui->lineEdit_gtotmain->setText(QStringLiteral("0.40"));
        }) << "inclinazione";
    }
    void surface_comes_back_whole()
    {
        QFETCH(Compilazione, compila);
        QFETCH(QString, colonna);
        Banco b;
        if (!b.apri())
            QSKIP("the reference database has not been built");
        // Created after the window has opened and before the steps run, because those steps open
        // dialogs that need its answers.
        ModalCatcher catcher;
        compila(b, catcher);
        b.calcola();
        // The message is taken with value(0), which gives an empty entry when the list is empty,
        // so building it is valid even when the check passes.
        QVERIFY2(catcher.boxes().isEmpty(), qPrintable(catcher.boxes().value(0).text));
        QVERIFY(b.ui->pushButton_SALVAMAIN->isEnabled());
        // Taken after the calculation and before the surface is added. This snapshot, with the two
        // figures below, is what the form and the reopened project must give back at the end.
        const QMap<QString, QString> prima = stato(*b.window);
        const QString risparmio = b.ui->lineEdit_Risparmio->text();
        const QString riduzione = b.window->riduzioneApportoTermico();

        aggiungi(b, catcher, QStringLiteral("Soggiorno"));
        const progetto::Progetto &p = b.window->progettoAperto().progetto();
        QCOMPARE(p.superfici.size(), 1);
        // A matching figure alone would not show that the inputs were stored. This checks that the
        // column belonging to this row's way of filling the form holds something.
        QVERIFY2(!p.superfici.first().valore(colonna).isEmpty(), qPrintable(colonna));
        QCOMPARE(p.superfici.first().risultati->risparmio, risparmio);
        QVERIFY(b.window->isWindowModified());

        // Saved, a new project, the file opened again: the figures are recomputed.
        const QString file = b.dir.filePath(QStringLiteral("casa.kelvaro"));
        catcher.answerFileDialog(file);
        b.esegui([&b] { azione(*b.window, "action_SalvaConNome")->trigger(); });
        QVERIFY(QFile::exists(file));
        QVERIFY(!b.window->isWindowModified());
        QVERIFY(b.window->windowTitle().startsWith(QStringLiteral("casa.kelvaro")));
        // The project has just been saved, so no answer to the unsaved changes question is queued
        // here.
        b.esegui([&b] { azione(*b.window, "action_Nuovo")->trigger(); });
        QVERIFY(b.window->progettoAperto().progetto().superfici.isEmpty());
        catcher.answerFileDialog(file);
        b.esegui([&b] { azione(*b.window, "action_Apri")->trigger(); });
        // Fetched again rather than read through p, which was taken before the project was emptied
        // and reopened.
        const progetto::Progetto &riaperto = b.window->progettoAperto().progetto();
        QCOMPARE(riaperto.superfici.size(), 1);
        QCOMPARE(riaperto.superfici.first().risultati->risparmio, risparmio);
        QCOMPARE(riaperto.superfici.first().risultati->riduzione, riduzione);
        QVERIFY(!b.window->isWindowModified());

        // Opened in the form from the building window: the same form, the same figure.
        auto *edificio = b.window->findChild<FinestraEdificio *>();
        QVERIFY(edificio);
        QVERIFY(edificio->isVisible());
        // The open button works on the selected row, so the selection has to come first. Row 0 is
        // the only surface in the project.
        edificio->seleziona(0);
        b.esegui([edificio] { edificio->form()->pushButton_apri->click(); });
        QVERIFY2(catcher.boxes().isEmpty(), qPrintable(catcher.boxes().value(0).text));
        // The calculation is run again because prima was recorded after one: the result field and
        // the button states have to be in that same condition for the comparison to hold.
        b.calcola();
        QVERIFY2(catcher.boxes().isEmpty(), qPrintable(catcher.boxes().value(0).text));
        QCOMPARE(b.ui->lineEdit_Risparmio->text(), risparmio);
        QCOMPARE(stato(*b.window), prima);
        // And it can be saved back in place of itself.
        QVERIFY(edificio->form()->pushButton_aggiorna->isEnabled());
    }

    // kelvaro-calcolo reads the project file as a CSV file and gives each surface the window's figure.
    void batch_calculator_reads_the_project()
    {
        Banco b;
        if (!b.apri())
            QSKIP("the reference database has not been built");
        ModalCatcher catcher;
        // Filled in the order in which the surfaces are added, so entry i belongs to surface i of
        // the project and to row i of the output.
        QStringList attesi;
        // Clears the form, fills it, calculates, notes the figure and adds the surface. A failed
        // check leaves the lambda before the last two steps, and the count compared further down
        // then uses a shorter list.
        const auto aggiungiCalcolata = [&](const Compilazione &compila, const QString &nome) {
            // Without this the screen or the elements of the previous surface could carry over
            // into the next one.
            b.esegui([&b] { b.window->form()->pushButton_PULISCIMAIN->click(); });
            compila(b, catcher);
            b.calcola();
            QVERIFY2(catcher.boxes().isEmpty(), qPrintable(catcher.boxes().value(0).text));
            attesi << b.ui->lineEdit_Risparmio->text();
            aggiungi(b, catcher, nome);
        };
        aggiungiCalcolata([](Banco &x, ModalCatcher &) {
            base(x, QStringLiteral("SUD"));
            x.ui->lineEdit_gtotmain->setText(QStringLiteral("0.35"));
        }, QStringLiteral("Soggiorno"));
        aggiungiCalcolata([](Banco &x, ModalCatcher &c) {
            base(x, QStringLiteral("OVEST"));
            schermo(
                x, c, x.ui->pushButton_schermvert,
                [](QWidget *d) {
                    d->findChild<QRadioButton *>(QStringLiteral("radioButton_schedaschervert"))->setChecked(true);
                    d->findChild<QLineEdit *>(QStringLiteral("lineEdit_tauschervert"))->setText("0.15");
                    d->findChild<QLineEdit *>(QStringLiteral("lineEdit_roschervert"))->setText("0.60");
                    // The text contains a degree sign. Qt reads the plain literal as UTF-8, so
                    // this source must stay in that encoding for the entry to match.
                    d->findChild<QComboBox *>(QStringLiteral("comboBox_posizioneschervert"))
                        ->setCurrentText("Veneziana esterna con alette a 45°");
                },
                "pushButton_CALCOLAGTOTschervert", "pushButton_SALVAESCIschervert");
        }, QStringLiteral("Cucina"));
        aggiungiCalcolata([](Banco &x, ModalCatcher &c) {
            base(x, QStringLiteral("SUD-EST"));
            x.ui->lineEdit_gtotmain->setText(QStringLiteral("0.30"));
            click(x.ui->radioButton_SIPRESENAAGGOSTR);
            elemento(x, c, x.ui->checkBox_aggoriz, QStringLiteral("Aggoriz"), QStringLiteral("1.00"),
                     QStringLiteral("1.50"));
            elemento(x, c, x.ui->checkBox_aggvert, QStringLiteral("Aggvert"), QStringLiteral("0.60"),
                     QStringLiteral("1.00"), QStringLiteral("NORD-EST"));
        }, QStringLiteral("Camera"));
        // The calculator is a separate process and sees only what is on disk, so the project has
        // to be saved before it starts.
        const QString file = b.dir.filePath(QStringLiteral("casa.kelvaro"));
        catcher.answerFileDialog(file);
        b.esegui([&b] { azione(*b.window, "action_SalvaConNome")->trigger(); });

        QProcess calcolo;
        // The calculator is given the same copy of the database that the window uses, so a
        // difference in the figures cannot come from different data.
        calcolo.start(QStringLiteral(KELVARO_CALCOLO),
                      {QStringLiteral("--json"), QStringLiteral("--database"), b.dir.filePath(QStringLiteral("data.sqlite")), file});
        // Waits up to 30000 ms, that is 30 seconds. The result is also false when the program
        // could not be started, so the exit code is read only after a real end.
        QVERIFY(calcolo.waitForFinished(30000));
        QCOMPARE(calcolo.exitCode(), 0);
        // Output that is not valid JSON ends up as an empty array through this chain, and the size
        // check on the next line then fails with 0 rows against 3.
        const QJsonArray righe = QJsonDocument::fromJson(calcolo.readAllStandardOutput()).object().value("righe").toArray();
        QCOMPARE(righe.size(), attesi.size());
        for (qsizetype i = 0; i < righe.size(); ++i) {
            // The figures are compared as text, so the number of decimals and the rounding must
            // agree as well as the value.
            QCOMPARE(righe.at(i).toObject().value("risparmio_kwh").toString(), attesi.at(i));
            QCOMPARE(righe.at(i).toObject().value("nome").toString(),
                     b.window->progettoAperto().progetto().superfici.at(i).valore(QStringLiteral("nome")));
        }
    }

    // A dialog opens again on what it was given, also for a surface opened from the project.
    void dialogs_open_on_their_inputs()
    {
        Banco b;
        if (!b.apri())
            QSKIP("the reference database has not been built");
        ModalCatcher catcher;
        base(b, QStringLiteral("SUD"));
        schermo(
            b, catcher, b.ui->pushButton_schermvert,
            [](QWidget *d) {
                d->findChild<QRadioButton *>(QStringLiteral("radioButton_schedaschervert"))->setChecked(true);
                d->findChild<QLineEdit *>(QStringLiteral("lineEdit_tauschervert"))->setText("0.10");
                d->findChild<QLineEdit *>(QStringLiteral("lineEdit_roschervert"))->setText("0.70");
                d->findChild<QComboBox *>(QStringLiteral("comboBox_posizioneschervert"))->setCurrentText("Esterna");
            },
            "pushButton_CALCOLAGTOTschervert", "pushButton_SALVAESCIschervert");
        b.calcola();
        aggiungi(b, catcher, QStringLiteral("Studio"));
        // Empties the form so that the values seen later can only come from the surface stored in
        // the project.
        b.esegui([&b] { b.window->form()->pushButton_PULISCIMAIN->click(); });
        b.window->apri_superficie(0);
        ModalCatcher::drainEvents();
        QStringList visti;
        // The handler only collects what the dialog shows and the comparison is made outside it,
        // where a failure ends the test itself. If the dialog never opened, the list stays empty
        // and the comparison fails.
        catcher.handleDialog([&visti](QWidget *d) {
            visti << d->findChild<QLineEdit *>(QStringLiteral("lineEdit_tauschervert"))->text()
                  << d->findChild<QLineEdit *>(QStringLiteral("lineEdit_roschervert"))->text()
                  << d->findChild<QComboBox *>(QStringLiteral("comboBox_posizioneschervert"))->currentText()
                  << QString::number(d->findChild<QRadioButton *>(QStringLiteral("radioButton_schedaschervert"))->isChecked());
            // Closes the dialog without calculating or saving, since only its opening state
            // matters here.
            static_cast<QDialog *>(d)->reject();
        });
        b.esegui([&b] { QTest::mouseClick(b.ui->pushButton_schermvert, Qt::LeftButton); });
        QCOMPARE(visti, (QStringList{"0.10", "0.70", "Esterna", "1"}));
    }

    void bad_project_files_change_nothing_data()
    {
        QTest::addColumn<QByteArray>("testo");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("not JSON") << QByteArray("nome;provincia\n") << "il file non è in formato JSON";
        // Everything but the version is well formed, so the refusal can come from the number 7
        // alone. The next row does the reverse: a version that is accepted, but no list of
        // surfaces.
        QTest::newRow("a later version")
            << QByteArray(R"({"formato": "kelvaro-progetto", "versione": 7, "edificio": {}, "superfici": []})")
            << "versione 7 del progetto non supportata";
        QTest::newRow("no surfaces") << QByteArray(R"({"formato": "kelvaro-progetto", "versione": 1, "edificio": {}})")
                                     << "manca l'elenco \"superfici\"";
    }
    void bad_project_files_change_nothing()
    {
        QFETCH(QByteArray, testo);
        QFETCH(QString, motivo);
        Banco b;
        if (!b.apri())
            QSKIP("the reference database has not been built");
        ModalCatcher catcher;
        // The building gets one surface first, so that a refused file has something it could have
        // damaged.
        base(b, QStringLiteral("SUD"));
        b.ui->lineEdit_gtotmain->setText(QStringLiteral("0.35"));
        b.calcola();
        aggiungi(b, catcher, QStringLiteral("Cucina"));
        // A copy and not a reference: it must keep the state from before the attempt to open the
        // file.
        const progetto::Progetto prima = b.window->progettoAperto().progetto();
        const QString titolo = b.window->windowTitle();
        const QString file = b.dir.filePath(QStringLiteral("rotto.kelvaro"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(testo);
        // Closing flushes the text to disk before the window tries to read it.
        f.close();
        catcher.answerNextBox(QMessageBox::Discard); // the unsaved surface: go on without saving
        catcher.answerFileDialog(file);
        b.esegui([&b] { azione(*b.window, "action_Apri")->trigger(); });
        // The question about the unsaved surface is recorded as well, so the refusal is picked out
        // by its title before counting.
        const auto rifiuti = boxesTitled(catcher, QStringLiteral("Progetto non aperto"));
        QCOMPARE(rifiuti.size(), 1);
        QVERIFY2(rifiuti.first().text.contains(motivo), qPrintable(rifiuti.first().text));
        QCOMPARE(b.window->progettoAperto().progetto(), prima);
        // The title must not have taken the name of the refused file.
        QCOMPARE(b.window->windowTitle(), titolo);
    }

    // A surface whose inputs no longer pass shows its error in the list and is kept.
    void a_bad_surface_among_good_ones_is_kept()
    {
        Banco b;
        if (!b.apri())
            QSKIP("the reference database has not been built");
        const QString file = b.dir.filePath(QStringLiteral("misto.kelvaro"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A is valid. B has an unknown province code, C an exposure that is refused, and D a
        // column that is not known. One surface out of four therefore gives a figure and three
        // give an error.
        f.write(R"({"formato": "kelvaro-progetto", "versione": 1, "edificio": {"nome": "Scuola"},
          "superfici": [
            {"nome": "A", "provincia": "MI", "tipo_vetro": "Vetro doppio chiaro", "esposizione": "SUD",
             "inclinazione": "90.00", "superficie": "2.00", "eer": "3.00", "gtot": "0.35"},
            {"nome": "B", "provincia": "XX", "tipo_vetro": "Vetro doppio chiaro", "esposizione": "SUD",
             "inclinazione": "90.00", "superficie": "2.00", "eer": "3.00", "gtot": "0.35"},
            {"nome": "C", "provincia": "RM", "tipo_vetro": "Vetro singolo chiaro", "esposizione": "NORD",
             "inclinazione": "90.00", "superficie": "2.00", "eer": "3.00", "gtot": "0.35"},
            {"nome": "D", "provincia": "RM", "tipo_vetro": "Vetro singolo chiaro", "esposizione": "EST",
             "inclinazione": "90.00", "superficie": "1.50", "eer": "2.50", "gtot": "0.30", "colonna_ignota": "1"}]})");
        f.close();
        ModalCatcher catcher;
        // Opening succeeds although three surfaces carry errors: a bad surface is marked, while a
        // bad file is refused as a whole.
        QVERIFY(b.window->apri_progetto(file));
        ModalCatcher::drainEvents();
        const progetto::Progetto &p = b.window->progettoAperto().progetto();
        QCOMPARE(p.superfici.size(), 4);
        QVERIFY(p.superfici.at(0).risultati->errore.isEmpty());
        QVERIFY2(p.superfici.at(1).risultati->errore.contains(QLatin1String("sigla 'XX' sconosciuta")),
                 qPrintable(p.superfici.at(1).risultati->errore));
        QVERIFY(p.superfici.at(2).risultati->errore.contains(QLatin1String("esposizione 'NORD'")));
        // An unknown column is reported by name on the surface and not silently dropped, although
        // the other inputs of D are filled in.
        QVERIFY(p.superfici.at(3).risultati->errore.contains(QLatin1String("colonna_ignota")));
        auto *edificio = b.window->findChild<FinestraEdificio *>();
        QVERIFY(edificio);
        QAbstractItemModel *modello = edificio->form()->tableView_superfici->model();
        QCOMPARE(modello->rowCount(), 4);
        // Row 1 is surface B. The last column is addressed from columnCount(), so adding columns
        // before it does not break the check.
        QVERIFY(modello->index(1, modello->columnCount() - 1).data().toString().startsWith(QLatin1String("errore:")));
        QVERIFY(edificio->form()->label_totali->text().contains(QLatin1String("3 con errore, escluse dal totale")));
        // Saved again, every surface stays, the bad ones too; the file dialog asks before replacing.
        catcher.answerNextBox(QMessageBox::Yes);
        catcher.answerFileDialog(file);
        b.esegui([&b] { azione(*b.window, "action_SalvaConNome")->trigger(); });
        // Read straight from disk and not through the window, so this checks what was really
        // written. ok() has to be tested before the contents are used.
        const auto letto = progetto::leggiFile(file);
        QVERIFY(letto.ok());
        QCOMPARE(letto->superfici.size(), 4);
        QCOMPARE(letto->edificio.nome, QStringLiteral("Scuola"));
    }

    void unsaved_changes_are_asked_about_data()
    {
        QTest::addColumn<QString>("azione"); // action_Nuovo, action_Apri, chiudi
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("prosegue");
        QTest::addColumn<bool>("salvato");
        // Three ways of leaving the project times three answers give nine rows. Cancel stops the
        // action, discard goes on without writing, and save writes first and then goes on.
        for (const char *a : {"action_Nuovo", "action_Apri", "chiudi"}) {
            QTest::addRow("%s, cancel", a) << a << int(QMessageBox::Cancel) << false << false;
            QTest::addRow("%s, discard", a) << a << int(QMessageBox::Discard) << true << false;
            QTest::addRow("%s, save", a) << a << int(QMessageBox::Save) << true << true;
        }
    }
    void unsaved_changes_are_asked_about()
    {
        // This local variable hides the helper function of the same name, which is why the calls
        // below are written ::azione.
        QFETCH(QString, azione);
        QFETCH(int, risposta);
        QFETCH(bool, prosegue);
        QFETCH(bool, salvato);
        Banco b;
        if (!b.apri())
            QSKIP("the reference database has not been built");
        ModalCatcher catcher;
        base(b, QStringLiteral("SUD"));
        b.ui->lineEdit_gtotmain->setText(QStringLiteral("0.35"));
        b.calcola();
        aggiungi(b, catcher, QStringLiteral("Bagno"));
        const QString file = b.dir.filePath(QStringLiteral("bagno.kelvaro"));
        // The project has no file yet, so the first save asks for a name. From then on it has one,
        // which is why no file answer is queued for the rows that save.
        catcher.answerFileDialog(file);
        b.esegui([&b] { ::azione(*b.window, "action_Salva")->trigger(); });
        // Changes one input and adds a second surface. The project in memory now holds two
        // surfaces and the file one, so the counts below can tell which of the two is in use.
        b.ui->lineEdit_EER->setText(QStringLiteral("3.20"));
        b.calcola();
        aggiungi(b, catcher, QStringLiteral("Bagno 2"));
        QVERIFY(b.window->isWindowModified());
        // Forgets the boxes recorded so far, so that the count below covers only the action under
        // test.
        catcher.clear();

        catcher.answerNextBox(QMessageBox::StandardButton(risposta));
        // Only opening needs a file after the question. In the cancel row the action stops before
        // that point and this answer is not used.
        if (azione == QLatin1String("action_Apri"))
            catcher.answerFileDialog(file);
        b.esegui([&] {
            if (azione == QLatin1String("chiudi"))
                b.window->close();
            else
                ::azione(*b.window, qPrintable(azione))->trigger();
        });
        const auto domande = boxesTitled(catcher, QStringLiteral("Modifiche non salvate"));
        QCOMPARE(domande.size(), 1);
        QCOMPARE(domande.first().icon, QMessageBox::Question);
        // The file holds both surfaces only if the answer was to save; cancel and discard leave it
        // with the first one.
        QCOMPARE(progetto::leggiFile(file)->superfici.size(), salvato ? 2 : 1);
        // A cancelled close leaves the window visible. A new project has 0 surfaces, or still 2
        // when cancelled. Opening gives 2 after a save and 1 after a discard, because the file is
        // read back as it was, and a cancel keeps the 2 in memory.
        if (azione == QLatin1String("chiudi"))
            QCOMPARE(b.window->isVisible(), !prosegue);
        else if (azione == QLatin1String("action_Nuovo"))
            QCOMPARE(b.window->progettoAperto().progetto().superfici.size(), prosegue ? 0 : 2);
        else
            QCOMPARE(b.window->progettoAperto().progetto().superfici.size(), prosegue ? (salvato ? 2 : 1) : 2);
    }

    // Out to a batch CSV and back into a new project: the same inputs, the same figures.
    void batch_csv_out_and_in()
    {
        Banco b;
        if (!b.apri())
            QSKIP("the reference database has not been built");
        ModalCatcher catcher;
        base(b, QStringLiteral("SUD"));
        b.ui->lineEdit_gtotmain->setText(QStringLiteral("0.35"));
        b.calcola();
        // The name contains the separator and quotation marks, so it survives the trip only if the
        // CSV writer quotes it and the reader undoes that.
        aggiungi(b, catcher, QStringLiteral("Ingresso; lato \"nord\""));
        // The form is not cleared, so the second surface keeps the inputs of the first and adds a
        // horizontal element to them.
        click(b.ui->radioButton_SIPRESENAAGGOSTR);
        elemento(b, catcher, b.ui->checkBox_aggoriz, QStringLiteral("Aggoriz"), QStringLiteral("1.20"),
                 QStringLiteral("2.00"));
        b.calcola();
        aggiungi(b, catcher, QStringLiteral("Salone"));
        // Copied by value, because the project is emptied and filled again from the CSV below.
        const progetto::Progetto prima = b.window->progettoAperto().progetto();

        const QString csv = b.dir.filePath(QStringLiteral("superfici.csv"));
        catcher.answerFileDialog(csv);
        b.esegui([&b] { azione(*b.window, "action_EsportaCsv")->trigger(); });
        QVERIFY(testoDelFile(csv).startsWith(QStringLiteral("nome;provincia;")));
        // The surfaces were written to a CSV but never saved as a project, so the new project
        // first asks about them.
        catcher.answerNextBox(QMessageBox::Discard);
        b.esegui([&b] { azione(*b.window, "action_Nuovo")->trigger(); });
        catcher.answerFileDialog(csv);
        b.esegui([&b] { azione(*b.window, "action_ImportaCsv")->trigger(); });
        const progetto::Progetto dopo = b.window->progettoAperto().progetto();
        // Checked before the loop, which uses the same index on both lists.
        QCOMPARE(dopo.superfici.size(), prima.superfici.size());
        for (qsizetype i = 0; i < prima.superfici.size(); ++i) {
            // Goes through the fields of the original surfaces, so each of them must come back
            // with the same value; a field found only in the imported surface is not compared.
            for (const progetto::Campo &c : prima.superfici.at(i).campi)
                QCOMPARE(dopo.superfici.at(i).valore(c.nome), c.valore);
            QCOMPARE(dopo.superfici.at(i).risultati->risparmio, prima.superfici.at(i).risultati->risparmio);
        }
    }
};

// Written by hand rather than with a QTest main macro so that the resources are set up before the
// application and any window exist. The value returned by qExec becomes the exit code, and it is 0
// only when no test failed.
int main(int argc, char **argv)
{
    kelvaro_init_resources();
    QApplication app(argc, argv);
    TestProgettoFinestra test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_progetto_finestra.moc"
