/*
 * Drives the three screen buttons of the main window end to end, one table row at a time. Each row
 * gets its own temporary database, main window and modal catcher; the handler given to the catcher
 * identifies the dialog by its class, compares the inputs it took from the window, sets its
 * choices and presses its buttons. What the dialog leaves in the window's result field is then
 * compared as text. The handler has to be registered before the click that opens the dialog.
 */
#include "fixture.h"
#include "schermi/infodialog_Schermincl.h"
#include "schermi/infodialog_Schermoriz.h"
#include "schermi/infodialog_Schermvert.h"
#include "liste_fixture.h"
#include "modalcatcher.h"
#include "comuni/resources.h"
#include "ui_infodialog_Schermincl.h"
#include "ui_infodialog_Schermoriz.h"
#include "ui_infodialog_Schermvert.h"
#include "ui_widget.h"
#include "finestra/widget.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

// Joins the SQL pieces into one script. The province MI appears both in the main lists and in the
// latitude row, so the two stay consistent.
QString databaseSql()
{
    using namespace liste_fixture;
    return principali({QStringLiteral("MI")}) + latitudini({QStringLiteral("'MI', '45.4642', 45.5")})
        + schermature() + parametriVetro(parametriVetroSchermi());
}

} // namespace

// The screen buttons of the main window open a fresh dialog over it, showing the main window's
// glazing (and exposure), and the dialog's result lands in lineEdit_gtotmain.
class TestSchermatureFinestra final : public QObject {
    Q_OBJECT

private slots:
    // With the C locale as default, expected texts such as 90.00 and 0.05 can be written with a
    // decimal point whatever the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void screen_button_round_trip_data()
    {
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<QString>("esposizione");
        // Tells whether CALCOLA is pressed before leaving. SALVAESCI is pressed in either case, so
        // a false row leaves the dialog with nothing calculated.
        QTest::addColumn<bool>("salva");
        QTest::addColumn<QString>("atteso");
        // Vetro doppio chiaro: Ug 2.8, g 0.75.
        QTest::newRow("parallel saved") << "pushButton_schermvert" << "SUD" << true << "0.05";
        QTest::newRow("parallel without result") << "pushButton_schermvert" << "SUD" << false << "";
        QTest::newRow("inclined saved") << "pushButton_scherminclin" << "EST" << true << "0.19";
        QTest::newRow("horizontal saved") << "pushButton_schermorizz" << "SUD-OVEST" << true << "0.39";
        QTest::newRow("horizontal without result") << "pushButton_schermorizz" << "EST" << false << "";
    }
    void screen_button_round_trip()
    {
        QFETCH(QString, pulsante);
        QFETCH(QString, esposizione);
        QFETCH(bool, salva);
        QFETCH(QString, atteso);
        FixtureDir dir;
        dir.writeDatabase(databaseSql());
        ModalCatcher catcher;
        Widget window;
        Ui::Widget *ui = window.form();
        ui->comboBox_tipovetro->setCurrentText(QStringLiteral("Vetro doppio chiaro"));
        ui->comboBox_esposizionesupvetr->setCurrentText(esposizione);
        QCOMPARE(ui->lineEdit_angolosupinclinata->text(), QStringLiteral("90.00"));
        // Starting from an empty field ties a later value to the dialog, and lets the rows without
        // a result expect it to stay empty.
        QVERIFY(ui->lineEdit_gtotmain->text().isEmpty());

        QStringList visti;
        // A failed check in this lambda returns from the lambda only, not from the test. The
        // object name is stored first, so the count below still includes a dialog whose checks
        // failed.
        catcher.handleDialog([&](QWidget *w) {
            visti << w->objectName();
            QCOMPARE(w->parentWidget(), static_cast<QWidget *>(&window));
            QPushButton *calcola = nullptr;
            QPushButton *esci = nullptr;
            // This branch compares the glazing only; the other two compare the exposure as well.
            if (auto *v = qobject_cast<InfoDialog_Schermvert *>(w)) {
                QCOMPARE(v->form()->lineEdit_tipodivetroschermvert->text(), QStringLiteral("Vetro doppio chiaro"));
                v->form()->comboBox_opacschervert->setCurrentText(QStringLiteral("Opaco"));
                v->form()->comboBox_coloreschervert->setCurrentText(QStringLiteral("bianco"));
                v->form()->comboBox_posizioneschervert->setCurrentText(QStringLiteral("Esterna"));
                calcola = v->form()->pushButton_CALCOLAGTOTschervert;
                esci = v->form()->pushButton_SALVAESCIschervert;
            } else if (auto *i = qobject_cast<InfoDialog_Schermincl *>(w)) {
                QCOMPARE(i->form()->lineEdit_tipovetroschermincl->text(), QStringLiteral("Vetro doppio chiaro"));
                QCOMPARE(i->form()->lineEdit_esposizioneschermincl->text(), esposizione);
                i->form()->comboBox_opacscherincl->setCurrentText(QStringLiteral("Opaco"));
                calcola = i->form()->pushButton_CALCOLAGTOTscherincl;
                esci = i->form()->pushButton_SALVAESCIscherincl;
            } else if (auto *o = qobject_cast<InfoDialog_Schermoriz *>(w)) {
                QCOMPARE(o->form()->lineEdit_tipodivetroschermoriz->text(), QStringLiteral("Vetro doppio chiaro"));
                QCOMPARE(o->form()->lineEdit_esposizioneschermoriz->text(), esposizione);
                o->form()->comboBox_opacscheroriz->setCurrentText(QStringLiteral("Opaco"));
                calcola = o->form()->pushButton_CALCOLAGTOTscheroriz;
                esci = o->form()->pushButton_SALVAESCIscheroriz;
            }
            // Both pointers are still null if the dialog is none of the three classes.
            QVERIFY(calcola && esci);
            // For example, "parallel saved" presses both buttons and expects 0.05, while "parallel
            // without result" presses only the second and expects an empty field.
            if (salva)
                QTest::mouseClick(calcola, Qt::LeftButton);
            QTest::mouseClick(esci, Qt::LeftButton);
        });
        QTest::mouseClick(window.findChild<QPushButton *>(pulsante), Qt::LeftButton);
        ModalCatcher::drainEvents();

        QCOMPARE(visti.size(), 1);
        // value(0) gives a default entry when the list is empty, so the message can be built even
        // if no box appeared.
        QVERIFY2(catcher.boxes().isEmpty(), qPrintable(catcher.boxes().value(0).text));
        QCOMPARE(ui->lineEdit_gtotmain->text(), atteso);
        // The dialog is gone once it has closed.
        QVERIFY(window.findChildren<QDialog *>().isEmpty());
    }
};

int main(int argc, char **argv)
{
    kelvaro_init_resources();
    QApplication app(argc, argv);
    TestSchermatureFinestra test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_schermature_finestra.moc"
