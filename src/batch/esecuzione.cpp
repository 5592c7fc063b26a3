/*
 * Runs the command-line calculation from the arguments to the exit status. esegui parses the
 * options, answers help and version itself, and otherwise hands over to one Esecuzione, whose
 * steps share its members and run in a fixed order; the first that returns a message ends the run.
 * Rows flow one at a time from the reader through calcolaRiga into the writer, which fills a
 * memory buffer that is emptied into the destination block by block. A fault in a row is only
 * counted and written with the row, while a failed step drops the destination and withdraws the
 * reports begun.
 */
#include "esecuzione.h"

#include "progetto.h"
#include "superfici.h"

#include "cartellareport.h"
#include "csv.h"
#include "database.h"
#include "destinazione.h"
#include "documento.h"
#include "identita.h"
#include "kelvaro_version.h"
#include "lotto.h"
#include "protezione.h"
#include "report.h"
#include "reportfile.h"
#include "testi.h"
#include "uscita.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <map>
#include <memory>

namespace kelvaro::batch {

namespace {

const QString kProgramma = QStringLiteral("kelvaro-calcolo");
// The output goes out in blocks of this size: its memory does not grow with the rows.
constexpr qsizetype kBloccoUscita = 1024 * 1024;

Error erroreOpzioni(const QString &testo)
{
    return makeError(ErrorKind::Input, testo);
}

// An option's value: after '=' in the same argument, or the next argument.
Result<QString> valore(const QStringList &argomenti, qsizetype &i, const QString &nome, const QString &inLinea)
{
    // A null inLinea means that the argument had no '=', an empty one that nothing followed it. So
    // '--output' takes the next argument, while '--output=' is refused.
    if (!inLinea.isNull()) {
        if (inLinea.isEmpty())
            return erroreOpzioni(QStringLiteral("l'opzione %1 vuole un valore").arg(nome));
        return inLinea;
    }
    if (i + 1 >= argomenti.size() || argomenti.at(i + 1).isEmpty())
        return erroreOpzioni(QStringLiteral("l'opzione %1 vuole un valore").arg(nome));
    // Moves the index of leggiOpzioni's loop, so the value is not read again as a file or an
    // option. It may start with '-', which is how '-o -' works.
    return argomenti.at(++i);
}

Result<char> decimale(const QString &testo)
{
    if (testo == QLatin1String("punto") || testo == QLatin1String("."))
        return '.';
    if (testo == QLatin1String("virgola") || testo == QLatin1String(","))
        return ',';
    return erroreOpzioni(
        QStringLiteral("l'opzione --decimali vuole 'punto' oppure 'virgola' (ricevuto: '%1')").arg(citazione(testo)));
}

// The options without a value.
bool Opzioni::*interruttore(const QString &nome)
{
    // A pointer to the member lets leggiOpzione set the switch without a branch per option, and
    // several names may lead to the same member. A new switch needs a line here and a member in
    // Opzioni.
    static const std::map<QString, bool Opzioni::*> kInterruttori = {
        {QStringLiteral("-h"), &Opzioni::aiuto},
        {QStringLiteral("--help"), &Opzioni::aiuto},
        {QStringLiteral("--aiuto"), &Opzioni::aiuto},
        {QStringLiteral("--version"), &Opzioni::versione},
        {QStringLiteral("--versione"), &Opzioni::versione},
        {QStringLiteral("--json"), &Opzioni::json},
        {QStringLiteral("--dettagli"), &Opzioni::dettagli},
        {QStringLiteral("--sostituisci-report"), &Opzioni::sostituisciReport},
        {QStringLiteral("--pdf"), &Opzioni::pdf},
    };
    const auto trovato = kInterruttori.find(nome);
    return trovato == kInterruttori.end() ? nullptr : trovato->second;
}

// The option at argomenti[i], which moves past its value.
std::optional<Error> leggiOpzione(const QStringList &argomenti, qsizetype &i, Opzioni &opzioni)
{
    const QString &a = argomenti.at(i);
    QString nome = a;
    QString inLinea;
    // Only long options are split, at the first '=': '--output=a=b.csv' gives '--output' and
    // 'a=b.csv', while '-o=x' stays whole and ends as an unknown option.
    if (const qsizetype uguale = a.indexOf(QLatin1Char('=')); a.startsWith(QLatin1String("--")) && uguale > 0) {
        nome = a.left(uguale);
        inLinea = a.mid(uguale + 1);
        // Null is kept for an argument without '=', so an empty value must be made empty but not
        // null.
        if (inLinea.isNull())
            inLinea = QLatin1String("");
    }
    if (bool Opzioni::*campo = interruttore(nome)) {
        if (!inLinea.isNull())
            return erroreOpzioni(QStringLiteral("l'opzione %1 non vuole un valore").arg(citazione(nome)));
        opzioni.*campo = true;
        return std::nullopt;
    }
    const bool uscita = nome == QLatin1String("-o") || nome == QLatin1String("--output");
    // Names are checked before a value is sought, so a mistyped option is reported as unknown and
    // not as lacking a value.
    if (!uscita && nome != QLatin1String("--database") && nome != QLatin1String("--report")
        && nome != QLatin1String("--decimali"))
        return erroreOpzioni(QStringLiteral("opzione sconosciuta '%1'").arg(citazione(a)));
    auto v = valore(argomenti, i, nome, inLinea);
    if (!v)
        return v.error();
    if (uscita) {
        // An empty uscita stands for standard output throughout the run; '-' cancels an earlier
        // file name, since a repeated option replaces the value before it.
        opzioni.uscita = *v == QLatin1String("-") ? QString() : *v;
    } else if (nome == QLatin1String("--database")) {
        opzioni.database = *v;
    } else if (nome == QLatin1String("--report")) {
        opzioni.cartellaReport = *v;
    } else {
        auto d = decimale(*v);
        if (!d)
            return d.error();
        opzioni.decimale = *d;
    }
    return std::nullopt;
}

// The options that go together, and the one input file.
Result<Opzioni> controllaOpzioni(Opzioni opzioni, const QStringList &file)
{
    // Help and version need no input file, so they skip the checks that would refuse the command
    // without one.
    if (opzioni.aiuto || opzioni.versione)
        return opzioni;
    if (file.isEmpty())
        return erroreOpzioni(QStringLiteral("manca il file CSV da calcolare"));
    if (file.size() > 1)
        return erroreOpzioni(QStringLiteral("un solo file CSV per volta (ricevuti: %1)")
                                 .arg(citazione(file.join(QStringLiteral(", ")), kMassimoPercorso)));
    opzioni.ingresso = file.first();
    if (opzioni.dettagli && !opzioni.json)
        return erroreOpzioni(QStringLiteral("--dettagli vale solo con l'uscita JSON (--json)"));
    // decimale is an optional: what counts is whether it was given, so '--decimali punto' with
    // --json is refused although JSON writes the point anyway.
    if (opzioni.decimale && opzioni.json)
        return erroreOpzioni(QStringLiteral("--decimali vale solo per l'uscita CSV (il JSON scrive sempre il punto)"));
    if (opzioni.sostituisciReport && opzioni.cartellaReport.isEmpty())
        return erroreOpzioni(QStringLiteral("--sostituisci-report vale solo con --report CARTELLA"));
    if (opzioni.pdf && opzioni.cartellaReport.isEmpty())
        return erroreOpzioni(QStringLiteral("--pdf vale solo con --report CARTELLA"));
    return opzioni;
}

// For messages only; files are opened with the path as it was given.
QString percorso(const QString &testo)
{
    return citazione(testo, kMassimoPercorso);
}

// One run, in its steps: each step that fails gives the message of the failure.
class Esecuzione {
public:
    // Keeps references to the options and the three devices, so they must outlive the run. The
    // database path is settled once here: it depends on which files exist, and protection, opening
    // and identity must all speak of the same file.
    Esecuzione(const Opzioni &opzioni, QIODevice &standardOutput, QIODevice &standardError, QIODevice &standardInput)
        : m_o(opzioni), m_stdout(standardOutput), m_stderr(standardError), m_stdin(standardInput),
          m_database(databaseDaUsare(opzioni))
    {
    }

    // The order carries data forward: apriIngresso collects the protected files that
    // controllaUscita and preparaReport consult, the header settles the separator that apriUscita
    // copies, and the database must be read before a row is computed. The destination is opened
    // last before the rows, so earlier failures leave it untouched.
    int avvia()
    {
        using Passo = std::optional<QString> (Esecuzione::*)();
        for (const Passo passo : {&Esecuzione::apriIngresso, &Esecuzione::controllaUscita,
                                  &Esecuzione::leggiIntestazione, &Esecuzione::apriDatabase, &Esecuzione::preparaReport,
                                  &Esecuzione::apriUscita, &Esecuzione::calcolaRighe}) {
            if (auto errore = (this->*passo)())
                return fallisci(*errore);
        }
        return concludi();
    }

private:
    void messaggio(const QString &testo)
    {
        m_stderr.write((kProgramma + QStringLiteral(": ") + testo + QLatin1Char('\n')).toUtf8());
    }

    // Common end of every failed step. Reports are withdrawn only if writing them has begun.
    // Blocks already sent to standard output stay there, since that destination writes in place.
    int fallisci(const QString &testo)
    {
        m_destinazione.reset(); // a file not completed leaves nothing behind
        if (m_report && m_reportScritti)
            m_report->ritira();
        messaggio(testo);
        return Fallita;
    }

    // Leaves m_lettore reading from standard input, the opened file or the rows made from a
    // project. Standard input is used as it is, so the caller must hand it over open.
    std::optional<QString> apriIngresso()
    {
        if (m_o.ingresso == QLatin1String("-")) {
            m_ingresso = &m_stdin;
        } else {
            m_file.setFileName(m_o.ingresso);
            if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
                return QStringLiteral("impossibile leggere '%1': %2").arg(percorso(m_o.ingresso), m_file.errorString());
            m_ingresso = &m_file;
        }
        // Registered before apriProgetto, which points m_ingresso at a memory buffer: after it the
        // real input file would no longer be the one protected.
        m_protetti.aggiungi(identita(*m_ingresso), QStringLiteral("il file di ingresso"));
        m_protetti.aggiungi(identita(m_database), QStringLiteral("il database"));
        // A project is told by the ending of the name alone, in upper or lower case. '-' never
        // matches, so apriProgetto can count on m_file being open.
        if (m_o.ingresso.endsWith(QStringLiteral(".") + progetto::kEstensione, Qt::CaseInsensitive)) {
            if (auto errore = apriProgetto())
                return errore;
        }
        m_lettore = std::make_unique<csv::Lettore>(*m_ingresso);
        return std::nullopt;
    }

    // A project file of the window: its surfaces are read as the rows of a CSV file would be.
    std::optional<QString> apriProgetto()
    {
        // One byte beyond the limit tells a file that is too large from one that fills the limit
        // exactly, without reading the rest.
        const QByteArray testo = m_file.read(kDimensioneMassimaCsv + 1);
        if (m_file.error() != QFileDevice::NoError)
            return QStringLiteral("impossibile leggere '%1': %2").arg(percorso(m_o.ingresso), m_file.errorString());
        if (testo.size() > kDimensioneMassimaCsv)
            return QStringLiteral("%1: troppo grande per essere un progetto").arg(percorso(m_o.ingresso));
        auto letto = progetto::leggi(testo);
        if (!letto)
            return QStringLiteral("%1: %2").arg(percorso(m_o.ingresso), letto.error().detail);
        if (letto->superfici.isEmpty())
            return QStringLiteral("%1: il progetto non ha superfici da calcolare").arg(percorso(m_o.ingresso));
        m_edificio = letto->edificio;
        // QBuffer keeps only a pointer to the array, so m_righeProgetto has to be a member and
        // stay unchanged while the rows are read.
        m_righeProgetto = csvDaSuperfici(letto->superfici);
        m_progetto.setBuffer(&m_righeProgetto);
        m_progetto.open(QIODevice::ReadOnly);
        m_ingresso = &m_progetto;
        return std::nullopt;
    }

    // The output is never the input nor the database, whatever the path they arrive by.
    std::optional<QString> controllaUscita()
    {
        if (m_o.uscita.isEmpty()) {
            if (const auto quale = m_protetti.quale(identita(m_stdout)))
                return QStringLiteral("lo standard output è %1: non lo sovrascrivo").arg(*quale);
            return std::nullopt;
        }
        if (const auto quale = m_protetti.quale(identita(m_o.uscita)))
            return QStringLiteral("il file di uscita '%1' è %2: non lo sovrascrivo").arg(percorso(m_o.uscita), *quale);
        return std::nullopt;
    }

    // Takes the first record off the reader, so calcolaRighe starts at the first data row. A
    // record that is sound CSV can still be refused as a header, by risultato.
    std::optional<QString> leggiIntestazione()
    {
        LettoreIntestazione lettore;
        const csv::Lettore::Esito esito = m_lettore->prossimo(lettore);
        if (esito == csv::Lettore::Esito::Errore)
            return QStringLiteral("%1: %2").arg(percorso(m_o.ingresso), m_lettore->errore().detail);
        if (esito == csv::Lettore::Esito::Fine)
            return QStringLiteral("%1: il file è vuoto: manca la riga di intestazione").arg(percorso(m_o.ingresso));
        auto intestazione = lettore.risultato();
        if (!intestazione)
            return QStringLiteral("%1: %2").arg(percorso(m_o.ingresso), intestazione.error().detail);
        m_intestazione = std::move(intestazione).value();
        return std::nullopt;
    }

    std::optional<QString> apriDatabase()
    {
        auto connessione = db::openReference(m_database);
        if (!connessione) {
            QString testo = connessione.error().detail;
            // Without --database, a file not found means that databaseDaUsare found neither the
            // one in the working folder nor the installed one, so the message names the second as
            // well. With --database the hint would mislead.
            if (!m_o.database && connessione.error().kind == ErrorKind::NotFound)
                testo += QStringLiteral(" Non c'è nemmeno il database installato '%1': indicarne uno con --database "
                                        "PERCORSO.")
                             .arg(databaseInstallato());
            return testo;
        }
        // The connection is moved to its lasting place first, so the object that
        // Riferimento::leggi receives lives as long as the run.
        m_connessione = std::make_unique<db::Connection>(std::move(connessione).value());
        auto riferimento = Riferimento::leggi(*m_connessione);
        if (!riferimento)
            return riferimento.error().detail;
        m_riferimento = std::make_unique<Riferimento>(std::move(riferimento).value());
        // The PDFs and the details name the database the figures come from, as it is on disk.
        if (m_o.pdf || m_o.dettagli) {
            // scriviReport dereferences m_identita whenever --pdf is given, so the condition above
            // must keep covering that option.
            auto identita = db::identita(m_database);
            if (!identita)
                return identita.error().detail;
            m_identita = std::move(identita).value();
        }
        return std::nullopt;
    }

    std::optional<QString> preparaReport()
    {
        if (m_o.cartellaReport.isEmpty())
            return std::nullopt;
        // Refused before the folder is prepared, so nothing in it has changed yet.
        if (m_o.pdf && !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return QStringLiteral("i PDF dei report non si possono scrivere in questo programma");
        // The output file joins a copy of the protected files, so that preparing the folder, which
        // can remove earlier reports, takes account of it too.
        Protetti protetti = m_protetti;
        if (!m_o.uscita.isEmpty())
            protetti.aggiungi(identita(m_o.uscita), QStringLiteral("il file di uscita"));
        auto cartella = CartellaReport::prepara(m_o.cartellaReport, m_o.sostituisciReport, protetti);
        if (!cartella)
            return cartella.error().detail;
        m_report = std::make_unique<CartellaReport>(std::move(cartella).value());
        const report::Clock &orologio = report::reportClock();
        // The clock is read once, so all reports of a run carry the same time. A trace from it is
        // passed on to standard error and does not end the run.
        const report::TimeStamp stamp = report::timeStampAt(orologio.now(), orologio.zoneId);
        if (!stamp.trace.isEmpty())
            m_stderr.write((stamp.trace + QLatin1Char('\n')).toUtf8());
        m_timbro = stamp.text;
        return std::nullopt;
    }

    // Opens the destination, then sets up a writer that follows the input's own format. The header
    // goes only into m_buffer; nothing reaches the destination before scarica.
    std::optional<QString> apriUscita()
    {
        if (m_o.uscita.isEmpty()) {
            m_destinazione = destinazioneDispositivo(m_stdout);
        } else {
            auto destinazione = destinazioneFile(m_o.uscita);
            if (!destinazione)
                return QStringLiteral("impossibile scrivere '%1': %2")
                    .arg(percorso(m_o.uscita), destinazione.error().detail);
            m_destinazione = std::move(destinazione).value();
        }
        FormatoUscita formato;
        formato.separatore = m_lettore->separatore().toLatin1();
        // An explicit --decimali wins. Otherwise ';' gives 2,40 and ',' gives 2.40, where a
        // decimal comma would clash with the separator.
        formato.decimale = m_o.decimale.value_or(formato.separatore == ';' ? ',' : '.');
        formato.byteOrderMark = m_lettore->byteOrderMark();
        formato.crlf = m_lettore->crlf();
        formato.elementi = m_intestazione.elementi;
        formato.dettagli = m_o.dettagli;
        formato.database = QFileInfo(m_database).absoluteFilePath();
        formato.identita = m_identita;
        // Twice the block, 2 MiB: the buffer is tested after a whole row was added, so it can pass
        // 1 MiB, and the spare room avoids growing it for ordinary rows.
        m_buffer.reserve(std::size_t(kBloccoUscita) * 2);
        m_scrittore = m_o.json ? scrittoreJson(m_buffer, formato) : scrittoreCsv(m_buffer, formato);
        m_scrittore->intestazione();
        return std::nullopt;
    }

    // Sends what the buffer holds, full or not. The buffer is emptied even after a failure, as the
    // caller then ends the run and nothing is tried again.
    std::optional<QString> scarica()
    {
        if (m_buffer.empty())
            return std::nullopt;
        auto errore = m_destinazione->scrivi(m_buffer);
        m_buffer.clear();
        if (!errore)
            return std::nullopt;
        if (m_o.uscita.isEmpty())
            return QStringLiteral("scrittura dello standard output non riuscita: %1").arg(*errore);
        return QStringLiteral("impossibile scrivere '%1': %2").arg(percorso(m_o.uscita), *errore);
    }

    // Writes the text report and, with --pdf, a PDF made from the very same text. A failure of
    // either ends the run.
    std::optional<QString> scriviReport(const EsitoRiga &esito)
    {
        const QString nome = nomeReport(esito);
        const QString testo = reportRiga(esito, m_timbro);
        // Set before the write, so that even a first report left half written is withdrawn by
        // fallisci.
        m_reportScritti = true;
        if (auto errore = m_report->scrivi(nome, testo.toUtf8()))
            return QStringLiteral("impossibile scrivere '%1': %2").arg(percorso(m_report->percorso(nome)), *errore);
        if (!m_o.pdf)
            return std::nullopt;
        const QString nomePdf = nomeReportPdf(esito);
        auto pdf = documento::pdf({{testo, intestazioneReport(esito)}}, db::rigaIdentita(*m_identita),
                                  documento::kTitoloRisparmio);
        if (!pdf)
            return QStringLiteral("impossibile scrivere '%1': %2")
                .arg(percorso(m_report->percorso(nomePdf)), pdf.error().detail);
        if (auto errore = m_report->scrivi(nomePdf, *pdf))
            return QStringLiteral("impossibile scrivere '%1': %2").arg(percorso(m_report->percorso(nomePdf)), *errore);
        return std::nullopt;
    }

    // A project's building heads the PDF of each of its surfaces, as in the window.
    std::optional<documento::Intestazione> intestazioneReport(const EsitoRiga &esito) const
    {
        if (!m_edificio)
            return std::nullopt;
        return documento::Intestazione{m_edificio->nome, m_edificio->indirizzo, m_edificio->committente,
                                       m_edificio->tecnico, csv::testo(esito.eco[std::size_t(Colonna::Nome)])};
    }

    // Row by row: read, computed, written; the output goes out whenever a block is full.
    std::optional<QString> calcolaRighe()
    {
        // One Riga and one EsitoRiga serve all rows: lettore fills riga on each call. Nothing
        // clears esito here, so calcolaRiga must leave no trace of the row before.
        Riga riga;
        LettoreRiga lettore(m_intestazione, riga);
        EsitoRiga esito;
        for (;;) {
            const csv::Lettore::Esito letto = m_lettore->prossimo(lettore);
            // Input that cannot be read as CSV ends the run, unlike a wrong value in a row, which
            // stays in esito.
            if (letto == csv::Lettore::Esito::Errore)
                return QStringLiteral("%1: %2").arg(percorso(m_o.ingresso), m_lettore->errore().detail);
            if (letto == csv::Lettore::Esito::Fine)
                break;
            calcolaRiga(riga, m_intestazione, *m_riferimento, esito);
            m_totale.aggiungi(esito);
            m_scrittore->riga(esito);
            if (m_report && esito.ok()) {
                if (auto errore = scriviReport(esito))
                    return errore;
            }
            // Tested once per row, so a block may run over: 1,048,000 bytes plus a row of 900 make
            // 1,048,900, past 1,048,576, and all of it goes out.
            if (m_buffer.size() >= std::size_t(kBloccoUscita)) {
                if (auto errore = scarica())
                    return errore;
            }
        }
        // No row means that scarica was never called, so not even the header has gone out.
        if (m_totale.righe() == 0)
            return QStringLiteral("%1: nessuna riga da calcolare dopo l'intestazione").arg(percorso(m_o.ingresso));
        // The closing order matters: the total enters the buffer, the last block leaves it, and
        // only then completa makes a file replace the earlier one. Completing sooner would publish
        // a file without its end.
        m_scrittore->totale(m_totale);
        if (auto errore = scarica())
            return errore;
        if (auto errore = m_destinazione->completa()) {
            if (m_o.uscita.isEmpty())
                return QStringLiteral("scrittura dello standard output non riuscita: %1").arg(*errore);
            return QStringLiteral("impossibile scrivere '%1': %2").arg(percorso(m_o.uscita), *errore);
        }
        return std::nullopt;
    }

    // Reached only when the output is complete. Rows with errors change the exit status and add a
    // message, but the results stay.
    int concludi()
    {
        const qint64 errori = m_totale.errori();
        if (errori == 0)
            return TutteCalcolate;
        // arg fills the lowest placeholder left. The plural form has taken its count as %1 and the
        // singular has no %1, so the last arg lands on %2 in both: 3 errors in 20 rows give '3
        // righe su 20'.
        messaggio((errori == 1 ? QStringLiteral("1 riga su %2 con errore (vedi la colonna errore)")
                               : QStringLiteral("%1 righe su %2 con errore (vedi la colonna errore)").arg(errori))
                      .arg(m_totale.righe()));
        return RigheConErrore;
    }

    // Members are destroyed in reverse order, so the reader goes before the devices it reads,
    // Riferimento before its connection and the writer before the buffer. Keep that order when
    // adding one.
    const Opzioni &m_o;
    QIODevice &m_stdout;
    QIODevice &m_stderr;
    QIODevice &m_stdin;
    const QString m_database;
    QFile m_file;
    QByteArray m_righeProgetto; // a project's surfaces as CSV rows
    QBuffer m_progetto;
    std::optional<progetto::Edificio> m_edificio; // when the input is a project
    // Not owned: points to m_stdin, m_file or m_progetto.
    QIODevice *m_ingresso = nullptr;
    Protetti m_protetti;
    std::unique_ptr<csv::Lettore> m_lettore;
    Intestazione m_intestazione;
    std::unique_ptr<db::Connection> m_connessione;
    std::unique_ptr<Riferimento> m_riferimento;
    std::optional<db::Identita> m_identita; // with --pdf or --dettagli
    std::unique_ptr<CartellaReport> m_report;
    bool m_reportScritti = false;
    QString m_timbro;
    std::unique_ptr<Destinazione> m_destinazione;
    std::string m_buffer;
    std::unique_ptr<Scrittore> m_scrittore;
    Totale m_totale;
};

} // namespace

// Options and file may come in any order, because files are only collected here and counted at the
// end by controllaOpzioni. The first faulty option ends the reading.
Result<Opzioni> leggiOpzioni(const QStringList &argomenti)
{
    Opzioni opzioni;
    bool soloFile = false;
    QStringList file;
    for (qsizetype i = 0; i < argomenti.size(); ++i) {
        const QString &a = argomenti.at(i);
        // '-' alone counts as a file, standard input. After '--' everything does, so a file called
        // '-a.csv' can be given as '-- -a.csv'.
        if (soloFile || a == QLatin1String("-") || !a.startsWith(QLatin1Char('-'))) {
            file << a;
        } else if (a == QLatin1String("--")) {
            soloFile = true;
        } else if (auto errore = leggiOpzione(argomenti, i, opzioni)) {
            return *errore;
        }
    }
    return controllaOpzioni(std::move(opzioni), file);
}

// Works from the arguments alone. The answer matters because preparaReport refuses --pdf unless
// the application is a QGuiApplication. Faulty options, help and version give false, as no PDF is
// written for them.
bool chiedePdf(const QStringList &argomenti)
{
    const auto opzioni = leggiOpzioni(argomenti);
    return opzioni && opzioni->pdf && !opzioni->aiuto && !opzioni->versione;
}

// Builds the path without checking that the file exists; an empty argument means the folder of the
// running program.
QString databaseInstallato(const QString &cartellaProgramma)
{
    // Found from the program, as the window finds it: share/kelvaro beside the program's bin folder,
    // wherever the tree was installed.
    const QString programma = cartellaProgramma.isEmpty() ? QCoreApplication::applicationDirPath() : cartellaProgramma;
    // Without a program folder to start from, the data folder fixed at build time is used.
    if (programma.isEmpty())
        return QStringLiteral(KELVARO_DATA_DIR "/data.sqlite");
    return QDir::cleanPath(QDir(programma).filePath(QStringLiteral(KELVARO_DATA_FROM_BINDIR "/data.sqlite")));
}

// The order is --database, the working folder, the installed file. A path from --database is
// returned unchecked, so a wrong one fails on opening instead of being replaced by another
// database. When neither default exists, the working folder's path comes back and apriDatabase
// reports it.
QString databaseDaUsare(const Opzioni &opzioni)
{
    if (opzioni.database)
        return *opzioni.database;
    if (!QFileInfo::exists(db::kReferencePath) && QFileInfo::exists(databaseInstallato()))
        return databaseInstallato();
    return db::kReferencePath;
}

QString testoVersione()
{
    return kProgramma + QStringLiteral(" " KELVARO_VERSION "\n");
}

// Limits, column names, defaults and exit states are written out by hand here, so a change to the
// options, the checks or the columns needs the same change in this text.
QString testoAiuto()
{
    return QStringLiteral(
        "Uso: kelvaro-calcolo [opzioni] FILE.csv\n"
        "     kelvaro-calcolo [opzioni] PROGETTO.kelvaro\n"
        "\n"
        "Calcola il risparmio estivo delle schermature solari per molte superfici vetrate in una\n"
        "volta, una per riga del file CSV, con gli stessi dati e lo stesso calcolo della finestra\n"
        "di Kelvaro. Il file si legge una riga alla volta: può avere milioni di righe.\n"
        "\n"
        "Al posto del CSV si può dare un progetto della finestra (FILE.kelvaro): le sue superfici\n"
        "si calcolano come le righe di un CSV con le stesse colonne.\n"
        "\n"
        "Il file CSV (UTF-8) ha una riga di intestazione; il separatore (virgola o punto e virgola)\n"
        "si riconosce dall'intestazione e i decimali si scrivono con il punto o con la virgola\n"
        "(con il separatore virgola, un numero con la virgola va tra virgolette: \"2,5\").\n"
        "Ogni riga ha tanti campi quanti l'intestazione. Le colonne possono stare in qualsiasi ordine:\n"
        "  provincia      sigla della provincia (es. MI)\n"
        "  tipo_vetro     uno dei quattro tipi di vetro dell'elenco della finestra\n"
        "  esposizione    SUD, SUD-EST, SUD-OVEST, EST, OVEST oppure P-ORIZZONTALE; per NORD e per\n"
        "                 ogni altra esposizione il metodo non prevede alcun risparmio e la riga\n"
        "                 riceve un errore\n"
        "  inclinazione   90.00 (verticale), 0.00 (solo P-ORIZZONTALE) oppure da 15 a 75\n"
        "  superficie     superficie del solo vetro in m², maggiore di 0 e al massimo 100\n"
        "  eer            EER o GUE dell'impianto, da 0.6 a 8\n"
        "  gtot           fattore di trasmissione solare totale, maggiore di 0 e al massimo 0.7\n"
        "  nome           facoltativo: un nome della finestra, riportato in uscita\n"
        "Al posto di gtot si può stimarlo come fanno le finestre delle schermature:\n"
        "  schermatura    parallela, inclinata oppure orizzontale (le ultime due solo con\n"
        "                 inclinazione 90.00)\n"
        "  opacita        opacità dello schermo (es. Opaco, Trasparente medio)\n"
        "  colore         solo per la parallela (bianco, pastello, scuro, nero)\n"
        "  posizione      solo per la parallela (es. Esterna, Interna)\n"
        "  tau_e rho_e    solo per la parallela, al posto di opacita e colore: trasmittanza e\n"
        "                 riflettanza solare del tessuto dalla sua scheda tecnica, da 0 a 1; il\n"
        "                 metodo semplificato vale per tau_e da 0 a 0.5 e rho_e da 0.1 a 0.8\n"
        "Aggetti e ostruzioni (facoltativi, solo per una superficie verticale, inclinazione 90.00),\n"
        "come nella finestra: l'angolo caratteristico oppure i due cateti misurati dal baricentro\n"
        "del vetro (h opposto, d adiacente, in m, maggiori di 0 e al massimo 1000); i fattori\n"
        "mensili si leggono nel database come fa la finestra:\n"
        "  angolo_aggoriz oppure h_aggoriz e d_aggoriz   aggetto orizzontale, angolo da 0 a 60\n"
        "  angolo_aggvert oppure h_aggvert e d_aggvert   aggetto verticale, angolo da 0 a 60\n"
        "  lato_aggvert   il lato in cui sta l'aggetto verticale: EST o OVEST per SUD, NORD o\n"
        "                 SUD per EST e OVEST, NORD-EST o SUD-OVEST per SUD-EST, NORD-OVEST o\n"
        "                 SUD-EST per SUD-OVEST\n"
        "  angolo_ostr oppure h_ostr e d_ostr            ostruzione esterna, angolo da 0 a 40\n"
        "oppure, per ciascun elemento, i suoi tre fattori letti dalle tabelle (non entrambi):\n"
        "  fobh_giu fobh_lug fobh_ago fobv_giu fobv_lug fobv_ago fobo_giu fobo_lug fobo_ago\n"
        "                 fattori di ombreggiatura di aggetto orizzontale, aggetto verticale e\n"
        "                 ostruzione, da 0 a 1 (se mancano, 1.00)\n"
        "Ogni numero ha al massimo due decimali, come nei campi della finestra.\n"
        "\n"
        "In uscita ogni riga riporta i dati letti (i fattori usati, e l'angolo ricavato dai\n"
        "cateti), il gtot usato, riduzione_apporto_kwh (riduzione dell'apporto termico solare,\n"
        "kWh/anno), risparmio_kwh (risparmio di energia primaria non rinnovabile, kWh/anno),\n"
        "arrotondati come nella finestra, e la colonna errore; l'ultima riga, TOTALE, somma i\n"
        "valori arrotondati delle righe calcolate. Una riga con un errore non ferma le altre.\n"
        "Il CSV in uscita usa il separatore dell'ingresso; con il punto e virgola scrive i decimali\n"
        "con la virgola, come li apre un foglio di calcolo italiano. Un testo che inizia con =, +,\n"
        "-, @ è preceduto da un apostrofo, perché il foglio di calcolo non lo esegua come formula.\n"
        "\n"
        "Opzioni:\n"
        "  -o, --output FILE    scrive in FILE invece che sullo standard output (\"-\"); il file\n"
        "                       compare solo a calcolo finito, mai sul file di ingresso né sul\n"
        "                       database\n"
        "  --json               uscita JSON invece di CSV\n"
        "  --dettagli           con --json: per ogni riga i termini di ogni mese (irradiazione,\n"
        "                       Rm, f_sh, F, F_w, F_sh,ob, apporti con e senza schermatura), e il\n"
        "                       database usato (percorso, dimensione, modifica, SHA-256)\n"
        "  --decimali punto|virgola\n"
        "                       il separatore decimale dei numeri del CSV in uscita (predefinito:\n"
        "                       virgola se l'ingresso usa il punto e virgola, altrimenti punto)\n"
        "  --database PERCORSO  il database di riferimento (predefinito: data.sqlite nella\n"
        "                       cartella di lavoro, come la finestra, altrimenti quello installato)\n"
        "  --report CARTELLA    scrive nella CARTELLA la dichiarazione di ogni riga calcolata,\n"
        "                       report_Schermatura_riga_N_NOME.txt (N è la riga del file CSV,\n"
        "                       NOME il nome della riga); una cartella che contiene già dei report\n"
        "                       non si usa\n"
        "  --pdf                con --report: scrive accanto a ogni report il suo PDF (A4, le\n"
        "                       stesse righe, il database usato a piè di pagina; per un progetto\n"
        "                       l'intestazione con edificio, committente, tecnico e superficie)\n"
        "  --sostituisci-report con --report: toglie prima i report già presenti nella cartella\n"
        "  -h, --help           mostra questo aiuto\n"
        "  --version            mostra la versione\n"
        "Il file \"-\" è lo standard input.\n"
        "\n"
        "Stato di uscita: 0 tutte le righe calcolate, 1 almeno una riga con errore, 2 nessun\n"
        "calcolo (opzioni, file, intestazione o database non validi, nessuna riga dopo\n"
        "l'intestazione, scrittura non riuscita).\n"
        "\n"
        "Esempio:\n"
        "  kelvaro-calcolo --output risultati.csv finestre.csv\n"
        "con finestre.csv:\n"
        "  provincia;tipo_vetro;esposizione;inclinazione;superficie;eer;gtot\n"
        "  MI;Vetro doppio chiaro;SUD;90.00;2,40;3,10;0,35\n"
        "  RM;Vetro singolo chiaro;OVEST;90.00;1,80;2,80;0,30\n");
}

// The value returned is the exit status in every case. Faulty options end here, before an
// Esecuzione exists and any input is opened.
int esegui(const QStringList &argomenti, QIODevice &standardOutput, QIODevice &standardError, QIODevice &standardInput)
{
    auto opzioni = leggiOpzioni(argomenti);
    if (!opzioni) {
        standardError.write((kProgramma + QStringLiteral(": ") + opzioni.error().detail
                             + QStringLiteral("\nUsa --help per l'elenco delle opzioni.\n"))
                                .toUtf8());
        return Fallita;
    }
    if (opzioni->aiuto || opzioni->versione) {
        const QByteArray testo = (opzioni->aiuto ? testoAiuto() : testoVersione()).toUtf8();
        // A failed write of the help is a failure too, so the status does not claim success when
        // the text did not arrive.
        if (auto errore = writeAll(standardOutput, testo)) {
            standardError.write(
                (kProgramma + QStringLiteral(": scrittura dello standard output non riuscita: %1\n").arg(*errore))
                    .toUtf8());
            return Fallita;
        }
        return TutteCalcolate;
    }
    Esecuzione esecuzione(*opzioni, standardOutput, standardError, standardInput);
    return esecuzione.avvia();
}

} // namespace kelvaro::batch
