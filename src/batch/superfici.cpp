/*
 * Turns surfaces into CSV rows and back, and computes them by passing each one through the reader
 * of CSV rows. For a calculation, each surface gets a header of its own, its values go through
 * LettoreRiga into a Riga, and calcolaRiga fills the outcome, which risultati reduces to what a
 * project keeps. For a file, all the surfaces share one header made by colonneDi, and
 * superficiDaCsv goes the opposite way.
 */
#include "superfici.h"

#include "csv.h"
#include "testi.h"

#include <QBuffer>

namespace kelvaro::batch {

namespace {

// The names of a surface's fields, the known columns first in the output's order.
QStringList colonneDi(const QList<progetto::Superficie> &superfici)
{
    QStringList usate;
    for (const progetto::Superficie &s : superfici) {
        for (const progetto::Campo &c : s.campi) {
            if (!usate.contains(c.nome))
                usate << c.nome;
        }
    }
    QStringList ordinate;
    for (const QString &nome : nomiColonne()) {
        if (usate.contains(nome))
            ordinate << nome;
    }
    // Names that are no known column follow in the order in which the surfaces first used them, so
    // nothing a surface holds is lost from the table.
    for (const QString &nome : usate) {
        if (!ordinate.contains(nome))
            ordinate << nome;
    }
    return ordinate;
}

// The header of the columns a surface has, as a file would hold it; a surface that names no
// required column still gets one for each, empty, so that its error is that of a row.
csv::Record intestazioneDi(const progetto::Superficie &superficie)
{
    csv::Record header;
    header.line = 1;
    QStringList nomi = colonneDi({superficie});
    for (const Colonna c : {Colonna::Provincia, Colonna::TipoVetro, Colonna::Esposizione, Colonna::Inclinazione,
                            Colonna::Superficie, Colonna::Eer}) {
        if (!nomi.contains(nomeColonna(c)))
            nomi << nomeColonna(c);
    }
    // Either of the two columns is enough: a surface with only a schermatura gets no gtot column,
    // and one with neither gets an empty gtot.
    if (!nomi.contains(nomeColonna(Colonna::Gtot)) && !nomi.contains(nomeColonna(Colonna::Schermatura)))
        nomi << nomeColonna(Colonna::Gtot);
    header.fields = nomi;
    return header;
}

} // namespace

Result<QList<EsitoRiga>> calcolaSuperfici(const QList<progetto::Superficie> &superfici, const QString &database)
{
    auto connessione = db::openReference(database);
    if (!connessione)
        return connessione.error();
    auto riferimento = Riferimento::leggi(*connessione);
    if (!riferimento)
        return riferimento.error();

    QList<EsitoRiga> esiti;
    esiti.reserve(superfici.size());
    for (qsizetype i = 0; i < superfici.size(); ++i) {
        const progetto::Superficie &s = superfici.at(i);
        const csv::Record header = intestazioneDi(s);
        EsitoRiga esito;
        esito.riga = int(i + 1);
        auto intestazione = leggiIntestazione(header);
        if (!intestazione) {
            // Only this surface fails. Its outcome is still appended, so the list keeps one entry
            // per surface, in the same order.
            esito.errore = intestazione.error().detail;
            esiti.append(std::move(esito));
            continue;
        }
        // A new Riga for each surface, so that no value of the one before can remain. The reader
        // writes into it, and calcolaRiga may read it only after consegna has delivered the
        // values.
        Riga riga;
        LettoreRiga lettore(*intestazione, riga);
        QStringList valori;
        for (const QString &nome : header.fields)
            valori << s.valore(nome);
        csv::consegna(lettore, int(i + 1), valori);
        calcolaRiga(riga, *intestazione, *riferimento, esito);
        // Set once more because calcolaRiga is given the whole outcome to fill: the number must be
        // the surface's position, counted from 1.
        esito.riga = int(i + 1);
        esiti.append(std::move(esito));
    }
    return esiti;
}

progetto::Risultati risultati(const EsitoRiga &esito)
{
    progetto::Risultati r;
    // The return comes before risultato is dereferenced: only a row that is ok has to have one.
    if (!esito.ok()) {
        r.errore = esito.errore;
        return r;
    }
    r.gtotUsato = esito.form ? esito.form->gtot : QString();
    r.riduzione = esito.risultato->reductionText;
    r.risparmio = esito.risultato->savingText;
    return r;
}

csv::Table tabellaDaSuperfici(const QList<progetto::Superficie> &superfici)
{
    csv::Table tabella;
    tabella.separator = QLatin1Char(';');
    tabella.header.line = 1;
    tabella.header.fields = colonneDi(superfici);
    for (qsizetype i = 0; i < superfici.size(); ++i) {
        csv::Record record;
        record.line = int(i + 2);
        // One field for each header column, in header order, keeps the records aligned even when
        // the surfaces use different columns.
        for (const QString &nome : std::as_const(tabella.header.fields))
            record.fields << superfici.at(i).valore(nome);
        tabella.records.append(std::move(record));
    }
    return tabella;
}

Result<QList<progetto::Superficie>> superficiDaCsv(const QByteArray &testo)
{
    auto tabella = csv::parse(testo);
    if (!tabella)
        return tabella.error();
    // The header must be one kelvaro-calcolo takes.
    if (auto intestazione = leggiIntestazione(tabella->header); !intestazione)
        return intestazione.error();
    QList<progetto::Superficie> superfici;
    for (const csv::Record &record : std::as_const(tabella->records)) {
        progetto::Superficie s;
        // Both lengths bound the loop: a short row leaves its last columns unset, and fields
        // beyond the header are ignored.
        for (qsizetype f = 0; f < tabella->header.fields.size() && f < record.fields.size(); ++f) {
            const QString nome = tabella->header.fields.at(f).trimmed();
            const QString valore = record.fields.at(f).trimmed();
            if (nome.isEmpty() || valore.isEmpty())
                continue;
            const auto colonna = colonnaDaNome(nome);
            // A known column is stored under the spelling of nomeColonna, because colonneDi
            // compares names exactly; an unknown one keeps its own, trimmed.
            s.imposta(colonna ? nomeColonna(*colonna) : nome, valore);
        }
        // A row with only blank values still becomes a surface, so that positions go on matching
        // the rows of the file.
        superfici.append(std::move(s));
    }
    return superfici;
}

QByteArray csvDaSuperfici(const QList<progetto::Superficie> &superfici)
{
    const csv::Table tabella = tabellaDaSuperfici(superfici);
    QString testo = csv::line(tabella.header.fields, tabella.separator, false);
    for (const csv::Record &record : tabella.records)
        testo += csv::line(record.fields, tabella.separator, false);
    return testo.toUtf8();
}

QString nomeFileSuperficie(int posizione, const QString &nome)
{
    // Position 3 with the name "Sala Nord" gives report_Schermatura_3_Sala_Nord.txt; with no
    // usable name it is report_Schermatura_3.txt.
    const QString parte = nomePerFile(nome);
    return QStringLiteral("report_Schermatura_%1%2.txt")
        .arg(posizione)
        .arg(parte.isEmpty() ? QString() : QLatin1Char('_') + parte);
}

} // namespace kelvaro::batch
