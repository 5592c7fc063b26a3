#include "lotto.h"

#include "campi.h"
#include "liste.h"
#include "numbers.h"

#include <QRegularExpression>

#include <limits>
#include <utility>

namespace kelvaro::batch {

namespace {

const QStringList kNomiColonne = {
    QStringLiteral("nome"),        QStringLiteral("provincia"),  QStringLiteral("tipo_vetro"),
    QStringLiteral("esposizione"), QStringLiteral("inclinazione"), QStringLiteral("superficie"),
    QStringLiteral("eer"),         QStringLiteral("gtot"),       QStringLiteral("schermatura"),
    QStringLiteral("opacita"),     QStringLiteral("colore"),     QStringLiteral("posizione"),
    QStringLiteral("fobh_giu"),    QStringLiteral("fobh_lug"),   QStringLiteral("fobh_ago"),
    QStringLiteral("fobv_giu"),    QStringLiteral("fobv_lug"),   QStringLiteral("fobv_ago"),
    QStringLiteral("fobo_giu"),    QStringLiteral("fobo_lug"),   QStringLiteral("fobo_ago"),
};

constexpr std::array<Colonna, 6> kObbligatorie = {Colonna::Provincia, Colonna::TipoVetro, Colonna::Esposizione,
                                                  Colonna::Inclinazione, Colonna::Superficie, Colonna::Eer};

const QString kUnoVirgolaZero = QStringLiteral("1.00");

bool fattore(Colonna c)
{
    return int(c) >= int(Colonna::FobhGiu);
}

// The first entry equal to the text, case aside; the placeholder is no choice.
int trova(const QStringList &voci, const QString &testo)
{
    if (testo.compare(liste::kPlaceholder, Qt::CaseInsensitive) == 0)
        return -1;
    for (int i = 0; i < voci.size(); ++i) {
        if (voci.at(i).compare(testo, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString elencoLeggibile(const QStringList &voci)
{
    QStringList scelte;
    for (const QString &voce : voci) {
        if (voce != liste::kPlaceholder)
            scelte << voce;
    }
    return scelte.join(QStringLiteral(", "));
}

Result<QStringList> leggiElenco(const db::Connection &connection, const liste::ListSource &fonte)
{
    auto rows = connection.query(fonte.entriesQuery);
    if (!rows)
        return makeError(rows.error().kind, fonte.entriesError + QLatin1Char(' ') + rows.error().detail);
    QStringList voci;
    voci.reserve(rows->size());
    for (const db::Row &row : *rows)
        voci << (row.isEmpty() ? QString() : db::toText(row.first()));
    return voci;
}

// A box of the window as one line: its title, then its text.
QString testoErrore(const calcolo::Message &message)
{
    QString testo = message.title + QStringLiteral(": ") + message.text;
    testo.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return testo;
}

// A decimal number of the row, brought to the text the window's field would show.
struct Numero {
    double valore = 0.0;
    QString testo; // two decimals
};

class Controllo {
public:
    explicit Controllo(const EsitoRiga &esito) : m_esito(esito) {}

    const QString &valore(Colonna c) const { return m_esito.eco[std::size_t(c)]; }
    bool vuoto(Colonna c) const { return valore(c).isEmpty(); }

    void errore(Colonna c, const QString &testo) { m_errori << nomeColonna(c) + QStringLiteral(": ") + testo; }
    void errore(const QString &testo) { m_errori << testo; }
    bool ok() const { return m_errori.isEmpty(); }
    QString errori() const { return m_errori.join(QStringLiteral("; ")); }

    // A number with at most two decimals, point or comma; nothing (and an error) otherwise.
    std::optional<Numero> numero(Colonna c)
    {
        const QString &testo = valore(c);
        if (testo.isEmpty()) {
            errore(c, QStringLiteral("valore mancante"));
            return std::nullopt;
        }
        QString normale = testo;
        normale.replace(QLatin1Char(','), QLatin1Char('.'));
        const auto letto = parseDecimal(normale);
        if (!letto) {
            errore(c, QStringLiteral("'%1' non è un numero decimale").arg(testo));
            return std::nullopt;
        }
        const qsizetype punto = normale.indexOf(QLatin1Char('.'));
        if (punto >= 0 && normale.size() - punto - 1 > 2) {
            errore(c, QStringLiteral("'%1' ha più di due decimali").arg(testo));
            return std::nullopt;
        }
        return Numero{*letto, formatFixed2(*letto)};
    }

    // A number in the range of the window's field of the same input.
    std::optional<Numero> numeroIn(Colonna c, const DecimalRange &intervallo)
    {
        auto n = numero(c);
        if (!n)
            return std::nullopt;
        if (!intervallo.contains(n->valore)) {
            errore(c, QStringLiteral("il valore deve essere ") + campi::descrizioneIntervallo(intervallo));
            return std::nullopt;
        }
        return n;
    }

    // An entry of a list of the database, written as the list writes it.
    std::optional<QString> voce(Colonna c, const QStringList &voci, const QString &nonTrovata)
    {
        const QString &testo = valore(c);
        if (testo.isEmpty()) {
            errore(c, QStringLiteral("valore mancante"));
            return std::nullopt;
        }
        const int i = trova(voci, testo);
        if (i < 0) {
            errore(c, nonTrovata.contains(QLatin1String("%2")) ? nonTrovata.arg(testo, elencoLeggibile(voci))
                                                               : nonTrovata.arg(testo));
            return std::nullopt;
        }
        return voci.at(i);
    }

private:
    const EsitoRiga &m_esito;
    QStringList m_errori;
};

// The canonical entry of a screen list, or an error in the row.
std::optional<QString> voceSchermo(Controllo &controllo, Colonna c, Riferimento &riferimento,
                                   Riferimento::Elenco elenco)
{
    const Result<QStringList> &voci = riferimento.elenco(elenco);
    if (!voci) {
        controllo.errore(c, voci.error().detail);
        return std::nullopt;
    }
    return controllo.voce(c, *voci, QStringLiteral("'%1' non è tra le scelte ammesse (%2)"));
}

// g_tot of the screen, as the dialog computes and shows it from the same glazing row.
Result<schermature::Stima> stimaGtot(schermature::Tipo tipo, const QString &tipoVetro, const QString &esposizione,
                                     const QString &opacita, const QString &colore, const QString &posizione,
                                     Riferimento &riferimento)
{
    const Error vetroMancante = makeError(ErrorKind::Index, schermature::kVetroNonRiconosciuto);
    if (tipo == schermature::Tipo::Parallela) {
        const auto &parametri = riferimento.parametriVetro();
        if (!parametri)
            return parametri.error();
        const auto vetro = schermature::vetroParallelo(*parametri, tipoVetro);
        if (!vetro)
            return vetroMancante;
        return schermature::stimaParallela(*vetro, opacita, colore, posizione);
    }
    const auto &valori = riferimento.valoriG();
    if (!valori)
        return valori.error();
    const auto g = schermature::gVetroFattore(*valori, tipoVetro);
    if (!g)
        return vetroMancante;
    return schermature::stimaFattore(tipo, *g, opacita, esposizione);
}

// Two decimals as a count of hundredths; nothing for another text.
std::optional<qint64> centesimi(const QString &testo)
{
    static const QRegularExpression forma(QStringLiteral("^(-?)(\\d+)\\.(\\d\\d)$"));
    const auto match = forma.match(testo);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 interi = match.captured(2).toLongLong(&ok);
    if (!ok || interi > (std::numeric_limits<qint64>::max() / 100) - 1)
        return std::nullopt;
    const qint64 valore = interi * 100 + match.captured(3).toLongLong();
    return match.captured(1).isEmpty() ? valore : -valore;
}

} // namespace

QString nomeColonna(Colonna colonna)
{
    return kNomiColonne.at(int(colonna));
}

std::optional<Colonna> colonnaDaNome(const QString &nome)
{
    QString chiave = nome.trimmed().toLower();
    if (chiave == QStringLiteral("opacità"))
        chiave = QStringLiteral("opacita");
    const qsizetype i = kNomiColonne.indexOf(chiave);
    if (i < 0)
        return std::nullopt;
    return Colonna(i);
}

Result<Intestazione> leggiIntestazione(const csv::Record &header)
{
    Intestazione intestazione;
    intestazione.posizione.fill(-1);
    intestazione.campi = int(header.fields.size());
    for (int i = 0; i < header.fields.size(); ++i) {
        const QString &nome = header.fields.at(i);
        if (nome.trimmed().isEmpty()) {
            intestazione.senzaNome << i;
            continue;
        }
        const auto colonna = colonnaDaNome(nome);
        if (!colonna)
            return makeError(ErrorKind::Input,
                             QStringLiteral("intestazione: colonna sconosciuta '%1' (colonne ammesse: %2)")
                                 .arg(nome.trimmed(), kNomiColonne.join(QStringLiteral(", "))));
        int &posizione = intestazione.posizione[std::size_t(*colonna)];
        if (posizione >= 0)
            return makeError(ErrorKind::Input,
                             QStringLiteral("intestazione: la colonna '%1' compare due volte").arg(nomeColonna(*colonna)));
        posizione = i;
    }
    for (const Colonna c : kObbligatorie) {
        if (intestazione.posizione[std::size_t(c)] < 0)
            return makeError(ErrorKind::Input,
                             QStringLiteral("intestazione: manca la colonna '%1'").arg(nomeColonna(c)));
    }
    if (intestazione.posizione[std::size_t(Colonna::Gtot)] < 0
        && intestazione.posizione[std::size_t(Colonna::Schermatura)] < 0)
        return makeError(ErrorKind::Input,
                         QStringLiteral("intestazione: manca la colonna 'gtot' (oppure 'schermatura' con i "
                                        "parametri dello schermo)"));
    return intestazione;
}

Result<Riferimento> Riferimento::leggi(const db::Connection &connection)
{
    Riferimento riferimento(connection);
    auto province = leggiElenco(connection, liste::province());
    if (!province)
        return province.error();
    auto tipiVetro = leggiElenco(connection, liste::tipoVetro());
    if (!tipiVetro)
        return tipiVetro.error();
    auto esposizioni = leggiElenco(connection, liste::esposizione());
    if (!esposizioni)
        return esposizioni.error();
    riferimento.m_province = std::move(province).value();
    riferimento.m_tipiVetro = std::move(tipiVetro).value();
    riferimento.m_esposizioni = std::move(esposizioni).value();
    return riferimento;
}

const Result<QStringList> &Riferimento::elenco(Elenco quale)
{
    auto found = m_elenchi.find(quale);
    if (found == m_elenchi.end()) {
        liste::ListSource fonte;
        switch (quale) {
        case Elenco::Opacita:
            fonte = liste::opacita();
            break;
        case Elenco::Colore:
            fonte = liste::colore();
            break;
        case Elenco::Posizione:
            fonte = liste::posizione();
            break;
        case Elenco::OpacitaInclinate:
            fonte = liste::opacitaInclinate();
            break;
        }
        found = m_elenchi.emplace(quale, leggiElenco(*m_connection, fonte)).first;
    }
    return found->second;
}

const Result<QList<schermature::ParametriVetro>> &Riferimento::parametriVetro()
{
    if (!m_parametriVetro)
        m_parametriVetro.emplace(schermature::leggiParametriVetro(*m_connection));
    return *m_parametriVetro;
}

const Result<QList<double>> &Riferimento::valoriG()
{
    if (!m_valoriG) {
        auto valori = schermature::leggiValoriG(*m_connection);
        if (!valori && valori.error().kind == ErrorKind::Database)
            valori = makeError(ErrorKind::Database, QStringLiteral("Errore nel recupero dati:\n%1").arg(valori.error().detail));
        m_valoriG.emplace(std::move(valori));
    }
    return *m_valoriG;
}

const Result<calcolo::Tables> &Riferimento::tabelle(const QString &provincia)
{
    auto found = m_tabelle.find(provincia);
    if (found == m_tabelle.end()) {
        ++m_lettureTabelle;
        found = m_tabelle.emplace(provincia, calcolo::readTables(*m_connection, provincia)).first;
    }
    return found->second;
}

namespace {

// The row's inputs, trimmed, with absent factors as "1.00"; the fields beyond the header and
// the values under unnamed columns are errors of the row.
void leggiCampi(const csv::Record &record, const Intestazione &intestazione, EsitoRiga &esito, Controllo &controllo)
{
    for (int c = 0; c < kColonne; ++c) {
        const int posizione = intestazione.posizione[std::size_t(c)];
        if (posizione >= 0 && posizione < record.fields.size())
            esito.eco[std::size_t(c)] = record.fields.at(posizione).trimmed();
        if (fattore(Colonna(c)) && esito.eco[std::size_t(c)].isEmpty())
            esito.eco[std::size_t(c)] = kUnoVirgolaZero;
    }
    for (const int posizione : intestazione.senzaNome) {
        if (posizione < record.fields.size() && !record.fields.at(posizione).trimmed().isEmpty()) {
            controllo.errore(QStringLiteral("un valore sta in una colonna senza nome nell'intestazione"));
            break;
        }
    }
    for (qsizetype i = intestazione.campi; i < record.fields.size(); ++i) {
        if (!record.fields.at(i).trimmed().isEmpty()) {
            controllo.errore(QStringLiteral("la riga ha %1 campi, l'intestazione %2")
                                 .arg(record.fields.size()).arg(intestazione.campi));
            break;
        }
    }
}

// Province, glazing and exposure, as the lists of the window write them; the exposure, if known.
std::optional<QString> leggiScelte(Controllo &controllo, Riferimento &riferimento, calcolo::Form &form)
{
    if (const auto provincia = controllo.voce(Colonna::Provincia, riferimento.province(),
                                              QStringLiteral("sigla '%1' sconosciuta"))) {
        form.province = *provincia;
        form.provinceIndex = int(riferimento.province().indexOf(*provincia));
    }
    if (const auto vetro = controllo.voce(Colonna::TipoVetro, riferimento.tipiVetro(),
                                          QStringLiteral("'%1' non è un tipo di vetro dell'elenco (%2)"))) {
        form.glazing = *vetro;
        form.glazingIndex = int(riferimento.tipiVetro().indexOf(*vetro));
    }
    const auto esposizione = controllo.voce(Colonna::Esposizione, riferimento.esposizioni(),
                                            QStringLiteral("'%1' non è un'esposizione dell'elenco (%2)"));
    if (esposizione)
        form.exposure = *esposizione;
    return esposizione;
}

// The tilt goes with the exposure as in the form: flat for a horizontal surface, vertical or a
// typed 15 to 75 for any other. Whether the tilt was read.
bool leggiInclinazione(Controllo &controllo, const std::optional<QString> &esposizione, calcolo::Form &form)
{
    std::optional<Numero> inclinazione = controllo.numero(Colonna::Inclinazione);
    if (inclinazione && esposizione) {
        const bool orizzontale = *esposizione == liste::kHorizontalExposure;
        const QString &testo = inclinazione->testo;
        if (orizzontale && testo != liste::kHorizontalTilt) {
            controllo.errore(Colonna::Inclinazione,
                             QStringLiteral("per l'esposizione P-ORIZZONTALE deve essere 0.00"));
            inclinazione.reset();
        } else if (!orizzontale && testo == liste::kHorizontalTilt) {
            controllo.errore(Colonna::Inclinazione,
                             QStringLiteral("0.00 vale solo per l'esposizione P-ORIZZONTALE"));
            inclinazione.reset();
        } else if (!orizzontale && testo != liste::kVerticalTilt
                   && !campi::inclinazione().accettato.contains(inclinazione->valore)) {
            controllo.errore(Colonna::Inclinazione,
                             QStringLiteral("deve essere 90.00 oppure compresa tra 15 e 75"));
            inclinazione.reset();
        }
    }
    if (!inclinazione)
        return false;
    form.tilt = inclinazione->testo;
    form.inclined = form.tilt != liste::kVerticalTilt && form.tilt != liste::kHorizontalTilt;
    return true;
}

// Fixed shading elements can be declared on a vertical surface only, as in the form.
void leggiFattori(Controllo &controllo, bool inclinazioneLetta, bool verticale, calcolo::Form &form)
{
    std::array<std::array<QString, 3> *, 3> fattori = {&form.fobH, &form.fobV, &form.fobO};
    std::array<bool, 3> presenti = {false, false, false};
    for (int e = 0; e < 3; ++e) {
        for (int m = 0; m < 3; ++m) {
            const Colonna c = Colonna(int(Colonna::FobhGiu) + e * 3 + m);
            const auto f = controllo.numeroIn(c, campi::kFattoreOmbreggiatura);
            if (!f)
                continue;
            if (f->testo != kUnoVirgolaZero) {
                if (inclinazioneLetta && !verticale) {
                    controllo.errore(c, QStringLiteral("i fattori di ombreggiatura valgono solo per una superficie "
                                                       "verticale (inclinazione 90.00)"));
                    continue;
                }
                presenti[std::size_t(e)] = true;
            }
            (*fattori[std::size_t(e)])[std::size_t(m)] = f->testo;
        }
    }
    form.overhang = presenti[0];
    form.fin = presenti[1];
    form.obstruction = presenti[2];
    form.elementsPresent = form.overhang || form.fin || form.obstruction;
}

// What the screen columns of a row ask for: g_tot given, or a screen to estimate it from.
struct Schermo {
    std::optional<schermature::Tipo> tipo; // none: g_tot is given
    std::optional<QString> opacita, colore, posizione;
};

Schermo leggiSchermo(Controllo &controllo, Riferimento &riferimento, bool inclinazioneLetta, bool verticale,
                     calcolo::Form &form)
{
    Schermo schermo;
    const QString metodo = controllo.valore(Colonna::Schermatura).toLower();
    if (metodo.isEmpty()) {
        for (const Colonna c : {Colonna::Opacita, Colonna::Colore, Colonna::Posizione}) {
            if (!controllo.vuoto(c))
                controllo.errore(c, QStringLiteral("indicare anche la colonna schermatura"));
        }
        if (const auto gtot = controllo.numeroIn(Colonna::Gtot, campi::gtot().accettato))
            form.gtot = gtot->testo;
        return schermo;
    }
    if (!controllo.vuoto(Colonna::Gtot)) {
        controllo.errore(Colonna::Gtot, QStringLiteral("indicare gtot oppure la schermatura, non entrambi"));
        return schermo;
    }
    schermo.tipo = schermature::tipoDaNome(metodo);
    if (schermo.tipo == schermature::Tipo::Parallela) {
        schermo.opacita = voceSchermo(controllo, Colonna::Opacita, riferimento, Riferimento::Elenco::Opacita);
        schermo.colore = voceSchermo(controllo, Colonna::Colore, riferimento, Riferimento::Elenco::Colore);
        schermo.posizione = voceSchermo(controllo, Colonna::Posizione, riferimento, Riferimento::Elenco::Posizione);
    } else if (schermo.tipo) {
        schermo.opacita = voceSchermo(controllo, Colonna::Opacita, riferimento, Riferimento::Elenco::OpacitaInclinate);
        for (const Colonna c : {Colonna::Colore, Colonna::Posizione}) {
            if (!controllo.vuoto(c))
                controllo.errore(c, QStringLiteral("non previsto per la schermatura %1").arg(metodo));
        }
        if (inclinazioneLetta && !verticale)
            controllo.errore(Colonna::Schermatura,
                             QStringLiteral("la schermatura %1 si stima solo per una superficie verticale "
                                            "(inclinazione 90.00)").arg(metodo));
    } else {
        controllo.errore(Colonna::Schermatura,
                         QStringLiteral("'%1' non è prevista (parallela, inclinata oppure orizzontale)")
                             .arg(controllo.valore(Colonna::Schermatura)));
    }
    return schermo;
}

// The saving of the form the row made, as CALCOLA computes it.
void calcolaModulo(const calcolo::Form &form, Riferimento &riferimento, EsitoRiga &esito)
{
    esito.form = form;
    if (const calcolo::FormProblem problema = calcolo::checkForm(form); problema != calcolo::FormProblem::None) {
        esito.errore = testoErrore(calcolo::formProblemMessage(problema, form));
        return;
    }
    const Result<calcolo::Tables> &tabelle = riferimento.tabelle(form.province);
    if (!tabelle) {
        esito.errore = testoErrore(calcolo::errorMessage(tabelle.error(), form.province));
        return;
    }
    auto risultato = calcolo::calculate(form, *tabelle);
    if (!risultato) {
        esito.errore = testoErrore(calcolo::errorMessage(risultato.error(), form.province));
        return;
    }
    esito.risultato = std::move(risultato).value();
}

} // namespace

EsitoRiga calcolaRiga(const csv::Record &record, const Intestazione &intestazione, Riferimento &riferimento)
{
    EsitoRiga esito;
    esito.riga = record.line;
    Controllo controllo(esito);
    leggiCampi(record, intestazione, esito, controllo);

    calcolo::Form form;
    const auto esposizione = leggiScelte(controllo, riferimento, form);
    const bool inclinazioneLetta = leggiInclinazione(controllo, esposizione, form);
    const bool verticale = inclinazioneLetta && form.tilt == liste::kVerticalTilt;
    if (const auto superficie = controllo.numeroIn(Colonna::Superficie, campi::superficie().accettato))
        form.area = superficie->testo;
    if (const auto eer = controllo.numeroIn(Colonna::Eer, campi::eer().accettato))
        form.eer = eer->testo;
    leggiFattori(controllo, inclinazioneLetta, verticale, form);
    const Schermo schermo = leggiSchermo(controllo, riferimento, inclinazioneLetta, verticale, form);

    if (!controllo.ok()) {
        esito.errore = controllo.errori();
        return esito;
    }
    if (schermo.tipo) {
        auto stima = stimaGtot(*schermo.tipo, form.glazing, form.exposure, schermo.opacita.value_or(QString()),
                               schermo.colore.value_or(QString()), schermo.posizione.value_or(QString()), riferimento);
        if (!stima) {
            QString testo = stima.error().detail;
            testo.replace(QLatin1Char('\n'), QLatin1Char(' '));
            esito.errore = nomeColonna(Colonna::Schermatura) + QStringLiteral(": ") + testo;
            return esito;
        }
        // As the window's g_tot field would take it from the dialog: within its range only.
        if (schermature::motivoGtotNonUtilizzabile(stima->testo)) {
            esito.errore = nomeColonna(Colonna::Schermatura)
                + QStringLiteral(": il gtot stimato %1 non è ammesso: il valore deve essere %2")
                      .arg(stima->testo, campi::descrizioneIntervallo(campi::gtot().accettato));
            return esito;
        }
        form.gtot = stima->testo;
        esito.stima = std::move(stima).value();
    }
    calcolaModulo(form, riferimento, esito);
    return esito;
}

Result<Lotto> calcolaLotto(const csv::Table &table, Riferimento &riferimento)
{
    auto intestazione = leggiIntestazione(table.header);
    if (!intestazione)
        return intestazione.error();
    Lotto lotto;
    lotto.righe.reserve(table.records.size());
    QStringList riduzioni;
    QStringList risparmi;
    for (const csv::Record &record : table.records) {
        EsitoRiga esito = calcolaRiga(record, *intestazione, riferimento);
        if (esito.ok()) {
            riduzioni << esito.risultato->reductionText;
            risparmi << esito.risultato->savingText;
        } else {
            ++lotto.errori;
        }
        lotto.righe.append(std::move(esito));
    }
    lotto.riduzioneTotale = sommaDueDecimali(riduzioni);
    lotto.risparmioTotale = sommaDueDecimali(risparmi);
    return lotto;
}

QString sommaDueDecimali(const QStringList &testi)
{
    qint64 totale = 0;
    for (const QString &testo : testi) {
        const auto c = centesimi(testo);
        if (!c)
            return QString();
        totale += *c;
    }
    const qint64 assoluto = totale < 0 ? -totale : totale;
    return QStringLiteral("%1%2.%3")
        .arg(totale < 0 ? QStringLiteral("-") : QString())
        .arg(assoluto / 100)
        .arg(assoluto % 100, 2, 10, QLatin1Char('0'));
}

} // namespace kelvaro::batch
