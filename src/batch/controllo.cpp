/*
 * Checks the fields of one row and turns them into numbers, list indices or list entries. Each
 * check reads its text through valore, and on a fault adds a message to m_errori and returns
 * nothing, so the caller can go on to the next column and ask ok() at the end. The checks build on
 * each other: numeroIn on numero, voce on indice, so a fault is recorded once, by the innermost
 * check that sees it.
 */
#include "controllo.h"

#include "campi.h"
#include "numbers.h"
#include "testi.h"

#include <algorithm>

namespace kelvaro::batch {

namespace {

// The text formatFixed2 gives for the value of a decimal number that has at most two decimals,
// made from its digits: with no more than 15 digits the double is within a thousandth of the
// number, so its two-decimal text is the number itself. Nothing for a longer number.
std::optional<QString> dueDecimali(std::string_view numero)
{
    std::size_t i = 0;
    const bool negativo = !numero.empty() && numero[0] == '-';
    if (!numero.empty() && (numero[0] == '-' || numero[0] == '+'))
        ++i;
    const std::size_t punto = std::min(numero.find('.', i), numero.size());
    // Leading zeros go, but the last digit before the point stays: "-007.5" becomes "-7.50" and
    // "000" becomes "0.00". With no digit before the point, as in ".5", the line after next
    // supplies the "0".
    while (i + 1 < punto && numero[i] == '0')
        ++i;
    const std::string_view intero = i < punto ? numero.substr(i, punto - i) : std::string_view("0");
    const std::string_view decimali = punto < numero.size() ? numero.substr(punto + 1) : std::string_view();
    // 13 digits and two decimals make the 15 that the rule above allows. It also bounds the
    // buffer: sign, 13 digits, point and two decimals are 17 characters of 20.
    if (intero.size() > 13)
        return std::nullopt;
    char testo[20];
    std::size_t n = 0;
    if (negativo)
        testo[n++] = '-';
    for (const char c : intero)
        testo[n++] = c;
    testo[n++] = '.';
    testo[n++] = decimali.size() > 0 ? decimali[0] : '0';
    testo[n++] = decimali.size() > 1 ? decimali[1] : '0';
    return QString::fromLatin1(testo, qsizetype(n));
}

} // namespace

QString Controllo::citato(Colonna c) const
{
    return citazione(valore(c));
}

void Controllo::errore(Colonna c, const QString &testo)
{
    m_errori << nomeColonna(c) + QStringLiteral(": ") + testo;
}

std::optional<Numero> Controllo::numero(Colonna c)
{
    const std::string_view testo = valore(c);
    if (testo.empty()) {
        errore(c, QStringLiteral("valore mancante"));
        return std::nullopt;
    }
    // m_normale is overwritten by each call and kept as a member so that its storage can be
    // reused.
    m_normale.assign(testo);
    std::replace(m_normale.begin(), m_normale.end(), ',', '.');
    const auto letto = parseDecimalAscii(m_normale);
    if (!letto) {
        errore(c, QStringLiteral("'%1' non è un numero decimale").arg(citato(c)));
        return std::nullopt;
    }
    const std::size_t punto = m_normale.find('.');
    // "1.234" has 5 - 1 - 1 = 3 decimals and is refused. This must come before dueDecimali, which
    // reads two decimals and would silently drop the third.
    if (punto != std::string::npos && m_normale.size() - punto - 1 > 2) {
        errore(c, QStringLiteral("'%1' ha più di due decimali").arg(citato(c)));
        return std::nullopt;
    }
    auto testoDue = dueDecimali(m_normale);
    return Numero{*letto, testoDue ? std::move(*testoDue) : formatFixed2(*letto)};
}

std::optional<Numero> Controllo::numeroIn(Colonna c, const DecimalRange &intervallo)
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

std::optional<int> Controllo::indice(Colonna c, Elenco &elenco, const QString &nonTrovata)
{
    if (vuoto(c)) {
        errore(c, QStringLiteral("valore mancante"));
        return std::nullopt;
    }
    const int i = elenco.indice(valore(c));
    if (i < 0) {
        // Both arguments go in with one call, so a "%2" typed in the row's own value is not taken
        // for a placeholder. The list is made readable only for messages that show it.
        errore(c, nonTrovata.contains(QLatin1String("%2")) ? nonTrovata.arg(citato(c), elenco.leggibile())
                                                           : nonTrovata.arg(citato(c)));
        return std::nullopt;
    }
    return i;
}

std::optional<QString> Controllo::voce(Colonna c, Elenco &elenco, const QString &nonTrovata)
{
    const auto i = indice(c, elenco, nonTrovata);
    if (!i)
        return std::nullopt;
    return elenco.voci().at(*i);
}

} // namespace kelvaro::batch
