#pragma once

#include <QWidget>

#include <memory>

class ModelloSuperfici;
class ProgettoAperto;

namespace Ui {
class FinestraEdificio;
}

// The building of the project beside the main form: its name, address, client, technician and
// notes, the list of its glazed surfaces with their figures and state, and the building's totals.
// A window of its own, which the main window opens and which closes with it. What needs the main
// form (adding the form as a surface, opening a surface in it, recomputing) is asked of the main
// window through its signals.
class FinestraEdificio final : public QWidget {
    Q_OBJECT

public:
    FinestraEdificio(ProgettoAperto &progetto, QWidget *parent);
    ~FinestraEdificio() override;

    Ui::FinestraEdificio *form() const { return ui.get(); }

    // The row chosen in the list, -1 for none.
    int superficieScelta() const;
    void seleziona(int riga);
    // Whether the form holds a result that can be added, and whether it came from a surface of
    // the list (then it can replace it).
    void impostaModulo(bool calcolato, int superficieNelModulo);

signals:
    void aggiungiRichiesto();
    void aggiornaRichiesto();
    void apriRichiesto(int riga);
    void ricalcolaRichiesto();

private:
    void mostraEdificio();
    void leggiEdificio();
    void aggiornaTotali();
    void aggiornaPulsanti();
    void duplica();
    void rimuovi();

    std::unique_ptr<Ui::FinestraEdificio> ui;
    ProgettoAperto &m_progetto;
    ModelloSuperfici *m_modello = nullptr;
    bool m_calcolato = false;
    int m_superficieNelModulo = -1;
};
