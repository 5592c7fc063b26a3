/*
 * Computes a batch of CSV rows, from the header to the totals. The header reader maps fields to
 * columns, the row reader fills a row through that map, and calcolaRiga checks the row into a
 * form, estimates g_tot when a screen is given, and calculates the result. Riferimento stands
 * between the rows and the database: what it reads or derives is kept for later rows, failures
 * included. A faulty row carries its error text and the batch goes on, while a faulty header ends
 * it. Totals are added as whole hundredths, taken from the texts of the results.
 */
#include "lotto.h"

#include "campi.h"
#include "controllo.h"
#include "elementi.h"
#include "liste.h"
#include "numbers.h"
#include "testi.h"

#include <limits>
#include <utility>

namespace kelvaro::batch {

namespace {

// The position of a name is the number of its Colonna, and both directions of the lookup are plain
// casts: names and enumerators must stay in the same order. Names are in lower case because
// colonnaDaNome() lowers the text before it searches.
const QStringList kNomiColonne = {
    QStringLiteral("nome"),
    QStringLiteral("provincia"),
    QStringLiteral("tipo_vetro"),
    QStringLiteral("esposizione"),
    QStringLiteral("inclinazione"),
    QStringLiteral("superficie"),
    QStringLiteral("eer"),
    QStringLiteral("gtot"),
    QStringLiteral("schermatura"),
    QStringLiteral("opacita"),
    QStringLiteral("colore"),
    QStringLiteral("posizione"),
    QStringLiteral("fobh_giu"),
    QStringLiteral("fobh_lug"),
    QStringLiteral("fobh_ago"),
    QStringLiteral("fobv_giu"),
    QStringLiteral("fobv_lug"),
    QStringLiteral("fobv_ago"),
    QStringLiteral("fobo_giu"),
    QStringLiteral("fobo_lug"),
    QStringLiteral("fobo_ago"),
    QStringLiteral("angolo_aggoriz"),
    QStringLiteral("h_aggoriz"),
    QStringLiteral("d_aggoriz"),
    QStringLiteral("angolo_aggvert"),
    QStringLiteral("lato_aggvert"),
    QStringLiteral("h_aggvert"),
    QStringLiteral("d_aggvert"),
    QStringLiteral("angolo_ostr"),
    QStringLiteral("h_ostr"),
    QStringLiteral("d_ostr"),         QStringLiteral("tau_e"),        QStringLiteral("rho_e"),
};

// No column name is longer: a longer header field is an unknown column without being decoded.
constexpr std::size_t kNomeColonnaMassimo = 32;

// Either gtot or schermatura is needed too, but as a choice between two columns it is tested
// apart, in LettoreIntestazione::risultato().
constexpr std::array<Colonna, 6> kObbligatorie = {Colonna::Provincia,    Colonna::TipoVetro,  Colonna::Esposizione,
                                                  Colonna::Inclinazione, Colonna::Superficie, Colonna::Eer};

// The text of a factor that declares no shading: leggiFattori() takes any other text as an element
// that is present.
const QString kUnoVirgolaZero = QStringLiteral("1.00");
// The texts of the database lists are looked up once each; beyond this many different texts in
// one list the rest are looked up every time, so that memory stays bounded.
constexpr std::size_t kTestiNotiMassimo = 4096;

// The nine factor columns must stay contiguous, three months for each of three elements;
// leggiFattori() computes their numbers from the first one.
bool fattore(Colonna c)
{
    return int(c) >= int(Colonna::FobhGiu) && int(c) <= int(Colonna::FoboAgo);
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

// Takes the first cell of each row. A row without cells still gives an empty entry, so that an
// index in the list remains the index of the row.
Result<QStringList> leggiVoci(const db::Connection &connection, const liste::ListSource &fonte)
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

Result<Elenco> leggiElenco(const db::Connection &connection, const liste::ListSource &fonte)
{
    auto voci = leggiVoci(connection, fonte);
    if (!voci)
        return voci.error();
    return Elenco(std::move(voci).value());
}

// A box of the window as one line: its title, then its text.
QString testoErrore(const calcolo::Message &message)
{
    QString testo = message.title + QStringLiteral(": ") + message.text;
    testo.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return testo;
}

// g_tot of the screen, as the dialog computes and shows it from the same glazing row.
Result<schermature::Stima> stimaGtot(schermature::Tipo tipo, const QString &tipoVetro, const QString &esposizione,
                                     const QString &opacita, const QString &colore, const QString &posizione,
                                     const Result<QList<schermature::ParametriVetro>> *parametri,
                                     const Result<QList<double>> *valori)
{
    // The method decides which pointer is read: parametri for a parallel screen, valori for the
    // others. The caller may pass null for the one that is not used.
    const Error vetroMancante = makeError(ErrorKind::Index, schermature::kVetroNonRiconosciuto);
    if (tipo == schermature::Tipo::Parallela) {
        if (!*parametri)
            return parametri->error();
        const auto vetro = schermature::vetroParallelo(**parametri, tipoVetro);
        if (!vetro)
            return vetroMancante;
        return schermature::stimaParallela(*vetro, opacita, colore, posizione);
    }
    if (!*valori)
        return valori->error();
    const auto g = schermature::gVetroFattore(**valori, tipoVetro);
    if (!g)
        return vetroMancante;
    return schermature::stimaFattore(tipo, *g, opacita, esposizione);
}

// A list that could not be read, or the index -1 of a column left out, gives an empty text.
QString voceDi(const Result<Elenco> &elenco, int indice)
{
    return elenco && indice >= 0 && indice < elenco->voci().size() ? elenco->voci().at(indice) : QString();
}

// Two decimals as a count of hundredths; nothing for another text.
std::optional<qint64> centesimi(QStringView testo)
{
    // The dot must be the third character from the end, with at least one digit before it. For
    // "-12.34" the digits start at 1 and the dot is at 3, which gives 12 whole units and -1234 in
    // the end; ".50" and "1.5" are refused.
    qsizetype i = testo.startsWith(QLatin1Char('-')) ? 1 : 0;
    const bool negativo = i == 1;
    const qsizetype punto = testo.size() - 3;
    if (punto <= i || testo.at(punto) != QLatin1Char('.'))
        return std::nullopt;
    // The limit leaves room for the two decimals: a whole part up to this value times 100, plus
    // 99, still fits. As it is tested after each digit, the next multiplication by 10 cannot
    // overflow either.
    constexpr qint64 kMassimo = std::numeric_limits<qint64>::max() / 100 - 1;
    qint64 interi = 0;
    for (; i < punto; ++i) {
        const char16_t c = testo.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        interi = interi * 10 + (c - u'0');
        if (interi > kMassimo)
            return std::nullopt;
    }
    const char16_t d1 = testo.at(punto + 1).unicode();
    const char16_t d2 = testo.at(punto + 2).unicode();
    if (d1 < u'0' || d1 > u'9' || d2 < u'0' || d2 > u'9')
        return std::nullopt;
    const qint64 valore = interi * 100 + (d1 - u'0') * 10 + (d2 - u'0');
    return negativo ? -valore : valore;
}

QString testoCentesimi(qint64 totale)
{
    // The sign is written apart because the division would lose it: -50 / 100 is 0, yet the text
    // must be "-0.50". The remainder is padded to two digits, so 1205 gives "12.05".
    const qint64 assoluto = totale < 0 ? -totale : totale;
    return QStringLiteral("%1%2.%3")
        .arg(totale < 0 ? QStringLiteral("-") : QString())
        .arg(assoluto / 100)
        .arg(assoluto % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

QStringList nomiColonne()
{
    return kNomiColonne;
}

QString nomeColonna(Colonna colonna)
{
    return kNomiColonne.at(int(colonna));
}

std::optional<Colonna> colonnaDaNome(const QString &nome)
{
    // Blanks around the name and its case do not matter, and the accented spelling is taken as the
    // plain one: " Opacità " finds opacita.
    QString chiave = nome.trimmed().toLower();
    if (chiave == QStringLiteral("opacità"))
        chiave = QStringLiteral("opacita");
    const qsizetype i = kNomiColonne.indexOf(chiave);
    if (i < 0)
        return std::nullopt;
    return Colonna(i);
}

void LettoreIntestazione::inizio(int)
{
    // Everything restarts here, so one reader can serve another header. A position of -1 means
    // that the column is absent.
    m_intestazione = Intestazione{};
    m_intestazione.posizione.fill(-1);
    m_errore.reset();
}

void LettoreIntestazione::campo(int indice, std::string_view, std::string_view pulito)
{
    // An empty header field is allowed and leaves its column unnamed; a value under it becomes an
    // error of its row. After the first error the other fields are ignored, so that error is the
    // one reported.
    if (pulito.empty() || m_errore)
        return;
    const QString nome = pulito.size() <= kNomeColonnaMassimo ? csv::testo(pulito) : QString();
    const auto colonna = nome.isEmpty() ? std::nullopt : colonnaDaNome(nome);
    if (!colonna) {
        m_errore =
            makeError(ErrorKind::Input, QStringLiteral("intestazione: colonna sconosciuta '%1' (colonne ammesse: %2)")
                                            .arg(citazione(pulito), kNomiColonne.join(QStringLiteral(", "))));
        return;
    }
    int &posizione = m_intestazione.posizione[std::size_t(*colonna)];
    if (posizione >= 0) {
        m_errore =
            makeError(ErrorKind::Input,
                      QStringLiteral("intestazione: la colonna '%1' compare due volte").arg(nomeColonna(*colonna)));
        return;
    }
    posizione = indice;
    // The header is kept in both directions: posizione from column to field, colonnaDi from field
    // to column. With the header "eer;nome", posizione of Eer is 0, colonnaDi[0] is 6 and
    // colonnaDi[1] is 0. The -1 that fills the gaps marks the unnamed fields in between.
    if (std::size_t(indice) >= m_intestazione.colonnaDi.size())
        m_intestazione.colonnaDi.resize(std::size_t(indice) + 1, -1);
    m_intestazione.colonnaDi[std::size_t(indice)] = static_cast<signed char>(*colonna);
    // One column from kColonneBase on is enough to make calcolaRiga() call leggiElementi() for the
    // rows; without any, that step is skipped.
    if (int(*colonna) >= kColonneBase)
        m_intestazione.elementi = true;
}

void LettoreIntestazione::fine(int campi, bool)
{
    // Unnamed fields count too, as the length of a row is compared with the whole header.
    m_intestazione.campi = campi;
}

Result<Intestazione> LettoreIntestazione::risultato() const
{
    // A fault met while reading comes before the missing columns, which an unknown or misspelt
    // name may well have caused.
    if (m_errore)
        return *m_errore;
    const auto &posizione = m_intestazione.posizione;
    for (const Colonna c : kObbligatorie) {
        if (posizione[std::size_t(c)] < 0)
            return makeError(ErrorKind::Input,
                             QStringLiteral("intestazione: manca la colonna '%1'").arg(nomeColonna(c)));
    }
    // This asks only for one of the two columns to exist. Which of them a row fills, and that it
    // does not fill both, is checked row by row in leggiSchermo().
    if (posizione[std::size_t(Colonna::Gtot)] < 0 && posizione[std::size_t(Colonna::Schermatura)] < 0)
        return makeError(ErrorKind::Input,
                         QStringLiteral("intestazione: manca la colonna 'gtot' (oppure 'schermatura' con i "
                                        "parametri dello schermo)"));
    return m_intestazione;
}

Result<Intestazione> leggiIntestazione(const csv::Record &header)
{
    // A header that is already split goes through the field-by-field reader, so the same rules
    // hold for both ways of reading.
    LettoreIntestazione lettore;
    csv::consegna(lettore, header.line, header.fields);
    return lettore.risultato();
}

void LettoreRiga::inizio(int riga)
{
    m_riga.numero = riga;
    // The same row object serves one line after another. campo() skips empty fields, so a value
    // not cleared here would pass into the next row.
    for (std::string &valore : m_riga.valori)
        valore.clear();
    m_riga.campi = 0;
    m_riga.valoreSenzaNome = false;
    m_riga.valoreOltre = false;
}

void LettoreRiga::campo(int indice, std::string_view, std::string_view pulito)
{
    if (pulito.empty())
        return; // the values of a row start empty
    const auto &colonnaDi = m_intestazione.colonnaDi;
    // A value goes to the column its field was given in the header. Otherwise it is only noted
    // where it stood, under an unnamed column or past the end of the header, and leggiCampi()
    // turns the note into an error of the row.
    if (std::size_t(indice) < colonnaDi.size() && colonnaDi[std::size_t(indice)] >= 0) {
        m_riga.valori[std::size_t(colonnaDi[std::size_t(indice)])].assign(pulito);
        return;
    }
    if (indice < m_intestazione.campi)
        m_riga.valoreSenzaNome = true;
    else
        m_riga.valoreOltre = true;
}

void LettoreRiga::fine(int campi, bool)
{
    m_riga.campi = campi;
}

Elenco::Elenco(QStringList voci) : m_voci(std::move(voci))
{
    // Entries are known from the start by their exact spelling. The index comes from trova() and
    // not from the loop, so that entries differing only in case share the first one's index and
    // the placeholder gets -1.
    for (const QString &voce : m_voci) {
        const QByteArray testo = voce.toUtf8();
        m_noti.try_emplace(std::string(testo.constData(), std::size_t(testo.size())), trova(m_voci, voce));
    }
}

int Elenco::indice(std::string_view testo)
{
    // The exact bytes are looked up first, and only a new spelling is decoded and compared with
    // the whole list. Its answer is kept, also the -1 of an unknown text: "rm" and "RM" become two
    // keys with the same index.
    if (const auto trovato = m_noti.find(testo); trovato != m_noti.end())
        return trovato->second;
    const int i = trova(m_voci, csv::testo(testo));
    if (m_noti.size() < kTestiNotiMassimo)
        m_noti.emplace(std::string(testo), i);
    return i;
}

QString Elenco::leggibile() const
{
    QStringList scelte;
    for (const QString &voce : m_voci) {
        if (voce != liste::kPlaceholder)
            scelte << voce;
    }
    return scelte.join(QStringLiteral(", "));
}

Result<Riferimento> Riferimento::leggi(const db::Connection &connection)
{
    // These three lists serve the mandatory columns, so a failure to read one ends the setup. The
    // lists for the screens wait in elenco() until a row asks for them.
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

Result<Elenco> &Riferimento::elenco(Lista quale)
{
    auto found = m_elenchi.find(quale);
    // A failed read is stored like a good one: later rows get the same error without another
    // query. An input with no screens never reads these lists.
    if (found == m_elenchi.end()) {
        liste::ListSource fonte;
        switch (quale) {
        case Lista::Opacita:
            fonte = liste::opacita();
            break;
        case Lista::Colore:
            fonte = liste::colore();
            break;
        case Lista::Posizione:
            fonte = liste::posizione();
            break;
        case Lista::OpacitaInclinate:
            fonte = liste::opacitaInclinate();
            break;
        }
        found = m_elenchi.emplace(quale, leggiElenco(*m_connection, fonte)).first;
    }
    return found->second;
}

const Result<QList<schermature::ParametriVetro>> &Riferimento::parametriVetro()
{
    // Read at the first parallel screen, and kept even when the read fails.
    if (!m_parametriVetro)
        m_parametriVetro.emplace(schermature::leggiParametriVetro(*m_connection));
    return *m_parametriVetro;
}

const Result<QList<double>> &Riferimento::valoriG()
{
    if (!m_valoriG) {
        auto valori = schermature::leggiValoriG(*m_connection);
        // Database faults get a heading in front, while errors of other kinds pass unchanged. The
        // line end in it becomes a space in stimaSchermo().
        if (!valori && valori.error().kind == ErrorKind::Database)
            valori = makeError(ErrorKind::Database,
                               QStringLiteral("Errore nel recupero dati:\n%1").arg(valori.error().detail));
        m_valoriG.emplace(std::move(valori));
    }
    return *m_valoriG;
}

namespace {

// The rows that every province reads alike are kept once: equal rows of another province become
// the same (implicitly shared) lists, so that a million rows of a hundred provinces work on one
// copy of the tables, which stays in the processor's cache.
void condividi(calcolo::Tables &tabelle, const calcolo::Tables &prime)
{
    // The comparison is by content; the assignment then drops this province's own copy and refers
    // to the first one's data. Lists that differ are left as they were read.
    const auto uno = [](db::Rows &righe, const db::Rows &altre) {
        if (righe == altre)
            righe = altre;
    };
    uno(tabelle.glazing, prime.glazing);
    uno(tabelle.fsh, prime.fsh);
    for (std::size_t i = 0; i < tabelle.fw.size(); ++i)
        uno(tabelle.fw[i], prime.fw[i]);
    uno(tabelle.horizontalIrradiation, prime.horizontalIrradiation);
    uno(tabelle.diffuseShare, prime.diffuseShare);
    uno(tabelle.declination, prime.declination);
    uno(tabelle.sunsetHourAngle, prime.sunsetHourAngle);
}

} // namespace

const Result<calcolo::Tables> &Riferimento::tabelle(const QString &provincia)
{
    auto found = m_tabelle.find(provincia);
    if (found == m_tabelle.end()) {
        // Counts the reads of the database, not the calls: a province found in the map adds
        // nothing.
        ++m_lettureTabelle;
        Result<calcolo::Tables> lette = calcolo::readTables(*m_connection, provincia);
        // The first province read with success is the model for those after it. A failed read is
        // kept for its own province but never becomes the model.
        if (lette && m_tabellePrime)
            condividi(*lette, *m_tabellePrime);
        else if (lette)
            m_tabellePrime = *lette;
        found = m_tabelle.emplace(provincia, std::move(lette)).first;
    }
    return found->second;
}

Result<schermature::Stima> Riferimento::calcolaStima(const SceltaSchermo &scelta)
{
    // The places of the choice are method, glazing, exposure, opacity, colour and position, in the
    // order stimaSchermo() fills them. The opacity index belongs to one of two lists, so it has a
    // meaning only together with the method.
    const auto tipo = schermature::Tipo(scelta[0]);
    const bool parallela = tipo == schermature::Tipo::Parallela;
    const QString vetro = m_tipiVetro.voci().value(scelta[1]);
    const QString esposizione = m_esposizioni.voci().value(scelta[2]);
    const QString opacita = voceDi(elenco(parallela ? Lista::Opacita : Lista::OpacitaInclinate), scelta[3]);
    const QString colore = parallela ? voceDi(elenco(Lista::Colore), scelta[4]) : QString();
    const QString posizione = parallela ? voceDi(elenco(Lista::Posizione), scelta[5]) : QString();
    // Each method reads only the glazing rows it uses, as its dialog does.
    if (parallela)
        return stimaGtot(tipo, vetro, esposizione, opacita, colore, posizione, &parametriVetro(), nullptr);
    return stimaGtot(tipo, vetro, esposizione, opacita, colore, posizione, nullptr, &valoriG());
}

const Result<schermature::Stima> &Riferimento::stima(const SceltaSchermo &scelta)
{
    // Rows with the same six choices share one estimate, and an estimate that failed is shared in
    // the same way.
    auto found = m_stime.find(scelta);
    if (found == m_stime.end())
        found = m_stime.emplace(scelta, calcolaStima(scelta)).first;
    return found->second;
}

// The window's lookup, with each table and latitude read once per run.
ombreggiatura::Letture Riferimento::letture()
{
    // Both functions capture this object, so the lookup must not outlive it; fattoriElemento()
    // uses it within a single call.
    ombreggiatura::Letture letture;
    letture.latitudine = [this](const QString &sigla) { return latitudineElementi(sigla); };
    letture.tabella = [this](ombreggiatura::Elemento e, const QString &tabella) {
        // The key is the name of the table alone: elements that name the same table share the
        // query of whichever asked first.
        auto t = m_tabelleElementi.find(tabella);
        if (t == m_tabelleElementi.end())
            t = m_tabelleElementi.emplace(tabella, m_connection->query(ombreggiatura::testoQuery(e, tabella))).first;
        return t->second;
    };
    return letture;
}

const Result<latitudine::Arrotondata> &Riferimento::latitudineElementi(const QString &provincia)
{
    auto l = m_latitudini.find(provincia);
    if (l == m_latitudini.end())
        l = m_latitudini.emplace(provincia, latitudine::arrotondata(*m_connection, provincia)).first;
    return l->second;
}

const Result<Riferimento::FattoriElemento> &Riferimento::fattoriElemento(ombreggiatura::Elemento elemento, int riga,
                                                                         int posizione, const QString &provincia)
{
    // Runs only when the cache chosen below has no entry. The three monthly values are stored with
    // their two-decimal texts, so the formatting is done once as well.
    const auto calcola = [&]() -> Result<FattoriElemento> {
        const auto valori = ombreggiatura::fattoriMensili(letture(), elemento, riga, posizione, provincia);
        if (!valori)
            return valori.error();
        FattoriElemento f{*valori, {}};
        for (std::size_t m = 0; m < 3; ++m)
            f.testi[m] = formatFixed2(f.valori[m]);
        return f;
    };
    // The lookup names the province only in the faults of its latitude; past the latitude, the
    // provinces of one latitude group read the same cells and fail the same way.
    const Result<latitudine::Arrotondata> &lat = latitudineElementi(provincia);
    // With a numeric latitude the key holds the latitude group, so provinces of one group share an
    // entry. In the other cases the key holds the province itself, and a fault that names one
    // province is not given to another.
    if (lat && lat->esito == latitudine::Arrotondata::Esito::Numero && !provincia.isEmpty()) {
        const auto chiave =
            std::make_tuple(int(elemento), riga, posizione, ombreggiatura::gruppoLatitudine(lat->gradi));
        auto found = m_fattori.find(chiave);
        if (found == m_fattori.end())
            found = m_fattori.emplace(chiave, calcola()).first;
        return found->second;
    }
    const auto chiave = std::make_tuple(int(elemento), riga, posizione, provincia);
    auto found = m_fattoriSenzaLatitudine.find(chiave);
    if (found == m_fattoriSenzaLatitudine.end())
        found = m_fattoriSenzaLatitudine.emplace(chiave, calcola()).first;
    return found->second;
}

namespace {

// The entry of a screen list (its index), or an error in the row.
std::optional<int> voceSchermo(Controllo &controllo, Colonna c, Riferimento &riferimento, Riferimento::Lista lista)
{
    Result<Elenco> &voci = riferimento.elenco(lista);
    // A list that cannot be read is an error of this column in this row, so rows that ask for no
    // screen are still computed.
    if (!voci) {
        controllo.errore(c, voci.error().detail);
        return std::nullopt;
    }
    return controllo.indice(c, *voci, QStringLiteral("'%1' non è tra le scelte ammesse (%2)"));
}

// The row's inputs, trimmed, with absent factors as "1.00"; the fields beyond the header, the
// values under unnamed columns and a row shorter than the header are errors of the row.
void leggiCampi(Riga &riga, const Intestazione &intestazione, EsitoRiga &esito, Controllo &controllo)
{
    esito.riga = riga.numero;
    for (int c = 0; c < kColonne; ++c) {
        std::string &eco = esito.eco[std::size_t(c)];
        // The swap moves the text into the result without copying it and leaves the old echo in
        // riga. After this the values of riga are no longer those of the row;
        // LettoreRiga::inizio() clears them before the next one.
        eco.swap(riga.valori[std::size_t(c)]);
        // The mark in calcolati tells a factor filled in by the program from a "1.00" written in
        // the input.
        if (fattore(Colonna(c)) && eco.empty()) {
            eco = "1.00";
            esito.calcolati.set(std::size_t(c));
        }
    }
    if (riga.valoreSenzaNome)
        controllo.errore(QStringLiteral("un valore sta in una colonna senza nome nell'intestazione"));
    // Surplus fields matter only when they hold something. Under a header of 7 fields, a row of 9
    // whose last two are empty passes, while a row of 6 is an error.
    if (riga.valoreOltre || riga.campi < intestazione.campi)
        controllo.errore(
            QStringLiteral("la riga ha %1 campi, l'intestazione %2").arg(riga.campi).arg(intestazione.campi));
}

// Province, glazing and exposure, as the lists of the window write them; the exposure, if known.
std::optional<QString> leggiScelte(Controllo &controllo, Riferimento &riferimento, calcolo::Form &form)
{
    // The form takes the entry as the list spells it, not as the row does, so the later lookups by
    // name see one spelling. An unknown text leaves its part of the form unset, and the reading
    // goes on to find the other errors of the row.
    if (const auto provincia =
            controllo.indice(Colonna::Provincia, riferimento.province(), QStringLiteral("sigla '%1' sconosciuta"))) {
        form.province = riferimento.province().voci().at(*provincia);
        form.provinceIndex = *provincia;
    }
    if (const auto vetro = controllo.indice(Colonna::TipoVetro, riferimento.tipiVetro(),
                                            QStringLiteral("'%1' non è un tipo di vetro dell'elenco (%2)"))) {
        form.glazing = riferimento.tipiVetro().voci().at(*vetro);
        form.glazingIndex = *vetro;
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
    // With an unknown exposure the pair cannot be judged. The tilt is then accepted as read, and
    // the exposure's own error stops the row later.
    if (inclinazione && esposizione) {
        const bool orizzontale = *esposizione == liste::kHorizontalExposure;
        const QString &testo = inclinazione->testo;
        // A tilt that does not suit the exposure is reset after its error, so the function returns
        // false and the checks that depend on a vertical surface stay silent. For a vertical
        // exposure 45.00 passes, while 80.00 falls between the range and 90.00 and is refused.
        if (orizzontale && testo != liste::kHorizontalTilt) {
            controllo.errore(Colonna::Inclinazione, QStringLiteral("per l'esposizione P-ORIZZONTALE deve essere 0.00"));
            inclinazione.reset();
        } else if (!orizzontale && testo == liste::kHorizontalTilt) {
            controllo.errore(Colonna::Inclinazione, QStringLiteral("0.00 vale solo per l'esposizione P-ORIZZONTALE"));
            inclinazione.reset();
        } else if (!orizzontale && testo != liste::kVerticalTilt
                   && !campi::inclinazione().accettato.contains(inclinazione->valore)) {
            controllo.errore(Colonna::Inclinazione, QStringLiteral("deve essere 90.00 oppure compresa tra 15 e 75"));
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
    // The order of these pointers must follow the order of the columns. Element 1 and month 2 give
    // FobhGiu + 5, which is fobv_ago, and write into fobV[2].
    std::array<std::array<QString, 3> *, 3> fattori = {&form.fobH, &form.fobV, &form.fobO};
    std::array<bool, 3> presenti = {false, false, false};
    for (int e = 0; e < 3; ++e) {
        for (int m = 0; m < 3; ++m) {
            const Colonna c = Colonna(int(Colonna::FobhGiu) + e * 3 + m);
            if (controllo.valore(c) == "1.00")
                continue; // the form's own text, given or by default
            const auto f = controllo.numeroIn(c, campi::kFattoreOmbreggiatura);
            if (!f)
                continue;
            // Another spelling whose text comes out as 1.00 declares no element, so it is accepted
            // on any surface.
            if (f->testo != kUnoVirgolaZero) {
                // A tilt that was not read already has its error; the factors are not blamed for
                // it as well.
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
    // One month different from 1.00 is enough for the element to count as present.
    form.overhang = presenti[0];
    form.fin = presenti[1];
    form.obstruction = presenti[2];
    form.elementsPresent = form.overhang || form.fin || form.obstruction;
}

// What the screen columns of a row ask for: g_tot given, or a screen to estimate it from.
struct Schermo {
    std::optional<schermature::Tipo> tipo;         // none: g_tot is given
    std::optional<int> opacita, colore, posizione; // entries of the screen lists
    std::optional<double> tau, rho;                // a parallel screen by its data sheet
};

// The method column decides which others may be filled. Without a method gtot stands alone; a
// parallel screen takes its position with either opacity and colour or tau_e and rho_e; the other
// methods take the opacity only. A value that does not belong to the chosen case is an error and
// is not silently ignored.
Schermo leggiSchermo(Controllo &controllo, Riferimento &riferimento, bool inclinazioneLetta, bool verticale,
                     calcolo::Form &form)
{
    Schermo schermo;
    const QString metodo = csv::testo(controllo.valore(Colonna::Schermatura)).toLower();
    // One of the two values is enough to choose the data sheet, which then reads both.
    const bool scheda = !controllo.vuoto(Colonna::TauE) || !controllo.vuoto(Colonna::RhoE);
    if (metodo.isEmpty()) {
        for (const Colonna c : {Colonna::Opacita, Colonna::Colore, Colonna::Posizione, Colonna::TauE, Colonna::RhoE}) {
            if (!controllo.vuoto(c))
                controllo.errore(c, QStringLiteral("indicare anche la colonna schermatura"));
        }
        if (const auto gtot = controllo.numeroIn(Colonna::Gtot, campi::gtot().accettato))
            form.gtot = gtot->testo;
        return schermo;
    }
    // With both given there is no telling which one is meant, so the row gets this single error
    // and the other screen columns are not examined.
    if (!controllo.vuoto(Colonna::Gtot)) {
        controllo.errore(Colonna::Gtot, QStringLiteral("indicare gtot oppure la schermatura, non entrambi"));
        return schermo;
    }
    schermo.tipo = schermature::tipoDaNome(metodo);
    if (schermo.tipo == schermature::Tipo::Parallela && scheda) {
        // The fabric's measured values, guarded as the dialog's fields guard them.
        for (const Colonna c : {Colonna::Opacita, Colonna::Colore}) {
            if (!controllo.vuoto(c))
                controllo.errore(c, QStringLiteral("indicare opacita e colore oppure tau_e e rho_e, non entrambi"));
        }
        if (const auto tau = controllo.numeroIn(Colonna::TauE, campi::trasmittanzaSchermo().accettato))
            schermo.tau = tau->valore;
        if (const auto rho = controllo.numeroIn(Colonna::RhoE, campi::riflettanzaSchermo().accettato))
            schermo.rho = rho->valore;
        schermo.posizione = voceSchermo(controllo, Colonna::Posizione, riferimento, Riferimento::Lista::Posizione);
    } else if (schermo.tipo == schermature::Tipo::Parallela) {
        schermo.opacita = voceSchermo(controllo, Colonna::Opacita, riferimento, Riferimento::Lista::Opacita);
        schermo.colore = voceSchermo(controllo, Colonna::Colore, riferimento, Riferimento::Lista::Colore);
        schermo.posizione = voceSchermo(controllo, Colonna::Posizione, riferimento, Riferimento::Lista::Posizione);
    } else if (schermo.tipo) {
        // The other methods have an opacity list of their own, the same one calcolaStima() picks
        // for them; an index from the parallel list would name a different entry.
        schermo.opacita = voceSchermo(controllo, Colonna::Opacita, riferimento, Riferimento::Lista::OpacitaInclinate);
        for (const Colonna c : {Colonna::Colore, Colonna::Posizione, Colonna::TauE, Colonna::RhoE}) {
            if (!controllo.vuoto(c))
                controllo.errore(c, QStringLiteral("non previsto per la schermatura %1").arg(citazione(metodo)));
        }
        // As with the factors, the surface is judged only when its tilt was read.
        if (inclinazioneLetta && !verticale)
            controllo.errore(Colonna::Schermatura,
                             QStringLiteral("la schermatura %1 si stima solo per una superficie verticale "
                                            "(inclinazione 90.00)")
                                 .arg(metodo));
    } else {
        controllo.errore(Colonna::Schermatura,
                         QStringLiteral("'%1' non è prevista (parallela, inclinata oppure orizzontale)")
                             .arg(controllo.citato(Colonna::Schermatura)));
    }
    return schermo;
}

// A parallel screen by its data sheet on the glazing row the dialog reads.
Result<schermature::Stima> stimaDaScheda(const Schermo &schermo, Riferimento &riferimento, const calcolo::Form &form)
{
    const auto &parametri = riferimento.parametriVetro();
    if (!parametri)
        return parametri.error();
    const auto vetro = schermature::vetroParallelo(*parametri, form.glazing);
    if (!vetro)
        return makeError(ErrorKind::Index, schermature::kVetroNonRiconosciuto);
    // tau, rho and posizione must be set and the list of positions readable, as they are used here
    // without a test. calcolaRiga() comes this far only when the checks of the row found no error.
    const QString posizione = riferimento.elenco(Riferimento::Lista::Posizione)->voci().at(*schermo.posizione);
    const auto daScheda = schermature::schermoDaScheda(*schermo.tau, *schermo.rho, posizione);
    if (!daScheda)
        return daScheda.error();
    auto stima = schermature::stimaParallela(*vetro, *daScheda);
    if (stima)
        stima->daScheda = true;
    return stima;
}

// g_tot of the screen the row asks for, into the form; false with the row's error.
bool stimaSchermo(const Schermo &schermo, Riferimento &riferimento, calcolo::Form &form, EsitoRiga &esito)
{
    // The order must match the one calcolaStima() reads. What the method does not use stays -1, so
    // rows that differ in nothing else meet in one cache entry. The exposure is looked up again
    // because the form keeps only its text.
    const Riferimento::SceltaSchermo scelta = {
        int(*schermo.tipo),
        form.glazingIndex,
        riferimento.esposizioni().indice(esito.eco[std::size_t(Colonna::Esposizione)]),
        schermo.opacita.value_or(-1),
        schermo.colore.value_or(-1),
        schermo.posizione.value_or(-1)};
    // An estimate from a data sheet belongs to this row alone, since the cache key holds list
    // indexes and has no place for measured values. It is held here so that the reference below
    // stays valid to the end of the function.
    std::optional<Result<schermature::Stima>> daScheda;
    if (schermo.tau)
        daScheda = stimaDaScheda(schermo, riferimento, form);
    const Result<schermature::Stima> &stima = daScheda ? *daScheda : riferimento.stima(scelta);
    if (!stima) {
        QString testo = stima.error().detail;
        // An error stays on one line, as in testoErrore().
        testo.replace(QLatin1Char('\n'), QLatin1Char(' '));
        esito.errore = nomeColonna(Colonna::Schermatura) + QStringLiteral(": ") + testo;
        return false;
    }
    // As the window's g_tot field would take it from the dialog: within its range only.
    if (schermature::motivoGtotNonUtilizzabile(stima->testo)) {
        esito.errore = nomeColonna(Colonna::Schermatura)
            + QStringLiteral(": il gtot stimato %1 non è ammesso: il valore deve essere %2")
                  .arg(stima->testo, campi::descrizioneIntervallo(campi::gtot().accettato));
        return false;
    }
    form.gtot = stima->testo;
    esito.stima = *stima;
    return true;
}

// The saving of the form the row made, as CALCOLA computes it.
void calcolaModulo(calcolo::Form &&modulo, Riferimento &riferimento, EsitoRiga &esito)
{
    // The form moves into the result before anything can fail, so a row stopped by the steps below
    // still shows the form that was tried. From here on modulo is not to be read.
    const calcolo::Form &form = esito.form.emplace(std::move(modulo));
    if (const calcolo::FormProblem problema = calcolo::checkForm(form); problema != calcolo::FormProblem::None) {
        esito.errore = testoErrore(calcolo::formProblemMessage(problema, form));
        return;
    }
    // The province has the spelling of the list, so rows that write it in different cases use one
    // entry of the tables.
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

void calcolaRiga(Riga &riga, const Intestazione &intestazione, Riferimento &riferimento, EsitoRiga &esito)
{
    // The result may have served another row, so what is set only on some paths is emptied first.
    // The echo is not, because leggiCampi() replaces each of its values.
    esito.calcolati.reset();
    esito.form.reset();
    esito.stima.reset();
    esito.risultato.reset();
    esito.errore.clear();
    Controllo controllo(esito);
    leggiCampi(riga, intestazione, esito, controllo);

    calcolo::Form form;
    // The order matters: the exposure is needed to judge the tilt, and the tilt to judge the
    // factors, the elements and the screen.
    const auto esposizione = leggiScelte(controllo, riferimento, form);
    const bool inclinazioneLetta = leggiInclinazione(controllo, esposizione, form);
    const bool verticale = inclinazioneLetta && form.tilt == liste::kVerticalTilt;
    if (const auto superficie = controllo.numeroIn(Colonna::Superficie, campi::superficie().accettato))
        form.area = superficie->testo;
    if (const auto eer = controllo.numeroIn(Colonna::Eer, campi::eer().accettato))
        form.eer = eer->testo;
    leggiFattori(controllo, inclinazioneLetta, verticale, form);
    if (intestazione.elementi)
        leggiElementi(controllo, riferimento, inclinazioneLetta, verticale, form, esito);
    const Schermo schermo = leggiSchermo(controllo, riferimento, inclinazioneLetta, verticale, form);

    // The errors of the columns are gathered up to this point, so the user sees them together.
    // Nothing is estimated or calculated from a form that is only partly filled.
    if (!controllo.ok()) {
        esito.errore = controllo.errori();
        return;
    }
    if (schermo.tipo && !stimaSchermo(schermo, riferimento, form, esito))
        return;
    calcolaModulo(std::move(form), riferimento, esito);
}

void Totale::aggiungi(const EsitoRiga &esito)
{
    ++m_righe;
    // A row with an error counts among the rows and among the errors, but adds nothing to the
    // sums.
    if (!esito.ok()) {
        ++m_errori;
        return;
    }
    // The texts are added, not the doubles behind them, so the total agrees with the figures of
    // the rows: "1.25" and "2.50" become 125 and 250, and their sum reads "3.75".
    m_riduzione.aggiungi(centesimi(esito.risultato->reductionText));
    m_risparmio.aggiungi(centesimi(esito.risultato->savingText));
}

void SommaCentesimi::aggiungi(std::optional<qint64> centesimi)
{
    // A text that is no amount, or a sum beyond 64 bits, spoils the total for good: nothing here
    // makes it valid again, and testo() then gives an empty text instead of a partial sum.
    if (!centesimi || __builtin_add_overflow(m_valore, *centesimi, &m_valore))
        m_valida = false;
}

QString SommaCentesimi::testo() const
{
    return m_valida ? testoCentesimi(m_valore) : QString();
}

Result<Lotto> calcolaLotto(const csv::Table &table, Riferimento &riferimento)
{
    auto intestazione = leggiIntestazione(table.header);
    if (!intestazione)
        return intestazione.error();
    Lotto lotto;
    Totale totale;
    Riga riga;
    // One row and one reader serve the whole table: consegna() refills riga through the reader,
    // and calcolaRiga() then takes its values out. The two calls must therefore alternate, one of
    // each per record.
    LettoreRiga lettore(*intestazione, riga);
    for (const csv::Record &record : table.records) {
        csv::consegna(lettore, record.line, record.fields);
        // A fresh result for each record, since it is moved into the batch at the end of the step;
        // the total has to read it before that.
        EsitoRiga esito;
        calcolaRiga(riga, *intestazione, riferimento, esito);
        totale.aggiungi(esito);
        lotto.righe.append(std::move(esito));
    }
    lotto.errori = int(totale.errori());
    lotto.riduzioneTotale = totale.riduzione();
    lotto.risparmioTotale = totale.risparmio();
    return lotto;
}

QString sommaDueDecimali(const QStringList &testi)
{
    SommaCentesimi totale;
    // One text without exactly two decimals, such as "1.5", makes the whole result empty.
    for (const QString &testo : testi)
        totale.aggiungi(centesimi(testo));
    return totale.testo();
}

} // namespace kelvaro::batch
