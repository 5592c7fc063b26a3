// The element boxes of the main window opening their dialogs: what comes back into the window
// when a dialog is confirmed, and the box unticked after a cancelled one.
#include "elementi_fixture.h"
#include "fixture.h"
#include "modalcatcher.h"
#include "comuni/resources.h"
#include "ui_widget.h"
#include "finestra/widget.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using elementi_fixture::testoCella;

// The expected June, July and August texts of one table cell, the first argument of testoCella
// choosing the month. They come in the same order as in testi, so the two lists compare directly.
QStringList celle(int riga, int colonna)
{
    return {testoCella(0, riga, colonna), testoCella(1, riga, colonna), testoCella(2, riga, colonna)};
}

QStringList testi(QLineEdit *giugno, QLineEdit *luglio, QLineEdit *agosto)
{
    return {giugno->text(), luglio->text(), agosto->text()};
}

// Types the two legs and presses the calculate button. The fields and the button spell the element
// differently ("Aggvert" and "AGGvert"), hence two suffixes. findChild gives null for a wrong name
// and the call through it would crash, so the strings must match the form exactly.
void compila(QWidget *dialog, const QString &suffisso, const QString &calcola, const QString &h, const QString &d)
{
    dialog->findChild<QLineEdit *>("lineEdit_catetoopposto_" + suffisso)->setText(h);
    dialog->findChild<QLineEdit *>("lineEdit_catetoadiacente_" + suffisso)->setText(d);
    dialog->findChild<QPushButton *>("pushButton_CALCOLAAngolo" + calcola)->click();
}

// Kept apart from compila, so a test can leave without calculating, or calculate and then cancel.
void esci(QWidget *dialog, const QString &suffisso)
{
    dialog->findChild<QPushButton *>("pushButton_SALVAESCI_" + suffisso)->click();
}

// A window on the fixture with a province and a vertical exposure chosen and elements declared.
struct Banco {
    // Declared before the window and so destroyed after it: the database folder outlives the
    // Widget that reads from it.
    FixtureDir dir;
    std::unique_ptr<Widget> window;
    // Points into the window's form and is not owned; valid as long as window is.
    Ui::Widget *ui = nullptr;

    // The database is written before the Widget is built. The choices are then made as a user
    // would make them, and the last one declares that shading elements are present.
    Banco(const QString &sigla, const QString &esposizione)
    {
        dir.writeDatabase(elementi_fixture::sql());
        window = std::make_unique<Widget>();
        ui = window->form();
        // Takes the boxes raised while the choices are made. It is gone when the constructor
        // returns, so the catcher of the test itself sees just what the test causes.
        ModalCatcher liste;
        ui->comboBox_Prov->setCurrentText(sigla);
        ui->comboBox_esposizionesupvetr->setCurrentText(esposizione);
        ui->radioButton_SIPRESENAAGGOSTR->setChecked(true);
        // Work queued by the choices runs here, while liste can still take its boxes.
        ModalCatcher::drainEvents();
    }
};

} // namespace

class TestElementiCaselle final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void fin_side_reaches_the_window_before_its_angle()
    {
        Banco banco(QStringLiteral("PI"), QStringLiteral("SUD-EST"));
        QVERIFY(banco.ui->checkBox_aggvert->isEnabled());
        // Both fields write into one list, which records their order. It matters because a change
        // of the angle starts the lookup, and that needs the side of the fin to be in the window
        // already.
        QStringList order;
        connect(banco.ui->lineEdit_esposizioneaggvertmain, &QLineEdit::textChanged, this,
                [&](const QString &t) { order << "side " + t; });
        connect(banco.ui->lineEdit_angcaratt_aggvert_main, &QLineEdit::textChanged, this,
                [&](const QString &t) { order << "angle " + t; });
        QString superficie;
        ModalCatcher catcher;
        // Set up before the box is ticked: ticking opens the modal dialog, and the handler is what
        // fills it in and closes it.
        catcher.handleDialog([&](QWidget *dialog) {
            superficie = dialog->findChild<QLineEdit *>("lineEdit_espsupvetrataAggvert")->text();
            dialog->findChild<QComboBox *>("comboBox_espAggvert")->setCurrentText("NORD-EST");
            // The angle is the arctangent of 1.00 / 2.00, that is 26.565 degrees, shown as 26.57.
            compila(dialog, "Aggvert", "AGGvert", "1.00", "2.00");
            esci(dialog, "Aggvert");
        });
        banco.ui->checkBox_aggvert->setChecked(true);
        ModalCatcher::drainEvents();

        QCOMPARE(catcher.dialogsSeen(), QStringList{"InfoDialog_Aggvert"});
        QVERIFY(catcher.boxes().isEmpty());
        QCOMPARE(superficie, QStringLiteral("SUD-EST"));
        // One entry a field: neither was cleared or set twice on the way.
        QCOMPARE(order, QStringList({"side NORD-EST", "angle 26.57"}));
        // Latitude 44, the NORD-EST side, angle 26.57: L5NE_NO, row 1.
        QCOMPARE(testi(banco.ui->lineEdit_GiugnoFobV, banco.ui->lineEdit_LuglioFobV, banco.ui->lineEdit_AgostoFobV),
                 celle(1, 23));
        QVERIFY(banco.ui->checkBox_aggvert->isChecked());
    }

    void cancelled_fin_unticks_its_box_data()
    {
        QTest::addColumn<QString>("esposizione");
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << "SUD" << true;
        // Leaving with the save button counts as cancelling when no side was chosen, the one
        // possible outcome here since the list offers nothing but "Seleziona".
        QTest::newRow("SALVA ED ESCI without a side, facing north") << "NORD" << false;
    }
    void cancelled_fin_unticks_its_box()
    {
        QFETCH(QString, esposizione);
        QFETCH(bool, escape);
        Banco banco(QStringLiteral("PI"), esposizione);
        QStringList lati;
        ModalCatcher catcher;
        catcher.handleDialog([&](QWidget *dialog) {
            auto *combo = dialog->findChild<QComboBox *>("comboBox_espAggvert");
            for (int i = 0; i < combo->count(); ++i)
                lati << combo->itemText(i);
            if (escape) {
                // The Escape row first picks a side and calculates an angle, to show that finished
                // input is thrown away as well.
                combo->setCurrentText("EST");
                compila(dialog, "Aggvert", "AGGvert", "1.00", "2.00");
                QTest::keyClick(dialog, Qt::Key_Escape);
            } else {
                esci(dialog, "Aggvert");
            }
        });
        banco.ui->checkBox_aggvert->setChecked(true);
        QCOMPARE(catcher.dialogsSeen(), QStringList{"InfoDialog_Aggvert"});
        // Waits in the event loop, because the box is not necessarily unticked yet when setChecked
        // returns.
        QTRY_VERIFY(!banco.ui->checkBox_aggvert->isChecked());
        if (!escape)
            QCOMPARE(lati, QStringList{"Seleziona"});
        QVERIFY(catcher.boxes().isEmpty());
        QVERIFY(banco.ui->lineEdit_esposizioneaggvertmain->text().isEmpty());
        QVERIFY(banco.ui->lineEdit_angcaratt_aggvert_main->text().isEmpty());
        // The factors still show the 1.00 they had at the start: a cancelled dialog triggers no
        // lookup.
        QCOMPARE(testi(banco.ui->lineEdit_GiugnoFobV, banco.ui->lineEdit_LuglioFobV, banco.ui->lineEdit_AgostoFobV),
                 QStringList({"1.00", "1.00", "1.00"}));
    }

    void overhang_and_obstruction_boxes_open_their_dialogs_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("conferma");
        QTest::newRow("overhang confirmed") << "Aggoriz" << true;
        QTest::newRow("overhang cancelled") << "Aggoriz" << false;
        QTest::newRow("obstruction confirmed") << "Ostruzione" << true;
        QTest::newRow("obstruction cancelled") << "Ostruzione" << false;
    }
    void overhang_and_obstruction_boxes_open_their_dialogs()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, conferma);
        Banco banco(QStringLiteral("SS"), QStringLiteral("SUD-OVEST"));
        const bool orizzontale = tipo == QLatin1String("Aggoriz");
        QCheckBox *box = orizzontale ? banco.ui->checkBox_aggoriz : banco.ui->checkBox_ostruz;
        QLineEdit *angolo = orizzontale ? banco.ui->lineEdit_angcaratt_aggoriz_main : banco.ui->lineEdit_angcaratt_ostr_main;
        // Read before the dialog opens, to prove the starting point. The list holds copies of the
        // texts, so the fields have to be read again after confirming.
        const QStringList fattori = orizzontale
            ? testi(banco.ui->lineEdit_GiugnoFobH, banco.ui->lineEdit_LuglioFobH, banco.ui->lineEdit_AgostoFobH)
            : testi(banco.ui->lineEdit_GiugnoFobO, banco.ui->lineEdit_LuglioFobO, banco.ui->lineEdit_AgostoFobO);
        QCOMPARE(fattori, QStringList({"1.00", "1.00", "1.00"}));

        ModalCatcher catcher;
        catcher.handleDialog([&](QWidget *dialog) {
            // Legs 3.00 and 4.00 give arctan 0.75 = 36.87 degrees. The cancelled rows calculate it
            // too and then close without saving, so an angle exists that must not reach the
            // window.
            compila(dialog, tipo, orizzontale ? "AGGoriz" : "Ostruzione", "3.00", "4.00");
            if (conferma)
                esci(dialog, tipo);
            else
                dialog->close();
        });
        box->setChecked(true);
        QCOMPARE(catcher.dialogsSeen(), QStringList{"InfoDialog_" + tipo});
        if (conferma) {
            ModalCatcher::drainEvents();
            QVERIFY(box->isChecked());
            QCOMPARE(angolo->text(), QStringLiteral("36.87"));
            // Latitude 42, SUD-OVEST, 36.87: row 2 of L4SE_SO.
            const QStringList letti = orizzontale
                ? testi(banco.ui->lineEdit_GiugnoFobH, banco.ui->lineEdit_LuglioFobH, banco.ui->lineEdit_AgostoFobH)
                : testi(banco.ui->lineEdit_GiugnoFobO, banco.ui->lineEdit_LuglioFobO, banco.ui->lineEdit_AgostoFobO);
            // The same angle and exposure lead to row 2, column 13 for the overhang and to row 7,
            // column 10 for the obstruction: the two sets of tables have their own angle bands and
            // column layout.
            QCOMPARE(letti, celle(orizzontale ? 2 : 7, orizzontale ? 13 : 10));
        } else {
            QTRY_VERIFY(!box->isChecked());
            QVERIFY(angolo->text().isEmpty());
        }
    }
};

int main(int argc, char **argv)
{
    // Called before any test builds a Widget, so the resources are in place when a window loads
    // them.
    kelvaro_init_resources();
    QApplication app(argc, argv);
    TestElementiCaselle test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_elementi_caselle.moc"
