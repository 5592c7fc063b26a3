/*
 * Prepares text that came from outside for a message, a CSV cell or a file name. The UTF-8 form of
 * citazione decodes only a beginning and leaves the escaping and the cut to the other form.
 * aggiungiCellaSicura adds its apostrophe unless numero recognises a plain number, and nomePerFile
 * works alone.
 */
#include "testi.h"

#include "csv.h"

namespace kelvaro::batch {

namespace {

constexpr qsizetype kMassimoNomeFile = 40;

bool daMostrareComeEscape(char32_t c)
{
    // Besides the controls and the overrides, this takes in the isolates (U+2066 to U+2069) and
    // the invisible direction marks U+200E, U+200F and U+061C.
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || (c >= 0x202A && c <= 0x202E)
           || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C;
}

// A plain decimal number, point or comma: not a formula, whatever its sign.
bool numero(std::string_view testo)
{
    // A single leading sign is skipped. "-2,5" then has two digits and one separator and passes;
    // "1.000,5" fails at its second separator, and "-" for want of a digit.
    std::size_t i = testo.empty() || (testo[0] != '-' && testo[0] != '+') ? 0 : 1;
    int cifre = 0;
    int separatori = 0;
    for (; i < testo.size(); ++i) {
        const char c = testo[i];
        if (c >= '0' && c <= '9')
            ++cifre;
        else if ((c == '.' || c == ',') && ++separatori == 1)
            continue;
        else
            return false;
    }
    return cifre > 0;
}

} // namespace

QString citazione(QStringView testo, qsizetype massimo)
{
    QString mostrato;
    qsizetype caratteri = 0;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        // Tested before a character is added, so a text of exactly massimo characters gets no "…".
        if (caratteri == massimo) {
            mostrato += QChar(0x2026);
            break;
        }
        char32_t c = testo[i].unicode();
        qsizetype lunghezza = 1;
        // A surrogate pair is one character, for the count as for the cut, and is never split.
        if (testo[i].isHighSurrogate() && i + 1 < testo.size() && testo[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(testo[i], testo[i + 1]);
            lunghezza = 2;
        }
        if (!daMostrareComeEscape(c))
            mostrato += testo.mid(i, lunghezza);
        else if (c <= 0xFF)
            mostrato +=
                QStringLiteral("\\x") + QString::number(uint(c), 16).rightJustified(2, QLatin1Char('0')).toUpper();
        else
            mostrato +=
                QStringLiteral("\\u") + QString::number(uint(c), 16).rightJustified(4, QLatin1Char('0')).toUpper();
        i += lunghezza - 1;
        ++caratteri;
    }
    return mostrato;
}

QString citazione(std::string_view utf8, qsizetype massimo)
{
    // Only the beginning is decoded: a value of megabytes costs no more than a short one. A cut
    // beginning still holds more characters than are shown, so the "…" follows.
    std::size_t fine = std::min<std::size_t>(utf8.size(), std::size_t(4 * (massimo + 1)));
    // Steps back over continuation bytes, so that the cut falls between characters. For 80
    // characters the limit is 324 bytes; at most three fewer remain in valid UTF-8, which is still
    // at least 81 characters.
    while (fine < utf8.size() && fine > 0 && (static_cast<unsigned char>(utf8[fine]) & 0xC0) == 0x80)
        --fine;
    return citazione(csv::testo(utf8.substr(0, fine)), massimo);
}

void aggiungiCellaSicura(std::string &out, std::string_view utf8, char separatore)
{
    const bool formula =
        !utf8.empty()
        && (utf8[0] == '=' || utf8[0] == '+' || utf8[0] == '-' || utf8[0] == '@' || utf8[0] == '\t' || utf8[0] == '\r')
        && !numero(utf8);
    if (!formula) {
        csv::aggiungiCampo(out, utf8, separatore);
        return;
    }
    std::string conApostrofo;
    conApostrofo.reserve(utf8.size() + 1);
    conApostrofo += '\'';
    conApostrofo += utf8;
    csv::aggiungiCampo(out, conApostrofo, separatore);
}

QString nomePerFile(const QString &nome)
{
    QString parte;
    bool separato = false;
    for (qsizetype i = 0; i < nome.size() && parte.size() < kMassimoNomeFile; ++i) {
        const QChar c = nome.at(i);
        if (c.isLetterOrNumber() && !c.isSurrogate()) {
            // The '_' waits for the next character that is kept, so runs at either end leave
            // nothing: " Sala -- 2/" becomes "Sala_2".
            if (separato && !parte.isEmpty())
                parte += QLatin1Char('_');
            separato = false;
            parte += c;
        } else {
            separato = true;
        }
    }
    return parte;
}

} // namespace kelvaro::batch
