#include "numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace kelvaro {

namespace {

std::string shortestFixed(double value)
{
    std::array<char, 512> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed);
    if (ec != std::errc())
        return {};
    return std::string(buffer.data(), end);
}

// Adds one unit in the last place of a string of decimal digits (no sign, no point).
void incrementDigits(std::string &digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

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
    std::string text = shortestFixed(value);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.erase(text.begin());

    const auto point = text.find('.');
    std::string whole = point == std::string::npos ? text : text.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    fraction.resize(std::max<std::size_t>(fraction.size(), 3), '0');

    std::string digits = whole + fraction.substr(0, 2);
    if (fraction[2] >= '5')
        incrementDigits(digits);

    std::string out = digits.substr(0, digits.size() - 2);
    out += '.';
    out += digits.substr(digits.size() - 2);
    if (negative)
        out.insert(out.begin(), '-');
    return QString::fromLatin1(out.data(), int(out.size()));
}

QString formatShortest(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    std::string text = shortestFixed(value);
    if (text.find('.') == std::string::npos)
        text += ".0";
    return QString::fromLatin1(text.data(), int(text.size()));
}

std::optional<double> parseDecimal(const QString &text)
{
    const QByteArray latin = text.toLatin1();
    if (latin.isEmpty() || latin.size() != text.size())
        return std::nullopt;

    int pos = 0;
    if (latin[0] == '+' || latin[0] == '-')
        ++pos;
    int digits = 0;
    int points = 0;
    for (int i = pos; i < latin.size(); ++i) {
        const char c = latin[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1)
        return std::nullopt;

    // from_chars takes no leading '+'.
    const char *first = latin.constData() + (latin[0] == '+' ? 1 : 0);
    const char *last = latin.constData() + latin.size();
    double value = 0.0;
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (ec != std::errc() || end != last)
        return std::nullopt;
    return value;
}

} // namespace kelvaro
