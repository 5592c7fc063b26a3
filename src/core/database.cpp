#include "database.h"

#include "numbers.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace kelvaro::db {

namespace {

// A database left in write-ahead-log mode makes even a read-only connection create its -wal and
// -shm files beside it. Without a -wal file the main file holds every committed change, so such
// a file is opened as immutable, which creates nothing.
bool isWalDatabaseWithoutLog(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(20);
    return header.size() == 20 && header.startsWith(QByteArrayLiteral("SQLite format 3\0")) && header[18] == 2
        && header[19] == 2 && !QFile::exists(path + QStringLiteral("-wal"));
}

std::string readOnlyUri(const QString &path)
{
    QByteArray uri = QByteArrayLiteral("file:")
        + QUrl::toPercentEncoding(path, QByteArrayLiteral("/"))
        + QByteArrayLiteral("?mode=ro");
    if (isWalDatabaseWithoutLog(path))
        uri += QByteArrayLiteral("&immutable=1");
    return uri.toStdString();
}

} // namespace

Connection::Connection(std::unique_ptr<SQLite::Database> database)
    : m_database(std::move(database))
{
}

Connection::Connection(Connection &&) noexcept = default;
Connection &Connection::operator=(Connection &&) noexcept = default;
Connection::~Connection() = default;

Result<Connection> Connection::open(const QString &path)
{
    try {
        auto database = std::make_unique<SQLite::Database>(readOnlyUri(path),
                                                           SQLite::OPEN_READONLY | SQLite::OPEN_URI);
        return Connection(std::move(database));
    } catch (const std::exception &e) {
        return makeError(ErrorKind::Database, QString::fromUtf8(e.what()));
    }
}

Result<Rows> Connection::query(const QString &sql, const std::optional<QString> &parameter) const
{
    try {
        SQLite::Statement statement(*m_database, sql.toStdString());
        if (parameter)
            statement.bind(1, parameter->toStdString());
        Rows rows;
        const int columns = statement.getColumnCount();
        while (statement.executeStep()) {
            Row row;
            row.reserve(columns);
            for (int i = 0; i < columns; ++i) {
                const SQLite::Column column = statement.getColumn(i);
                switch (column.getType()) {
                case SQLITE_NULL:
                    row.append(std::monostate{});
                    break;
                case SQLITE_INTEGER:
                    row.append(qint64(column.getInt64()));
                    break;
                case SQLITE_FLOAT:
                    row.append(column.getDouble());
                    break;
                default:
                    row.append(QString::fromUtf8(column.getText()));
                    break;
                }
            }
            rows.append(std::move(row));
        }
        return rows;
    } catch (const std::exception &e) {
        return makeError(ErrorKind::Database, QString::fromUtf8(e.what()));
    }
}

Result<Connection> openReference(const QString &path)
{
    if (!QFileInfo::exists(path))
        return makeError(ErrorKind::NotFound, QStringLiteral("Il database '%1' non esiste.").arg(path));
    auto connection = Connection::open(path);
    if (!connection)
        return makeError(ErrorKind::Database,
                         QStringLiteral("Errore di connessione al database:\n%1").arg(connection.error().detail));
    return connection;
}

bool isNull(const Value &value)
{
    return std::holds_alternative<std::monostate>(value);
}

Result<double> toNumber(const Value &value)
{
    if (const auto *integer = std::get_if<qint64>(&value))
        return double(*integer);
    if (const auto *real = std::get_if<double>(&value))
        return *real;
    if (const auto *text = std::get_if<QString>(&value)) {
        if (const auto number = parseDecimal(text->trimmed()))
            return *number;
        return makeError(ErrorKind::Conversion,
                         QStringLiteral("il valore '%1' non è un numero").arg(*text));
    }
    return makeError(ErrorKind::Conversion, QStringLiteral("valore mancante (NULL)"));
}

QString toText(const Value &value)
{
    if (const auto *integer = std::get_if<qint64>(&value))
        return QString::number(*integer);
    if (const auto *real = std::get_if<double>(&value))
        return formatShortest(*real);
    if (const auto *text = std::get_if<QString>(&value))
        return *text;
    return {};
}

} // namespace kelvaro::db
