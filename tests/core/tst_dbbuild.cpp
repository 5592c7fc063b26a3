/*
 * Builds small SQLite databases from a schema and CSV tables, then checks either the stored rows
 * or the exact refusal message. Each test sets up its own Workspace, overwrites or removes the
 * files it cares about, and passes the paths to buildDatabase through options(), or to the command
 * line program as arguments. The result is a variant: a BuildSummary on success, a message string
 * on failure. Successful output is read back through rowsOf, while the refusal tests look at the
 * output path and, in most cases, at the ".part" file beside it. Tables have to be written before
 * the build starts, since the builder reads them from disk.
 */
#include "dbbuilder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <SQLiteCpp/SQLiteCpp.h>

using kelvaro::dbbuild::BuildOptions;
using kelvaro::dbbuild::BuildSummary;
using kelvaro::dbbuild::buildDatabase;

namespace {

// The smallest schema that serves the tests: a column name with a blank, which needs quotes in
// SQL, one TEXT and one REAL column side by side, and a UNIQUE key that the repeated key row
// violates.
const char *kSchema = R"sql(
CREATE TABLE Voci ("Nome voce" TEXT NOT NULL);
CREATE TABLE Coppie (Sigla TEXT NOT NULL UNIQUE, Valore REAL NOT NULL);
)sql";

// The header repeats the column name of the schema, as the builder compares the two. These two
// data rows are the count of 2 that a_later_folder_replaces_a_table expects.
const QByteArray kVoci = "Nome voce\nprima\nSeleziona\n";
const QByteArray kCoppie = "Sigla,Valore\nAG,37.3\nAL,-0.5\n";

// By default a failing check here marks the running test as failed but returns from this helper
// alone, so the caller goes on with its next statement.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    // Comparing the byte count catches a short write as well as the -1 that QFile returns on an
    // error.
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened gives the same empty result as an empty file. Compare the result
// with non-empty text, as the refusal test does, or the two cases cannot be told apart.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A folder with the schema, a folder of tables and the output path.
struct Workspace {
    // Removes the folder and its contents when the Workspace is destroyed, so the paths handed out
    // below are useful only during its lifetime.
    QTemporaryDir dir;
    QString schema() const { return dir.filePath(QStringLiteral("schema.sql")); }
    QString tables() const { return dir.filePath(QStringLiteral("tabelle")); }
    QString own() const { return dir.filePath(QStringLiteral("mie")); }
    QString output() const { return dir.filePath(QStringLiteral("data.sqlite")); }
    QString table(const QString &name) const { return tables() + u'/' + name + QStringLiteral(".csv"); }

    // Leaves a set of files that builds without errors; a test then spoils one part of it. The
    // folder "mie" starts empty.
    Workspace()
    {
        // The folders must exist before the writes below, because QFile creates a file but not its
        // parent folder.
        QDir(dir.path()).mkdir(QStringLiteral("tabelle"));
        QDir(dir.path()).mkdir(QStringLiteral("mie"));
        writeFile(schema(), kSchema);
        writeFile(table(QStringLiteral("Voci")), kVoci);
        writeFile(table(QStringLiteral("Coppie")), kCoppie);
    }

    // The order of tableFolders carries meaning: a table in a later folder replaces the one of the
    // same name in an earlier folder. The own folder is therefore added last.
    BuildOptions options(bool withOwnFolder = false) const
    {
        BuildOptions o;
        o.schema = schema().toStdString();
        o.tableFolders.push_back(tables().toStdString());
        if (withOwnFolder)
            o.tableFolders.push_back(own().toStdString());
        o.output = output().toStdString();
        return o;
    }
};

// Returns the cells as text, whatever their storage class, so a REAL 12 comes back as "12.0".
// Queries that return several rows should state an ORDER BY if the order matters, since SQL
// promises none without it.
QList<QStringList> rowsOf(const QString &database, const QString &sql)
{
    // Read-only mode does not create a missing file; SQLiteCpp throws instead, so a build that
    // wrote nothing cannot pass as an empty database. The statement is declared after the database
    // and so is finalized before it closes.
    SQLite::Database db(database.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement query(db, sql.toStdString());
    QList<QStringList> rows;
    while (query.executeStep()) {
        QStringList row;
        for (int i = 0; i < query.getColumnCount(); ++i)
            row << QString::fromStdString(query.getColumn(i).getString());
        rows << row;
    }
    return rows;
}

} // namespace

class TestDbBuild final : public QObject {
    Q_OBJECT

private slots:
    // Covers the accepted side of the format: a byte order mark, CRLF line ends, quoted commas,
    // doubled quotes and non-ASCII text must reach the database as plain values.
    void builds_every_table_from_its_text()
    {
        Workspace w;
        // Quoting, accents, the degree sign, a BOM and CRLF lines as a spreadsheet may save them.
        writeFile(w.table(QStringLiteral("Voci")),
                  "\xEF\xBB\xBFNome voce\r\n"
                  "Veneziana interna con alette a 45\xC2\xB0\r\n"
                  "\"bianco, opaco\"\r\n"
                  "\"detto \"\"pastello\"\"\"\r\n"
                  "dell\xE2\x80\x99ultima emissivit\xC3\xA0\r\n"
                  "Seleziona\r\n");
        // The value 12 has no decimal point on purpose: the type check further down shows that it
        // is still stored as a real.
        writeFile(w.table(QStringLiteral("Coppie")), "Sigla,Valore\nAG,37.3\nAL,12\nAN,-20.92\n");

        const auto result = buildDatabase(w.options());
        // The alternative is tested before std::get because asking a variant for the type it does
        // not hold throws, which would hide the builder's own message.
        QVERIFY2(std::holds_alternative<BuildSummary>(result),
                 std::holds_alternative<std::string>(result) ? std::get<std::string>(result).c_str() : "");
        QCOMPARE(std::get<BuildSummary>(result).tables, 2);
        // Five rows of Voci and three of Coppie; the header lines are not counted.
        QCOMPARE(std::get<BuildSummary>(result).rows, 8);

        // Selecting rowid checks that rows are inserted in file order and numbered from 1.
        const QList<QStringList> voci = rowsOf(w.output(), QStringLiteral("SELECT rowid, \"Nome voce\" FROM Voci"));
        const QList<QStringList> expected = {
            {QStringLiteral("1"), QStringLiteral("Veneziana interna con alette a 45°")},
            {QStringLiteral("2"), QStringLiteral("bianco, opaco")},
            {QStringLiteral("3"), QStringLiteral("detto \"pastello\"")},
            {QStringLiteral("4"), QStringLiteral("dell’ultima emissività")},
            {QStringLiteral("5"), QStringLiteral("Seleziona")},
        };
        QCOMPARE(voci, expected);

        // typeof reports the storage class, which the text from rowsOf alone would not prove.
        const QList<QStringList> coppie =
            rowsOf(w.output(), QStringLiteral("SELECT Sigla, typeof(Valore), Valore FROM Coppie ORDER BY rowid"));
        const QList<QStringList> expectedCoppie = {
            {QStringLiteral("AG"), QStringLiteral("real"), QStringLiteral("37.3")},
            {QStringLiteral("AL"), QStringLiteral("real"), QStringLiteral("12.0")},
            {QStringLiteral("AN"), QStringLiteral("real"), QStringLiteral("-20.92")},
        };
        QCOMPARE(coppie, expectedCoppie);
        // The ".part" file beside the output must be gone once the build has succeeded.
        QVERIFY(!QFile::exists(w.output() + QStringLiteral(".part")));
    }

    void a_later_folder_replaces_a_table()
    {
        Workspace w;
        // The own folder holds Coppie alone, so Voci still has to come from the first folder.
        writeFile(w.own() + QStringLiteral("/Coppie.csv"), "Sigla,Valore\nMI,45.5\n");

        const auto result = buildDatabase(w.options(true));
        QVERIFY(std::holds_alternative<BuildSummary>(result));
        // The replacement is of the whole table, not a merge by key: AG and AL from the first
        // folder do not appear beside MI.
        QCOMPARE(rowsOf(w.output(), QStringLiteral("SELECT Sigla, Valore FROM Coppie")),
                 (QList<QStringList>{{QStringLiteral("MI"), QStringLiteral("45.5")}}));
        QCOMPARE(rowsOf(w.output(), QStringLiteral("SELECT count(*) FROM Voci")),
                 (QList<QStringList>{{QStringLiteral("2")}}));
    }

    void refuses_a_table_that_does_not_fit_data()
    {
        QTest::addColumn<QByteArray>("coppie");
        QTest::addColumn<QString>("message"); // after "<file>:"

        // The quotes keep the comma inside one field, so the field count is right and the number
        // check is what fails. The hint rewrites the given value with a point, 0,76 as 0.76.
        QTest::newRow("decimal comma in quotes")
            << QByteArray("Sigla,Valore\nAG,37.3\nAL,\"0,76\"\n")
            << QStringLiteral("3: colonna 2 (Valore): '0,76' non è un numero (serve il punto decimale: 0.76)");
        // Without quotes the comma splits the number, making AG, 0 and 76. Three fields instead of
        // two stop the row at the count, so this message names no column and explains both likely
        // causes.
        QTest::newRow("decimal comma unquoted")
            << QByteArray("Sigla,Valore\nAG,0,76\n")
            << QStringLiteral("2: 3 campi invece di 2 (Sigla,Valore); un numero va scritto col punto decimale "
                              "(0.76, non 0,76) e un testo con la virgola va racchiuso tra virgolette");
        QTest::newRow("text in a number column")
            << QByteArray("Sigla,Valore\nAG,alto\n")
            << QStringLiteral("2: colonna 2 (Valore): 'alto' non è un numero (cifre con il punto decimale, "
                              "per esempio 0.76)");
        QTest::newRow("number with an exponent")
            << QByteArray("Sigla,Valore\nAG,3.7e1\n")
            << QStringLiteral("2: colonna 2 (Valore): '3.7e1' non è un numero (cifre con il punto decimale, "
                              "per esempio 0.76)");
        QTest::newRow("number with blanks")
            << QByteArray("Sigla,Valore\nAG, 37.3\n")
            << QStringLiteral("2: colonna 2 (Valore): ' 37.3' non è un numero (cifre con il punto decimale, "
                              "per esempio 0.76)");
        QTest::newRow("missing number")
            << QByteArray("Sigla,Valore\nAG,37.3\nAL,\n") << QStringLiteral("3: colonna 2 (Valore): manca il numero");
        QTest::newRow("too few fields")
            << QByteArray("Sigla,Valore\nAG\n") << QStringLiteral("2: 1 campi invece di 2 (Sigla,Valore)");
        QTest::newRow("wrong column name")
            << QByteArray("Sigla,Val\nAG,37.3\n")
            << QStringLiteral("1: intestazione, colonna 2: 'Val' invece di 'Valore' (attesa: Sigla,Valore)");
        QTest::newRow("columns in another order")
            << QByteArray("Valore,Sigla\n37.3,AG\n")
            << QStringLiteral("1: intestazione, colonna 1: 'Valore' invece di 'Sigla' (attesa: Sigla,Valore)");
        QTest::newRow("missing column")
            << QByteArray("Sigla\nAG\n")
            << QStringLiteral("1: l'intestazione ha 1 colonne invece di 2 (attesa: Sigla,Valore)");
        // The header is one field here, yet the expected message names the separator rather than a
        // missing column, so this case has to be recognised before the plain column count is
        // reported.
        QTest::newRow("semicolon separator")
            << QByteArray("Sigla;Valore\nAG;37,3\n")
            << QStringLiteral("1: l'intestazione usa il punto e virgola; il separatore è la virgola "
                              "(attesa: Sigla,Valore)");
        QTest::newRow("blank line between rows")
            << QByteArray("Sigla,Valore\nAG,37.3\n\nAL,44.9\n") << QStringLiteral("3: riga vuota");
        // The open quote swallows the line breaks up to the end of the file. The expected line is
        // 3, where the quote opens, and not the last line, where the reader runs out of text.
        QTest::newRow("quote never closed")
            << QByteArray("Sigla,Valore\nAG,37.3\n\"AL,44.9\nAN,43.6\n")
            << QStringLiteral("3: virgolette aperte e mai chiuse");
        QTest::newRow("text after a closing quote")
            << QByteArray("Sigla,Valore\n\"AG\"x,37.3\n")
            << QStringLiteral("2: dopo le virgolette di chiusura di un campo deve venire una virgola o la fine "
                              "della riga");
        // In UTF-8 the byte E0 starts a three-byte sequence, but a comma follows it instead of a
        // continuation byte. In Latin-1 the same byte is an accented a, so such a file may look
        // right in an editor.
        QTest::newRow("not UTF-8")
            << QByteArray("Sigla,Valore\nAG,37.3\nPI\xe0,43.7\n")
            << QStringLiteral("3: il testo non è UTF-8 valido (salvare il file in UTF-8)");
        QTest::newRow("repeated key")
            << QByteArray("Sigla,Valore\nAG,37.3\nAG,37.4\n")
            << QStringLiteral("3: la riga non rispetta lo schema: UNIQUE constraint failed: Coppie.Sigla");
        QTest::newRow("empty file")
            << QByteArray()
            << QStringLiteral("1: il file è vuoto; la prima riga deve essere l'intestazione (Sigla,Valore)");
    }

    // The message names file, line and column; the previous database stays as it was.
    void refuses_a_table_that_does_not_fit()
    {
        QFETCH(QByteArray, coppie);
        QFETCH(QString, message);

        Workspace w;
        // The content need not be a real database: the test only compares the bytes afterwards to
        // see that a refused build left the file alone.
        writeFile(w.output(), "previous database");
        writeFile(w.table(QStringLiteral("Coppie")), coppie);

        const auto result = buildDatabase(w.options());
        QVERIFY(std::holds_alternative<std::string>(result));
        // The row's message starts with its line number, so path, colon and message join as
        // "Coppie.csv:3: ..." at the end of the full path.
        QCOMPARE(QString::fromStdString(std::get<std::string>(result)),
                 w.table(QStringLiteral("Coppie")) + u':' + message);
        QCOMPARE(readFile(w.output()), QByteArray("previous database"));
        QVERIFY(!QFile::exists(w.output() + QStringLiteral(".part")));
    }

    void refuses_missing_and_unknown_files_data()
    {
        QTest::addColumn<QString>("remove");
        QTest::addColumn<QString>("add");
        QTest::addColumn<QString>("message"); // %1 the tables folder

        QTest::newRow("table without its file")
            << QStringLiteral("Coppie.csv") << QString()
            << QStringLiteral("manca il file Coppie.csv della tabella Coppie (cercato in: %1)");
        // The valid Coppie.csv stays in place, so no table lacks its file. The refusal comes from
        // the extra file, whose name differs from the table's only in the case of its first
        // letter.
        QTest::newRow("file named after no table")
            << QString() << QStringLiteral("coppie.csv")
            << QStringLiteral("%1/coppie.csv: nessuna tabella si chiama 'coppie' (il nome del file è il nome "
                              "della tabella, maiuscole e minuscole comprese)");
    }

    void refuses_missing_and_unknown_files()
    {
        QFETCH(QString, remove);
        QFETCH(QString, add);
        QFETCH(QString, message);

        Workspace w;
        // An empty "remove" or "add" means that the step is skipped, so each row changes one thing
        // in the folder.
        if (!remove.isEmpty())
            QVERIFY(QFile::remove(w.tables() + u'/' + remove));
        if (!add.isEmpty())
            writeFile(w.tables() + u'/' + add, kCoppie);

        const auto result = buildDatabase(w.options());
        QVERIFY(std::holds_alternative<std::string>(result));
        QCOMPARE(QString::fromStdString(std::get<std::string>(result)), message.arg(w.tables()));
        // No output existed before this build, so a refusal must not leave a new file behind
        // either.
        QVERIFY(!QFile::exists(w.output()));
        QVERIFY(!QFile::exists(w.output() + QStringLiteral(".part")));
    }

    void refuses_a_schema_it_cannot_fill()
    {
        Workspace w;
        // Coppie's columns are declared without a type, which SQLite allows, and the message shows
        // the type as an empty string. The CSV files remain valid, so the schema is the sole
        // reason for the refusal, reported against the schema's path.
        writeFile(w.schema(), "CREATE TABLE Voci (\"Nome voce\" TEXT NOT NULL);\nCREATE TABLE Coppie (Sigla, Valore);\n");
        const auto result = buildDatabase(w.options());
        QVERIFY(std::holds_alternative<std::string>(result));
        QCOMPARE(QString::fromStdString(std::get<std::string>(result)),
                 w.schema() + QStringLiteral(": la colonna Sigla della tabella Coppie ha il tipo ''; sono ammessi "
                                             "solo TEXT e REAL"));
    }

    // The command reports the failure on stderr with a failing exit status, which stops the build.
    void command_fails_with_the_message()
    {
        Workspace w;
        writeFile(w.table(QStringLiteral("Coppie")), "Sigla,Valore\nAG,\"37,3\"\n");

        QProcess command;
        // The arguments go to the program as a list without a shell, so paths with blanks need no
        // quoting. KELVARO_DBBUILD has to expand to a string literal, because QStringLiteral works
        // on literals alone.
        command.start(QStringLiteral(KELVARO_DBBUILD),
                      {QStringLiteral("--schema"), w.schema(), QStringLiteral("--tables"), w.tables(),
                       QStringLiteral("--output"), w.output()});
        QVERIFY(command.waitForFinished(10000));
        // An exit code means something only after a normal exit, so a crash is ruled out first.
        QCOMPARE(command.exitStatus(), QProcess::NormalExit);
        QCOMPARE(command.exitCode(), 1);
        // Decoded as UTF-8 because the message contains accented letters. The comparison is exact,
        // including the program name in front and the line break at the end.
        QCOMPARE(QString::fromUtf8(command.readAllStandardError()),
                 QStringLiteral("kelvaro-dbbuild: %1:2: colonna 2 (Valore): '37,3' non è un numero (serve il "
                                "punto decimale: 37.3)\n")
                     .arg(w.table(QStringLiteral("Coppie"))));
        QVERIFY(!QFile::exists(w.output()));

        // The same workspace with a repaired table must now build, which shows that the failed run
        // left nothing that blocks the next one. The process object can be started again because
        // its first run has finished.
        writeFile(w.table(QStringLiteral("Coppie")), kCoppie);
        command.start(QStringLiteral(KELVARO_DBBUILD),
                      {QStringLiteral("--schema"), w.schema(), QStringLiteral("--tables"), w.tables(),
                       QStringLiteral("--output"), w.output()});
        QVERIFY(command.waitForFinished(10000));
        QCOMPARE(command.exitCode(), 0);
        QCOMPARE(rowsOf(w.output(), QStringLiteral("SELECT Sigla FROM Coppie")),
                 (QList<QStringList>{{QStringLiteral("AG")}, {QStringLiteral("AL")}}));
    }
};

QTEST_GUILESS_MAIN(TestDbBuild)
#include "tst_dbbuild.moc"
