// The characteristic angle from two legs, as the dialogs compute it.
#include "angolo.h"

#include <QTest>

using kelvaro::angolo::calcolaAngolo;
using Esito = kelvaro::angolo::Calcolo::Esito;

// Feeds calcolaAngolo pairs of leg texts with a limit in degrees and checks the outcome, the
// displayed text and the unrounded angle. Esito is declared as a metatype so that it can travel
// through a test column. The limit applies to the unrounded angle, which is why the rows sit a
// hair on either side of it.
Q_DECLARE_METATYPE(Esito)

class TestAngolo final : public QObject {
    Q_OBJECT

private slots:
    void angle_and_limit_data()
    {
        QTest::addColumn<QString>("h");
        QTest::addColumn<QString>("d");
        QTest::addColumn<double>("limite");
        QTest::addColumn<Esito>("esito");
        QTest::addColumn<double>("gradi");
        QTest::addColumn<QString>("testo");
        QTest::newRow("1/1") << "1.00" << "1.00" << 60.0 << Esito::Ok << 45.0 << "45.00";
        QTest::newRow("3/4") << "3.00" << "4.00" << 60.0 << Esito::Ok << 36.8699 << "36.87";
        QTest::newRow("just below 60 reads 60.00") << "173.20" << "100.00" << 60.0 << Esito::Ok << 59.9993 << "60.00";
        // 173.21/100 gives 60.0007 degrees, which would also read 60.00 after rounding, yet it is
        // refused. The angle stays in gradi while testo is empty.
        QTest::newRow("just above 60 is refused") << "173.21" << "100.00" << 60.0 << Esito::FuoriRange << 60.0007 << "";
        QTest::newRow("just below 40 reads 40.00") << "83.90" << "100.00" << 40.0 << Esito::Ok << 39.9966 << "40.00";
        QTest::newRow("just above 40 is refused") << "83.91" << "100.00" << 40.0 << Esito::FuoriRange << 40.000012 << "";
        QTest::newRow("1/1 above the obstruction's limit") << "1" << "1" << 40.0 << Esito::FuoriRange << 45.0 << "";
        QTest::newRow("blanks around the legs") << " 1 " << " 2 " << 60.0 << Esito::Ok << 26.5651 << "26.57";
        QTest::newRow("empty opposite leg") << "" << "1.00" << 60.0 << Esito::CatetoMancante << 0.0 << "";
        QTest::newRow("blank adjacent leg") << "1.00" << "  " << 60.0 << Esito::CatetoMancante << 0.0 << "";
        QTest::newRow("lone point") << "." << "1.00" << 60.0 << Esito::NonNumerico << 0.0 << "";
        QTest::newRow("comma") << "1.00" << "1,5" << 60.0 << Esito::NonNumerico << 0.0 << "";
        QTest::newRow("adjacent zero") << "1.00" << "0.00" << 60.0 << Esito::AdiacenteZero << 0.0 << "";
    }
    void angle_and_limit()
    {
        QFETCH(QString, h);
        QFETCH(QString, d);
        QFETCH(double, limite);
        QFETCH(Esito, esito);
        QFETCH(double, gradi);
        QFETCH(QString, testo);
        const auto calcolo = calcolaAngolo(h, d, limite);
        QCOMPARE(calcolo.esito, esito);
        QCOMPARE(calcolo.testo, testo);
        // The expected degrees are written to at most six decimals, mostly four, so they are
        // compared within 5e-5 rather than for equality. Rows refused before any angle exists
        // expect 0.
        QVERIFY2(std::abs(calcolo.gradi - gradi) < 5e-5, qPrintable(QString::number(calcolo.gradi, 'f', 6)));
    }
};

QTEST_GUILESS_MAIN(TestAngolo)
#include "tst_angolo.moc"
