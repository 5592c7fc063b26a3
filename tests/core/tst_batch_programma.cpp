// kelvaro-calcolo as a user runs it: the program itself, its exit status, its streams and files.
// The cases of abuse (links in the report folder, the input arriving by another path, a full or
// closed standard output, a second run into the same folder, short rows, a header alone, "-o -",
// huge headers and names, formulas and control characters, /dev/zero) are one table, each run
// in a folder of its own and checked by what is left on disk.
#include "csv.h"
#include "esecuzione.h"
#include "fixture.h"
#include "kelvaro_version.h"

#include "batch_fixture.h"
#include "pdf_testo.h"
#include "progetto.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QTimeZone>

#include <functional>

namespace {

// What one run left behind. The defaults stand for a run that gave no exit code: it did not start,
// ran out of time or crashed. The tests compare with 0, 1 and 2, so -1 cannot be taken for one of
// them.
struct Finished {
    int status = -1;
    QByteArray out;
    QString err;
    // Wall-clock time from just before the start until both streams are read, so it includes
    // loading the program.
    qint64 ms = 0;
};

// How standard input and output are given to the program.
struct Flussi {
    QString ingresso;      // a file as standard input; empty: the bytes given
    QString uscita;        // a file as standard output
    bool aggiungi = false; // the output file is opened for appending, as ">>" does
    // QProcess would always hand the child some standard output, so this case goes through a shell
    // that closes the descriptor first.
    bool uscitaChiusa = false;
    bool senzaSessione = false; // run as from cron: no XDG_RUNTIME_DIR, no display, a screen platform asked for
};

// Starts the program, feeds it, waits for its end and collects status, streams and time. A start
// that takes over 10 seconds or a run over 60 gives a default Finished, with status -1 and empty
// streams. An empty folder leaves the child in the working directory of the test.
Finished runCalcolo(const QStringList &arguments, const QByteArray &input = {}, const QString &folder = {},
                    const Flussi &flussi = {})
{
    QProcess process;
    if (flussi.senzaSessione) {
        // setProcessEnvironment() replaces the whole environment, so the copy starts from the
        // current one and loses just the three session variables.
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        for (const char *nome : {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"})
            ambiente.remove(QString::fromLatin1(nome));
        // The xcb platform cannot start without a display: a program that tried to load it here
        // would abort instead of computing.
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process.setProcessEnvironment(ambiente);
    }
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    // Redirections must be set before start(). The child gets the file itself as its descriptor,
    // not a copy of its bytes through a pipe, and the cases where standard input is also the
    // output file depend on that.
    if (!flussi.ingresso.isEmpty())
        process.setStandardInputFile(flussi.ingresso);
    // Truncate empties the file before the program runs, so a case that sends output onto its own
    // input has to ask for Append, or the test itself would destroy the input. With a file here,
    // Finished::out stays empty.
    if (!flussi.uscita.isEmpty())
        process.setStandardOutputFile(flussi.uscita, flussi.aggiungi ? QIODevice::Append : QIODevice::Truncate);
    QElapsedTimer timer;
    timer.start();
    // After "-c" and the script, sh takes the next argument as $0 and the others as $@, so the
    // arguments reach the program with no quoting of their own. ">&-" closes standard output, and
    // exec replaces the shell, so that the exit status and a kill() concern the program and not
    // sh.
    if (flussi.uscitaChiusa)
        process.start(
            QStringLiteral("/bin/sh"),
            QStringList{QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" >&-"), QStringLiteral(KELVARO_CALCOLO)}
                + arguments);
    else
        process.start(QStringLiteral(KELVARO_CALCOLO), arguments);
    // When the shell is used, this tells that sh has started, not yet the program.
    if (!process.waitForStarted(10000))
        return {};
    // With a file as standard input there is no pipe to write to, and the given bytes are ignored.
    if (flussi.ingresso.isEmpty())
        process.write(input);
    // Without the end of file a program reading "-" would wait for more until the time limit.
    // write() has only queued the bytes: the channel closes once they are all sent, which happens
    // while waitForFinished() runs.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        // The second wait collects the killed child before QProcess is destroyed; a process still
        // running at that point would be a warning and a delay in the test.
        process.kill();
        process.waitForFinished();
        return {};
    }
    Finished finished;
    // exitCode() means nothing after a crash, so a program ended by a signal is reported as -1.
    finished.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    finished.out = process.readAllStandardOutput();
    finished.err = QString::fromUtf8(process.readAllStandardError());
    finished.ms = timer.elapsed();
    return finished;
}

// A file that is missing or cannot be opened reads as empty, the same as an empty file. A test
// that needs the content must check for that itself.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. False when it cannot be opened or when fewer bytes than given are
// accepted.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const QByteArray kHeader = "nome;provincia;tipo_vetro;esposizione;inclinazione;superficie;eer;gtot\n";
// A row that computes. It mixes "90.00" with "2,40", so both decimal signs are exercised in one
// row.
const QByteArray kGood = "buona;MI;Vetro doppio chiaro;SUD;90.00;2,40;3,10;0,35\n";
// Differs from kGood in its name and in eer, 9,10 instead of 3,10: that value is what makes the
// row fail.
const QByteArray kBad = "cattiva;MI;Vetro doppio chiaro;SUD;90.00;2,40;9,10;0,35\n";

// One case of the table: the folder it runs in, its files, and what it must leave behind.
struct Banco {
    QString dir;
    QString path(const QString &name) const { return QDir(dir).filePath(name); }
    bool write(const QString &name, const QByteArray &bytes) const { return writeFile(path(name), bytes); }
    QByteArray read(const QString &name) const { return readFile(path(name)); }
    // A relative target is resolved from the folder that holds the link, not from dir: for a link
    // in rep/, "../fuori.txt" is the file directly in dir.
    bool link(const QString &target, const QString &name) const { return QFile::link(target, path(name)); }
    // Hidden and System are needed to see temporary files that start with a dot and links whose
    // target is gone. Sorting by name lets the result be compared with a literal list.
    QStringList entries(const QString &folder = QStringLiteral(".")) const
    {
        return QDir(path(folder))
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

using Passo = std::function<void(Banco &)>;
using Verifica = std::function<QString(const Banco &, const Finished &)>; // empty when all is well

// The checks return a text instead of using QVERIFY, which expands to a bare return and does not
// compile in a function returning a QString. abuse() turns a text that is not empty into the
// failure.
QString expect(bool ok, const QString &what)
{
    return ok ? QString() : what;
}

} // namespace

// QTest stores the columns of a data table by metatype, so these types must be declared before
// addColumn() and QFETCH use them. The macro works at global scope only, hence its place after the
// unnamed namespace.
Q_DECLARE_METATYPE(Passo)
Q_DECLARE_METATYPE(Verifica)
Q_DECLARE_METATYPE(Flussi)

class TestBatchProgramma final : public QObject {
    Q_OBJECT

private:
    // The fixture database, written once and shared by the tests. Those that need a folder of
    // their own copy data.sqlite out of it.
    std::unique_ptr<FixtureDir> m_dir;

private slots:
    // QTest calls this once before the first test, so the database is built a single time for the
    // whole run.
    void initTestCase()
    {
        m_dir = std::make_unique<FixtureDir>();
        m_dir->writeDatabase(QString::fromUtf8(kBatchFixtureSql));
    }
    void cleanupTestCase() { m_dir.reset(); }

    void help_in_italian()
    {
        // Help that was asked for is a success: status 0, the text on standard output and nothing
        // on standard error.
        const Finished run = runCalcolo({"--help"});
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.startsWith("Uso: kelvaro-calcolo"));
        QVERIFY(QString::fromUtf8(run.out).contains("Esempio:"));
        QVERIFY(run.err.isEmpty());
    }

    void version_of_the_project()
    {
        const Finished run = runCalcolo({"--version"});
        QCOMPARE(run.status, 0);
        // The literals join at compile time into one string, and the comparison is exact: a single
        // line with one newline.
        QCOMPARE(run.out, QByteArray("kelvaro-calcolo " KELVARO_VERSION "\n"));
        QVERIFY(run.err.isEmpty());
    }

    // The sample file of examples/ computes whole, every row, with a total.
    void sample_file_computes()
    {
        const QString sample = QStringLiteral(KELVARO_SOURCE_DIR "/examples/finestre.csv");
        const QByteArray before = readFile(sample);
        // readFile() gives empty bytes for a missing file too, and the comparison at the end would
        // then hold between two empty reads.
        QVERIFY(!before.isEmpty());
        const Finished run = runCalcolo({sample});
        // Both streams go into the failure text, because the reason a row failed is in the
        // output's "errore" column, not on standard error.
        QVERIFY2(run.status == 0, qPrintable(run.err + QString::fromUtf8(run.out)));
        const auto table = kelvaro::batch::csv::parse(run.out);
        QVERIFY(table.ok());
        const auto sampleTable = kelvaro::batch::csv::parse(before);
        QVERIFY(sampleTable.ok());
        // One record more than the sample has: the closing TOTALE row.
        QCOMPARE(table->records.size(), sampleTable->records.size() + 1);
        const qsizetype saving = table->header.fields.indexOf("risparmio_kwh");
        const qsizetype error = table->header.fields.indexOf("errore");
        // The loop takes in the TOTALE row as well, which must also have a saving and no error.
        for (const auto &record : table->records) {
            QVERIFY2(record.fields.at(error).isEmpty(), qPrintable(record.fields.at(error)));
            QVERIFY(!record.fields.at(saving).isEmpty());
        }
        QCOMPARE(table->records.last().fields.first(), "TOTALE");
        QCOMPARE(readFile(sample), before);
    }

    // The sample with the fixed elements, on the reference database (it has every shading table).
    void sample_with_elements_computes()
    {
        FixtureDir reference;
        reference.copyReferenceDatabase();
        const Finished run =
            runCalcolo({QStringLiteral(KELVARO_SOURCE_DIR "/examples/finestre-aggetti.csv")}, {}, reference.path());
        QVERIFY2(run.status == 0, qPrintable(run.err + QString::fromUtf8(run.out)));
        const auto table = kelvaro::batch::csv::parse(run.out);
        QVERIFY(table.ok());
        // Four computed rows and the TOTALE row.
        QCOMPARE(table->records.size(), 5);
        QVERIFY(table->header.fields.contains("lato_aggvert"));
        QCOMPARE(table->records.last().fields.first(), "TOTALE");
    }

    // Rows for a header without "nome". An empty message checks nothing, since any text contains
    // the empty string. The bad rows fail on different fields: eer 9, the unknown province XY, a
    // surface of 0. In the last case these are rows 2 and 3 of three, so the message counts 2 of
    // 3, in the plural.
    void status_tells_whether_a_row_failed_data()
    {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("all good") << QByteArray("MI;Vetro doppio chiaro;SUD;90;2;3;0.3\n") << 0 << "";
        QTest::newRow("one bad row") << QByteArray(
            "MI;Vetro doppio chiaro;SUD;90;2;3;0.3\nMI;Vetro doppio chiaro;SUD;90;2;9;0.3\n")
                                     << 1 << "1 riga su 2 con errore";
        QTest::newRow("two bad rows") << QByteArray(
            "MI;Vetro doppio chiaro;SUD;90;2;3;0.3\nXY;Vetro doppio chiaro;SUD;90;2;3;0.3\n"
            "MI;Vetro doppio chiaro;SUD;90;0;3;0.3\n")
                                      << 1 << "2 righe su 3 con errore";
    }
    void status_tells_whether_a_row_failed()
    {
        QFETCH(QByteArray, rows);
        QFETCH(int, status);
        QFETCH(QString, message);
        const QByteArray input = "provincia;tipo_vetro;esposizione;inclinazione;superficie;eer;gtot\n" + rows;
        const QString output = m_dir->filePath("uscita.json");
        // The folder is shared by the rows of this table: a file left by the row before would
        // satisfy the last check even if this run wrote nothing.
        QFile::remove(output);
        const Finished run = runCalcolo({"--json", "-o", output, "-"}, input);
        QCOMPARE(run.status, status);
        // With -o naming a file, nothing of the result may also reach standard output.
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // The total is written even when some rows failed; status 1 means a partial result, not a
        // missing one.
        QVERIFY(readFile(output).contains("\"totale\""));
    }

    void nothing_computed_is_status_2()
    {
        const Finished noFile = runCalcolo({});
        QCOMPARE(noFile.status, 2);
        QVERIFY(noFile.err.contains("manca il file CSV"));
        const Finished noDatabase = runCalcolo({"--database", "nessuno.sqlite", "-"},
                                               "provincia;tipo_vetro;esposizione;inclinazione;superficie;eer;gtot\n");
        QCOMPARE(noDatabase.status, 2);
        QVERIFY(noDatabase.err.contains("Il database 'nessuno.sqlite' non esiste."));
        // SQLite in its default mode creates a database that does not exist, so a wrong name must
        // not leave an empty file behind.
        QVERIFY(!QFile::exists(m_dir->filePath("nessuno.sqlite")));
    }

    // Without data.sqlite in the working directory and without --database, the database
    // installed with the program; the details name the one used.
    void installed_database_when_the_folder_has_none()
    {
        QTemporaryDir vuota;
        // Asks the program's own function, with the folder of the executable, so that the test
        // looks for the same path as the program.
        const QString installed =
            kelvaro::batch::databaseInstallato(QFileInfo(QStringLiteral(KELVARO_CALCOLO)).absolutePath());
        const Finished run = runCalcolo({"--json", "--dettagli", "-"}, kHeader + kGood, vuota.path());
        // Whether a database is installed depends on the machine, so both outcomes are accepted:
        // without one, the error names both places that were tried.
        if (!QFileInfo::exists(installed)) {
            QCOMPARE(run.status, 2);
            QVERIFY2(run.err.contains("Il database 'data.sqlite' non esiste.") && run.err.contains(installed),
                     qPrintable(run.err));
        } else {
            // The installed database is not the fixture, so the row may compute or fail there;
            // what counts is which file the output names.
            QVERIFY2(run.status <= 1, qPrintable(run.err));
            QVERIFY(run.out.contains("\"database\": \"" + installed.toUtf8() + "\""));
        }
        // The working directory's own database is taken first, and named as an absolute path.
        const Finished here = runCalcolo({"--json", "--dettagli", "-"}, kHeader + kGood, m_dir->path());
        QCOMPARE(here.status, 0);
        QVERIFY2(here.out.contains("\"database\": \"" + m_dir->filePath("data.sqlite").toUtf8() + "\""),
                 here.out.left(200).constData());
    }

    // The details name the database by its content, as the PDFs do.
    void details_identify_the_database()
    {
        const Finished run = runCalcolo({"--json", "--dettagli", "-"}, kHeader + kGood, m_dir->path());
        QCOMPARE(run.status, 0);
        const QJsonObject uscita = QJsonDocument::fromJson(run.out).object();
        // Hashed after the run: the digest matches only if the program has hashed the same bytes
        // and left the file unchanged.
        const QByteArray database = readFile(m_dir->filePath("data.sqlite"));
        QCOMPARE(uscita.value("database_sha256").toString(),
                 QString::fromLatin1(QCryptographicHash::hash(database, QCryptographicHash::Sha256).toHex()));
        QCOMPARE(uscita.value("database_dimensione_byte").toInteger(), database.size());
        // The time is given in Rome's zone whatever the zone of the machine, so the expected text
        // is converted in the same way.
        QCOMPARE(uscita.value("database_modifica").toString(),
                 QFileInfo(m_dir->filePath("data.sqlite"))
                     .lastModified()
                     .toTimeZone(QTimeZone("Europe/Rome"))
                     .toString("dd/MM/yyyy HH:mm:ss"));
        // Without --dettagli the output stays as it was.
        const Finished plain = runCalcolo({"--json", "-"}, kHeader + kGood, m_dir->path());
        // The three keys checked above begin with "database", so one search covers them all.
        QVERIFY(!plain.out.contains("database"));
    }

    // --pdf: beside each text report its PDF, with every line of the text, the database's hash at
    // the foot and, for a project, the building and the surface at the head. Run as a scheduled
    // job runs it, with no session: nothing on standard error.
    void reports_as_pdf_data()
    {
        // Both cases compute the same two rows, kGood and kBad, so all the checks on files and
        // status are shared and only the head of the PDF differs.
        QTest::addColumn<bool>("progetto");
        QTest::newRow("CSV file") << false;
        QTest::newRow("project") << true;
    }
    void reports_as_pdf()
    {
        QFETCH(bool, progetto);
        QTemporaryDir folder;
        Banco banco{folder.path()};
        QVERIFY(QFile::copy(m_dir->filePath("data.sqlite"), banco.path("data.sqlite")));
        QString ingresso = QStringLiteral("in.csv");
        if (progetto) {
            namespace p = kelvaro::progetto;
            p::Progetto progettoEdificio;
            progettoEdificio.edificio = {"Scuola Manzoni", "Via Roma 1, Milano", "Comune di Milano", "Ing. Bianchi", {}};
            // Same order as kHeader: the loop below pairs column c with field c of the row.
            const QStringList colonne = {"nome", "provincia", "tipo_vetro", "esposizione", "inclinazione", "superficie", "eer", "gtot"};
            for (const QByteArray &riga : {kGood, kBad}) {
                p::Superficie superficie;
                // trimmed() takes off the newline, which would otherwise stay attached to the last
                // value, gtot.
                const QList<QByteArray> valori = riga.trimmed().split(';');
                for (qsizetype c = 0; c < colonne.size(); ++c)
                    superficie.imposta(colonne.at(c), QString::fromUtf8(valori.at(c)));
                progettoEdificio.superfici.append(superficie);
            }
            ingresso = QStringLiteral("scuola.kelvaro");
            QVERIFY(banco.write(ingresso, p::scrivi(progettoEdificio, colonne)));
        } else {
            QVERIFY(banco.write(ingresso, kHeader + kGood + kBad));
        }
        Flussi flussi;
        flussi.senzaSessione = true;
        const Finished run = runCalcolo({"--pdf", "--report", "rep", "-o", "out.csv", ingresso}, {}, banco.dir, flussi);
        QCOMPARE(run.status, 1);
        // An exact comparison, not a contains(): a single warning from the graphics platform would
        // fail it.
        QCOMPARE(run.err, QStringLiteral("kelvaro-calcolo: 1 riga su 2 con errore (vedi la colonna errore)\n"));
        QCOMPARE(banco.entries("rep"),
                 (QStringList{"report_Schermatura_riga_2_buona.pdf", "report_Schermatura_riga_2_buona.txt"}));

        const QString pdf = banco.path("rep/report_Schermatura_riga_2_buona.pdf");
        // The text report of the same run is the reference for the PDF, so a change of wording in
        // the reports needs no change here.
        const QString testo = QString::fromUtf8(banco.read("rep/report_Schermatura_riga_2_buona.txt"));
        const QList<QStringList> pagine = pdf_testo::pagine(pdf);
        QCOMPARE(pagine.size(), 1);
        QVERIFY2(pdf_testo::posizioneReport(pagine.first(), pdf_testo::righeReport(testo)) >= 0,
                 qPrintable(pagine.first().join('\n')));
        const QStringList semplici = pdf_testo::righeSemplici(pdf).value(0);
        const QByteArray hash = QCryptographicHash::hash(banco.read("data.sqlite"), QCryptographicHash::Sha256).toHex();
        // The foot carries the first 12 of the hash's 64 hexadecimal digits. The path is compared
        // in canonical form, because the temporary folder may itself be reached through a link.
        QVERIFY2(semplici.last().startsWith("Database: " + QFileInfo(banco.path("data.sqlite")).canonicalFilePath()
                                            + ", SHA-256 " + QString::fromLatin1(hash.left(12))),
                 qPrintable(semplici.last()));
        QVERIFY(semplici.last().endsWith("Pagina 1 di 1"));
        // The first six lines are taken as the head, so that a name found further down in the
        // report does not count.
        const QString intestazione = semplici.mid(0, 6).join('\n');
        // The comparison with progetto checks both ways: for a project each part must be in the
        // head, for a CSV file none of them may be.
        for (const char *parte : {"Scuola Manzoni", "Via Roma 1, Milano", "Comune di Milano", "Ing. Bianchi", "buona"})
            QVERIFY2(intestazione.contains(parte) == progetto, qPrintable(intestazione));

        // A folder that holds only the PDF of an earlier run is a folder of reports as well.
        QVERIFY(QFile::remove(banco.path("rep/report_Schermatura_riga_2_buona.txt")));
        const Finished again = runCalcolo({"--pdf", "--report", "rep", "-o", "out.csv", ingresso}, {}, banco.dir, flussi);
        // The one PDF left counts as 1 report, and the run stops with status 2 instead of adding
        // to the folder.
        QCOMPARE(again.status, 2);
        QVERIFY2(again.err.contains("contiene già 1 report"), qPrintable(again.err));
    }

    // Each row is carried out by abuse(): prepare fills the folder, the program runs there, then
    // status, message and check are compared. An empty Passo or Verifica is skipped, and an empty
    // message accepts any standard error.
    void abuse_data()
    {
        QTest::addColumn<Passo>("prepare");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input"); // standard input, unless flussi names a file
        QTest::addColumn<Flussi>("flussi");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Verifica>("check");

        const Passo goodInput = [](Banco &b) { QVERIFY(b.write("in.csv", kHeader + kGood)); };
        // A link named like a report sits in rep/ and points to fuori.txt, one level up. A program
        // that opened it for writing would change that file.
        const Passo outside = [](Banco &b) {
            QVERIFY(b.write("fuori.txt", "segreto\n"));
            QVERIFY(b.write("in.csv", kHeader + kGood));
            QDir(b.dir).mkdir("rep");
            QVERIFY(b.link("../fuori.txt", "rep/report_Schermatura_riga_2.txt"));
        };
        // The list of names is compared as well as the content, so a new file beside fuori.txt is
        // caught too.
        const Verifica outsideUntouched = [](const Banco &b, const Finished &) {
            return expect(b.read("fuori.txt") == "segreto\n"
                              && b.entries() == QStringList({"data.sqlite", "fuori.txt", "in.csv", "rep"}),
                          "a file outside the folder was written: " + b.entries().join(' '));
        };
        const Verifica inputUntouched = [](const Banco &b, const Finished &) {
            return expect(b.read("in.csv") == kHeader + kGood, "the input was overwritten: " + b.read("in.csv"));
        };
        // Two reports of an earlier run, one for a row that still computes and one for kBad, which
        // fails, plus a note of the user's that is not a report and must survive.
        const Passo oldReports = [](Banco &b) {
            QVERIFY(b.write("in.csv", kHeader + kGood + kBad));
            QDir(b.dir).mkdir("rep");
            QVERIFY(b.write("rep/report_Schermatura_riga_2_buona.txt", "vecchio\n"));
            QVERIFY(b.write("rep/report_Schermatura_riga_3_cattiva.txt", "vecchio\n"));
            QVERIFY(b.write("rep/note.txt", "mie\n"));
        };

        QTest::newRow("a report name in the folder links outside it")
            << outside << QStringList{"--report", "rep", "in.csv"} << QByteArray() << Flussi{} << 2
            << "contiene già 1 report" << outsideUntouched;
        // outsideUntouched is captured by copy because the check runs in abuse(), after the locals
        // of this function are gone. The link lacks "_buona" in its name, so it is not simply
        // overwritten by the new report: its absence from the list shows that it was removed.
        QTest::newRow("replacing removes the link, never what it points to")
            << outside << QStringList{"--report", "rep", "--sostituisci-report", "in.csv"} << QByteArray() << Flussi{}
            << 0 << "" << Verifica([outsideUntouched](const Banco &b, const Finished &f) {
                   const QString fuori = outsideUntouched(b, f);
                   return fuori.isEmpty()
                              ? expect(b.entries("rep") == QStringList{"report_Schermatura_riga_2_buona.txt"}
                                           && !QFileInfo(b.path("rep/report_Schermatura_riga_2_buona.txt")).isSymLink(),
                                       "reports: " + b.entries("rep").join(' '))
                              : fuori;
               });
        // The arguments say only "-", so the program can notice the clash just by comparing the
        // open files themselves, not their names.
        QTest::newRow("standard input is the file named by -o")
            << goodInput << QStringList{"-o", "in.csv", "-"} << QByteArray() << Flussi{"in.csv", {}, false, false} << 2
            << "il file di uscita 'in.csv' è il file di ingresso" << inputUntouched;
        // As with ">>", the input is intact when the program starts; writing would make it grow
        // while it is being read.
        QTest::newRow("standard output appends to the input")
            << goodInput << QStringList{"in.csv"} << QByteArray() << Flussi{{}, "in.csv", true, false} << 2
            << "lo standard output è il file di ingresso" << inputUntouched;
        // The two names differ but lead to the same file, so comparing paths as text would miss
        // it.
        QTest::newRow("-o names a link to the input") << Passo([](Banco &b) {
            QVERIFY(b.write("in.csv", kHeader + kGood));
            QVERIFY(b.link("in.csv", "collegamento.csv"));
        }) << QStringList{"-o", "collegamento.csv", "in.csv"}
                                                      << QByteArray() << Flussi{} << 2 << "è il file di ingresso"
                                                      << inputUntouched;
        // On /dev/full each write fails for lack of space. The result is lost, so the status must
        // be 2 even though the row computes.
        QTest::newRow("standard output is /dev/full")
            << goodInput << QStringList{"in.csv"} << QByteArray() << Flussi{{}, "/dev/full", false, false} << 2
            << "scrittura dello standard output non riuscita" << Verifica();
        // A descriptor that is closed at the start is given to the next file opened, so output
        // meant for standard output could land in a file the program has open. That is why the
        // input is checked here.
        QTest::newRow("standard output is closed")
            << goodInput << QStringList{"in.csv"} << QByteArray() << Flussi{{}, {}, false, true} << 2
            << "scrittura dello standard output non riuscita" << inputUntouched;
        QTest::newRow("-o /dev/full") << goodInput << QStringList{"-o", "/dev/full", "in.csv"} << QByteArray()
                                      << Flussi{} << 2 << "impossibile scrivere '/dev/full'" << Verifica();
        // The message says 2 although rep/ holds 3 files: note.txt is not counted. The old content
        // must still be there, since the refusal comes before any writing.
        QTest::newRow("a second run into a folder of reports is refused")
            << oldReports << QStringList{"--report", "rep", "in.csv"} << QByteArray() << Flussi{} << 2
            << "contiene già 2 report" << Verifica([](const Banco &b, const Finished &) {
                   return expect(b.read("rep/report_Schermatura_riga_2_buona.txt") == "vecchio\n"
                                     && b.entries("rep").size() == 3,
                                 "reports: " + b.entries("rep").join(' '));
               });
        // Row 2 gets a new report in place of "vecchio". Row 3 now fails, and its old report must
        // go, or it would pass for a result of this run.
        QTest::newRow("a second run asked to replace leaves no report of a row that now fails")
            << oldReports << QStringList{"--sostituisci-report", "--report", "rep", "in.csv"} << QByteArray()
            << Flussi{} << 1 << "1 riga su 2 con errore" << Verifica([](const Banco &b, const Finished &) {
                   return expect(b.entries("rep") == QStringList({"note.txt", "report_Schermatura_riga_2_buona.txt"})
                                     && b.read("rep/report_Schermatura_riga_2_buona.txt").contains("SCHERMATURA SOLARE")
                                     && b.read("rep/note.txt") == "mie\n",
                                 "reports: " + b.entries("rep").join(' '));
               });
        // Ten columns in the header and nine fields in the row, separated by commas. The fault
        // belongs to the row: its text is in the output, while standard error has the count.
        QTest::newRow("a row with fewer fields than the header")
            << Passo() << QStringList{"-"}
            << QByteArray(
                   "provincia,tipo_vetro,esposizione,inclinazione,superficie,eer,gtot,fobh_giu,fobh_lug,fobh_ago\n"
                   "MI,Vetro doppio chiaro,SUD,90.00,2.40,3,1,0.35,0.8\n")
            << Flussi{} << 1 << "1 riga su 1 con errore" << Verifica([](const Banco &, const Finished &f) {
                   return expect(f.out.contains("la riga ha 9 campi, l'intestazione 10"), QString::fromUtf8(f.out));
               });
        // The output file must not be created either: an empty one could be taken for a result.
        QTest::newRow("a header alone computes nothing")
            << goodInput << QStringList{"-o", "uscita.csv", "-"} << kHeader << Flussi{} << 2
            << "nessuna riga da calcolare" << Verifica([](const Banco &b, const Finished &f) {
                   return expect(!QFile::exists(b.path("uscita.csv")) && f.out.isEmpty(), b.entries().join(' '));
               });
        QTest::newRow("-o - is standard output")
            << goodInput << QStringList{"-o", "-", "in.csv"} << QByteArray() << Flussi{} << 0 << ""
            << Verifica([](const Banco &b, const Finished &f) {
                   return expect(!QFile::exists(b.path("-")) && f.out.startsWith("riga;") && f.out.contains("TOTALE"),
                                 b.entries().join(' '));
               });
        QTest::newRow("a failure halfway leaves no output file and no temporary file")
            << Passo([](Banco &b) { QVERIFY(b.write("in.csv", kHeader + kGood + kGood + "x;M\xE0;\n")); })
            << QStringList{"-o", "uscita.csv", "in.csv"} << QByteArray() << Flussi{} << 2
            << "riga 4: il file non è codificato in UTF-8" << Verifica([](const Banco &b, const Finished &) {
                   return expect(b.entries() == QStringList({"data.sqlite", "in.csv"}), b.entries().join(' '));
               });
        // Five million empty columns in the header, and rows that stop short of them: each row costs
        // its own fields, not the header's (it took seconds per row).
        QByteArray wide = kHeader.chopped(1) + QByteArray(5'000'000, ';') + '\n';
        // These rows have 8 fields against 5,000,008 in the header, so all 200 fail.
        for (int i = 0; i < 200; ++i)
            wide += kGood;
        // The last row is as wide as the header and computes, which gives 200 errors out of 201.
        wide += kGood.chopped(1) + QByteArray(5'000'000, ';') + '\n';
        // 202 records are the 201 rows and TOTALE; index 200 is the wide row, the only one that
        // computes. The time limit is what catches a cost per row that grows with the header.
        QTest::newRow("a header of five million empty columns")
            << Passo() << QStringList{"-"} << wide << Flussi{} << 1 << "200 righe su 201 con errore"
            << Verifica([](const Banco &, const Finished &f) {
                   const auto table = kelvaro::batch::csv::parse(f.out);
                   return expect(table.ok() && table->records.size() == 202
                                     && !table->records.at(200).fields.at(24).isEmpty() && f.ms < 20000,
                                 QStringLiteral("%1 ms").arg(f.ms));
               });
        // A name starting with "=", "+" or "@" comes out with an apostrophe in front, so a
        // spreadsheet takes it as text; "-2,5" reads as a number and stays as it is. The names are
        // at index 1, after "riga", and the last, empty one is that of TOTALE.
        QTest::newRow("a nome that a spreadsheet runs as a formula")
            << Passo() << QStringList{"-"}
            << kHeader
                   + "=HYPERLINK(\"http://x\");MI;Vetro doppio chiaro;SUD;90.00;2,40;3,10;0,35\n"
                     "+SOMMA(1);MI;Vetro doppio chiaro;SUD;90.00;2,40;3,10;0,35\n"
                     "@cmd;MI;Vetro doppio chiaro;SUD;90.00;2,40;3,10;0,35\n"
                     "-2,5;MI;Vetro doppio chiaro;SUD;90.00;2,40;3,10;0,35\n"
            << Flussi{} << 0 << "" << Verifica([](const Banco &, const Finished &f) {
                   const auto table = kelvaro::batch::csv::parse(f.out);
                   QStringList nomi;
                   for (const auto &record : table->records)
                       nomi << record.fields.at(1);
                   return expect(nomi == QStringList({"'=HYPERLINK(\"http://x\")", "'+SOMMA(1)", "'@cmd", "-2,5", ""}),
                                 nomi.join(' '));
               });
        // The ESC byte must appear as the four characters \x1B: written raw, it would let an input
        // file send commands to the user's terminal.
        QTest::newRow("control characters in messages")
            << Passo() << QStringList{"-"} << QByteArray("nome;provinc\x1B[31mia\n") << Flussi{} << 2
            << "colonna sconosciuta 'provinc\\x1B[31mia'"
            << Verifica([](const Banco &, const Finished &f) { return expect(!f.err.contains(QChar(0x1B)), f.err); });
        // The same escaping, for text that ends up in the output's error column.
        QTest::newRow("control characters in a row's message")
            << Passo() << QStringList{"-"} << kHeader + "x;M\x1B[1mI\x07;Vetro doppio chiaro;SUD;90.00;2,40;3,10;0,35\n"
            << Flussi{} << 1 << "1 riga su 1" << Verifica([](const Banco &, const Finished &f) {
                   return expect(f.out.contains("sigla 'M\\x1B[1mI\\x07' sconosciuta"), QString::fromUtf8(f.out));
               });
        // The name is cut in the message: the expected text has only its first characters, and
        // standard error must stay under 1000.
        QTest::newRow("a header name of ten million characters")
            << Passo() << QStringList{"-"} << kHeader.chopped(1) + ';' + QByteArray(10'000'000, 'x') + '\n' + kGood
            << Flussi{} << 2 << "colonna sconosciuta 'xxxxxxxx" << Verifica([](const Banco &, const Finished &f) {
                   return expect(f.err.size() < 1000,
                                 QStringLiteral("%1 characters on standard error").arg(f.err.size()));
               });
        // This input has no newline and never ends, so the limit on the size of a record is the
        // only thing that stops the reading.
        QTest::newRow("/dev/zero as input")
            << Passo() << QStringList{"/dev/zero"} << QByteArray() << Flussi{} << 2 << "un record supera i 16 MiB"
            << Verifica([](const Banco &, const Finished &f) {
                   return expect(f.out.isEmpty() && f.ms < 20000, QStringLiteral("%1 ms").arg(f.ms));
               });
        QTest::newRow("a folder as input")
            << Passo() << QStringList{"."} << QByteArray() << Flussi{} << 2 << "impossibile leggere '.'" << Verifica();
    }
    // Runs one row of the table in a new temporary folder, deleted at the end, with a copy of the
    // database, so that no case sees what another has left.
    void abuse()
    {
        QFETCH(Passo, prepare);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(Flussi, flussi);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(Verifica, check);

        QTemporaryDir folder;
        Banco banco{folder.path()};
        // Copied before prepare runs; this is why data.sqlite appears in the lists of entries the
        // checks expect.
        QVERIFY(QFile::copy(m_dir->filePath("data.sqlite"), banco.path("data.sqlite")));
        if (prepare)
            prepare(banco);
        // QProcess opens the redirected files from the test's own working directory, not the
        // child's, so relative names are placed in the folder here. An absolute one such as
        // /dev/full stays as it is.
        if (!flussi.ingresso.isEmpty())
            flussi.ingresso = banco.path(flussi.ingresso);
        if (!flussi.uscita.isEmpty() && !flussi.uscita.startsWith('/'))
            flussi.uscita = banco.path(flussi.uscita);

        const Finished run = runCalcolo(arguments, input, banco.dir, flussi);
        // The texts shown on failure are cut to 500 characters, since some cases feed in names and
        // headers of millions.
        QVERIFY2(run.status == status,
                 qPrintable(QStringLiteral("status %1: %2").arg(run.status).arg(run.err.left(500))));
        QVERIFY2(run.err.contains(message), qPrintable(run.err.left(500)));
        if (check) {
            const QString fault = check(banco, run);
            QVERIFY2(fault.isEmpty(), qPrintable(fault.left(500)));
        }
    }
};

// A main without a graphical application, so the tests themselves need no display.
QTEST_GUILESS_MAIN(TestBatchProgramma)
#include "tst_batch_programma.moc"
