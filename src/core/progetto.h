#pragma once

#include "result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A project file (.kelvaro): a building and its glazed surfaces, saved and reopened whole. UTF-8
// JSON:
//   {"formato": "kelvaro-progetto", "versione": 1,
//    "edificio": {"nome": …, "indirizzo": …, "committente": …, "tecnico": …, "note": …},
//    "superfici": [{"nome": …, "provincia": …, … , "risultati": {…}}, …]}
// Each surface holds its inputs under the column names of kelvaro-calcolo, as texts, and its last
// results. What the inputs mean is the batch calculator's business: here a surface is its fields.
namespace kelvaro::progetto {

inline const QString kFormato = QStringLiteral("kelvaro-progetto");
inline constexpr int kVersione = 1;
inline const QString kEstensione = QStringLiteral("kelvaro");

struct Edificio {
    QString nome;
    QString indirizzo;
    QString committente;
    QString tecnico;
    QString note;
    bool operator==(const Edificio &) const = default;
};

struct Campo {
    QString nome;   // a column name of kelvaro-calcolo
    QString valore; // as typed or shown, never a number that lost its digits
    bool operator==(const Campo &) const = default;
};

// The figures of the last calculation of a surface, or why it could not be computed.
struct Risultati {
    QString gtotUsato;
    QString riduzione; // riduzione_apporto_kwh
    QString risparmio; // risparmio_kwh
    QString errore;
    bool operator==(const Risultati &) const = default;
};

struct Superficie {
    QList<Campo> campi;
    std::optional<Risultati> risultati;

    QString valore(const QString &nome) const; // empty when absent
    void imposta(const QString &nome, const QString &valore);
    bool operator==(const Superficie &) const = default;
};

struct Progetto {
    Edificio edificio;
    QList<Superficie> superfici;
    bool operator==(const Progetto &) const = default;
};

// The text of a project file. A file that is not such a project is an Input error whose detail
// says why in Italian ("il file non è in formato JSON …", "versione 2 non supportata …"); the
// position of a bad surface counts from 1. A value may be a JSON text or number; anything else,
// or a surface that is not an object, refuses the file.
Result<Progetto> leggi(const QByteArray &testo);
// The fields of each surface in the order of ordineColonne (names not in it follow, as they
// stand), then its results.
QByteArray scrivi(const Progetto &progetto, const QStringList &ordineColonne);

// The file as a whole: read (a file that cannot be read or is too large is an Input error), and
// written so that an earlier file is replaced only once every byte is written.
Result<Progetto> leggiFile(const QString &percorso);
std::optional<QString> scriviFile(const QString &percorso, const Progetto &progetto, const QStringList &ordineColonne);

} // namespace kelvaro::progetto
