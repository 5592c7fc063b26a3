// The shading-factor lookup as the main window runs it when an element's angle field changes,
// and the overhang and obstruction dialogs handing their angle to the window or unticking its box.
#include "elementi_fixture.h"
#include "fixture.h"
#include "angoli/infodialog_Aggoriz.h"
#include "angoli/infodialog_Ostruzione.h"
#include "modalcatcher.h"
#include "comuni/resources.h"
#include "ui_widget.h"
#include "finestra/widget.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <functional>
#include <memory>

namespace {

using elementi_fixture::testoCella;

// Pointers into the window's form, not owned. The three factors are in the order June, July,
// August, the same as in celle.
struct Elemento {
    QLineEdit *angolo;
    std::array<QLineEdit *, 3> fattori;
};

// Maps the type name used in the test rows to its fields. Any name other than the first two gives
// the obstruction, so a misspelt type would not fail here but would test the wrong element.
Elemento elemento(Ui::Widget *ui, const QString &tipo)
{
    if (tipo == QLatin1String("orizzontale"))
        return {ui->lineEdit_angcaratt_aggoriz_main, {ui->lineEdit_GiugnoFobH, ui->lineEdit_LuglioFobH, ui->lineEdit_AgostoFobH}};
    if (tipo == QLatin1String("verticale"))
        return {ui->lineEdit_angcaratt_aggvert_main, {ui->lineEdit_GiugnoFobV, ui->lineEdit_LuglioFobV, ui->lineEdit_AgostoFobV}};
    return {ui->lineEdit_angcaratt_ostr_main, {ui->lineEdit_GiugnoFobO, ui->lineEdit_LuglioFobO, ui->lineEdit_AgostoFobO}};
}

QStringList testi(const std::array<QLineEdit *, 3> &campi)
{
    return {campi[0]->text(), campi[1]->text(), campi[2]->text()};
}

// The texts expected from one row and column of the June, July and August tables.
QStringList celle(int riga, int colonna)
{
    return {testoCella(0, riga, colonna), testoCella(1, riga, colonna), testoCella(2, riga, colonna)};
}

// A window on the fixture with a province and an exposure chosen, and a stale result on show.
struct Banco {
    FixtureDir dir;
    std::unique_ptr<Widget> window;
    Ui::Widget *ui = nullptr;

    // Opens the window without choosing anything, so that a test can pass its own SQL and then
    // call scegli for the province and exposure.
    explicit Banco(const QString &sql = elementi_fixture::sql())
    {
        dir.writeDatabase(sql);
        window = std::make_unique<Widget>();
        ui = window->form();
    }
    void scegli(const QString &sigla, const QString &esposizione)
    {
        // The province list reports its own troubles with the fixture; they are not under test here.
        ModalCatcher liste;
        ui->comboBox_Prov->setCurrentText(sigla);
        ui->comboBox_esposizionesupvetr->setCurrentText(esposizione);
        // Queued work has to finish before the stale result is planted, otherwise a late reaction
        // to the two choices could clear it and the later check would pass for the wrong reason.
        ModalCatcher::drainEvents();
        // A made-up result and an enabled save button, there so that a test can see them cleared.
        // Without them risultatoCancellato could be true from the start.
        ui->lineEdit_Risparmio->setText(QStringLiteral("123.45"));
        ui->pushButton_SALVAMAIN->setEnabled(true);
    }
    // Both signs are required: the saving emptied and the save button disabled. A window that
    // still let the user save an emptied or outdated result does not pass.
    bool risultatoCancellato() const
    {
        return ui->lineEdit_Risparmio->text().isEmpty() && !ui->pushButton_SALVAMAIN->isEnabled();
    }
};

} // namespace

class TestElementiFinestra final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void angle_fills_the_three_factors_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QString>("esposizione"); // the surface, or the fin's side
        QTest::addColumn<QString>("angolo");
        QTest::addColumn<int>("riga");
        QTest::addColumn<int>("colonna");
        // The overhang tables go four columns to a latitude band, counted from 0: L4SE_SO is 3 * 4
        // + 1 = 13 and L6N is 5 * 4 + 3 = 23. The angle 40.00 belongs to row 3, while 36.87 in a
        // later test belongs to row 2.
        QTest::newRow("overhang SUD-OVEST 42 40.00: L4SE_SO row 3")
            << "orizzontale" << "SS" << "SUD-OVEST" << "40.00" << 3 << 13;
        QTest::newRow("fin NORD-EST 44 20.00: L5NE_NO row 1") << "verticale" << "PI" << "NORD-EST" << "20.00" << 1 << 23;
        // The obstruction tables go three columns to a latitude band: L1E_O is 2, L2E_O is 3 + 2 =
        // 5 and L6E_O is 15 + 2 = 17. Latitude 36.5 reads the first band and 37 the second.
        QTest::newRow("obstruction EST 36.5 12.50: L1E_O row 2") << "ostruzione" << "AG" << "EST" << "12.50" << 2 << 2;
        QTest::newRow("overhang NORD 45 60.00: L6N row 5") << "orizzontale" << "MI" << "NORD" << "60.00" << 5 << 23;
        // Facing north the obstruction reads the E_O column, as its tables have none for north;
        // the overhang in the row for MI reads a north column of its own.
        QTest::newRow("obstruction NORD 47 40.00: L6E_O row 7") << "ostruzione" << "BZ" << "NORD" << "40.00" << 7 << 17;
        QTest::newRow("obstruction NORD 37 5.00: L2E_O row 1") << "ostruzione" << "RC" << "NORD" << "5.00" << 1 << 5;
    }
    void angle_fills_the_three_factors()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, sigla);
        QFETCH(QString, esposizione);
        QFETCH(QString, angolo);
        QFETCH(int, riga);
        QFETCH(int, colonna);
        Banco banco;
        const bool fin = tipo == QLatin1String("verticale");
        // For a fin the window faces SUD-EST while the side is NORD-EST, so a lookup that used the
        // exposure of the surface would land in another column. The side is set before the angle,
        // because the angle change starts the lookup.
        banco.scegli(sigla, fin ? QStringLiteral("SUD-EST") : esposizione);
        if (fin)
            banco.ui->lineEdit_esposizioneaggvertmain->setText(esposizione);
        const Elemento e = elemento(banco.ui, tipo);
        ModalCatcher catcher;
        // The lookup runs inside setText, so the factors are compared straight away without
        // processing events.
        e.angolo->setText(angolo);
        QVERIFY(catcher.boxes().isEmpty());
        QCOMPARE(testi(e.fattori), celle(riga, colonna));
        QVERIFY(banco.risultatoCancellato());
    }

    void comma_is_rewritten_and_looked_up_once()
    {
        Banco banco;
        banco.scegli(QStringLiteral("AG"), QStringLiteral("EST"));
        const Elemento e = elemento(banco.ui, QStringLiteral("ostruzione"));
        // Counts how often the field announces a change. Rewriting the comma changes the text a
        // second time, and a second signal would mean a second lookup.
        QSignalSpy changes(e.angolo, &QLineEdit::textChanged);
        e.angolo->setText(QStringLiteral("12,50"));
        QCOMPARE(e.angolo->text(), QStringLiteral("12.50"));
        QCOMPARE(changes.count(), 1);
        // After the fifth and last character, so a user who is typing goes on where they were.
        QCOMPARE(e.angolo->cursorPosition(), 5);
        // The same cells as for an angle typed as 12.50 in the table of rows above: row 2, column
        // 2.
        QCOMPARE(testi(e.fattori), celle(2, 2));
    }

    void zero_angle_gives_ones_without_the_database()
    {
        Banco banco;
        banco.scegli(QStringLiteral("SS"), QStringLiteral("SUD"));
        const Elemento e = elemento(banco.ui, QStringLiteral("orizzontale"));
        // Fills the factors from row 4, column 12, so that the emptied angle has looked-up values
        // to leave alone.
        e.angolo->setText(QStringLiteral("50.00"));
        QCOMPARE(testi(e.fattori), celle(4, 12));
        // An emptied angle leaves the factors alone.
        e.angolo->clear();
        QCOMPARE(testi(e.fattori), celle(4, 12));

        // With the file gone a query would fail and raise a box, so silence proves that zero is
        // answered without one. The removal itself is verified, since the rest would prove nothing
        // with the file still there.
        QVERIFY(QFile::remove(banco.dir.filePath("data.sqlite")));
        ModalCatcher catcher;
        // Even with no province chosen (the province list reports the missing file itself).
        banco.ui->comboBox_Prov->setCurrentText(QStringLiteral("Seleziona"));
        ModalCatcher::drainEvents();
        // Drops what the province list reported about the missing file; from here on a box can
        // come from the angle alone.
        catcher.clear();
        // Planted again, because the steps above have already cleared the earlier result.
        banco.ui->lineEdit_Risparmio->setText(QStringLiteral("1.00"));
        e.angolo->setText(QStringLiteral("0.00"));
        QVERIFY(catcher.boxes().isEmpty());
        QCOMPARE(testi(e.fattori), QStringList({"1.00", "1.00", "1.00"}));
        QVERIFY(banco.risultatoCancellato());
    }

    void nothing_is_looked_up_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("lato");
        QTest::addColumn<QString>("angolo");
        // Three inputs that stop before the database: text that is no number, a fin with an empty
        // side, and a fin whose side is still the "Seleziona" entry of the list.
        QTest::newRow("angle not a number") << "orizzontale" << "" << "abc";
        QTest::newRow("fin without a side") << "verticale" << "" << "20.00";
        QTest::newRow("fin side Seleziona") << "verticale" << "Seleziona" << "20.00";
    }
    void nothing_is_looked_up()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, lato);
        QFETCH(QString, angolo);
        Banco banco;
        banco.scegli(QStringLiteral("SS"), QStringLiteral("SUD"));
        // Set before the angle, as the lookup reads it at the moment the angle changes. It has no
        // bearing on the overhang row, where it is empty.
        banco.ui->lineEdit_esposizioneaggvertmain->setText(lato);
        const Elemento e = elemento(banco.ui, tipo);
        ModalCatcher catcher;
        e.angolo->setText(angolo);
        ModalCatcher::drainEvents();
        QVERIFY(catcher.boxes().isEmpty());
        QCOMPARE(testi(e.fattori), QStringList({"1.00", "1.00", "1.00"}));
        // The old result is cleared even though nothing was looked up: it belonged to the previous
        // angle and no longer matches the input.
        QVERIFY(banco.risultatoCancellato());
    }

    void failures_show_one_box_and_keep_the_factors_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QString>("angolo");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString full = elementi_fixture::sql();
        // The overhang tables get four rows, 0 to 3, while 50.00 degrees is looked up in row 4.
        // The message names the June table because that is where the missing row is met first.
        QTest::newRow("overhang table shorter than the band")
            << "orizzontale" << elementi_fixture::sql(4) << "SS" << "50.00" << int(QMessageBox::Critical)
            << "Errore Database o Dati"
            << "Si è verificato un errore durante l'elaborazione:\n"
               "Errore: indice di riga 4 non trovato nella tabella TABAGGORIZZGIU.";
        // Here the obstruction tables stop at seven rows, 0 to 6, and 35.00 degrees needs row 7.
        QTest::newRow("obstruction table shorter than the band")
            << "ostruzione" << elementi_fixture::sql(6, 6, 7) << "SS" << "35.00" << int(QMessageBox::Critical)
            << "Errore Database o Dati"
            << "Si è verificato un errore durante l'elaborazione:\n"
               "Errore: indice di riga 7 non trovato nella tabella TABOSTRGIU.";
        // The bad value sits in the August table alone, so June and July can be read. The factors
        // must still stay as they were, which means that none is written until all three are
        // valid.
        QTest::newRow("August value not a number")
            << "ostruzione" << full + "UPDATE TABOSTRAGO SET L4S = '0,5';" << "SS" << "35.00" << int(QMessageBox::Critical)
            << "Errore Database o Dati"
            << "Si è verificato un errore durante l'elaborazione:\nIl valore '0,5' dal database non è numerico.";
        // Missing data gives a warning, while data that cannot be read as a number gives a
        // critical box, as in the next row.
        QTest::newRow("no latitude for the province")
            << "orizzontale" << full + "DELETE FROM TABLATITUDINE WHERE Sigla = 'SS';" << "SS" << "20.00"
            << int(QMessageBox::Warning) << "Dati Non Trovati"
            << "Nessun dato di latitudine trovato per la sigla 'SS' in TABLATITUDINE.";
        QTest::newRow("latitude not a number")
            << "ostruzione" << full << "XX" << "20.00" << int(QMessageBox::Critical) << "Errore Dati"
            << "Il valore di latitudine 'circa 40' per 'XX' non è un numero valido.";
    }
    void failures_show_one_box_and_keep_the_factors()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, sql);
        QFETCH(QString, sigla);
        QFETCH(QString, angolo);
        QFETCH(int, icon);
        QFETCH(QString, title);
        QFETCH(QString, text);
        Banco banco(sql);
        // Chosen under the catcher of scegli, so a box raised by the province list for the altered
        // database does not count among those checked below.
        banco.scegli(sigla, QStringLiteral("SUD"));
        const Elemento e = elemento(banco.ui, tipo);
        // A value unlike the starting 1.00, so that factors left alone can be told from factors
        // reset to one.
        for (QLineEdit *f : e.fattori)
            f->setText(QStringLiteral("0.77"));
        ModalCatcher catcher;
        e.angolo->setText(angolo);
        ModalCatcher::drainEvents();
        // Checked first because the lines below read the first box; QCOMPARE leaves the test when
        // the count is wrong.
        QCOMPARE(catcher.boxes().size(), 1);
        QCOMPARE(int(catcher.boxes().first().icon), icon);
        QCOMPARE(catcher.boxes().first().title, title);
        QCOMPARE(catcher.boxes().first().text, text);
        // The box has to belong to the main window, so that it opens over it and blocks it.
        QCOMPARE(catcher.boxes().first().owner, banco.window->objectName());
        QCOMPARE(testi(e.fattori), QStringList({"0.77", "0.77", "0.77"}));
        QVERIFY(banco.risultatoCancellato());
    }

    void confirmed_angle_is_looked_up_while_the_dialog_is_open_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("h");
        QTest::addColumn<QString>("d");
        QTest::addColumn<QString>("angolo");
        QTest::addColumn<int>("riga");
        QTest::addColumn<int>("colonna");
        // SUD-OVEST at latitude 42: the overhang reads L4SE_SO, the obstruction L4SE_SO too.
        QTest::newRow("overhang 3/4") << "orizzontale" << "3" << "4" << "36.87" << 2 << 13;
        // arctan(0.839) is 39.997 degrees, written as 40.00 in the window and looked up in row 7
        // of the obstruction table.
        QTest::newRow("obstruction 83.90/100") << "ostruzione" << "83.90" << "100" << "40.00" << 7 << 10;
    }
    void confirmed_angle_is_looked_up_while_the_dialog_is_open()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, h);
        QFETCH(QString, d);
        QFETCH(QString, angolo);
        QFETCH(int, riga);
        QFETCH(int, colonna);
        Banco banco;
        banco.scegli(QStringLiteral("SS"), QStringLiteral("SUD-OVEST"));
        const Elemento e = elemento(banco.ui, tipo);
        const bool orizzontale = tipo == QLatin1String("orizzontale");
        QCheckBox *box = orizzontale ? banco.ui->checkBox_aggoriz : banco.ui->checkBox_ostruz;
        {
            // Ticking the box in the window opens a dialog of its own. With the signals blocked
            // the box is just ticked, and the one dialog that runs is the one built below.
            const QSignalBlocker quiet(box);
            box->setChecked(true);
        }
        // Declared after banco, so it is destroyed before the window whose angle field and check
        // box it was given.
        std::unique_ptr<QDialog> dialog;
        if (orizzontale)
            dialog = std::make_unique<InfoDialog_Aggoriz>(e.angolo, box, banco.window.get());
        else
            dialog = std::make_unique<InfoDialog_Ostruzione>(e.angolo, box, banco.window.get());
        bool openDuringLookup = false;
        // Watches August, the last of the three fields, and notes whether the dialog is still
        // visible when its text changes. An unchanged text sends no signal and leaves the flag
        // false, so a lookup that never ran fails the test too.
        connect(e.fattori[2], &QLineEdit::textChanged, this, [&] { openDuringLookup = dialog->isVisible(); });

        ModalCatcher catcher;
        const QString suffisso = orizzontale ? QStringLiteral("Aggoriz") : QStringLiteral("Ostruzione");
        // Runs inside exec, once the dialog is open: types the legs, calculates, then saves. The
        // save click is what ends exec.
        catcher.handleDialog([&](QWidget *modal) {
            modal->findChild<QLineEdit *>("lineEdit_catetoopposto_" + suffisso)->setText(h);
            modal->findChild<QLineEdit *>("lineEdit_catetoadiacente_" + suffisso)->setText(d);
            modal->findChild<QPushButton *>(orizzontale ? QStringLiteral("pushButton_CALCOLAAngoloAGGoriz")
                                                        : QStringLiteral("pushButton_CALCOLAAngoloOstruzione"))
                ->click();
            modal->findChild<QPushButton *>("pushButton_SALVAESCI_" + suffisso)->click();
        });
        QCOMPARE(dialog->exec(), int(QDialog::Accepted));
        QVERIFY(catcher.boxes().isEmpty());
        QCOMPARE(e.angolo->text(), angolo);
        QVERIFY(openDuringLookup);
        QCOMPARE(testi(e.fattori), celle(riga, colonna));
        // An untick left in the queue would run now, so the box is checked after the events and
        // not before.
        ModalCatcher::drainEvents();
        QVERIFY(box->isChecked());
    }

    void cancelling_unticks_the_box_after_closing_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("come");
        // Two elements by four ways of leaving, eight rows. The names stay C strings because
        // addRow formats them with %s, and they are converted when stored in the columns.
        for (const char *tipo : {"orizzontale", "ostruzione"}) {
            for (const char *come : {"Escape", "SALVA ED ESCI without an angle", "close button",
                                     "SALVA ED ESCI after editing a leg"})
                QTest::addRow("%s, %s", tipo, come) << QString::fromLatin1(tipo) << QString::fromLatin1(come);
        }
    }
    void cancelling_unticks_the_box_after_closing()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, come);
        Banco banco;
        banco.scegli(QStringLiteral("SS"), QStringLiteral("SUD"));
        const Elemento e = elemento(banco.ui, tipo);
        const bool orizzontale = tipo == QLatin1String("orizzontale");
        QCheckBox *box = orizzontale ? banco.ui->checkBox_aggoriz : banco.ui->checkBox_ostruz;
        {
            const QSignalBlocker quiet(box);
            box->setChecked(true);
        }
        std::unique_ptr<QDialog> dialog;
        if (orizzontale)
            dialog = std::make_unique<InfoDialog_Aggoriz>(e.angolo, box, banco.window.get());
        else
            dialog = std::make_unique<InfoDialog_Ostruzione>(e.angolo, box, banco.window.get());
        const QString suffisso = orizzontale ? QStringLiteral("Aggoriz") : QStringLiteral("Ostruzione");

        ModalCatcher catcher;
        catcher.handleDialog([&](QWidget *modal) {
            auto *esci = modal->findChild<QPushButton *>("pushButton_SALVAESCI_" + suffisso);
            // Three ways are matched by name and the last branch takes the remaining one, so a new
            // entry in the list above would run as "after editing a leg" unless it gets a branch
            // here.
            if (come == QLatin1String("Escape")) {
                QTest::keyClick(modal, Qt::Key_Escape);
            } else if (come == QLatin1String("close button")) {
                modal->close();
            } else if (come == QLatin1String("SALVA ED ESCI without an angle")) {
                esci->click();
            } else {
                auto *opposto = modal->findChild<QLineEdit *>("lineEdit_catetoopposto_" + suffisso);
                // Legs 1.00 and 4.00 give a valid 14.04 degrees, then the opposite leg is changed
                // to 1.5 without calculating again. The angle no longer matches the legs, so
                // saving has to be treated as a cancel.
                opposto->setText(QStringLiteral("1.00"));
                modal->findChild<QLineEdit *>("lineEdit_catetoadiacente_" + suffisso)->setText(QStringLiteral("4.00"));
                modal->findChild<QPushButton *>(orizzontale ? QStringLiteral("pushButton_CALCOLAAngoloAGGoriz")
                                                            : QStringLiteral("pushButton_CALCOLAAngoloOstruzione"))
                    ->click();
                opposto->setText(QStringLiteral("1.5"));
                esci->click();
            }
        });
        // Rejected even where the save button was pressed: without a current angle it closes the
        // dialog as a cancel would, and nothing is written to the angle field.
        QCOMPARE(dialog->exec(), int(QDialog::Rejected));
        QVERIFY(e.angolo->text().isEmpty());
        // Deferred: still ticked when the dialog's run returns, unticked from the event loop.
        QVERIFY(box->isChecked());
        QTRY_VERIFY(!box->isChecked());
        QVERIFY(catcher.boxes().isEmpty());
    }
};

int main(int argc, char **argv)
{
    // As the windows of these tests load their resources when built, this comes ahead of the first
    // Banco.
    kelvaro_init_resources();
    QApplication app(argc, argv);
    TestElementiFinestra test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_elementi_finestra.moc"
