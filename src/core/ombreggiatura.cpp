/*
 * Finds the three monthly shading factors of an element by turning angle, latitude and exposure
 * into a row and a column of its tables. The caller gets the row from rigaAngolo() and the
 * position from posizioneEsposizione(), then passes both to fattoriMensili(), which reads the
 * latitude, works out the column and takes one value from each table. The column order built by
 * testoQuery() and the arithmetic in indiceColonna() must agree, or a wrong factor is read without
 * an error. The readings come through Letture, so the same lookup works on a live connection or on
 * stored rows.
 */
#include "ombreggiatura.h"

#include "latitudine.h"
#include "numbers.h"

namespace kelvaro::ombreggiatura {

namespace {

// The suffix order must match the numbers from posizioneEsposizione(): S is 0, SE_SO 1, E_O 2 and
// N 3. The order of the tables sets the order of the factors returned.
const Configurazione kAggettoOrizzontale{
    {QStringLiteral("TABAGGORIZZGIU"), QStringLiteral("TABAGGORIZZLUG"), QStringLiteral("TABAGGORIZZAGO")},
    6,
    {QStringLiteral("S"), QStringLiteral("SE_SO"), QStringLiteral("E_O"), QStringLiteral("N")},
};

// Position 3 is NE_NO here and N is 4, so a position worked out for one element must not be used
// with another.
const Configurazione kAggettoVerticale{
    {QStringLiteral("TABAGGVERTGIU"), QStringLiteral("TABAGGVERTLUG"), QStringLiteral("TABAGGVERTAGO")},
    6,
    {QStringLiteral("S"), QStringLiteral("SE_SO"), QStringLiteral("E_O"), QStringLiteral("NE_NO"), QStringLiteral("N")},
};

const Configurazione kOstruzione{
    {QStringLiteral("TABOSTRGIU"), QStringLiteral("TABOSTRLUG"), QStringLiteral("TABOSTRAGO")},
    8,
    {QStringLiteral("S"), QStringLiteral("SE_SO"), QStringLiteral("E_O")},
};

constexpr int kGruppiLatitudine = 6;

bool isNorthLabel(const QString &esposizione)
{
    return esposizione == QLatin1String("NORD") || esposizione.startsWith(QLatin1String("NORD-"));
}

} // namespace

// The reference is to a constant that lives until the program ends, so it may be kept. The
// constants are built during static initialisation, so initialisers in other source files must not
// rely on them.
const Configurazione &configurazione(Elemento elemento)
{
    switch (elemento) {
    case Elemento::AggettoOrizzontale:
        return kAggettoOrizzontale;
    case Elemento::AggettoVerticale:
        return kAggettoVerticale;
    case Elemento::Ostruzione:
        break;
    }
    return kOstruzione;
}

// " 12.5 " gives 12.5, while "12,5" gives nothing, because parseDecimal() takes no comma.
std::optional<double> leggiNumero(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return parseDecimal(trimmed);
}

bool is_numeric(const QString &text)
{
    return leggiNumero(text).has_value();
}

std::optional<int> rigaAngolo(Elemento elemento, double angolo)
{
    // Written as a negated comparison so that NaN, which fails every comparison, is turned away as
    // well.
    if (!(angolo > 0.0))
        return std::nullopt;
    if (elemento == Elemento::Ostruzione) {
        if (angolo > 40.0)
            return std::nullopt;
        // A limit belongs to the band above it: 4.9 gives row 0 and 5.0 gives row 1. What is left
        // after the loop, 35 up to and including 40, is row 7.
        for (int riga = 0; riga < 7; ++riga) {
            if (angolo < 5.0 * (riga + 1))
                return riga;
        }
        return 7;
    }
    // These bands are not equally wide: two of 15 degrees, then four of 7.5. An angle of 30.0 is
    // not below the second limit and gives row 2; 52.5 to 60.0 passes all five limits and gives
    // row 5.
    static constexpr std::array<double, 5> limiti{15.0, 30.0, 37.5, 45.0, 52.5};
    if (angolo > 60.0)
        return std::nullopt;
    for (int riga = 0; riga < int(limiti.size()); ++riga) {
        if (angolo < limiti[riga])
            return riga;
    }
    return 5;
}

int gruppoLatitudine(double latitudine)
{
    if (latitudine >= 35.0 && latitudine < 37.0)
        return 0;
    if (latitudine >= 37.0 && latitudine < 39.0)
        return 1;
    if (latitudine >= 39.0 && latitudine < 41.0)
        return 2;
    if (latitudine >= 41.0 && latitudine < 43.0)
        return 3;
    if (latitudine >= 43.0 && latitudine < 45.0)
        return 4;
    // The last group includes its upper end, so 47.0 gives 5, whereas 45.0 has already left the
    // group before it.
    if (latitudine >= 45.0 && latitudine <= 47.0)
        return 5;
    return 0;
}

std::optional<int> posizioneEsposizione(Elemento elemento, const QString &esposizione)
{
    // The first three positions are shared because all three configurations begin with S, SE_SO
    // and E_O; only the northern labels depend on the element.
    if (esposizione == QLatin1String("SUD"))
        return 0;
    if (esposizione == QLatin1String("SUD-EST") || esposizione == QLatin1String("SUD-OVEST"))
        return 1;
    if (esposizione == QLatin1String("EST") || esposizione == QLatin1String("OVEST"))
        return 2;
    switch (elemento) {
    case Elemento::AggettoOrizzontale:
        if (esposizione == QLatin1String("NORD"))
            return 3;
        return 0;
    case Elemento::AggettoVerticale:
        if (esposizione == QLatin1String("NORD-EST") || esposizione == QLatin1String("NORD-OVEST"))
            return 3;
        if (esposizione == QLatin1String("NORD"))
            return 4;
        return std::nullopt;
    case Elemento::Ostruzione:
        break;
    }
    return isNorthLabel(esposizione) ? 2 : 0;
}

// For the fin, with five columns to a group, gruppo 3 and posizione 1 give 3 * 5 + 1 = 16, the
// column L4SE_SO. Both arguments count from 0, though the column names count groups from 1.
// Nothing is checked here; valoreInRighe() refuses a column beyond the row.
int indiceColonna(Elemento elemento, int gruppo, int posizione)
{
    return gruppo * int(configurazione(elemento).colonneGruppo.size()) + posizione;
}

// Naming the columns one by one makes the result independent of their order in the table. The
// group is the outer loop and the suffix the inner one, as indiceColonna() assumes: L1S, L1SE_SO,
// and so on up to L6.
QString testoQuery(Elemento elemento, const QString &tabella)
{
    QStringList colonne;
    for (int gruppo = 1; gruppo <= kGruppiLatitudine; ++gruppo) {
        for (const QString &colonna : configurazione(elemento).colonneGruppo)
            colonne.append(QStringLiteral("L%1%2").arg(gruppo).arg(colonna));
    }
    return QStringLiteral("SELECT %1 FROM %2").arg(colonne.join(QStringLiteral(", ")), tabella);
}

Result<double> valoreInRighe(const db::Rows &righe, const QString &tabella, int riga, int colonna)
{
    // Both indices are checked before at() is called, the row first because the column count is
    // taken from that row. An empty result therefore ends here as an Index error.
    if (riga < 0 || righe.size() <= riga)
        return makeError(ErrorKind::Index, QStringLiteral("Errore: indice di riga %1 non trovato nella tabella %2.")
                                               .arg(riga)
                                               .arg(tabella));
    const db::Row &valori = righe.at(riga);
    if (colonna < 0 || valori.size() <= colonna)
        return makeError(ErrorKind::Index,
                         QStringLiteral("Errore: indice di colonna %1 non trovato nella tabella %2 (Riga %3).")
                             .arg(colonna)
                             .arg(tabella)
                             .arg(riga));
    const db::Value &valore = valori.at(colonna);
    const auto numero = db::toNumber(valore);
    if (!numero)
        return makeError(ErrorKind::Conversion,
                         QStringLiteral("Il valore '%1' dal database non è numerico.").arg(db::toText(valore)));
    return *numero;
}

Result<double> get_db_value(const db::Connection &connessione, Elemento elemento, const QString &tabella,
                            int riga, int colonna)
{
    const auto righe = connessione.query(testoQuery(elemento, tabella));
    if (!righe)
        return righe.error();
    return valoreInRighe(*righe, tabella, riga, colonna);
}

QStringList latiAggettoVerticale(const QString &esposizione)
{
    if (esposizione == QLatin1String("SUD"))
        return {QStringLiteral("EST"), QStringLiteral("OVEST")};
    if (esposizione == QLatin1String("EST") || esposizione == QLatin1String("OVEST"))
        return {QStringLiteral("NORD"), QStringLiteral("SUD")};
    if (esposizione == QLatin1String("SUD-EST"))
        return {QStringLiteral("NORD-EST"), QStringLiteral("SUD-OVEST")};
    if (esposizione == QLatin1String("SUD-OVEST"))
        return {QStringLiteral("NORD-OVEST"), QStringLiteral("SUD-EST")};
    return {};
}

// The lambdas hold the connection by reference, so it must outlive the Letture returned. Each call
// runs a query again.
Letture lettureDirette(const db::Connection &connessione)
{
    return {[&connessione](const QString &sigla) { return latitudine::arrotondata(connessione, sigla); },
            [&connessione](Elemento elemento, const QString &tabella) {
                return connessione.query(testoQuery(elemento, tabella));
            }};
}

Result<std::array<double, 3>> fattoriMensili(const db::Connection &connessione, Elemento elemento, int riga,
                                             int posizione, const QString &sigla)
{
    return fattoriMensili(lettureDirette(connessione), elemento, riga, posizione, sigla);
}

Result<std::array<double, 3>> fattoriMensili(const Letture &letture, Elemento elemento, int riga, int posizione,
                                             const QString &sigla)
{
    // Tested before any reading, so a missing choice of province is reported as such and not as a
    // latitude that was not found.
    if (sigla.isEmpty())
        return makeError(ErrorKind::Input, QStringLiteral("Seleziona una provincia (Sigla) da comboBox_Prov."));

    const auto latitudine = letture.latitudine(sigla);
    if (!latitudine)
        return makeError(ErrorKind::Database, latitudine.error().detail);
    if (latitudine->esito == latitudine::Arrotondata::Esito::NessunaRiga)
        return makeError(ErrorKind::NotFound,
                         QStringLiteral("Nessun dato di latitudine trovato per la sigla '%1' in TABLATITUDINE.")
                             .arg(sigla));
    // Vuota and NonNumerica both end here, so gradi is used below only when it holds a converted
    // number.
    if (latitudine->esito != latitudine::Arrotondata::Esito::Numero)
        return makeError(ErrorKind::Conversion,
                         QStringLiteral("Il valore di latitudine '%1' per '%2' non è un numero valido.")
                             .arg(latitudine->testo, sigla));

    // One column index serves all three months, since testoQuery() lists the same columns for each
    // table of an element.
    const int colonna = indiceColonna(elemento, gruppoLatitudine(latitudine->gradi), posizione);
    std::array<double, 3> fattori{};
    for (std::size_t mese = 0; mese < fattori.size(); ++mese) {
        const QString &tabella = configurazione(elemento).tabelle[mese];
        const auto righe = letture.tabella(elemento, tabella);
        if (!righe)
            return makeError(ErrorKind::Database, righe.error().detail);
        const auto fattore = valoreInRighe(*righe, tabella, riga, colonna);
        // An Index or Conversion error from valoreInRighe() is passed on as Database with its text
        // unchanged. The first month that fails ends the lookup, so no partly filled array is
        // returned.
        if (!fattore)
            return makeError(ErrorKind::Database, fattore.error().detail);
        fattori[mese] = *fattore;
    }
    return fattori;
}

} // namespace kelvaro::ombreggiatura
