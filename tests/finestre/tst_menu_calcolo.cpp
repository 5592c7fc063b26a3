// The menu "Calcolo" of the main window (the details of the last CALCOLA, its chart, the saving
// report as PDF and print) and the PDF and STAMPA buttons of the screen dialogs.
#include "comuni/resources.h"
#include "database.h"
#include "finestra/widget.h"
#include "fixture.h"
#include "modalcatcher.h"
#include "report.h"
#include "schermi/infodialog_Schermincl.h"
#include "schermi/infodialog_Schermoriz.h"
#include "schermi/infodialog_Schermvert.h"
#include "calcolo_fixture.h"
#include "pdf_testo.h"
#include "report_expected.h"
#include "ui_infodialog_Schermincl.h"
#include "ui_infodialog_Schermoriz.h"
#include "ui_infodialog_Schermvert.h"
#include "ui_widget.h"

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCryptographicHash>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>

using namespace report_expected;
using kelvaro::calcolo::Month;

namespace {

// One set of inputs for the main form, kept as the text a user would pick or type. The glazing is
// the exception: it is an index into kFixtureGlazings, so a change in that list's order changes
// what each entry means.
struct Entry {
    QString province;
    int glazing = 0;
    QString exposure;
    QString tilt;
    bool inclined = false;
    QString eer;
    QString area;
    QString gtot;
};

// Picks the lists first, then the tilt, and types the three numbers last. The tilted-surface box
// is only ever ticked here, not cleared, so the function expects a window whose form is still in
// its initial state.
void fill(Widget &window, const Entry &entry)
{
    Ui::Widget *ui = window.form();
    ui->comboBox_Prov->setCurrentText(entry.province);
    ui->comboBox_tipovetro->setCurrentText(kFixtureGlazings.value(entry.glazing));
    ui->comboBox_esposizionesupvetr->setCurrentText(entry.exposure);
    // The box is ticked before the angle is written, so whatever ticking it does to the angle
    // field, the entry's own tilt is the last value put there.
    if (entry.inclined)
        ui->checkBox_superficieinclinataang->setChecked(true);
    ui->lineEdit_angolosupinclinata->setText(entry.tilt);
    // These fields get real key events, which pass through validators and emit textEdited, as
    // setText does not. Typing inserts at the cursor, so the field is cleared first; otherwise
    // "2.00" would be added to the text already there.
    for (auto [field, text] : {std::pair{ui->lineEdit_EER, entry.eer}, std::pair{ui->lineEdit_SUP, entry.area},
                               std::pair{ui->lineEdit_gtotmain, entry.gtot}}) {
        field->clear();
        QTest::keyClicks(field, text);
    }
}

// The default case: a vertical window (90 degrees) facing south, with the tilted-surface box left
// alone. Calcolato uses it when a test gives no entry, and it is also row 0 of the details test.
const Entry kSud{QStringLiteral("PA"),
                 1,
                 QStringLiteral("SUD"),
                 QStringLiteral("90.00"),
                 false,
                 QStringLiteral("2.00"),
                 QStringLiteral("4.00"),
                 QStringLiteral("0.20")};

// Searches the window's whole object tree by object name and gives null when nothing matches.
// Callers use the pointer at once, so a name passed here must be the one set in the form.
QAction *azione(QWidget &window, const char *nome)
{
    return window.findChild<QAction *>(QString::fromLatin1(nome));
}

// The main window on the calculation fixture, shown, with the form filled and CALCOLA pressed.
struct Calcolato {
    // Members are destroyed in reverse order, so the window goes first and the fixture directory
    // with its database outlives it. Swapping the two declarations would remove the directory
    // under a live window.
    FixtureDir dir;
    std::unique_ptr<Widget> window;

    explicit Calcolato(const Entry &entry = kSud)
    {
        // The database is written before the window is built, so it is in place for whatever the
        // window reads while it is constructed. The tests that build a Widget themselves keep the
        // same order.
        dir.writeDatabase(calcoloFixtureSql());
        window = std::make_unique<Widget>();
        // The export test compares the owner of the message box with this name, so the two must
        // change together.
        window->setObjectName(QStringLiteral("Widget"));
        window->show();
        // A constructor cannot report a QtTest failure as a test function does, so a window that
        // is not exposed in time only leaves a warning in the log, and the test goes on.
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("window not exposed");
        // This catcher lives only as long as the constructor. It takes the dialogs raised while
        // filling in and calculating, and prints message boxes as warnings, so the catcher a test
        // creates later counts only what that test causes.
        ModalCatcher catcher;
        fill(*window, entry);
        QTest::mouseClick(window->form()->pushButton_CALCOLAMAIN, Qt::LeftButton);
        ModalCatcher::drainEvents();
        for (const auto &box : catcher.boxes())
            qWarning("CALCOLA: %s", qPrintable(box.text));
    }
};

// The core's own result for the form the window shows, on the same database.
kelvaro::calcolo::Saving calcoloDelCore(const Widget &window)
{
    const auto connection = kelvaro::db::openReference(kelvaro::db::kReferencePath);
    // QVERIFY works by returning from a void function, which this one is not. A failure therefore
    // ends the whole run with qFatal: without the core's result there is nothing to compare the
    // window with.
    if (!connection)
        qFatal("fixture database: %s", qPrintable(connection.error().detail));
    const auto saving = kelvaro::calcolo::calculate(window.modulo(), *connection);
    if (!saving)
        qFatal("core calculation: %s", qPrintable(saving.error().detail));
    return *saving;
}

// Each monthly term of kelvaro-calcolo --dettagli and where the core keeps it; an empty value
// when the month has no such term.
using Lettura = std::function<std::optional<double>(const Month &)>;
// Maps the name of each term to a function that reads it from a Month. The details test looks up
// each table row here and requires equal counts, so a term added to the dialog must be added here
// too, or the test fails.
const std::map<QString, Lettura> &terminiAttesi()
{
    // Reads a field of Month itself, but only if the month has radiation terms. With m.radiation
    // false, the reader for "Kd" returns nullopt, and the dialog is then expected to show a dash
    // instead of a number.
    const auto conRm = [](double Month::*campo) {
        return Lettura([campo](const Month &m) { return m.radiation ? std::optional(m.*campo) : std::nullopt; });
    };
    // Same condition as conRm, but the field is one level deeper, in the month's rm member, so it
    // needs a pointer to a member of another type.
    const auto rm = [](double kelvaro::MonthlyRadiation::*campo) {
        return Lettura([campo](const Month &m) { return m.radiation ? std::optional(m.rm.*campo) : std::nullopt; });
    };
    // For terms that exist in every month: the plain double returned here becomes a filled
    // optional when the reader is called through Lettura.
    const auto sempre = [](double Month::*campo) { return Lettura([campo](const Month &m) { return m.*campo; }); };
    // Built on the first call and kept for the whole run. The readers outlive the helper lambdas
    // above because each one holds its own copy of the member pointer.
    static const std::map<QString, Lettura> termini{
        {QStringLiteral("irradiazione_orizzontale_mj_m2"), sempre(&Month::horizontalMJ)},
        {QStringLiteral("Rm"), rm(&kelvaro::MonthlyRadiation::Rm)},
        {QStringLiteral("Rb"), rm(&kelvaro::MonthlyRadiation::Rb)},
        {QStringLiteral("omega1_rad"), rm(&kelvaro::MonthlyRadiation::omega1)},
        {QStringLiteral("omega2_rad"), rm(&kelvaro::MonthlyRadiation::omega2)},
        {QStringLiteral("declinazione_gradi"), conRm(&Month::declination)},
        {QStringLiteral("angolo_orario_tramonto_gradi"), conRm(&Month::sunsetHourAngle)},
        {QStringLiteral("Kd"), conRm(&Month::diffuseShare)},
        {QStringLiteral("irradiazione_mj_m2"), sempre(&Month::irradiationMJ)},
        {QStringLiteral("irradiazione_kwh_m2"), sempre(&Month::irradiationKWh)},
        {QStringLiteral("f_sh"), sempre(&Month::fsh)},
        {QStringLiteral("F"), sempre(&Month::F)},
        {QStringLiteral("F_w"), sempre(&Month::fw)},
        {QStringLiteral("FobH"), sempre(&Month::fobH)},
        {QStringLiteral("FobV"), sempre(&Month::fobV)},
        {QStringLiteral("FobO"), sempre(&Month::fobO)},
        {QStringLiteral("F_sh_ob"), sempre(&Month::fshOb)},
        {QStringLiteral("area_captante_m2"), sempre(&Month::collectingArea)},
        {QStringLiteral("apporto_con_schermatura_kwh"), sempre(&Month::gainShaded)},
        {QStringLiteral("apporto_senza_schermatura_kwh"), sempre(&Month::gainUnshaded)},
        {QStringLiteral("riduzione_apporto_kwh"), sempre(&Month::reduction)},
        {QStringLiteral("risparmio_kwh"), sempre(&Month::saving)},
    };
    return termini;
}

// What the details dialog showed, read while it was open.
struct Visto {
    // Stays false if no dialog came up, or if the one that did has another name, so a test can
    // tell a dialog that was not opened from one that was empty.
    bool aperto = false;
    bool modale = false;
    QStringList intestazioni;
    QList<QStringList> testi;        // per row: every column's text
    QList<QList<QVariant>> valori;   // per row: the stored value of June, July, August, summer
    QMap<QString, QString> generali; // label_<name> → text
    QString dichiarati;
    QString serie;
    QStringList insiemi;
    QList<QList<double>> altezze;
    QStringList categorie;
};

// The dialog is read from inside: the handler is registered first, then the action is triggered,
// and the handler runs while the dialog is open. It copies everything into visto, because the
// widgets may be gone once trigger() returns.
Visto apriDettagli(Widget &window)
{
    Visto visto;
    ModalCatcher catcher;
    catcher.handleDialog([&visto](QWidget *w) {
        visto.aperto = w->objectName() == QLatin1String("DialogoDettagli");
        visto.modale = w->isModal();
        if (auto *table = w->findChild<QTableWidget *>(QStringLiteral("tableWidget_Dettagli"))) {
            for (int c = 0; c < table->columnCount(); ++c)
                visto.intestazioni << table->horizontalHeaderItem(c)->text();
            for (int r = 0; r < table->rowCount(); ++r) {
                QStringList testi;
                QList<QVariant> valori;
                for (int c = 0; c < table->columnCount(); ++c) {
                    // QTableWidget returns null for a cell that was never given an item. Such a
                    // cell is recorded as empty text, and below as an invalid value, so each row
                    // keeps its full length and the column indexes stay right.
                    testi << (table->item(r, c) ? table->item(r, c)->text() : QString());
                    // Columns 0 to 2 hold the description, the term and the unit, so only later
                    // columns carry values. The stored index is the column less 3: June in column
                    // 3 becomes 0, and the summer in column 6 becomes 3.
                    if (c >= 3)
                        valori << (table->item(r, c) ? table->item(r, c)->data(Qt::UserRole) : QVariant());
                }
                visto.testi << testi;
                visto.valori << valori;
            }
        }
        // Collects the labels by name without their six-character prefix, so label_latitudine is
        // found under "latitudine". A label missing from the dialog later reads as an empty
        // string, which fails the comparison instead of crashing.
        for (QLabel *label : w->findChildren<QLabel *>())
            if (label->objectName().startsWith(QLatin1String("label_")))
                visto.generali.insert(label->objectName().mid(6), label->text());
        visto.dichiarati = visto.generali.value(QStringLiteral("ValoriDichiarati"));
        if (auto *view = w->findChild<QChartView *>(QStringLiteral("chartView_Apporti"))) {
            // A chart can hold series of several kinds; those that are not bars are passed over.
            // The sets keep the order of the series, which the chart test relies on to tell the
            // two kinds of gain apart.
            for (QAbstractSeries *series : view->chart()->series()) {
                auto *bars = qobject_cast<QBarSeries *>(series);
                if (!bars)
                    continue;
                visto.serie = bars->name();
                for (QBarSet *set : bars->barSets()) {
                    visto.insiemi << set->label();
                    QList<double> h;
                    for (int i = 0; i < set->count(); ++i)
                        h << set->at(i);
                    visto.altezze << h;
                }
                // The month names belong to the category axis, not to the bars. The series may
                // also be attached to a value axis, which the cast filters out.
                for (QAbstractAxis *axis : bars->attachedAxes())
                    if (auto *categorie = qobject_cast<QBarCategoryAxis *>(axis))
                        visto.categorie = categorie->categories();
            }
        }
        // Closing the dialog ends its event loop and lets the trigger() call below return, so this
        // must stay the last step, after the widgets have been read.
        qobject_cast<QDialog *>(w)->reject();
    });
    // The result is returned straight after this call, so it relies on the action blocking until
    // the dialog is closed. With a dialog that did not block, visto could be returned before it
    // was filled.
    azione(window, "action_Dettagli")->trigger();
    return visto;
}

// On Linux this folder follows HOME, which main() points at a temporary directory before the
// application starts, so the user's own documents are not touched.
QString documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// The footer naming the fixture's database, with these bytes (by default, its bytes now).
QString pieAtteso(const FixtureDir &dir, const std::optional<QByteArray> &bytes = std::nullopt)
{
    // The second argument lets a test ask for the footer of an earlier state of the file: the
    // bytes are given, while the path is still the present one. Only the first 12 hex digits of
    // the hash are used, that is 6 of its 32 bytes.
    const QByteArray hash =
        QCryptographicHash::hash(bytes.value_or(dir.databaseBytes()), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("Database: %1, SHA-256 %2")
        .arg(QFileInfo(dir.filePath(QStringLiteral("data.sqlite"))).absoluteFilePath(),
             QString::fromLatin1(hash.left(12)));
}

// Pins the report time so that texts can be compared exactly. 10:05:09 UTC on 15 July is 12:05:09
// in Rome, where summer time is two hours ahead; the print test expects that second form.
void setClock()
{
    reportClock().now = [] { return QDateTime(QDate(2024, 7, 15), QTime(10, 5, 9), Qt::UTC); };
    reportClock().zoneId = QByteArrayLiteral("Europe/Rome");
}

// One screen dialog with its result computed, seen through the buttons the tests press.
struct Schermo {
    // The dialog is owned here, while the pointers below refer to widgets that belong to it and
    // die with it. Moving a Schermo is harmless to them, since the dialog itself stays where it is
    // on the heap.
    std::unique_ptr<QDialog> dialog;
    QComboBox *opacita = nullptr;
    QPushButton *calcola = nullptr, *pulisci = nullptr, *report = nullptr, *pdf = nullptr, *stampa = nullptr;
    ScreenReportKind kind = ScreenReportKind::Parallela;
};

// Builds the dialog for the given name, and any name other than the first two gives the horizontal
// one. The opacity is left for the test to choose. The dialog receives target by reference, so
// callers declare target before the Schermo, and it is destroyed after the dialog.
Schermo apriSchermo(const QString &nome, QLineEdit &target)
{
    Schermo s;
    if (nome == QLatin1String("parallela")) {
        // The concrete type is needed for the setup calls and for form(), which are not part of
        // QDialog. Ownership passes to the unique_ptr in the assignment below.
        auto *d = new InfoDialog_Schermvert(target);
        d->imposta_tipo_vetro(QStringLiteral("Vetro doppio chiaro"));
        auto *ui = d->form();
        ui->comboBox_coloreschervert->setCurrentText(QStringLiteral("bianco"));
        ui->comboBox_posizioneschervert->setCurrentText(QStringLiteral("Esterna"));
        // The values must follow the order of the members of Schermo: opacity, calculate, clear,
        // report, PDF, print. The five buttons share one type, so the compiler would accept two of
        // them swapped and the tests would press the wrong one.
        s = {std::unique_ptr<QDialog>(d),     ui->comboBox_opacschervert,     ui->pushButton_CALCOLAGTOTschervert,
             ui->pushButton_PULISCIschervert, ui->pushButton_REPORTschervert, ui->pushButton_PDFschervert,
             ui->pushButton_STAMPAschervert,  ScreenReportKind::Parallela};
    } else if (nome == QLatin1String("inclinata")) {
        auto *d = new InfoDialog_Schermincl(target);
        d->imposta_vetro_esposizione(QStringLiteral("Vetro doppio chiaro"), QStringLiteral("SUD"));
        auto *ui = d->form();
        s = {std::unique_ptr<QDialog>(d),    ui->comboBox_opacscherincl,     ui->pushButton_CALCOLAGTOTscherincl,
             ui->pushButton_PULISCIschrincl, ui->pushButton_REPORTscherincl, ui->pushButton_PDFscherincl,
             ui->pushButton_STAMPAscherincl, ScreenReportKind::Inclinata};
    } else {
        auto *d = new InfoDialog_Schermoriz(target);
        d->imposta_vetro_esposizione(QStringLiteral("Vetro doppio chiaro"), QStringLiteral("SUD"));
        auto *ui = d->form();
        s = {std::unique_ptr<QDialog>(d),     ui->comboBox_opacscheroriz,     ui->pushButton_CALCOLAGTOTscheroriz,
             ui->pushButton_PULISCIscheroriz, ui->pushButton_REPORTscheroriz, ui->pushButton_PDFscheroriz,
             ui->pushButton_STAMPAscheroriz,  ScreenReportKind::Orizzontale};
    }
    // The declaration test checks that the message box belongs to a window of this name, whichever
    // of the three dialogs is in use.
    s.dialog->setObjectName(QStringLiteral("DialogoSchermo"));
    return s;
}

// The tables the screen dialogs need, without those of the main calculation. "Opaco" and
// "Trasparente medio" stand in both opacity tables, so the same test steps work for the three
// dialogs; "Molto trasparente" is only in Opacita.
const QString kSchermiSql = QStringLiteral(R"sql(
CREATE TABLE Opacitainclinate (Opacitainclinate TEXT);
INSERT INTO Opacitainclinate VALUES ('Opaco'), ('Trasparente medio'), ('Seleziona');
CREATE TABLE Opacita (Opacita TEXT);
INSERT INTO Opacita VALUES ('Opaco'), ('Trasparente medio'), ('Molto trasparente'), ('Seleziona');
CREATE TABLE Colore (Coloreschermatura TEXT);
INSERT INTO Colore VALUES ('bianco'), ('pastello'), ('scuro'), ('nero'), ('Seleziona');
CREATE TABLE Posizione_scherm (Posizione TEXT);
INSERT INTO Posizione_scherm VALUES ('Esterna'), ('Interna'), ('Seleziona');
CREATE TABLE TABVETROPARAM (Ug, g);
INSERT INTO TABVETROPARAM VALUES (5.7, 0.85), (2.8, 0.75), (1.1, 0.6), (0.6, 0.5);
)sql");

// How a file dialog is set up when it is shown, before the catcher answers it.
class DialogoFileVisto final : public QObject {
public:
    // The filter sits on the application object and so sees the events of every widget, including
    // a file dialog created later inside the code under test. It needs a running QApplication and
    // must exist before the dialog is shown.
    DialogoFileVisto() { qApp->installEventFilter(this); }
    ~DialogoFileVisto() override { qApp->removeEventFilter(this); }

    bool visto = false;
    QFileDialog::AcceptMode modo = QFileDialog::AcceptOpen;
    QString suffisso, cartella;
    QStringList filtri, scelti;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The settings are copied at the Show event, when the caller has finished setting the
        // dialog up and before anyone has answered it. Later, selectedFiles() could hold the
        // answer instead of the suggested name.
        if (event->type() == QEvent::Show)
            if (auto *dialog = qobject_cast<QFileDialog *>(watched)) {
                visto = true;
                modo = dialog->acceptMode();
                suffisso = dialog->defaultSuffix();
                cartella = dialog->directory().absolutePath();
                filtri = dialog->nameFilters();
                scelti = dialog->selectedFiles();
            }
        // The event is passed on, so the probe only watches and the dialog appears as usual.
        return false;
    }
};

} // namespace

// QtTest runs each private slot as a test, once per row when a slot of the same name ending in
// _data supplies rows. Tests share only the report clock and the temporary home; each builds its
// own database, so they can run singly or in another order.
class TestMenuCalcolo final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Numbers must be written with a point: the entries are typed as "2.00", and the details
        // test looks for "." to count decimals.
        QLocale::setDefault(QLocale::c());
        // The reports give their time in this zone. Skipping in initTestCase skips the whole
        // class, which is better than wrong hours in tests that are about something else.
        if (!QTimeZone(QByteArrayLiteral("Europe/Rome")).isValid())
            QSKIP("no time-zone data on this system");
        // The temporary home starts empty, so the documents folder has to be made before a file
        // dialog can open on it.
        QVERIFY(QDir().mkpath(documents()));
    }
    void init() { setClock(); }
    // Runs after each test, and after each data row, so the pinned time does not outlast the test
    // that needed it. init() sets it again for the next one.
    void cleanup() { reportClock() = Clock(); }

    // The menu bar sits above the form, outside its scroll area, and the form's grid keeps its rows.
    void menus_above_the_form()
    {
        FixtureDir dir;
        dir.writeDatabase(calcoloFixtureSql());
        Widget window;
        // A layout holds its menu bar apart from its grid cells. Had the bar been placed in a row
        // of its own, this count would have grown.
        QCOMPARE(window.form()->gridLayout->rowCount(), 19);
        QVERIFY(window.layout());
        auto *bar = qobject_cast<QMenuBar *>(window.layout()->menuBar());
        QVERIFY(bar);
        QStringList menus;
        // Entries are compared in order, so moving a menu fails the test as much as removing one.
        // Each entry of the bar must open a menu, since its name is read directly.
        for (QAction *a : bar->actions())
            menus << a->menu()->objectName();
        QCOMPARE(menus, (QStringList{QStringLiteral("menu_File"), QStringLiteral("menu_Edificio"),
                                     QStringLiteral("menu_Calcolo"), QStringLiteral("menu_Guida")}));
        QStringList calcolo;
        for (QAction *a : bar->findChild<QMenu *>(QStringLiteral("menu_Calcolo"))->actions())
            if (!a->isSeparator())
                calcolo << a->objectName();
        QCOMPARE(calcolo, (QStringList{QStringLiteral("action_Dettagli"), QStringLiteral("action_EsportaPdf"),
                                       QStringLiteral("action_Stampa")}));
        QCOMPARE(azione(window, "action_Guida")->shortcut(), QKeySequence(QKeySequence::HelpContents));
        // No CALCOLA has run in this window, so these two entries are shown to be available
        // without a result.
        QVERIFY(azione(window, "action_Guida")->isEnabled());
        QVERIFY(azione(window, "action_Informazioni")->isEnabled());
    }

    // Details, PDF and print stand exactly while SALVA does, whatever turns SALVA off.
    void calcolo_entries_follow_salva_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("EER typed") << "eer";
        QTest::newRow("another province") << "province";
        QTest::newRow("another glazing") << "glazing";
        QTest::newRow("fixed elements declared") << "elements";
        QTest::newRow("PULISCI") << "pulisci";
    }
    void calcolo_entries_follow_salva()
    {
        QFETCH(QString, change);
        Calcolato c;
        Widget &window = *c.window;
        Ui::Widget *ui = window.form();
        const QList<QAction *> entries{azione(window, "action_Dettagli"), azione(window, "action_EsportaPdf"),
                                       azione(window, "action_Stampa")};
        // The starting state is checked before the change. Otherwise a CALCOLA that had failed
        // would leave everything disabled, and the checks at the end would pass without proving
        // anything.
        QVERIFY(ui->pushButton_SALVAMAIN->isEnabled());
        for (QAction *a : entries)
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY(window.ultimoCalcolo().has_value());

        ModalCatcher catcher;
        if (change == QLatin1String("eer")) {
            ui->lineEdit_EER->setFocus();
            // With the old text selected, the typed 3 replaces "2.00"; without the selection it
            // would be inserted next to it.
            ui->lineEdit_EER->selectAll();
            QTest::keyClicks(ui->lineEdit_EER, QStringLiteral("3"));
        } else if (change == QLatin1String("province"))
            ui->comboBox_Prov->setCurrentText(QStringLiteral("AQ"));
        else if (change == QLatin1String("glazing"))
            ui->comboBox_tipovetro->setCurrentText(kFixtureGlazings.value(2));
        else if (change == QLatin1String("elements"))
            ui->radioButton_SIPRESENAAGGOSTR->setChecked(true);
        else
            QTest::mouseClick(ui->pushButton_PULISCIMAIN, Qt::LeftButton);
        ModalCatcher::drainEvents();

        QVERIFY(!ui->pushButton_SALVAMAIN->isEnabled());
        for (QAction *a : entries)
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        // The stored result must go together with the buttons, so that no details or report can be
        // made from figures that no longer match the form.
        QVERIFY(!window.ultimoCalcolo().has_value());
    }

    void nothing_before_calcola()
    {
        FixtureDir dir;
        dir.writeDatabase(calcoloFixtureSql());
        Widget window;
        for (const char *nome : {"action_Dettagli", "action_EsportaPdf", "action_Stampa"})
            QVERIFY2(!azione(window, nome)->isEnabled(), nome);
        QVERIFY(!window.ultimoCalcolo().has_value());
    }

    // Each term shown is the core's own for the same form, with its name, in every month.
    void dettagli_show_the_core_terms_data()
    {
        // The column holds an index into the array of entries in the test below, so the two lists
        // must keep the same order. They cover tilts of 90, 0 and 75 degrees, and only the last
        // one ticks the tilted-surface box.
        QTest::addColumn<int>("which");
        QTest::newRow("vertical south") << 0;
        QTest::newRow("horizontal") << 1;
        QTest::newRow("tilted east 75") << 2;
    }
    void dettagli_show_the_core_terms()
    {
        QFETCH(int, which);
        const Entry entries[] = {kSud,
                                 {QStringLiteral("AQ"), 0, QStringLiteral("P-ORIZZONTALE"), QStringLiteral("0.00"),
                                  false, QStringLiteral("3.20"), QStringLiteral("2.50"), QStringLiteral("0.35")},
                                 {QStringLiteral("PA"), 2, QStringLiteral("EST"), QStringLiteral("75.00"), true,
                                  QStringLiteral("1.50"), QStringLiteral("3.75"), QStringLiteral("0.22")}};
        Calcolato c(entries[which]);
        // The expected figures come from the form as it stands after CALCOLA and not from the
        // entry, so both sides start from the same inputs.
        const kelvaro::calcolo::Saving atteso = calcoloDelCore(*c.window);
        const Visto visto = apriDettagli(*c.window);

        QVERIFY(visto.aperto);
        QVERIFY(visto.modale);
        QCOMPARE(visto.intestazioni,
                 (QStringList{QStringLiteral("Grandezza"), QStringLiteral("Termine"), QStringLiteral("Unità"),
                              QStringLiteral("Giugno"), QStringLiteral("Luglio"), QStringLiteral("Agosto"),
                              QStringLiteral("Estate")}));
        const auto &termini = terminiAttesi();
        // This count and the one after the loop together prove that each term appears exactly
        // once. With 22 terms, a table that repeats one and leaves out another still has 22 rows,
        // but only 21 different names.
        QCOMPARE(visto.testi.size(), qsizetype(termini.size()));
        QSet<QString> visti;
        for (int r = 0; r < visto.testi.size(); ++r) {
            const QString nome = visto.testi[r][1];
            const auto it = termini.find(nome);
            QVERIFY2(it != termini.end(), qPrintable(nome));
            visti.insert(nome);
            QVERIFY2(!visto.testi[r][0].isEmpty(), qPrintable(nome));
            for (int m = 0; m < 3; ++m) {
                // The month index is used three ways: months[m] in the core's result, valori[r][m]
                // in the stored values and column 3 + m in the texts. For July, m is 1 and the
                // text is in column 4.
                const std::optional<double> valore = it->second(atteso.months[std::size_t(m)]);
                const QVariant mostrato = visto.valori[r][m];
                const QString testo = visto.testi[r][3 + m];
                // A month without the term must have neither a stored value nor a number on
                // screen. A zero here would read as a calculated result.
                if (!valore) {
                    QVERIFY2(!mostrato.isValid(), qPrintable(nome));
                    QCOMPARE(testo, QStringLiteral("—"));
                    continue;
                }
                QVERIFY2(mostrato.isValid(), qPrintable(nome));
                QCOMPARE(mostrato.toDouble(), *valore);
                // The text is the value rounded, never another number.
                const int decimali = int(testo.size() - testo.indexOf(QLatin1Char('.')) - 1);
                // For "12.34" the size is 5 and the point is at 2, which gives 2 decimals and a
                // tolerance of 0.005. A value of 12.3449 passes and 12.346 does not. The added
                // 1e-12 absorbs floating-point error when a value lies exactly halfway.
                QVERIFY2(decimali >= 2
                             && std::abs(testo.toDouble() - *valore) <= 0.5 * std::pow(10.0, -decimali) + 1e-12,
                         qPrintable(nome + QStringLiteral(": ") + testo));
            }
        }
        QCOMPARE(visti.size(), qsizetype(termini.size()));

        // Finds a row by its term, so the checks below do not depend on the order of the table.
        // The loop above has already proved that each name is present, so -1 is not used as an
        // index.
        const auto riga = [&](const QString &nome) {
            for (int r = 0; r < visto.testi.size(); ++r)
                if (visto.testi[r][1] == nome)
                    return r;
            return -1;
        };
        // Index 3 is the summer column, where the two energy totals must equal the sums kept by
        // the core.
        QCOMPARE(visto.valori[riga(QStringLiteral("riduzione_apporto_kwh"))][3].toDouble(), atteso.reductionTotal);
        QCOMPARE(visto.valori[riga(QStringLiteral("risparmio_kwh"))][3].toDouble(), atteso.savingTotal);
        // A monthly factor has no seasonal total, so its summer cell must carry no stored value.
        QVERIFY(!visto.valori[riga(QStringLiteral("F"))][3].isValid());
        // The declared figures are compared as text with those the main window holds, so the
        // dialog cannot round them differently from the form.
        QVERIFY(visto.dichiarati.contains(c.window->riduzioneApportoTermico() + QStringLiteral(" kWh/anno")));
        QVERIFY(visto.dichiarati.contains(c.window->form()->lineEdit_Risparmio->text() + QStringLiteral(" kWh/anno")));
        QCOMPARE(visto.generali.value(QStringLiteral("colonna_fsh")), atteso.columns.fshName);
        QCOMPARE(visto.generali.value(QStringLiteral("tabella_fw")), atteso.fwTable.name);
        // One decimal is expected: a latitude of 38.12 would read "38.1°".
        QCOMPARE(visto.generali.value(QStringLiteral("latitudine")),
                 QString::number(atteso.latitude, 'f', 1) + QStringLiteral("°"));
        QCOMPARE(visto.generali.value(QStringLiteral("Database")), pieAtteso(c.dir));
    }

    void chart_of_the_monthly_gains()
    {
        Calcolato c;
        const kelvaro::calcolo::Saving atteso = calcoloDelCore(*c.window);
        const Visto visto = apriDettagli(*c.window);
        QCOMPARE(visto.serie, QStringLiteral("Apporti solari mensili"));
        QCOMPARE(visto.insiemi, (QStringList{QStringLiteral("Senza schermatura"), QStringLiteral("Con schermatura")}));
        QCOMPARE(visto.categorie,
                 (QStringList{QStringLiteral("Giugno"), QStringLiteral("Luglio"), QStringLiteral("Agosto")}));
        QCOMPARE(visto.altezze.size(), 2);
        for (int m = 0; m < 3; ++m) {
            // Set 0 is the gain without the screen and set 1 the gain with it, as the names
            // checked above fix. value(m) gives 0 for a missing bar, so a short set fails the
            // comparison instead of reading out of range.
            QCOMPARE(visto.altezze[0].value(m), atteso.months[std::size_t(m)].gainUnshaded);
            QCOMPARE(visto.altezze[1].value(m), atteso.months[std::size_t(m)].gainShaded);
            // A device lowers the gain: the chart shows it.
            QVERIFY(visto.altezze[1].value(m) < visto.altezze[0].value(m));
        }
    }

    // The PDF holds the lines SALVA writes, and names the database the figure came from.
    void esporta_pdf_holds_the_saved_report()
    {
        // Saves the same result twice, as text with SALVA and then as PDF, and uses the text file
        // as the expected content of the PDF. The pinned clock gives both the same time, so their
        // lines can match.
        Calcolato c;
        QTemporaryDir out;
        ModalCatcher catcher;
        catcher.answerFileDialog(out.filePath(QStringLiteral("dichiarazione.txt")));
        QTest::mouseClick(c.window->form()->pushButton_SALVAMAIN, Qt::LeftButton);
        // The answer is set again before the second dialog, this time without an extension, to see
        // what the export makes of a bare name.
        catcher.answerFileDialog(out.filePath(QStringLiteral("dichiarazione")));
        azione(*c.window, "action_EsportaPdf")->trigger();

        QCOMPARE(catcher.dialogsSeen(),
                 (QStringList{QStringLiteral("QFileDialog:Salva Report"), QStringLiteral("QFileDialog:Esporta PDF")}));
        QCOMPARE(catcher.boxes().size(), 2);
        const auto &box = catcher.boxes().last();
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.title, QStringLiteral("Salvataggio Completato"));
        QCOMPARE(box.owner, QStringLiteral("Widget"));
        // The name without extension gets ".pdf".
        const QString pdf = out.filePath(QStringLiteral("dichiarazione.pdf"));
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(readAll(pdf).left(5), QByteArray("%PDF-"));

        const QString testo = QString::fromUtf8(readAll(out.filePath(QStringLiteral("dichiarazione.txt"))));
        const auto parole = pdf_testo::parole(pdf);
        // The helper returns an empty string when the words of the PDF stand where the text has
        // them, and otherwise a description, which becomes the failure message.
        const QString fuoriPosto = pdf_testo::verificaPosizioni(parole, 1, testo, pdf_testo::colonna(parole));
        QVERIFY2(fuoriPosto.isEmpty(), qPrintable(fuoriPosto));
        QVERIFY(pdf_testo::posizioneReport(pdf_testo::pagine(pdf).value(0), pdf_testo::righeReport(testo)) >= 0);
        const QStringList semplici = pdf_testo::righeSemplici(pdf).value(0);
        QCOMPARE(semplici.first(), QStringLiteral("ORVIDA-KTRV-BLM-NOX")); // no project, no heading
        // The footer is expected as the last line of the page, with the page number joined to it;
        // "1 di 1" also shows that the report fits on one page.
        QCOMPARE(semplici.last(), pieAtteso(c.dir) + QStringLiteral(" Pagina 1 di 1"));
    }

    // The footer names the database CALCOLA read, even when the file has been rebuilt since.
    void documents_name_the_database_the_figure_came_from()
    {
        Calcolato c;
        // The bytes are kept before the file is altered, because afterwards they are the only way
        // to work out the footer of the first calculation.
        const QByteArray letto = c.dir.databaseBytes();
        c.dir.execute(QStringLiteral("CREATE TABLE Ricostruita (x); INSERT INTO Ricostruita VALUES (1);"));
        // Guards the test itself: if the file had not changed, the old and the new footer would be
        // equal and the checks below could not tell them apart. The next line shows that the
        // rebuild alone does not discard the result.
        QVERIFY(c.dir.databaseBytes() != letto);
        QVERIFY(c.window->form()->pushButton_SALVAMAIN->isEnabled());

        QTemporaryDir out;
        ModalCatcher catcher;
        catcher.answerFileDialog(out.filePath(QStringLiteral("prima.pdf")));
        azione(*c.window, "action_EsportaPdf")->trigger();
        QCOMPARE(pdf_testo::righeSemplici(out.filePath(QStringLiteral("prima.pdf"))).value(0).last(),
                 pieAtteso(c.dir, letto) + QStringLiteral(" Pagina 1 di 1"));
        QCOMPARE(apriDettagli(*c.window).generali.value(QStringLiteral("Database")), pieAtteso(c.dir, letto));

        // A new CALCOLA reads the rebuilt file, and its documents say so.
        QTest::mouseClick(c.window->form()->pushButton_CALCOLAMAIN, Qt::LeftButton);
        ModalCatcher::drainEvents();
        catcher.answerFileDialog(out.filePath(QStringLiteral("dopo.pdf")));
        azione(*c.window, "action_EsportaPdf")->trigger();
        QCOMPARE(pdf_testo::righeSemplici(out.filePath(QStringLiteral("dopo.pdf"))).value(0).last(),
                 pieAtteso(c.dir) + QStringLiteral(" Pagina 1 di 1"));
    }

    void esporta_pdf_carries_the_heading_given()
    {
        Calcolato c;
        kelvaro::documento::Intestazione intestazione;
        intestazione.edificio = QStringLiteral("Villa Ada");
        intestazione.committente = QStringLiteral("Carla Neri");
        intestazione.superficie = QStringLiteral("Vetrata sud");
        c.window->impostaIntestazione(intestazione);
        QTemporaryDir out;
        ModalCatcher catcher;
        catcher.answerFileDialog(out.filePath(QStringLiteral("villa.pdf")));
        azione(*c.window, "action_EsportaPdf")->trigger();
        // The three heading lines come first and push the report's own first line to fourth place.
        // In the test without a heading, that same line is the first on the page.
        QCOMPARE(pdf_testo::righeSemplici(out.filePath(QStringLiteral("villa.pdf"))).value(0).mid(0, 4),
                 (QStringList{QStringLiteral("Edificio: Villa Ada"), QStringLiteral("Committente: Carla Neri"),
                              QStringLiteral("Superficie: Vetrata sud"), QStringLiteral("ORVIDA-KTRV-BLM-NOX")}));
    }

    void esporta_pdf_offers_a_pdf_in_the_documents_folder()
    {
        Calcolato c;
        // Must exist before the action is triggered, since it records the dialog at the moment it
        // is shown. Its initial mode is AcceptOpen, so finding AcceptSave proves that the export
        // set it.
        DialogoFileVisto probe;
        ModalCatcher catcher;
        // An empty name stands for a cancelled dialog.
        catcher.answerFileDialog(QString());
        azione(*c.window, "action_EsportaPdf")->trigger();
        QCOMPARE(catcher.dialogsSeen(), QStringList{QStringLiteral("QFileDialog:Esporta PDF")});
        QVERIFY(catcher.boxes().isEmpty()); // cancelled: nothing written, nothing said
        QVERIFY(probe.visto);
        QCOMPARE(probe.modo, QFileDialog::AcceptSave);
        QCOMPARE(probe.suffisso, QStringLiteral("pdf"));
        QCOMPARE(probe.filtri, QStringList{QStringLiteral("Documento PDF (*.pdf)")});
        QCOMPARE(probe.cartella, documents());
        QCOMPARE(probe.scelti, QStringList{documents() + QStringLiteral("/report_Schermatura_N.pdf")});
        // The documents folder is shared by the whole run, so this also requires that no earlier
        // test has left a file there; the others write to temporary directories of their own.
        QVERIFY(entries(documents()).isEmpty());
    }

    // Two targets that cannot be written: in the first the parent folder does not exist, in the
    // second the parent is an ordinary file, which the test creates beforehand.
    void a_failed_export_shows_the_save_error_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("removed folder") << "removed/report.pdf";
        QTest::newRow("folder that is a file") << "file.txt/report.pdf";
    }
    void a_failed_export_shows_the_save_error()
    {
        QFETCH(QString, target);
        Calcolato c;
        QTemporaryDir out;
        writeBytes(out.filePath(QStringLiteral("file.txt")), "testo");
        const QStringList before = entries(out.path());
        ModalCatcher catcher;
        catcher.answerFileDialog(out.filePath(target));
        azione(*c.window, "action_EsportaPdf")->trigger();
        QCOMPARE(catcher.boxes().size(), 1);
        const auto &box = catcher.boxes().first();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("Errore di Salvataggio"));
        const QString intro = QStringLiteral("Si è verificato un errore durante il salvataggio del file:\n");
        // The message must go on after the fixed introduction, so the user also gets the reason
        // for the failure.
        QVERIFY2(box.text.startsWith(intro) && box.text.size() > intro.size(), qPrintable(box.text));
        // The folder must list the same entries as before the attempt, so a failed export leaves
        // neither a partial nor a temporary file behind.
        QCOMPARE(entries(out.path()), before);
    }

    // Stampa opens the print dialog; the printer chosen there gets the saving report.
    void stampa_prints_on_the_printer_chosen()
    {
        Calcolato c;
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("stampa.pdf"));
        ModalCatcher catcher;
        QString titolo;
        QPageSize pagina;
        // Plays the user in the print dialog: it notes how the dialog was set up, redirects the
        // printer to a PDF file and accepts. The test needs no real printer, and the output can be
        // read back.
        catcher.handleDialog([&](QWidget *w) {
            auto *dialog = qobject_cast<QPrintDialog *>(w);
            // A dialog of another kind is closed so that the test cannot hang. The title then
            // stays empty, and the comparisons below report the failure.
            if (!dialog) {
                qobject_cast<QDialog *>(w)->reject();
                return;
            }
            titolo = dialog->windowTitle();
            // Read before the printer is changed, so it shows the page size the program had chosen
            // and not an effect of the switch to PDF.
            pagina = dialog->printer()->pageLayout().pageSize();
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(path);
            dialog->done(QDialog::Accepted);
        });
        azione(*c.window, "action_Stampa")->trigger();
        QCOMPARE(catcher.dialogsSeen(), QStringList{QStringLiteral("QPrintDialog")});
        QVERIFY2(catcher.boxes().isEmpty(), qPrintable(catcher.boxes().value(0).text));
        QCOMPARE(titolo, QStringLiteral("Stampa"));
        QCOMPARE(pagina.id(), QPageSize::A4);
        // The time is the pinned clock as seen in Rome, two hours after the 10:05:09 UTC set in
        // setClock(). A report printed in UTC would not match this text.
        const QString testo = c.window->testoReport(QStringLiteral("15/07/2024 12:05:09"));
        QVERIFY(pdf_testo::posizioneReport(pdf_testo::pagine(path).value(0), pdf_testo::righeReport(testo)) >= 0);
        QCOMPARE(pdf_testo::righeSemplici(path).value(0).last(), pieAtteso(c.dir) + QStringLiteral(" Pagina 1 di 1"));
    }

    void stampa_cancelled_prints_nothing()
    {
        Calcolato c;
        QTemporaryDir out;
        ModalCatcher catcher;
        azione(*c.window, "action_Stampa")->trigger(); // the catcher rejects the print dialog
        QCOMPARE(catcher.dialogsSeen(), QStringList{QStringLiteral("QPrintDialog")});
        QVERIFY(catcher.boxes().isEmpty());
    }

    // PDF and STAMPA of a screen dialog are offered exactly when REPORT is.
    void screen_pdf_and_print_follow_report_data()
    {
        QTest::addColumn<QString>("schermo");
        QTest::newRow("parallela") << "parallela";
        QTest::newRow("inclinata") << "inclinata";
        QTest::newRow("orizzontale") << "orizzontale";
    }
    void screen_pdf_and_print_follow_report()
    {
        QFETCH(QString, schermo);
        FixtureDir dir;
        dir.writeDatabase(kSchermiSql);
        // Created before the dialog, so that a message raised while the dialog is being built is
        // caught as well, and shows up in the check after the first calculation.
        ModalCatcher catcher;
        QLineEdit target;
        Schermo s = apriSchermo(schermo, target);
        // Reads the three buttons together, REPORT first. The lists compared below hold three
        // equal values each time, which is what following REPORT means here.
        const auto offerti = [&] {
            return QList<bool>{s.report->isEnabled(), s.pdf->isEnabled(), s.stampa->isEnabled()};
        };
        QCOMPARE(offerti(), (QList<bool>{false, false, false}));
        QCOMPARE(s.pdf->parentWidget(), s.report->parentWidget());
        QVERIFY(!s.pdf->accessibleName().isEmpty() && !s.stampa->accessibleName().isEmpty());

        s.opacita->setCurrentText(QStringLiteral("Opaco"));
        QTest::mouseClick(s.calcola, Qt::LeftButton);
        QVERIFY2(catcher.boxes().isEmpty(), qPrintable(catcher.boxes().value(0).text));
        QCOMPARE(offerti(), (QList<bool>{true, true, true}));

        s.opacita->setCurrentText(QStringLiteral("Trasparente medio")); // the result is cleared
        QCOMPARE(offerti(), (QList<bool>{false, false, false}));
        // The result is calculated again so that PULISCI starts from enabled buttons; otherwise
        // the last check would find them disabled already.
        QTest::mouseClick(s.calcola, Qt::LeftButton);
        QCOMPARE(offerti(), (QList<bool>{true, true, true}));
        QTest::mouseClick(s.pulisci, Qt::LeftButton);
        QCOMPARE(offerti(), (QList<bool>{false, false, false}));
    }

    // Reuses the three rows of the previous test, so a new screen dialog has to be added in one
    // place only.
    void screen_pdf_holds_the_declaration_data() { screen_pdf_and_print_follow_report_data(); }
    void screen_pdf_holds_the_declaration()
    {
        QFETCH(QString, schermo);
        FixtureDir dir;
        dir.writeDatabase(kSchermiSql);
        ModalCatcher catcher;
        QLineEdit target;
        Schermo s = apriSchermo(schermo, target);
        s.opacita->setCurrentText(QStringLiteral("Opaco"));
        QTest::mouseClick(s.calcola, Qt::LeftButton);

        QTemporaryDir out;
        // As in the test of the main window, the text report is saved first and serves as the
        // expected content of the PDF saved after it.
        catcher.answerFileDialog(out.filePath(QStringLiteral("schermo.txt")));
        QTest::mouseClick(s.report, Qt::LeftButton);
        catcher.answerFileDialog(out.filePath(QStringLiteral("schermo.pdf")));
        QTest::mouseClick(s.pdf, Qt::LeftButton);
        QCOMPARE(catcher.boxes().size(), 2);
        QCOMPARE(catcher.boxes().last().title, QStringLiteral("Salvataggio Completato"));
        QCOMPARE(catcher.boxes().last().owner, QStringLiteral("DialogoSchermo"));

        const QString testo = QString::fromUtf8(readAll(out.filePath(QStringLiteral("schermo.txt"))));
        const QString pdf = out.filePath(QStringLiteral("schermo.pdf"));
        const auto parole = pdf_testo::parole(pdf);
        const QString fuoriPosto = pdf_testo::verificaPosizioni(parole, 1, testo, pdf_testo::colonna(parole));
        QVERIFY2(fuoriPosto.isEmpty(), qPrintable(fuoriPosto));
        QCOMPARE(pdf_testo::righeSemplici(pdf).value(0).last(), pieAtteso(dir) + QStringLiteral(" Pagina 1 di 1"));

        // STAMPA asks for the printer.
        catcher.clear();
        // The record was cleared just before, so the list holds only the dialog opened by this
        // click. No handler is set for it, so the catcher rejects it and nothing is printed.
        QTest::mouseClick(s.stampa, Qt::LeftButton);
        QCOMPARE(catcher.dialogsSeen(), QStringList{QStringLiteral("QPrintDialog")});
    }
};

// Written by hand instead of with QTEST_MAIN because the environment has to be prepared before the
// QApplication exists and before a standard path is looked up.
int main(int argc, char **argv)
{
    // Declared before the application, so it is destroyed after it and the folder is still there
    // while the application shuts down.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    // Values inherited from the user's session could take precedence over HOME and lead the run
    // back to real folders, so both are removed.
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DOCUMENTS_DIR");
    // The system zone is set to one that differs from Rome. A report that used local time by
    // mistake would then show 10:05:09 instead of 12:05:09. tzset() makes the C library read the
    // new value.
    qputenv("TZ", "UTC");
    tzset();
    QStandardPaths::setTestModeEnabled(true);
    kelvaro_init_resources();
    QApplication app(argc, argv);
    TestMenuCalcolo test;
    // The number of failed tests becomes the exit code, so zero means success to whatever started
    // the program.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_menu_calcolo.moc"
