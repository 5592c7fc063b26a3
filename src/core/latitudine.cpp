/*
 * Runs one query per call for a province code and reduces the rows to their first value.
 * mostrata() passes that value on as text, while arrotondata() also classifies it, so that a
 * missing row or an unusable value is a normal result and only a failed query is an error.
 */
#include "latitudine.h"

namespace kelvaro::latitudine {

namespace {

const db::Value *primoValore(const db::Rows &righe)
{
    if (righe.isEmpty() || righe.first().isEmpty())
        return nullptr;
    return &righe.first().first();
}

} // namespace

Result<std::optional<QString>> mostrata(const db::Connection &connessione, const QString &sigla)
{
    const auto righe = connessione.query(kQueryMostrata, sigla);
    if (!righe)
        return righe.error();
    const db::Value *valore = primoValore(*righe);
    if (!valore)
        return std::optional<QString>();
    return std::optional<QString>(db::toText(*valore));
}

Result<Arrotondata> arrotondata(const db::Connection &connessione, const QString &sigla)
{
    const auto righe = connessione.query(kQueryArrotondata, sigla);
    if (!righe)
        return righe.error();
    Arrotondata latitudine;
    const db::Value *valore = primoValore(*righe);
    if (!valore)
        return latitudine;
    latitudine.testo = db::toText(*valore);
    const auto *testo = std::get_if<QString>(valore);
    // Blanks are tested before the conversion, so NULL or a text of spaces becomes Vuota and not
    // NonNumerica. get_if gives null when the value is not a text, and such a value goes on to
    // toNumber().
    if (db::isNull(*valore) || (testo && testo->trimmed().isEmpty())) {
        latitudine.esito = Arrotondata::Esito::Vuota;
        return latitudine;
    }
    const auto gradi = db::toNumber(*valore);
    if (!gradi) {
        latitudine.esito = Arrotondata::Esito::NonNumerica;
        latitudine.dettaglio = gradi.error().detail;
        return latitudine;
    }
    latitudine.esito = Arrotondata::Esito::Numero;
    latitudine.gradi = *gradi;
    return latitudine;
}

} // namespace kelvaro::latitudine
