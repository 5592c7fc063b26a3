// kelvaro-calcolo as a user runs it: the program itself, its exit status, its streams and files.
#include "csv.h"
#include "fixture.h"

#include "batch_fixture.h"

#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

struct Finished {
    int status = -1;
    QByteArray out;
    QString err;
};

Finished runCalcolo(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(QStringLiteral(KELVARO_CALCOLO), arguments);
    if (!process.waitForStarted(10000))
        return {};
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    Finished finished;
    finished.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    finished.out = process.readAllStandardOutput();
    finished.err = QString::fromUtf8(process.readAllStandardError());
    return finished;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestBatchProgramma final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FixtureDir> m_dir;

private slots:
    void initTestCase()
    {
        m_dir = std::make_unique<FixtureDir>();
        m_dir->writeDatabase(QString::fromUtf8(kBatchFixtureSql));
    }
    void cleanupTestCase() { m_dir.reset(); }

    void help_in_italian()
    {
        const Finished run = runCalcolo({"--help"});
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.startsWith("Uso: kelvaro-calcolo"));
        QVERIFY(QString::fromUtf8(run.out).contains("Esempio:"));
        QVERIFY(run.err.isEmpty());
    }

    // The sample file of examples/ computes whole, every row, with a total.
    void sample_file_computes()
    {
        const QString sample = QStringLiteral(KELVARO_SOURCE_DIR "/examples/finestre.csv");
        const QByteArray before = readFile(sample);
        QVERIFY(!before.isEmpty());
        const Finished run = runCalcolo({sample});
        QVERIFY2(run.status == 0, qPrintable(run.err + QString::fromUtf8(run.out)));
        const auto table = kelvaro::batch::csv::parse(run.out);
        QVERIFY(table.ok());
        const auto sampleTable = kelvaro::batch::csv::parse(before);
        QVERIFY(sampleTable.ok());
        QCOMPARE(table->records.size(), sampleTable->records.size() + 1);
        const qsizetype saving = table->header.fields.indexOf("risparmio_kwh");
        const qsizetype error = table->header.fields.indexOf("errore");
        for (const auto &record : table->records) {
            QVERIFY2(record.fields.at(error).isEmpty(), qPrintable(record.fields.at(error)));
            QVERIFY(!record.fields.at(saving).isEmpty());
        }
        QCOMPARE(table->records.last().fields.first(), "TOTALE");
        QCOMPARE(readFile(sample), before);
    }

    void status_tells_whether_a_row_failed_data()
    {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("all good") << QByteArray("MI;Vetro doppio chiaro;SUD;90;2;3;0.3\n") << 0 << "";
        QTest::newRow("one bad row") << QByteArray("MI;Vetro doppio chiaro;SUD;90;2;3;0.3\nMI;Vetro doppio chiaro;SUD;90;2;9;0.3\n")
                                     << 1 << "1 riga su 2 con errore";
        QTest::newRow("two bad rows") << QByteArray("MI;Vetro doppio chiaro;SUD;90;2;3;0.3\nXY;Vetro doppio chiaro;SUD;90;2;3;0.3\n"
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
        QFile::remove(output);
        const Finished run = runCalcolo({"--json", "-o", output, "-"}, input);
        QCOMPARE(run.status, status);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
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
        QVERIFY(!QFile::exists(m_dir->filePath("nessuno.sqlite")));
    }
};

QTEST_GUILESS_MAIN(TestBatchProgramma)
#include "tst_batch_programma.moc"
