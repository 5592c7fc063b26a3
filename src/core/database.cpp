#include "database.h"

#include "numbers.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace kelvaro::db {

namespace {

const QString kRemedy = QStringLiteral("Ricostruisci il database (scripts/rebuild-database) o reinstalla Kelvaro.");

Error openingError(const QString &reason)
{
    return makeError(ErrorKind::Database, reason);
}

// Why what stands at the path is no file to read a database from, or nothing when it is a
// regular file with something in it. A FIFO or a device would hold or change the reader, so
// none is ever opened.
std::optional<QString> notADatabaseFile(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        const int error = errno;
        if (error == ENOENT)
            return QStringLiteral("Il file '%1' non esiste.").arg(path);
        return QStringLiteral("Impossibile leggere '%1': %2.").arg(path, QString::fromLocal8Bit(std::strerror(error)));
    }
    // SQLite would read an empty file as a database without tables, each read then failing on
    // its own.
    if (S_ISREG(status.st_mode) && status.st_size == 0)
        return QStringLiteral("'%1' è vuoto (0 byte): non contiene le tabelle di riferimento. %2").arg(path, kRemedy);
    if (S_ISREG(status.st_mode))
        return std::nullopt;
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("'%1' è una cartella, non il file del database. %2").arg(path, kRemedy);
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("'%1' non è un file ma una FIFO (pipe con nome), dalla quale il programma resterebbe "
                              "in attesa senza fine. %2")
            .arg(path, kRemedy);
    return QStringLiteral("'%1' non è un file ma un dispositivo o un socket. %2").arg(path, kRemedy);
}

// A -wal file beside the database holds changes a writer made and never moved into it: reading
// them would create or change the -shm index beside the file, and ignoring them could give an
// older state of the tables. Such a database is refused.
std::optional<QString> leftWriteAheadLog(const QString &path)
{
    // SQLite looks for the log beside the file a link points to.
    const QString target = QFileInfo(path).canonicalFilePath();
    for (const QString &file : {path, target}) {
        const QString log = file + QStringLiteral("-wal");
        struct stat status {};
        if (file.isEmpty() || ::lstat(QFile::encodeName(log).constData(), &status) != 0)
            continue;
        return QStringLiteral("Accanto a '%1' c'è '%2', il registro lasciato da un programma che scriveva nel "
                              "database e si è interrotto: il database può essere incompleto, e leggerlo "
                              "cambierebbe i file della cartella. %3")
            .arg(file, log, kRemedy);
    }
    return std::nullopt;
}

// A database left in write-ahead-log mode makes even a read-only connection create its -wal and
// -shm files beside it. Without a -wal file (one beside it is refused before) the main file holds
// every committed change, so such a file is opened as immutable, which creates nothing and
// leaves a stale -shm alone.
bool isWalDatabase(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(20);
    return header.size() == 20 && header.startsWith(QByteArrayLiteral("SQLite format 3\0")) && header[18] == 2
        && header[19] == 2;
}

std::string readOnlyUri(const QString &path)
{
    QByteArray uri = QByteArrayLiteral("file:")
        + QUrl::toPercentEncoding(path, QByteArrayLiteral("/"))
        + QByteArrayLiteral("?mode=ro");
    if (isWalDatabase(path))
        uri += QByteArrayLiteral("&immutable=1");
    return uri.toStdString();
}

// SQLite's verdict on the first read, in words a user can act on, with SQLite's own text after.
QString readFailure(const QString &path, const SQLite::Exception &e)
{
    const QString sqlite = QStringLiteral("\n(SQLite: %1)").arg(QString::fromUtf8(e.what()));
    switch (e.getExtendedErrorCode()) {
    case SQLITE_READONLY_ROLLBACK:
        return QStringLiteral("Accanto a '%1' c'è '%1-journal': un programma si è interrotto mentre modificava il "
                              "database, che è rimasto a metà. %2")
                   .arg(path, kRemedy)
            + sqlite;
    default:
        break;
    }
    switch (e.getErrorCode() & 0xff) {
    case SQLITE_NOTADB:
        return QStringLiteral("'%1' non è un database SQLite: è un file di altro tipo o danneggiato. %2")
                   .arg(path, kRemedy)
            + sqlite;
    case SQLITE_CORRUPT:
        return QStringLiteral("Il database '%1' è danneggiato. %2").arg(path, kRemedy) + sqlite;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Il database '%1' è bloccato da un altro programma che lo sta modificando; riprova "
                              "quando ha finito.")
                   .arg(path)
            + sqlite;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Impossibile aprire '%1' in lettura (controlla i permessi del file).").arg(path) + sqlite;
    case SQLITE_IOERR:
        return QStringLiteral("Errore del disco durante la lettura di '%1'.").arg(path) + sqlite;
    default:
        break;
    }
    return QStringLiteral("Impossibile leggere il database '%1'.").arg(path) + sqlite;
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
    if (auto reason = notADatabaseFile(path))
        return openingError(*reason);
    if (auto reason = leftWriteAheadLog(path))
        return openingError(*reason);
    try {
        auto database = std::make_unique<SQLite::Database>(readOnlyUri(path),
                                                           SQLite::OPEN_READONLY | SQLite::OPEN_URI);
        // SQLite reads nothing before the first statement: read the schema now, so that a file
        // that is not a database, or one a writer left half changed, is refused here.
        try {
            SQLite::Statement probe(*database, "SELECT count(*) FROM sqlite_master");
            probe.executeStep();
        } catch (const SQLite::Exception &e) {
            return openingError(readFailure(path, e));
        }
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
