// Fuzzes the ways the program turns text into a number and numbers into text: the check of a
// guarded decimal field, the conversion of a stored value, and the three number formats. None may
// crash, and each keeps its promise:
// - the field check is idempotent (run on its own output it changes nothing), takes a comma as
//   the point, and accepts only a two-decimal text whose value lies in the range;
// - a stored text converts only when it is a decimal number with a point, and never with a comma;
// - the plain two-decimal text is C's printf("%.2f"), the shortest text reads back as the same
//   double, and the rounded result has two decimals, the sign of the value and lies within half a
//   hundredth of it.
// A broken promise aborts with a line on stderr, which libFuzzer keeps as a crash input.
#include "database.h"
#include "decimalfield.h"
#include "numbers.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void broken(const char *promise, const QString &detail)
{
    std::fprintf(stderr, "broken promise: %s: %s\n", promise, qPrintable(detail));
    std::abort();
}

// An optional minus, digits, a point, exactly two digits.
bool isTwoDecimalText(const QString &text)
{
    qsizetype i = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point <= i || text.size() - point != 3)
        return false;
    for (; i < text.size(); ++i) {
        if (i != point && !text[i].isDigit())
            return false;
    }
    return true;
}

void checkFormats(double x)
{
    const QString fixed = kelvaro::formatFixed2(x);
    const QString shortest = kelvaro::formatShortest(x);
    const QString rounded = kelvaro::formatRoundedResult(x);
    if (!std::isfinite(x))
        return;

    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.2f", x);
    if (fixed != QString::fromLatin1(buffer))
        broken("two decimals as printf", fixed + QStringLiteral(" against ") + QString::fromLatin1(buffer));

    const auto back = kelvaro::parseDecimal(shortest);
    if (!back || *back != x)
        broken("shortest text reads back", shortest);

    if (!isTwoDecimalText(rounded))
        broken("rounded result has two decimals", rounded);
    if (rounded.startsWith(QLatin1Char('-')) != std::signbit(x))
        broken("rounded result keeps the sign", rounded);
    const auto value = kelvaro::parseDecimal(rounded);
    if (!value || std::abs(*value - x) > 0.005 + std::abs(x) * 1e-15)
        broken("rounded result within half a hundredth", rounded + QStringLiteral(" for ") + shortest);
}

void checkField(const QString &text)
{
    const kelvaro::DecimalRange ranges[] = {
        {0.0, false, 100.0, true}, {0.6, true, 8.0, true}, {0.0, false, 0.7, true},
        {15.0, true, 75.0, true},  {0.0, false, 1000.0, true}};
    QString withPoints = text;
    withPoints.replace(QLatin1Char(','), QLatin1Char('.'));
    for (const auto &range : ranges) {
        const auto first = kelvaro::checkDecimalField(text, range);
        const auto pointed = kelvaro::checkDecimalField(withPoints, range);
        if (pointed.outcome != first.outcome || pointed.text != first.text)
            broken("a comma is the point", text);
        if (first.outcome != kelvaro::DecimalCheck::Outcome::Accepted) {
            if (!first.text.isEmpty())
                broken("only an accepted entry is rewritten", text);
            continue;
        }
        if (!isTwoDecimalText(first.text))
            broken("accepted text has two decimals", first.text);
        const auto shown = kelvaro::parseDecimal(first.text);
        if (!shown || !range.contains(*shown))
            broken("accepted text lies in the range", first.text);
        const auto second = kelvaro::checkDecimalField(first.text, range);
        if (second.outcome != kelvaro::DecimalCheck::Outcome::Accepted || second.text != first.text)
            broken("the check is idempotent", text + QStringLiteral(" -> ") + first.text);
    }
}

void checkStoredText(const QString &text)
{
    const auto number = kelvaro::db::toNumber(kelvaro::db::Value(text));
    if (!number)
        return;
    if (text.contains(QLatin1Char(',')) || text.trimmed().isEmpty())
        broken("a comma or an empty text is no number", text);
    checkFormats(*number);
}

// Stored INTEGER and REAL values convert unchanged and show as they are.
void checkStoredNumbers(const uint8_t *data, size_t size)
{
    if (size < sizeof(double))
        return;
    double real = 0.0;
    std::memcpy(&real, data, sizeof real);
    qint64 integer = 0;
    std::memcpy(&integer, data, sizeof integer);

    const auto fromReal = kelvaro::db::toNumber(kelvaro::db::Value(real));
    if (!fromReal || !(*fromReal == real || (std::isnan(real) && std::isnan(*fromReal))))
        broken("a REAL converts unchanged", QString::number(real));
    const QString realText = kelvaro::db::toText(kelvaro::db::Value(real));
    if (std::isfinite(real)) {
        const auto back = kelvaro::parseDecimal(realText);
        if (!back || *back != real || !realText.contains(QLatin1Char('.')))
            broken("a REAL shows in its shortest form with a decimal", realText);
    }
    checkFormats(real);

    const auto fromInteger = kelvaro::db::toNumber(kelvaro::db::Value(integer));
    if (!fromInteger || *fromInteger != double(integer))
        broken("an INTEGER converts unchanged", QString::number(integer));
    if (kelvaro::db::toText(kelvaro::db::Value(integer)) != QString::number(integer))
        broken("an INTEGER shows in plain digits", QString::number(integer));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    checkField(text);
    checkStoredText(text);
    checkStoredNumbers(data, size);
    return 0;
}
