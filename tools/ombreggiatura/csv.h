#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Reading and writing the comma-separated text of the data folder, by the rules of csvtext.h
// shared with the other data tools. A value that does not fit is reported with its file, line
// and column.

namespace kelvaro::ombreggiatura {

class ErroreDati : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TabellaCsv {
    std::string file;
    std::vector<std::string> intestazione;
    std::vector<std::vector<std::string>> righe;
    std::vector<int> lineaDellaRiga; // line number in the file of each row

    // Position of a named column; throws ErroreDati naming the file when it is missing.
    std::size_t colonna(std::string_view nome) const;
    const std::string &testo(std::size_t riga, std::size_t colonna) const;
    // A decimal number written with a point; throws ErroreDati with line and column otherwise.
    double numero(std::size_t riga, std::size_t colonna) const;
};

// Blank lines are skipped. `notaFinale`: the last column is free text that may hold unquoted
// commas; the fields beyond the header's count are joined back into it.
TabellaCsv leggiCsv(const std::filesystem::path &file, bool notaFinale = false);
TabellaCsv analizzaCsv(std::string_view testo, const std::string &nomeFile, bool notaFinale = false);

// Decimal with a point: optional sign, digits, optional point and digits, digits on one side
// of the point at least. No exponent, no comma.
bool leggiDecimale(std::string_view testo, double &valore);

// Fixed notation with the given decimals; never "-0.00".
std::string decimale(double valore, int decimali);

// One CSV line (LF added), quoting a field that holds a comma, a quote or a line break.
std::string rigaCsv(const std::vector<std::string> &campi);

} // namespace kelvaro::ombreggiatura
