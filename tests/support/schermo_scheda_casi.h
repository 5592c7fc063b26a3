#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

// The worked g_tot values of a parallel screen given by its fabric's data sheet, written by the
// independent script tests/reference/schermo_scheda_reference.py into the build folder: glazing
// Ug and g, the sheet's tau_e,B and rho_e,B, the position, and the two-decimal text the user must
// see, or "limiti" (outside the method's range) or "somma" (values outside 0-1, sum above 1).
namespace casi_scheda {

inline void righe()
{
    QTest::addColumn<double>("Ug");
    QTest::addColumn<double>("g");
    QTest::addColumn<double>("tau");
    QTest::addColumn<double>("rho");
    QTest::addColumn<QString>("posizione");
    QTest::addColumn<QString>("atteso");
    QFile file(QStringLiteral(KELVARO_SCHEDA_ATTESI));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        QFAIL(qPrintable(QStringLiteral("manca %1").arg(file.fileName())));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(lines.size() > 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // The texts hold no comma, so the fields split plainly.
        const QStringList f = lines.at(i).split(QLatin1Char(','));
        QCOMPARE(f.size(), 7);
        QTest::newRow(qPrintable(f.at(0))) << f.at(1).toDouble() << f.at(2).toDouble() << f.at(3).toDouble()
                                            << f.at(4).toDouble() << f.at(5) << f.at(6);
    }
}

} // namespace casi_scheda
