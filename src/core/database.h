#pragma once

#include "result.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace SQLite {
class Database;
}

namespace kelvaro::db {

// One stored value as SQLite gives it: NULL, INTEGER, REAL or TEXT (a BLOB is read as text).
using Value = std::variant<std::monostate, qint64, double, QString>;
using Row = QList<Value>;
using Rows = QList<Row>;

// An open, read-only connection to the reference database. Closing happens when the object
// goes away, so every path out of a handler closes it.
class Connection {
public:
    Connection(Connection &&) noexcept;
    Connection &operator=(Connection &&) noexcept;
    ~Connection();

    // Opens an existing file read-only; never creates it, nor a journal or WAL beside it. What is
    // not a regular file (a folder, a FIFO, a device) is refused without being opened, and so is
    // a database with the -wal log of an interrupted writer beside it. The file is read once
    // here, so that one that is not a database or has a hot journal beside it is refused too;
    // the error detail says so in Italian, with SQLite's text on a line of its own after it.
    static Result<Connection> open(const QString &path);

    // All rows of a query, in the order SQLite returns them. The optional text is bound to
    // the query's single parameter.
    Result<Rows> query(const QString &sql, const std::optional<QString> &parameter = {}) const;

private:
    explicit Connection(std::unique_ptr<SQLite::Database> database);
    std::unique_ptr<SQLite::Database> m_database;
};

// The reference database of the programs: data.sqlite in the working directory.
inline const QString kReferencePath = QStringLiteral("data.sqlite");

// Opens the reference database as every program of Kelvaro does, read-only. A file that is not
// there is a NotFound error, a failed opening a Database error; the detail is the text shown to
// the user ("Il database '…' non esiste.", "Errore di connessione al database:" and the reason
// of Connection::open on the next line).
Result<Connection> openReference(const QString &path);

// A stored value as a number: INTEGER and REAL unchanged, TEXT only when it reads as a decimal
// number with a point ("0.35", surrounding blanks allowed). NULL, empty text and a decimal comma
// are conversion failures.
Result<double> toNumber(const Value &value);

bool isNull(const Value &value);

// A stored value as text for display: text unchanged, an integer in plain digits, a real in
// its shortest form with at least one decimal (45.0), NULL as empty text.
QString toText(const Value &value);

} // namespace kelvaro::db
