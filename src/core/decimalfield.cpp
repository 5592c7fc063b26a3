#include "decimalfield.h"

#include "numbers.h"

namespace kelvaro {

DecimalCheck checkDecimalField(const QString &text, const DecimalRange &range)
{
    QString value = text.trimmed();
    if (value.isEmpty())
        return {DecimalCheck::Outcome::Empty, {}};
    value.replace(QLatin1Char(','), QLatin1Char('.'));
    const auto number = parseDecimal(value);
    if (!number)
        return {DecimalCheck::Outcome::NotANumber, {}};
    if (!range.contains(*number))
        return {DecimalCheck::Outcome::OutOfRange, {}};
    // The rewritten value must lie in the range too: 0.004 in a field that refuses 0 would
    // otherwise be accepted as the text "0.00", which the next check refuses.
    const QString rewritten = formatFixed2(*number);
    if (const auto shown = parseDecimal(rewritten); !shown || !range.contains(*shown))
        return {DecimalCheck::Outcome::OutOfRange, {}};
    return {DecimalCheck::Outcome::Accepted, rewritten};
}

} // namespace kelvaro
