/*
 * Holds the open project and announces each change through signals. The editing methods change the
 * data, mark the project as modified and then emit, so listeners run on data that is already
 * updated. Loading, starting anew and saving clear the modified mark instead.
 */
#include "edificio/progettoaperto.h"

#include "lotto.h"

#include <QFileInfo>

namespace progetto = kelvaro::progetto;

ProgettoAperto::ProgettoAperto(QObject *parent) : QObject(parent)
{
}

QString ProgettoAperto::nome() const
{
    return m_percorso.isEmpty() ? QStringLiteral("Senza nome") : QFileInfo(m_percorso).fileName();
}

void ProgettoAperto::nuovo()
{
    // Data, path and mark are all set before the first signal, because a directly connected slot
    // reads them at once.
    m_progetto = {};
    m_percorso.clear();
    m_modificato = false;
    emit edificioCambiato();
    emit superficiCambiate();
    emit statoCambiato();
}

std::optional<QString> ProgettoAperto::apri(const QString &percorso)
{
    // The file is read into a local first, so a failure leaves the open project and its path
    // untouched.
    auto letto = progetto::leggiFile(percorso);
    if (!letto)
        return letto.error().detail;
    m_progetto = std::move(letto).value();
    m_percorso = percorso;
    m_modificato = false;
    emit edificioCambiato();
    emit superficiCambiate();
    emit statoCambiato();
    return std::nullopt;
}

std::optional<QString> ProgettoAperto::salva(const QString &percorso)
{
    if (const auto errore = progetto::scriviFile(percorso, m_progetto, kelvaro::batch::nomiColonne()))
        return errore;
    m_percorso = percorso;
    m_modificato = false;
    emit statoCambiato();
    return std::nullopt;
}

void ProgettoAperto::segnaModificato()
{
    // Only the step from saved to modified is announced; further edits stay silent until the mark
    // is cleared.
    if (m_modificato)
        return;
    m_modificato = true;
    emit statoCambiato();
}

void ProgettoAperto::impostaEdificio(const progetto::Edificio &edificio)
{
    // Stops the round trip with the building window, which writes its fields back whenever they
    // are edited.
    if (edificio == m_progetto.edificio)
        return;
    m_progetto.edificio = edificio;
    segnaModificato();
    emit edificioCambiato();
}

int ProgettoAperto::aggiungi(const progetto::Superficie &superficie)
{
    m_progetto.superfici.append(superficie);
    segnaModificato();
    emit superficiCambiate();
    return int(m_progetto.superfici.size() - 1);
}

void ProgettoAperto::sostituisci(int indice, const progetto::Superficie &superficie)
{
    if (indice < 0 || indice >= m_progetto.superfici.size())
        return;
    m_progetto.superfici[indice] = superficie;
    segnaModificato();
    emit superficiCambiate();
}

int ProgettoAperto::duplica(int indice)
{
    if (indice < 0 || indice >= m_progetto.superfici.size())
        return -1;
    // A separate copy, results included, of which only the name changes: "Sala" becomes "Sala
    // (copia)".
    progetto::Superficie copia = m_progetto.superfici.at(indice);
    copia.imposta(QStringLiteral("nome"), QStringLiteral("%1 (copia)").arg(copia.valore(QStringLiteral("nome"))));
    m_progetto.superfici.insert(indice + 1, copia);
    segnaModificato();
    emit superficieInserita(indice + 1);
    emit superficiCambiate();
    return indice + 1;
}

void ProgettoAperto::rimuovi(int indice)
{
    if (indice < 0 || indice >= m_progetto.superfici.size())
        return;
    m_progetto.superfici.removeAt(indice);
    segnaModificato();
    // Sent before the general signal, so that a listener holding a position can correct it before
    // the list is shown again.
    emit superficieRimossa(indice);
    emit superficiCambiate();
}

void ProgettoAperto::impostaSuperfici(const QList<progetto::Superficie> &superfici)
{
    // A recalculation that gives equal surfaces does not mark the project as modified.
    if (superfici == m_progetto.superfici)
        return;
    m_progetto.superfici = superfici;
    segnaModificato();
    emit superficiCambiate();
}
