#pragma once

// What the program relies on in the reference tables, beyond their CSV form and column types:
// how many rows each table has and what they stand for, the words of the selection lists, and
// the physical range of every number. kelvaro-dbbuild refuses a table that breaks a rule, so a
// user's own tables cannot give wrong figures later. A table the rules do not name is built
// with its form and types checked only.

#include "csvtext.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvaro::dbbuild {

// The last entry of every selection list, which stands for "nothing chosen yet".
inline constexpr std::string_view kPlaceholder = "Seleziona";

// The physical range of the numbers of a column.
struct Range {
    double min = 0;
    double max = 0;
    bool minIncluded = true;  // false: the number must be greater than min
    std::string_view unit;    // after the bounds in the message; may be empty
    std::string_view what;    // the quantity, as the message names it
};

// The bounds as the messages write them: "da 0 a 1", "da 200 a 1300 MJ/m²", "maggiore di 0 e fino a 1".
std::string describe(const Range &range);
bool contains(const Range &range, double value);

// The causes as the messages word them, after "file:line: colonna N (name): ".
std::string outOfRange(std::string_view field, const Range &range);
std::string notANumber(std::string_view field);

// One table as read from its file, header excepted.
struct TableText {
    std::string name;
    std::filesystem::path file;
    std::vector<std::string> columns;
    std::vector<bool> numeric;         // by column: REAL
    std::vector<csv::Record> rows;     // every row's fields, one per column, and its line
    int endLine = 2;                   // the line after the last row
};

// Whether the rules name the table: whether the program reads it.
bool hasRules(std::string_view table);

// The range of a number column, when the rules give one.
const Range *rangeOf(std::string_view table, std::string_view column);

// Whether a row is outside the range rules of its table: the placeholder's row of a table with
// one row per list entry has no real value to check.
bool rangeExempt(const TableText &table, const csv::Record &row);

// The words of a selection list that holds the program's own words, placeholder last; none for
// any other table.
const std::vector<std::string_view> *programWords(std::string_view table);

// Checks the columns the schema gives a table the rules name: every number column has its range,
// the shading tables have their latitude-group columns. The message names the schema's fault.
std::optional<std::string> checkSchemaTable(std::string_view table, const std::vector<std::string> &columns,
                                            const std::vector<bool> &numeric);

// Checks the rules within and across the tables: rows, list words, agreement with Provincie and
// Tipo_vetro, the order of months. The message names the file and line at fault.
std::optional<std::string> checkTables(const std::map<std::string, TableText> &tables);

} // namespace kelvaro::dbbuild
