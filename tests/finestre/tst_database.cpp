#include "database.h"
#include "comuni/database_connection.h"
#include "fixture.h"
#include "liste_fixture.h"
#include "modalcatcher.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

#include <cmath>

using kelvaro::ErrorKind;
using kelvaro::db::Connection;

namespace {

const char *kValuesSql = R"sql(
CREATE TABLE Valori (Chiave TEXT, Valore);
INSERT INTO Valori VALUES
  ('intero', 45), ('reale', 41.5), ('testo', '41.5'), ('testo con spazi', ' 0.35 '),
  ('negativo', '-20.92'), ('nullo', NULL), ('vuoto', ''), ('virgola', '41,5'),
  ('parola', 'quarantuno'), ('esponente', '4.15e1');
)sql";

QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

} // namespace

class TestDatabase final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void missing_file_warns_and_creates_nothing()
    {
        FixtureDir dir;
        QWidget owner;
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
        QVERIFY(dir.databaseFiles().isEmpty());

        // The core refuses to create it too.
        const auto opened = Connection::open(QStringLiteral("data.sqlite"));
        QVERIFY(!opened);
        QCOMPARE(opened.error().kind, ErrorKind::Database);
        QVERIFY(dir.databaseFiles().isEmpty());
    }

    void failed_opening_shows_the_database_text()
    {
        FixtureDir dir;
        // A folder where the file should be: it exists, but SQLite cannot open it.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("data.sqlite")));
        QWidget owner;
        ModalCatcher catcher;

        const auto connection = get_db_connection(&owner);
        ModalCatcher::drainEvents();

        QVERIFY(!connection);
        QCOMPARE(catcher.boxes().size(), 1);
        const ModalCatcher::Box box = catcher.boxes().first();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("Errore Database"));
        QCOMPARE(box.text, QStringLiteral("Errore di connessione al database:\ndisk I/O error"));
    }

    void failed_queries_come_back_as_errors_data()
    {
        QTest::addColumn<QByteArray>("fileBytes");
        QTest::addColumn<QString>("setupSql");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("databaseText");

        QTest::newRow("not a database")
            << QByteArray("PROV\nAG\nSeleziona\n").repeated(40) << QString() << QStringLiteral("SELECT PROV FROM Provincie")
            << QStringLiteral("file is not a database");
        QTest::newRow("empty file has no tables")
            << QByteArray() << QString() << QStringLiteral("SELECT PROV FROM Provincie")
            << QStringLiteral("no such table: Provincie");
        QTest::newRow("missing table")
            << QByteArray() << liste_fixture::sql(liste_fixture::esposizioni(), QStringList{})
            << QStringLiteral("SELECT PROV FROM Provincie") << QStringLiteral("no such table: Provincie");
        QTest::newRow("missing column")
            << QByteArray() << QStringLiteral("CREATE TABLE Provincie (Sigla TEXT);")
            << QStringLiteral("SELECT PROV FROM Provincie") << QStringLiteral("no such column: PROV");
        QTest::newRow("missing column in a keyed query")
            << QByteArray() << QStringLiteral("CREATE TABLE TABLATITUDINE (Sigla TEXT, Latitudine TEXT);")
            << QStringLiteral("SELECT Latarrotondata FROM TABLATITUDINE WHERE Sigla = ?")
            << QStringLiteral("no such column: Latarrotondata");
    }

    void failed_queries_come_back_as_errors()
    {
        QFETCH(QByteArray, fileBytes);
        QFETCH(QString, setupSql);
        QFETCH(QString, query);
        QFETCH(QString, databaseText);

        FixtureDir dir;
        if (setupSql.isEmpty()) {
            QFile file(dir.filePath(QStringLiteral("data.sqlite")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(fileBytes);
        } else {
            dir.writeDatabase(setupSql);
        }
        const QByteArray before = digest(dir.databaseBytes());

        {
            QWidget owner;
            ModalCatcher catcher;
            auto connection = get_db_connection(&owner);
            ModalCatcher::drainEvents();
            QVERIFY(connection);
            QVERIFY(catcher.boxes().isEmpty());

            const auto parameter = query.contains(u'?') ? std::optional<QString>(QStringLiteral("MI")) : std::nullopt;
            const auto rows = connection->query(query, parameter);
            QVERIFY(!rows);
            QCOMPARE(rows.error().kind, ErrorKind::Database);
            QCOMPARE(rows.error().detail, databaseText);
        }

        QCOMPARE(digest(dir.databaseBytes()), before);
        QCOMPARE(dir.databaseFiles(), QStringList{QStringLiteral("data.sqlite")});
    }

    void stored_values_read_as_numbers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("converts");
        QTest::addColumn<double>("number");

        QTest::newRow("integer") << QStringLiteral("intero") << true << 45.0;
        QTest::newRow("real") << QStringLiteral("reale") << true << 41.5;
        QTest::newRow("text with a point") << QStringLiteral("testo") << true << 41.5;
        QTest::newRow("text with blanks around") << QStringLiteral("testo con spazi") << true << 0.35;
        QTest::newRow("negative text") << QStringLiteral("negativo") << true << -20.92;
        QTest::newRow("NULL") << QStringLiteral("nullo") << false << 0.0;
        QTest::newRow("empty text") << QStringLiteral("vuoto") << false << 0.0;
        QTest::newRow("decimal comma") << QStringLiteral("virgola") << false << 0.0;
        QTest::newRow("word") << QStringLiteral("parola") << false << 0.0;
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
        dir.writeDatabase(QStringLiteral("PRAGMA journal_mode = %1;").arg(journalMode)
                          + QString::fromUtf8(kValuesSql));
        QCOMPARE(dir.databaseFiles(), QStringList{QStringLiteral("data.sqlite")});
        const QByteArray before = digest(dir.databaseBytes());

        for (int round = 0; round < 2; ++round) {
            QWidget owner;
            ModalCatcher catcher;
            auto connection = get_db_connection(&owner);
            QVERIFY(connection);
            const auto rows = connection->query(QStringLiteral("SELECT Chiave, Valore FROM Valori"));
            QVERIFY(rows);
            QCOMPARE(rows->size(), 10);
            QCOMPARE(kelvaro::db::toText(rows->at(1).at(1)), QStringLiteral("41.5"));

            for (const char *write : {"INSERT INTO Valori VALUES ('nuovo', 1)", "CREATE TABLE Altro (x)",
                                      "DELETE FROM Valori"}) {
                const auto refused = connection->query(QString::fromLatin1(write));
                QVERIFY2(!refused, write);
                QCOMPARE(refused.error().kind, ErrorKind::Database);
                QCOMPARE(refused.error().detail, QStringLiteral("attempt to write a readonly database"));
            }
            QVERIFY(catcher.boxes().isEmpty());
            QCOMPARE(dir.databaseFiles(), QStringList{QStringLiteral("data.sqlite")});
        }

        QCOMPARE(digest(dir.databaseBytes()), before);
        QCOMPARE(dir.databaseFiles(), QStringList{QStringLiteral("data.sqlite")});
    }
};

QTEST_MAIN(TestDatabase)
#include "tst_database.moc"
