/*
 * Holds the steps an angle dialog needs around its two legs, as free functions without state of
 * their own. A dialog builds a guard per leg from impostazioniCateto, ties it to the angle field
 * with preparaCateto, and later calls calcola with the same fields. calcola leaves the arithmetic
 * to kelvaro::angolo::calcolaAngolo and turns its outcome into either a text in the angle field or
 * a message box.
 */
#include "infodialog_angolo.h"

#include "angolo.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace dialogo_angolo {

// The values are positional and must follow the member order of DecimalFieldGuard::Settings. In
// the inner range the flags mark the lower bound as excluded and the upper as included: 0 is
// refused, 1000 is accepted.
DecimalFieldGuard::Settings impostazioniCateto(double validatorTop)
{
    return {0.0, validatorTop, {0.0, false, 1000.0, true}, QStringLiteral("Il valore deve essere maggiore di 0"),
            QStringLiteral("Errore di inserimento"), true};
}

// The lambda keeps a bare pointer, so the angle field must live as long as the guard can call it.
// Because a check also empties the angle, confirming a leg without changing it means calculating
// again.
void preparaCateto(DecimalFieldGuard &guard, QLineEdit *campoAngolo)
{
    const auto svuotaAngolo = [campoAngolo] { campoAngolo->clear(); };
    guard.setTextChangeEffects(svuotaAngolo);
    guard.setBeforeCheck(svuotaAngolo);
}

// The legs are passed on as raw text, so missing and non-numeric input come back as outcomes like
// the others. None of the failing cases writes to campoAngolo directly.
void calcola(QDialog *dialog, QLineEdit *opposto, QLineEdit *adiacente, QLineEdit *campoAngolo, double limite)
{
    using Esito = kelvaro::angolo::Calcolo::Esito;
    const auto calcolo = kelvaro::angolo::calcolaAngolo(opposto->text(), adiacente->text(), limite);
    switch (calcolo.esito) {
    case Esito::CatetoMancante:
        QMessageBox::warning(dialog, QStringLiteral("Attenzione"),
                             QStringLiteral("Mancano degli inserimenti. Compila tutti i campi"));
        return;
    case Esito::NonNumerico:
        QMessageBox::warning(dialog, QStringLiteral("Errore di Formato"),
                             QStringLiteral("Inserire solo valori numerici validi."));
        return;
    case Esito::AdiacenteZero:
        QMessageBox::warning(dialog, QStringLiteral("Errore di Calcolo"),
                             QStringLiteral("Il cateto adiacente non può essere zero."));
        return;
    // The one outcome that also empties the legs. The box is modal, so the user still sees the
    // rejected values until it is closed.
    case Esito::FuoriRange:
        QMessageBox::warning(dialog, QStringLiteral("Attenzione"),
                             QStringLiteral("Angolo caratteristico fuori range. Controlla l'inserimento dei cateti"));
        opposto->clear();
        adiacente->clear();
        return;
    case Esito::Ok:
        campoAngolo->setText(calcolo.testo);
        return;
    }
}

void mostraGuida(QDialog *dialog)
{
    QMessageBox::information(
        dialog, QStringLiteral("Nota"),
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

// The br tag makes Qt show the tooltip as rich text, broken over two lines.
QString suggerimentoImmagine()
{
    return QStringLiteral("Ricorda di valutare i cateti <br>dal baricentro della superficie vetrata.");
}

} // namespace dialogo_angolo
