// The project file: written and read back whole, and refused with a reason when it is not one.
#include "fixture.h"
#include "progetto.h"

#include <QFile>
#include <QTest>

using namespace kelvaro;
using namespace kelvaro::progetto;

namespace {

// The column order handed to scrivi. It does not list "colonna_futura", which lets the tests see
// where a field unknown to it is written.
const QStringList kOrdine = {QStringLiteral("nome"), QStringLiteral("provincia"), QStringLiteral("superficie")};

Progetto esempio()
{
    Progetto p;
    // The building's texts hold quotes, a line break and accented letters, so the round trip also
    // exercises JSON escaping and text encoding.
    p.edificio = {QStringLiteral("Villa \"Aurora\""), QStringLiteral("Via Roma 1, Milano"),
                  QStringLiteral("Anna Bianchi"), QStringLiteral("Ing. Carlo Neri"),
                  QStringLiteral("Note su due righe\ncon accenti: perché, più")};
    Superficie soggiorno;
    // The fields do not stand in the order of kOrdine, so scrivi has to arrange them: nome,
    // provincia, superficie, then colonna_futura.
    soggiorno.campi = {{QStringLiteral("superficie"), QStringLiteral("3.20")},
                       {QStringLiteral("nome"), QStringLiteral("Soggiorno")},
                       {QStringLiteral("provincia"), QStringLiteral("MI")},
                       {QStringLiteral("colonna_futura"), QStringLiteral("x")}};
    // The fourth member of Risultati holds an error text: this surface has three figures and no
    // error, the next one an error and no figures.
    soggiorno.risultati = Risultati{QStringLiteral("0.35"), QStringLiteral("120.89"), QStringLiteral("77.10"), {}};
    Superficie cucina;
    cucina.campi = {{QStringLiteral("nome"), QStringLiteral("Cucina")}, {QStringLiteral("provincia"), QStringLiteral("ZZ")}};
    cucina.risultati = Risultati{{}, {}, {}, QStringLiteral("provincia: sigla 'ZZ' sconosciuta")};
    // The last surface has no fields and no results; an empty one must come back as an entry too,
    // not be dropped.
    p.superfici = {soggiorno, cucina, Superficie{}};
    return p;
}

// The fields of a surface by name, whatever their order.
QMap<QString, QString> perNome(const Superficie &s)
{
    // Writing reorders the fields, so comparing the lists directly would fail on a correct round
    // trip. Should a name occur twice, the last value wins.
    QMap<QString, QString> m;
    for (const Campo &c : s.campi)
        m.insert(c.nome, c.valore);
    return m;
}

} // namespace

class TestProgetto final : public QObject {
    Q_OBJECT

private slots:
    void written_and_read_back_whole()
    {
        const Progetto p = esempio();
        const QByteArray testo = scrivi(p, kOrdine);
        const auto letto = leggi(testo);
        QVERIFY2(letto.ok(), letto.ok() ? "" : qPrintable(letto.error().detail));
        QCOMPARE(letto->edificio, p.edificio);
        // Checked before the loop, which uses the index of one list on the other.
        QCOMPARE(letto->superfici.size(), p.superfici.size());
        for (qsizetype i = 0; i < p.superfici.size(); ++i) {
            QCOMPARE(perNome(letto->superfici.at(i)), perNome(p.superfici.at(i)));
            QCOMPARE(letto->superfici.at(i).risultati, p.superfici.at(i).risultati);
        }
        // Known columns first in their order, the others after them.
        const qsizetype nome = testo.indexOf("\"nome\": \"Soggiorno\"");
        // indexOf gives -1 for a text not found, which is smaller than any position, so the order
        // check on the next line means something only once this one has passed.
        QVERIFY(nome > 0);
        QVERIFY(nome < testo.indexOf("\"provincia\": \"MI\""));
        QVERIFY(testo.indexOf("\"superficie\": \"3.20\"") < testo.indexOf("\"colonna_futura\""));
        // Pins the head of the file byte for byte: formato first, then versione, with an indent of
        // two spaces.
        QVERIFY(testo.startsWith("{\n  \"formato\": \"kelvaro-progetto\",\n  \"versione\": 1,\n"));
        // Written again from what was read, the file is the same.
        QCOMPARE(scrivi(*letto, kOrdine), testo);
    }

    void numbers_are_read_as_their_text()
    {
        // JSON numbers become text without padding, 3 as "3" and not "3.0". The empty building
        // reads as a default Edificio, and the surface needs no results.
        const auto letto = leggi(R"({"formato": "kelvaro-progetto", "versione": 1, "edificio": {},
                                     "superfici": [{"superficie": 3.2, "eer": 3, "nome": "A"}]})");
        QVERIFY2(letto.ok(), letto.ok() ? "" : qPrintable(letto.error().detail));
        QCOMPARE(letto->superfici.first().valore("superficie"), QStringLiteral("3.2"));
        QCOMPARE(letto->superfici.first().valore("eer"), QStringLiteral("3"));
        QCOMPARE(letto->edificio, Edificio{});
    }

    void files_that_are_not_projects_data()
    {
        QTest::addColumn<QByteArray>("testo");
        // The reason is compared with the start of the message only, so a message may go on with
        // details after it.
        QTest::addColumn<QString>("motivo");
        QTest::newRow("not JSON") << QByteArray("nome;provincia\nA;MI\n") << "il file non è in formato JSON";
        QTest::newRow("JSON cut short") << QByteArray(R"({"formato": "kelvaro-progetto", "versione": 1,)")
                                        << "il file non è in formato JSON";
        QTest::newRow("a JSON list") << QByteArray("[1, 2]") << "il file JSON non contiene un progetto";
        // This text lacks the building and the surfaces too, yet the format is what is reported,
        // so it has to be checked before them.
        QTest::newRow("another format") << QByteArray(R"({"formato": "altro", "versione": 1})")
                                        << "il file non è un progetto di Kelvaro";
        QTest::newRow("a later version")
            << QByteArray(R"({"formato": "kelvaro-progetto", "versione": 2, "edificio": {}, "superfici": []})")
            << "versione 2 del progetto non supportata";
        QTest::newRow("no version") << QByteArray(R"({"formato": "kelvaro-progetto", "edificio": {}, "superfici": []})")
                                    << "versione mancante del progetto non supportata";
        QTest::newRow("no building")
            << QByteArray(R"({"formato": "kelvaro-progetto", "versione": 1, "superfici": []})")
            << "manca l'oggetto \"edificio\"";
        QTest::newRow("no surfaces") << QByteArray(R"({"formato": "kelvaro-progetto", "versione": 1, "edificio": {}})")
                                     << "manca l'elenco \"superfici\"";
        // The building refuses a field it does not know, whereas a surface keeps one, as
        // colonna_futura shows in the round trip.
        QTest::newRow("an unknown building field")
            << QByteArray(R"({"formato": "kelvaro-progetto", "versione": 1, "edificio": {"piani": "3"}, "superfici": []})")
            << "l'edificio ha un campo sconosciuto \"piani\"";
        // Surfaces are counted from 1 in messages: the empty object is a valid first one, and the
        // text "A" is number 2.
        QTest::newRow("a surface that is a text")
            << QByteArray(R"({"formato": "kelvaro-progetto", "versione": 1, "edificio": {}, "superfici": [{}, "A"]})")
            << "la superficie 2 non è un oggetto JSON";
        QTest::newRow("a value that is a list")
            << QByteArray(R"({"formato": "kelvaro-progetto", "versione": 1, "edificio": {},
                              "superfici": [{"superficie": [3]}]})")
            << "superficie 1: il campo \"superficie\" deve essere un testo o un numero";
        QTest::newRow("an unknown result")
            << QByteArray(R"({"formato": "kelvaro-progetto", "versione": 1, "edificio": {},
                              "superfici": [{"risultati": {"totale": "1"}}]})")
            << "superficie 1: il risultato \"totale\" non è previsto";
        QTest::newRow("an unknown top field")
            << QByteArray(R"({"formato": "kelvaro-progetto", "versione": 1, "edificio": {}, "superfici": [], "x": 1})")
            << "campo sconosciuto \"x\" nel progetto";
    }
    void files_that_are_not_projects()
    {
        QFETCH(QByteArray, testo);
        QFETCH(QString, motivo);
        const auto letto = leggi(testo);
        QVERIFY(!letto.ok());
        QCOMPARE(letto.error().kind, ErrorKind::Input);
        QVERIFY2(letto.error().detail.startsWith(motivo), qPrintable(letto.error().detail));
    }

    void file_written_whole_and_read()
    {
        FixtureDir dir;
        const QString percorso = dir.filePath(QStringLiteral("edificio.kelvaro"));
        // scriviFile returns an error if there is one, so an empty result means the file was
        // written.
        QVERIFY(!scriviFile(percorso, esempio(), kOrdine));
        const auto letto = leggiFile(percorso);
        QVERIFY2(letto.ok(), letto.ok() ? "" : qPrintable(letto.error().detail));
        QCOMPARE(letto->edificio, esempio().edificio);

        QVERIFY(!leggiFile(dir.path()).ok()); // a folder
        QVERIFY(!leggiFile(dir.filePath(QStringLiteral("manca.kelvaro"))).ok());
        // A failed write leaves the earlier file as it was.
        const QByteArray prima = [&] {
            // The end of the lambda closes this handle before the next write is tried.
            QFile f(percorso);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // The folder "manca" does not exist and is not created for the caller, so the write has to
        // report an error.
        QVERIFY(scriviFile(dir.filePath(QStringLiteral("manca/edificio.kelvaro")), esempio(), kOrdine).has_value());
        QFile f(percorso);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), prima);
    }
};

QTEST_GUILESS_MAIN(TestProgetto)
#include "tst_progetto.moc"
