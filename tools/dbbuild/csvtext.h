#pragma once

// The CSV text of the reference tables: UTF-8, comma separated, one record per line, fields
// quoted with double quotes when they hold a comma, a double quote or a line break
// (a double quote inside a quoted field is written twice).

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvaro::csv {

struct Record {
    int line = 0;                     // line of the file where the record starts, from 1
    std::vector<std::string> fields;
    bool blank = false;               // the line held nothing at all
};

struct ParseError {
    int line = 0;
    std::string message;
};

// Splits CSV text into records. A UTF-8 byte order mark at the start is skipped, CRLF is taken
// as LF, and blank lines at the end of the text are dropped; a blank line elsewhere comes back
// as a record marked blank. Text that is not UTF-8 or a misplaced quote is an error.
std::variant<std::vector<Record>, ParseError> parse(std::string_view text);

// One field as CSV text, quoted only when it has to be.
std::string formatField(std::string_view field);

// One record as a CSV line, ending with LF.
std::string formatRecord(const std::vector<std::string> &fields);

// A decimal number as the tables write it: an optional minus, digits, and optionally a point
// followed by digits ("0.35", "-20.92", "12"). No exponent, no comma, no blanks.
bool isDecimalNumber(std::string_view text);

} // namespace kelvaro::csv
