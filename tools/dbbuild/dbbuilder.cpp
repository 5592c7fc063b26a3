/*
 * Builds an SQLite database file from a schema and from folders of CSV files, one file for each
 * table the schema creates. The schema runs in a database in memory, its tables are read back from
 * there, and each is filled from its file inside one transaction. The rules across tables are
 * checked once all the rows are loaded; only then is the database turned into bytes and put in
 * place of the output. The steps report problems by throwing a finished message, which the entry
 * point returns as a string.
 */
#include "dbbuilder.h"

#include "csvtext.h"
#include "tablerules.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace kelvaro::dbbuild {

namespace {

// Decides how a field is treated: a Number must parse, is held to its range and is bound as a
// double; a Text is bound as it stands.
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

// Table and column names come from the schema and cannot be bound as parameters, so they are
// quoted before they go into SQL. A quote inside a name is doubled: a"b becomes "a""b".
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

std::string systemError(int error)
{
    return std::generic_category().message(error);
}

// Names what stands in place of a regular file. The mode comes from stat, which follows links, so
// a link needs no case of its own.
std::string kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "una cartella";
    if (S_ISFIFO(mode))
        return "una FIFO (pipe con nome)";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "un dispositivo";
    if (S_ISSOCK(mode))
        return "un socket";
    return "un file speciale";
}

// What stands at a path that must be a regular file, or the reason it is not one.
std::optional<std::string> notARegularFile(const fs::path &path)
{
    struct stat status {};
    // Follows links, so a link to a regular file is accepted.
    if (::stat(path.c_str(), &status) != 0) {
        // Saved at once, because the lstat below may overwrite errno.
        const int error = errno;
        struct stat link {};
        // The path leads nowhere, yet an entry stands there: it is a link whose target is gone.
        if (error == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            return "è un collegamento a un file che non esiste";
        return "impossibile leggere il file (" + systemError(error) + ")";
    }
    if (!S_ISREG(status.st_mode))
        return "non è un file di testo ma " + kindOf(status.st_mode) + "; serve un file CSV normale";
    return std::nullopt;
}

// Closes the descriptor when it goes out of scope, also when an exception passes through. A copy
// would close the same number twice, so it is only used as a local built in place.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The whole of a regular file of at most kMaxInputBytes. Anything else (a device, a FIFO, a
// folder, a file that grows past the limit while it is read) is refused before it is read, so
// that no input can hold the builder or fill its memory.
std::string readFile(const fs::path &path)
{
    // This first look is for a precise message. The fstat further down repeats the test on the
    // file actually opened, since the path may have changed in between.
    if (auto reason = notARegularFile(path))
        throw BuildFailure{path.string() + ": " + *reason};
    const std::string tooLarge = path.string() + ": il file è troppo grande (al massimo "
        + std::to_string(kMaxInputBytes / (1024 * 1024)) + " MiB; le tabelle di Kelvaro sono di pochi kB)";
    // O_NONBLOCK matters if the path has become a FIFO since the check: opening it would otherwise
    // wait for a writer.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0)
        throw BuildFailure{path.string() + ": impossibile leggere il file (" + systemError(errno) + ")"};
    struct stat status {};
    if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw BuildFailure{path.string() + ": non è un file di testo; serve un file CSV normale"};
    // Refuses by the stated size before reading; the test in the loop covers a file that grows
    // meanwhile.
    if (status.st_size > static_cast<off_t>(kMaxInputBytes))
        throw BuildFailure{tooLarge};

    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw BuildFailure{path.string() + ": errore di lettura (" + systemError(errno) + ")"};
        if (got == 0)
            break;
        // Tested before the append, so text never holds more than kMaxInputBytes.
        if (text.size() + std::size_t(got) > kMaxInputBytes)
            throw BuildFailure{tooLarge};
        text.append(buffer, std::size_t(got));
    }
    return text;
}

// Changes ASCII letters only; the bytes of other UTF-8 characters stay as they are, whatever the
// locale.
std::string upper(std::string text)
{
    for (char &c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::string lower(std::string text)
{
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::vector<Table> tablesOf(SQLite::Database &db, const fs::path &schema)
{
    std::vector<Table> tables;
    // Names beginning with sqlite_ belong to SQLite itself. The underscore is a wildcard in LIKE,
    // hence the ESCAPE.
    SQLite::Statement list(db, "SELECT name FROM sqlite_master WHERE type = 'table' "
                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    while (list.executeStep())
        tables.push_back(Table{list.getColumn(0).getString(), {}});

    for (Table &table : tables) {
        SQLite::Statement info(db, "SELECT name, type FROM pragma_table_info(?)");
        info.bind(1, table.name);
        while (info.executeStep()) {
            Column column{info.getColumn(0).getString(), ColumnKind::Text};
            // SQLite gives the type back as the schema spells it, so it is compared in upper case:
            // real and REAL are the same.
            const std::string type = upper(info.getColumn(1).getString());
            if (type == "REAL")
                column.kind = ColumnKind::Number;
            else if (type != "TEXT")
                throw BuildFailure{schema.string() + ": la colonna " + column.name + " della tabella "
                                   + table.name + " ha il tipo '" + type
                                   + "'; sono ammessi solo TEXT e REAL"};
            table.columns.push_back(std::move(column));
        }
        std::vector<std::string> names;
        std::vector<bool> numeric;
        for (const Column &column : table.columns) {
            names.push_back(column.name);
            numeric.push_back(column.kind == ColumnKind::Number);
        }
        // Called once the columns are complete; names and numeric run in parallel, one entry for
        // each column.
        if (auto problem = checkSchemaTable(table.name, names, numeric))
            throw BuildFailure{schema.string() + ": " + *problem};
    }
    if (tables.empty())
        throw BuildFailure{schema.string() + ": lo schema non crea nessuna tabella"};
    return tables;
}

// The table a file name was meant for, by a careless spelling: the same name in another case,
// or with another extension ("RadsolarePORIZZ.CSV", "RadsolarePORIZZ.csv.txt").
const Table *meantFor(const std::string &fileName, const std::vector<Table> &tables)
{
    const std::string name = lower(fileName);
    // Cuts at the first point, so any chain of extensions falls away. The full name is compared as
    // well, for a table whose own name holds a point.
    const std::string base = name.substr(0, name.find('.'));
    for (const Table &table : tables) {
        const std::string wanted = lower(table.name);
        if (base == wanted || name == wanted)
            return &table;
    }
    return nullptr;
}

// Every <name>.csv of the folders, a later folder's file replacing an earlier one's. A folder
// holds at least one table file, and nothing that looks like one but is not.
std::map<std::string, fs::path> tableFiles(const std::vector<fs::path> &folders, const std::vector<Table> &tables)
{
    std::map<std::string, fs::path> files;
    const auto known = [&tables](const std::string &name) {
        return std::any_of(tables.begin(), tables.end(), [&name](const Table &t) { return t.name == name; });
    };
    for (const fs::path &folder : folders) {
        std::error_code error;
        if (!fs::is_directory(folder, error))
            throw BuildFailure{folder.string() + ": la cartella delle tabelle non esiste"};
        std::vector<fs::path> entries;
        // The error code covers opening the folder. A failure while moving on through it throws
        // filesystem_error, which buildDatabase catches.
        for (const auto &entry : fs::directory_iterator(folder, error))
            entries.push_back(entry.path());
        if (error)
            throw BuildFailure{folder.string() + ": " + error.message()};
        // Folder order is not specified; sorting makes the same folder report the same first
        // problem each time.
        std::sort(entries.begin(), entries.end());

        bool found = false;
        for (const fs::path &path : entries) {
            const std::string fileName = path.filename().string();
            if (fileName.ends_with(".csv")) {
                const std::string name = fileName.substr(0, fileName.size() - 4);
                // The match is exact, so a name that differs only in case is refused here.
                if (!known(name))
                    throw BuildFailure{path.string() + ": nessuna tabella si chiama '" + name
                                       + "' (il nome del file è il nome della tabella, maiuscole e minuscole comprese)"};
                if (auto reason = notARegularFile(path))
                    throw BuildFailure{path.string() + ": " + *reason};
                // Assignment, not emplace, is what lets a later folder replace the entry of an
                // earlier one.
                files[name] = path;
                found = true;
            } else if (const Table *table = meantFor(fileName, tables)) {
                // Something like Provincie.csv.bak beside a table Provincie stops the build, since
                // its data would otherwise be left out silently. Files that resemble no table,
                // such as a README, are passed over.
                throw BuildFailure{path.string() + ": non è il file di una tabella; il file della tabella "
                                   + table->name + " si chiama " + table->name + ".csv"};
            } else if (lower(fileName).ends_with(".csv")) {
                throw BuildFailure{path.string() + ": nessuna tabella si chiama '"
                                   + fileName.substr(0, fileName.size() - 4)
                                   + "' (il nome del file è il nome della tabella con l'estensione .csv, "
                                     "maiuscole e minuscole comprese)"};
            }
        }
        if (!found)
            throw BuildFailure{folder.string() + ": la cartella non ha nessun file di tabella (ogni file si chiama "
                               "come la tabella che contiene, per esempio " + tables.front().name + ".csv)"};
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
    // A header separated by semicolons parses as a single field, so it gets its own message
    // instead of a wrong-name one.
    if (header.fields.size() == 1 && header.fields[0].find(';') != std::string::npos)
        throw BuildFailure{where(file, header.line)
                           + "l'intestazione usa il punto e virgola; il separatore è la virgola" + expected};
    // Compares the names both sides have before the count, so a missing or extra column in the
    // middle is reported where the names first differ.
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

// Reads a table's file into the database, checking its form, its types and the range of every
// number; the rows come back for the rules across tables.
TableText loadTable(SQLite::Database &db, const Table &table, const fs::path &file)
{
    const std::string text = readFile(file);
    auto parsed = csv::parse(text);
    if (const auto *error = std::get_if<csv::ParseError>(&parsed))
        throw BuildFailure{where(file, error->line) + error->message};
    auto &records = std::get<std::vector<csv::Record>>(parsed);
    if (records.empty())
        throw BuildFailure{where(file, 1) + "il file è vuoto; la prima riga deve essere l'intestazione ("
                           + joinNames(table.columns) + ")"};
    checkHeader(file, records.front(), table);
    // The header is one of the records, hence the - 1. When the limit is passed, records[kMaxRows
    // + 1] exists and is the first row too many.
    if (records.size() - 1 > kMaxRows)
        throw BuildFailure{where(file, records[kMaxRows + 1].line) + "più di " + std::to_string(kMaxRows)
                           + " righe: nessuna tabella è così lunga"};

    // endLine starts just after the header and keeps that value when the file has no rows.
    TableText loaded{table.name, file, {}, {}, {}, records.front().line + 1};
    for (const Column &column : table.columns) {
        loaded.columns.push_back(column.name);
        loaded.numeric.push_back(column.kind == ColumnKind::Number);
    }

    // One statement is prepared and reused for every row. A table T with columns a and b gives
    // INSERT INTO "T" ("a", "b") VALUES (?, ?).
    std::string sql = "INSERT INTO " + quoteIdentifier(table.name) + " (";
    std::string marks;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        sql += (i ? ", " : "") + quoteIdentifier(table.columns[i].name);
        marks += i ? ", ?" : "?";
    }
    sql += ") VALUES (" + marks + ")";
    SQLite::Statement insert(db, sql);

    for (std::size_t r = 1; r < records.size(); ++r) {
        csv::Record &record = records[r];
        // The parser drops blank lines at the end, so one found here has other rows after it.
        if (record.blank)
            throw BuildFailure{where(file, record.line) + "riga vuota"};
        if (record.fields.size() != table.columns.size()) {
            std::string message = where(file, record.line) + std::to_string(record.fields.size())
                                  + " campi invece di " + std::to_string(table.columns.size()) + " ("
                                  + joinNames(table.columns) + ")";
            // A decimal comma splits one number into two fields, so the hint is given only when
            // there are too many.
            if (record.fields.size() > table.columns.size())
                message += "; un numero va scritto col punto decimale (0.76, non 0,76) e un testo "
                           "con la virgola va racchiuso tra virgolette";
            throw BuildFailure{message};
        }
        // Asked once for each row, while loaded holds only the rows before it. An exempt row skips
        // the range test, but its numbers must still be present and well formed.
        const bool exempt = rangeExempt(loaded, record);
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            const Column &column = table.columns[c];
            const std::string &field = record.fields[c];
            // SQLite counts its parameters from 1.
            const int index = static_cast<int>(c + 1);
            if (column.kind == ColumnKind::Text) {
                insert.bind(index, field);
                continue;
            }
            if (field.empty())
                throw BuildFailure{where(file, record.line, c, column) + "manca il numero"};
            const std::optional<double> number = csv::parseDecimal(field);
            if (!number)
                throw BuildFailure{where(file, record.line, c, column) + notANumber(field)};
            // A null range means that no limits are set for this column.
            const Range *range = rangeOf(table.name, column.name);
            if (range && !exempt && !contains(*range, *number))
                throw BuildFailure{where(file, record.line, c, column) + outOfRange(field, *range)};
            insert.bind(index, *number);
        }
        // Constraints written in the schema fail here. They are caught on the spot so that the
        // message names the file and line; the handler in buildDatabase knows only the output
        // path.
        try {
            insert.exec();
        } catch (const SQLite::Exception &e) {
            throw BuildFailure{where(file, record.line) + "la riga non rispetta lo schema: " + e.what()};
        }
        // The statement must be reset before it can take the values of the next row.
        insert.reset();
        insert.clearBindings();
        int lines = 1;
        for (const std::string &field : record.fields)
            lines += static_cast<int>(std::count(field.begin(), field.end(), '\n'));
        loaded.endLine = record.line + lines;
        loaded.rows.push_back(std::move(record));
    }
    return loaded;
}

// For clean-up, where a failure must not hide the error being reported or stop the build.
void removeQuietly(const fs::path &path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
}

void writeAll(int fd, const unsigned char *bytes, std::size_t size, const fs::path &shownAs)
{
    while (size > 0) {
        // write may take fewer bytes than it is given, so the loop moves forward by the count it
        // returns.
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            throw BuildFailure{shownAs.string() + ": scrittura non riuscita (" + systemError(errno) + ")"};
        bytes += written;
        size -= std::size_t(written);
    }
    // Flushes the contents to disk before the caller renames the file, so that a crash cannot
    // leave the new name on a file without its data.
    if (::fsync(fd) != 0)
        throw BuildFailure{shownAs.string() + ": scrittura non riuscita (" + systemError(errno) + ")"};
}

// Puts the bytes in place of the output in one step. They are written to a file with no name
// in the output's folder, which the system drops if the builder is stopped, even by SIGKILL;
// the file gets the temporary name only for the instant before the rename. Where the file
// system has no unnamed files, the temporary name is used from the start.
void replaceOutput(const fs::path &output, const unsigned char *bytes, std::size_t size)
{
    // Standing in the same folder, the temporary file is normally on the output's file system, as
    // rename requires: kelvaro.db is written as kelvaro.db.part.
    const fs::path partial = fs::path(output).concat(".part");
    const fs::path folder = output.has_parent_path() ? output.parent_path() : fs::path(".");
    removeQuietly(partial); // left by a builder stopped in that instant
    bool named = false;
    {
        Descriptor unnamed{::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644)};
        if (unnamed.fd >= 0) {
            writeAll(unnamed.fd, bytes, size, output);
            const std::string self = "/proc/self/fd/" + std::to_string(unnamed.fd);
            // Gives the unnamed file its name through /proc, which works only while the descriptor
            // is open, hence inside this block. If it fails, named stays false and the bytes are
            // written again below.
            named = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, partial.c_str(), AT_SYMLINK_FOLLOW) == 0;
        } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            // The three codes excluded above are how a system without unnamed files answers; any
            // other error, such as a missing permission, would stop the second way too.
            throw BuildFailure{output.string() + ": impossibile scrivere nella cartella " + folder.string() + " ("
                               + systemError(errno) + ")"};
        }
    }
    if (!named) {
        // O_EXCL refuses a name that already exists, so nothing that appeared there after the
        // removal above is written over.
        Descriptor file{::open(partial.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644)};
        if (file.fd < 0)
            throw BuildFailure{partial.string() + ": " + systemError(errno)};
        try {
            writeAll(file.fd, bytes, size, partial);
        } catch (...) {
            removeQuietly(partial);
            throw;
        }
    }
    std::error_code error;
    // On one file system the rename is a single step: a reader opening the output finds the old
    // file or the new one, never a part.
    fs::rename(partial, output, error);
    if (error) {
        removeQuietly(partial);
        throw BuildFailure{output.string() + ": " + error.message()};
    }
    // A journal, log or index of the file just replaced would be taken for the new file's.
    for (const char *leftover : {"-journal", "-wal", "-shm"}) {
        const fs::path path = fs::path(output).concat(leftover);
        // Looks at the entry itself without following a link, so a link is removed and its target
        // left alone. A folder with that name is kept.
        if (fs::symlink_status(path, error).type() != fs::file_type::directory)
            removeQuietly(path);
    }
}

} // namespace

// Returns the counts of tables and rows, or the message of the first problem. Failures of the
// kinds caught below become that string, so callers test the variant instead of catching them.
std::variant<BuildSummary, std::string> buildDatabase(const BuildOptions &options)
{
    BuildSummary summary;
    try {
        const std::string schema = readFile(options.schema);
        // Built in memory: until the finished file is put in place nothing is written on disk.
        SQLite::Database db(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Caught separately so that an SQL error in the schema is reported under the schema's
        // path, not the output's.
        try {
            db.exec(schema);
        } catch (const SQLite::Exception &e) {
            throw BuildFailure{options.schema.string() + ": " + e.what()};
        }
        const std::vector<Table> tables = tablesOf(db, options.schema);
        const auto files = tableFiles(options.tableFolders, tables);

        std::map<std::string, TableText> loaded;
        // Rolls back if anything below throws before the commit.
        SQLite::Transaction transaction(db);
        for (const Table &table : tables) {
            const auto file = files.find(table.name);
            // Each table of the schema needs a file, even one with no rows to offer, which then
            // holds just its header.
            if (file == files.end()) {
                std::string folders;
                for (const fs::path &folder : options.tableFolders)
                    folders += (folders.empty() ? "" : ", ") + folder.string();
                throw BuildFailure{"manca il file " + table.name + ".csv della tabella " + table.name
                                   + " (cercato in: " + folders + ")"};
            }
            TableText text = loadTable(db, table, file->second);
            // Counted before the rows are moved into loaded.
            summary.rows += static_cast<int>(text.rows.size());
            ++summary.tables;
            loaded.emplace(table.name, std::move(text));
        }
        // Runs after the loop because these rules compare tables with each other and need them
        // all.
        if (auto problem = checkTables(loaded))
            throw BuildFailure{*problem};
        transaction.commit();

        sqlite3_int64 size = 0;
        // The buffer comes from SQLite's own allocator and must go back through sqlite3_free.
        const std::unique_ptr<unsigned char, decltype(&sqlite3_free)> bytes(
            sqlite3_serialize(db.getHandle(), "main", &size, 0), &sqlite3_free);
        if (!bytes)
            throw BuildFailure{options.output.string() + ": impossibile preparare il database (memoria esaurita)"};
        // The last step that can fail: a problem in any earlier one leaves the existing output as
        // it was.
        replaceOutput(options.output, bytes.get(), std::size_t(size));
    } catch (const BuildFailure &failure) {
        return failure.message;
    } catch (const SQLite::Exception &e) {
        return options.output.string() + ": " + e.what();
    } catch (const fs::filesystem_error &e) {
        return e.what();
    } catch (const std::bad_alloc &) {
        return options.output.string() + ": memoria esaurita";
    }
    return summary;
}

} // namespace kelvaro::dbbuild
