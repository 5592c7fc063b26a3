#include "numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

namespace kelvaro {

namespace {

// The shortest text that reads back as the same double, in fixed notation, into buffer; the
// end of the text (the buffer itself when it does not fit, which a double never does).
char *shortestFixed(double value, std::array<char, 512> &buffer)
{
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed);
    return ec == std::errc() ? end : buffer.data();
}

// Powers of ten that a double holds exactly.
constexpr std::array<double, 23> kExactPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

} // namespace

QString formatFixed2(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    std::array<char, 512> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed, 2);
    if (ec != std::errc())
        return {};
    return QString::fromLatin1(buffer.data(), int(end - buffer.data()));
}

QString formatRoundedResult(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    std::array<char, 512> text{};
    const char *end = shortestFixed(value, text);
    const char *p = text.data();
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    const char *point = std::find(p, end, '.');
    const char *fraction = point < end ? point + 1 : end;
    const auto fractionDigit = [&](std::ptrdiff_t i) { return fraction + i < end ? fraction[i] : '0'; };

    // The whole part and two decimals as one string of digits, with room for a carry in front.
    std::array<char, 520> digits{};
    char *first = digits.data() + 1;
    char *last = std::copy(p, point, first);
    *last++ = fractionDigit(0);
    *last++ = fractionDigit(1);
    if (fractionDigit(2) >= '5') {
        char *d = last;
        while (d != first && *(d - 1) == '9')
            *--d = '0';
        if (d == first)
            *--first = '1';
        else
            ++*(d - 1);
    }

    std::array<char, 524> out{};
    char *o = out.data();
    if (negative)
        *o++ = '-';
    o = std::copy(first, last - 2, o);
    *o++ = '.';
    o = std::copy(last - 2, last, o);
    return QString::fromLatin1(out.data(), qsizetype(o - out.data()));
}

QString formatShortest(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    std::array<char, 512> text{};
    const char *end = shortestFixed(value, text);
    QString shortest = QString::fromLatin1(text.data(), qsizetype(end - text.data()));
    if (!shortest.contains(QLatin1Char('.')))
        shortest += QStringLiteral(".0");
    return shortest;
}

namespace {

// A decimal number as parseDecimal takes it, in one pass over its characters (char or char16_t):
// an optional sign, digits with at most one point and at least one digit. With up to 15 digits
// the digits and the power of ten are both exact doubles, and one division rounds their quotient
// correctly: the value from_chars finds, without its cost. A longer number goes to from_chars.
template <typename Char>
std::optional<double> decimale(const Char *text, std::size_t size)
{
    if (size == 0)
        return std::nullopt;
    std::size_t pos = 0;
    if (text[0] == Char('+') || text[0] == Char('-'))
        ++pos;
    int digits = 0;
    int points = 0;
    int decimals = 0;
    std::uint64_t mantissa = 0;
    for (std::size_t i = pos; i < size; ++i) {
        const Char c = text[i];
        if (c >= Char('0') && c <= Char('9')) {
            ++digits;
            if (digits <= 19)
                mantissa = mantissa * 10 + std::uint64_t(c - Char('0'));
            if (points > 0)
                ++decimals;
        } else if (c == Char('.')) {
            ++points;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || points > 1)
        return std::nullopt;
    if (digits <= 15 && decimals < int(kExactPowersOfTen.size())) {
        const double value = double(mantissa) / kExactPowersOfTen[std::size_t(decimals)];
        return text[0] == Char('-') ? -value : value;
    }

    // Only ASCII got here: the characters as bytes for from_chars, which takes no leading '+'.
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = char(text[i]);
    const char *first = bytes.data() + (bytes[0] == '+' ? 1 : 0);
    const char *last = bytes.data() + bytes.size();
    double value = 0.0;
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (ec != std::errc() || end != last)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> parseDecimal(const QString &text)
{
    return decimale(QStringView(text).utf16(), std::size_t(text.size()));
}

std::optional<double> parseDecimalAscii(std::string_view text)
{
    return decimale(text.data(), text.size());
}

} // namespace kelvaro
