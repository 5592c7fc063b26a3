// kelvaro-dbbuild: builds data.sqlite from the schema and the CSV text of the tables.
//
//   kelvaro-dbbuild --schema data/schema.sql --tables data/tables [--tables MY_TABLES] --output data.sqlite

#include "dbbuilder.h"

#include <cstring>
#include <iostream>
#include <string_view>

namespace {

constexpr std::string_view usage =
    "Uso: kelvaro-dbbuild --schema SCHEMA.sql --tables CARTELLA [--tables CARTELLA ...] --output FILE.sqlite\n"
    "Crea il database eseguendo lo schema e riempiendo ogni tabella dal file <Tabella>.csv.\n"
    "Con più cartelle, il file di una cartella successiva sostituisce quello con lo stesso nome delle precedenti.\n";

} // namespace

int main(int argc, char **argv)
{
    kelvaro::dbbuild::BuildOptions options;
    // Options come in pairs, a name and its value, so a normal turn moves on by two; help alone
    // needs no value and ends the run with status 0.
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h") {
            std::cout << usage;
            return 0;
        }
        if (i + 1 >= argc) {
            std::cerr << "kelvaro-dbbuild: manca il valore di " << option << "\n" << usage;
            return 2;
        }
        // Whatever follows a name is taken as its value, dashes or not; the test above guarantees
        // that this argument exists.
        const char *value = argv[++i];
        if (option == "--schema") {
            options.schema = value;
        } else if (option == "--tables") {
            // Folders are kept in the order given, which decides whose file wins; a repeated
            // schema or output replaces the earlier value instead.
            options.tableFolders.emplace_back(value);
        } else if (option == "--output") {
            options.output = value;
        } else {
            std::cerr << "kelvaro-dbbuild: opzione sconosciuta " << option << "\n" << usage;
            return 2;
        }
    }
    if (options.schema.empty() || options.tableFolders.empty() || options.output.empty()) {
        std::cerr << usage;
        return 2;
    }

    const auto result = kelvaro::dbbuild::buildDatabase(options);
    // Status 1 means that the build itself failed, while 2 stands for a wrong command line, so a
    // calling script can tell the two apart.
    if (const auto *error = std::get_if<std::string>(&result)) {
        std::cerr << "kelvaro-dbbuild: " << *error << "\n";
        return 1;
    }
    const auto &summary = std::get<kelvaro::dbbuild::BuildSummary>(result);
    std::cout << "Creato " << options.output.string() << ": " << summary.tables << " tabelle, " << summary.rows
              << " righe\n";
    return 0;
}
