/*
 * Checks that opening data.sqlite gives either a connection that can only read or an error with a
 * usable reason, and that the folder is left as it was. Window code is exercised through
 * get_db_connection(), which shows a box, the core through Connection::open(), which returns the
 * error, and kelvaro-calcolo as a separate process. One table of unusable files and reasons feeds
 * both the window and the batch test, so the wording cannot drift apart. The database is opened by
 * its bare name, so each test creates its FixtureDir before anything opens it.
 */
#include "database.h"
#include "comuni/database_connection.h"
#include "fixture.h"
#include "liste_fixture.h"
#include "modalcatcher.h"
#include "tst_broken_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <sys/stat.h>

#include <cmath>

using kelvaro::ErrorKind;
using kelvaro::db::Connection;

namespace {

// Valore has no declared type, so SQLite keeps each value as it was inserted: 45 stays an integer,
// '41.5' stays text. Other tests rely on the keys, on the total of ten rows and on 'reale' being
// the second.
const char *kValuesSql = R"sql(
CREATE TABLE Valori (Chiave TEXT, Valore);
INSERT INTO Valori VALUES
  ('intero', 45), ('reale', 41.5), ('testo', '41.5'), ('testo con spazi', ' 0.35 '),
  ('negativo', '-20.92'), ('nullo', NULL), ('vuoto', ''), ('virgola', '41,5'),
  ('parola', 'quarantuno'), ('esponente', '4.15e1');
)sql";

// Comparing digests means that a failure prints 32 bytes and not a whole database.
QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Files the program cannot read a database from, and the reason it gives for each.
enum class Unusable { Folder, Fifo, Empty, NotADatabase, HotJournal, WalWithoutIndex, WalWithIndex, LinkToWal };

// Part of every expected reason. For the text file and the hot journal, SQLite's own message
// follows it on a new line.
const QString kRemedy = QStringLiteral("Ricostruisci il database (scripts/rebuild-database) o reinstalla Kelvaro.");

// Shared by the window test and the batch test: a new kind of file added here is checked in both,
// and also needs its case in makeUnusable().
void addUnusableFiles()
{
    QTest::addColumn<Unusable>("unusable");
    QTest::addColumn<QString>("reason");

    QTest::newRow("folder named data.sqlite")
        << Unusable::Folder << QStringLiteral("'data.sqlite' è una cartella, non il file del database. ") + kRemedy;
    QTest::newRow("FIFO named data.sqlite")
        << Unusable::Fifo
        << QStringLiteral("'data.sqlite' non è un file ma una FIFO (pipe con nome), dalla quale il programma "
                          "resterebbe in attesa senza fine. ")
            + kRemedy;
    QTest::newRow("empty file named data.sqlite")
        << Unusable::Empty
        << QStringLiteral("'data.sqlite' è vuoto (0 byte): non contiene le tabelle di riferimento. ") + kRemedy;
    QTest::newRow("text file named data.sqlite")
        << Unusable::NotADatabase
        << QStringLiteral("'data.sqlite' non è un database SQLite: è un file di altro tipo o danneggiato. ") + kRemedy
            + QStringLiteral("\n(SQLite: file is not a database)");
    // SQLite must roll a hot journal back before it can read, and that means writing, hence the
    // read-only message at the end of the reason.
    QTest::newRow("hot journal beside the file")
        << Unusable::HotJournal
        << QStringLiteral("Accanto a 'data.sqlite' c'è 'data.sqlite-journal': un programma si è interrotto mentre "
                          "modificava il database, che è rimasto a metà. ")
            + kRemedy + QStringLiteral("\n(SQLite: attempt to write a readonly database)");
    // One reason serves the log with and without its index. The link row rewrites it by searching
    // for the names with their quotes, so replacing 'data.sqlite' does not also hit
    // 'data.sqlite-wal'.
    const QString log = QStringLiteral("Accanto a 'data.sqlite' c'è 'data.sqlite-wal', il registro lasciato da un "
                                       "programma che scriveva nel database e si è interrotto: il database può "
                                       "essere incompleto, e leggerlo cambierebbe i file della cartella. ")
        + kRemedy;
    QTest::newRow("write-ahead log without its index") << Unusable::WalWithoutIndex << log;
    QTest::newRow("write-ahead log with its index") << Unusable::WalWithIndex << log;
    // %1: the folder, as the link resolves it.
    QTest::newRow("link to a database with a write-ahead log beside it")
        << Unusable::LinkToWal
        << QString(log).replace(QStringLiteral("'data.sqlite'"), QStringLiteral("'%1/altrove/data.sqlite'"))
               .replace(QStringLiteral("'data.sqlite-wal'"), QStringLiteral("'%1/altrove/data.sqlite-wal'"));
}

// The files beside data.sqlite, and beside the file it links to.
QMap<QString, QByteArray> snapshot(const FixtureDir &dir)
{
    QMap<QString, QByteArray> entries = broken_files::entriesBeside(dir.path());
    // In the link case both folders hold a data.sqlite; the prefix added below keeps the second
    // from overwriting the first in the map.
    const auto elsewhere = broken_files::entriesBeside(dir.filePath(QStringLiteral("altrove")));
    for (auto it = elsewhere.cbegin(); it != elsewhere.cend(); ++it)
        entries.insert(QStringLiteral("altrove/") + it.key(), it.value());
    return entries;
}

// Uses the canonical path because the reason names the link's target as resolved, which differs
// from dir.path() if the temporary folder is itself reached through a link. Reasons without %1
// pass through unchanged.
QString withFolder(const FixtureDir &dir, QString reason)
{
    return reason.replace(QStringLiteral("%1"), QFileInfo(dir.path()).canonicalFilePath());
}

// A failed QVERIFY or QCOMPARE returns from this function only, so callers must look at
// QTest::currentTestFailed() before going on.
void makeUnusable(const FixtureDir &dir, Unusable unusable)
{
    const QString path = dir.filePath(QStringLiteral("data.sqlite"));
    switch (unusable) {
    case Unusable::Folder:
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("data.sqlite")));
        return;
    case Unusable::Fifo:
        // The mode lets the owner read and write, so permissions are not what makes this entry
        // unusable.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        return;
    case Unusable::Empty: {
        QFile file(path);
        // Opening for writing creates the file, and closing it without writing leaves 0 bytes.
        QVERIFY(file.open(QIODevice::WriteOnly));
        return;
    }
    case Unusable::NotADatabase: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 18 bytes repeated 40 times make 720, more than the 100 bytes of an SQLite header, so it
        // is the content and not the length that gives the file away.
        file.write(QByteArray("PROV\nAG\nSeleziona\n").repeated(40));
        return;
    }
    case Unusable::HotJournal:
    case Unusable::WalWithoutIndex:
    case Unusable::WalWithIndex:
    case Unusable::LinkToWal: {
        // A sound database is written first and its bytes kept, so that only the journal or log
        // beside it makes the file unusable.
        dir.writeDatabase(QString::fromUtf8(kValuesSql));
        const QByteArray bytes = dir.databaseBytes();
        // Frees the name: in the link case QFile::link() would fail if data.sqlite were still
        // there.
        QFile::remove(path);
        // LinkToWal falls into the last choice, so the linked database has both the log and its
        // index.
        const auto beside = unusable == Unusable::HotJournal        ? broken_files::Beside::HotJournal
            : unusable == Unusable::WalWithoutIndex ? broken_files::Beside::WalWithoutIndex
                                                    : broken_files::Beside::WalWithIndex;
        if (unusable != Unusable::LinkToWal) {
            broken_files::writeInterrupted(dir.path(), bytes, beside);
            return;
        }
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("altrove")));
        broken_files::writeInterrupted(dir.filePath(QStringLiteral("altrove")), bytes, beside);
        // The target is relative, so it is resolved from the folder that holds the link, not from
        // the current directory.
        QVERIFY(QFile::link(QStringLiteral("altrove/data.sqlite"), path));
        return;
    }
    }
}

} // namespace

// Lets the enum travel through QTest::addColumn and QFETCH. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Unusable)

class TestDatabase final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void missing_file_warns_and_creates_nothing()
    {
        FixtureDir dir;
        QWidget owner;
        // The catcher reports a box's owner by name; naming the widget lets the test prove that
        // the box belongs to the window that asked.
        owner.setObjectName(QStringLiteral("finestra"));
        ModalCatcher catcher;

        const auto connection = get_db_connection(&owner);
        ModalCatcher::drainEvents();

        QVERIFY(!connection);
        QCOMPARE(catcher.boxes().size(), 1);
        const ModalCatcher::Box box = catcher.boxes().first();
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.title, QStringLiteral("Attenzione"));
        QCOMPARE(box.text, QStringLiteral("Il database 'data.sqlite' non esiste."));
        QCOMPARE(box.owner, QStringLiteral("finestra"));
        // By default SQLite creates a missing file on opening. An empty data.sqlite left behind
        // would change the next message from "does not exist" to "is empty".
        QVERIFY(dir.databaseFiles().isEmpty());

        // The core refuses to create it too.
        const auto opened = Connection::open(QStringLiteral("data.sqlite"));
        QVERIFY(!opened);
        QCOMPARE(opened.error().kind, ErrorKind::Database);
        QVERIFY(dir.databaseFiles().isEmpty());
    }

    void unusable_file_is_refused_with_its_reason_data() { addUnusableFiles(); }

    // One box with a reason a user can act on, at once (a FIFO is never opened), and nothing
    // created or changed in the folder; the core gives the same reason.
    void unusable_file_is_refused_with_its_reason()
    {
        QFETCH(Unusable, unusable);
        QFETCH(QString, reason);

        FixtureDir dir;
        makeUnusable(dir, unusable);
        if (QTest::currentTestFailed())
            return;
        reason = withFolder(dir, reason);
        // Taken before the first attempt to open, and compared only after both the window and the
        // core have tried, so it covers the two of them.
        const auto before = snapshot(dir);
        // Guards the final comparison, which would prove nothing if both snapshots were empty.
        QVERIFY(!before.isEmpty());
        QWidget owner;
        owner.setObjectName(QStringLiteral("finestra"));
        ModalCatcher catcher;

        const auto connection = get_db_connection(&owner);
        ModalCatcher::drainEvents();

        QVERIFY(!connection);
        QCOMPARE(catcher.boxes().size(), 1);
        const ModalCatcher::Box box = catcher.boxes().first();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("Errore Database"));
        QCOMPARE(box.text, QStringLiteral("Errore di connessione al database:\n") + reason);
        QCOMPARE(box.owner, QStringLiteral("finestra"));

        const auto opened = Connection::open(QStringLiteral("data.sqlite"));
        QVERIFY(!opened);
        QCOMPARE(opened.error().kind, ErrorKind::Database);
        // The core gives the bare reason; the line about the connection error is added only in the
        // box.
        QCOMPARE(opened.error().detail, reason);
        QCOMPARE(snapshot(dir), before);
    }

    void batch_calculator_refuses_it_alike_data() { addUnusableFiles(); }

    // kelvaro-calcolo opens the database as the window does: the same reason, promptly, and a
    // failed run.
    void batch_calculator_refuses_it_alike()
    {
        QFETCH(Unusable, unusable);
        QFETCH(QString, reason);

        FixtureDir dir;
        makeUnusable(dir, unusable);
        if (QTest::currentTestFailed())
            return;
        // Copied before the snapshot, so the input file is in both snapshots and does not count as
        // a change.
        QVERIFY(QFile::copy(QStringLiteral(KELVARO_SOURCE_DIR "/examples/finestre.csv"), dir.filePath("finestre.csv")));
        reason = withFolder(dir, reason);
        const auto before = snapshot(dir);

        QProcess program;
        // The program is given only a file name for its input, and it must find data.sqlite in
        // this folder as well.
        program.setWorkingDirectory(dir.path());
        program.start(QStringLiteral(KELVARO_CALCOLO), {QStringLiteral("finestre.csv")});
        QVERIFY(program.waitForStarted());
        // Twenty seconds at most: a program stuck reading from the FIFO is killed and reported as
        // a failure, and does not block the whole run.
        const bool finished = program.waitForFinished(20000);
        if (!finished) {
            program.kill();
            program.waitForFinished();
        }
        QVERIFY2(finished, "kelvaro-calcolo did not finish");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 2);
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
                 QStringLiteral("kelvaro-calcolo: Errore di connessione al database:\n") + reason + u'\n');
        // Nothing on standard output, so a script reading the results cannot take a failed run for
        // a partial one.
        QVERIFY(program.readAllStandardOutput().isEmpty());
        QCOMPARE(snapshot(dir), before);
    }

    // In these rows the file itself is sound and opens; only the query finds out that a table or a
    // column is missing.
    void failed_queries_come_back_as_errors_data()
    {
        QTest::addColumn<QString>("setupSql");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("databaseText");

        QTest::newRow("missing table")
            << liste_fixture::sql(liste_fixture::esposizioni(), QStringList{})
            << QStringLiteral("SELECT PROV FROM Provincie") << QStringLiteral("no such table: Provincie");
        QTest::newRow("missing column")
            << QStringLiteral("CREATE TABLE Provincie (Sigla TEXT);")
            << QStringLiteral("SELECT PROV FROM Provincie") << QStringLiteral("no such column: PROV");
        QTest::newRow("missing column in a keyed query")
            << QStringLiteral("CREATE TABLE TABLATITUDINE (Sigla TEXT, Latitudine TEXT);")
            << QStringLiteral("SELECT Latarrotondata FROM TABLATITUDINE WHERE Sigla = ?")
            << QStringLiteral("no such column: Latarrotondata");
    }

    void failed_queries_come_back_as_errors()
    {
        QFETCH(QString, setupSql);
        QFETCH(QString, query);
        QFETCH(QString, databaseText);

        FixtureDir dir;
        dir.writeDatabase(setupSql);
        const QByteArray before = digest(dir.databaseBytes());

        {
            // The connection lives in this block and is closed at its end, so the digest below
            // also covers whatever closing does to the file.
            QWidget owner;
            ModalCatcher catcher;
            auto connection = get_db_connection(&owner);
            ModalCatcher::drainEvents();
            QVERIFY(connection);
            QVERIFY(catcher.boxes().isEmpty());

            // A value is bound only where the SQL has a placeholder; the other queries run without
            // a parameter.
            const auto parameter = query.contains(u'?') ? std::optional<QString>(QStringLiteral("MI")) : std::nullopt;
            const auto rows = connection->query(query, parameter);
            QVERIFY(!rows);
            QCOMPARE(rows.error().kind, ErrorKind::Database);
            QCOMPARE(rows.error().detail, databaseText);
        }

        QCOMPARE(digest(dir.databaseBytes()), before);
        QCOMPARE(dir.databaseFiles(), QStringList{QStringLiteral("data.sqlite")});
    }

    // Where converts is false the number is not compared, so 0.0 is only a filler.
    void stored_values_read_as_numbers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("converts");
        QTest::addColumn<double>("number");

        QTest::newRow("integer") << QStringLiteral("intero") << true << 45.0;
        QTest::newRow("real") << QStringLiteral("reale") << true << 41.5;
        QTest::newRow("text with a point") << QStringLiteral("testo") << true << 41.5;
        // The stored text is ' 0.35 ': blanks around a number are accepted.
        QTest::newRow("text with blanks around") << QStringLiteral("testo con spazi") << true << 0.35;
        QTest::newRow("negative text") << QStringLiteral("negativo") << true << -20.92;
        QTest::newRow("NULL") << QStringLiteral("nullo") << false << 0.0;
        QTest::newRow("empty text") << QStringLiteral("vuoto") << false << 0.0;
        QTest::newRow("decimal comma") << QStringLiteral("virgola") << false << 0.0;
        QTest::newRow("word") << QStringLiteral("parola") << false << 0.0;
        // '4.15e1' would be 41.5, but exponent notation in a text is expected to be refused, like
        // the decimal comma.
        QTest::newRow("exponent") << QStringLiteral("esponente") << false << 0.0;
    }

    void stored_values_read_as_numbers()
    {
        QFETCH(QString, key);
        QFETCH(bool, converts);
        QFETCH(double, number);

        FixtureDir dir;
        dir.writeDatabase(QString::fromUtf8(kValuesSql));
        auto connection = Connection::open(QStringLiteral("data.sqlite"));
        QVERIFY(connection);
        const auto rows = connection->query(QStringLiteral("SELECT Valore FROM Valori WHERE Chiave = ?"), key);
        QVERIFY(rows);
        QCOMPARE(rows->size(), 1);
        QCOMPARE(rows->first().size(), 1);

        const auto value = kelvaro::db::toNumber(rows->first().first());
        QCOMPARE(value.ok(), converts);
        // The number may be read only when the conversion succeeded; otherwise the kind of error
        // is checked instead.
        if (converts)
            QCOMPARE(*value, number);
        else
            QCOMPARE(value.error().kind, ErrorKind::Conversion);
    }

    void reading_leaves_the_file_untouched_data()
    {
        QTest::addColumn<QString>("journalMode");
        QTest::newRow("rollback journal") << QStringLiteral("DELETE");
        QTest::newRow("write-ahead log") << QStringLiteral("WAL");
    }

    // Reads, a refused write and closing leave the same bytes and no journal, WAL or shm file.
    void reading_leaves_the_file_untouched()
    {
        QFETCH(QString, journalMode);

        FixtureDir dir;
        // The WAL mode is recorded in the file itself, so the later read-only connection finds a
        // database that would normally want a log and an index beside it.
        dir.writeDatabase(QStringLiteral("PRAGMA journal_mode = %1;").arg(journalMode)
                          + QString::fromUtf8(kValuesSql));
        // Confirms that the setup left no side files, so any that appear later come from the
        // reading.
        QCOMPARE(dir.databaseFiles(), QStringList{QStringLiteral("data.sqlite")});
        const QByteArray before = digest(dir.databaseBytes());

        // The second round opens the file again after the first connection has closed, which would
        // reveal anything the first one left behind.
        for (int round = 0; round < 2; ++round) {
            QWidget owner;
            ModalCatcher catcher;
            auto connection = get_db_connection(&owner);
            QVERIFY(connection);
            const auto rows = connection->query(QStringLiteral("SELECT Chiave, Valore FROM Valori"));
            QVERIFY(rows);
            QCOMPARE(rows->size(), 10);
            // Row 1 is 'reale', stored as the real number 41.5, and it must come back as text with
            // a decimal point.
            QCOMPARE(kelvaro::db::toText(rows->at(1).at(1)), QStringLiteral("41.5"));

            // Adding a row, changing the schema and deleting rows must all be refused by SQLite
            // with the same message. On failure the statement itself is printed.
            for (const char *write : {"INSERT INTO Valori VALUES ('nuovo', 1)", "CREATE TABLE Altro (x)",
                                      "DELETE FROM Valori"}) {
                const auto refused = connection->query(QString::fromLatin1(write));
                QVERIFY2(!refused, write);
                QCOMPARE(refused.error().kind, ErrorKind::Database);
                QCOMPARE(refused.error().detail, QStringLiteral("attempt to write a readonly database"));
            }
            QVERIFY(catcher.boxes().isEmpty());
            // Checked while the connection is still open, when a log or an index would be present
            // if reading had created one.
            QCOMPARE(dir.databaseFiles(), QStringList{QStringLiteral("data.sqlite")});
        }

        QCOMPARE(digest(dir.databaseBytes()), before);
        QCOMPARE(dir.databaseFiles(), QStringList{QStringLiteral("data.sqlite")});
    }
};

// Supplies a main() with an application object, which the owner widgets and the message boxes
// need.
QTEST_MAIN(TestDatabase)
#include "tst_database.moc"
