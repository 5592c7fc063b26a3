#include "json.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace kelvaro::batch {

namespace {

// Writes the string with its quotes straight into the buffer: this runs for every key and
// value of ten thousand rows.
void stringa(QByteArray &out, QStringView valore)
{
    static const char esadecimali[] = "0123456789abcdef";
    const qsizetype inizio = out.size();
    // At most 6 bytes per code unit (an escaped control character), plus the quotes.
    out.resize(inizio + 6 * valore.size() + 2);
    char *p = out.data() + inizio;
    *p++ = '"';
    const qsizetype n = valore.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t c = valore[i].unicode();
        if (c < 0x80) {
            switch (c) {
            case U'"': *p++ = '\\'; *p++ = '"'; break;
            case U'\\': *p++ = '\\'; *p++ = '\\'; break;
            case U'\n': *p++ = '\\'; *p++ = 'n'; break;
            case U'\r': *p++ = '\\'; *p++ = 'r'; break;
            case U'\t': *p++ = '\\'; *p++ = 't'; break;
            default:
                if (c < 0x20) {
                    *p++ = '\\'; *p++ = 'u'; *p++ = '0'; *p++ = '0';
                    *p++ = esadecimali[c >> 4];
                    *p++ = esadecimali[c & 0xF];
                } else {
                    *p++ = char(c);
                }
            }
            continue;
        }
        char32_t punto = c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(valore[i + 1].unicode())) {
            punto = QChar::surrogateToUcs4(char16_t(c), valore[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(c)) {
            punto = 0xFFFD; // a lone half of a pair is no character
        }
        if (punto < 0x800) {
            *p++ = char(0xC0 | (punto >> 6));
            *p++ = char(0x80 | (punto & 0x3F));
        } else if (punto < 0x10000) {
            *p++ = char(0xE0 | (punto >> 12));
            *p++ = char(0x80 | ((punto >> 6) & 0x3F));
            *p++ = char(0x80 | (punto & 0x3F));
        } else {
            *p++ = char(0xF0 | (punto >> 18));
            *p++ = char(0x80 | ((punto >> 12) & 0x3F));
            *p++ = char(0x80 | ((punto >> 6) & 0x3F));
            *p++ = char(0x80 | (punto & 0x3F));
        }
    }
    *p++ = '"';
    out.truncate(p - out.constData());
}

} // namespace

void JsonScrittore::rientro()
{
    m_testo.append('\n');
    m_testo.append(2 * m_livelli.size(), ' ');
}

void JsonScrittore::primaDelValore()
{
    if (m_dopoChiave) {
        m_dopoChiave = false;
        return;
    }
    if (m_livelli.isEmpty())
        return;
    Livello &livello = m_livelli.last();
    if (!livello.vuoto)
        m_testo.append(',');
    const bool primo = livello.vuoto;
    livello.vuoto = false;
    if (!livello.inLinea)
        rientro();
    else if (!primo)
        m_testo.append(' ');
}

void JsonScrittore::apriOggetto(bool inLinea)
{
    primaDelValore();
    m_testo.append('{');
    const bool dentroUnaLinea = !m_livelli.isEmpty() && m_livelli.last().inLinea;
    m_livelli.append({true, true, inLinea || dentroUnaLinea});
}

void JsonScrittore::chiudiOggetto()
{
    const Livello livello = m_livelli.takeLast();
    if (!livello.vuoto && !livello.inLinea)
        rientro();
    m_testo.append('}');
}

void JsonScrittore::apriLista()
{
    primaDelValore();
    m_testo.append('[');
    const bool dentroUnaLinea = !m_livelli.isEmpty() && m_livelli.last().inLinea;
    m_livelli.append({false, true, dentroUnaLinea});
}

void JsonScrittore::chiudiLista()
{
    const Livello livello = m_livelli.takeLast();
    if (!livello.vuoto && !livello.inLinea)
        rientro();
    m_testo.append(']');
}

void JsonScrittore::chiave(QStringView nome)
{
    primaDelValore();
    stringa(m_testo, nome);
    m_testo.append(": ");
    m_dopoChiave = true;
}

void JsonScrittore::testo(QStringView valore)
{
    primaDelValore();
    stringa(m_testo, valore);
}

void JsonScrittore::numero(double valore)
{
    if (!std::isfinite(valore)) {
        nullo();
        return;
    }
    primaDelValore();
    char buffer[64];
    const auto [fine, errore] = std::to_chars(buffer, buffer + sizeof buffer, valore);
    if (errore != std::errc()) {
        m_testo.append("null");
        return;
    }
    m_testo.append(buffer, fine - buffer);
}

void JsonScrittore::intero(qint64 valore)
{
    primaDelValore();
    m_testo.append(QByteArray::number(valore));
}

void JsonScrittore::nullo()
{
    primaDelValore();
    m_testo.append("null");
}

void JsonScrittore::riserva(qsizetype byte)
{
    m_testo.reserve(byte);
}

QByteArray JsonScrittore::prendi()
{
    if (m_livelli.isEmpty())
        m_testo.append('\n');
    return std::move(m_testo);
}

} // namespace kelvaro::batch
