#pragma once

// What a careless user or an interrupted program can leave where data.sqlite should be: a
// folder or a FIFO in its place, or the files of a writer stopped half-way beside it. Shared by
// the opening tests and the broken-database session.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>

#include <sys/stat.h>

#include <stdexcept>

namespace broken_files {

enum class Beside {
    Nothing,
    HotJournal,      // a writer stopped in a transaction: its -journal holds the old pages
    WalWithoutIndex, // a writer in write-ahead-log mode stopped: its -wal holds a change, no -shm
    WalWithIndex,    // the same with its -shm index
    IndexWithoutWal, // a -shm left beside a write-ahead-log database with no -wal
};

// Writes data.sqlite into `folder` from the bytes of a database, with the files a writer that
// stopped at that moment would leave beside it.
inline void writeInterrupted(const QString &folder, const QByteArray &database, Beside beside)
{
    const QString target = folder + QStringLiteral("/data.sqlite");
    const auto copy = [&](const QString &from, const QString &suffix) {
        QFile::remove(target + suffix);
        if (!QFile::copy(from + suffix, target + suffix))
            throw std::runtime_error("cannot copy the writer's file data.sqlite" + suffix.toStdString());
    };
    QTemporaryDir side;
    const QString source = side.filePath(QStringLiteral("data.sqlite"));
    {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly) || file.write(database) != database.size())
            throw std::runtime_error("cannot write the writer's database");
    }
    SQLite::Database writer(source.toStdString(), SQLite::OPEN_READWRITE);
    switch (beside) {
    case Beside::Nothing:
        copy(source, QString());
        return;
    case Beside::HotJournal:
        // Without syncs the journal is marked valid from its first page on, as it is after
        // the sync of a commit that was then cut short.
        writer.exec("PRAGMA journal_mode = DELETE");
        writer.exec("PRAGMA synchronous = OFF");
        writer.exec("BEGIN; CREATE TABLE Scarto (x); INSERT INTO Scarto VALUES (1);");
        copy(source, QString());
        copy(source, QStringLiteral("-journal"));
        writer.exec("ROLLBACK");
        return;
    case Beside::WalWithoutIndex:
    case Beside::WalWithIndex:
    case Beside::IndexWithoutWal:
        writer.exec("PRAGMA journal_mode = WAL");
        writer.exec("PRAGMA wal_autocheckpoint = 0");
        writer.exec("CREATE TABLE Scarto (x); INSERT INTO Scarto VALUES (1);");
        copy(source, QString());
        if (beside != Beside::IndexWithoutWal)
            copy(source, QStringLiteral("-wal"));
        if (beside != Beside::WalWithoutIndex)
            copy(source, QStringLiteral("-shm"));
        return;
    }
}

// Every entry of the folder named data.sqlite*, whatever it is, with its bytes when it is a
// regular file and its kind otherwise; read without opening anything but regular files.
inline QMap<QString, QByteArray> entriesBeside(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    const QStringList names = QDir(folder).entryList({QStringLiteral("data.sqlite*")},
                                                     QDir::AllEntries | QDir::Hidden | QDir::System
                                                         | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString path = folder + u'/' + name;
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
            entries.insert(name, QByteArrayLiteral("(gone)"));
        } else if (S_ISREG(status.st_mode)) {
            QFile file(path);
            entries.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("(unreadable)"));
        } else {
            entries.insert(name, S_ISDIR(status.st_mode) ? QByteArrayLiteral("(folder)")
                                 : S_ISFIFO(status.st_mode) ? QByteArrayLiteral("(fifo)")
                                                             : QByteArrayLiteral("(other)"));
        }
    }
    return entries;
}

// Removes whatever stands at data.sqlite and beside it, folders included.
inline void clearBeside(const QString &folder)
{
    for (const QString &name : entriesBeside(folder).keys()) {
        const QString path = folder + u'/' + name;
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

} // namespace broken_files
