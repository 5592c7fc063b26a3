/*
 * Estimates gtot, the total solar energy transmittance of a glazing with its screen. For a
 * parallel screen, category names or data-sheet figures become a SchermoParallelo, conduttanzaGM
 * gives the conductance and gtotParallelo applies the formula of the position; for the other types
 * the glass g is multiplied by a reduction factor. Both paths end in finita, which refuses a
 * result that is not finite and writes the text to show. Glass data are matched to glass names by
 * row position, so the order of the database rows matters. Unknown choices come back as errors,
 * not as default values.
 */
#include "schermature.h"

#include "campi.h"
#include "numbers.h"

#include <cmath>

#include <array>
#include <utility>

namespace kelvaro::schermature {

namespace {

// These names are compared exactly, capitals and accents included, so they must match the texts
// offered for choice letter by letter.
const QString kVetroSingolo = QStringLiteral("Vetro singolo chiaro");
const QString kVetroDoppio = QStringLiteral("Vetro doppio chiaro");
const QString kVetroDoppioBE = QStringLiteral("Vetro doppio chiaro con rivestimento a bassa emissività");
const QString kVetroTriplo = QStringLiteral("Triplo vetro con rivestimento a bassa emissività");

// All three opacities have values for a parallel screen; only the first two have a factor for the
// inclined and horizontal types.
const QString kOpaco = QStringLiteral("Opaco");
const QString kTrasparenteMedio = QStringLiteral("Trasparente medio");
const QString kMoltoTrasparente = QStringLiteral("Molto trasparente");

// A stored value as it stands in the table, for the conversion message; an absent value is
// written NULL without quotes, so it cannot be mistaken for the text 'NULL'.
QString valoreGrezzo(const db::Value &value)
{
    if (db::isNull(value))
        return QStringLiteral("NULL");
    return QLatin1Char('\'') + db::toText(value) + QLatin1Char('\'');
}

// Both texts go into a single arg call, so a "%1" inside the rejected text is not itself replaced.
Error sceltaSconosciuta(const QString &cosa, const QString &testo)
{
    return makeError(ErrorKind::Input,
                     QStringLiteral("Scelta non prevista dal metodo di calcolo per %1: '%2'.\nNessun risultato.").arg(cosa, testo));
}

Error fattoreMancante(const QString &cosa, const QString &testo)
{
    return makeError(ErrorKind::Input,
                     QStringLiteral("Nessun fattore di riduzione definito per %1 '%2'.\nNessun risultato.").arg(cosa, testo));
}

// Must accept only opacities for which fattoreOrizzontale has factors, because past this test it
// treats whatever is not opaque as medium transparent.
bool opacitaInclinataNota(const QString &opacita)
{
    return opacita == kOpaco || opacita == kTrasparenteMedio;
}

} // namespace

// The parallel type leaves the switch and shares the final return, so the function gives a name on
// every path.
QString nomeTipo(Tipo tipo)
{
    switch (tipo) {
    case Tipo::Inclinata:
        return QStringLiteral("inclinata");
    case Tipo::Orizzontale:
        return QStringLiteral("orizzontale");
    case Tipo::Parallela:
        break;
    }
    return QStringLiteral("parallela");
}

// Searches through nomeTipo, so the names are spelled in one place only. Case is ignored:
// "Inclinata" and "INCLINATA" both match. A new type must be added to this list to be found.
std::optional<Tipo> tipoDaNome(const QString &nome)
{
    for (const Tipo tipo : {Tipo::Parallela, Tipo::Inclinata, Tipo::Orizzontale}) {
        if (nome.compare(nomeTipo(tipo), Qt::CaseInsensitive) == 0)
            return tipo;
    }
    return std::nullopt;
}

// The place in this array is the row where the glass data are looked up, so reordering it would
// pair glasses with the wrong figures. "Vetro doppio chiaro" gives 1, the second row.
std::optional<int> indiceVetro(const QString &tipoVetro)
{
    const std::array<const QString *, 4> tipi = {&kVetroSingolo, &kVetroDoppio, &kVetroDoppioBE, &kVetroTriplo};
    for (int i = 0; i < int(tipi.size()); ++i) {
        if (tipoVetro == *tipi[std::size_t(i)])
            return i;
    }
    return std::nullopt;
}

// Column 0 is Ug and column 1 is g. One bad value refuses the whole table: leaving out its row
// would shift the later ones, and the glasses are found by position.
Result<QList<ParametriVetro>> parametriVetro(const db::Rows &rows)
{
    if (rows.isEmpty())
        return makeError(ErrorKind::NotFound,
                         QStringLiteral("La tabella TABVETROPARAM è vuota. Nessun dato da caricare."));
    QList<ParametriVetro> parametri;
    parametri.reserve(rows.size());
    for (const db::Row &row : rows) {
        const db::Value ug = row.value(0);
        const db::Value g = row.value(1);
        const Result<double> ugNumero = db::toNumber(ug);
        const Result<double> gNumero = db::toNumber(g);
        // Both columns are converted before the test, so the message can show both stored values.
        // When both fail, the cause given is that of Ug.
        if (!ugNumero || !gNumero) {
            const QString causa = !ugNumero ? ugNumero.error().detail : gNumero.error().detail;
            return makeError(ErrorKind::Conversion,
                             QStringLiteral("Valore non numerico trovato in TABVETROPARAM:\n"
                                            "Ug=%1, g=%2.\n"
                                            "Impossibile continuare.\n"
                                            "(%3)")
                                 .arg(valoreGrezzo(ug), valoreGrezzo(g), causa));
        }
        parametri.append({*ugNumero, *gNumero});
    }
    return parametri;
}

// Keeps the row order, as parametriVetro does, but accepts an empty table: the list is then empty
// and gVetroFattore finds nothing in it.
Result<QList<double>> valoriG(const db::Rows &rows)
{
    QList<double> valori;
    valori.reserve(rows.size());
    for (const db::Row &row : rows) {
        const Result<double> g = db::toNumber(row.value(0));
        if (!g)
            return makeError(ErrorKind::Conversion,
                             QStringLiteral("Errore nella conversione di un valore 'g' dal database."));
        valori.append(*g);
    }
    return valori;
}

Result<QList<ParametriVetro>> leggiParametriVetro(const db::Connection &connessione)
{
    const auto rows = connessione.query(kQueryUgG);
    if (!rows)
        return makeError(ErrorKind::Database,
                         QStringLiteral("Impossibile leggere i dati da TABVETROPARAM: %1").arg(rows.error().detail));
    return parametriVetro(*rows);
}

Result<QList<double>> leggiValoriG(const db::Connection &connessione)
{
    const auto rows = connessione.query(kQueryG);
    if (!rows)
        return rows.error();
    return valoriG(*rows);
}

// Empty both for a glass name that is not known and for a table with too few rows: with three
// rows, the triple glass, at index 3, has no data.
std::optional<ParametriVetro> vetroParallelo(const QList<ParametriVetro> &righe, const QString &tipoVetro)
{
    const std::optional<int> indice = indiceVetro(tipoVetro);
    if (!indice || *indice >= righe.size())
        return std::nullopt;
    return righe.at(*indice);
}

// Differs from vetroParallelo: an unknown glass name is not refused but takes index 4, the fifth
// row.
int rigaVetroFattore(const QString &tipoVetro)
{
    return indiceVetro(tipoVetro).value_or(4);
}

// With only four rows, the four known glasses are found and any other name gives nothing.
std::optional<double> gVetroFattore(const QList<double> &valori, const QString &tipoVetro)
{
    const int riga = rigaVetroFattore(tipoVetro);
    if (riga >= valori.size())
        return std::nullopt;
    return valori.at(riga);
}

// Together with the reflectances below, these values keep Teb + Roeb at 0.8 or less, so at least
// 0.2 is left as the absorbed share in gtotParallelo.
Result<double> trasmittanzaSchermo(const QString &opacita)
{
    if (opacita == kOpaco)
        return 0.0;
    if (opacita == kTrasparenteMedio)
        return 0.2;
    if (opacita == kMoltoTrasparente)
        return 0.4;
    return sceltaSconosciuta(QStringLiteral("l'opacità della schermatura"), opacita);
}

// The opacity picks the row and the colour the column: "Trasparente medio" with "scuro" gives 0.2.
// The opacity is judged first, so when both are unknown the error names the opacity.
Result<double> riflettanzaSchermo(const QString &opacita, const QString &colore)
{
    // Columns: bianco, pastello, scuro, nero.
    static const std::array<QString, 4> colori = {QStringLiteral("bianco"), QStringLiteral("pastello"),
                                                  QStringLiteral("scuro"), QStringLiteral("nero")};
    // The three rows must keep the column order of colori, since the colour's index is used
    // directly in the chosen row.
    static const std::array<double, 4> opaco = {0.7, 0.5, 0.3, 0.1};
    static const std::array<double, 4> trasparenteMedio = {0.6, 0.4, 0.2, 0.1};
    static const std::array<double, 4> moltoTrasparente = {0.4, 0.3, 0.2, 0.1};

    const std::array<double, 4> *riga = nullptr;
    if (opacita == kOpaco)
        riga = &opaco;
    else if (opacita == kTrasparenteMedio)
        riga = &trasparenteMedio;
    else if (opacita == kMoltoTrasparente)
        riga = &moltoTrasparente;
    else
        return sceltaSconosciuta(QStringLiteral("l'opacità della schermatura"), opacita);

    for (std::size_t i = 0; i < colori.size(); ++i) {
        if (colore == colori[i])
            return (*riga)[i];
    }
    return sceltaSconosciuta(QStringLiteral("il colore della schermatura"), colore);
}

Result<Posizione> posizioneSchermo(const QString &posizione)
{
    static const std::array<std::pair<QString, Posizione>, 6> posizioni = {{
        {QStringLiteral("Esterna"), Posizione::Esterna},
        {QStringLiteral("Interna"), Posizione::Interna},
        {QStringLiteral("Integrata tra due superfici vetrate"), Posizione::Integrata},
        {QStringLiteral("Veneziana esterna con alette a 45°"), Posizione::VenezianaEsterna},
        {QStringLiteral("Veneziana interna con alette a 45°"), Posizione::VenezianaInterna},
        {QStringLiteral("Veneziana integrata con alette a 45°"), Posizione::VenezianaIntegrata},
    }};
    for (const auto &[testo, valore] : posizioni) {
        if (posizione == testo)
            return valore;
    }
    return sceltaSconosciuta(QStringLiteral("la posizione della schermatura"), posizione);
}

// Stops at the first choice that is not known, in the order opacity, colour, position, so the user
// sees one message at a time.
Result<SchermoParallelo> schermoParallelo(const QString &opacita, const QString &colore, const QString &posizione)
{
    const Result<double> teb = trasmittanzaSchermo(opacita);
    if (!teb)
        return teb.error();
    const Result<double> roeb = riflettanzaSchermo(opacita, colore);
    if (!roeb)
        return roeb.error();
    const Result<Posizione> pos = posizioneSchermo(posizione);
    if (!pos)
        return pos.error();
    return SchermoParallelo{*teb, *roeb, *pos};
}

// Tells two refusals apart: figures that no screen can have are an Input error, while possible
// figures outside the range of the method are NoMethod. The order matters, because the second
// message would mislead about an impossible pair.
Result<SchermoParallelo> schermoDaScheda(double Teb, double Roeb, const QString &posizione)
{
    const DecimalRange unita{0.0, true, 1.0, true};
    // The sum matters as well as each figure: 0.7 and 0.4 are both within range, but their sum of
    // 1.1 would make the absorbed share negative.
    if (!unita.contains(Teb) || !unita.contains(Roeb) || Teb + Roeb > 1.0)
        return makeError(ErrorKind::Input,
                         QStringLiteral("Trasmittanza e riflettanza solare della protezione sono comprese tra 0 e 1 e "
                                        "la loro somma non può superare 1.\nNessun risultato."));
    if (!kTrasmittanzaMetodo.contains(Teb) || !kRiflettanzaMetodo.contains(Roeb))
        return makeError(ErrorKind::NoMethod,
                         QStringLiteral("Il metodo semplificato della UNI EN ISO 52022-1 vale per una trasmittanza "
                                        "solare τe,B tra 0 e 0.5 e una riflettanza solare ρe,B tra 0.1 e 0.8: con "
                                        "τe,B = %1 e ρe,B = %2 non si applica.\nNessun risultato.")
                             .arg(formatFixed2(Teb), formatFixed2(Roeb)));
    const Result<Posizione> pos = posizioneSchermo(posizione);
    if (!pos)
        return pos.error();
    return SchermoParallelo{Teb, Roeb, *pos};
}

// Gives the equivalent shares for slats: V2 stands in for the transmitted part, V1 for the
// reflected one, and Alphaebcorr is what remains to 1. With Teb 0.2 and Roeb 0.4, V2 is 0.13 +
// 0.06 = 0.19, V1 is 0.4 * 0.89 = 0.356 and Alphaebcorr is 0.454.
TerminiVeneziana terminiVeneziana(double Teb, double Roeb)
{
    TerminiVeneziana t;
    t.V2 = 0.65 * Teb + 0.15 * Roeb;
    t.V1 = Roeb * (0.75 + 0.7 * Teb);
    t.Alphaebcorr = 1 - t.V2 - t.V1;
    return t;
}

// Adds the resistances, each the reciprocal of a conductance, and inverts the sum. A venetian
// blind shares the case of the plain screen in the same position: its slats change the optical
// shares, not GM.
Result<double> conduttanzaGM(double Ug, Posizione posizione)
{
    const Error divisione = makeError(
        ErrorKind::DivisionByZero,
        QStringLiteral("Divisione per zero nel calcolo di GM. Controllare i valori di ug, G1, G2, G3, G4."));
    // Has to come before the switch, where each case divides by Ug.
    if (Ug == 0.0)
        return divisione;
    double somma = 0.0;
    switch (posizione) {
    case Posizione::Esterna:
    case Posizione::VenezianaEsterna:
        somma = 1 / Ug + 1 / G1 + 1 / G2;
        break;
    case Posizione::Interna:
    case Posizione::VenezianaInterna:
        somma = 1 / Ug + 1 / G3;
        break;
    case Posizione::Integrata:
    case Posizione::VenezianaIntegrata:
        somma = 1 / Ug + 1 / G4;
        break;
    }
    // Reciprocals of opposite sign can cancel even when Ug itself is not zero.
    if (somma == 0.0)
        return divisione;
    return 1 / somma;
}

// There are three formulas, one for each position, written twice: the venetian case is the plain
// one with V2, V1 and Alphaebcorr in place of Teb, Roeb and Alphaeb. A change to one of a pair
// belongs in the other too.
Result<double> gtotParallelo(const ParametriVetro &vetro, const SchermoParallelo &schermo)
{
    const Result<double> gm = conduttanzaGM(vetro.Ug, schermo.posizione);
    if (!gm)
        return gm.error();
    const double GM = *gm;
    const double g = vetro.g;
    const double Teb = schermo.Teb;
    const double Roeb = schermo.Roeb;
    // What is neither transmitted nor reflected is absorbed: with Teb 0.2 and Roeb 0.4 it is 0.4.
    const double Alphaeb = 1 - Teb - Roeb;
    const TerminiVeneziana v = terminiVeneziana(Teb, Roeb);

    switch (schermo.posizione) {
    case Posizione::Esterna:
        // For an opaque screen Teb is 0, so the first and last terms vanish and only the absorbed
        // heat, Alphaeb * GM / G2, remains.
        return g * Teb + Alphaeb * GM / G2 + Teb * (1 - g) * (GM / G1);
    case Posizione::VenezianaEsterna:
        return g * v.V2 + v.Alphaebcorr * GM / G2 + v.V2 * (1 - g) * (GM / G1);
    case Posizione::Interna:
        return g * (1 - g * Roeb - Alphaeb * (GM / G3));
    case Posizione::VenezianaInterna:
        return g * (1 - g * v.V1 - v.Alphaebcorr * (GM / G3));
    case Posizione::Integrata:
        return g * Teb + g * (Alphaeb + (1 - g) * Roeb) * GM / G4;
    case Posizione::VenezianaIntegrata:
        return g * v.V2 + g * (v.Alphaebcorr + (1 - g) * v.V1) * GM / G4;
    }
    // Reached only when posizione holds a value outside the six enumerators, since each case above
    // returns.
    return makeError(ErrorKind::Unexpected, QStringLiteral("Posizione della schermatura non gestita."));
}

// The exposure plays no part for this type. "Molto trasparente" is refused here although a
// parallel screen accepts it.
Result<double> fattoreInclinata(const QString &opacita)
{
    if (opacita == kOpaco)
        return kFattoreOpaco;
    if (opacita == kTrasparenteMedio)
        return kFattoreSemitrasp;
    return fattoreMancante(QStringLiteral("l'opacità"), opacita);
}

// Exposures that mirror each other across the south share a factor: an opaque screen facing
// "SUD-EST" or "SUD-OVEST" gets the same one. Other exposures, such as "NORD", are refused, and no
// neighbouring factor is used in their place.
Result<double> fattoreOrizzontale(const QString &opacita, const QString &esposizione)
{
    if (!opacitaInclinataNota(opacita))
        return fattoreMancante(QStringLiteral("l'opacità"), opacita);
    const bool opaco = opacita == kOpaco;
    if (esposizione == QLatin1String("SUD"))
        return opaco ? kFattoreOpacoSUD : kFattoreSemitraspSUD;
    if (esposizione == QLatin1String("EST") || esposizione == QLatin1String("OVEST"))
        return opaco ? kFattoreOpacoESTOVEST : kFattoreSemitraspESTOVEST;
    if (esposizione == QLatin1String("SUD-EST") || esposizione == QLatin1String("SUD-OVEST"))
        return opaco ? kFattoreOpacoSESTSOVEST : kFattoreSemitraspSESTSOVEST;
    return fattoreMancante(QStringLiteral("l'esposizione"), esposizione);
}

namespace {

// The only step here that fills testo, so each new kind of estimate has to pass through it. valore
// keeps its full precision; only the text is rounded to two decimals.
Result<Stima> finita(Stima stima)
{
    if (!std::isfinite(stima.valore))
        return makeError(ErrorKind::NotFinite,
                         QStringLiteral("Il gtot stimato non è un numero finito: controlla i valori di TABVETROPARAM."
                                        "\nNessun risultato."));
    stima.testo = formatFixed2(stima.valore);
    return stima;
}

} // namespace

Result<Stima> stimaParallela(const ParametriVetro &vetro, const SchermoParallelo &schermo)
{
    // GM is computed here so that the estimate can report it. gtotParallelo works it out again
    // from the same Ug and position, so the two figures agree.
    const auto gm = conduttanzaGM(vetro.Ug, schermo.posizione);
    if (!gm)
        return gm.error();
    const auto gtot = gtotParallelo(vetro, schermo);
    if (!gtot)
        return gtot.error();
    Stima stima;
    stima.tipo = Tipo::Parallela;
    stima.g = vetro.g;
    stima.Ug = vetro.Ug;
    stima.Teb = schermo.Teb;
    stima.Roeb = schermo.Roeb;
    stima.GM = *gm;
    stima.valore = *gtot;
    return finita(stima);
}

// Turns the category names into figures and hands over to the overload above, so both ways of
// describing a screen share one calculation.
Result<Stima> stimaParallela(const ParametriVetro &vetro, const QString &opacita, const QString &colore,
                             const QString &posizione)
{
    const auto schermo = schermoParallelo(opacita, colore, posizione);
    if (!schermo)
        return schermo.error();
    return stimaParallela(vetro, *schermo);
}

// Each type other than Orizzontale takes the inclined factor, and esposizione is then ignored. The
// fields that belong to the parallel method, such as GM and Teb, keep the defaults of Stima.
Result<Stima> stimaFattore(Tipo tipo, double g, const QString &opacita, const QString &esposizione)
{
    const auto fattore = tipo == Tipo::Orizzontale ? fattoreOrizzontale(opacita, esposizione) : fattoreInclinata(opacita);
    if (!fattore)
        return fattore.error();
    Stima stima;
    stima.tipo = tipo;
    stima.g = g;
    stima.fattore = *fattore;
    stima.valore = g * *fattore;
    return finita(stima);
}

// Judges the text as shown, not the unrounded valore, because that text is what would be carried
// over: an estimate of 0.004 is judged as 0.00. An empty optional means the figure can be used; a
// reason does not cancel the estimate, which stays on display.
std::optional<QString> motivoGtotNonUtilizzabile(const QString &testo)
{
    const campi::CampoDecimale &campo = campi::gtot();
    if (checkDecimalField(testo, campo.accettato).outcome == DecimalCheck::Outcome::Accepted)
        return std::nullopt;
    return QStringLiteral("Il gtot stimato (%1) è fuori dai valori ammessi nel calcolo del risparmio: il valore deve "
                          "essere %2.\nIl risultato resta qui, ma non viene riportato nella finestra principale.")
        .arg(testo, campi::descrizioneIntervallo(campo.accettato));
}

} // namespace kelvaro::schermature
