// kelvaro-datagen: writes the CSV text of the reference tables that come straight from the
// collected facts in data/sources (provinces, latitudes, summer irradiation, declination,
// glazing parameters, glazing correction factors) and of the selection lists, whose words are
// those the builder's rules require.
//
//   kelvaro-datagen --sources data/sources --tables data/tables           writes the files
//   kelvaro-datagen --sources data/sources --tables data/tables --check   only compares them
//
// The solar-geometry tables (shading factors, TABFsh, hour angles, diffuse ratios) have their
// own generator and are not touched here.

#include "csvtext.h"
#include "tablerules.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Carries a finished message from any depth up to main, which prints it and exits with 1.
struct Failure {
    std::string message;
};

// ---------------------------------------------------------------- decimal text arithmetic

// A decimal number held exactly: units × 10^-scale.
struct Decimal {
    std::int64_t units = 0;
    int scale = 0;
};

// Goes from text to integer digit by digit, without passing through a double, so no decimal is
// changed on the way. "-20.92" becomes units -2092 and scale 2. The limit of 15 characters keeps
// units below 10^15. The `where` text only serves as the start of the error message.
Decimal parseDecimal(const std::string &text, const std::string &where)
{
    if (!kelvaro::csv::isDecimalNumber(text) || text.size() > 15)
        throw Failure{where + ": '" + text + "' non è un numero decimale con il punto"};
    Decimal d;
    const bool negative = text.front() == '-';
    bool afterPoint = false;
    for (const char c : std::string_view(text).substr(negative ? 1 : 0)) {
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        d.units = d.units * 10 + (c - '0');
        // Trailing zeros count as well: "0.50" is 50 at scale 2, not 5 at scale 1.
        if (afterPoint)
            ++d.scale;
    }
    if (negative)
        d.units = -d.units;
    return d;
}

// Zero or a negative n gives 1.
std::int64_t powerOfTen(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Writes the same value with more decimals: 455 at scale 1 becomes 455000 at scale 4. The new
// scale must not be smaller than the old one, because powerOfTen then gives 1 and the value would
// change; roundedTo is the way down.
Decimal rescaled(Decimal d, int scale)
{
    return Decimal{d.units * powerOfTen(scale - d.scale), scale};
}

// Rounds to `scale` decimals, an exact half going away from zero.
Decimal roundedTo(Decimal d, int scale)
{
    if (d.scale <= scale)
        return rescaled(d, scale);
    const std::int64_t step = powerOfTen(d.scale - scale);
    // Integer division cuts towards zero, so the rounding is done on the magnitude and the sign
    // put back afterwards. For 41.25 to one decimal, step is 10 and (4125 + 5) / 10 is 413, that
    // is 41.3; -41.25 gives -41.3 in the same way.
    const std::int64_t magnitude = d.units < 0 ? -d.units : d.units;
    std::int64_t rounded = (magnitude + step / 2) / step;
    return Decimal{d.units < 0 ? -rounded : rounded, scale};
}

// The exact mean of two numbers; one more decimal when the sum is odd.
Decimal meanOf(Decimal a, Decimal b)
{
    // Both numbers are brought to the finer scale before they are added. 0.81 and 0.86 add up to
    // 167, which is odd, so the mean is 167 * 5 = 835 at scale 3, that is 0.835.
    const int scale = std::max(a.scale, b.scale);
    const std::int64_t sum = rescaled(a, scale).units + rescaled(b, scale).units;
    if (sum % 2 == 0)
        return Decimal{sum / 2, scale};
    return Decimal{sum * 5, scale + 1};
}

// Writes exactly d.scale decimals, trailing zeros included, so the scale chosen by the caller
// decides how the table looks.
std::string text(Decimal d)
{
    const bool negative = d.units < 0;
    std::string digits = std::to_string(negative ? -d.units : d.units);
    if (d.scale > 0) {
        // Zeros are put in front until one digit is left before the point: 5 at scale 2 becomes
        // "005" and then "0.05".
        if (digits.size() <= static_cast<std::size_t>(d.scale))
            digits.insert(0, static_cast<std::size_t>(d.scale) + 1 - digits.size(), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(d.scale), ".");
    }
    return (negative && d.units != 0 ? "-" : "") + digits;
}

// ---------------------------------------------------------------- source files

// A source file read by column name. The last column may be a free note holding unquoted
// commas; its pieces are joined back together.
struct Source {
    fs::path path;
    std::vector<std::string> header;
    // The data rows in file order, without the header, each with as many fields as the header.
    // byProvince and correctionTables keep pointers into this vector, so it must not change or go
    // away while they are in use.
    std::vector<kelvaro::csv::Record> rows;

    // Looks a column up by its header name, so the sources may order their columns freely; an
    // absent name is a Failure that cites the file.
    std::size_t column(const std::string &name) const
    {
        const auto it = std::find(header.begin(), header.end(), name);
        if (it == header.end())
            throw Failure{path.string() + ": manca la colonna '" + name + "'"};
        return static_cast<std::size_t>(it - header.begin());
    }
    // The start of an error message: file, line and column name.
    std::string where(const kelvaro::csv::Record &row, const std::string &name) const
    {
        return path.string() + ":" + std::to_string(row.line) + ": " + name;
    }
};

// Loads a whole source and guarantees its shape: a header, and rows of the header's width. Callers
// can therefore index row.fields with any result of column() without a check of their own.
Source readSource(const fs::path &path, bool lastColumnIsNote)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Failure{path.string() + ": impossibile leggere il file"};
    std::ostringstream content;
    content << in.rdbuf();
    auto parsed = kelvaro::csv::parse(content.str());
    if (const auto *error = std::get_if<kelvaro::csv::ParseError>(&parsed))
        throw Failure{path.string() + ":" + std::to_string(error->line) + ": " + error->message};
    auto records = std::get<std::vector<kelvaro::csv::Record>>(std::move(parsed));
    if (records.empty())
        throw Failure{path.string() + ": file vuoto"};

    Source source{path, records.front().fields, {}};
    for (std::size_t i = 1; i < records.size(); ++i) {
        auto &row = records[i];
        const std::size_t width = source.header.size();
        // This has to come before the width check, which would otherwise refuse a note with
        // commas. It mends only rows with too many fields; one with too few still fails below.
        if (lastColumnIsNote)
            kelvaro::csv::joinNote(row.fields, width);
        // The blank flag is not consulted: a blank line has one field, so it fails here whenever
        // the header has more than one column.
        if (row.fields.size() != width)
            throw Failure{path.string() + ":" + std::to_string(row.line) + ": "
                          + std::to_string(row.fields.size()) + " campi invece di " + std::to_string(width)};
        source.rows.push_back(std::move(row));
    }
    return source;
}

// ---------------------------------------------------------------- the tables

using Lines = std::vector<std::vector<std::string>>;

struct TableText {
    std::string name;
    std::vector<std::string> header;
    Lines rows;
};

const std::string placeholder(kelvaro::dbbuild::kPlaceholder);

// A list of the program's own words, as the builder's rules hold them, placeholder last.
std::vector<std::string> programWords(const std::string &table)
{
    const auto *words = kelvaro::dbbuild::programWords(table);
    if (!words)
        throw Failure{"nessun elenco di voci del programma per la tabella " + table};
    // Returns a copy, so that callers can move the words out or drop the last one without touching
    // the shared list.
    return std::vector<std::string>(words->begin(), words->end());
}

// The glazing types in the order of the glazing list and of TABVETROPARAM.
const std::vector<std::string> &glazingTypes()
{
    // Built at the first call and kept. If programWords throws, the variable stays unset and the
    // Failure travels on to the caller.
    static const std::vector<std::string> types = [] {
        std::vector<std::string> words = programWords("Tipo_vetro");
        // The placeholder is the last word and no glazing type. Without it, the position in this
        // list is the number expected in the "indice" column of vetri.csv.
        words.pop_back();
        return words;
    }();
    return types;
}

// Builds a one-column table from entries that do not yet hold the placeholder, which is added here
// as the last row. Lists from programWords already end with it and go through wordsTable instead.
TableText listTable(const std::string &table, const std::string &column, std::vector<std::string> entries)
{
    TableText t{table, {column}, {}};
    entries.push_back(placeholder);
    for (auto &entry : entries)
        t.rows.push_back({std::move(entry)});
    return t;
}

// Takes the words as they are, placeholder included; adding it again here would give the list two.
TableText wordsTable(const std::string &table, const std::string &column)
{
    TableText t{table, {column}, {}};
    for (auto &entry : programWords(table))
        t.rows.push_back({std::move(entry)});
    return t;
}

std::vector<TableText> selectionLists()
{
    return {
        wordsTable("Tipo_vetro", "Tipo di vetro"),
        wordsTable("Esposizione", "Esposizione"),
        wordsTable("Opacitainclinate", "Opacitainclinate"),
        wordsTable("Opacita", "Opacita"),
        wordsTable("Colore", "Coloreschermatura"),
        wordsTable("Posizione_scherm", "Posizione"),
    };
}

// Province codes in alphabetical order: the order of Provincie and of every province-aligned table.
std::vector<std::string> provinceCodes(const Source &provinces)
{
    const std::size_t sigla = provinces.column("sigla");
    std::vector<std::string> codes;
    std::set<std::string> seen;
    for (const auto &row : provinces.rows) {
        const std::string &code = row.fields[sigla];
        // Limited to plain A to Z, so the byte order used by the sort below is also the
        // alphabetical order.
        const bool wellFormed = code.size() == 2 && std::all_of(code.begin(), code.end(), [](char c) {
                                    return c >= 'A' && c <= 'Z';
                                });
        if (!wellFormed)
            throw Failure{provinces.where(row, "sigla") + ": '" + code + "' non è una sigla di provincia"};
        if (!seen.insert(code).second)
            throw Failure{provinces.where(row, "sigla") + ": la sigla '" + code + "' è ripetuta"};
        codes.push_back(code);
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

// The rows of a per-province source, one per code, in the order of `codes`.
std::vector<const kelvaro::csv::Record *> byProvince(const Source &source, const std::vector<std::string> &codes)
{
    // Indexes the rows by code and then picks them in the order of `codes`, so the result lines up
    // index by index with that list. The pointers refer to source.rows, and the source must
    // outlive them.
    const std::size_t sigla = source.column("sigla");
    std::map<std::string, const kelvaro::csv::Record *> rows;
    for (const auto &row : source.rows) {
        if (!rows.emplace(row.fields[sigla], &row).second)
            throw Failure{source.where(row, "sigla") + ": la sigla '" + row.fields[sigla] + "' è ripetuta"};
    }
    std::vector<const kelvaro::csv::Record *> ordered;
    for (const auto &code : codes) {
        const auto it = rows.find(code);
        if (it == rows.end())
            throw Failure{source.path.string() + ": manca la provincia " + code};
        ordered.push_back(it->second);
        // Each row found is taken out of the map, so whatever remains after the loop has a code
        // that province.csv does not list.
        rows.erase(it);
    }
    if (!rows.empty())
        throw Failure{source.where(*rows.begin()->second, "sigla") + ": la provincia " + rows.begin()->first
                      + " non è in province.csv"};
    return ordered;
}

std::vector<TableText> provinceTables(const fs::path &sources)
{
    // Both sources stay alive to the end of the function, as the row pointers from byProvince
    // require. Only the irradiation file ends in a free note.
    const Source provinces = readSource(sources / "province.csv", false);
    const Source irradiation = readSource(sources / "irradiazione_estiva.csv", true);
    const std::vector<std::string> codes = provinceCodes(provinces);

    // The code list fixes the row order for the two tables below, which repeat it through
    // byProvince.
    TableText list = listTable("Provincie", "PROV", codes);

    TableText latitudes{"TABLATITUDINE", {"Sigla", "Latitudine", "Latarrotondata"}, {}};
    const std::size_t lat = provinces.column("lat");
    for (const auto *row : byProvince(provinces, codes)) {
        const std::string where = provinces.where(*row, "lat");
        const Decimal latitude = parseDecimal(row->fields[lat], where);
        // Refused rather than rounded, because rescaled can only add decimals.
        if (latitude.scale > 4)
            throw Failure{where + ": più di quattro decimali"};
        // A latitude of 45.4642 gives "45.4642" and "45.5"; one written 41.9 gives "41.9000" and
        // "41.9".
        latitudes.rows.push_back({row->fields[provinces.column("sigla")], text(rescaled(latitude, 4)),
                                  text(roundedTo(latitude, 1))});
    }
    // The placeholder has a row with no latitude, so choosing it (or PULISCI) empties the
    // latitude field without a message; it is never a province of a calculation.
    latitudes.rows.push_back({"Seleziona", "", "0"});

    // This table gets province rows only, with no row for the placeholder, unlike the two before
    // it.
    TableText radiation{"RadsolarePORIZZ", {"GIU", "LUG", "AGO"}, {}};
    const std::vector<std::string> months = {"H_giu_MJm2", "H_lug_MJm2", "H_ago_MJm2"};
    for (const auto *row : byProvince(irradiation, codes)) {
        std::vector<std::string> values;
        for (const auto &month : months) {
            const std::string &value = row->fields[irradiation.column(month)];
            // Called only for its check. The value goes into the table exactly as the source
            // writes it, trailing zeros included.
            parseDecimal(value, irradiation.where(*row, month));
            values.push_back(value);
        }
        radiation.rows.push_back(std::move(values));
    }
    return {std::move(list), std::move(latitudes), std::move(radiation)};
}

TableText declinationTable(const fs::path &sources)
{
    const Source declination = readSource(sources / "declinazione.csv", false);
    // Ordered by month number, so the source may list its months in any order and the table still
    // runs from January to December.
    std::map<int, std::string> byMonth;
    for (const auto &row : declination.rows) {
        const std::string &month = row.fields[declination.column("mese")];
        const std::string &value = row.fields[declination.column("declinazione_gradi")];
        parseDecimal(value, declination.where(row, "declinazione_gradi"));
        int number = 0;
        // Compares the text with "1" to "12" exactly; "01" or "1 " matches none, leaves number at
        // 0 and is refused below.
        for (int m = 1; m <= 12; ++m)
            number = month == std::to_string(m) ? m : number;
        if (number == 0 || !byMonth.emplace(number, value).second)
            throw Failure{declination.where(row, "mese") + ": mese '" + month + "' non valido o ripetuto"};
    }
    // Values out of range and repeats are already refused, so twelve entries mean that each month
    // is there once.
    if (byMonth.size() != 12)
        throw Failure{declination.path.string() + ": servono i dodici mesi"};
    TableText t{"Declinazionemediamensile", {"Declinazionemediamensile"}, {}};
    for (const auto &[month, value] : byMonth)
        t.rows.push_back({value});
    return t;
}

TableText glazingTable(const fs::path &sources)
{
    const Source glazings = readSource(sources / "vetri.csv", true);
    const std::vector<std::string> &types = glazingTypes();
    // The count is checked first because the loop below reads the rows by position.
    if (glazings.rows.size() != types.size())
        throw Failure{glazings.path.string() + ": servono " + std::to_string(types.size()) + " vetri"};
    TableText t{"TABVETROPARAM", {"Ug", "g"}, {}};
    for (std::size_t i = 0; i < types.size(); ++i) {
        const auto &row = glazings.rows[i];
        // Number and name must both agree with the program's list. The table itself holds neither,
        // so a swapped row would give one glazing the parameters of another without a trace.
        if (row.fields[glazings.column("indice")] != std::to_string(i)
            || row.fields[glazings.column("tipo_di_vetro")] != types[i])
            throw Failure{glazings.where(row, "tipo_di_vetro") + ": atteso " + std::to_string(i) + ", "
                          + types[i]};
        const std::string &ug = row.fields[glazings.column("Ug")];
        const std::string &g = row.fields[glazings.column("g")];
        parseDecimal(ug, glazings.where(row, "Ug"));
        // The sign of units is the sign of the number whatever the scale, so this is an exact test
        // for zero or less. Ug is checked for its form only.
        if (parseDecimal(g, glazings.where(row, "g")).units <= 0)
            throw Failure{glazings.where(row, "g") + ": deve essere maggiore di zero"};
        t.rows.push_back({ug, g});
    }
    return t;
}

// The glazing correction tables are read at rows 2, 3 and 4 for June, July and August, so their
// year starts in April; the other months follow in calendar order.
const std::vector<std::string> correctionMonths = {"apr", "mag", "giu", "lug", "ago", "set",
                                                   "ott", "nov", "dic", "gen", "feb", "mar"};

std::vector<TableText> correctionTables(const fs::path &sources)
{
    const Source factors = readSource(sources / "fw_regionale.csv", false);
    // Holds pointers into factors.rows, so the rows may come in any order and are read back in the
    // order of correctionMonths.
    std::map<std::string, const kelvaro::csv::Record *> byMonth;
    for (const auto &row : factors.rows) {
        const std::string &month = row.fields[factors.column("mese")];
        if (std::find(correctionMonths.begin(), correctionMonths.end(), month) == correctionMonths.end()
            || !byMonth.emplace(month, &row).second)
            throw Failure{factors.where(row, "mese") + ": mese '" + month + "' non valido o ripetuto"};
    }

    // Table name, then the prefix of the source columns that feed it: "singolo" reads singolo_S,
    // singolo_EO and singolo_orizz.
    const std::vector<std::pair<std::string, std::string>> tables = {
        {"TABFWVETROSINGOLO", "singolo"}, {"TABFWTUTTIVETRIDOPPI", "doppio"}, {"TABFWVETROTRIPLO", "triplo"}};
    std::vector<TableText> result;
    for (const auto &[table, glazingName] : tables) {
        // A lambda cannot capture a structured binding under clang 14: capture a plain reference.
        const std::string &glazing = glazingName;
        TableText t{table, {"SUD", "E_O", "SE_SO", "PORIZZ", "SUDI", "E_O_I", "SE_SO_I"}, {}};
        for (const auto &month : correctionMonths) {
            const auto it = byMonth.find(month);
            if (it == byMonth.end())
                throw Failure{factors.path.string() + ": manca il mese " + month};
            const auto &row = *it->second;
            // Reads one factor of this month and checks it. It returns the source's own text, so
            // the table repeats its digits unchanged.
            const auto value = [&](const std::string &suffix) {
                const std::string column = glazing + "_" + suffix;
                const std::string &v = row.fields[factors.column(column)];
                parseDecimal(v, factors.where(row, column));
                return v;
            };
            const std::string south = value("S");
            const std::string eastWest = value("EO");
            const std::string horizontal = value("orizz");
            // The source has no column for the directions between south and east or west; their
            // factor is the mean of the two. Both texts were checked by value() above, so the
            // empty place names cannot show up in a message.
            const std::string between = text(meanOf(parseDecimal(south, ""), parseDecimal(eastWest, "")));
            // Follows the header order, in which the horizontal factor is fourth, after the mean.
            // The last three columns repeat the first three.
            t.rows.push_back({south, eastWest, between, horizontal, south, eastWest, between});
        }
        result.push_back(std::move(t));
    }
    return result;
}

// Makes every table before main compares or writes the first one, so an error in any source leaves
// all the table files as they were.
std::vector<TableText> allTables(const fs::path &sources)
{
    std::vector<TableText> tables = provinceTables(sources);
    for (auto &t : selectionLists())
        tables.push_back(std::move(t));
    tables.push_back(glazingTable(sources));
    tables.push_back(declinationTable(sources));
    for (auto &t : correctionTables(sources))
        tables.push_back(std::move(t));
    return tables;
}

std::string csvText(const TableText &table)
{
    std::string out = kelvaro::csv::formatRecord(table.header);
    for (const auto &row : table.rows)
        out += kelvaro::csv::formatRecord(row);
    return out;
}

// A missing or unreadable file gives an empty string. The wanted text has at least a header line,
// so such a file always counts as different.
std::string readIfPresent(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace

int main(int argc, char **argv)
{
    fs::path sources, tablesFolder;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--check") {
            // A folder option takes the next argument whatever it looks like, and the last one
            // given wins. An option without a value ends in the usage message.
            check = true;
        } else if ((option == "--sources" || option == "--tables") && i + 1 < argc) {
            (option == "--sources" ? sources : tablesFolder) = argv[++i];
        } else {
            std::cerr << "Uso: kelvaro-datagen --sources CARTELLA --tables CARTELLA [--check]\n";
            return 2;
        }
    }
    if (sources.empty() || tablesFolder.empty()) {
        std::cerr << "Uso: kelvaro-datagen --sources CARTELLA --tables CARTELLA [--check]\n";
        return 2;
    }

    try {
        int differing = 0;
        for (const TableText &table : allTables(sources)) {
            const fs::path path = tablesFolder / (table.name + ".csv");
            const std::string wanted = csvText(table);
            // A file that already matches is not opened for writing, so its modification time
            // stays the same.
            if (readIfPresent(path) == wanted)
                continue;
            if (check) {
                std::cerr << path.string() << ": differisce da quanto generato dalle fonti in " << sources.string()
                          << " (rigenerare con scripts/regenerate-data)\n";
                // The check goes on through the remaining tables, so one run lists every file that
                // differs.
                ++differing;
                continue;
            }
            // Binary mode keeps the LF line ends as they are, which the byte comparison above
            // relies on.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << wanted;
            // Closed before the test because buffered text may reach the disk only now; a full
            // disk could otherwise go unnoticed.
            out.close();
            if (!out)
                throw Failure{path.string() + ": impossibile scrivere il file"};
            std::cout << "Scritto " << path.string() << "\n";
        }
        // Only --check raises the count, so a run that writes files ends with 0. A Failure also
        // gives 1, and wrong arguments give 2.
        return differing == 0 ? 0 : 1;
    } catch (const Failure &failure) {
        std::cerr << "kelvaro-datagen: " << failure.message << "\n";
        return 1;
    }
}
