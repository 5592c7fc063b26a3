// Which reference database a figure was computed on: the file's SHA-256, size, path and
// modification time.
#include "identita.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>
#include <unistd.h>

using kelvaro::db::identita;

namespace {

// QVERIFY and QCOMPARE return from the function they stand in, which must therefore return void.
// After a failure here the test counts as failed, but the caller still goes on to its next line.
void scrivi(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray lungo()
{
    // Longer than one read, and not a multiple of it.
    QByteArray bytes;
    // This makes 204817 bytes, 200 KiB plus 17. The values run 0, 131, 11, 142 and repeat every
    // 251 bytes, a prime length that fits no power-of-two block, so neighbouring blocks of such a
    // size differ and a swapped or repeated one shows in the hash.
    for (int i = 0; i < 200 * 1024 + 17; ++i)
        bytes.append(char(i * 131 % 251));
    return bytes;
}

} // namespace

class TestIdentita final : public QObject {
    Q_OBJECT

private slots:
    void hash_and_size_of_the_whole_file_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<QString>("sha256");
        // Published test vectors of SHA-256.
        QTest::newRow("empty") << QByteArray() << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
        QTest::newRow("abc") << QByteArray("abc") << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
        QTest::newRow("longer than a read")
            << lungo() << QString::fromLatin1(QCryptographicHash::hash(lungo(), QCryptographicHash::Sha256).toHex());
    }
    void hash_and_size_of_the_whole_file()
    {
        QFETCH(QByteArray, contenuto);
        QFETCH(QString, sha256);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.sqlite"));
        scrivi(path, contenuto);

        const auto id = identita(path);
        // The message can be evaluated even when the check passes, so error() is asked for only
        // when there is an error.
        QVERIFY2(id.ok(), qPrintable(id.ok() ? QString() : id.error().detail));
        QCOMPARE(id->sha256, sha256);
        QCOMPARE(id->sha256Breve(), sha256.left(12));
        QCOMPARE(id->dimensione, contenuto.size());
        QCOMPARE(id->testoDimensione(), QStringLiteral("%1 byte").arg(contenuto.size()));
        QCOMPARE(id->percorso, path);
    }

    void a_relative_path_is_named_absolute()
    {
        QTemporaryDir dir;
        scrivi(dir.filePath(QStringLiteral("data.sqlite")), "SQLite format 3");
        // The current folder belongs to the whole process. It is put back before any check of the
        // result, since a failing check returns at once and would leave later tests in a folder
        // that has been deleted.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const auto id = identita(QStringLiteral("data.sqlite"));
        QVERIFY(QDir::setCurrent(previous));
        QVERIFY(id.ok());
        QCOMPARE(id->percorso, QDir(dir.path()).absoluteFilePath(QStringLiteral("data.sqlite")));
        QCOMPARE(kelvaro::db::rigaIdentita(*id),
                 QStringLiteral("Database: %1, SHA-256 %2").arg(id->percorso, id->sha256.left(12)));
    }

    void modification_time_in_the_zone_asked_for_data()
    {
        QTest::addColumn<QByteArray>("zona");
        QTest::addColumn<QString>("testo");
        // 10:05:09 UTC in July is 12:05:09 in Rome, two hours ahead. The zone that does not exist
        // falls back to local time and says so with "(Locale)".
        QTest::newRow("Rome, summer time") << QByteArray("Europe/Rome") << "15/07/2024 12:05:09";
        // Local time is UTC here (main).
        QTest::newRow("unknown zone") << QByteArray("Europe/Nowhere") << "15/07/2024 10:05:09 (Locale)";
    }
    void modification_time_in_the_zone_asked_for()
    {
        QFETCH(QByteArray, zona);
        QFETCH(QString, testo);
        if (!QTimeZone(QByteArrayLiteral("Europe/Rome")).isValid())
            QSKIP("no time-zone data on this system");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.sqlite"));
        scrivi(path, "x");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The time is set after the write, which would itself have stamped the file with the
        // present moment, and through a handle opened ReadWrite, since WriteOnly alone would empty
        // the file.
        QVERIFY(file.setFileTime(QDateTime(QDate(2024, 7, 15), QTime(10, 5, 9), Qt::UTC),
                                 QFileDevice::FileModificationTime));
        file.close();
        const auto id = identita(path, zona);
        QVERIFY(id.ok());
        QCOMPARE(id->testoModifica(), testo);
    }

    void what_stands_in_the_way_is_said_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("inizio");
        // No branch in the test handles "missing": the file is simply not created. The folder's
        // message starts the same way, so the error kind tells the two apart.
        QTest::newRow("missing") << "missing" << int(kelvaro::ErrorKind::NotFound) << "Il database '";
        QTest::newRow("a folder") << "folder" << int(kelvaro::ErrorKind::Database) << "Il database '";
        QTest::newRow("unreadable") << "unreadable" << int(kelvaro::ErrorKind::Database)
                                    << "Impossibile leggere il database '";
    }
    void what_stands_in_the_way_is_said()
    {
        QFETCH(QString, caso);
        QFETCH(int, tipo);
        QFETCH(QString, inizio);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.sqlite"));
        if (caso == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        if (caso == QLatin1String("unreadable")) {
            if (geteuid() == 0)
                QSKIP("root reads every file");
            scrivi(path, "x");
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        }
        const auto id = identita(path);
        QVERIFY(!id.ok());
        QCOMPARE(int(id.error().kind), tipo);
        QVERIFY2(id.error().detail.startsWith(inizio), qPrintable(id.error().detail));
        QVERIFY(id.error().detail.contains(QStringLiteral("data.sqlite")));
        QCOMPARE(kelvaro::db::rigaIdentita(id), QStringLiteral("Database non identificato: ") + id.error().detail);
    }

    // The message quotes the name as it was given, not an absolute path as a successful identity
    // does.
    void missing_file_has_the_windows_text()
    {
        const auto id = identita(QStringLiteral("data.sqlite-che-non-esiste"));
        QVERIFY(!id.ok());
        QCOMPARE(id.error().detail, QStringLiteral("Il database 'data.sqlite-che-non-esiste' non esiste."));
    }
};

int main(int argc, char **argv)
{
    // This must come before the first use of local time; tzset makes the C library read the new
    // value. The row with the unknown zone counts on it.
    qputenv("TZ", "UTC");
    tzset();
    TestIdentita test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_identita.moc"
