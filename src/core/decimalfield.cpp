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
    return {DecimalCheck::Outcome::Accepted, formatFixed2(*number)};
}

} // namespace kelvaro
