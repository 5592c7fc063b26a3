// The three selection lists of the main window: filling, preselection, read failures and the
// reactions to a choice.
#include "form_support.h"
#include "comuni/resources.h"

#include <QFile>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

using namespace form_test;

namespace {

// Latitudes stored with every storage class the column can hold: its columns carry no type.
QString latitudesSql()
{
    using namespace liste_fixture;
    // Without a declared type SQLite stores each value as it is given: '45.4642' stays text, 45.0
    // real and 45 integer. A numeric column would turn 45.0 into the integer 45 and the RE and IN
    // cases would merge. NL has a row with a NULL latitude, while ZZ is listed as a province but
    // has no row at all.
    return principali({QStringLiteral("TX"), QStringLiteral("RE"), QStringLiteral("RH"), QStringLiteral("IN"),
                       QStringLiteral("NL"), QStringLiteral("ZZ")})
        + latitudini({QStringLiteral("'TX', '45.4642', 45.5"), QStringLiteral("'RE', 45.0, 45"),
                      QStringLiteral("'RH', 41.9, 42"), QStringLiteral("'IN', 45, 45"), QStringLiteral("'NL', NULL, 0")},
                     Tipi::Nessuno);
}

// Everything written to standard output while it lives.
class StdoutCapture final {
public:
    StdoutCapture()
    {
        // Text still waiting in the C buffer belongs to the real output; without this flush it
        // would end up in the file.
        std::fflush(stdout);
        m_file.open();
        // Keeps the real standard output reachable under a second descriptor, so that it can be
        // put back later.
        m_saved = ::dup(STDOUT_FILENO);
        ::dup2(m_file.handle(), STDOUT_FILENO);
    }
    // Also covers a test that returns early on a failed check; after lines() has been called it
    // does nothing more.
    ~StdoutCapture() { restore(); }
    QStringList lines()
    {
        // Ends the capture, so lines() is meant to be called once, after the last output of
        // interest. A failure message from the comparison that uses the result then goes to the
        // real output again.
        restore();
        // The file is opened a second time to read from its start, because the position of m_file
        // has moved to the end with the writing.
        QFile read(m_file.fileName());
        read.open(QIODevice::ReadOnly);
        // The text after the final line break is empty and is dropped, as is any blank line.
        return QString::fromUtf8(read.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        // Must come before the descriptor is switched back, or buffered text would miss the file.
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
        // Marks the output as restored, so a second call returns at once and does not close the
        // descriptor twice.
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

// Each test that opens a window makes its own FixtureDir first, because several of them drop a
// table, empty one or remove the database file. Being declared earlier, the directory outlives the
// window. Tests about reading at start make the ModalCatcher before the window, since those boxes
// come up while it is being built; the others make it just before the choice they examine.
class TestFormLists final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void province_shows_its_latitude_data()
    {
        QTest::addColumn<QString>("province");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("info"); // empty: no box
        QTest::newRow("text kept as stored") << "TX" << "45.4642" << "";
        // Real 45.0 and integer 45 are equal as numbers, but each must be shown in the form in
        // which it is stored.
        QTest::newRow("real with whole value") << "RE" << "45.0" << "";
        QTest::newRow("real") << "RH" << "41.9" << "";
        QTest::newRow("integer") << "IN" << "45" << "";
        // A row whose value is NULL counts as found: the field is emptied and no box appears,
        // unlike ZZ, which has no row.
        QTest::newRow("row with no value") << "NL" << "" << "";
        QTest::newRow("no row") << "ZZ" << "" << "Nessuna latitudine trovata per ZZ";
        // The placeholder is looked up like any province, so choosing it by hand gives the same
        // box.
        QTest::newRow("placeholder without row") << "Seleziona" << "" << "Nessuna latitudine trovata per Seleziona";
    }
    void province_shows_its_latitude()
    {
        QFETCH(QString, province);
        QFETCH(QString, latitude);
        QFETCH(QString, info);
        FixtureDir dir;
        dir.writeDatabase(latitudesSql());
        Widget window;
        Ui::Widget *ui = window.form();
        // A latitude already on screen must not survive the new choice.
        choose(ui->comboBox_Prov, province == QLatin1String("RH") ? QStringLiteral("TX") : QStringLiteral("RH"));
        // Makes sure there is something to clear, otherwise the rows that expect an empty latitude
        // would pass without proving it. The first choice is RH, or TX in the RH row, so the
        // second choice is always a real change.
        QVERIFY(!ui->lineEdit_Latitudine->text().isEmpty());

        ModalCatcher catcher;
        choose(ui->comboBox_Prov, province);
        ModalCatcher::drainEvents();
        QCOMPARE(ui->lineEdit_Latitudine->text(), latitude);
        if (info.isEmpty()) {
            QVERIFY(catcher.boxes().isEmpty());
        } else {
            QCOMPARE(catcher.boxes().size(), 1);
            QCOMPARE(catcher.boxes().first().icon, QMessageBox::Information);
            QCOMPARE(catcher.boxes().first().title, QStringLiteral("Info"));
            QCOMPARE(catcher.boxes().first().text, info);
        }
    }

    void failed_latitude_query_keeps_the_shown_latitude()
    {
        FixtureDir dir;
        dir.writeDatabase(listsSql());
        Widget window;
        Ui::Widget *ui = window.form();
        choose(ui->comboBox_Prov, QStringLiteral("MI"));
        choose(ui->comboBox_esposizionesupvetr, QStringLiteral("SUD"));
        // Switched to SI so that its return to NO can be seen after the province changes.
        click(ui->radioButton_SIPRESENAAGGOSTR);
        showResult(ui);
        // The window has already filled its lists, so only the lookup made by the next choice can
        // fail.
        dir.execute(QStringLiteral("DROP TABLE TABLATITUDINE;"));

        ModalCatcher catcher;
        choose(ui->comboBox_Prov, QStringLiteral("RM"));
        ModalCatcher::drainEvents();
        QCOMPARE(catcher.boxes().size(), 1);
        const auto box = catcher.boxes().first();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("Errore"));
        // The rest of the message comes from the database, so only the fixed beginning and the
        // name of the table are checked.
        QVERIFY2(box.text.startsWith(QStringLiteral("Errore nella query:\n")), qPrintable(box.text));
        QVERIFY2(box.text.contains(QStringLiteral("TABLATITUDINE")), qPrintable(box.text));
        // MI's latitude stays after a failed query, whereas a query that finds no row empties the
        // field.
        QCOMPARE(ui->lineEdit_Latitudine->text(), QStringLiteral("45.4642"));
        // The rest of the reaction has happened before the lookup.
        QVERIFY(ui->radioButton_NOPRESENAAGGOSTR->isChecked());
        QVERIFY(ui->radioButton_SIPRESENAAGGOSTR->isEnabled());
        QVERIFY(resultCleared(ui));
    }

    void database_gone_after_start()
    {
        FixtureDir dir;
        dir.writeDatabase(listsSql());
        Widget window;
        Ui::Widget *ui = window.form();
        choose(ui->comboBox_Prov, QStringLiteral("MI"));
        showResult(ui);
        // The file has to be really gone, or the next choice would still find its latitude.
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("data.sqlite"))));

        ModalCatcher catcher;
        choose(ui->comboBox_Prov, QStringLiteral("RM"));
        ModalCatcher::drainEvents();
        QCOMPARE(catcher.boxes().size(), 1);
        QCOMPARE(catcher.boxes().first().title, QStringLiteral("Attenzione"));
        QCOMPARE(catcher.boxes().first().text, QStringLiteral("Il database 'data.sqlite' non esiste."));
        QCOMPARE(ui->lineEdit_Latitudine->text(), QStringLiteral("45.4642"));
        QVERIFY(resultCleared(ui));
        // SQLite creates a missing file when it opens a database. An empty listing shows that the
        // lookup gave up before opening one.
        QVERIFY(dir.databaseFiles().isEmpty());
    }

    void failed_list_read_at_start_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("list");
        // Each list is read twice, once for its entries and once for its last row, and each read
        // has its own message.
        QTest::addColumn<QString>("entriesText");
        QTest::addColumn<QString>("lastText");
        QTest::newRow("provinces") << "Provincie" << "comboBox_Prov"
                                   << "Errore durante la lettura delle province:\n"
                                   << "Errore durante la lettura dell’ultima provincia:\n";
        QTest::newRow("glazing") << "Tipo_vetro" << "comboBox_tipovetro"
                                 << "Errore durante la lettura del tipo di vetro:\n"
                                 << "Errore durante la lettura dell’ultimo tipo di vetro:\n";
        QTest::newRow("exposure") << "Esposizione" << "comboBox_esposizionesupvetr"
                                  << "Errore durante la lettura delle esposizioni:\n"
                                  << "Errore durante la lettura dell’ultima esposizione:\n";
    }
    void failed_list_read_at_start()
    {
        QFETCH(QString, table);
        QFETCH(QString, list);
        QFETCH(QString, entriesText);
        QFETCH(QString, lastText);
        FixtureDir dir;
        dir.writeDatabase(listsSql() + QStringLiteral("DROP TABLE [%1];").arg(table));
        // The lists are read while the window is being built, so the catcher has to be there
        // first.
        ModalCatcher catcher;
        Widget window;
        ModalCatcher::drainEvents();
        // One box for each of the two reads of the dropped table; the failure of the first does
        // not prevent the second.
        QCOMPARE(catcher.boxes().size(), 2);
        const QString error = QStringLiteral("no such table: %1").arg(table);
        QCOMPARE(catcher.boxes().at(0).icon, QMessageBox::Warning);
        QCOMPARE(catcher.boxes().at(0).title, QStringLiteral("Errore Query"));
        QCOMPARE(catcher.boxes().at(0).text, entriesText + error);
        QCOMPARE(catcher.boxes().at(1).title, QStringLiteral("Errore Query"));
        QCOMPARE(catcher.boxes().at(1).text, lastText + error);
        // Only the list with the missing table stays empty. The other two are filled and open on
        // their placeholder, so one failure does not stop the rest.
        for (QComboBox *combo : window.findChildren<QComboBox *>()) {
            if (combo->objectName() == list)
                QCOMPARE(combo->count(), 0);
            else
                QCOMPARE(combo->currentText(), QStringLiteral("Seleziona"));
        }
    }

    void missing_database_opens_with_empty_lists()
    {
        FixtureDir dir;
        ModalCatcher catcher;
        Widget window;
        ModalCatcher::drainEvents();
        // Three lists with two reads each give six boxes.
        QCOMPARE(catcher.boxes().size(), 6);
        for (const auto &box : catcher.boxes()) {
            QCOMPARE(box.title, QStringLiteral("Attenzione"));
            QCOMPARE(box.text, QStringLiteral("Il database 'data.sqlite' non esiste."));
        }
        for (QComboBox *combo : window.findChildren<QComboBox *>())
            QCOMPARE(combo->count(), 0);
        QVERIFY(dir.databaseFiles().isEmpty());
    }

    // Which entry a list opens on, and what PULISCI makes of it.
    void preselection_and_reset_data()
    {
        QTest::addColumn<QStringList>("provinces");
        // The list opens on the first entry whose text equals that of the last row. With RM, MI,
        // RM the last text is RM and its first match is at index 0, not 2.
        QTest::addColumn<int>("openIndex");
        QTest::addColumn<QString>("afterPulisci");
        QTest::newRow("placeholder last") << QStringList{"MI", "RM", "Seleziona"} << 2 << "Seleziona";
        // With no placeholder to go back to, PULISCI leaves the list on RM.
        QTest::newRow("no placeholder: last row, kept by PULISCI") << QStringList{"MI", "RM"} << 1 << "RM";
        QTest::newRow("last text twice: the first of the two") << QStringList{"RM", "MI", "RM"} << 0 << "RM";
        QTest::newRow("placeholder twice") << QStringList{"Seleziona", "MI", "Seleziona"} << 0 << "Seleziona";
        QTest::newRow("single row") << QStringList{"MI"} << 0 << "MI";
    }
    void preselection_and_reset()
    {
        QFETCH(QStringList, provinces);
        QFETCH(int, openIndex);
        QFETCH(QString, afterPulisci);
        FixtureDir dir;
        using namespace liste_fixture;
        dir.writeDatabase(sql(provincie(), provinces)
                          + latitudini({QStringLiteral("'MI', '45.4642', 45.5"), QStringLiteral("'RM', '41.8933', 41.9")})
                          + sql(vetri()) + sql(esposizioni()));
        ModalCatcher catcher;
        Widget window;
        Ui::Widget *ui = window.form();
        QCOMPARE(ui->comboBox_Prov->currentIndex(), openIndex);
        // RM has a latitude in this database, yet preselecting it must not show one; the same
        // holds after PULISCI.
        QVERIFY(ui->lineEdit_Latitudine->text().isEmpty());
        click(ui->pushButton_PULISCIMAIN);
        ModalCatcher::drainEvents();
        QCOMPARE(ui->comboBox_Prov->currentText(), afterPulisci);
        QVERIFY(ui->lineEdit_Latitudine->text().isEmpty());
        // Neither opening nor PULISCI may bring up the missing-latitude box, although Seleziona
        // has no latitude row.
        QVERIFY(catcher.boxes().isEmpty());
    }

    void empty_list_table()
    {
        FixtureDir dir;
        // The table still exists, so the reads succeed and find nothing; that is not an error and
        // raises no box.
        dir.writeDatabase(listsSql() + QStringLiteral("DELETE FROM Esposizione;"));
        ModalCatcher catcher;
        Widget window;
        ModalCatcher::drainEvents();
        QVERIFY(catcher.boxes().isEmpty());
        QCOMPARE(window.form()->comboBox_esposizionesupvetr->count(), 0);
        // QComboBox uses -1 when no entry is current.
        QCOMPARE(window.form()->comboBox_esposizionesupvetr->currentIndex(), -1);
    }

    void glazing_change_empties_gtot_and_keeps_the_elements()
    {
        FixtureDir dir;
        dir.writeDatabase(listsSql());
        Widget window;
        // The keys typed into the g_tot field below need a window that is active.
        QVERIFY(showAndActivate(window));
        Ui::Widget *ui = window.form();
        choose(ui->comboBox_Prov, QStringLiteral("MI"));
        choose(ui->comboBox_esposizionesupvetr, QStringLiteral("SUD"));
        click(ui->radioButton_SIPRESENAAGGOSTR);
        typeInto(ui->lineEdit_gtotmain, QStringLiteral("0.45"));
        QTest::keyClick(ui->lineEdit_gtotmain, Qt::Key_Return);
        showResult(ui);

        choose(ui->comboBox_tipovetro, QStringLiteral("Triplo vetro con rivestimento a bassa emissività"));
        QVERIFY(ui->lineEdit_gtotmain->text().isEmpty());
        QVERIFY(resultCleared(ui));
        QVERIFY(ui->radioButton_SIPRESENAAGGOSTR->isChecked());
        QVERIFY(ui->checkBox_aggoriz->isEnabled());
        // This tilt was not typed here; it belongs to the chosen exposure and must survive a
        // change of glazing.
        QCOMPARE(ui->lineEdit_angolosupinclinata->text(), QStringLiteral("90.00"));
    }

    void choices_are_traced_on_standard_output()
    {
        FixtureDir dir;
        dir.writeDatabase(listsSql());
        // Started before the window is built, so anything printed while the lists are filled would
        // show up as extra lines.
        StdoutCapture capture;
        {
            // The window lives in its own block, so output from its destruction would be captured
            // too.
            Widget window;
            Ui::Widget *ui = window.form();
            choose(ui->comboBox_Prov, QStringLiteral("RM"));
            choose(ui->comboBox_tipovetro, QStringLiteral("Vetro singolo chiaro"));
            choose(ui->comboBox_esposizionesupvetr, QStringLiteral("P-ORIZZONTALE"));
            // Going back to the placeholder is a choice like the others and is traced as well.
            choose(ui->comboBox_esposizionesupvetr, QStringLiteral("Seleziona"));
        }
        // Nothing is traced while the lists are filled.
        QCOMPARE(capture.lines(), (QStringList{QStringLiteral("Hai selezionato: RM"),
                                               QStringLiteral("Hai selezionato: Vetro singolo chiaro"),
                                               QStringLiteral("Hai selezionato: P-ORIZZONTALE"),
                                               QStringLiteral("Hai selezionato: Seleziona")}));
    }
};

int main(int argc, char **argv)
{
    kelvaro_init_resources();
    // Has to come before the test object runs, since widgets cannot be made without it.
    QApplication app(argc, argv);
    TestFormLists test;
    // Returns 0 only when all tests pass, which makes it usable as the exit code.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_form_lists.moc"
