#pragma once

#include "result.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

class QIODevice;

// Reading and writing the CSV files of the batch calculator: UTF-8 (a byte-order mark is
// tolerated), a header row, comma or semicolon between fields, fields quoted with '"' where
// they hold a separator, a quote or a line break, CR LF or LF line ends.
namespace kelvaro::batch::csv {

// The most a record may hold, from its first byte to its line end, quoted line breaks included.
// A file that never ends a line (/dev/zero) or a quote never closed stops the reading there,
// whatever the size of the file.
inline constexpr qsizetype kMassimoRecord = 16 * 1024 * 1024;
// The bytes read at a time.
inline constexpr qsizetype kBlocco = 1024 * 1024;

// The text without the blanks QString::trimmed() removes at either end; valid UTF-8 in and out.
std::string_view senzaSpazi(std::string_view testo);
// Valid UTF-8 as text, a byte-order mark at its start kept (QString::fromUtf8 drops it): a field
// is what the file holds, as the decoding of the whole file gave it.
QString testo(std::string_view utf8);

// What a reader hands over, field by field: a record of a million fields costs no more memory
// than its longest field.
class Ricevitore {
public:
    // conVuoti: blank fields are handed over too; a receiver that keeps only values leaves them.
    explicit Ricevitore(bool conVuoti = true) : m_conVuoti(conVuoti) {}
    virtual ~Ricevitore() = default;
    bool conVuoti() const { return m_conVuoti; }
    // A record begins on line riga of the file.
    virtual void inizio(int riga) = 0;
    // Field indice (from 0) as written, quotes removed, and the same without its blanks.
    virtual void campo(int indice, std::string_view grezzo, std::string_view pulito) = 0;
    // The record has ended after campi fields; vuoto when each one was blank (a blank line,
    // which the reader leaves out).
    virtual void fine(int campi, bool vuoto) = 0;

private:
    bool m_conVuoti;
};

// Hands over a record already split into texts (a header made by the program, a row read whole)
// as a reader hands over one from a file: every field, then its end on line riga.
void consegna(Ricevitore &ricevitore, int riga, const QStringList &campi);

// Reads a CSV file record by record, in blocks, from a device that is read once from start to
// end (a file, a pipe, standard input). The line of the header (the first record that is not
// blank) decides the separator: a semicolon when that line holds at least as many semicolons
// as commas outside quotes (and at least one), a comma otherwise.
class Lettore {
public:
    // blocco: the bytes read at a time (small blocks for the tests of the boundaries).
    explicit Lettore(QIODevice &ingresso, qsizetype blocco = kBlocco);

    enum class Esito {
        Record, // a record that is not blank went to the receiver
        Fine,   // the end of the file
        Errore, // errore() says why; nothing more is read
    };
    // The next record that is not blank: the header first, then the data rows. Fails on bytes
    // that are not UTF-8, on a record longer than kMassimoRecord, on a quote left open at the
    // end and on a failed read; the detail names the line.
    Esito prossimo(Ricevitore &ricevitore);

    QChar separatore() const { return QLatin1Char(m_separatore); }
    bool byteOrderMark() const { return m_byteOrderMark; }
    bool crlf() const { return m_crlf; } // the header line ended with CR LF
    const Error &errore() const { return m_errore; }

private:
    bool riempi();
    bool verificaUtf8(const char *blocco, qsizetype dimensione);
    bool disponibili(qsizetype quanti);
    bool iniziaFile();
    bool trovaIntestazione();
    bool saltaRigheVuote(qsizetype &inizio);
    bool fineIntestazione(qsizetype inizio, qsizetype &fine);
    Esito leggiRecord(Ricevitore &ricevitore);
    bool leggiTraVirgolette();
    bool leggiFuoriVirgolette(Ricevitore &ricevitore, bool &finito);
    bool aggiungi(const char *inizio, qsizetype quanti);
    void chiudiCampo(Ricevitore &ricevitore, std::string_view campo);
    bool fallisci(const QString &testo);

    QIODevice &m_ingresso;
    const qsizetype m_blocco;
    QByteArray m_dati; // the bytes read and not yet parsed start at m_pos
    qsizetype m_pos = 0;
    bool m_fineIngresso = false;
    bool m_iniziato = false;
    bool m_intestazioneTrovata = false;
    char m_separatore = ',';
    bool m_byteOrderMark = false;
    bool m_crlf = false;
    Error m_errore;
    bool m_fallito = false;

    // UTF-8 check of every block as it arrives.
    int m_seguitiAttesi = 0;                         // continuation bytes still expected
    unsigned char m_minimo = 0x80, m_massimo = 0xBF; // range of the next continuation byte
    qint64 m_righeVerificate = 0;                    // line feeds in the bytes checked so far

    // The record being read.
    qint64 m_riga = 1;
    qint64 m_rigaVirgolette = 0;
    bool m_aperto = false;
    bool m_virgolette = false;
    bool m_tuttiVuoti = true;
    int m_indice = 0;
    qsizetype m_byteRecord = 0;
    qint64 m_rigaRecord = 0;
    std::string m_campo;
};

struct Record {
    int line = 0;       // line of the file where the record starts, 1 for the header
    QStringList fields; // as written, quotes removed, not trimmed
};

struct Table {
    QChar separator = QLatin1Char(',');
    bool byteOrderMark = false; // the file started with one
    bool crlf = false;          // the header line ended with CR LF
    Record header;
    QList<Record> records; // the data rows, blank lines left out
};

// A whole file in memory, read by the same reader. Fails as the reader does, and on a file
// without any record.
Result<Table> parse(const QByteArray &bytes, qsizetype blocco = kBlocco);

// One field for the output: quoted when it holds the separator, a quote, CR or LF, or begins or
// ends with a blank (which a reader would trim).
QString quote(const QString &field, QChar separator);
// One record with its line end.
QString line(const QStringList &fields, QChar separator, bool crlf);

// The same for UTF-8 bytes, appended to out.
void aggiungiCampo(std::string &out, std::string_view campo, char separatore);

} // namespace kelvaro::batch::csv
