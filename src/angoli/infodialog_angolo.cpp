/*
 * Runs the calculation that the angle dialogs share. A derived dialog builds its form, then passes
 * its widgets and limit to prepara; until then the stored pointers are null and the legs cannot be
 * read. On CALCOLA the texts of the legs go to calcolaAngolo, whose outcome becomes either the
 * shown angle or a message. Dialogs based on InfoDialog_AngoloElemento also copy the angle into
 * the main window's field on exit, or have the element's box unticked if that field is empty.
 */
#include "angoli/infodialog_angolo.h"

#include "angolo.h"
#include "comuni/buttonicons.h"
#include "comuni/casella.h"
#include "comuni/schermo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

InfoDialog_Angolo::InfoDialog_Angolo(QWidget *parent) : QDialog(parent) {}

InfoDialog_Angolo::~InfoDialog_Angolo()
{
    // The derived part is already gone here, but the form's widgets are children of the dialog and
    // are deleted later, by the base destructor. The guards are thus released while their fields
    // still exist.
    DecimalFieldGuard::releaseAll(this);
}

void InfoDialog_Angolo::prepara(const Widgets &widgets, const QString &titolo, double limite,
                                const kelvaro::campi::CampoDecimale &adiacente)
{
    m_widgets = widgets;
    m_limite = limite;
    setWindowTitle(titolo);
    preparaFinestra(this);
    m_widgets.calcola->setIcon(buttonIcon(ButtonIcon::Calcola));
    m_widgets.pulisci->setIcon(buttonIcon(ButtonIcon::Pulisci));
    m_widgets.guida->setIcon(buttonIcon(ButtonIcon::Guida));
    m_widgets.esci->setIcon(buttonIcon(ButtonIcon::Esci));
    m_widgets.immagine->setToolTip(QStringLiteral("Ricorda di valutare i cateti <br>dal baricentro della superficie vetrata."));

    // Any change of a leg, and every check of it, throws the computed angle away.
    QLineEdit *angolo = m_widgets.angolo;
    for (auto *guard : {new DecimalFieldGuard(m_widgets.opposto, kelvaro::campi::catetoOpposto()),
                        new DecimalFieldGuard(m_widgets.adiacente, adiacente)}) {
        // The pointer is captured by value because the lambdas outlive this call.
        guard->setTextChangeEffects([angolo] { angolo->clear(); });
        guard->setBeforeCheck([angolo] { angolo->clear(); });
    }

    // BottonePULISCI and BottoneCALCOLO are virtual, so a click runs the derived override where
    // there is one. The exit button gets only its icon here; each dialog connects it itself.
    connect(m_widgets.pulisci, &QPushButton::clicked, this, &InfoDialog_Angolo::BottonePULISCI);
    connect(m_widgets.guida, &QPushButton::clicked, this, &InfoDialog_Angolo::BottoneHELP);
    connect(m_widgets.calcola, &QPushButton::clicked, this, &InfoDialog_Angolo::BottoneCALCOLO);
}

std::pair<QString, QString> InfoDialog_Angolo::cateti() const
{
    return {m_widgets.opposto->text(), m_widgets.adiacente->text()};
}

void InfoDialog_Angolo::imposta_cateti(const QString &opposto, const QString &adiacente)
{
    m_widgets.opposto->setText(opposto);
    m_widgets.adiacente->setText(adiacente);
}

void InfoDialog_Angolo::BottoneCALCOLO()
{
    using Esito = kelvaro::angolo::Calcolo::Esito;
    // The limit decides per dialog: equal legs make 45°, which is over the obstruction's 40 but
    // within the overhang's 60.
    const auto calcolo = kelvaro::angolo::calcolaAngolo(m_widgets.opposto->text(), m_widgets.adiacente->text(), m_limite);
    switch (calcolo.esito) {
    case Esito::CatetoMancante:
        QMessageBox::warning(this, QStringLiteral("Attenzione"),
                             QStringLiteral("Mancano degli inserimenti. Compila tutti i campi"));
        return;
    case Esito::NonNumerico:
        QMessageBox::warning(this, QStringLiteral("Errore di Formato"),
                             QStringLiteral("Inserire solo valori numerici validi."));
        return;
    case Esito::AdiacenteZero:
        QMessageBox::warning(this, QStringLiteral("Errore di Calcolo"),
                             QStringLiteral("Il cateto adiacente non può essere zero."));
        return;
    case Esito::FuoriRange:
        QMessageBox::warning(this, QStringLiteral("Attenzione"),
                             QStringLiteral("Angolo caratteristico fuori range. Controlla l'inserimento dei cateti"));
        // Only this outcome empties the legs; the other failures leave them as typed, to be
        // corrected.
        m_widgets.opposto->clear();
        m_widgets.adiacente->clear();
        return;
    case Esito::Ok:
        m_widgets.angolo->setText(calcolo.testo);
        return;
    }
}

void InfoDialog_Angolo::BottonePULISCI()
{
    m_widgets.opposto->clear();
    m_widgets.adiacente->clear();
    // Cleared separately, since clearing a leg that is already empty changes no text and triggers
    // nothing.
    m_widgets.angolo->clear();
}

void InfoDialog_Angolo::BottoneHELP()
{
    QMessageBox::information(
        this, QStringLiteral("Nota"),
        QStringLiteral("Il calcolo degli angoli caratterizzanti le ombreggiature per i componenti vetrati e si effettua "
                       "secondo la seguente procedura:\n"
                       "Considerare la superficie esterna degli elementi comprensiva di telaio;\n"
                       "·Trovare il baricentro di tale superficie e da esso determinare la distanza (d) e la profondità "
                       "(h) dell’aggetto, fermandosi all’intradosso dell’aggetto stesso;\n"
                       "·Analogamente calcolare l’angolo formato dalle ostruzioni partendo sempre dal baricentro "
                       "dell’intero componente finestrato.\n"
                       "In caso di presenza di più aggetti od ostruzioni della stessa tipologia, si considera solo quello "
                       "che determina l’angolo maggiore o comunque quello che per esposizione incide maggiormente."));
}

// Both widgets belong to the caller. They are held as QPointer, which turns null if they are
// destroyed first.
InfoDialog_AngoloElemento::InfoDialog_AngoloElemento(QLineEdit *campoAngolo, QCheckBox *checkBox, QWidget *parent)
    : InfoDialog_Angolo(parent), m_campoAngolo(campoAngolo), m_checkBox(checkBox)
{
}

void InfoDialog_AngoloElemento::collegaEsci(QPushButton *esci)
{
    connect(esci, &QPushButton::clicked, this, &InfoDialog_AngoloElemento::BottoneESCI);
}

void InfoDialog_AngoloElemento::BottoneESCI()
{
    const QString angolo = widgets().angolo->text();
    if (!angolo.trimmed().isEmpty() && m_campoAngolo) {
        // The main window looks up the factors from this write, while the dialog is still open.
        m_campoAngolo->setText(angolo);
        accept();
        return;
    }
    // Calls the override below, which looks at the main window's field and not at this dialog's:
    // if an earlier angle is still there, the box stays ticked.
    reject();
}

void InfoDialog_AngoloElemento::reject()
{
    // Escape and closing the window also arrive here, through QDialog.
    if (m_campoAngolo && m_checkBox && m_campoAngolo->text().trimmed().isEmpty()) {
        std::fputs("Dialogo Rifiutato. Invio QTimer per deselezionare la checkbox.\n", stdout);
        std::fflush(stdout);
        // Unticked from the event loop, after the handler that opened this dialog has returned.
        deseleziona_dopo(m_checkBox.data());
    }
    // Qualified, because a plain reject() would call this override again without end.
    QDialog::reject();
}
