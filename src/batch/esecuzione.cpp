#include "esecuzione.h"

#include "csv.h"
#include "database.h"
#include "lotto.h"
#include "reportfile.h"
#include "report.h"
#include "uscita.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace kelvaro::batch {

namespace {

const QString kProgramma = QStringLiteral("kelvaro-calcolo");

// Two names of one file, links included; a file that does not exist is no other file.
bool stessoFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty() || a == QLatin1String("-") || b == QLatin1String("-"))
        return false;
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The whole file or nothing: a failed write leaves what was there before.
std::optional<QString> scriviFile(const QString &percorso, const QByteArray &bytes)
{
    return writeFileWhole(percorso, bytes, false);
}

Result<QString> valore(const QStringList &argomenti, qsizetype &i, const QString &nome, const QString &inLinea)
{
    if (!inLinea.isNull()) {
        if (inLinea.isEmpty())
            return makeError(ErrorKind::Input, QStringLiteral("l'opzione %1 vuole un valore").arg(nome));
        return inLinea;
    }
    if (i + 1 >= argomenti.size() || argomenti.at(i + 1).isEmpty())
        return makeError(ErrorKind::Input, QStringLiteral("l'opzione %1 vuole un valore").arg(nome));
    return argomenti.at(++i);
}

} // namespace

Result<Opzioni> leggiOpzioni(const QStringList &argomenti)
{
    Opzioni opzioni;
    bool soloFile = false;
    QStringList file;
    for (qsizetype i = 0; i < argomenti.size(); ++i) {
        const QString &a = argomenti.at(i);
        if (soloFile || a == QLatin1String("-") || !a.startsWith(QLatin1Char('-'))) {
            file << a;
            continue;
        }
        if (a == QLatin1String("--")) {
            soloFile = true;
            continue;
        }
        QString nome = a;
        QString inLinea;
        if (const qsizetype uguale = a.indexOf(QLatin1Char('=')); a.startsWith(QLatin1String("--")) && uguale > 0) {
            nome = a.left(uguale);
            inLinea = a.mid(uguale + 1);
            if (inLinea.isNull())
                inLinea = QLatin1String("");
        }
        const auto senzaValore = [&]() -> std::optional<Error> {
            if (!inLinea.isNull())
                return makeError(ErrorKind::Input, QStringLiteral("l'opzione %1 non vuole un valore").arg(nome));
            return std::nullopt;
        };
        if (nome == QLatin1String("-h") || nome == QLatin1String("--help") || nome == QLatin1String("--aiuto")) {
            if (auto e = senzaValore())
                return *e;
            opzioni.aiuto = true;
        } else if (nome == QLatin1String("--json")) {
            if (auto e = senzaValore())
                return *e;
            opzioni.json = true;
        } else if (nome == QLatin1String("--dettagli")) {
            if (auto e = senzaValore())
                return *e;
            opzioni.dettagli = true;
        } else if (nome == QLatin1String("-o") || nome == QLatin1String("--output")) {
            auto v = valore(argomenti, i, nome, inLinea);
            if (!v)
                return v.error();
            opzioni.uscita = *v;
        } else if (nome == QLatin1String("--database")) {
            auto v = valore(argomenti, i, nome, inLinea);
            if (!v)
                return v.error();
            opzioni.database = *v;
        } else if (nome == QLatin1String("--report")) {
            auto v = valore(argomenti, i, nome, inLinea);
            if (!v)
                return v.error();
            opzioni.cartellaReport = *v;
        } else {
            return makeError(ErrorKind::Input, QStringLiteral("opzione sconosciuta '%1'").arg(a));
        }
    }
    if (opzioni.aiuto)
        return opzioni;
    if (file.isEmpty())
        return makeError(ErrorKind::Input, QStringLiteral("manca il file CSV da calcolare"));
    if (file.size() > 1)
        return makeError(ErrorKind::Input, QStringLiteral("un solo file CSV per volta (ricevuti: %1)")
                                               .arg(file.join(QStringLiteral(", "))));
    opzioni.ingresso = file.first();
    if (opzioni.dettagli && !opzioni.json)
        return makeError(ErrorKind::Input, QStringLiteral("--dettagli vale solo con l'uscita JSON (--json)"));
    return opzioni;
}

QString testoAiuto()
{
    return QStringLiteral(
        "Uso: kelvaro-calcolo [opzioni] FILE.csv\n"
        "\n"
        "Calcola il risparmio estivo delle schermature solari per molte superfici vetrate in una\n"
        "volta, una per riga del file CSV, con gli stessi dati e lo stesso calcolo della finestra\n"
        "di Kelvaro.\n"
        "\n"
        "Il file CSV (UTF-8) ha una riga di intestazione; il separatore (virgola o punto e virgola)\n"
        "si riconosce dall'intestazione e i decimali si scrivono con il punto o con la virgola\n"
        "(con il separatore virgola, un numero con la virgola va tra virgolette: \"2,5\").\n"
        "Le colonne possono stare in qualsiasi ordine:\n"
        "  provincia      sigla della provincia (es. MI)\n"
        "  tipo_vetro     uno dei quattro tipi di vetro dell'elenco della finestra\n"
        "  esposizione    SUD, SUD-EST, SUD-OVEST, EST, OVEST oppure P-ORIZZONTALE; per NORD e per\n"
        "                 ogni altra esposizione il metodo non prevede alcun risparmio e la riga\n"
        "                 riceve un errore\n"
        "  inclinazione   90.00 (verticale), 0.00 (solo P-ORIZZONTALE) oppure da 15 a 75\n"
        "  superficie     superficie del solo vetro in m², maggiore di 0 e al massimo 100\n"
        "  eer            EER o GUE dell'impianto, da 0.6 a 8\n"
        "  gtot           fattore di trasmissione solare totale, maggiore di 0 e al massimo 0.7\n"
        "  fobh_giu fobh_lug fobh_ago fobv_giu fobv_lug fobv_ago fobo_giu fobo_lug fobo_ago\n"
        "                 facoltativi: fattori di ombreggiatura di aggetto orizzontale, aggetto\n"
        "                 verticale e ostruzione, da 0 a 1 (se mancano, 1.00); diversi da 1.00\n"
        "                 solo per una superficie verticale\n"
        "  nome           facoltativo: un nome della finestra, riportato in uscita\n"
        "Al posto di gtot si può stimarlo come fanno le finestre delle schermature:\n"
        "  schermatura    parallela, inclinata oppure orizzontale (le ultime due solo con\n"
        "                 inclinazione 90.00)\n"
        "  opacita        opacità dello schermo (es. Opaco, Trasparente medio)\n"
        "  colore         solo per la parallela (bianco, pastello, scuro, nero)\n"
        "  posizione      solo per la parallela (es. Esterna, Interna)\n"
        "Ogni numero ha al massimo due decimali, come nei campi della finestra.\n"
        "\n"
        "In uscita ogni riga riporta i dati letti, il gtot usato, riduzione_apporto_kwh (riduzione\n"
        "dell'apporto termico solare, kWh/anno), risparmio_kwh (risparmio di energia primaria non\n"
        "rinnovabile, kWh/anno), arrotondati come nella finestra, e la colonna errore; l'ultima\n"
        "riga, TOTALE, somma i valori arrotondati delle righe calcolate. Una riga con un errore\n"
        "non ferma le altre.\n"
        "\n"
        "Opzioni:\n"
        "  -o, --output FILE    scrive in FILE invece che sullo standard output (mai sul file di\n"
        "                       ingresso né sul database)\n"
        "  --json               uscita JSON invece di CSV\n"
        "  --dettagli           con --json: per ogni riga i termini di ogni mese (irradiazione,\n"
        "                       Rm, f_sh, F, F_w, F_sh,ob, apporti con e senza schermatura)\n"
        "  --database PERCORSO  il database di riferimento (predefinito: data.sqlite nella\n"
        "                       cartella di lavoro, come la finestra)\n"
        "  --report CARTELLA    scrive nella CARTELLA la dichiarazione di ogni riga calcolata,\n"
        "                       report_Schermatura_riga_N.txt (N è la riga del file CSV),\n"
        "                       sostituendo un report con lo stesso nome\n"
        "  -h, --help           mostra questo aiuto\n"
        "Il file \"-\" è lo standard input.\n"
        "\n"
        "Stato di uscita: 0 tutte le righe calcolate, 1 almeno una riga con errore, 2 nessun\n"
        "calcolo (opzioni, file, intestazione o database non validi, scrittura non riuscita).\n"
        "\n"
        "Esempio:\n"
        "  kelvaro-calcolo --output risultati.csv finestre.csv\n"
        "con finestre.csv:\n"
        "  provincia;tipo_vetro;esposizione;inclinazione;superficie;eer;gtot\n"
        "  MI;Vetro doppio chiaro;SUD;90.00;2,40;3,10;0,35\n"
        "  RM;Vetro singolo chiaro;OVEST;90.00;1,80;2,80;0,30\n");
}

int esegui(const QStringList &argomenti, QIODevice &standardOutput, QIODevice &standardError,
           QIODevice &standardInput)
{
    const auto errore = [&](const QString &testo) {
        standardError.write((kProgramma + QStringLiteral(": ") + testo + QLatin1Char('\n')).toUtf8());
    };

    auto opzioni = leggiOpzioni(argomenti);
    if (!opzioni) {
        errore(opzioni.error().detail + QStringLiteral("\nUsa --help per l'elenco delle opzioni."));
        return Fallita;
    }
    if (opzioni->aiuto) {
        standardOutput.write(testoAiuto().toUtf8());
        return TutteCalcolate;
    }

    const Opzioni &o = *opzioni;
    if (!o.uscita.isEmpty() && stessoFile(o.uscita, o.ingresso)) {
        errore(QStringLiteral("il file di uscita '%1' è il file di ingresso: non lo sovrascrivo").arg(o.uscita));
        return Fallita;
    }
    if (!o.uscita.isEmpty() && stessoFile(o.uscita, o.database)) {
        errore(QStringLiteral("il file di uscita '%1' è il database: non lo sovrascrivo").arg(o.uscita));
        return Fallita;
    }

    QByteArray bytes;
    if (o.ingresso == QLatin1String("-")) {
        bytes = standardInput.readAll();
    } else {
        QFile file(o.ingresso);
        if (!file.open(QIODevice::ReadOnly)) {
            errore(QStringLiteral("impossibile leggere '%1': %2").arg(o.ingresso, file.errorString()));
            return Fallita;
        }
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            errore(QStringLiteral("impossibile leggere '%1': %2").arg(o.ingresso, file.errorString()));
            return Fallita;
        }
    }

    auto tabella = csv::parse(bytes);
    if (!tabella) {
        errore(QStringLiteral("%1: %2").arg(o.ingresso, tabella.error().detail));
        return Fallita;
    }
    if (auto intestazione = leggiIntestazione(tabella->header); !intestazione) {
        errore(QStringLiteral("%1: %2").arg(o.ingresso, intestazione.error().detail));
        return Fallita;
    }

    auto connessione = db::openReference(o.database);
    if (!connessione) {
        errore(connessione.error().detail);
        return Fallita;
    }
    auto riferimento = Riferimento::leggi(*connessione);
    if (!riferimento) {
        errore(riferimento.error().detail);
        return Fallita;
    }
    auto lotto = calcolaLotto(*tabella, *riferimento);
    if (!lotto) {
        errore(QStringLiteral("%1: %2").arg(o.ingresso, lotto.error().detail));
        return Fallita;
    }

    const QByteArray uscita = o.json ? scriviJson(*lotto, o.dettagli)
                                     : scriviCsv(*lotto, {tabella->separator, tabella->byteOrderMark, tabella->crlf});
    if (o.uscita.isEmpty()) {
        if (auto e = writeAll(standardOutput, uscita)) {
            errore(QStringLiteral("scrittura dello standard output non riuscita: %1").arg(*e));
            return Fallita;
        }
    } else if (auto e = scriviFile(o.uscita, uscita)) {
        errore(QStringLiteral("impossibile scrivere '%1': %2").arg(o.uscita, *e));
        return Fallita;
    }

    if (!o.cartellaReport.isEmpty()) {
        if (!QDir().mkpath(o.cartellaReport)) {
            errore(QStringLiteral("impossibile creare la cartella dei report '%1'").arg(o.cartellaReport));
            return Fallita;
        }
        const report::Clock &orologio = report::reportClock();
        const report::TimeStamp stamp = report::timeStampAt(orologio.now(), orologio.zoneId);
        if (!stamp.trace.isEmpty())
            standardError.write((stamp.trace + QLatin1Char('\n')).toUtf8());
        const QDir cartella(o.cartellaReport);
        for (const EsitoRiga &esito : lotto->righe) {
            if (!esito.ok())
                continue;
            const QString percorso = cartella.filePath(nomeReport(esito));
            if (stessoFile(percorso, o.ingresso) || stessoFile(percorso, o.database)
                || (!o.uscita.isEmpty() && stessoFile(percorso, o.uscita))) {
                errore(QStringLiteral("il report '%1' sostituirebbe un file letto o scritto da questo calcolo: "
                                      "non lo scrivo").arg(percorso));
                return Fallita;
            }
            if (auto e = scriviFile(percorso, reportRiga(esito, stamp.text).toUtf8())) {
                errore(QStringLiteral("impossibile scrivere '%1': %2").arg(percorso, *e));
                return Fallita;
            }
        }
    }

    if (lotto->errori > 0) {
        errore((lotto->errori == 1 ? QStringLiteral("1 riga su %2 con errore (vedi la colonna errore)")
                                   : QStringLiteral("%1 righe su %2 con errore (vedi la colonna errore)").arg(lotto->errori))
                   .arg(lotto->righe.size()));
        return RigheConErrore;
    }
    return TutteCalcolate;
}

} // namespace kelvaro::batch
