#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary working directory for one test: the program looks for data.sqlite and
// app_icon.png in the working directory, so each test builds its own world there.
class FixtureDir final {
public:
    FixtureDir();
    ~FixtureDir();
    FixtureDir(const FixtureDir &) = delete;
    FixtureDir &operator=(const FixtureDir &) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Creates data.sqlite here from SQL text (schema and rows).
    void writeDatabase(const QString &sql) const;
    // Copies the reference database built by the build here, then applies the SQL text to the
    // copy (to drop a table, empty a value, ...).
    void copyReferenceDatabase(const QString &patchSql = {}) const;
    // Runs SQL text on the data.sqlite of this directory.
    void execute(const QString &sql) const;

    QByteArray databaseBytes() const;
    // Files in this directory whose name starts with data.sqlite (journals, WAL, shm...).
    QStringList databaseFiles() const;

    static QString referenceDatabasePath();

private:
    QTemporaryDir m_dir;
    QString m_previous;
};
