#pragma once

#include "progetto.h"

#include <QObject>
#include <QString>

#include <optional>

// The project the main window works on: a building and its surfaces, the file it came from or
// goes to, and whether it holds changes not yet saved. Every change goes through here, so that
// the building window, the title and the questions before closing agree.
class ProgettoAperto final : public QObject {
    Q_OBJECT

public:
    explicit ProgettoAperto(QObject *parent = nullptr);

    const kelvaro::progetto::Progetto &progetto() const { return m_progetto; }
    const QString &percorso() const { return m_percorso; } // empty: never saved
    bool modificato() const { return m_modificato; }
    // The file name without its folder, or "Senza nome".
    QString nome() const;

    // A new empty project, or the one of a file (nothing changes when it cannot be read; the
    // reason comes back). Saving writes the file whole and makes it the project's file.
    void nuovo();
    std::optional<QString> apri(const QString &percorso);
    std::optional<QString> salva(const QString &percorso);

    void impostaEdificio(const kelvaro::progetto::Edificio &edificio);
    int aggiungi(const kelvaro::progetto::Superficie &superficie); // its position
    void sostituisci(int indice, const kelvaro::progetto::Superficie &superficie);
    int duplica(int indice);
    void rimuovi(int indice);
    // Every surface at once (recomputed, or imported), one change.
    void impostaSuperfici(const QList<kelvaro::progetto::Superficie> &superfici);

signals:
    void superficiCambiate();
    // A surface taken out, or one put in at that position (the later ones move by one).
    void superficieRimossa(int indice);
    void superficieInserita(int indice);
    void edificioCambiato();
    void statoCambiato(); // the file or the saved state

private:
    void segnaModificato();

    kelvaro::progetto::Progetto m_progetto;
    QString m_percorso;
    bool m_modificato = false;
};
