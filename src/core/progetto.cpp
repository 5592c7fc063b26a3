/*
 * Turns a project into its JSON text and back, and moves that text to and from disk. Reading goes
 * from the outside in: leggiFile bounds the size, leggi checks the format, the version and the
 * root keys, then helpers read the building, each surface and its results. The first refusal goes
 * straight back to the caller as an Input error, so a caller gets a complete project or none.
 * Writing assembles the text by hand: QJsonObject keeps its keys sorted, which would lose the
 * column order that scrivi is asked for.
 */
#include "progetto.h"

#include "numbers.h"
#include "reportfile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace kelvaro::progetto {

namespace {

// Far beyond any building: a larger file is not a project someone typed or saved.
constexpr qint64 kDimensioneMassima = 64 * 1024 * 1024;

// The one key of a surface that is not an input field: leggiSuperficie sends it to leggiRisultati
// instead of storing it in campi.
const QString kRisultati = QStringLiteral("risultati");
// The order in which scrivi writes the building. campoEdificio must know each name here, because
// scrivi dereferences the pointer it returns without testing it.
const char *const kCampiEdificio[] = {"nome", "indirizzo", "committente", "tecnico", "note"};

// Result converts implicitly from Error, so a reader can return this directly whatever type it
// produces.
Error rifiuto(const QString &motivo)
{
    return makeError(ErrorKind::Input, motivo);
}

// A JSON number as written: 3.2 is "3.2", 3 is "3".
QString testoNumero(double numero)
{
    QString t = formatShortest(numero);
    // Only a whole ".0" at the end goes: "10.0" becomes "10", while "10.05" stays as it is.
    if (t.endsWith(QLatin1String(".0")))
        t.chop(2);
    return t;
}

// A JSON text or number as the text it stands for.
std::optional<QString> testo(const QJsonValue &valore)
{
    if (valore.isString())
        return valore.toString();
    if (valore.isDouble())
        return testoNumero(valore.toDouble());
    // Booleans, nulls, arrays, objects and missing values end here; the callers turn the empty
    // optional into a refusal that names the field.
    return std::nullopt;
}

// The pointer leads into the edificio passed in and is valid only while that object lives.
// leggiEdificio writes through it and scrivi reads through it; nullptr marks a key that is not a
// building field.
QString *campoEdificio(Edificio &edificio, const QString &nome)
{
    if (nome == QLatin1String("nome"))
        return &edificio.nome;
    if (nome == QLatin1String("indirizzo"))
        return &edificio.indirizzo;
    if (nome == QLatin1String("committente"))
        return &edificio.committente;
    if (nome == QLatin1String("tecnico"))
        return &edificio.tecnico;
    if (nome == QLatin1String("note"))
        return &edificio.note;
    return nullptr;
}

// Unknown keys are refused, but a known key may be absent: its field then stays empty. When the
// project has no "edificio" at all, the value arrives undefined and fails the object test.
Result<Edificio> leggiEdificio(const QJsonValue &valore)
{
    if (!valore.isObject())
        return rifiuto(QStringLiteral("manca l'oggetto \"edificio\" con nome, indirizzo, committente, tecnico e note"));
    Edificio edificio;
    const QJsonObject oggetto = valore.toObject();
    for (auto it = oggetto.begin(); it != oggetto.end(); ++it) {
        QString *campo = campoEdificio(edificio, it.key());
        if (!campo)
            return rifiuto(QStringLiteral("l'edificio ha un campo sconosciuto \"%1\"").arg(it.key()));
        const auto t = testo(it.value());
        if (!t)
            return rifiuto(QStringLiteral("il campo \"%1\" dell'edificio deve essere un testo").arg(it.key()));
        *campo = *t;
    }
    return edificio;
}

// posizione serves only the messages and counts from 1. As with the building, a missing result
// stays an empty text and an unknown one refuses the file.
Result<Risultati> leggiRisultati(const QJsonValue &valore, int posizione)
{
    if (!valore.isObject())
        return rifiuto(QStringLiteral("superficie %1: \"risultati\" deve essere un oggetto").arg(posizione));
    const QJsonObject oggetto = valore.toObject();
    Risultati risultati;
    // Pairs each key with the member it fills. The pointers lead into the local risultati above,
    // and the keys must stay the same as those scrivi writes, or saved files could not be
    // reopened.
    const std::pair<const char *, QString *> campi[] = {{"gtot_usato", &risultati.gtotUsato},
                                                        {"riduzione_apporto_kwh", &risultati.riduzione},
                                                        {"risparmio_kwh", &risultati.risparmio},
                                                        {"errore", &risultati.errore}};
    for (auto it = oggetto.begin(); it != oggetto.end(); ++it) {
        QString *destinazione = nullptr;
        for (const auto &[nome, campo] : campi) {
            if (it.key() == QLatin1String(nome))
                destinazione = campo;
        }
        const auto t = testo(it.value());
        if (!destinazione || !t)
            return rifiuto(QStringLiteral("superficie %1: il risultato \"%2\" non è previsto o non è un testo")
                               .arg(posizione)
                               .arg(it.key()));
        *destinazione = *t;
    }
    return risultati;
}

// Field names are not checked here: each key with a text or number is kept. The fields arrive in
// QJsonObject's sorted key order, not in the order of the file, and scrivi puts them back in
// column order.
Result<Superficie> leggiSuperficie(const QJsonValue &valore, int posizione)
{
    if (!valore.isObject())
        return rifiuto(QStringLiteral("la superficie %1 non è un oggetto JSON").arg(posizione));
    const QJsonObject oggetto = valore.toObject();
    Superficie superficie;
    for (auto it = oggetto.begin(); it != oggetto.end(); ++it) {
        if (it.key() == kRisultati) {
            auto risultati = leggiRisultati(it.value(), posizione);
            if (!risultati)
                return risultati.error();
            // Set only when the key is present, so a surface without results stays distinct from
            // one whose results are empty texts.
            superficie.risultati = *risultati;
            continue;
        }
        const auto t = testo(it.value());
        if (!t)
            return rifiuto(QStringLiteral("superficie %1: il campo \"%2\" deve essere un testo o un numero")
                               .arg(posizione)
                               .arg(it.key()));
        superficie.campi.append({it.key(), *t});
    }
    return superficie;
}

// A JSON text, escaped as JSON writes it.
QByteArray json(const QString &testo)
{
    // A QJsonDocument holds an array or an object, not a bare text, so the text travels in a
    // one-element array and the brackets are cut off: a"b gives ["a\"b"], then "a\"b" with its
    // quotes.
    const QByteArray array = QJsonDocument(QJsonArray{testo}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// JSON allows no comma after the last member, so the caller must say through ultima whether
// anything follows in the same object.
void coppia(QByteArray &out, const QByteArray &rientro, const QString &chiave, const QString &valore, bool ultima)
{
    out += rientro + json(chiave) + ": " + json(valore) + (ultima ? "\n" : ",\n");
}

} // namespace

QString Superficie::valore(const QString &nome) const
{
    for (const Campo &campo : campi) {
        if (campo.nome == nome)
            return campo.valore;
    }
    return {};
}

// An existing field keeps its place in the list and only its value changes; a new name goes to the
// end. Used alone, this keeps names unique, which valore relies on, since it stops at the first
// match.
void Superficie::imposta(const QString &nome, const QString &valore)
{
    for (Campo &campo : campi) {
        if (campo.nome == nome) {
            campo.valore = valore;
            return;
        }
    }
    campi.append({nome, valore});
}

Result<Progetto> leggi(const QByteArray &testo)
{
    QJsonParseError errore{};
    const QJsonDocument documento = QJsonDocument::fromJson(testo, &errore);
    if (errore.error != QJsonParseError::NoError)
        return rifiuto(QStringLiteral("il file non è in formato JSON (%1, al carattere %2)")
                           .arg(errore.errorString())
                           .arg(errore.offset));
    if (!documento.isObject())
        return rifiuto(QStringLiteral("il file JSON non contiene un progetto di Kelvaro"));
    const QJsonObject radice = documento.object();
    // A missing or non-text "formato" reads as an empty text, so it is refused here too.
    if (radice.value(QLatin1String("formato")).toString() != kFormato)
        return rifiuto(
            QStringLiteral("il file non è un progetto di Kelvaro (manca \"formato\": \"%1\")").arg(kFormato));
    const QJsonValue versione = radice.value(QLatin1String("versione"));
    // Compared as a number: 1 and 1.0 pass, while 1.5 and the text "1" are refused.
    if (!versione.isDouble() || versione.toDouble() != kVersione)
        return rifiuto(QStringLiteral("versione %1 del progetto non supportata: questa versione di Kelvaro legge la %2")
                           .arg(versione.isDouble() ? testoNumero(versione.toDouble()) : QStringLiteral("mancante"))
                           .arg(kVersione));
    // Comes after the version test, so that a project of another version is refused for its
    // version and not for the first key it adds.
    for (auto it = radice.begin(); it != radice.end(); ++it) {
        if (it.key() != QLatin1String("formato") && it.key() != QLatin1String("versione")
            && it.key() != QLatin1String("edificio") && it.key() != QLatin1String("superfici"))
            return rifiuto(QStringLiteral("campo sconosciuto \"%1\" nel progetto").arg(it.key()));
    }
    auto edificio = leggiEdificio(radice.value(QLatin1String("edificio")));
    if (!edificio)
        return edificio.error();
    const QJsonValue superfici = radice.value(QLatin1String("superfici"));
    if (!superfici.isArray())
        return rifiuto(QStringLiteral("manca l'elenco \"superfici\" del progetto"));

    Progetto progetto;
    progetto.edificio = *edificio;
    const QJsonArray elenco = superfici.toArray();
    for (qsizetype i = 0; i < elenco.size(); ++i) {
        auto superficie = leggiSuperficie(elenco.at(i), int(i + 1));
        if (!superficie)
            return superficie.error();
        // value() on an rvalue moves the surface out of the Result, which is not used again.
        progetto.superfici.append(std::move(superficie).value());
    }
    return progetto;
}

QByteArray scrivi(const Progetto &progetto, const QStringList &ordineColonne)
{
    QByteArray out = "{\n";
    coppia(out, "  ", QStringLiteral("formato"), kFormato, false);
    out += "  \"versione\": " + QByteArray::number(kVersione) + ",\n";
    out += "  \"edificio\": {\n";
    // campoEdificio wants a modifiable building, while progetto is const, so the lookup runs on a
    // copy.
    Edificio copia = progetto.edificio;
    for (std::size_t i = 0; i < std::size(kCampiEdificio); ++i) {
        const QString nome = QString::fromLatin1(kCampiEdificio[i]);
        coppia(out, "    ", nome, *campoEdificio(copia, nome), i + 1 == std::size(kCampiEdificio));
    }
    out += "  },\n  \"superfici\": [";
    for (qsizetype s = 0; s < progetto.superfici.size(); ++s) {
        const Superficie &superficie = progetto.superfici.at(s);
        // Two passes: first the fields named in ordineColonne, in that order, then the rest as
        // they stand. With the order a, b, the fields b, x, a come out as a, b, x. ordineColonne
        // must not repeat a name, since each occurrence appends the field again.
        QList<Campo> campi;
        for (const QString &nome : ordineColonne) {
            for (const Campo &campo : superficie.campi) {
                if (campo.nome == nome)
                    campi.append(campo);
            }
        }
        for (const Campo &campo : superficie.campi) {
            if (!ordineColonne.contains(campo.nome))
                campi.append(campo);
        }
        // The comma between surfaces is written before each one after the first, which is why the
        // closing brace below has no line end of its own.
        out += s == 0 ? "\n    {\n" : ",\n    {\n";
        // The last field still needs its comma when a "risultati" object follows it.
        for (qsizetype c = 0; c < campi.size(); ++c)
            coppia(out, "      ", campi.at(c).nome, campi.at(c).valore, c + 1 == campi.size() && !superficie.risultati);
        if (const auto &r = superficie.risultati) {
            out += "      \"risultati\": {\n";
            coppia(out, "        ", QStringLiteral("gtot_usato"), r->gtotUsato, false);
            coppia(out, "        ", QStringLiteral("riduzione_apporto_kwh"), r->riduzione, false);
            coppia(out, "        ", QStringLiteral("risparmio_kwh"), r->risparmio, false);
            coppia(out, "        ", QStringLiteral("errore"), r->errore, true);
            out += "      }\n";
        }
        out += "    }";
    }
    // With no surfaces the bracket closes on the same line, as "superfici": [].
    out += progetto.superfici.isEmpty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

// Problems with the file itself are reported through the same Input kind as problems in its
// content. A missing path, a directory and a device all fail the isFile test.
Result<Progetto> leggiFile(const QString &percorso)
{
    const QFileInfo info(percorso);
    if (!info.isFile())
        return rifiuto(QStringLiteral("'%1' non è un file").arg(percorso));
    if (info.size() > kDimensioneMassima)
        return rifiuto(
            QStringLiteral("'%1' è troppo grande per essere un progetto (%2 byte)").arg(percorso).arg(info.size()));
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return rifiuto(QStringLiteral("impossibile leggere '%1': %2").arg(percorso, file.errorString()));
    // The file may have grown since its size was taken, so the read has its own bound. Asking for
    // one byte beyond the limit tells a file of exactly 64 MiB, which is accepted, from a longer
    // one.
    const QByteArray testo = file.read(kDimensioneMassima + 1);
    // Tested before parsing, so that a read cut short is reported as a read failure and not as
    // malformed JSON.
    if (file.error() != QFileDevice::NoError)
        return rifiuto(QStringLiteral("impossibile leggere '%1': %2").arg(percorso, file.errorString()));
    if (testo.size() > kDimensioneMassima)
        return rifiuto(QStringLiteral("'%1' è troppo grande per essere un progetto").arg(percorso));
    return leggi(testo);
}

std::optional<QString> scriviFile(const QString &percorso, const Progetto &progetto, const QStringList &ordineColonne)
{
    // The false keeps text mode off, so the line ends go out as "\n" on each platform.
    return writeFileWhole(percorso, scrivi(progetto, ordineColonne), false);
}

} // namespace kelvaro::progetto
