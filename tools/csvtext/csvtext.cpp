/*
 * Splits CSV text into records, writes records back as CSV, and checks, reads and writes decimal
 * numbers in the tables' notation. The parser goes through the text once, one UTF-8 sequence at a
 * time, keeps a few flags about the current field and line, and stops at the first error. The
 * formatter quotes the fields that the parser would otherwise split or refuse. The two number
 * checks share one test of the written form, which runs before any conversion, so exponents and
 * words such as inf never reach from_chars.
 */
#include "csvtext.h"

#include <charconv>
#include <cmath>

namespace kelvaro::csv {

namespace {

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not well formed.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    // Leads 0x80 to 0xC1 end in the last branch: they are continuation bytes, or could only begin
    // an overlong two-byte form.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;      // no overlong forms
        if (lead == 0xED) high = 0x9F;     // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;     // nothing above U+10FFFF
    } else {
        return 0;
    }
    // Tested before any further byte is read, so a sequence cut short by the end of the text gives
    // 0 instead of a read past it.
    if (i + length > text.size())
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

std::variant<std::vector<Record>, ParseError> parse(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);

    std::vector<Record> records;
    Record record;
    std::string field;
    int line = 1;
    record.line = line;
    bool inQuotes = false;
    bool fieldWasQuoted = false; // the current field was quoted and its closing quote is behind us
    bool lineIsEmpty = true;
    int quoteLine = 0;

    const auto endField = [&] {
        record.fields.push_back(std::move(field));
        // A moved-from string has unspecified contents, so it is cleared before the next field is
        // gathered in it.
        field.clear();
        fieldWasQuoted = false;
    };
    const auto endRecord = [&] {
        endField();
        record.blank = lineIsEmpty;
        records.push_back(std::move(record));
        record = Record{};
        ++line;
        record.line = line;
        lineIsEmpty = true;
    };

    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // The check also runs inside quotes. An ASCII byte has length 1, so the tests on c below
        // never hit the middle of a longer character.
        const std::size_t length = utf8SequenceLength(text, i);
        if (length == 0)
            return ParseError{line, "il testo non è UTF-8 valido (salvare il file in UTF-8)"};

        if (inQuotes) {
            if (c == '"') {
                // A doubled quote stands for one and keeps the field open: "a""b" reads as a"b.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    i += 2;
                    continue;
                }
                inQuotes = false;
                fieldWasQuoted = true;
                ++i;
                continue;
            }
            // Line breaks inside quotes are counted too, so later records and errors carry real
            // file lines, while record.line stays at the record's start.
            if (c == '\n')
                ++line;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i; // CRLF inside a quoted field is kept as LF
                continue;
            }
            field.append(text.substr(i, length));
            i += length;
            continue;
        }

        // Only a CR followed by LF is skipped; a lone CR goes on and is treated as ordinary text.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (c == '\n') {
            endRecord();
            ++i;
            continue;
        }
        // A comma or a quote is already content: a line holding only "" or a single comma is not
        // blank.
        lineIsEmpty = false;
        if (c == ',') {
            endField();
            ++i;
            continue;
        }
        if (fieldWasQuoted)
            return ParseError{line, "dopo le virgolette di chiusura di un campo deve venire una virgola o la fine della riga"};
        if (c == '"') {
            if (!field.empty())
                return ParseError{line, "virgolette dentro un campo senza virgolette (un campo con virgolette va racchiuso tutto tra virgolette, e le virgolette interne raddoppiate)"};
            inQuotes = true;
            // An unclosed quote swallows the rest of the text, so the useful line for the error is
            // the one where it opened.
            quoteLine = line;
            ++i;
            continue;
        }
        field.append(text.substr(i, length));
        i += length;
    }

    if (inQuotes)
        return ParseError{quoteLine, "virgolette aperte e mai chiuse"};
    // A last line without a line break still counts as a record; after a final LF there is nothing
    // to add.
    if (!lineIsEmpty)
        endRecord();
    while (!records.empty() && records.back().blank)
        records.pop_back();
    return records;
}

std::string formatField(std::string_view field)
{
    if (field.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(field);
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string formatRecord(const std::vector<std::string> &fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += formatField(fields[i]);
    }
    line += '\n';
    return line;
}

void joinNote(std::vector<std::string> &fields, std::size_t width)
{
    // The zero test also keeps width - 1 below from wrapping around.
    if (width == 0 || fields.size() <= width)
        return;
    // With width 2, the fields a, b, c become a and "b,c".
    for (std::size_t k = width; k < fields.size(); ++k)
        fields[width - 1] += "," + fields[k];
    fields.resize(width);
}

namespace {

bool allDigits(std::string_view part)
{
    for (const char c : part) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool hasDecimalForm(std::string_view text, DecimalForm form)
{
    if (text.starts_with('-') || (form == DecimalForm::Loose && text.starts_with('+')))
        text.remove_prefix(1);
    const auto point = text.find('.');
    // Without a point, find gives npos and whole is the entire text. A second point stays in
    // fraction and fails the digit test.
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (!allDigits(whole) || !allDigits(fraction))
        return false;
    if (form == DecimalForm::Loose)
        return !whole.empty() || !fraction.empty();
    return !whole.empty() && (point == std::string_view::npos || !fraction.empty());
}

} // namespace

bool isDecimalNumber(std::string_view text)
{
    return hasDecimalForm(text, DecimalForm::Table);
}

std::optional<double> parseDecimal(std::string_view text, DecimalForm form)
{
    if (!hasDecimalForm(text, form))
        return std::nullopt;
    if (text.starts_with('+'))
        text.remove_prefix(1); // from_chars takes no plus sign
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string formatDecimal(double value, int decimals)
{
    char buffer[400]; // DBL_MAX in fixed notation has 309 digits before the point
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // Too many decimals for the buffer give an empty string.
    if (written.ec != std::errc())
        return {};
    std::string text(buffer, written.ptr);
    // A small negative can round to zero: -0.004 with two decimals comes out as "-0.00" and is
    // returned as "0.00".
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

} // namespace kelvaro::csv
