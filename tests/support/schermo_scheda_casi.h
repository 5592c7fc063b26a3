#pragma once

#include "reference_expectations.h"

#include <QString>
#include <QTest>

// The worked g_tot values of a parallel screen given by its fabric's data sheet, computed by the
// independent script tests/reference/schermo_scheda_reference.py: glazing Ug and g, the sheet's
// tau_e,B and rho_e,B, the position, and the two-decimal text the user must see, or "limiti"
// (outside the method's range) or "somma" (values outside 0-1, a sum above 1).
namespace casi_scheda {

inline reference_expectations::Expectations leggi(const QString &path)
{
    using reference_expectations::Kind;
    return reference_expectations::read(path, {{"Ug", Kind::Number},
                                               {"g", Kind::Number},
                                               {"tau", Kind::Number},
                                               {"rho", Kind::Number},
                                               {"posizione", Kind::Text},
                                               {"atteso", Kind::Text}});
}

inline void righe(const reference_expectations::Expectations &casi)
{
    QTest::addColumn<double>("Ug");
    QTest::addColumn<double>("g");
    QTest::addColumn<double>("tau");
    QTest::addColumn<double>("rho");
    QTest::addColumn<QString>("posizione");
    QTest::addColumn<QString>("atteso");
    using namespace reference_expectations;
    for (const QJsonValue &value : casi.cases) {
        const QJsonObject c = value.toObject();
        QTest::newRow(qPrintable(text(c, "name")))
            << number(c, "Ug") << number(c, "g") << number(c, "tau") << number(c, "rho") << text(c, "posizione")
            << text(c, "atteso");
    }
}

inline bool rifiutato(const QString &atteso)
{
    return atteso == QLatin1String("somma") || atteso == QLatin1String("limiti");
}

} // namespace casi_scheda
