#include "csv.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace kelvaro::ombreggiatura {

namespace {

std::string posizione(const std::string &file, int linea, std::size_t colonna)
{
    return file + ", riga " + std::to_string(linea) + ", colonna " + std::to_string(colonna + 1);
}

} // namespace

TabellaCsv analizzaCsv(std::string_view testo, const std::string &nomeFile, bool notaFinale)
{
    if (testo.starts_with("\xEF\xBB\xBF"))
        testo.remove_prefix(3);
    std::vector<std::vector<std::string>> record;
    std::vector<int> linee;
    std::vector<std::string> campi;
    std::string campo;
    int linea = 1, lineaInizio = 1;
    bool tra_virgolette = false, campoIniziato = false;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        const char c = testo[i];
        if (tra_virgolette) {
            if (c == '"') {
                if (i + 1 < testo.size() && testo[i + 1] == '"') {
                    campo += '"';
                    ++i;
                } else {
                    tra_virgolette = false;
                }
            } else {
                if (c == '\n')
                    ++linea;
                campo += c;
            }
            continue;
        }
        if (c == '"' && campo.empty() && !campoIniziato) {
            tra_virgolette = true;
            campoIniziato = true;
        } else if (c == ',') {
            campi.push_back(std::move(campo));
            campo.clear();
            campoIniziato = false;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n')
                ++i;
            campi.push_back(std::move(campo));
            campo.clear();
            campoIniziato = false;
            if (!(campi.size() == 1 && campi[0].empty())) {
                record.push_back(std::move(campi));
                linee.push_back(lineaInizio);
            }
            campi.clear();
            ++linea;
            lineaInizio = linea;
        } else {
            campo += c;
            campoIniziato = true;
        }
    }
    if (tra_virgolette)
        throw ErroreDati(posizione(nomeFile, lineaInizio, campi.size()) + ": virgolette non chiuse");
    if (campoIniziato || !campi.empty()) {
        campi.push_back(std::move(campo));
        record.push_back(std::move(campi));
        linee.push_back(lineaInizio);
    }
    if (record.empty())
        throw ErroreDati(nomeFile + ": file vuoto");

    TabellaCsv t;
    t.file = nomeFile;
    t.intestazione = std::move(record.front());
    for (std::size_t r = 1; r < record.size(); ++r) {
        if (notaFinale && record[r].size() > t.intestazione.size()) {
            auto &riga = record[r];
            for (std::size_t k = t.intestazione.size(); k < riga.size(); ++k)
                riga[t.intestazione.size() - 1] += "," + riga[k];
            riga.resize(t.intestazione.size());
        }
        if (record[r].size() != t.intestazione.size())
            throw ErroreDati(posizione(nomeFile, linee[r], std::min(record[r].size(), t.intestazione.size()))
                             + ": " + std::to_string(record[r].size()) + " campi invece di "
                             + std::to_string(t.intestazione.size()));
        t.righe.push_back(std::move(record[r]));
        t.lineaDellaRiga.push_back(linee[r]);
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
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    bool cifre = false, punto = false;
    for (std::size_t j = i; j < s.size(); ++j) {
        if (s[j] >= '0' && s[j] <= '9')
            cifre = true;
        else if (s[j] == '.' && !punto)
            punto = true;
        else
            return false;
    }
    if (!cifre)
        return false;
    if (s.front() == '+')
        s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), valore, std::chars_format::fixed);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(valore);
}

std::string decimale(double valore, int decimali)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, valore, std::chars_format::fixed, decimali);
    std::string s(buf, r.ptr);
    if (s.starts_with('-') && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1);
    return s;
}

std::string rigaCsv(const std::vector<std::string> &campi)
{
    std::string riga;
    for (std::size_t i = 0; i < campi.size(); ++i) {
        if (i)
            riga += ',';
        const std::string &c = campi[i];
        if (c.find_first_of(",\"\r\n") == std::string::npos) {
            riga += c;
            continue;
        }
        riga += '"';
        for (const char ch : c) {
            if (ch == '"')
                riga += '"';
            riga += ch;
        }
        riga += '"';
    }
    riga += '\n';
    return riga;
}

} // namespace kelvaro::ombreggiatura
