#pragma once

#include <QString>

#include <optional>
#include <string_view>

namespace kelvaro {

// Fixed notation with exactly two decimals and a point, from the exact value of the double,
// an exact tie going to the even digit (as printf("%.2f") in the C locale): 0.125 -> "0.12".
QString formatFixed2(double value);

// The rounding of the saving results: the shortest decimal text that reads back as the same
// double, brought to two decimals with ties away from zero; a negative value keeps its minus
// sign also when it rounds to zero ("-0.00"). 1.005 -> "1.01", 2.675 -> "2.68".
QString formatRoundedResult(double value);

// Shortest decimal text that reads back as the same double, with at least one digit after
// the point and never an exponent: 45.0 -> "45.0", 41.5 -> "41.5".
QString formatShortest(double value);

// A decimal number as typed into a field: optional sign, digits with at most one point and at
// least one digit ("5", "5.", ".5", "-2.5"); no exponent, no blanks, no comma.
std::optional<double> parseDecimal(const QString &text);
// The same on ASCII bytes, as a file holds them: any other byte makes the text no number.
std::optional<double> parseDecimalAscii(std::string_view text);

} // namespace kelvaro
