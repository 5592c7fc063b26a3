#pragma once

// The small reference database of the saving calculation tests (tests/reference/calcolo_fixture.sql),
// whose expected results tests/reference/calcolo_reference.py computes.

#include <QFile>
#include <QString>
#include <QStringList>

#include <stdexcept>

inline QString calcoloFixtureSql()
{
    QFile file(QStringLiteral(KELVARO_SOURCE_DIR "/tests/reference/calcolo_fixture.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("tests/reference/calcolo_fixture.sql not found");
    return QString::fromUtf8(file.readAll());
}

// The rows of the fixture's lists, in stored order.
inline const QStringList kFixtureProvinces = {QStringLiteral("AQ"), QStringLiteral("PA"), QStringLiteral("BZ"),
                                              QStringLiteral("CT")};
inline const QStringList kFixtureGlazings = {
    QStringLiteral("Vetro singolo chiaro"), QStringLiteral("Vetro doppio chiaro"),
    QStringLiteral("Vetro doppio chiaro con rivestimento a bassa emissività"),
    QStringLiteral("Triplo vetro con rivestimento a bassa emissività")};
