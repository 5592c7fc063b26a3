#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace kelvaro::dbbuild {

// The largest file the builder reads and the most rows it takes in a table: several hundred
// times the largest of the committed tables, so that a wrong file cannot fill the memory.
inline constexpr std::size_t kMaxInputBytes = 1024 * 1024;
inline constexpr std::size_t kMaxRows = 10000;

struct BuildOptions {
    std::filesystem::path schema;                   // the CREATE TABLE statements
    std::vector<std::filesystem::path> tableFolders; // a later folder's <Table>.csv replaces an earlier one's
    std::filesystem::path output;                   // the database to write
};

struct BuildSummary {
    int tables = 0;
    int rows = 0;
};

// Builds a new database: runs the schema, then fills every table it creates from <Table>.csv,
// whose header must name the table's columns in order. A REAL column takes only decimal
// numbers with a point; a TEXT column takes any text. The tables the program reads must also
// keep the rules of tablerules.h (rows, list words, ranges). Each folder must hold at least one
// table file and nothing named like one that is not; only regular files of at most
// kMaxInputBytes are read, and a table has at most kMaxRows rows.
//
// The database is made in memory and put in place of the output in one rename, so a failed or
// stopped build leaves the previous output as it was and no temporary file behind. The -journal,
// -wal and -shm files of the replaced output are removed with it.
//
// The error text names the file, the line and the column at fault.
std::variant<BuildSummary, std::string> buildDatabase(const BuildOptions &options);

} // namespace kelvaro::dbbuild
