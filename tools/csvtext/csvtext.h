#pragma once

// The CSV text of the reference tables and of their sources: UTF-8, comma separated, one record
// per line, fields quoted with double quotes when they hold a comma, a double quote or a line
// break (a double quote inside a quoted field is written twice); numbers with a decimal point.

#include <cstddef>
#include <optional>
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

// A source file whose last column is free text may hold unquoted commas in it: the fields of a
// record beyond the header's `width` are joined back, with their commas, into its last field.
void joinNote(std::vector<std::string> &fields, std::size_t width);

// A decimal number as the tables write it: an optional minus, digits, and optionally a point
// followed by digits ("0.35", "-20.92", "12"). No exponent, no comma, no blanks.
bool isDecimalNumber(std::string_view text);

enum class DecimalForm {
    Table, // as isDecimalNumber
    Loose, // also a plus sign, and digits on one side of the point only ("+5", ".5", "5.")
};

// The value of a decimal number of that form, when a double holds it (finite); nothing for
// any other text.
std::optional<double> parseDecimal(std::string_view text, DecimalForm form = DecimalForm::Table);

// A number with a fixed count of decimals, as the generators write the tables ("0.50", "12");
// never "-0.00".
std::string formatDecimal(double value, int decimals);

} // namespace kelvaro::csv
