#include "dbbuilder.h"

#include "csvtext.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace kelvaro::dbbuild {

namespace {

enum class ColumnKind { Number, Text };

struct Column {
    std::string name;
    ColumnKind kind = ColumnKind::Text;
};

struct Table {
    std::string name;
    std::vector<Column> columns;
};

// A failure with its finished message; thrown inside this file only.
struct BuildFailure {
    std::string message;
};

std::string quoteIdentifier(const std::string &name)
{
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw BuildFailure{path.string() + ": impossibile leggere il file"};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw BuildFailure{path.string() + ": errore di lettura"};
    return text.str();
}

std::string upper(std::string text)
{
    for (char &c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::vector<Table> tablesOf(SQLite::Database &db, const fs::path &schema)
{
    std::vector<Table> tables;
    SQLite::Statement list(db, "SELECT name FROM sqlite_master WHERE type = 'table' "
                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    while (list.executeStep())
        tables.push_back(Table{list.getColumn(0).getString(), {}});

    for (Table &table : tables) {
        SQLite::Statement info(db, "SELECT name, type FROM pragma_table_info(?)");
        info.bind(1, table.name);
        while (info.executeStep()) {
            Column column{info.getColumn(0).getString(), ColumnKind::Text};
            const std::string type = upper(info.getColumn(1).getString());
            if (type == "REAL")
                column.kind = ColumnKind::Number;
            else if (type != "TEXT")
                throw BuildFailure{schema.string() + ": la colonna " + column.name + " della tabella "
                                   + table.name + " ha il tipo '" + type
                                   + "'; sono ammessi solo TEXT e REAL"};
            table.columns.push_back(std::move(column));
        }
    }
    if (tables.empty())
        throw BuildFailure{schema.string() + ": lo schema non crea nessuna tabella"};
    return tables;
}

// Every <name>.csv of the folders, a later folder's file replacing an earlier one's.
std::map<std::string, fs::path> tableFiles(const std::vector<fs::path> &folders,
                                           const std::vector<Table> &tables)
{
    std::map<std::string, fs::path> files;
    for (const fs::path &folder : folders) {
        std::error_code error;
        if (!fs::is_directory(folder, error))
            throw BuildFailure{folder.string() + ": la cartella delle tabelle non esiste"};
        std::vector<fs::path> found;
        for (const auto &entry : fs::directory_iterator(folder, error)) {
            if (entry.path().extension() == ".csv")
                found.push_back(entry.path());
        }
        if (error)
            throw BuildFailure{folder.string() + ": " + error.message()};
        for (const fs::path &path : found) {
            const std::string name = path.stem().string();
            bool known = false;
            for (const Table &table : tables)
                known = known || table.name == name;
            if (!known)
                throw BuildFailure{path.string() + ": nessuna tabella si chiama '" + name
                                   + "' (il nome del file è il nome della tabella, maiuscole e minuscole comprese)"};
            files[name] = path;
        }
    }
    return files;
}

std::string joinNames(const std::vector<Column> &columns)
{
    std::string names;
    for (const Column &column : columns)
        names += (names.empty() ? "" : ",") + column.name;
    return names;
}

std::string where(const fs::path &file, int line)
{
    return file.string() + ":" + std::to_string(line) + ": ";
}

std::string where(const fs::path &file, int line, std::size_t index, const Column &column)
{
    return where(file, line) + "colonna " + std::to_string(index + 1) + " (" + column.name + "): ";
}

void checkHeader(const fs::path &file, const csv::Record &header, const Table &table)
{
    const std::string expected = " (attesa: " + joinNames(table.columns) + ")";
    if (header.fields.size() == 1 && header.fields[0].find(';') != std::string::npos)
        throw BuildFailure{where(file, header.line)
                           + "l'intestazione usa il punto e virgola; il separatore è la virgola" + expected};
    for (std::size_t i = 0; i < table.columns.size() && i < header.fields.size(); ++i) {
        if (header.fields[i] != table.columns[i].name)
            throw BuildFailure{where(file, header.line) + "intestazione, colonna " + std::to_string(i + 1)
                               + ": '" + header.fields[i] + "' invece di '" + table.columns[i].name + "'"
                               + expected};
    }
    if (header.fields.size() != table.columns.size())
        throw BuildFailure{where(file, header.line) + "l'intestazione ha " + std::to_string(header.fields.size())
                           + " colonne invece di " + std::to_string(table.columns.size()) + expected};
}

int loadTable(SQLite::Database &db, const Table &table, const fs::path &file)
{
    const std::string text = readFile(file);
    auto parsed = csv::parse(text);
    if (const auto *error = std::get_if<csv::ParseError>(&parsed))
        throw BuildFailure{where(file, error->line) + error->message};
    const auto &records = std::get<std::vector<csv::Record>>(parsed);
    if (records.empty())
        throw BuildFailure{where(file, 1) + "il file è vuoto; la prima riga deve essere l'intestazione ("
                           + joinNames(table.columns) + ")"};
    checkHeader(file, records.front(), table);

    std::string sql = "INSERT INTO " + quoteIdentifier(table.name) + " (";
    std::string marks;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        sql += (i ? ", " : "") + quoteIdentifier(table.columns[i].name);
        marks += i ? ", ?" : "?";
    }
    sql += ") VALUES (" + marks + ")";
    SQLite::Statement insert(db, sql);

    int rows = 0;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const csv::Record &record = records[r];
        if (record.blank)
            throw BuildFailure{where(file, record.line) + "riga vuota"};
        if (record.fields.size() != table.columns.size()) {
            std::string message = where(file, record.line) + std::to_string(record.fields.size())
                                  + " campi invece di " + std::to_string(table.columns.size()) + " ("
                                  + joinNames(table.columns) + ")";
            if (record.fields.size() > table.columns.size())
                message += "; un numero va scritto col punto decimale (0.76, non 0,76) e un testo "
                           "con la virgola va racchiuso tra virgolette";
            throw BuildFailure{message};
        }
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            const Column &column = table.columns[c];
            const std::string &field = record.fields[c];
            const int index = static_cast<int>(c + 1);
            if (column.kind == ColumnKind::Text) {
                insert.bind(index, field);
                continue;
            }
            if (field.empty())
                throw BuildFailure{where(file, record.line, c, column) + "manca il numero"};
            const std::optional<double> number = csv::parseDecimal(field);
            if (!number) {
                std::string message = where(file, record.line, c, column) + "'" + field
                                      + "' non è un numero";
                if (field.find(',') != std::string::npos)
                    message += " (serve il punto decimale: " + std::string(field).replace(field.find(','), 1, ".")
                               + ")";
                else
                    message += " (cifre con il punto decimale, per esempio 0.76)";
                throw BuildFailure{message};
            }
            insert.bind(index, *number);
        }
        try {
            insert.exec();
        } catch (const SQLite::Exception &e) {
            throw BuildFailure{where(file, record.line) + "la riga non rispetta lo schema: " + e.what()};
        }
        insert.reset();
        insert.clearBindings();
        ++rows;
    }
    return rows;
}

void removeQuietly(const fs::path &path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
}

} // namespace

std::variant<BuildSummary, std::string> buildDatabase(const BuildOptions &options)
{
    const fs::path partial = fs::path(options.output).concat(".part");
    BuildSummary summary;
    try {
        const std::string schema = readFile(options.schema);
        removeQuietly(partial);
        {
            SQLite::Database db(partial, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            db.exec("PRAGMA journal_mode = MEMORY");
            try {
                db.exec(schema);
            } catch (const SQLite::Exception &e) {
                throw BuildFailure{options.schema.string() + ": " + e.what()};
            }
            const std::vector<Table> tables = tablesOf(db, options.schema);
            const auto files = tableFiles(options.tableFolders, tables);

            SQLite::Transaction transaction(db);
            for (const Table &table : tables) {
                const auto file = files.find(table.name);
                if (file == files.end()) {
                    std::string folders;
                    for (const fs::path &folder : options.tableFolders)
                        folders += (folders.empty() ? "" : ", ") + folder.string();
                    throw BuildFailure{"manca il file " + table.name + ".csv della tabella " + table.name
                                       + " (cercato in: " + folders + ")"};
                }
                summary.rows += loadTable(db, table, file->second);
                ++summary.tables;
            }
            transaction.commit();
        }
        std::error_code error;
        fs::rename(partial, options.output, error);
        if (error)
            throw BuildFailure{options.output.string() + ": " + error.message()};
    } catch (const BuildFailure &failure) {
        removeQuietly(partial);
        return failure.message;
    } catch (const SQLite::Exception &e) {
        removeQuietly(partial);
        return partial.string() + ": " + e.what();
    } catch (const fs::filesystem_error &e) {
        removeQuietly(partial);
        return e.what();
    }
    return summary;
}

} // namespace kelvaro::dbbuild
