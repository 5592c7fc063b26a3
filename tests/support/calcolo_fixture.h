#pragma once

// The small reference database of the saving calculation tests: the selection lists, then the
// tables of tests/reference/calcolo_fixture.sql, from which tests/reference/calcolo_reference.py
// computes the expected results.

#include "liste_fixture.h"
#include "reference_expectations.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <stdexcept>

// The rows of the fixture's lists, in stored order. The script takes the rows of the
// province-aligned tables in this order too.
inline const QStringList kFixtureProvinces = {QStringLiteral("AQ"), QStringLiteral("PA"), QStringLiteral("BZ"),
                                              QStringLiteral("CT")};
inline const QStringList kFixtureGlazings = liste_fixture::vetri().voci;

inline QString calcoloFixtureSql()
{
    QFile file(QStringLiteral(KELVARO_SOURCE_DIR "/tests/reference/calcolo_fixture.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("tests/reference/calcolo_fixture.sql not found");
    return liste_fixture::principali(kFixtureProvinces) + QString::fromUtf8(file.readAll());
}

// The cases that tests/reference/calcolo_reference.py computed on this database, from the JSON file
// the build wrote; each has the form's inputs, the two totals with their texts and Rm of each month.
inline reference_expectations::Expectations readCalcoloExpectations(const QString &path)
{
    using reference_expectations::Kind;
    return reference_expectations::read(
        path, {{"province", Kind::Text},          {"glazing", Kind::Integer},       {"exposure", Kind::Text},
               {"tilt", Kind::Text},              {"eer", Kind::Text},              {"area", Kind::Text},
               {"gtot", Kind::Text},              {"overhang", Kind::Texts, 3},     {"fin", Kind::Texts, 3},
               {"obstruction", Kind::Texts, 3},   {"reduction", Kind::Number},      {"saving", Kind::Number},
               {"reductionText", Kind::Text},     {"savingText", Kind::Text},       {"rm", Kind::Numbers, 3}});
}
