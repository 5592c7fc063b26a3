/*
 * Gives a test its own working directory and the data.sqlite inside it, either built from SQL text
 * or copied from the reference database and patched. SQL goes through run(), which opens a
 * connection for that call alone, so the file is closed again before the test reads it. The
 * working directory belongs to the whole process, so fixtures alive together must be nested.
 */
#include "fixture.h"

#include <QDir>
#include <QFile>

#include <SQLiteCpp/Database.h>

#include <stdexcept>

FixtureDir::FixtureDir() : m_previous(QDir::currentPath())
{
    if (!m_dir.isValid())
        throw std::runtime_error("temporary directory not available");
    QDir::setCurrent(m_dir.path());
}

FixtureDir::~FixtureDir()
{
    // Leave the directory before m_dir, destroyed after this body, removes it.
    QDir::setCurrent(m_previous);
}

namespace {

// A fixture is thrown away after its test: its statements need not wait for the disk, and its
// journal stays in memory (neither setting is stored in the file).
void run(const QString &path, int flags, const QString &sql)
{
    SQLite::Database db(path.toStdString(), flags);
    db.exec("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY;");
    db.exec(sql.toStdString());
}

} // namespace

void FixtureDir::writeDatabase(const QString &sql) const
{
    run(filePath(QStringLiteral("data.sqlite")), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, sql);
}

void FixtureDir::execute(const QString &sql) const
{
    // Without OPEN_CREATE a missing database throws instead of starting an empty one.
    run(filePath(QStringLiteral("data.sqlite")), SQLite::OPEN_READWRITE, sql);
}

void FixtureDir::copyReferenceDatabase(const QString &patchSql) const
{
    const QString target = filePath(QStringLiteral("data.sqlite"));
    // QFile::copy() refuses to overwrite an existing file.
    QFile::remove(target);
    if (!QFile::copy(referenceDatabasePath(), target))
        throw std::runtime_error("reference database not found: build the reference_db target");
    // The copy inherits the source's permissions, and a read-only one would reject the patch.
    QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!patchSql.isEmpty())
        execute(patchSql);
}

QByteArray FixtureDir::databaseBytes() const
{
    QFile file(filePath(QStringLiteral("data.sqlite")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QStringList FixtureDir::databaseFiles() const
{
    return QDir(m_dir.path()).entryList({QStringLiteral("data.sqlite*")}, QDir::Files | QDir::Hidden);
}

QString FixtureDir::referenceDatabasePath()
{
    return QStringLiteral(KELVARO_REFERENCE_DB);
}
