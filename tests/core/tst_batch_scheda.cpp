// kelvaro-calcolo with a parallel screen given by its fabric's data sheet: the worked cases of the
// independent script, the method's limits and the columns' rules.
#include "batch_fixture.h"
#include "csv.h"
#include "fixture.h"
#include "lotto.h"
#include "schermo_scheda_casi.h"

#include <QTest>

using namespace kelvaro;
using namespace kelvaro::batch;

namespace {

// The fixture's glazing rows, in order: the (Ug, g) pairs of the worked cases.
const QList<std::pair<double, double>> kVetri = {{5.7, 0.85}, {2.8, 0.75}, {1.6, 0.63}, {1.1, 0.6}};
// Matched to kVetri by position: worked_values looks up a pair's index there and takes the name
// here, so both lists must keep the same order. The pair (1.6, 0.63) has index 2 and so gives the
// low-emissivity double glazing.
const QStringList kTipi = {QStringLiteral("Vetro singolo chiaro"), QStringLiteral("Vetro doppio chiaro"),
                           QStringLiteral("Vetro doppio chiaro con rivestimento a bassa emissività"),
                           QStringLiteral("Triplo vetro con rivestimento a bassa emissività")};
// Ends with its own line break, because calcola appends the row directly. The rows in the tests
// fill these twelve columns by position, empty ones included.
const QByteArray kIntestazione =
    "provincia;tipo_vetro;esposizione;inclinazione;superficie;eer;schermatura;opacita;colore;posizione;tau_e;rho_e\n";

// A table that does not parse, a batch that fails or a batch without rows comes back as a
// default-built EsitoRiga, so the cause of such a failure is not carried to the caller.
EsitoRiga calcola(const QByteArray &riga)
{
    auto tabella = csv::parse(kIntestazione + riga + "\n");
    if (!tabella)
        return {};
    auto connessione = db::Connection::open(QStringLiteral("data.sqlite"));
    auto riferimento = Riferimento::leggi(*connessione);
    auto lotto = calcolaLotto(*tabella, *riferimento);
    return lotto ? lotto->righe.value(0) : EsitoRiga{};
}

QByteArray numero(double valore)
{
    // Writes at most six significant digits and no padding, so 0.2 becomes "0.2". Longer decimals
    // would run into the two-decimal rule tested below.
    return QByteArray::number(valore);
}

} // namespace

class TestBatchScheda final : public QObject {
    Q_OBJECT

    const reference_expectations::Expectations m_scheda =
        casi_scheda::leggi(QStringLiteral(KELVARO_SCHERMO_SCHEDA_REFERENCE_JSON));
    std::unique_ptr<FixtureDir> m_dir;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QVERIFY2(m_scheda.error.isEmpty(), qPrintable(m_scheda.error));
        m_dir = std::make_unique<FixtureDir>();
        m_dir->writeDatabase(QString::fromUtf8(kBatchFixtureSql));
    }
    void cleanupTestCase() { m_dir.reset(); }

    void worked_values_data() { casi_scheda::righe(m_scheda); }
    // Each case ends in one of four ways, tested in this order: refused by a column's range,
    // refused by the method, refused for a g_tot above 0.7, or accepted with the expected text.
    void worked_values()
    {
        QFETCH(double, Ug);
        QFETCH(double, g);
        QFETCH(double, tau);
        QFETCH(double, rho);
        QFETCH(QString, posizione);
        QFETCH(QString, atteso);
        // The pair is compared exactly, so a case must use the very numbers of kVetri; a new
        // glazing in the reference file stops here with index -1.
        const qsizetype indice = kVetri.indexOf(std::make_pair(Ug, g));
        QVERIFY(indice >= 0);
        // Opacita and colore stay empty, since filling them together with tau_e and rho_e is an
        // error in itself.
        const EsitoRiga esito = calcola("MI;" + kTipi.at(indice).toUtf8() + ";SUD;90.00;2;3;parallela;;;"
                                        + posizione.toUtf8() + ";" + numero(tau) + ";" + numero(rho));
        if (atteso == QLatin1String("somma") && (tau > 1 || rho > 1)) {
            // A value above 1 is refused by its column's range, as the dialog's field refuses it.
            QVERIFY2(esito.errore.contains(QLatin1String("il valore deve essere compreso tra 0 e 1")),
                     qPrintable(esito.errore));
            return;
        }
        if (casi_scheda::rifiutato(atteso)) {
            QVERIFY(!esito.ok());
            QVERIFY2(esito.errore.startsWith(atteso == QLatin1String("limiti")
                                                 ? QStringLiteral("schermatura: Il metodo semplificato della UNI EN ISO 52022-1 vale per")
                                                 : QStringLiteral("schermatura: Trasmittanza e riflettanza solare")),
                     qPrintable(esito.errore));
            return;
        }
        // The limit itself is allowed: "0.70" goes on to the comparison below, "0.71" expects the
        // refusal.
        if (atteso.toDouble() > 0.7) {
            QVERIFY2(esito.errore.contains(QLatin1String("non è ammesso")), qPrintable(esito.errore));
            return;
        }
        QVERIFY2(esito.ok(), qPrintable(esito.errore));
        // Checks that an estimate exists before the next line dereferences it, and that it came
        // from the sheet's values.
        QVERIFY(esito.stima && esito.stima->daScheda);
        QCOMPARE(esito.stima->testo, atteso);
        QCOMPARE(esito.form->gtot, atteso);
    }

    void columns_are_used_alone_data()
    {
        QTest::addColumn<QByteArray>("riga");
        QTest::addColumn<QString>("errore");
        QTest::newRow("categories and sheet together")
            << QByteArray("MI;Vetro doppio chiaro;SUD;90;2;3;parallela;Opaco;;Esterna;0.2;0.4")
            << "opacita: indicare opacita e colore oppure tau_e e rho_e, non entrambi";
        QTest::newRow("only tau") << QByteArray("MI;Vetro doppio chiaro;SUD;90;2;3;parallela;;;Esterna;0.2;")
                                  << "rho_e: valore mancante";
        QTest::newRow("sheet without a screen") << QByteArray("MI;Vetro doppio chiaro;SUD;90;2;3;;;;;0.2;0.4")
                                                << "tau_e: indicare anche la colonna schermatura";
        // Opacita is filled here too, yet the expected message is the one about the screen type,
        // so that check has to win over the one for mixed columns.
        QTest::newRow("sheet of an inclined screen")
            << QByteArray("MI;Vetro doppio chiaro;SUD;90;2;3;inclinata;Opaco;;;0.2;0.4")
            << "tau_e: non previsto per la schermatura";
        QTest::newRow("three decimals") << QByteArray("MI;Vetro doppio chiaro;SUD;90;2;3;parallela;;;Esterna;0.125;0.4")
                                        << "tau_e: '0.125' ha più di due decimali";
    }
    void columns_are_used_alone()
    {
        QFETCH(QByteArray, riga);
        QFETCH(QString, errore);
        const EsitoRiga esito = calcola(riga);
        QVERIFY(!esito.ok());
        QVERIFY2(esito.errore.startsWith(errore), qPrintable(esito.errore));
    }
};

QTEST_GUILESS_MAIN(TestBatchScheda)
#include "tst_batch_scheda.moc"
