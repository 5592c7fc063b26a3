/*
 * Splits a CSV byte stream into fields for a Ricevitore, and quotes fields for writing. On the
 * first call prossimo skips the byte-order mark and blank lines, then looks ahead over the header
 * to choose the separator without consuming it; leggiRecord then parses header and rows alike.
 * Input passes through m_dati, where riempi appends blocks checked as UTF-8 and drops what lies
 * before m_pos, so pointers into it do not outlive a call that may read. A field or record may
 * span blocks, hence its state lives in members. The first failure is final: m_fallito stays set,
 * and tells a false return from a plain end of file.
 */
#include "csv.h"

#include <QBuffer>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>

namespace kelvaro::batch::csv {

namespace {

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

QString testoTroppoLungo(qint64 riga)
{
    return QStringLiteral("riga %1: un record supera i %2 MiB: non è un file CSV di finestre (virgolette mai chiuse?)")
        .arg(riga)
        .arg(kMassimoRecord / (1024 * 1024));
}

bool spazio(char32_t c)
{
    return QChar::isSpace(c);
}

// The bytes of the UTF-8 sequence that starts with c.
int lunghezzaUtf8(unsigned char c)
{
    // Expects the first byte of a sequence; a continuation byte would be counted as the start of
    // two.
    if (c < 0x80)
        return 1;
    if (c >= 0xF0)
        return 4;
    if (c >= 0xE0)
        return 3;
    return 2;
}

// The code point of the valid sequence at p.
char32_t decodifica(const unsigned char *p, int lunghezza)
{
    // For example C2 A0 gives 0x02 << 6 | 0x20 = 0xA0, the no-break space, which is how blanks
    // beyond ASCII are recognised.
    switch (lunghezza) {
    case 1:
        return p[0];
    case 2:
        return char32_t(p[0] & 0x1F) << 6 | char32_t(p[1] & 0x3F);
    case 3:
        return char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | char32_t(p[2] & 0x3F);
    default:
        return char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6
               | char32_t(p[3] & 0x3F);
    }
}

// Collects whole records as texts: for parse() and the tests.
class RaccoltaTabella final : public Ricevitore {
public:
    explicit RaccoltaTabella(Table &table) : m_table(table) {}
    void inizio(int riga) override
    {
        m_record.line = riga;
        m_record.fields.clear();
    }
    void campo(int, std::string_view grezzo, std::string_view) override { m_record.fields << testo(grezzo); }
    void fine(int, bool vuoto) override
    {
        // Blank records do not set m_intestazione, so the first record with a value becomes the
        // header and the later ones become rows.
        if (vuoto)
            return;
        if (m_intestazione)
            m_table.records.append(m_record);
        else
            m_table.header = m_record;
        m_intestazione = true;
    }
    bool intestazione() const { return m_intestazione; }

private:
    Table &m_table;
    Record m_record;
    bool m_intestazione = false;
};

} // namespace

QString testo(std::string_view utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
}

std::string_view senzaSpazi(std::string_view testo)
{
    const auto *p = reinterpret_cast<const unsigned char *>(testo.data());
    // Most fields begin and end with a printable ASCII character: nothing to trim.
    if (testo.empty() || (p[0] > 0x20 && p[0] < 0x7F && p[testo.size() - 1] > 0x20 && p[testo.size() - 1] < 0x7F))
        return testo;
    std::size_t inizio = 0;
    std::size_t fine = testo.size();
    while (inizio < fine) {
        // The length is cut to the bytes left, so the decoder is not told of more bytes than the
        // text has.
        const int n = std::min<int>(lunghezzaUtf8(p[inizio]), int(fine - inizio));
        if (!spazio(decodifica(p + inizio, n)))
            break;
        inizio += std::size_t(n);
    }
    // From the end, the start of the last character is found by stepping back over bytes of the
    // form 10xxxxxx. With "a" followed by C2 A0, primo goes from 2 to 1, the blank is recognised
    // and fine becomes 1.
    while (fine > inizio) {
        std::size_t primo = fine - 1;
        while (primo > inizio && (p[primo] & 0xC0) == 0x80)
            --primo;
        if (!spazio(decodifica(p + primo, int(fine - primo))))
            break;
        fine = primo;
    }
    return testo.substr(inizio, fine - inizio);
}

void consegna(Ricevitore &ricevitore, int riga, const QStringList &campi)
{
    ricevitore.inizio(riga);
    for (int i = 0; i < campi.size(); ++i) {
        // The views passed on point into this local array: a receiver that keeps a field must copy
        // it during the call.
        const QByteArray utf8 = campi.at(i).toUtf8();
        const std::string_view grezzo(utf8.constData(), std::size_t(utf8.size()));
        // Blank fields are handed over here whatever conVuoti says, and the record is closed as
        // not blank even if all its fields are.
        ricevitore.campo(i, grezzo, senzaSpazi(grezzo));
    }
    ricevitore.fine(int(campi.size()), false);
}

// At least one byte is asked for at a time: a read of 0 bytes would return 0 and be taken for the
// end of the file.
Lettore::Lettore(QIODevice &ingresso, qsizetype blocco) : m_ingresso(ingresso), m_blocco(std::max<qsizetype>(blocco, 1))
{
}

bool Lettore::fallisci(const QString &testo)
{
    // The first message is kept, as a later one would only be a consequence. Returning false lets
    // callers fail and return in one statement.
    if (!m_fallito)
        m_errore = makeError(ErrorKind::Conversion, testo);
    m_fallito = true;
    return false;
}

// Reads the next block after what is left of the buffer, and checks that it is UTF-8.
bool Lettore::riempi()
{
    if (m_fineIngresso || m_fallito)
        return false;
    // Moves the unread bytes to the front, so positions in m_dati change while offsets counted
    // from m_pos stay valid. The parsing methods therefore hold offsets across reads and fetch
    // their pointers again.
    if (m_pos > 0) {
        m_dati.remove(0, m_pos);
        m_pos = 0;
    }
    const qsizetype vecchi = m_dati.size();
    m_dati.resize(vecchi + m_blocco);
    const qint64 letti = m_ingresso.read(m_dati.data() + vecchi, m_blocco);
    m_dati.resize(vecchi + std::max<qint64>(letti, 0));
    if (letti < 0) {
        m_errore =
            makeError(ErrorKind::Input, QStringLiteral("lettura non riuscita: %1").arg(m_ingresso.errorString()));
        m_fallito = true;
        return false;
    }
    if (letti == 0) {
        m_fineIngresso = true;
        // The file ended inside a multibyte sequence, which no later block can complete.
        if (m_seguitiAttesi > 0)
            return fallisci(QStringLiteral("riga %1: il file non è codificato in UTF-8").arg(m_righeVerificate + 1));
        return false;
    }

    return verificaUtf8(m_dati.constData() + vecchi, letti);
}

// Checks a block as it arrives, a sequence cut by the end of a block going on in the next; the
// line of the first byte that is not UTF-8 is the line a decoder of the whole file names.
bool Lettore::verificaUtf8(const char *blocco, qsizetype dimensione)
{
    // m_seguitiAttesi and the range of the next byte carry over between calls. For E2 82 AC cut
    // after E2, this block ends with 2 bytes expected, and the next one starts by matching 82 and
    // AC.
    const auto *inizio = reinterpret_cast<const unsigned char *>(blocco);
    const auto *fine = inizio + dimensione;
    for (const unsigned char *p = inizio; p < fine;) {
        if (m_seguitiAttesi == 0) {
            // Eight ASCII bytes at a time, the bulk of any file of windows.
            std::uint64_t otto = 0;
            // The mask keeps the top bit of each byte, zero for ASCII. memcpy reads the eight
            // bytes without requiring them to be aligned. When one of them is not ASCII, or fewer
            // than eight are left, the code below goes on byte by byte.
            while (fine - p >= 8 && (std::memcpy(&otto, p, 8), (otto & 0x8080808080808080ULL) == 0))
                p += 8;
            if (p == fine)
                break;
            const unsigned char c = *p++;
            if (c < 0x80)
                continue;
            m_minimo = 0x80;
            m_massimo = 0xBF;
            if (c >= 0xC2 && c <= 0xDF) {
                m_seguitiAttesi = 1;
            } else if (c >= 0xE0 && c <= 0xEF) {
                m_seguitiAttesi = 2;
                m_minimo = c == 0xE0 ? 0xA0 : 0x80;  // no overlong form
                m_massimo = c == 0xED ? 0x9F : 0xBF; // no surrogate
            } else if (c >= 0xF0 && c <= 0xF4) {
                m_seguitiAttesi = 3;
                m_minimo = c == 0xF0 ? 0x90 : 0x80;
                m_massimo = c == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
            } else {
                // 80 to C1 and F5 to FF cannot start a sequence. Stepping back leaves p on the bad
                // byte, and with nothing expected the code falls through to the failure below.
                --p;
            }
            if (m_seguitiAttesi > 0)
                continue;
        } else if (*p >= m_minimo && *p <= m_massimo) {
            ++p;
            --m_seguitiAttesi;
            m_minimo = 0x80;
            m_massimo = 0xBF;
            continue;
        }
        // Counts the line feeds before the bad byte: with 4 in earlier blocks and 2 in this one,
        // the line is 7.
        const qint64 riga = m_righeVerificate + std::count(inizio, p, '\n') + 1;
        return fallisci(QStringLiteral("riga %1: il file non è codificato in UTF-8").arg(riga));
    }
    m_righeVerificate += std::count(inizio, fine, '\n');
    return true;
}

// At least quanti bytes after m_pos, reading more as needed; false at the end of the file or on
// a failure (m_fallito tells which).
bool Lettore::disponibili(qsizetype quanti)
{
    // Loops because a block may be smaller than what is asked for, or a device may return less
    // than a block.
    while (m_dati.size() - m_pos < quanti) {
        if (!riempi())
            return false;
    }
    return true;
}

// A byte-order mark is left out; the UTF-8 decoder of the earlier reader also dropped a second one.
bool Lettore::iniziaFile()
{
    m_iniziato = true;
    for (int volta = 0; volta < 2; ++volta) {
        // A file shorter than the mark is no error: the comparison below then simply fails and
        // reading goes on with the bytes there are.
        if (!disponibili(kByteOrderMark.size()) && m_fallito)
            return false;
        if (!QByteArrayView(m_dati.constData() + m_pos, m_dati.size() - m_pos).startsWith(kByteOrderMark))
            break;
        m_byteOrderMark = true;
        m_pos += kByteOrderMark.size();
    }
    return true;
}

// Whole lines of blanks before the header are blank records: they are counted and dropped. Stops
// at the first line holding anything else (false when the file holds nothing else).
bool Lettore::saltaRigheVuote(qsizetype &inizio)
{
    // k is the offset of the character under examination from m_pos. Blanks are consumed only once
    // their line has ended, so those in front of the header stay in the buffer and become part of
    // its first field.
    for (qsizetype k = 0;;) {
        if (k > kMassimoRecord)
            return fallisci(testoTroppoLungo(m_riga));
        if (m_pos + k >= m_dati.size() && !disponibili(k + 1))
            return false;
        const auto *p = reinterpret_cast<const unsigned char *>(m_dati.constData() + m_pos + k);
        const int n = lunghezzaUtf8(*p);
        if (*p == '\n' || *p == '\r') {
            // A CR may be the last byte of the buffer, so the next byte is read before deciding.
            // At the end of the file there is none, and the CR alone ends the line.
            const bool crlf = *p == '\r' && disponibili(k + 2) && m_dati.at(m_pos + k + 1) == '\n';
            if (m_fallito)
                return false;
            m_pos += k + (crlf ? 2 : 1);
            // Receivers get the line number as an int, so counting stops before it could overflow.
            if (++m_riga >= INT_MAX)
                return fallisci(QStringLiteral("il file ha più di %1 righe").arg(INT_MAX - 1));
            k = 0;
            continue;
        }
        // A multibyte blank may be cut by the end of the block. Reading the rest may move the
        // buffer, which is why p is taken again before decoding.
        if (!disponibili(k + n))
            return false;
        p = reinterpret_cast<const unsigned char *>(m_dati.constData() + m_pos + k);
        if (!spazio(decodifica(p, n))) {
            inizio = m_pos + k;
            return true;
        }
        k += n;
    }
}

// The end of the header line (the first line break outside quotes) and the separator it holds.
bool Lettore::fineIntestazione(qsizetype inizio, qsizetype &fine)
{
    bool virgolette = false;
    qsizetype virgole = 0;
    qsizetype puntiEVirgola = 0;
    // Walks on from the first character that is not blank without moving m_pos, so the line is
    // still there for leggiRecord to parse.
    qsizetype k = inizio - m_pos;
    for (;; ++k) {
        if (k > kMassimoRecord)
            return fallisci(testoTroppoLungo(m_riga));
        if (m_pos + k >= m_dati.size() && !disponibili(k + 1)) {
            if (m_fallito)
                return false;
            break;
        }
        const char c = m_dati.at(m_pos + k);
        if (c == '"') {
            // A doubled quote flips the state twice and so leaves it as it was; separators inside
            // quotes are not counted.
            virgolette = !virgolette;
        } else if (!virgolette && c == ',') {
            ++virgole;
        } else if (!virgolette && c == ';') {
            ++puntiEVirgola;
        } else if (!virgolette && (c == '\n' || c == '\r')) {
            m_crlf = c == '\r' && disponibili(k + 2) && m_dati.at(m_pos + k + 1) == '\n';
            if (m_fallito)
                return false;
            break;
        }
    }
    fine = m_pos + k;
    // "a;b,c" has one of each and gives a semicolon; "a,b,c;d" has two commas against one
    // semicolon and gives a comma, as does a header with neither.
    m_separatore = puntiEVirgola > 0 && puntiEVirgola >= virgole ? ';' : ',';
    return true;
}

bool Lettore::trovaIntestazione()
{
    qsizetype inizio = 0;
    qsizetype fine = 0;
    if (!saltaRigheVuote(inizio) || !fineIntestazione(inizio, fine))
        return false;
    m_intestazioneTrovata = true;
    return true;
}

bool Lettore::aggiungi(const char *inizio, qsizetype quanti)
{
    m_campo.append(inizio, std::size_t(quanti));
    // The total runs over the whole record, not the field, so many short pieces reach the limit as
    // one long field does.
    m_byteRecord += quanti;
    if (m_byteRecord > kMassimoRecord)
        return fallisci(testoTroppoLungo(m_rigaRecord));
    return true;
}

void Lettore::chiudiCampo(Ricevitore &ricevitore, std::string_view campo)
{
    const std::string_view pulito = senzaSpazi(campo);
    if (!pulito.empty())
        m_tuttiVuoti = false;
    // The index advances even when a blank field is not handed over, so that "a,,b" reaches such a
    // receiver as fields 0 and 2 and columns keep their places. The views point into the buffer or
    // m_campo and hold only during the call.
    if (!pulito.empty() || ricevitore.conVuoti())
        ricevitore.campo(m_indice, campo, pulito);
    ++m_indice;
}

// Inside quotes up to the closing quote or the end of the block.
bool Lettore::leggiTraVirgolette()
{
    const char *dati = m_dati.constData();
    const qsizetype n = m_dati.size();
    const void *trovata = std::memchr(dati + m_pos, '"', std::size_t(n - m_pos));
    const qsizetype fine = trovata ? static_cast<const char *>(trovata) - dati : n;
    // Line breaks inside quotes belong to the field but still count as lines, so that later
    // records and messages carry the right number.
    m_riga += std::count(dati + m_pos, dati + fine, '\n');
    if (m_riga >= INT_MAX)
        return fallisci(QStringLiteral("il file ha più di %1 righe").arg(INT_MAX - 1));
    if (!aggiungi(dati + m_pos, fine - m_pos))
        return false;
    m_pos = fine;
    // No quote in this block: m_virgolette stays set, and leggiRecord comes back here after the
    // next read.
    if (!trovata)
        return true;
    // A doubled quote is a quote of the text; a single one closes the quoted part.
    if (disponibili(2) && m_dati.at(m_pos + 1) == '"') {
        // Skips the first quote of the pair and appends the second, so a"" inside quotes gives a".
        // The data pointer is fetched again because looking ahead may have read a block.
        m_pos += 1;
        return aggiungi(m_dati.constData() + m_pos++, 1);
    }
    if (m_fallito)
        return false;
    // The field is not closed yet: what follows up to the separator is added to it, so "ab"c gives
    // abc.
    m_virgolette = false;
    ++m_pos;
    ++m_byteRecord;
    return true;
}

// Outside quotes up to the next separator, quote or line end, or to the end of the block.
bool Lettore::leggiFuoriVirgolette(Ricevitore &ricevitore, bool &finito)
{
    const char *dati = m_dati.constData();
    const qsizetype n = m_dati.size();
    const char separatore = m_separatore;
    qsizetype i = m_pos;
    while (i < n) {
        // The four characters that end a stretch of field are all below '<'.
        const char c = dati[i];
        if (static_cast<unsigned char>(c) < '<' && (c == separatore || c == '"' || c == '\n' || c == '\r'))
            break;
        ++i;
    }
    const char c = i < n ? dati[i] : '\0';
    // Needs both the end of the field in this block and nothing collected before. Otherwise the
    // stretch is added to m_campo, which joins the pieces of a field cut by a block or by quotes.
    if (i < n && c != '"' && m_campo.empty()) {
        // A whole field in the block: handed over where it stands, without a copy.
        m_byteRecord += i - m_pos;
        if (m_byteRecord > kMassimoRecord)
            return fallisci(testoTroppoLungo(m_rigaRecord));
        chiudiCampo(ricevitore, std::string_view(dati + m_pos, std::size_t(i - m_pos)));
        m_pos = i;
    } else {
        if (!aggiungi(dati + m_pos, i - m_pos))
            return false;
        m_pos = i;
        if (i == n)
            return true;
        if (c == '"') {
            ++m_pos;
            ++m_byteRecord;
            // An opening quote; blanks before it are not part of the value.
            if (senzaSpazi(m_campo).empty()) {
                // Drops the blanks collected so far, and remembers the line so that a quote left
                // open is reported where it began, not at the end of the file.
                m_campo.clear();
                m_virgolette = true;
                m_rigaVirgolette = m_riga;
            } else {
                // After other text a quote is an ordinary character: ab"c stays as it is. Its byte
                // was counted just above, so it is not added through aggiungi.
                m_campo.push_back('"');
            }
            return true;
        }
        chiudiCampo(ricevitore, m_campo);
        m_campo.clear();
    }
    ++m_byteRecord;
    if (c == separatore) {
        ++m_pos;
        return true;
    }
    // The fields have been handed over by now, which matters because this look ahead may move the
    // buffer they point into.
    const bool crlf = c == '\r' && disponibili(2) && m_dati.at(m_pos + 1) == '\n';
    if (m_fallito)
        return false;
    m_pos += crlf ? 2 : 1;
    // chiudiCampo has already advanced m_indice past the last field, so it is the number of
    // fields.
    ricevitore.fine(m_indice, m_tuttiVuoti);
    m_aperto = false;
    finito = true;
    if (++m_riga >= INT_MAX)
        return fallisci(QStringLiteral("il file ha più di %1 righe").arg(INT_MAX - 1));
    return true;
}

Lettore::Esito Lettore::leggiRecord(Ricevitore &ricevitore)
{
    for (;;) {
        if (m_pos >= m_dati.size() && !riempi()) {
            if (m_fallito)
                return Esito::Errore;
            if (m_virgolette) {
                fallisci(QStringLiteral("riga %1: virgolette aperte e mai chiuse").arg(m_rigaVirgolette));
                return Esito::Errore;
            }
            // The last record ended with its line break, so nothing is pending.
            if (!m_aperto)
                return Esito::Fine;
            // The last line has no line break: its open field is closed here. For "a," at the end
            // of the file this adds the empty second field.
            chiudiCampo(ricevitore, m_campo);
            m_campo.clear();
            ricevitore.fine(m_indice, m_tuttiVuoti);
            m_aperto = false;
            return m_tuttiVuoti ? Esito::Fine : Esito::Record;
        }
        // A record opens when a byte of it is there, so a final line break does not start another
        // one. m_virgolette needs no reset, since a record ends only outside quotes.
        if (!m_aperto) {
            m_aperto = true;
            m_rigaRecord = m_riga;
            m_indice = 0;
            m_tuttiVuoti = true;
            m_byteRecord = 0;
            m_campo.clear();
            ricevitore.inizio(int(m_riga));
        }
        bool finito = false;
        const bool ok = m_virgolette ? leggiTraVirgolette() : leggiFuoriVirgolette(ricevitore, finito);
        if (!ok)
            return Esito::Errore;
        // A blank record has already gone to the receiver, with vuoto set in fine; the loop goes
        // on to the next one without returning.
        if (finito && !m_tuttiVuoti)
            return Esito::Record;
    }
}

Lettore::Esito Lettore::prossimo(Ricevitore &ricevitore)
{
    // After a failure the buffer may stop in the middle of a record, so parsing is not taken up
    // again.
    if (m_fallito)
        return Esito::Errore;
    if (!m_iniziato && !iniziaFile())
        return Esito::Errore;
    if (!m_intestazioneTrovata && !trovaIntestazione())
        return m_fallito ? Esito::Errore : Esito::Fine;
    return leggiRecord(ricevitore);
}

Result<Table> parse(const QByteArray &bytes, qsizetype blocco)
{
    // QBuffer takes a pointer to an array that is not const, hence the copy, which shares its data
    // with bytes and must outlive the buffer.
    QByteArray copia = bytes;
    QBuffer buffer(&copia);
    buffer.open(QIODevice::ReadOnly);
    Lettore lettore(buffer, blocco);
    Table table;
    RaccoltaTabella raccolta(table);
    for (;;) {
        const Lettore::Esito esito = lettore.prossimo(raccolta);
        if (esito == Lettore::Esito::Errore)
            return lettore.errore();
        if (esito == Lettore::Esito::Fine)
            break;
    }
    if (!raccolta.intestazione())
        return makeError(ErrorKind::Input, QStringLiteral("il file è vuoto: manca la riga di intestazione"));
    // These are known only once the header has been read, so they are copied after the loop.
    table.separator = lettore.separatore();
    table.byteOrderMark = lettore.byteOrderMark();
    table.crlf = lettore.crlf();
    return table;
}

QString quote(const QString &field, QChar separator)
{
    const bool needsQuotes = field.contains(separator) || field.contains(QLatin1Char('"'))
                             || field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'))
                             || (!field.isEmpty() && (field.front().isSpace() || field.back().isSpace()));
    if (!needsQuotes)
        return field;
    QString quoted = field;
    // Inner quotes are doubled before the outer ones are added, or those would be doubled too: a"b
    // becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString line(const QStringList &fields, QChar separator, bool crlf)
{
    QString text;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text.append(separator);
        text.append(quote(fields.at(i), separator));
    }
    text.append(crlf ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    return text;
}

void aggiungiCampo(std::string &out, std::string_view campo, char separatore)
{
    // An empty field adds nothing, and the separators are left to the caller. The return also
    // protects front() and back() below, which need at least one byte.
    if (campo.empty())
        return;
    bool virgolette = false;
    for (const char c : campo) {
        // The characters that need quotes are all below '<', as the two separators are.
        if (static_cast<unsigned char>(c) < '<' && (c == separatore || c == '"' || c == '\n' || c == '\r')) {
            virgolette = true;
            break;
        }
    }
    const auto primo = static_cast<unsigned char>(campo.front());
    const auto ultimo = static_cast<unsigned char>(campo.back());
    // Trimming is tried only when an outer byte is not printable ASCII. A field starting with C2
    // A0 gets shorter and is quoted; one starting with an accented letter keeps its size and is
    // not.
    if (!virgolette && (primo <= 0x20 || primo >= 0x7F || ultimo <= 0x20 || ultimo >= 0x7F))
        virgolette = senzaSpazi(campo).size() != campo.size();
    if (!virgolette) {
        out += campo;
        return;
    }
    out += '"';
    for (const char c : campo) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace kelvaro::batch::csv
