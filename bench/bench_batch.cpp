// kelvaro-calcolo on 10,000 rows, a whole run: reading the file, opening the database once,
// every row computed, the output written. In a release build (RelWithDebInfo or Release) each
// run must take less than a second. Run:
//   <build>/bench/kelvaro_bench_batch -median 5
#include "esecuzione.h"
#include "fixture.h"
#include "batch_fixture.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

namespace {

// Rows of every kind: vertical, flat, inclined, fixed elements, the three screen estimates.
const QByteArray kHeader = "nome;provincia;tipo_vetro;esposizione;inclinazione;superficie;eer;gtot;schermatura;"
                           "opacita;colore;posizione;fobh_giu;fobh_lug;fobh_ago;fobv_giu;fobv_lug;fobv_ago;"
                           "fobo_giu;fobo_lug;fobo_ago\n";
const QList<QByteArray> kRows = {
    "w;MI;Vetro doppio chiaro;SUD;90.00;2,40;3,10;0,35;;;;;;;;;;;;;\n",
    "w;RM;Vetro singolo chiaro;P-ORIZZONTALE;0.00;1,80;2,50;0,20;;;;;;;;;;;;;\n",
    "w;PA;Triplo vetro con rivestimento a bassa emissività;OVEST;30.00;0,90;4,00;0,30;;;;;;;;;;;;;\n",
    "w;TO;Vetro doppio chiaro con rivestimento a bassa emissività;SUD-EST;90.00;5;1,99;0,40;;;;;0,8;0,75;0,9;;;;0,7;;\n",
    "w;MI;Vetro doppio chiaro;EST;90.00;2,40;3,10;;parallela;Trasparente medio;pastello;Veneziana esterna con alette a 45°;;;;;;;;;\n",
    "w;RM;Vetro doppio chiaro;SUD-OVEST;90.00;2;3;;orizzontale;Opaco;;;;;;;;;;;\n",
    "w;TO;Vetro singolo chiaro;NORD;90.00;2;3;;inclinata;Trasparente medio;;;;;;;;;;;\n",
    "w;PA;Vetro doppio chiaro;SUD;90.00;2;3;0,25;;;;;;;0,95;0,9;0,85;;;\n",
};
constexpr int kRowCount = 10000;

} // namespace

class BenchBatch final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FixtureDir> m_dir;

    int run(const QStringList &arguments)
    {
        QByteArray outBytes;
        QByteArray errBytes;
        QByteArray inBytes;
        QBuffer out(&outBytes);
        QBuffer err(&errBytes);
        QBuffer in(&inBytes);
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        in.open(QIODevice::ReadOnly);
        const int status = kelvaro::batch::esegui(arguments, out, err, in);
        if (!errBytes.isEmpty())
            qWarning("%s", errBytes.constData());
        return status;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        m_dir = std::make_unique<FixtureDir>();
        m_dir->writeDatabase(QString::fromUtf8(kBatchFixtureSql));
        QByteArray file = kHeader;
        for (int i = 0; i < kRowCount; ++i)
            file += kRows.at(i % kRows.size());
        QFile input(m_dir->filePath(QStringLiteral("finestre.csv")));
        QVERIFY(input.open(QIODevice::WriteOnly));
        QCOMPARE(input.write(file), file.size());
    }
    void cleanupTestCase() { m_dir.reset(); }

    void ten_thousand_rows_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("csv") << QStringList{};
        QTest::newRow("json") << QStringList{QStringLiteral("--json")};
        QTest::newRow("json with details") << QStringList{QStringLiteral("--json"), QStringLiteral("--dettagli")};
    }
    void ten_thousand_rows()
    {
        QFETCH(QStringList, options);
        const QStringList arguments = options + QStringList{QStringLiteral("--output"), m_dir->filePath(QStringLiteral("uscita")),
                                                           m_dir->filePath(QStringLiteral("finestre.csv"))};
        int status = -1;
        QBENCHMARK {
            status = run(arguments);
        }
        QCOMPARE(status, int(kelvaro::batch::TutteCalcolate));

        // The figure asked for: one whole run under a second.
        QElapsedTimer timer;
        timer.start();
        status = run(arguments);
        const qint64 ms = timer.elapsed();
        QCOMPARE(status, int(kelvaro::batch::TutteCalcolate));
        qInfo("%d rows in %lld ms", kRowCount, ms);
#ifdef NDEBUG
        QVERIFY2(ms < 1000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
#else
        qInfo("an unoptimised build: the figure that counts is the one of a release build");
#endif
    }
};

QTEST_GUILESS_MAIN(BenchBatch)
#include "bench_batch.moc"
