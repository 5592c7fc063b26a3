// Fuzzes the whole CSV path of kelvaro-calcolo: a file read by the streaming reader (in blocks of
// any size, so that every boundary falls everywhere), each row computed on a small database that
// has every table, the output written as CSV and as JSON, and both read back. The first byte of
// an input chooses the block size (0: the program's own); the rest is the file. Promises:
// - the streaming reader gives the table of the previous whole-file reader (csv_precedente),
//   errors and their lines included;
// - a run ends with status 2 exactly when the file, its header or its rows give nothing to
//   compute, else 1 exactly when a row has an error, else 0;
// - the CSV output reads back as the header of the output columns, one line per row and the line
//   TOTALE; each line is the row's number, its inputs as the file gave them (trimmed; a cell that
//   a spreadsheet would run gets its apostrophe), the figures exactly when there is no error, and
//   the error; TOTALE adds the figures up to the hundredth;
// - the JSON output is valid JSON with the same rows, texts and figures, and the totals;
// - the rows are those the in-memory path (csv::parse and calcolaLotto) computes.
// A broken promise aborts with a line on stderr, which libFuzzer keeps as a crash input.
#include "csv.h"
#include "csv_precedente.h"
#include "esecuzione.h"
#include "lotto.h"
#include "ombreggiatura.h"
#include "testi.h"
#include "uscita.h"

#include "batch_fixture.h"
#include "elementi_fixture.h"
#include "esegui_in_memoria.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace kelvaro;
using namespace kelvaro::batch;

namespace {

QString g_database;

[[noreturn]] void broken(const char *promise, const QString &detail)
{
    std::fprintf(stderr, "broken promise: %s: %s\n", promise, qPrintable(detail.left(2000)));
    std::abort();
}

void expect(bool ok, const char *promise, const QString &detail = {})
{
    if (!ok)
        broken(promise, detail);
}

// The batch fixture with the nine shading tables of the lookup's fixture.
QString database()
{
    static QTemporaryDir *dir = new QTemporaryDir; // kept for the whole run
    const QString path = dir->filePath(QStringLiteral("data.sqlite"));
    QString sql = QString::fromUtf8(kBatchFixtureSql);
    for (const auto e : {ombreggiatura::Elemento::AggettoOrizzontale, ombreggiatura::Elemento::AggettoVerticale,
                         ombreggiatura::Elemento::Ostruzione}) {
        const auto &configurazione = ombreggiatura::configurazione(e);
        for (int m = 0; m < 3; ++m)
            sql += elementi_fixture::tabella(configurazione.tabelle[std::size_t(m)],
                                             elementi_fixture::colonne(configurazione.colonneGruppo), m,
                                             configurazione.righe);
    }
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec(sql.toStdString());
    return path;
}

using Corsa = EsecuzioneInMemoria;

void stessaTabella(const Result<precedente::Table> &prima, const Result<csv::Table> &ora)
{
    if (prima.ok() != ora.ok())
        broken("the reader fails as the previous one", prima.ok() ? ora.error().detail : prima.error().detail);
    if (!prima.ok()) {
        expect(prima.error().detail == ora.error().detail, "the reader fails with the same words",
               prima.error().detail + QStringLiteral(" / ") + ora.error().detail);
        return;
    }
    expect(prima->separator == ora->separator && prima->byteOrderMark == ora->byteOrderMark && prima->crlf == ora->crlf,
           "same separator, byte-order mark and line ends");
    expect(prima->header.line == ora->header.line && prima->header.fields == ora->header.fields, "same header",
           prima->header.fields.join(QLatin1Char('|')) + QStringLiteral(" / ")
               + ora->header.fields.join(QLatin1Char('|')));
    expect(prima->records.size() == ora->records.size(), "same number of records");
    for (qsizetype i = 0; i < prima->records.size(); ++i)
        expect(prima->records[i].line == ora->records[i].line && prima->records[i].fields == ora->records[i].fields,
               "same records", QString::number(i));
}

// What the CSV output holds in the column c of a row.
QString ecoAtteso(const EsitoRiga &esito, int c, char separatore)
{
    const std::string &eco = esito.eco[std::size_t(c)];
    if (esito.calcolati.test(std::size_t(c)))
        return QString::fromLatin1(eco.data(), qsizetype(eco.size()));
    std::string cella;
    aggiungiCellaSicura(cella, eco, separatore);
    // The cell alone as the reader reads it back: the quotes of the writer removed.
    const QByteArray righe =
        QByteArray("a") + separatore + "b\n" + QByteArray(cella.data(), qsizetype(cella.size())) + "\n";
    const auto letta = csv::parse(righe);
    return letta.ok() && !letta->records.isEmpty() ? letta->records.first().fields.value(0) : csv::testo(eco);
}

void controllaCsv(const Corsa &corsa, const Lotto &lotto, bool elementi, QChar separatore)
{
    const auto uscita = csv::parse(corsa.out);
    if (!uscita.ok())
        broken("the CSV output reads back", uscita.error().detail);
    expect(uscita->separator == separatore, "the output keeps the separator");
    const QStringList colonne = colonneUscita(elementi);
    expect(uscita->header.fields == colonne, "the header of the output columns",
           uscita->header.fields.join(QLatin1Char('|')));
    expect(uscita->records.size() == lotto.righe.size() + 1, "one line per row and TOTALE");
    QStringList riduzioni;
    QStringList risparmi;
    for (qsizetype i = 0; i < lotto.righe.size(); ++i) {
        const EsitoRiga &esito = lotto.righe.at(i);
        const QStringList &f = uscita->records.at(i).fields;
        expect(f.size() == colonne.size(), "every line has every column");
        expect(f.at(0) == QString::number(esito.riga), "the row's line first");
        for (int c = 0; c < colonne.size() - 5; ++c)
            expect(f.at(c + 1) == ecoAtteso(esito, c, separatore.toLatin1()), "the inputs echoed",
                   colonne.at(c + 1) + QStringLiteral(": ") + f.at(c + 1));
        const qsizetype n = f.size();
        expect(f.at(n - 1) == esito.errore, "the row's error", f.at(n - 1) + QStringLiteral(" / ") + esito.errore);
        expect(esito.errore.isEmpty() == esito.ok(), "an error exactly when nothing is computed");
        if (esito.ok()) {
            expect(f.at(n - 4) == esito.form->gtot && f.at(n - 3) == esito.risultato->reductionText
                       && f.at(n - 2) == esito.risultato->savingText,
                   "the figures of the row");
            riduzioni << f.at(n - 3);
            risparmi << f.at(n - 2);
        } else {
            expect(f.at(n - 4).isEmpty() && f.at(n - 3).isEmpty() && f.at(n - 2).isEmpty(), "no figures with an error");
        }
    }
    const QStringList &totale = uscita->records.last().fields;
    expect(totale.first() == QStringLiteral("TOTALE"), "TOTALE last");
    expect(totale.at(totale.size() - 3) == sommaDueDecimali(riduzioni)
               && totale.at(totale.size() - 2) == sommaDueDecimali(risparmi),
           "TOTALE adds the figures up", totale.join(QLatin1Char('|')));
}

void controllaJson(const Corsa &corsa, const Lotto &lotto, bool elementi)
{
    QJsonParseError errore;
    const QJsonDocument documento = QJsonDocument::fromJson(corsa.out, &errore);
    expect(errore.error == QJsonParseError::NoError, "the JSON output is JSON", errore.errorString());
    const QJsonObject radice = documento.object();
    expect(radice.value(QStringLiteral("database")).toString() == QFileInfo(g_database).absoluteFilePath(),
           "the details name the database");
    const QJsonArray righe = radice.value(QStringLiteral("righe")).toArray();
    expect(righe.size() == lotto.righe.size(), "one object per row");
    const int colonne = elementi ? kColonne : kColonneBase;
    for (qsizetype i = 0; i < righe.size(); ++i) {
        const QJsonObject r = righe.at(i).toObject();
        const EsitoRiga &esito = lotto.righe.at(i);
        expect(r.value(QStringLiteral("riga")).toInt() == esito.riga, "the row's line");
        for (int c = 0; c < colonne; ++c) {
            const std::string &eco = esito.eco[std::size_t(c)];
            // Qt's JSON reader drops a byte-order mark that opens a string; the text holds it.
            const QString letto = r.value(nomeColonna(Colonna(c))).toString();
            const QString atteso = csv::testo(eco);
            if (letto != atteso && !(atteso.startsWith(QChar(0xFEFF)) && letto == atteso.mid(1)))
                broken("the inputs as text", nomeColonna(Colonna(c)) + QStringLiteral(": ")
                                                 + r.value(nomeColonna(Colonna(c))).toString() + QStringLiteral(" / ")
                                                 + csv::testo(eco));
        }
        expect(r.value(QStringLiteral("errore")).isNull() == esito.ok(), "errore null exactly when computed");
        if (esito.ok()) {
            expect(r.value(QStringLiteral("risparmio_kwh")).toString() == esito.risultato->savingText, "the saving");
            expect(r.value(QStringLiteral("dettagli")).isObject(), "the details of a computed row");
        } else {
            expect(r.value(QStringLiteral("errore")).toString() == esito.errore, "the error");
        }
    }
    const QJsonObject totale = radice.value(QStringLiteral("totale")).toObject();
    expect(totale.value(QStringLiteral("righe")).toInt() == lotto.righe.size()
               && totale.value(QStringLiteral("righe_con_errore")).toInt() == lotto.errori,
           "the totals count the rows");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_database = database();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype blocco = data[0] == 0 ? csv::kBlocco : qsizetype(data[0]);
    const QByteArray file(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const auto prima = precedente::parse(file);
    const auto tabella = csv::parse(file, blocco);
    stessaTabella(prima, tabella);
    expect(csv::parse(file).ok() == tabella.ok(), "the block size changes nothing");

    const Corsa csvPunto = eseguiInMemoria({"--database", g_database, "--decimali", "punto", "-"}, file);
    expect(csvPunto.status >= 0 && csvPunto.status <= 2, "status 0, 1 or 2");
    auto intestazione = tabella ? leggiIntestazione(tabella->header) : Result<Intestazione>(tabella.error());
    if (!tabella || !intestazione || tabella->records.isEmpty()) {
        expect(csvPunto.status == 2, "nothing to compute is status 2", csvPunto.err);
        return 0;
    }
    auto connessione = db::Connection::open(g_database);
    auto riferimento = Riferimento::leggi(*connessione);
    const auto lotto = calcolaLotto(*tabella, *riferimento);
    expect(lotto.ok(), "the rows are computed in memory too");
    expect(csvPunto.status == (lotto->errori > 0 ? 1 : 0), "status 1 exactly when a row has an error", csvPunto.err);
    controllaCsv(csvPunto, *lotto, intestazione->elementi, tabella->separator);

    const Corsa json = eseguiInMemoria({"--database", g_database, "--json", "--dettagli", "-"}, file);
    expect(json.status == csvPunto.status, "the JSON run ends as the CSV run");
    controllaJson(json, *lotto, intestazione->elementi);
    return 0;
}
