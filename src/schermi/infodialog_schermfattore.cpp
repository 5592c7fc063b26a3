/*
 * Runs a screen dialog whose result comes from the glazing's g, the chosen opacity and the
 * exposure. A derived class builds its form, passes the widgets to prepara and supplies the screen
 * type and the error texts. The other methods work through m_widgets, so none of them may run
 * before prepara. A successful calculation fills the result and enables REPORT, a change of
 * opacity undoes both, and the exit and report actions read the result back from its field.
 */
#include "schermi/infodialog_schermfattore.h"

#include "comuni/abilitazione.h"
#include "comuni/buttonicons.h"
#include "comuni/schermo.h"
#include "comuni/selectionlist.h"
#include "schermature.h"
#include "schermi/salvaesci.h"
#include "schermi/schermature_vetro.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace sch = kelvaro::schermature;

// Only stores the target, which must outlive the dialog. The derived class's form does not exist
// yet at this point, so the widgets are connected later, by prepara.
InfoDialog_SchermFattore::InfoDialog_SchermFattore(QLineEdit &target, QWidget *parent)
    : QDialog(parent), target_line_edit_principale(target)
{
}

void InfoDialog_SchermFattore::prepara(const Widgets &widgets, const QString &titolo)
{
    // Copies the pointers and does not own the widgets, which must all be set, since they are used
    // below without a check. Call prepara once: a second call would connect each button twice, and
    // one click would act twice.
    m_widgets = widgets;
    setWindowTitle(titolo);
    preparaFinestra(this);
    m_widgets.calcola->setIcon(buttonIcon(ButtonIcon::Calcola));
    m_widgets.pulisci->setIcon(buttonIcon(ButtonIcon::Pulisci));
    m_widgets.report->setIcon(buttonIcon(ButtonIcon::Salva));
    m_widgets.esci->setIcon(buttonIcon(ButtonIcon::Esci));

    // Filled before the reactions are connected, so the preselection invalidates nothing.
    load_opacitas();

    connect(m_widgets.opacita, &QComboBox::currentIndexChanged, this,
            &InfoDialog_SchermFattore::on_combobox_selectOPAC);
    connect(m_widgets.pulisci, &QPushButton::clicked, this, &InfoDialog_SchermFattore::BottonePULISCI);
    connect(m_widgets.esci, &QPushButton::clicked, this, &InfoDialog_SchermFattore::BottoneESCI);
    connect(m_widgets.calcola, &QPushButton::clicked, this, &InfoDialog_SchermFattore::BottoneCALCOLA);
    connect(m_widgets.report, &QPushButton::clicked, this, &InfoDialog_SchermFattore::BottoneREPORT);
    connect(m_widgets.pdf, &QPushButton::clicked, this, &InfoDialog_SchermFattore::BottonePDF);
    connect(m_widgets.stampa, &QPushButton::clicked, this, &InfoDialog_SchermFattore::BottoneSTAMPA);
    // The declaration can be exported or printed exactly when it can be saved.
    segui_abilitazione(m_widgets.report, [pdf = m_widgets.pdf, stampa = m_widgets.stampa](bool abilitato) {
        pdf->setEnabled(abilitato);
        stampa->setEnabled(abilitato);
    });
}

QString InfoDialog_SchermFattore::opacita() const
{
    return m_widgets.opacita->currentText();
}

void InfoDialog_SchermFattore::imposta_opacita(const QString &opacita)
{
    // A different entry drops the result through on_combobox_selectOPAC; the entry already
    // selected sends no signal and keeps it.
    m_widgets.opacita->setCurrentText(opacita);
}

void InfoDialog_SchermFattore::imposta_vetro_esposizione(const QString &tipoVetro, const QString &esposizione)
{
    // BottoneCALCOLA and valori_report read both texts back from these fields.
    m_widgets.vetro->setText(tipoVetro);
    m_widgets.esposizione->setText(esposizione);
}

void InfoDialog_SchermFattore::load_opacitas()
{
    // This list serves the horizontal screen as well as the inclined one; the parallel dialog
    // loads a different one.
    selection_list::load(this, m_widgets.opacita, kelvaro::liste::opacitaInclinate());
}

void InfoDialog_SchermFattore::on_combobox_selectOPAC(int)
{
    m_widgets.report->setEnabled(false);
    m_widgets.risultato->clear();
}

void InfoDialog_SchermFattore::BottonePULISCI()
{
    m_widgets.opacita->setCurrentText(kelvaro::liste::kPlaceholder);
    // Cleared here as well, because no signal arrives when the opacity is already on the
    // placeholder.
    m_widgets.risultato->clear();
    m_widgets.report->setEnabled(false);
}

// The glazing is checked before the opacity, so an unknown glazing type is reported even when no
// opacity has been chosen. A failed step leaves the result field as it was.
void InfoDialog_SchermFattore::BottoneCALCOLA()
{
    const QString tipoVetro = m_widgets.vetro->text();

    const auto valori = leggi_valori_g(this, testoErroreQuery());
    // The reason has already been shown by the reading function, so nothing is added here.
    if (!valori)
        return;
    const std::optional<double> g = sch::gVetroFattore(*valori, tipoVetro);
    if (!g) {
        // The row index is worked out again only to appear in the message, whose wording comes
        // from the derived class.
        QMessageBox::warning(this, QStringLiteral("Errore Dati"),
                             testoRigaMancante(tipoVetro, sch::rigaVetroFattore(tipoVetro)));
        return;
    }

    const QString opacita = m_widgets.opacita->currentText();
    if (opacita == kelvaro::liste::kPlaceholder) {
        QMessageBox::information(this, QStringLiteral("Attenzione"),
                                 QStringLiteral("Seleziona l'opacità della schermatura."));
        return;
    }

    // tipo() selects the screen, so the same call serves both dialogs; the exposure is passed in
    // either case.
    const auto stima = sch::stimaFattore(tipo(), *g, opacita, m_widgets.esposizione->text());
    if (!stima) {
        if (stima.error().kind == kelvaro::ErrorKind::NotFinite)
            QMessageBox::critical(this, QStringLiteral("Errore di Calcolo"), stima.error().detail);
        else
            QMessageBox::warning(this, QStringLiteral("Attenzione"), stima.error().detail);
        return;
    }
    m_widgets.risultato->setText(stima->testo);
    m_widgets.report->setEnabled(true);
}

void InfoDialog_SchermFattore::BottoneESCI()
{
    salva_ed_esci(*this, m_widgets.risultato->text(), target_line_edit_principale);
}

ScreenReportValues InfoDialog_SchermFattore::valori_report() const
{
    // Colour, position and the data sheet values keep their defaults, as they belong to the
    // parallel screen.
    ScreenReportValues values;
    values.opacita = m_widgets.opacita->currentText();
    values.esposizione = m_widgets.esposizione->text();
    values.gtot = m_widgets.risultato->text();
    values.vetro = m_widgets.vetro->text();
    return values;
}

void InfoDialog_SchermFattore::BottoneREPORT()
{
    // The type used for the calculation also selects the declaration, so the two cannot name
    // different screens.
    salva_report_schermatura(this, tipo(), valori_report());
}

void InfoDialog_SchermFattore::BottonePDF()
{
    esporta_pdf_schermatura(this, tipo(), valori_report());
}

void InfoDialog_SchermFattore::BottoneSTAMPA()
{
    stampa_schermatura(this, tipo(), valori_report());
}
