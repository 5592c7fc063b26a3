#pragma once

#include "calcolo.h"
#include "progetto.h"
#include "schermature.h"
#include "comuni/decimalfieldguard.h"
#include "documento.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class FinestraEdificio;
class FinestraGuida;
class ProgettoAperto;
class QMenuBar;
class InfoDialog_SchermFattore;

namespace Ui {
class Widget;
}

// The main window: the form of one glazed surface, its rules, and the saving calculation.
// Handlers are split by area over widget_*.cpp.
class Widget final : public QWidget {
    Q_OBJECT

public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    Ui::Widget *form() const { return ui.get(); }
    // The glazed surface as the form shows it now.
    kelvaro::calcolo::Form modulo() const;
    // The reduction of the summer solar heat gain of the last successful CALCOLA, two decimals.
    const QString &riduzioneApportoTermico() const { return SRisparmioAPPTERMKWHTOT; }
    // Every term of the calculation shown now: set by a successful CALCOLA, forgotten as soon as
    // SALVA is disabled (the result no longer stands).
    const std::optional<kelvaro::calcolo::Saving> &ultimoCalcolo() const { return m_ultimoCalcolo; }
    // The database that calculation read, as the footer of its documents names it.
    const QString &databaseCalcolo() const { return m_databaseCalcolo; }
    // The saving report as SALVA writes it, with that time stamp.
    QString testoReport(const QString &stamp) const;
    // The heading the saving report's PDF and print carry (building, client, technician, surface);
    // none by default.
    void impostaIntestazione(const std::optional<kelvaro::documento::Intestazione> &intestazione)
    {
        m_intestazione = intestazione;
    }

    // What the dialogs were last given: the screen behind the g_tot shown, if it came from a
    // screen dialog, and the legs measured for each element. A surface of a project is saved with
    // them, and the dialogs open again on them.
    struct InserimentiDialoghi {
        std::optional<kelvaro::schermature::Tipo> schermo;
        bool daScheda = false; // parallel screen: the fabric's data sheet instead of the categories
        QString opacita, colore, posizione, trasmittanza, riflettanza;
        QString gtot; // the text the dialog wrote into the g_tot field
        // Overhang, fin, obstruction: the legs H and D of the angle shown.
        std::array<std::optional<std::pair<QString, QString>>, 3> cateti;
        QString latoAggettoVerticale;
    };
    const InserimentiDialoghi &inserimentiDialoghi() const { return m_dialoghi; }

    // The project the window works on, and the file it opens from the command line (a project
    // whose file cannot be read is refused with a box, the window stays empty).
    const ProgettoAperto &progettoAperto() const;
    bool apri_progetto(const QString &file = {});
    // The surface the form holds as a surface of the project, under that name.
    kelvaro::progetto::Superficie superficie_dal_modulo(const QString &nome) const;
    // The surface of the project at that position opened in the form, as typed and answered.
    void apri_superficie(int indice);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The form scrolls inside the window; on a screen too small for the window's natural size the
    // window is made to fit when it is first shown (widget.cpp).
    void adattaAlloSchermo();

    // Selection lists (widget_liste.cpp)
    void load_provinces();
    void load_tipovetro();
    void load_esposizione();
    void on_combobox_selectPROV(int index);
    void on_combobox_selecttipovetro(int index);
    void on_combobox_selectesposizione(int index);

    // Guarded decimal fields (widget_campi.cpp)
    void setup_decimal_fields();
    void clear_result();

    // Form state rules (widget_regole.cpp)
    void update_line_edit_angoloincl();
    void controllo_chkeckboxSIAGGOSTR();
    void toggled_radioButton_NOPRESENAAGGOSTR(bool checked);
    void toggled_radioButton_SIPRESENAAGGOSTR(bool checked);
    void gestisci_checkBox_aggoriz();
    void gestisci_checkBox_aggvert();
    void gestisci_checkBox_ostruz();
    void provide_Schermvert();
    void provide_Schermincl();
    void provide_Schermoriz();
    void Bottoneinfoaggostr();
    void press_pulisci();

    // Fixed shading elements: dialogs and monthly factor lookup (widget_elementi.cpp)
    void apri_dialogo_Aggoriz();
    void apri_dialogo_Aggvert();
    void apri_dialogo_Ostruzione();
    void on_angcaratt_aggoriz_changed(const QString &text);
    void on_angcaratt_aggvert_changed(const QString &text);
    void on_angcaratt_ostr_changed(const QString &text);

    // Screen g_tot dialogs (widget_schermature.cpp)
    void apri_dialogo_Schermvert();
    void apri_dialogo_Schermincl();
    void apri_dialogo_Schermoriz();
    void apri_dialogo_fattore(InfoDialog_SchermFattore &dialog, kelvaro::schermature::Tipo tipo);

    // Saving calculation (widget_calcola.cpp)
    void press_calcola();

    // Saving report (widget_salva.cpp)
    void press_salva();
    void esporta_pdf_risparmio();
    void stampa_risparmio();

    // Menu bar: details of the calculation, the report as a document, manual and about box
    // (widget_menu.cpp)
    void setup_menu();
    void mostra_dettagli();
    void apri_guida();
    void mostra_informazioni();

    // Projects: File and Edificio menus, the building window (widget_progetto.cpp)
    void setup_menu_progetto(QMenuBar *bar);
    void aggiorna_titolo();
    void aggiorna_intestazione();
    bool conferma_modifiche();
    void nuovo_progetto();
    bool salva_progetto(bool conNome);
    void mostra_edificio();
    void aggiungi_superficie();
    void aggiorna_superficie();
    void ricalcola_superfici();
    void importa_csv();
    void esporta_csv();
    void scrivi_report_edificio();
    void esporta_pdf_edificio();

    std::unique_ptr<Ui::Widget> ui;
    QString SRisparmioAPPTERMKWHTOT;
    std::optional<kelvaro::calcolo::Saving> m_ultimoCalcolo;
    QString m_databaseCalcolo;
    std::optional<kelvaro::documento::Intestazione> m_intestazione;
    QPointer<FinestraGuida> m_guida;
    // Children of their fields.
    DecimalFieldGuard *m_guardEER = nullptr;
    DecimalFieldGuard *m_guardSUP = nullptr;
    DecimalFieldGuard *m_guardGTOTMAIN = nullptr;
    DecimalFieldGuard *m_guardANGINCLIN = nullptr;
    bool m_adattataAlloSchermo = false;
    InserimentiDialoghi m_dialoghi;
    ProgettoAperto *m_progetto = nullptr;
    QPointer<FinestraEdificio> m_edificio;
    int m_superficieNelModulo = -1; // the surface of the project the form was opened from
    std::function<void()> m_aggiornaAzioniProgetto;
};
