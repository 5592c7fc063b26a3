/*
 * Keeps one list of rules for the tables the program reads and checks the schema's columns and the
 * loaded rows against it. The column check comes first, because the row checks then use the
 * columns it has confirmed, and numbers must have been parsed on loading. Single fields are tested
 * through the range functions, while the last step looks at all tables together, since some are
 * counted or matched against the lists of provinces and glazing types. A check returns nothing
 * when all is well, or else the text of the first problem found, in Italian and ready to show.
 */
#include "tablerules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace kelvaro::dbbuild {

namespace {

// How the rows of a table are read by the program.
enum class Rows {
    Entries,           // a selection list of data: its entries, none twice, then the placeholder
    ProgramWords,      // a selection list of the program's own words: exactly `words`
    OnePerEntry,       // one row per entry of Provincie, the placeholder's too, keyed by the first column
    OnePerProvince,    // row i for the i-th province of Provincie
    OnePerGlazing,     // row i for the i-th glazing type of Tipo_vetro
    MonthsFromJanuary, // twelve rows, January to December (June to August in rows 5 to 7)
    MonthsFromApril,   // twelve rows, April to March (June to August in rows 2 to 4)
    AngleBands,        // one row per band of the characteristic angle
};

// rangeOf takes the first range that fits, so one with an empty column name would hide those
// listed after it; a table has either that single range or named ones.
struct ColumnRange {
    std::string_view column; // empty: every number column of the table
    Range range;
};

// The row kind decides which of the other members are read; the rest keep their defaults. The
// views do not own their text, so they must point to string literals or other text that outlives
// the rules.
struct TableRule {
    std::string_view table = {};
    Rows rows = Rows::Entries;
    std::vector<std::string_view> words = {};  // ProgramWords, placeholder last
    std::vector<ColumnRange> ranges = {};
    int bands = 0;                              // AngleBands: the rows
    std::vector<std::string_view> groups = {};  // AngleBands: the exposure columns of each latitude group
    std::string_view shownLatitude = {};        // OnePerEntry: the latitude shown to the user, as text ...
    std::string_view roundedLatitude = {};      // ... and the one the calculation uses, rounded to a tenth
};

// These two names are the keys by which the dependent tables find their list, so they must match
// the schema's table names exactly, capitals included.
constexpr std::string_view kProvinces = "Provincie";
constexpr std::string_view kGlazings = "Tipo_vetro";
constexpr int kLatitudeGroups = 6; // L1 .. L6: 35-37, 37-39, ... 45-47 degrees north
// Indexes count from zero after the header: June, the sixth month, is row 5. They hold only for
// tables that start in January.
constexpr std::size_t kJune = 5, kDecember = 11; // rows of a table from January

// The physical ranges. The latitude groups of the shading tables cover 35 to 47 degrees north;
// over those latitudes the sun sets between 62 and 118 degrees from noon in every month; the
// summer month's irradiation on the ground cannot reach the 1260 MJ/m² above the atmosphere,
// and a value under 200 is a day's, not a month's.
constexpr Range kLatitude{35.0, 47.0, true, "gradi", "latitudine in Italia"};
constexpr Range kIrradiation{200.0, 1300.0, true, "MJ/m²", "irradiazione globale orizzontale di un mese estivo"};
constexpr Range kDiffuseShare{0.0, 1.0, true, "", "rapporto tra irradiazione diffusa e globale"};
constexpr Range kUg{0.1, 7.0, true, "W/(m²K)", "trasmittanza termica Ug del vetro"};
// Zero is refused here while 1 is accepted: the lower bound is the one that is not included.
constexpr Range kG{0.0, 1.0, false, "", "trasmittanza di energia solare g del vetro"};
// The bounds are the tilt of the Earth's axis, which the sun's declination cannot exceed in either
// direction.
constexpr Range kDeclination{-23.45, 23.45, true, "gradi", "declinazione solare"};
constexpr Range kSunsetHourAngle{60.0, 120.0, true, "gradi", "angolo orario del tramonto alle latitudini dell'Italia"};
constexpr Range kFsh{0.0, 1.0, true, "", "fattore f_sh,with della schermatura mobile"};
constexpr Range kFw{0.0, 1.0, true, "", "fattore di correzione F_w del vetro"};
constexpr Range kShading{0.0, 1.0, true, "", "fattore di riduzione per ombreggiatura"};

// Makes the rule of a shading table. The parameter rows is the number of bands, not the row kind,
// and the range without a column name applies to all its number columns.
TableRule bands(std::string_view table, int rows, std::vector<std::string_view> groups)
{
    return {.table = table, .rows = Rows::AngleBands, .ranges = {{"", kShading}}, .bands = rows,
            .groups = std::move(groups)};
}

// Every rule of every table the program reads.
const std::vector<TableRule> &rules()
{
    // Built on first use, so that it is there whenever another file's initialisation asks.
    const std::vector<std::string_view> overhang = {"S", "SE_SO", "E_O", "N"};
    // The order of the words is the order of the columns within a latitude group, so changing it
    // changes the header that checkSchemaTable demands. With six groups, five exposures make 30
    // columns, and the four of the overhang tables make 24.
    const std::vector<std::string_view> fin = {"S", "SE_SO", "E_O", "NE_NO", "N"};
    const std::vector<std::string_view> obstruction = {"S", "SE_SO", "E_O"};
    // The list is not changed once built, so pointers to its rules, ranges and words stay valid
    // for the rest of the run; ruleOf, rangeOf and programWords hand them out. The order of the
    // entries only decides which problem is reported first.
    static const std::vector<TableRule> all = {
        {.table = kProvinces, .rows = Rows::Entries},
        {.table = kGlazings,
         .rows = Rows::ProgramWords,
         .words = {"Vetro singolo chiaro", "Vetro doppio chiaro",
                   "Vetro doppio chiaro con rivestimento a bassa emissività",
                   "Triplo vetro con rivestimento a bassa emissività", kPlaceholder}},
        {.table = "Esposizione",
         .rows = Rows::ProgramWords,
         .words = {"SUD", "SUD-EST", "SUD-OVEST", "EST", "OVEST", "NORD", "P-ORIZZONTALE", kPlaceholder}},
        {.table = "Opacitainclinate", .rows = Rows::ProgramWords, .words = {"Opaco", "Trasparente medio", kPlaceholder}},
        {.table = "Opacita",
         .rows = Rows::ProgramWords,
         .words = {"Opaco", "Trasparente medio", "Molto trasparente", kPlaceholder}},
        {.table = "Colore", .rows = Rows::ProgramWords, .words = {"bianco", "pastello", "scuro", "nero", kPlaceholder}},
        {.table = "Posizione_scherm",
         .rows = Rows::ProgramWords,
         .words = {"Esterna", "Interna", "Integrata tra due superfici vetrate", "Veneziana interna con alette a 45°",
                   "Veneziana esterna con alette a 45°", "Veneziana integrata con alette a 45°", kPlaceholder}},
        {.table = "TABLATITUDINE",
         .rows = Rows::OnePerEntry,
         .ranges = {{"Latarrotondata", kLatitude}},
         .shownLatitude = "Latitudine",
         .roundedLatitude = "Latarrotondata"},
        {.table = "TABVETROPARAM", .rows = Rows::OnePerGlazing, .ranges = {{"Ug", kUg}, {"g", kG}}},
        {.table = "RadsolarePORIZZ", .rows = Rows::OnePerProvince, .ranges = {{"", kIrradiation}}},
        {.table = "RapportoProspetto6", .rows = Rows::OnePerProvince, .ranges = {{"", kDiffuseShare}}},
        {.table = "Declinazionemediamensile", .rows = Rows::MonthsFromJanuary, .ranges = {{"", kDeclination}}},
        {.table = "AngOrarioMedioMensile", .rows = Rows::MonthsFromJanuary, .ranges = {{"", kSunsetHourAngle}}},
        {.table = "TABFsh", .rows = Rows::MonthsFromApril, .ranges = {{"", kFsh}}},
        {.table = "TABFWVETROSINGOLO", .rows = Rows::MonthsFromApril, .ranges = {{"", kFw}}},
        {.table = "TABFWTUTTIVETRIDOPPI", .rows = Rows::MonthsFromApril, .ranges = {{"", kFw}}},
        {.table = "TABFWVETROTRIPLO", .rows = Rows::MonthsFromApril, .ranges = {{"", kFw}}},
        bands("TABAGGORIZZGIU", 6, overhang),
        bands("TABAGGORIZZLUG", 6, overhang),
        bands("TABAGGORIZZAGO", 6, overhang),
        bands("TABAGGVERTGIU", 6, fin),
        bands("TABAGGVERTLUG", 6, fin),
        bands("TABAGGVERTAGO", 6, fin),
        bands("TABOSTRGIU", 8, obstruction),
        bands("TABOSTRLUG", 8, obstruction),
        bands("TABOSTRAGO", 8, obstruction),
    };
    return all;
}

// Names are compared exactly. A null result means that the table has no rules, which the callers
// accept and do not treat as an error.
const TableRule *ruleOf(std::string_view table)
{
    for (const TableRule &rule : rules()) {
        if (rule.table == table)
            return &rule;
    }
    return nullptr;
}

// Gives the shortest text that reads back as the same number, with a point whatever the locale:
// 35.0 becomes 35 and -23.45 stays as it is. The buffer is larger than the longest such text, so
// the conversion cannot run out of room.
std::string number(double value)
{
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

std::string joined(const std::vector<std::string_view> &words)
{
    std::string text;
    for (const std::string_view word : words)
        text += (text.empty() ? "" : ", ") + std::string(word);
    return text;
}

// Starts a message with the file and line. The line has to come from a record or from endLine,
// because a row's index is not its line in the file.
std::string at(const TableText &table, int line)
{
    return table.file.string() + ":" + std::to_string(line) + ": ";
}

// Columns are counted from 1 in messages and from 0 in the code, so index 0 is shown as column 1,
// followed by its name.
std::string at(const TableText &table, const csv::Record &row, std::size_t column)
{
    return at(table, row.line) + "colonna " + std::to_string(column + 1) + " (" + table.columns.at(column) + "): ";
}

std::optional<std::size_t> columnIndex(const TableText &table, std::string_view name)
{
    const auto it = std::find(table.columns.begin(), table.columns.end(), name);
    if (it == table.columns.end())
        return std::nullopt;
    return std::size_t(it - table.columns.begin());
}

// Meant for number columns only: for a text that is not a number the result would be 0, which the
// caller could not tell from a real zero. A row or column outside the table throws.
double valueAt(const TableText &table, std::size_t row, std::size_t column)
{
    // Every number was read when its table was loaded.
    return csv::parseDecimal(table.rows.at(row).fields.at(column)).value_or(0.0);
}

std::string rowCount(std::size_t rows)
{
    return rows == 1 ? "1 riga" : std::to_string(rows) + " righe";
}

// The table must have `wanted` rows, each standing for `what`.
std::optional<std::string> checkCount(const TableText &table, std::size_t wanted, const std::string &what)
{
    // A table that is too short has no row to blame, so the message points to its end line; one
    // that is too long is reported at its first surplus row. With 12 rows wanted and 13 present,
    // that is index 12.
    const std::size_t have = table.rows.size();
    if (have == wanted)
        return std::nullopt;
    const std::string need = (wanted == 1 ? "ne serve 1" : "ne servono " + std::to_string(wanted)) + ", " + what;
    if (have < wanted) {
        const std::string held = have == 0 ? "la tabella non ha righe" : "la tabella finisce dopo " + rowCount(have);
        return at(table, table.endLine) + held + "; " + need;
    }
    return at(table, table.rows[wanted].line) + "riga in più: la tabella deve avere " + rowCount(wanted) + ", "
        + what;
}

// The empty table must be refused first, because the code below takes the last row. Passing this
// check means at least two rows, a real entry and the placeholder, and checkTable relies on that
// when it subtracts one from the count.
std::optional<std::string> checkEntries(const TableText &table)
{
    const std::string placeholder(kPlaceholder);
    if (table.rows.empty())
        return at(table, table.endLine) + "l'elenco è vuoto; servono le sue voci e per ultima '" + placeholder + "'";
    // Maps an entry to the line where it first appeared. Comparison is exact, so entries that
    // differ only in capitals or spaces count as different.
    std::map<std::string, int> seen;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const csv::Record &row = table.rows[r];
        const std::string &entry = row.fields.at(0);
        if (entry.empty())
            return at(table, row.line) + "voce vuota";
        // Tested before the duplicates, so when the placeholder appears twice the earlier one is
        // reported as misplaced, not the last one as repeated.
        if (entry == placeholder && r + 1 < table.rows.size())
            return at(table, row.line) + "'" + placeholder + "' può essere solo l'ultima voce dell'elenco";
        // emplace leaves an existing entry untouched and returns it, so the line in the message is
        // that of the first occurrence.
        if (const auto [it, added] = seen.emplace(entry, row.line); !added)
            return at(table, row.line) + "la voce '" + entry + "' è ripetuta (già alla riga "
                + std::to_string(it->second) + ")";
    }
    const csv::Record &last = table.rows.back();
    if (last.fields.at(0) != placeholder)
        return at(table, last.line) + "l'ultima voce è '" + last.fields.at(0) + "' e non '" + placeholder
            + "': l'elenco finisce con '" + placeholder + "'";
    // A single row that is not the placeholder was refused just above, so here the list holds the
    // placeholder and nothing else.
    if (table.rows.size() == 1)
        return at(table, last.line) + "l'elenco non ha voci prima di '" + placeholder + "'";
    return std::nullopt;
}

std::optional<std::string> checkWords(const TableText &table, const std::vector<std::string_view> &words)
{
    const std::string list = "; l'elenco è quello delle scelte che il programma conosce, in quest'ordine: "
        + joined(words);
    // Runs to the longer of the two lists, so both a missing and a surplus entry are met. The
    // tests on r must come before the comparison, which reads both lists. For the colours, four
    // rows against five words fail at r = 4 with the missing placeholder; if pastello is left out,
    // the failure comes already at r = 1, where scuro is found.
    for (std::size_t r = 0; r < std::max(table.rows.size(), words.size()); ++r) {
        if (r >= table.rows.size())
            return at(table, table.endLine) + "manca la voce '" + std::string(words[r]) + "'" + list;
        const csv::Record &row = table.rows[r];
        const std::string &entry = row.fields.at(0);
        if (r >= words.size())
            return at(table, row.line) + "voce in più '" + entry + "'" + list;
        if (entry != words[r])
            return at(table, row.line) + "'" + entry + "' invece di '" + std::string(words[r]) + "'" + list;
    }
    return std::nullopt;
}

// Compares the latitude shown to the user with the rounded one used in the calculation. Expects
// the rows to be matched with the provinces already, as the placeholder's row is recognised by its
// first field.
std::optional<std::string> checkLatitudes(const TableText &table, const TableRule &rule)
{
    const auto shown = columnIndex(table, rule.shownLatitude);
    const auto rounded = columnIndex(table, rule.roundedLatitude);
    if (!shown || !rounded)
        return std::nullopt; // the schema check has refused such a table already
    const std::string placeholder(kPlaceholder);
    for (const csv::Record &row : table.rows) {
        const std::string &text = row.fields.at(*shown);
        if (row.fields.at(0) == placeholder) {
            if (!text.empty())
                return at(table, row, *shown) + "'" + text + "' nella riga di '" + placeholder
                    + "': la sua latitudine resta vuota, così scegliendo '" + placeholder + "' il campo si svuota";
            continue;
        }
        if (text.empty())
            return at(table, row, *shown) + "manca la latitudine di " + row.fields.at(0);
        // The shown latitude is in a TEXT column, which may hold any text, so it has to be parsed
        // and tested against the range here.
        const auto latitude = csv::parseDecimal(text);
        if (!latitude)
            return at(table, row, *shown) + notANumber(text);
        if (!contains(kLatitude, *latitude))
            return at(table, row, *shown) + outOfRange(text, kLatitude);
        const double calculated = csv::parseDecimal(row.fields.at(*rounded)).value_or(0.0);
        // Half a tenth is the largest distance rounding can cause; the tiny addition absorbs
        // binary error. For 41.89 the value 41.9 passes and 41.8 is refused, while 41.85, exactly
        // halfway, accepts both 41.8 and 41.9.
        if (std::abs(calculated - *latitude) > 0.05 + 1e-9) {
            // Computed only for the message. The nudge away from zero makes a half round up even
            // when its binary product falls just short: 41.85 times ten, possibly a hair under
            // 418.5, still gives 41.9.
            const double tenth = std::round(*latitude * 10.0 + (*latitude < 0 ? -1e-9 : 1e-9)) / 10.0;
            return at(table, row, *rounded) + "'" + row.fields.at(*rounded) + "' non è la latitudine '" + text
                + "' della colonna " + std::to_string(*shown + 1) + " arrotondata al decimo di grado ("
                + csv::formatDecimal(tenth, 1) + ")";
        }
    }
    return std::nullopt;
}

// In a table from January the sun is highest in June and lowest in December: a year that starts
// in another month shows there.
std::optional<std::string> checkYearFromJanuary(const TableText &table)
{
    // Needs the twelve rows that checkTable has counted just before, or reading December would
    // throw. Text columns are skipped, since valueAt has no number to give for them.
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        if (!table.numeric[c])
            continue;
        const double june = valueAt(table, kJune, c);
        const double december = valueAt(table, kDecember, c);
        // June and December are compared with themselves too, which does no harm because equal
        // values pass. In a declination table started by mistake in April, row 5 would hold
        // September, and April's higher value in row 0 is reported at once.
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            const double value = valueAt(table, r, c);
            const csv::Record &row = table.rows[r];
            if (value > june)
                return at(table, row, c) + "'" + row.fields[c] + "' supera il valore di giugno ('"
                    + table.rows[kJune].fields[c] + "', riga " + std::to_string(table.rows[kJune].line)
                    + "): le righe vanno da gennaio a dicembre e giugno ha il valore più alto dell'anno";
            if (value < december)
                return at(table, row, c) + "'" + row.fields[c] + "' è sotto il valore di dicembre ('"
                    + table.rows[kDecember].fields[c] + "', riga " + std::to_string(table.rows[kDecember].line)
                    + "): le righe vanno da gennaio a dicembre e dicembre ha il valore più basso dell'anno";
        }
    }
    return std::nullopt;
}

// Gives null when the table is not in the map; the callers must test for it. The pointer leads
// into the map, so it is valid only as long as the map is.
const TableText *required(const std::map<std::string, TableText> &tables, std::string_view name)
{
    const auto it = tables.find(std::string(name));
    return it == tables.end() ? nullptr : &it->second;
}

std::optional<std::string> checkTable(const TableText &table, const TableRule &rule,
                                      const std::map<std::string, TableText> &tables)
{
    // The list a table follows, which has passed its own rules by now.
    std::string_view followed;
    if (rule.rows == Rows::OnePerEntry || rule.rows == Rows::OnePerProvince)
        followed = kProvinces;
    else if (rule.rows == Rows::OnePerGlazing)
        followed = kGlazings;
    // This test is what allows the lambda below to dereference without looking: it is called only
    // in the cases that set the followed list.
    if (!followed.empty() && !required(tables, followed))
        return table.file.string() + ": la tabella " + table.name + " segue l'elenco " + std::string(followed)
            + ", che lo schema non crea";
    const auto list = [&](std::string_view name) -> const TableText & { return *required(tables, name); };
    switch (rule.rows) {
    case Rows::Entries:
        return checkEntries(table);
    case Rows::ProgramWords:
        return checkWords(table, rule.words);
    case Rows::OnePerEntry: {
        const TableText &provinces = list(kProvinces);
        const std::string what = "una per voce di " + std::string(kProvinces) + " (" + provinces.file.string()
            + "), '" + std::string(kPlaceholder) + "' compresa, nello stesso ordine";
        // Names are compared before the rows are counted, and only as far as both tables reach. A
        // row left out in the middle is thus reported where the order first breaks, and checkCount
        // is left with rows missing or added at the end.
        for (std::size_t r = 0; r < std::min(table.rows.size(), provinces.rows.size()); ++r) {
            const csv::Record &row = table.rows[r];
            const csv::Record &entry = provinces.rows[r];
            if (row.fields.at(0) != entry.fields.at(0))
                return at(table, row, 0) + "'" + row.fields[0] + "' invece di '" + entry.fields[0]
                    + "': le righe seguono le voci di " + std::string(kProvinces) + ", nello stesso ordine ("
                    + provinces.file.string() + ":" + std::to_string(entry.line) + ")";
        }
        if (auto problem = checkCount(table, provinces.rows.size(), what))
            return problem;
        // Comes last because it recognises the placeholder by the first field, which the loop
        // above has matched with the list.
        return checkLatitudes(table, rule);
    }
    case Rows::OnePerProvince: {
        const TableText &provinces = list(kProvinces);
        // The placeholder has no row here, hence one less than the list: four entries with the
        // placeholder need three rows. The list has passed checkEntries, so the subtraction cannot
        // go below zero. Only the number of rows is checked, so their order rests on whoever edits
        // the file.
        return checkCount(table, provinces.rows.size() - 1,
                          "una per provincia di " + std::string(kProvinces) + " (" + provinces.file.string()
                              + "), nello stesso ordine");
    }
    case Rows::OnePerGlazing: {
        const TableText &glazings = list(kGlazings);
        // The glazing list has passed checkWords and so holds its four types and the placeholder,
        // which makes four rows here.
        return checkCount(table, glazings.rows.size() - 1,
                          "una per tipo di vetro di " + std::string(kGlazings) + " (" + glazings.file.string()
                              + "), nello stesso ordine");
    }
    case Rows::MonthsFromJanuary:
        // The count must come first: checkYearFromJanuary reads rows 5 and 11 directly.
        if (auto problem = checkCount(table, 12, "una per mese, da gennaio a dicembre"))
            return problem;
        return checkYearFromJanuary(table);
    case Rows::MonthsFromApril:
        return checkCount(table, 12,
                          "una per mese, da aprile a marzo: giugno, luglio e agosto alle righe 4, 5 e 6 del file");
    case Rows::AngleBands:
        return checkCount(table, std::size_t(rule.bands), "una per fascia dell'angolo caratteristico");
    }
    return std::nullopt;
}

} // namespace

// Words the lower bound as contains applies it: the latitude range reads "da 35 a 47 gradi", while
// that of g, whose zero is excluded, reads "maggiore di 0 e fino a 1".
std::string describe(const Range &range)
{
    const std::string unit = range.unit.empty() ? "" : " " + std::string(range.unit);
    if (range.minIncluded)
        return "da " + number(range.min) + " a " + number(range.max) + unit;
    return "maggiore di " + number(range.min) + " e fino a " + number(range.max) + unit;
}

// The upper bound is included in all ranges; only the lower one can be left out. A value that is
// not a number fails both comparisons and is outside.
bool contains(const Range &range, double value)
{
    const bool aboveMin = range.minIncluded ? value >= range.min : value > range.min;
    return aboveMin && value <= range.max;
}

// Takes the field as written in the file, not the parsed number, so that the user can search for
// it. A latitude of 52 gives "'52' è fuori intervallo (latitudine in Italia: da 35 a 47 gradi)".
std::string outOfRange(std::string_view field, const Range &range)
{
    return "'" + std::string(field) + "' è fuori intervallo (" + std::string(range.what) + ": " + describe(range)
        + ")";
}

// A comma is taken as a likely decimal comma and the message offers the corrected text: for 0,76
// it suggests 0.76. Only the first comma is replaced.
std::string notANumber(std::string_view field)
{
    std::string message = "'" + std::string(field) + "' non è un numero";
    if (const auto comma = field.find(','); comma != std::string_view::npos)
        return message + " (serve il punto decimale: " + std::string(field).replace(comma, 1, ".") + ")";
    return message + " (cifre con il punto decimale, per esempio 0.76)";
}

bool hasRules(std::string_view table)
{
    return ruleOf(table) != nullptr;
}

// Null means either a table without rules or a column without a range; checkSchemaTable turns the
// second case into an error for number columns.
const Range *rangeOf(std::string_view table, std::string_view column)
{
    const TableRule *rule = ruleOf(table);
    if (!rule)
        return nullptr;
    for (const ColumnRange &range : rule->ranges) {
        if (range.column.empty() || range.column == column)
            return &range.range;
    }
    return nullptr;
}

// True only for the placeholder's row in a table that repeats the province entries: it stands for
// no place, so its number has no range to keep. The fields are tested for being empty before the
// first is read.
bool rangeExempt(const TableText &table, const csv::Record &row)
{
    const TableRule *rule = ruleOf(table.name);
    return rule && rule->rows == Rows::OnePerEntry && !row.fields.empty() && row.fields[0] == kPlaceholder;
}

// Null also for a list whose entries are data, since the program has no fixed words for it. The
// words returned include the placeholder as the last.
const std::vector<std::string_view> *programWords(std::string_view table)
{
    const TableRule *rule = ruleOf(table);
    return rule && rule->rows == Rows::ProgramWords ? &rule->words : nullptr;
}

// Looks at columns alone, so it needs no rows. The two vectors run in parallel, numeric telling
// for each column whether it holds numbers, and must have the same length.
std::optional<std::string> checkSchemaTable(std::string_view table, const std::vector<std::string> &columns,
                                            const std::vector<bool> &numeric)
{
    const TableRule *rule = ruleOf(table);
    if (!rule)
        return std::nullopt;
    const std::string name(table);
    const auto find = [&](std::string_view column) -> std::optional<std::size_t> {
        const auto it = std::find(columns.begin(), columns.end(), column);
        if (it == columns.end())
            return std::nullopt;
        return std::size_t(it - columns.begin());
    };
    // Checks that the columns named by the rules exist and hold numbers. A range without a name
    // asks for no particular column and is passed over.
    for (const ColumnRange &range : rule->ranges) {
        if (range.column.empty())
            continue;
        const auto index = find(range.column);
        if (!index || !numeric[*index])
            return "la tabella " + name + " deve avere la colonna REAL " + std::string(range.column)
                + ", che il programma legge";
    }
    // The opposite direction: a number column added to the schema without a range in the rules is
    // refused, so its values cannot go unchecked. A table whose range has no column name passes
    // here whatever its columns are called.
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (numeric[c] && !rangeOf(table, columns[c]))
            return "nessun intervallo di valori per la colonna " + columns[c] + " della tabella " + name;
    }
    // The shown latitude must be text because the placeholder's row leaves it empty. That the
    // rounded one is a number was established by the loop over the ranges, where it is named too.
    if (!rule->shownLatitude.empty()) {
        const auto shown = find(rule->shownLatitude);
        if (!shown || numeric[*shown] || !find(rule->roundedLatitude))
            return "la tabella " + name + " deve avere la colonna TEXT " + std::string(rule->shownLatitude)
                + " e la colonna REAL " + std::string(rule->roundedLatitude) + ", che il programma legge";
    }
    // In these kinds the first column holds the entry itself, which the row checks compare as
    // text.
    if (rule->rows == Rows::Entries || rule->rows == Rows::ProgramWords || rule->rows == Rows::OnePerEntry) {
        if (columns.empty() || numeric[0])
            return "la tabella " + name + " deve avere per prima una colonna TEXT";
    }
    // Builds the full header, group by group: L1S, L1SE_SO, L1E_O, L1N, then L2S and so on for the
    // overhangs. The comparison covers names, number and order, so two swapped columns are refused
    // as well.
    if (rule->rows == Rows::AngleBands) {
        std::vector<std::string> expected;
        for (int group = 1; group <= kLatitudeGroups; ++group) {
            for (const std::string_view exposure : rule->groups)
                expected.push_back("L" + std::to_string(group) + std::string(exposure));
        }
        if (columns != expected) {
            std::string list;
            for (const std::string &column : expected)
                list += (list.empty() ? "" : ",") + column;
            return "la tabella " + name + " deve avere le colonne " + list
                + ", una per gruppo di latitudine ed esposizione, che il programma legge";
        }
    }
    return std::nullopt;
}

// Expects the tables to have passed checkSchemaTable and their numbers to have been parsed. Stops
// at the first problem.
std::optional<std::string> checkTables(const std::map<std::string, TableText> &tables)
{
    // The lists first: the other tables are counted by them.
    for (const bool lists : {true, false}) {
        for (const TableRule &rule : rules()) {
            // Must include the kinds of Provincie and Tipo_vetro: checkTable subtracts one from
            // their row counts and needs them checked in the first round.
            const bool isList = rule.rows == Rows::Entries || rule.rows == Rows::ProgramWords;
            const TableText *table = required(tables, rule.table);
            // A table that has rules but is absent from the map is skipped; its absence becomes an
            // error only when a table that is present follows it.
            if (isList != lists || !table)
                continue;
            if (auto problem = checkTable(*table, rule, tables))
                return problem;
        }
    }
    return std::nullopt;
}

} // namespace kelvaro::dbbuild
