/*
 * Builds JSON text in a string that the caller owns, one call after another, without a document
 * tree. Keys and values pass through one step that chooses the separator: nothing after a key or
 * at the top level, otherwise a comma where needed and a new line, or a space inside a one-line
 * object. A stack of open levels remembers whether each is still empty and whether it stays on one
 * line. Rows of the same shape have a shorter way, a prefix made once and written with each value,
 * which skips that step. The caller keeps opens and closes balanced.
 */
#include "json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

namespace kelvaro::batch {

namespace {

// Writes the string with its quotes straight into the buffer: this runs for every key and
// value of ten thousand rows.
void stringa(std::string &out, QStringView valore)
{
    static const char esadecimali[] = "0123456789abcdef";
    // The start is kept as an offset because the resize may move the buffer. Five code units
    // reserve 32 bytes, and the last resize cuts the string back to what was written.
    const std::size_t inizio = out.size();
    // At most 6 bytes per code unit (an escaped control character), plus the quotes.
    out.resize(inizio + 6 * std::size_t(valore.size()) + 2);
    char *p = out.data() + inizio;
    *p++ = '"';
    const qsizetype n = valore.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t c = valore[i].unicode();
        if (c < 0x80) {
            switch (c) {
            case U'"':
                *p++ = '\\';
                *p++ = '"';
                break;
            case U'\\':
                *p++ = '\\';
                *p++ = '\\';
                break;
            case U'\n':
                *p++ = '\\';
                *p++ = 'n';
                break;
            case U'\r':
                *p++ = '\\';
                *p++ = 'r';
                break;
            case U'\t':
                *p++ = '\\';
                *p++ = 't';
                break;
            default:
                if (c < 0x20) {
                    *p++ = '\\';
                    *p++ = 'u';
                    *p++ = '0';
                    *p++ = '0';
                    *p++ = esadecimali[c >> 4];
                    *p++ = esadecimali[c & 0xF];
                } else {
                    *p++ = char(c);
                }
            }
            continue;
        }
        char32_t punto = c;
        // Both halves of a pair are consumed at once, hence the extra step of i, and give one
        // four-byte sequence instead of two invalid three-byte ones.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(valore[i + 1].unicode())) {
            punto = QChar::surrogateToUcs4(char16_t(c), valore[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(c)) {
            punto = 0xFFFD; // a lone half of a pair is no character
        }
        // The size of the code point picks the length of the UTF-8 sequence. For è, 0xE8, the
        // two-byte case gives 0xC0 | 3 and 0x80 | 0x28, that is C3 A8.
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
    out.resize(std::size_t(p - out.data()));
}

// The bytes that a JSON string cannot hold as they are.
constexpr std::array<bool, 256> kDaEscape = [] {
    // Bytes from 0x80 up stay false, so the sequences of UTF-8 pass through whole.
    std::array<bool, 256> t{};
    for (int c = 0; c < 0x20; ++c)
        t[std::size_t(c)] = true;
    t['"'] = true;
    t['\\'] = true;
    return t;
}();

// The same for UTF-8 bytes: copied as they are, quotes, backslashes and control characters escaped.
void stringaUtf8(std::string &out, std::string_view valore)
{
    static const char esadecimali[] = "0123456789abcdef";
    out += '"';
    // Start of the run not copied yet. For a"b the quote at 1 first copies a, then its escape, and
    // the b is left to the append after the loop.
    std::size_t inizio = 0;
    for (std::size_t i = 0; i < valore.size(); ++i) {
        const auto c = static_cast<unsigned char>(valore[i]);
        if (!kDaEscape[c])
            continue;
        out.append(valore.data() + inizio, i - inizio);
        inizio = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default: {
            const char escape[6] = {'\\', 'u', '0', '0', esadecimali[c >> 4], esadecimali[c & 0xF]};
            out.append(escape, 6);
        }
        }
    }
    out.append(valore.data() + inizio, valore.size() - inizio);
    out += '"';
}

} // namespace

// The line end and indentation of the current depth, with the comma before it or not: made once
// for each depth, as every key of a million rows needs one.
const std::string &JsonScrittore::rientro(bool virgola)
{
    const std::size_t profondita = m_livelli.size();
    // The size of the table is the depth of the next entry, so missing depths are filled in order.
    // Depth 2 holds a line end and four spaces, and the same after a comma. A returned reference
    // lasts until a deeper level makes the table grow.
    while (m_rientri.size() <= profondita) {
        std::string spazi(1, '\n');
        spazi.append(2 * m_rientri.size(), ' ');
        std::string conVirgola(1, ',');
        conVirgola += spazi;
        m_rientri.emplace_back(std::move(spazi), std::move(conVirgola));
    }
    return virgola ? m_rientri[profondita].second : m_rientri[profondita].first;
}

void JsonScrittore::primaDelValore()
{
    // The separator was already written before the key, so its value follows directly and the
    // level is left as it is.
    if (m_dopoChiave) {
        m_dopoChiave = false;
        return;
    }
    if (m_livelli.empty())
        return;
    Livello &livello = m_livelli.back();
    if (!livello.inLinea)
        m_testo += rientro(!livello.vuoto);
    else if (!livello.vuoto)
        m_testo += ", ";
    livello.vuoto = false;
}

void JsonScrittore::apriOggetto(bool inLinea)
{
    primaDelValore();
    m_testo += '{';
    // Read before the push, while the last level is still the enclosing one. A one-line object
    // hands its layout down to whatever is opened inside it.
    const bool dentroUnaLinea = !m_livelli.empty() && m_livelli.back().inLinea;
    m_livelli.push_back({true, true, inLinea || dentroUnaLinea});
}

void JsonScrittore::chiudiOggetto()
{
    const Livello livello = m_livelli.back();
    m_livelli.pop_back();
    // The level is already popped, so the brace lines up with the line that opened the object. An
    // empty object closes as {} with no line end.
    if (!livello.vuoto && !livello.inLinea)
        m_testo += rientro(false);
    m_testo += '}';
}

void JsonScrittore::apriLista()
{
    primaDelValore();
    m_testo += '[';
    const bool dentroUnaLinea = !m_livelli.empty() && m_livelli.back().inLinea;
    m_livelli.push_back({false, true, dentroUnaLinea});
}

void JsonScrittore::chiudiLista()
{
    const Livello livello = m_livelli.back();
    m_livelli.pop_back();
    if (!livello.vuoto && !livello.inLinea)
        m_testo += rientro(false);
    m_testo += ']';
}

void JsonScrittore::chiave(std::string_view nome)
{
    primaDelValore();
    m_testo += '"';
    m_testo += nome;
    m_testo += "\": ";
    m_dopoChiave = true;
}

void JsonScrittore::testo(QStringView valore)
{
    primaDelValore();
    stringa(m_testo, valore);
}

std::string JsonScrittore::prefissoChiave(std::string_view nome)
{
    // The indentation is that of the depth at this moment: the object must be open now, and the
    // prefix fits only objects at the same depth.
    std::string prefisso = rientro(true);
    prefisso += '"';
    prefisso += nome;
    prefisso += "\": ";
    return prefisso;
}

void JsonScrittore::voceTesto(std::string_view prefisso, std::string_view valore)
{
    // Most values need no escape: the prefix and the quoted value in one step.
    bool daEscape = false;
    // Neither branch calls primaDelValore() or marks the level as filled. The prefix brings its
    // own comma, so the object must already hold a key written with chiave().
    for (const char c : valore)
        daEscape = daEscape || kDaEscape[static_cast<unsigned char>(c)];
    if (daEscape) {
        m_testo += prefisso;
        stringaUtf8(m_testo, valore);
        return;
    }
    const std::size_t inizio = m_testo.size();
    m_testo.resize(inizio + prefisso.size() + valore.size() + 2);
    char *p = m_testo.data() + inizio;
    std::memcpy(p, prefisso.data(), prefisso.size());
    p += prefisso.size();
    *p++ = '"';
    std::memcpy(p, valore.data(), valore.size());
    p[valore.size()] = '"';
}

void JsonScrittore::numero(double valore)
{
    // Tested before the separator is written, since nullo() writes its own; the other order would
    // leave two.
    if (!std::isfinite(valore)) {
        nullo();
        return;
    }
    primaDelValore();
    char buffer[64];
    const auto [fine, errore] = std::to_chars(buffer, buffer + sizeof buffer, valore);
    if (errore != std::errc()) {
        m_testo += "null";
        return;
    }
    m_testo.append(buffer, std::size_t(fine - buffer));
}

void JsonScrittore::intero(qint64 valore)
{
    primaDelValore();
    // A 64-bit integer takes at most 20 characters, sign included.
    char buffer[24];
    const auto [fine, errore] = std::to_chars(buffer, buffer + sizeof buffer, valore);
    m_testo.append(buffer, errore == std::errc() ? std::size_t(fine - buffer) : 0);
}

void JsonScrittore::nullo()
{
    primaDelValore();
    m_testo += "null";
}

void JsonScrittore::termina()
{
    // With a level still open nothing is written.
    if (m_livelli.empty())
        m_testo += '\n';
}

} // namespace kelvaro::batch
