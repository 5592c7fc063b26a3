// CALCOLA on the main window, on the small reference database of tests/reference/calcolo_fixture.sql.
#include "calcolo_fixture.h"
#include "fixture.h"
#include "modalcatcher.h"
#include "reference_expectations.h"
#include "comuni/resources.h"
#include "ui_widget.h"
#include "finestra/widget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// The defaults make a complete form for a flat surface, used unchanged by failures_show_their_box,
// which expects a saving of 167.35 from them. The tests fill this aggregate by position, so the
// order of the fields matters: a new field in the middle would shift the values of each braced
// list. Values left out at the end keep their defaults.
struct Entry {
    QString province = QStringLiteral("AQ");
    // Index into kFixtureGlazings, not the text shown in the list; fill turns it into that text.
    int glazing = 0;
    QString exposure = QStringLiteral("P-ORIZZONTALE");
    QString tilt = QStringLiteral("0.00");
    bool inclined = false;
    QString eer = QStringLiteral("3.20");
    QString area = QStringLiteral("2.50");
    QString gtot = QStringLiteral("0.35");
};

// Fills the form in the order a user does: the three lists, the tilt, then the typed values.
void fill(Widget &window, const Entry &entry)
{
    // Reaches the widgets through the form itself, so the window's own signal handlers run as the
    // values go in.
    Ui::Widget *ui = window.form();
    ui->comboBox_Prov->setCurrentText(entry.province);
    ui->comboBox_tipovetro->setCurrentText(kFixtureGlazings.value(entry.glazing));
    ui->comboBox_esposizionesupvetr->setCurrentText(entry.exposure);
    // Only ticks the box and never clears it, so fill expects a newly opened window. The tick
    // comes before the tilt is written, so nothing the form does on ticking can replace the
    // entry's tilt.
    if (entry.inclined)
        ui->checkBox_superficieinclinataang->setChecked(true);
    // The tilt as the form rules write it, or as typed into the inclined-surface field.
    ui->lineEdit_angolosupinclinata->setText(entry.tilt);
    // These three go in as key presses, so a validator on the field sees each character, while
    // setText above bypasses validation.
    for (auto [field, text] : {std::pair{ui->lineEdit_EER, entry.eer}, std::pair{ui->lineEdit_SUP, entry.area},
                               std::pair{ui->lineEdit_gtotmain, entry.gtot}}) {
        // keyClicks adds to what the field already holds, hence the clear. An empty entry text
        // types nothing and leaves the field empty, which the "no EER" and "no g_tot" rows need.
        field->clear();
        QTest::keyClicks(field, text);
    }
}

// The caller must already have a ModalCatcher alive: a message box opened by the click would
// otherwise hold the test in its modal loop. Each test creates the catcher before the window for
// this reason.
void pressCalcola(Widget &window)
{
    QTest::mouseClick(window.form()->pushButton_CALCOLAMAIN, Qt::LeftButton);
    ModalCatcher::drainEvents();
}

// The cases of tests/reference/calcolo_reference.py typed into the window; they leave the
// fixed-element factors at 1.00, as the window opens.
const QStringList kWindowCases = {
    QStringLiteral("horizontal single glazing"),
    QStringLiteral("vertical south double glazing EER 2.00"),
    QStringLiteral("vertical south double glazing EER 1.99"),
    QStringLiteral("tilted south 30"),
    QStringLiteral("tilted east 75 low-e"),
    QStringLiteral("g_tot equal to g_gl, F a hair below 1"),
    QStringLiteral("g_tot above g_gl gives a negative saving"),
};

// Open file descriptors of this process on the database file.
int openDatabaseHandles()
{
    // On Linux /proc/self/fd has one symbolic link per open descriptor, pointing at the opened
    // file, so counting links counts handles, including several on the same file.
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // QDir::System is needed to list the links to sockets and pipes, which Qt treats as broken
    // links; QDir::Files covers those to regular files.
    for (const QString &fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        // Matches the end of the path, so a folder in front does not matter and a handle on
        // data.sqlite-journal is not counted.
        if (QFileInfo(fds.filePath(fd)).symLinkTarget().endsWith(QLatin1String("data.sqlite")))
            ++count;
    }
    return count;
}

} // namespace

// Qt Test runs each function ending in _data first, then the function of the same name once per
// row. Each row builds its own FixtureDir, ModalCatcher and Widget, in that order, so nothing
// carries over between rows and the window is destroyed before the catcher and the folder. The
// names in kWindowCases must exist in the reference file: initTestCase checks them before the rows
// are used.
class TestCalcoloWindow final : public QObject {
    Q_OBJECT

    // Read when the test object is made, so that the data functions have their rows also when
    // only listed (-datatags); initTestCase fails the run if the file could not be read.
    const reference_expectations::Expectations m_expected =
        readCalcoloExpectations(QStringLiteral(KELVARO_CALCOLO_REFERENCE_JSON));

private slots:
    void initTestCase()
    {
        // Set before any window exists, so that conversions through the default locale use a
        // decimal point on every machine, as in "2.50" or "167.35".
        QLocale::setDefault(QLocale::c());
        QVERIFY2(m_expected.error.isEmpty(), qPrintable(m_expected.error));
        for (const QString &name : kWindowCases) {
            const QJsonObject c = m_expected.find(name);
            // An empty object means the reference file has no case of that name; stopping here
            // avoids rows made of empty texts.
            QVERIFY2(!c.isEmpty(), qPrintable(name));
            const QStringList factors = reference_expectations::texts(c, "overhang")
                + reference_expectations::texts(c, "fin") + reference_expectations::texts(c, "obstruction");
            // The three lists joined must be exactly nine texts "1.00". fill never touches these
            // factors, so a case with any other value would compare the window with figures for a
            // different input. The comparison is on text: "1.0" would fail too.
            QVERIFY2(factors == QStringList(9, QStringLiteral("1.00")), qPrintable(name));
        }
    }

    // Expected figures computed by tests/reference/calcolo_reference.py.
    void shows_the_saving_and_enables_salva_data()
    {
        // Each row must stream its values in the order and with the types of these columns; QFETCH
        // then finds them by name.
        QTest::addColumn<QString>("province");
        QTest::addColumn<int>("glazing");
        QTest::addColumn<QString>("exposure");
        QTest::addColumn<QString>("tilt");
        QTest::addColumn<bool>("inclined");
        QTest::addColumn<QString>("eer");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("gtot");
        QTest::addColumn<QString>("reduction");
        QTest::addColumn<QString>("saving");
        using namespace reference_expectations;
        for (const QString &name : kWindowCases) {
            const QJsonObject c = m_expected.find(name);
            const QString tilt = text(c, "tilt");
            // A tilt other than the vertical or flat one the exposure writes is typed into the
            // inclined-surface field.
            const bool inclined = tilt != QLatin1String("0.00") && tilt != QLatin1String("90.00");
            // The row is named after the reference case, so a failure points straight to it. For
            // example, a vertical case has tilt "90.00", inclined false, and leaves the
            // inclined-surface box unticked.
            QTest::newRow(qPrintable(name)) << text(c, "province") << integer(c, "glazing") << text(c, "exposure")
                                            << tilt << inclined << text(c, "eer") << text(c, "area") << text(c, "gtot")
                                            << text(c, "reductionText") << text(c, "savingText");
        }
    }
    void shows_the_saving_and_enables_salva()
    {
        QFETCH(QString, province);
        QFETCH(int, glazing);
        QFETCH(QString, exposure);
        QFETCH(QString, tilt);
        QFETCH(bool, inclined);
        QFETCH(QString, eer);
        QFETCH(QString, area);
        QFETCH(QString, gtot);
        QFETCH(QString, reduction);
        QFETCH(QString, saving);

        FixtureDir dir;
        dir.writeDatabase(calcoloFixtureSql());
        ModalCatcher catcher;
        Widget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        fill(window, {province, glazing, exposure, tilt, inclined, eer, area, gtot});
        pressCalcola(window);

        // Checked first, so that an unexpected box is reported with its own text instead of as a
        // wrong saving. value(0) also works on an empty list, where first() would not.
        QVERIFY2(catcher.boxes().isEmpty(), qPrintable(catcher.boxes().value(0).text));
        QCOMPARE(window.form()->lineEdit_Risparmio->text(), saving);
        QCOMPARE(window.riduzioneApportoTermico(), reduction);
        QVERIFY(window.form()->pushButton_SALVAMAIN->isEnabled());
        // Counted while the window is still open, so the calculation itself must have closed its
        // connection, not the window's destructor.
        QCOMPARE(openDatabaseHandles(), 0);
        // Also shows that no journal or other file named after the database stays beside it.
        QVERIFY(dir.databaseFiles() == QStringList{QStringLiteral("data.sqlite")});
    }

    void refuses_an_incomplete_form_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("text");
        QTest::newRow("no EER") << "eer" << "Compila tutti i campi, manca qualche selezione o inserimento";
        QTest::newRow("no g_tot") << "gtot" << "Compila tutti i campi, manca qualche selezione o inserimento";
        QTest::newRow("no province") << "province" << "Compila tutti i campi, manca qualche selezione o inserimento";
        QTest::newRow("elements present, none ticked") << "presence" << "Non hai inserito l'aggetto e/o l'ostruzione";
    }
    void refuses_an_incomplete_form()
    {
        QFETCH(QString, what);
        QFETCH(QString, text);
        FixtureDir dir;
        dir.writeDatabase(calcoloFixtureSql());
        ModalCatcher catcher;
        Widget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Complete but for what the row changes: inclined, EER, area and g_tot keep the defaults
        // false, 3.20, 2.50 and 0.35. Each row spoils one thing, so the box can only come from
        // that.
        Entry entry{QStringLiteral("AQ"), 1, QStringLiteral("SUD"), QStringLiteral("90.00")};
        if (what == QLatin1String("eer"))
            entry.eer.clear();
        if (what == QLatin1String("gtot"))
            entry.gtot.clear();
        if (what == QLatin1String("province"))
            entry.province = QStringLiteral("Seleziona");
        fill(window, entry);
        // Here all fields stay filled, so the check for missing entries passes and the second
        // message is reached.
        if (what == QLatin1String("presence"))
            window.form()->radioButton_SIPRESENAAGGOSTR->setChecked(true);
        pressCalcola(window);

        // Must come before first(): a failed QCOMPARE leaves the function, so an empty list is
        // never read.
        QCOMPARE(catcher.boxes().size(), 1);
        const ModalCatcher::Box box = catcher.boxes().first();
        QCOMPARE(box.className, QStringLiteral("QMessageBox"));
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.title, QStringLiteral("Selezioni obbligatorie"));
        QCOMPARE(box.text, text);
        QCOMPARE(box.owner, window.objectName());
        QVERIFY(window.form()->lineEdit_Risparmio->text().isEmpty());
        QVERIFY(window.riduzioneApportoTermico().isEmpty());
        QVERIFY(!window.form()->pushButton_SALVAMAIN->isEnabled());
    }

    // A tilt the field's own check never saw (the validator holds "150" as intermediate) is refused,
    // not computed as a vertical surface.
    void refuses_an_inclined_tilt_outside_15_to_75_data()
    {
        QTest::addColumn<QString>("tilt");
        QTest::newRow("150") << "150";
        QTest::newRow("80") << "80";
        QTest::newRow("10") << "10";
    }
    void refuses_an_inclined_tilt_outside_15_to_75()
    {
        QFETCH(QString, tilt);
        FixtureDir dir;
        dir.writeDatabase(calcoloFixtureSql());
        ModalCatcher catcher;
        Widget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Everything except the tilt is valid, so the refusal can only be due to the angle.
        fill(window, {QStringLiteral("AQ"), 1, QStringLiteral("SUD"), tilt, true, QStringLiteral("2.50"),
                      QStringLiteral("2.20"), QStringLiteral("0.25")});
        // Makes sure the form has not corrected or dropped the value; otherwise the press would
        // test a different tilt.
        QCOMPARE(window.form()->lineEdit_angolosupinclinata->text(), tilt);
        pressCalcola(window);

        QCOMPARE(catcher.boxes().size(), 1);
        const ModalCatcher::Box box = catcher.boxes().first();
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.title, QStringLiteral("Errore di inserimento"));
        QCOMPARE(box.text, QStringLiteral("Il valore deve essere compreso tra 15 e 75"));
        QVERIFY(window.form()->lineEdit_Risparmio->text().isEmpty());
        QVERIFY(window.riduzioneApportoTermico().isEmpty());
        QVERIFY(!window.form()->pushButton_SALVAMAIN->isEnabled());
    }

    // Each failure after a successful run: the box, whether SALVA stays enabled, the shown saving kept,
    // and no connection left open.
    void failures_show_their_box_data()
    {
        // The patch is SQL run between the two presses; an empty one runs nothing. In these rows
        // the warnings leave SALVA enabled and the critical boxes disable it.
        QTest::addColumn<QString>("patch");
        QTest::addColumn<bool>("removeDatabase");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("salvaEnabled");
        const int warning = QMessageBox::Warning, critical = QMessageBox::Critical;
        QTest::newRow("no latitude") << "DELETE FROM TABLATITUDINE WHERE Sigla = 'AQ';" << false << warning
                                     << "Errore Dati"
                                     << "Nessuna 'Latarrotondata' trovata per Sigla='AQ' in TABLATITUDINE." << true;
        QTest::newRow("empty latitude") << "UPDATE TABLATITUDINE SET Latarrotondata = '' WHERE Sigla = 'AQ';" << false
                                        << warning << "Errore Dati"
                                        << "Nessuna 'Latarrotondata' trovata per Sigla='AQ' in TABLATITUDINE." << true;
        QTest::newRow("missing table") << "DROP TABLE AngOrarioMedioMensile;" << false << critical << "Errore Database"
                                       << "Si è verificato un errore SQLite:\nno such table: AngOrarioMedioMensile"
                                       << false;
        // The message counts rows from 0 while rowid starts at 1, so rowid 1 is "riga 0".
        QTest::newRow("value not a number")
            << "UPDATE TABVETROPARAM SET g = 'x' WHERE rowid = 1;" << false << critical << "Errore Dati"
            << "Errore nella conversione dei dati (controlla gli input e i valori del database):\n"
               "TABVETROPARAM, riga 0, colonna g: il valore 'x' non è un numero"
            << false;
        // Removing rowid 5 leaves four rows, 0 to 3, so the request for row 4 is the one that
        // fails.
        QTest::newRow("row missing") << "DELETE FROM TABFsh WHERE rowid = 5;" << false << critical << "Errore Indice"
                                     << "Errore nell'accesso ai dati (l'indice della riga o colonna non esiste o è "
                                        "errato):\nTABFsh: la riga 4 non esiste (la tabella ha 4 righe)"
                                     << false;
        QTest::newRow("zero divisor") << "UPDATE TABVETROPARAM SET g = 0 WHERE rowid = 1;" << false << critical
                                      << "Errore Calcolo"
                                      << "Divisione per zero. Controlla che i valori (es. EER, GSOLOV, denominatori) "
                                         "non siano zero."
                                      << false;
        QTest::newRow("no database file") << "" << true << warning << "Attenzione"
                                          << "Il database 'data.sqlite' non esiste." << true;
    }
    void failures_show_their_box()
    {
        QFETCH(QString, patch);
        QFETCH(bool, removeDatabase);
        QFETCH(int, icon);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, salvaEnabled);
        FixtureDir dir;
        dir.writeDatabase(calcoloFixtureSql());
        ModalCatcher catcher;
        Widget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The first press must succeed, so that there is an earlier result and an enabled SALVA
        // for the failure to keep or change.
        fill(window, Entry{});
        pressCalcola(window);
        QVERIFY(catcher.boxes().isEmpty());
        QCOMPARE(window.form()->lineEdit_Risparmio->text(), QStringLiteral("167.35"));

        if (!patch.isEmpty())
            dir.execute(patch);
        if (removeDatabase)
            QVERIFY(QFile::remove(dir.filePath(QStringLiteral("data.sqlite"))));
        // The form is untouched since the first press and only the database differs, so the box
        // also proves that the data is read again on each press.
        pressCalcola(window);

        QCOMPARE(catcher.boxes().size(), 1);
        const ModalCatcher::Box box = catcher.boxes().first();
        QCOMPARE(int(box.icon), icon);
        QCOMPARE(box.title, title);
        QCOMPARE(box.text, text);
        QCOMPARE(box.owner, window.objectName());
        QCOMPARE(window.form()->pushButton_SALVAMAIN->isEnabled(), salvaEnabled);
        // Both earlier figures must survive the failure, also in the rows where SALVA is disabled.
        QCOMPARE(window.form()->lineEdit_Risparmio->text(), QStringLiteral("167.35"));
        QCOMPARE(window.riduzioneApportoTermico(), QStringLiteral("274.63"));
        QCOMPARE(openDatabaseHandles(), 0);
    }
};

// Written out instead of using QTEST_MAIN so that the resources call comes first. The QApplication
// must exist before any widget is made, and the value of qExec becomes the exit code, nonzero when
// a test fails.
int main(int argc, char **argv)
{
    kelvaro_init_resources();
    QApplication app(argc, argv);
    TestCalcoloWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_calcolo_window.moc"
