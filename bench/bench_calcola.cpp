// The CALCOLA handler end to end: form checks, opening the database, the ten reads, the
// calculation and the result written back. Run offscreen:
//   QT_QPA_PLATFORM=offscreen kelvaro_bench calcola -median 21
#include "bench_support.h"
#include "calcolo.h"
#include "fixture.h"
#include "modalcatcher.h"
#include "calcolo_fixture.h"
#include "ui_widget.h"
#include "finestra/widget.h"

#include <QFile>
#include <QTest>

// Times a click on the calculation button of a filled form, once for each row of calcola_data,
// then the database part alone without any window. Setting the two reference-database figures side
// by side shows how much of the handler goes into opening and reading. Folder, database and form
// are prepared outside the timed blocks, and the results are checked after them.
class BenchCalcola final : public QObject {
    Q_OBJECT

private slots:
    // Fixes the default locale so that code relying on it treats numbers alike on every machine,
    // with a decimal point as in "3.20".
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void calcola_data()
    {
        QTest::addColumn<QString>("exposure");
        QTest::addColumn<bool>("reference");
        QTest::newRow("horizontal, small database") << "P-ORIZZONTALE" << false;
        QTest::newRow("vertical, small database") << "SUD" << false;
        QTest::newRow("vertical, reference database") << "SUD" << true;
    }
    void calcola()
    {
        QFETCH(QString, exposure);
        QFETCH(bool, reference);
        FixtureDir dir;
        if (reference) {
            if (!QFile::exists(FixtureDir::referenceDatabasePath()))
                QSKIP("the reference database has not been built");
            dir.copyReferenceDatabase();
        } else {
            dir.writeDatabase(calcoloFixtureSql());
        }
        // The order matters: the database must already be in place, because the window fills its
        // lists from it while being built, and the catcher must exist by then to see boxes raised
        // during construction.
        ModalCatcher catcher;
        Widget window;
        Ui::Widget *ui = window.form();
        ui->comboBox_Prov->setCurrentText(QStringLiteral("AQ"));
        ui->comboBox_tipovetro->setCurrentText(kFixtureGlazings[0]);
        ui->comboBox_esposizionesupvetr->setCurrentText(exposure);
        ui->lineEdit_EER->setText(QStringLiteral("3.20"));
        ui->lineEdit_SUP->setText(QStringLiteral("2.50"));
        ui->lineEdit_gtotmain->setText(QStringLiteral("0.35"));

        // The click may be repeated many times; the inputs stay filled, so each repetition starts
        // from the same values.
        QBENCHMARK {
            ui->pushButton_CALCOLAMAIN->click();
        }
        // A message box here would mean the handler stopped early and the time is not that of a
        // full calculation.
        QVERIFY(catcher.boxes().isEmpty());
        QVERIFY(ui->pushButton_SALVAMAIN->isEnabled());
        QVERIFY(!ui->lineEdit_Risparmio->text().isEmpty());
    }

    // The part of the handler spent in the database: opening it and the ten reads.
    void open_and_read_reference()
    {
        if (!QFile::exists(FixtureDir::referenceDatabasePath()))
            QSKIP("the reference database has not been built");
        FixtureDir dir;
        dir.copyReferenceDatabase();
        QBENCHMARK {
            auto connection = kelvaro::db::Connection::open(QStringLiteral("data.sqlite"));
            QVERIFY(connection.ok());
            QVERIFY(kelvaro::calcolo::readTables(*connection, QStringLiteral("AQ")).ok());
        }
    }
};

int runBenchCalcola(int argc, char **argv)
{
    BenchCalcola bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_calcola.moc"
