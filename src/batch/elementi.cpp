/*
 * Turns the shading columns of one row into three monthly factors per element, or into faults on
 * the row's check. A table gives each element its columns and its greatest angle, and one routine
 * serves all of them: it rejects contradictory input, settles the angle and, for a vertical fin,
 * the side, looks the factors up through Riferimento and stores them. Results go both to the form
 * and to the echo, where the calcolati bits mark values the row did not give. Exposure, province
 * and the plain factor columns must have been read before.
 */
#include "elementi.h"

#include "angolo.h"
#include "campi.h"
#include "controllo.h"
#include "numbers.h"
#include "ombreggiatura.h"

namespace kelvaro::batch {

namespace {

using ombreggiatura::Elemento;

// One element's columns and limits. lato is set only for the element with a side column, limite is
// the greatest angle accepted, itself included, and campoAdiacente is called when the legs are
// read, not when the table is built.
struct ColonneElemento {
    Elemento elemento;
    Colonna angolo;
    Colonna opposto;
    Colonna adiacente;
    std::optional<Colonna> lato;
    Colonna primoFattore; // June; July and August follow
    double limite;
    const campi::CampoDecimale &(*campoAdiacente)();
};

const std::array<ColonneElemento, 3> kElementi = {{
    {Elemento::AggettoOrizzontale, Colonna::AngoloAggoriz, Colonna::HAggoriz, Colonna::DAggoriz, std::nullopt,
     Colonna::FobhGiu, angolo::kLimiteAggetto, &campi::catetoAdiacente},
    {Elemento::AggettoVerticale, Colonna::AngoloAggvert, Colonna::HAggvert, Colonna::DAggvert, Colonna::LatoAggvert,
     Colonna::FobvGiu, angolo::kLimiteAggetto, &campi::catetoAdiacente},
    {Elemento::Ostruzione, Colonna::AngoloOstr, Colonna::HOstr, Colonna::DOstr, std::nullopt, Colonna::FoboGiu,
     angolo::kLimiteOstruzione, &campi::catetoAdiacente},
}};

// A text of the program (ASCII) into the row's echo, without a detour through UTF-8.
void assegnaAscii(std::string &eco, const QString &testo)
{
    // The cast keeps one byte per character, so text outside ASCII would be mangled; what is
    // passed here is numbers written as text.
    eco.clear();
    for (const QChar c : testo)
        eco += char(c.unicode());
}

// Works by arithmetic on the enumeration: mese 0, 1 and 2 give June, July and August only while
// the three columns of an element stay adjacent and in that order in Colonna.
Colonna fattore(const ColonneElemento &e, int mese)
{
    return Colonna(int(e.primoFattore) + mese);
}

// What the row gives of one element; false when it gives nothing of it.
bool dato(const Controllo &c, const ColonneElemento &e)
{
    return !c.vuoto(e.angolo) || !c.vuoto(e.opposto) || !c.vuoto(e.adiacente);
}

// The faults of an element given twice, or where no element may stand.
bool dichiarazioneAmmessa(Controllo &c, const ColonneElemento &e, const EsitoRiga &esito, bool inclinazioneLetta,
                          bool verticale)
{
    // Faults go to the first filled column. The caller has already checked with dato that one of
    // the three is filled.
    const Colonna prima = !c.vuoto(e.angolo) ? e.angolo : !c.vuoto(e.opposto) ? e.opposto : e.adiacente;
    bool ammessa = true;
    if (!c.vuoto(e.angolo) && (!c.vuoto(e.opposto) || !c.vuoto(e.adiacente))) {
        c.errore(e.angolo, QStringLiteral("indicare %1 oppure %2 e %3, non entrambi")
                               .arg(nomeColonna(e.angolo), nomeColonna(e.opposto), nomeColonna(e.adiacente)));
        ammessa = false;
    }
    // A clear bit means that the row gave the factor itself. The bits of the factors left out must
    // therefore be set before this runs, as dichiara sets them only afterwards. One given factor
    // of the three is enough for the fault, which is reported once.
    for (int m = 0; m < 3; ++m) {
        if (!esito.calcolati.test(std::size_t(fattore(e, m)))) {
            c.errore(prima,
                     QStringLiteral("indicare l'angolo (o i cateti) oppure i tre fattori %1, %2, %3, non "
                                    "entrambi")
                         .arg(nomeColonna(fattore(e, 0)), nomeColonna(fattore(e, 1)), nomeColonna(fattore(e, 2))));
            ammessa = false;
            break;
        }
    }
    // When the inclination could not be read, verticale has no meaning, so this fault is held
    // back.
    if (inclinazioneLetta && !verticale) {
        c.errore(prima, QStringLiteral("gli aggetti e le ostruzioni valgono solo per una superficie verticale "
                                       "(inclinazione 90.00)"));
        ammessa = false;
    }
    return ammessa;
}

// The characteristic angle as the element's field shows it: given, or from the two legs as the
// dialog computes it.
std::optional<QString> angoloElemento(Controllo &c, const ColonneElemento &e, EsitoRiga &esito)
{
    if (!c.vuoto(e.angolo)) {
        const auto angolo = c.numeroIn(e.angolo, DecimalRange{0.0, true, e.limite, true});
        return angolo ? std::optional<QString>(angolo->testo) : std::nullopt;
    }
    // Both legs are read before either is tested, so a fault in the first does not hide one in the
    // second.
    const auto h = c.numeroIn(e.opposto, campi::catetoOpposto().accettato);
    const auto d = c.numeroIn(e.adiacente, e.campoAdiacente().accettato);
    if (!h || !d)
        return std::nullopt;
    // With equal legs the angle is 45°: accepted for an overhang, whose limit is 60, but refused
    // for an obstruction, whose limit is 40.
    const angolo::Calcolo calcolo = angolo::calcolaAngolo(h->testo, d->testo, e.limite);
    if (calcolo.esito != angolo::Calcolo::Esito::Ok) {
        c.errore(e.opposto, QStringLiteral("l'angolo caratteristico di %1 e %2 è %3°, oltre i %4° ammessi: controlla i "
                                           "cateti")
                                .arg(nomeColonna(e.opposto), nomeColonna(e.adiacente), formatFixed2(calcolo.gradi))
                                .arg(e.limite));
        return std::nullopt;
    }
    // The derived angle fills the column the row left empty, and its bit marks it as computed. A
    // given angle needs neither.
    assegnaAscii(esito.eco[std::size_t(e.angolo)], calcolo.testo);
    esito.calcolati.set(std::size_t(e.angolo));
    return calcolo.testo;
}

// The side the fin stands on, among those its dialog offers for the exposure.
std::optional<QString> latoAggetto(Controllo &c, Colonna colonna, const QString &esposizione)
{
    const QStringList lati = ombreggiatura::latiAggettoVerticale(esposizione);
    if (lati.isEmpty()) {
        c.errore(colonna, QStringLiteral("per l'esposizione %1 non è previsto un aggetto verticale").arg(esposizione));
        return std::nullopt;
    }
    if (c.vuoto(colonna)) {
        c.errore(colonna, QStringLiteral("valore mancante (per l'esposizione %1: %2)")
                              .arg(esposizione, lati.join(QStringLiteral(", "))));
        return std::nullopt;
    }
    const std::string_view valore = c.valore(colonna);
    const QString testo = csv::testo(valore);
    for (const QString &lato : lati) {
        // Gives back the spelling of the list, not the row's: 'est' on a SUD exposure becomes
        // 'EST', which the factor lookup then receives.
        if (lato.compare(testo, Qt::CaseInsensitive) == 0)
            return lato;
    }
    c.errore(colonna, QStringLiteral("'%1' non è un lato ammesso per l'esposizione %2 (%3)")
                          .arg(c.citato(colonna), esposizione, lati.join(QStringLiteral(", "))));
    return std::nullopt;
}

// The three factors of the element, as the window's lookup writes them into its fields: 1.00
// for an angle of 0 without reading anything.
std::optional<std::array<QString, 3>> fattoriElemento(Controllo &c, const ColonneElemento &e, const QString &angolo,
                                                      const QString &posizioneDi, Riferimento &riferimento,
                                                      const QString &provincia)
{
    const Colonna colonna = c.vuoto(e.angolo) ? e.opposto : e.angolo;
    const auto gradi = ombreggiatura::leggiNumero(angolo);
    if (gradi && *gradi == 0.0)
        return std::array<QString, 3>{QStringLiteral("1.00"), QStringLiteral("1.00"), QStringLiteral("1.00")};
    const auto riga = gradi ? ombreggiatura::rigaAngolo(e.elemento, *gradi) : std::nullopt;
    const auto posizione = ombreggiatura::posizioneEsposizione(e.elemento, posizioneDi);
    if (!riga || !posizione) {
        c.errore(colonna, QStringLiteral("nessun fattore di ombreggiatura per l'angolo %1 e l'esposizione %2")
                              .arg(angolo, posizioneDi));
        return std::nullopt;
    }
    // A failed lookup is a fault of this row and does not end the run. Line breaks in its text
    // become spaces, so the fault stays on one line.
    const auto &fattori = riferimento.fattoriElemento(e.elemento, *riga, *posizione, provincia);
    if (!fattori) {
        QString testo = fattori.error().detail;
        testo.replace(QLatin1Char('\n'), QLatin1Char(' '));
        c.errore(colonna, testo);
        return std::nullopt;
    }
    return fattori->testi;
}

// The element's lines of the form, as its dialog and the lookup leave them.
void dichiara(const ColonneElemento &e, const std::array<QString, 3> &fattori, const QString &angolo,
              const QString &lato, calcolo::Form &form, EsitoRiga &esito)
{
    for (int m = 0; m < 3; ++m) {
        assegnaAscii(esito.eco[std::size_t(fattore(e, m))], fattori[std::size_t(m)]);
        esito.calcolati.set(std::size_t(fattore(e, m)));
    }
    switch (e.elemento) {
    case Elemento::AggettoOrizzontale:
        form.fobH = fattori;
        form.overhang = true;
        form.angoloAggettoOrizzontale = angolo;
        break;
    case Elemento::AggettoVerticale:
        form.fobV = fattori;
        form.fin = true;
        form.angoloAggettoVerticale = angolo;
        form.latoAggettoVerticale = lato;
        break;
    case Elemento::Ostruzione:
        form.fobO = fattori;
        form.obstruction = true;
        form.angoloOstruzione = angolo;
        break;
    }
    form.elementsPresent = true;
}

// Each early return leaves form untouched for this element, because only dichiara writes to it, as
// the last step.
void leggiElemento(Controllo &c, const ColonneElemento &e, Riferimento &riferimento, bool inclinazioneLetta,
                   bool verticale, calcolo::Form &form, EsitoRiga &esito)
{
    if (!dato(c, e)) {
        if (e.lato && !c.vuoto(*e.lato))
            c.errore(*e.lato, QStringLiteral("indicare anche %1 oppure %2 e %3")
                                  .arg(nomeColonna(e.angolo), nomeColonna(e.opposto), nomeColonna(e.adiacente)));
        return;
    }
    if (!dichiarazioneAmmessa(c, e, esito, inclinazioneLetta, verticale))
        return;
    // The angle is settled before the exposure is looked at, so its faults are reported even on a
    // row whose exposure is missing.
    const std::optional<QString> angolo = angoloElemento(c, e, esito);
    // The side and the factors need the exposure and the province the row gives.
    if (form.exposure.isEmpty() || !inclinazioneLetta)
        return;
    std::optional<QString> lato;
    if (e.lato && !(lato = latoAggetto(c, *e.lato, form.exposure)))
        return;
    // Tested after the side, so that a bad angle and a bad side are both reported.
    if (!angolo || form.province.isEmpty())
        return;
    // The fin's factors are looked up by the side it stands on, the other two by the exposure.
    const auto fattori = fattoriElemento(c, e, *angolo, lato.value_or(form.exposure), riferimento, form.province);
    if (fattori)
        dichiara(e, *fattori, *angolo, lato.value_or(QString()), form, esito);
}

} // namespace

// form.exposure and form.province must be filled before the call; while either is empty, no
// factors are looked up. A fault in one element does not stop the next from being read.
void leggiElementi(Controllo &controllo, Riferimento &riferimento, bool inclinazioneLetta, bool verticale,
                   calcolo::Form &form, EsitoRiga &esito)
{
    for (const ColonneElemento &e : kElementi)
        leggiElemento(controllo, e, riferimento, inclinazioneLetta, verticale, form, esito);
}

} // namespace kelvaro::batch
