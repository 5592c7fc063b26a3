#pragma once

#include "decimalfield.h"
#include "lotto.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>

// The checks of one row's inputs, as the window's fields and lists check the same inputs; the
// faults are gathered, each naming its column, so that a row reports all of them at once.
namespace kelvaro::batch {

// A decimal number of the row, brought to the text the window's field would show.
struct Numero {
    double valore = 0.0;
    QString testo; // two decimals
};

class Controllo {
public:
    explicit Controllo(const EsitoRiga &esito) : m_esito(esito) {}

    std::string_view valore(Colonna c) const { return m_esito.eco[std::size_t(c)]; }
    bool vuoto(Colonna c) const { return valore(c).empty(); }
    // The value as a message quotes it.
    QString citato(Colonna c) const;

    void errore(Colonna c, const QString &testo);
    void errore(const QString &testo) { m_errori << testo; }
    bool ok() const { return m_errori.isEmpty(); }
    QString errori() const { return m_errori.join(QStringLiteral("; ")); }

    // A number with at most two decimals, point or comma; nothing (and an error) otherwise.
    std::optional<Numero> numero(Colonna c);
    // A number in the range of the window's field of the same input.
    std::optional<Numero> numeroIn(Colonna c, const DecimalRange &intervallo);
    // An entry of a list of the database: its index, or as the list writes it.
    std::optional<int> indice(Colonna c, Elenco &elenco, const QString &nonTrovata);
    std::optional<QString> voce(Colonna c, Elenco &elenco, const QString &nonTrovata);

private:
    const EsitoRiga &m_esito;
    QStringList m_errori;
    std::string m_normale;
};

} // namespace kelvaro::batch
