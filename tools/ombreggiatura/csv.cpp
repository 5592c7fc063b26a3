/*
 * Turns comma-separated text into a table of strings under one header row, keeping the source line
 * of each row. Reading a file loads it whole and passes the text to the same analysis that serves
 * in-memory text. Cells stay text until a number is asked for, so a malformed number surfaces at
 * that moment, and the stored line lets the error still point at its place.
 */
#include "csv.h"

#include "csvtext.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace kelvaro::ombreggiatura {

namespace {

std::string posizione(const std::string &file, int linea, std::size_t colonna)
{
    // `colonna` counts from 0 and is shown from 1; `linea` is shown as it comes.
    return file + ", riga " + std::to_string(linea) + ", colonna " + std::to_string(colonna + 1);
}

} // namespace

TabellaCsv analizzaCsv(std::string_view testo, const std::string &nomeFile, bool notaFinale)
{
    auto letto = csv::parse(testo);
    if (const auto *errore = std::get_if<csv::ParseError>(&letto))
        throw ErroreDati(nomeFile + ", riga " + std::to_string(errore->line) + ": " + errore->message);
    auto &record = std::get<std::vector<csv::Record>>(letto);
    // A blank line between the records is no record.
    std::erase_if(record, [](const csv::Record &r) { return r.blank; });
    // Checked after the blank records are gone, so text made only of blank lines fails here too
    // and front() below has a record.
    if (record.empty())
        throw ErroreDati(nomeFile + ": file vuoto");

    TabellaCsv t;
    t.file = nomeFile;
    t.intestazione = std::move(record.front().fields);
    for (std::size_t r = 1; r < record.size(); ++r) {
        auto &campi = record[r].fields;
        // Joining comes before the count check, which would otherwise reject a note holding
        // commas.
        if (notaFinale)
            csv::joinNote(campi, t.intestazione.size());
        // Under 3 headers, a row of 5 fields is reported at column 4, the first surplus one, and a
        // row of 2 at column 3, the first missing one.
        if (campi.size() != t.intestazione.size())
            throw ErroreDati(posizione(nomeFile, record[r].line, std::min(campi.size(), t.intestazione.size()))
                             + ": " + std::to_string(campi.size()) + " campi invece di "
                             + std::to_string(t.intestazione.size()));
        t.righe.push_back(std::move(campi));
        t.lineaDellaRiga.push_back(record[r].line);
    }
    return t;
}

TabellaCsv leggiCsv(const std::filesystem::path &file, bool notaFinale)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ErroreDati(file.string() + ": impossibile aprire il file");
    std::ostringstream buf;
    buf << in.rdbuf();
    return analizzaCsv(buf.str(), file.string(), notaFinale);
}

std::size_t TabellaCsv::colonna(std::string_view nome) const
{
    // Exact match; of two columns with the same name the first wins.
    for (std::size_t i = 0; i < intestazione.size(); ++i)
        if (intestazione[i] == nome)
            return i;
    throw ErroreDati(file + ": manca la colonna " + std::string(nome));
}

const std::string &TabellaCsv::testo(std::size_t riga, std::size_t col) const { return righe.at(riga).at(col); }

double TabellaCsv::numero(std::size_t riga, std::size_t col) const
{
    double v = 0.0;
    const std::string &s = testo(riga, col);
    if (!leggiDecimale(s, v))
        throw ErroreDati(posizione(file, lineaDellaRiga.at(riga), col) + " (" + intestazione.at(col)
                         + "): '" + s + "' non è un numero decimale con il punto");
    return v;
}

bool leggiDecimale(std::string_view s, double &valore)
{
    const auto letto = csv::parseDecimal(s, csv::DecimalForm::Loose);
    if (letto)
        valore = *letto;
    // On failure `valore` keeps what it held.
    return letto.has_value();
}

std::string decimale(double valore, int decimali) { return csv::formatDecimal(valore, decimali); }

std::string rigaCsv(const std::vector<std::string> &campi) { return csv::formatRecord(campi); }

} // namespace kelvaro::ombreggiatura
