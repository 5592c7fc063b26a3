// SALVA of the main window and REPORT of the screen dialogs, driven through their file dialogs.
#include "calcolo_fixture.h"
#include "fixture.h"
#include "form_support.h"
#include "modalcatcher.h"
#include "report.h"
#include "report_expected.h"
#include "comuni/resources.h"
#include "schermi/screenreport.h"
#include "ui_widget.h"
#include "finestra/widget.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <cstdlib>
#include <ctime>

using namespace report_expected;

namespace {

// The path is looked up again on each call, so the result follows the environment that main() sets
// up. It names the folder whether or not it exists, which matters for the test that removes it.
QString documents() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

// Records how each file dialog is set up at the moment it is shown, before anyone answers it,
// and runs an optional action at that moment. It also answers "Yes" when a file dialog asks
// before replacing a file: that question opens inside the catcher's own answer, where the
// catcher cannot see it.
class FileDialogProbe final : public QObject {
public:
    struct Seen {
        QString title;
        QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
        QStringList filters;
        QString defaultSuffix;
        QString directory;
        QStringList selected;
        // Compared only by address, to show which window the dialog was opened for.
        QWidget *parent = nullptr;
    };

    // A filter on the application object sees the events of the other objects in the main thread,
    // so dialogs created deep inside the tested code are caught without a pointer to them. The
    // QApplication must already exist, and the probe must be alive before the dialog opens.
    FileDialogProbe() { qApp->installEventFilter(this); }
    ~FileDialogProbe() override { qApp->removeEventFilter(this); }

    QList<Seen> seen;
    QStringList replaceQuestions;
    // Optional, and empty by default. It runs after the snapshot has been stored, so nothing it
    // changes can alter the recorded setup.
    std::function<void()> onShow;

protected:
    // Show events are sorted by the type of the object that receives them. A file dialog yields a
    // Seen entry, while a message box whose parent is a file dialog is taken as the replace
    // question. The result boxes of the tested code have other parents, so they are neither
    // recorded nor answered here.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<QFileDialog *>(watched)) {
                seen.append({dialog->windowTitle(), dialog->acceptMode(), dialog->nameFilters(),
                             dialog->defaultSuffix(), dialog->directory().absolutePath(), dialog->selectedFiles(),
                             dialog->parentWidget()});
                if (onShow)
                    onShow();
            } else if (auto *box = qobject_cast<QMessageBox *>(watched);
                       box && qobject_cast<QFileDialog *>(box->parentWidget())) {
                replaceQuestions.append(box->text());
                // The filter runs before the box has handled its own Show event and before its
                // modal loop is running, so the click is queued for that loop. Passing the box as
                // context drops the click if the box is destroyed first.
                QTimer::singleShot(0, box, [box] { box->button(QMessageBox::Yes)->click(); });
            }
        }
        // The event is only observed. Returning true would swallow the Show event and keep it from
        // the dialog.
        return false;
    }
};

// reportClock() is shared state, so the change lasts until the next call or until cleanup() resets
// it. The time is captured by value: however often the report code asks, it gets the same moment.
void setClock(const QDateTime &now, const QByteArray &zone = QByteArrayLiteral("Europe/Rome"))
{
    reportClock().now = [now] { return now; };
    reportClock().zoneId = zone;
}

// Given in UTC on a summer date, when Rome is two hours ahead, so 10:05:09 here becomes 12:05:09
// in the stamp below. Moving the date into winter would change that offset to one hour.
const QDateTime kPressed(QDate(2024, 7, 15), QTime(10, 5, 9), Qt::UTC);
const QString kPressedInRome = QStringLiteral("15/07/2024 12:05:09");

// The main window with a complete form and SALVA enabled, as after a successful CALCOLA. The
// texts are put in place without the form's reactions, so that they stay exactly as set.
struct FilledWindow {
    // Declared before the window, so it is destroyed after it and the fixture folder outlives the
    // window.
    FixtureDir dir;
    std::unique_ptr<Widget> window;
    SavingReportValues values;

    FilledWindow()
    {
        // The database has to be in place before the window is built, because the selections below
        // are made right after construction. On a combo box that is not editable, setCurrentText
        // changes nothing unless the text is already in its list.
        dir.writeDatabase(form_test::listsSql());
        window = std::make_unique<Widget>();
        // The tests compare the owner of each result box with this name.
        window->setObjectName(QStringLiteral("Widget"));
        Ui::Widget *ui = window->form();

        values = sampleSaving();
        values.provincia = QStringLiteral("RM");
        // No calculation has run here, so the expected report takes whatever the window holds at
        // this point instead of a sample value.
        values.riduzioneApporto = window->riduzioneApportoTermico();
        // One helper serves both widget kinds: the branch is chosen at compile time from the
        // pointed-to type, because a combo box has setCurrentText and a line edit has setText. The
        // blocker silences the widget's signals only until the helper returns.
        auto set = [](auto *w, const QString &text) {
            const QSignalBlocker blocker(w);
            if constexpr (std::is_same_v<std::remove_pointer_t<decltype(w)>, QComboBox>)
                w->setCurrentText(text);
            else
                w->setText(text);
        };
        set(ui->comboBox_Prov, values.provincia);
        set(ui->comboBox_tipovetro, values.vetro);
        set(ui->comboBox_esposizionesupvetr, values.esposizione);
        set(ui->lineEdit_EER, values.eer);
        set(ui->lineEdit_SUP, values.superficie);
        set(ui->lineEdit_angolosupinclinata, values.inclinazione);
        set(ui->lineEdit_gtotmain, values.gtot);
        // The three arrays share one month order, June, July, August, which must match the index
        // order of fobH, fobV and fobO in the report values.
        QLineEdit *fobH[] = {ui->lineEdit_GiugnoFobH, ui->lineEdit_LuglioFobH, ui->lineEdit_AgostoFobH};
        QLineEdit *fobV[] = {ui->lineEdit_GiugnoFobV, ui->lineEdit_LuglioFobV, ui->lineEdit_AgostoFobV};
        QLineEdit *fobO[] = {ui->lineEdit_GiugnoFobO, ui->lineEdit_LuglioFobO, ui->lineEdit_AgostoFobO};
        for (int m = 0; m < 3; ++m) {
            set(fobH[m], values.fobH[m]);
            set(fobV[m], values.fobV[m]);
            set(fobO[m], values.fobO[m]);
        }
        set(ui->lineEdit_angcaratt_aggoriz_main, values.angoloAggettoOrizzontale);
        set(ui->lineEdit_angcaratt_aggvert_main, values.angoloAggettoVerticale);
        set(ui->lineEdit_angcaratt_ostr_main, values.angoloOstruzione);
        set(ui->lineEdit_esposizioneaggvertmain, values.latoAggettoVerticale);
        set(ui->lineEdit_Risparmio, values.risparmio);
        // Enabled by hand because CALCOLA is not pressed here, and a disabled button would ignore
        // the simulated click.
        ui->pushButton_SALVAMAIN->setEnabled(true);
    }

    // Builds the expected lines for this form, with only the time stamp left to the caller. The
    // shading angles and the side are written out here instead of being read from the values, so a
    // change to those samples must be repeated in these texts, padding included.
    QStringList expected(const QString &stamp) const
    {
        return expectedSaving(values, values.esposizione + spaces(35) + values.inclinazione,
                              "Angolo" + spaces(8) + "30.00" + spaces(7) + "45.00" + spaces(7) + "15.00",
                              "ESP" + spaces(19) + "EST", stamp);
    }

    // The click is handled before this returns, including the dialogs that it opens. The answer
    // must therefore be given to the catcher beforehand, and the results can be checked straight
    // afterwards.
    void pressSalva() { QTest::mouseClick(window->form()->pushButton_SALVAMAIN, Qt::LeftButton); }
};

// Supplies both the input of the tested function and the basis of the expected text, so the two
// cannot drift apart. A parallel screen gets a colour and a position, the other kinds an exposure;
// the fields that do not apply stay unset. The accented letter in the glass name exercises the
// file encoding.
ScreenValues screenValues(ScreenReportKind kind)
{
    ScreenValues v;
    v.opacita = QStringLiteral("Opaco");
    v.gtot = QStringLiteral("0.05");
    v.vetro = QStringLiteral("Vetro doppio chiaro con rivestimento a bassa emissività");
    if (kind == ScreenReportKind::Parallela) {
        v.colore = QStringLiteral("bianco");
        v.posizione = QStringLiteral("Esterna");
    } else {
        v.esposizione = QStringLiteral("SUD");
    }
    return v;
}

// Translates the kind used by the tested code into the one used by the expected texts. A kind
// added later would fall through to the horizontal case unless it is handled here.
Screen screenOf(ScreenReportKind kind)
{
    return kind == ScreenReportKind::Parallela ? Screen::Parallela
        : kind == ScreenReportKind::Inclinata  ? Screen::Inclinata
                                               : Screen::Orizzontale;
}

// Calls the report function directly, with a plain widget standing as the owner of its dialogs, so
// no screen window has to be built. Like pressSalva, it returns only once the dialogs have been
// answered.
void pressReport(QWidget *dialog, ScreenReportKind kind)
{
    const ScreenValues v = screenValues(kind);
    salva_report_schermatura(dialog, kind, v);
}

} // namespace

// The data table of screen_report stores this enum in a column, which needs a registered
// meta-type. The macro has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(ScreenReportKind)

class TestReportWindows final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Keeps number and date formatting through the default QLocale independent of the
        // machine's language.
        QLocale::setDefault(QLocale::c());
        // The expected stamps are in Rome time, so without zone data they could not be met. A skip
        // at this point skips the whole test class.
        if (!QTimeZone(QByteArrayLiteral("Europe/Rome")).isValid())
            QSKIP("no time-zone data on this system");
        // One test deletes the documents folder recursively. This stops the run unless that folder
        // lies under the home directory, which main() points at a temporary one.
        QVERIFY(documents().startsWith(QDir::homePath()));
        QVERIFY(QDir().mkpath(documents()));
    }

    // Runs before each test and each data row, so a clock moved by one of them does not reach the
    // next.
    void init() { setClock(kPressed); }

    // Without a documents folder every save dialog opens in the home folder, never in the working
    // directory (an installed program's data folder, which the user cannot write).
    void save_dialogs_open_at_home_without_documents_data()
    {
        QTest::addColumn<int>("which"); // -1: SALVA of the main window, else a screen report
        QTest::addColumn<QString>("defaultName");
        QTest::newRow("SALVA") << -1 << QStringLiteral("report_Schermatura_N.txt");
        QTest::newRow("parallel screen") << int(ScreenReportKind::Parallela)
                                         << QStringLiteral("Report_Schermatura_Verticale.txt");
        QTest::newRow("inclined screen") << int(ScreenReportKind::Inclinata)
                                         << QStringLiteral("Report_Schermatura_Obliqua.txt");
        QTest::newRow("horizontal screen") << int(ScreenReportKind::Orizzontale)
                                           << QStringLiteral("Report_Schermatura_Orizzontale.txt");
    }
    void save_dialogs_open_at_home_without_documents()
    {
        QFETCH(int, which);
        QFETCH(QString, defaultName);
        QVERIFY(QDir(documents()).removeRecursively());
        // QCOMPARE and QVERIFY leave the function on failure. The guard puts the folder back on
        // those paths too, since later tests expect the dialog to open there.
        const auto restore = qScopeGuard([] { QDir().mkpath(documents()); });

        FilledWindow form;
        QDialog dialog;
        FileDialogProbe probe;
        ModalCatcher catcher;
        catcher.answerFileDialog(QString()); // cancelled: nothing is written
        if (which < 0)
            form.pressSalva();
        else
            pressReport(&dialog, ScreenReportKind(which));

        QCOMPARE(probe.seen.size(), 1);
        QCOMPARE(probe.seen.first().directory, QDir::homePath());
        QCOMPARE(probe.seen.first().selected, QStringList{QDir::homePath() + QLatin1Char('/') + defaultName});
        QVERIFY(catcher.boxes().isEmpty());
        // The dialog was cancelled, so the default name must not have appeared in the working
        // directory either.
        QVERIFY(!QFileInfo::exists(QDir::current().filePath(defaultName)));
    }
    // Puts back a default clock in place of the fixed time and zone, also after a test that
    // failed.
    void cleanup() { reportClock() = Clock(); }

    void salva_asks_for_a_text_file_and_writes_the_report()
    {
        FilledWindow form;
        QTemporaryDir out;
        FileDialogProbe probe;
        ModalCatcher catcher;
        // A name without extension: the dialog adds ".txt".
        catcher.answerFileDialog(out.filePath(QStringLiteral("dichiarazione")));
        form.pressSalva();

        QCOMPARE(probe.seen.size(), 1);
        const auto &seen = probe.seen.first();
        QCOMPARE(seen.title, QStringLiteral("Salva Report"));
        QCOMPARE(seen.acceptMode, QFileDialog::AcceptSave);
        QCOMPARE(seen.filters, QStringList{QStringLiteral("File di testo (*.txt)")});
        QCOMPARE(seen.defaultSuffix, QStringLiteral("txt"));
        QCOMPARE(seen.directory, documents());
        QCOMPARE(seen.selected, QStringList{documents() + QStringLiteral("/report_Schermatura_N.txt")});
        QCOMPARE(seen.parent, form.window.get());

        QCOMPARE(catcher.boxes().size(), 1);
        const auto &box = catcher.boxes().first();
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.title, QStringLiteral("Salvataggio Completato"));
        QCOMPARE(box.text, QStringLiteral("Il file è stato salvato correttamente."));
        QCOMPARE(box.owner, QStringLiteral("Widget"));

        // Comparing the whole listing shows that the suffix was added and also that no temporary
        // file was left beside the report.
        QCOMPARE(entries(out.path()), QStringList{QStringLiteral("dichiarazione.txt")});
        const QByteArray bytes = readAll(out.filePath(QStringLiteral("dichiarazione.txt")));
        compareLines(QString::fromUtf8(bytes), form.expected(kPressedInRome));
        // The accented letter must be written as UTF-8, two bytes, with a bare line feed after it.
        // The next check rules out a byte order mark at the start.
        QVERIFY(bytes.contains("emissivit\xc3\xa0\n"));
        QVERIFY(!bytes.startsWith("\xef\xbb\xbf"));
        // SALVA stays available for another copy; nothing else was written.
        QVERIFY(form.window->form()->pushButton_SALVAMAIN->isEnabled());
        QVERIFY(entries(documents()).isEmpty());
    }

    // Unlike the tests built on FilledWindow, this one types into the form with its signals active
    // and presses CALCOLA, so the report is checked against values the form has processed itself.
    void salva_after_calcola_declares_the_shown_result()
    {
        FixtureDir dir;
        dir.writeDatabase(calcoloFixtureSql());
        Widget window;
        window.setObjectName(QStringLiteral("Widget"));
        window.show();
        // The fields are filled through keyboard focus, so the window has to be on screen before
        // typing starts.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Ui::Widget *ui = window.form();
        ModalCatcher catcher;
        ui->comboBox_Prov->setCurrentText(QStringLiteral("PA"));
        ui->comboBox_tipovetro->setCurrentText(QStringLiteral("Vetro doppio chiaro"));
        ui->comboBox_esposizionesupvetr->setCurrentText(QStringLiteral("SUD"));
        for (auto [field, text] : {std::pair{ui->lineEdit_EER, QStringLiteral("2")},
                                   std::pair{ui->lineEdit_SUP, QStringLiteral("4")},
                                   std::pair{ui->lineEdit_gtotmain, QStringLiteral("0,2")}}) {
            field->setFocus();
            QTest::keyClicks(field, text);
            // Losing the focus ends the editing, as when the user moves to another field. The
            // report is later expected to hold the tidied forms of the typed texts: 2 becomes 2.00
            // and 0,2 becomes 0.20.
            field->clearFocus();
        }
        QTest::mouseClick(ui->pushButton_CALCOLAMAIN, Qt::LeftButton);
        ModalCatcher::drainEvents();
        // value(0) gives a default entry when the list is empty, so the message can be built even
        // when there is no box to quote.
        QVERIFY2(catcher.boxes().isEmpty(), qPrintable(catcher.boxes().value(0).text));
        QVERIFY(ui->pushButton_SALVAMAIN->isEnabled());
        QVERIFY(!window.riduzioneApportoTermico().isEmpty());
        QVERIFY(!ui->lineEdit_Risparmio->text().isEmpty());

        QTemporaryDir out;
        catcher.answerFileDialog(out.filePath(QStringLiteral("palermo.txt")));
        QTest::mouseClick(ui->pushButton_SALVAMAIN, Qt::LeftButton);
        QCOMPARE(catcher.boxes().size(), 1);
        QCOMPARE(catcher.boxes().first().title, QStringLiteral("Salvataggio Completato"));

        SavingReportValues v;
        v.provincia = QStringLiteral("PA");
        v.eer = QStringLiteral("2.00");
        v.superficie = QStringLiteral("4.00");
        v.vetro = QStringLiteral("Vetro doppio chiaro");
        v.gtot = QStringLiteral("0.20");
        for (int m = 0; m < 3; ++m)
            v.fobH[m] = v.fobV[m] = v.fobO[m] = QStringLiteral("1.00");
        // The two results are read back from the window. The test therefore proves that the report
        // repeats what the form holds, not that the calculation is right.
        v.riduzioneApporto = window.riduzioneApportoTermico();
        v.risparmio = ui->lineEdit_Risparmio->text();
        // The inclination of 90.00 was never typed: it is what the report must show for a form
        // where that field was left alone. The shading lines carry only their padding.
        compareLines(QString::fromUtf8(readAll(out.filePath(QStringLiteral("palermo.txt")))),
                     expectedSaving(v, "SUD" + spaces(35) + "90.00", "Angolo" + spaces(32), "ESP" + spaces(19),
                                    kPressedInRome));
    }

    void salva_cancelled_writes_nothing()
    {
        FilledWindow form;
        FileDialogProbe probe;
        ModalCatcher catcher;
        catcher.answerFileDialog(QString());
        // Listed before the press, so the comparison afterwards reveals any file added to the
        // fixture folder.
        const QStringList before = entries(form.dir.path());
        form.pressSalva();
        // Shows that the dialog really opened; otherwise a button that did nothing would pass as
        // well.
        QCOMPARE(probe.seen.size(), 1);
        QVERIFY(catcher.boxes().isEmpty());
        QCOMPARE(entries(form.dir.path()), before);
        QVERIFY(entries(documents()).isEmpty());
    }

    // The default suffix is added only to a name without an extension, so a different extension
    // typed by the user must survive.
    void salva_keeps_the_name_with_its_extension()
    {
        FilledWindow form;
        QTemporaryDir out;
        ModalCatcher catcher;
        catcher.answerFileDialog(out.filePath(QStringLiteral("giugno.dat")));
        form.pressSalva();
        QCOMPARE(entries(out.path()), QStringList{QStringLiteral("giugno.dat")});
    }

    void salva_twice_replaces_with_the_second_press()
    {
        FilledWindow form;
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("report.txt"));
        {
            // The inner block ends this catcher before the second press, whose own catcher then
            // counts exactly one box.
            ModalCatcher catcher;
            catcher.answerFileDialog(path);
            form.pressSalva();
        }
        // One hour later, so the second report is stamped 13:05:09 and can be told apart from the
        // first.
        setClock(kPressed.addSecs(3600));
        {
            FileDialogProbe probe;
            ModalCatcher catcher;
            catcher.answerFileDialog(path);
            form.pressSalva();
            QCOMPARE(probe.replaceQuestions.size(), 1); // the dialog asks before replacing
            QCOMPARE(catcher.boxes().size(), 1);
            QCOMPARE(catcher.boxes().last().title, QStringLiteral("Salvataggio Completato"));
        }
        compareLines(QString::fromUtf8(readAll(path)), form.expected(QStringLiteral("15/07/2024 13:05:09")));
        QCOMPARE(entries(out.path()), QStringList{QStringLiteral("report.txt")});
    }

    // The clock jumps to 12:06:09 in Rome time when the dialog is shown, yet 12:05:09 is expected.
    // That holds only if the time is read before the dialog opens.
    void salva_stamps_the_moment_of_pressing()
    {
        FilledWindow form;
        QTemporaryDir out;
        FileDialogProbe probe;
        // The user takes a minute to choose the name.
        probe.onShow = [] { setClock(kPressed.addSecs(60)); };
        ModalCatcher catcher;
        catcher.answerFileDialog(out.filePath(QStringLiteral("report.txt")));
        form.pressSalva();
        compareLines(QString::fromUtf8(readAll(out.filePath(QStringLiteral("report.txt")))), form.expected(kPressedInRome));
    }

    void salva_without_time_zone_uses_local_time()
    {
        FilledWindow form;
        QTemporaryDir out;
        // A zone name that does not exist forces the fallback. The hour then stays at 10:05:09,
        // and the stamp carries a mark saying that the time is local.
        setClock(kPressed, QByteArrayLiteral("Europe/Nowhere"));
        ModalCatcher catcher;
        catcher.answerFileDialog(out.filePath(QStringLiteral("report.txt")));
        form.pressSalva();
        // main() makes local time UTC.
        compareLines(QString::fromUtf8(readAll(out.filePath(QStringLiteral("report.txt")))),
                     form.expected(QStringLiteral("15/07/2024 10:05:09 (Locale)")));
    }

    void failed_save_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("previousFile"); // an earlier report is at the target
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("disk full half-way over an earlier report") << "report.txt" << true << true;
        QTest::newRow("folder that is a file") << "file.txt/report.txt" << false << false;
        QTest::newRow("removed folder") << "removed/report.txt" << false << false;
        QTest::newRow("full device") << "full.txt" << false << false;
    }

    // Each row is run twice in the same folder, first through SALVA and then through a screen
    // report. Both must report one error and leave the folder as it was, so the second pass also
    // starts from the original state.
    void failed_save()
    {
        QFETCH(QString, target);
        QFETCH(bool, previousFile);
        QFETCH(bool, diskFull);

        FilledWindow form;
        QTemporaryDir out;
        // Known content, used to recognise that an existing file has not been touched.
        const QByteArray previous = "ORVIDA-KTRV-BLM-NOX\nthe report saved last week\n";
        writeBytes(out.filePath(QStringLiteral("file.txt")), previous);
        if (previousFile)
            writeBytes(out.filePath(target), previous);
        QVERIFY(QDir(out.path()).mkdir(QStringLiteral("removed")));
        QVERIFY(QDir(out.path()).rmdir(QStringLiteral("removed")));
        const bool device = target == QLatin1String("full.txt");
        // The helper returns the path of the node when it succeeds. Any other result means that
        // the system does not allow it, and the row is skipped instead of failed.
        if (device && fullDevice(out.path(), target) != out.filePath(target))
            QSKIP("cannot make a device node here");
        // Taken after all preparations, so the device node and the earlier report count as
        // belonging there.
        const QStringList before = entries(out.path());

        // Tests for the screen reports below use the same cases through their own dialog.
        for (int variant = 0; variant < 2; ++variant) {
            FileDialogProbe probe;
            ModalCatcher catcher;
            catcher.answerFileDialog(out.filePath(target));
            QDialog screenDialog;
            screenDialog.setObjectName(QStringLiteral("InfoDialog_Schermincl"));
            {
                // The limit ends with this block, before the results are read and checked. The
                // optional lets the other rows run without one.
                std::optional<FileSizeLimit> limit;
                if (diskFull) {
                    // Must stay smaller than either report, so that writing begins and then fails
                    // part-way.
                    limit.emplace(300);
                    QVERIFY(limit->ok());
                }
                if (variant == 0)
                    form.pressSalva();
                else
                    pressReport(&screenDialog, ScreenReportKind::Inclinata);
            }
            if (previousFile)
                QCOMPARE(probe.replaceQuestions.size(), 1);
            // Exactly one box, so an error cannot be followed by a success message.
            QCOMPARE(catcher.boxes().size(), 1);
            const auto &box = catcher.boxes().last();
            QCOMPARE(box.icon, QMessageBox::Critical);
            QCOMPARE(box.title, QStringLiteral("Errore di Salvataggio"));
            const QString intro = variant == 0
                ? QStringLiteral("Si è verificato un errore durante il salvataggio del file:\n")
                : QStringLiteral("Impossibile salvare il file:\n");
            QVERIFY2(box.text.startsWith(intro), qPrintable(box.text));
            // The reason depends on the system and its language, so it is only required to be
            // present.
            QVERIFY2(box.text.size() > intro.size(), "the system's reason follows");
            QCOMPARE(box.owner, variant == 0 ? QStringLiteral("Widget") : QStringLiteral("InfoDialog_Schermincl"));

            QCOMPARE(entries(out.path()), before);
            QCOMPARE(readAll(out.filePath(QStringLiteral("file.txt"))), previous);
            // A failed save must leave the earlier report complete, even though the user had
            // agreed to replace it.
            if (previousFile)
                QCOMPARE(readAll(out.filePath(target)), previous);
            // Saving must not have put an ordinary file in place of the device node.
            if (device)
                QVERIFY(isCharacterDevice(out.filePath(target)));
        }
    }

    void screen_report_data()
    {
        QTest::addColumn<ScreenReportKind>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("defaultName");
        // The file names do not follow the names of the kinds: Parallela is saved as Verticale and
        // Inclinata as Obliqua.
        QTest::newRow("parallel") << ScreenReportKind::Parallela << "Salva Report" << "Report_Schermatura_Verticale.txt";
        QTest::newRow("inclined") << ScreenReportKind::Inclinata << "Salva Report Obliquo"
                                  << "Report_Schermatura_Obliqua.txt";
        QTest::newRow("horizontal") << ScreenReportKind::Orizzontale << "Salva Report Orizzontale"
                                    << "Report_Schermatura_Orizzontale.txt";
    }

    void screen_report()
    {
        QFETCH(ScreenReportKind, kind);
        QFETCH(QString, caption);
        QFETCH(QString, defaultName);

        QTemporaryDir out;
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("InfoDialog_Scherm"));
        FileDialogProbe probe;
        // As for SALVA, the minute spent in the dialog must not show in the stamp, which is still
        // expected to be 12:05:09.
        probe.onShow = [] { setClock(kPressed.addSecs(60)); };
        ModalCatcher catcher;
        // Used as chosen: no extension is added.
        const QString path = out.filePath(QStringLiteral("dichiarazione"));
        catcher.answerFileDialog(path);
        pressReport(&dialog, kind);

        QCOMPARE(probe.seen.size(), 1);
        const auto &seen = probe.seen.first();
        QCOMPARE(seen.title, caption);
        QCOMPARE(seen.acceptMode, QFileDialog::AcceptSave);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(seen.filters, (QStringList{QStringLiteral("File di testo (*.txt)"), QStringLiteral("Tutti i file (*.*)")}));
        // This is where the dialog differs from the one of SALVA: with no default suffix, the name
        // chosen above stays without an extension.
        QCOMPARE(seen.defaultSuffix, QString());
        QCOMPARE(seen.directory, documents());
        QCOMPARE(seen.selected, QStringList{documents() + QLatin1Char('/') + defaultName});
        QCOMPARE(seen.parent, &dialog);

        QCOMPARE(catcher.boxes().size(), 1);
        const auto &box = catcher.boxes().first();
        QCOMPARE(box.icon, QMessageBox::Information);
        // The second word is in lower case here, while SALVA writes it with a capital. The
        // comparison is exact, so the two titles cannot be shared.
        QCOMPARE(box.title, QStringLiteral("Salvataggio completato"));
        QCOMPARE(box.text, QStringLiteral("Report salvato con successo in:\n") + path);
        QCOMPARE(box.owner, QStringLiteral("InfoDialog_Scherm"));

        QCOMPARE(entries(out.path()), QStringList{QStringLiteral("dichiarazione")});
        const QByteArray bytes = readAll(path);
        QVERIFY(!bytes.startsWith("\xef\xbb\xbf"));
        QVERIFY(bytes.contains("| Vetro doppio chiaro con rivestimento a bassa emissivit\xc3\xa0\n"));
        compareLines(QString::fromUtf8(bytes), expectedScreen(screenOf(kind), screenValues(kind), kPressedInRome));
        QVERIFY(entries(documents()).isEmpty());
    }

    void screen_report_cancelled_writes_nothing()
    {
        QTemporaryDir out;
        QDialog dialog;
        ModalCatcher catcher;
        catcher.answerFileDialog(QString());
        pressReport(&dialog, ScreenReportKind::Parallela);
        // Each entry joins the dialog's class and its title. The single entry shows that the file
        // dialog was opened and that nothing followed the cancel.
        QCOMPARE(catcher.dialogsSeen(), QStringList{QStringLiteral("QFileDialog:Salva Report")});
        QVERIFY(catcher.boxes().isEmpty());
        QVERIFY(entries(documents()).isEmpty());
    }

    void screen_report_saved_twice_keeps_the_second()
    {
        QTemporaryDir out;
        QDialog dialog;
        const QString path = out.filePath(QStringLiteral("Report_Schermatura_Orizzontale.txt"));
        // The old file must be longer than the new report, so that any part of it left behind
        // would appear as extra text in the comparison.
        writeBytes(path, QByteArray(4000, 'x'));
        FileDialogProbe probe;
        ModalCatcher catcher;
        catcher.answerFileDialog(path);
        pressReport(&dialog, ScreenReportKind::Orizzontale);
        QCOMPARE(probe.replaceQuestions.size(), 1);
        QCOMPARE(catcher.boxes().size(), 1);
        QCOMPARE(catcher.boxes().last().title, QStringLiteral("Salvataggio completato"));
        compareLines(QString::fromUtf8(readAll(path)),
                     expectedScreen(Screen::Orizzontale, screenValues(ScreenReportKind::Orizzontale), kPressedInRome));
    }
};

int main(int argc, char **argv)
{
    // A home of its own, so the documents folder is never the user's; local time is UTC.
    QTemporaryDir home;
    // Set before the first path lookup and before the QApplication is created. The temporary home
    // is declared first, so it is removed only after the application and the tests are gone.
    qputenv("HOME", QFile::encodeName(home.path()));
    // Either variable, if inherited from the user's session, could lead the lookup out of the
    // temporary home.
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DOCUMENTS_DIR");
    qputenv("TZ", "UTC");
    // Makes the C library take up the new TZ value; the test of the local time fallback relies on
    // it.
    tzset();
    QStandardPaths::setTestModeEnabled(true);
    kelvaro_init_resources();
    QApplication app(argc, argv);
    TestReportWindows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_report_windows.moc"
