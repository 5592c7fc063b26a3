#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

// What kelvaro-calcolo writes back of what it read: a quoted value in a message, a cell that a
// spreadsheet could take for a formula, a name that becomes part of a file name.
namespace kelvaro::batch {

// Characters of input text echoed in a message; a longer text is cut, with "…" after it.
inline constexpr qsizetype kMassimoCitazione = 80;
// The same for a path named on the command line.
inline constexpr qsizetype kMassimoPercorso = 240;

// The text as a message shows it: cut after kMassimoCitazione characters, and every control
// character (C0, DEL, C1) or direction override written as an escape (\x1B, \u202E), so that
// the terminal shows it instead of obeying it.
QString citazione(QStringView testo, qsizetype massimo = kMassimoCitazione);
QString citazione(std::string_view utf8, qsizetype massimo = kMassimoCitazione);

// A cell of echoed input for the CSV output: a text beginning with =, +, -, @, a tab or a
// carriage return is a formula to a spreadsheet, so it gets a leading apostrophe, as spreadsheets
// themselves write a text that looks like a formula. A number such as -2,5 stays as it is.
void aggiungiCellaSicura(std::string &out, std::string_view utf8, char separatore);

// A row's nome as a part of a file name: letters and digits kept, every run of other characters
// one '_', at most 40 characters; empty when nothing is left.
QString nomePerFile(const QString &nome);

} // namespace kelvaro::batch
