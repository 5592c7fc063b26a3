#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace kelvaro::dbbuild {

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
// numbers with a point; a TEXT column takes any text. The database is written beside the
// output under a temporary name and renamed over the output only when complete, so a failed
// build leaves the previous output as it was.
//
// The error text names the file, the line and the column at fault.
std::variant<BuildSummary, std::string> buildDatabase(const BuildOptions &options);

} // namespace kelvaro::dbbuild
