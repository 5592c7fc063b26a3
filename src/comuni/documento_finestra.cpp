/*
 * Takes a document of declaration reports from a window to a PDF file or a printer, and shows
 * failures in boxes. Exporting asks for a path and writes there; printing prepares a printer, lets
 * the user adjust it in a dialog and passes it to stampa_su. Both routes get their footer from
 * piePagina, so the same rule picks it for file and paper.
 */
#include "comuni/documento_finestra.h"

#include "comuni/cartella.h"
#include "database.h"
#include "identita.h"

#include <QDir>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

QString pie_pagina_database()
{
    return kelvaro::db::rigaIdentita(kelvaro::db::identita(kelvaro::db::kReferencePath));
}

namespace {

QString piePagina(const DocumentoReport &documento)
{
    return documento.piePagina.isEmpty() ? pie_pagina_database() : documento.piePagina;
}

} // namespace

void esporta_pdf(QWidget *owner, const DocumentoReport &documento)
{
    const auto scelto = chiedi_dove_salvare(owner, documento.titoloDialogo, QStringLiteral("Documento PDF (*.pdf)"),
                                            QStringLiteral("pdf"), cartella_salvataggio(), documento.nomeFile);
    // Cancelling the file dialog is no failure, so the export ends without a box.
    if (!scelto)
        return;
    const QString path = *scelto;

    // The result is set only on failure and then holds the text to show; the confirmation below is
    // reached when it is empty.
    if (const auto failure =
            kelvaro::documento::scriviPdf(path, documento.reports, piePagina(documento), documento.titoloDocumento)) {
        QMessageBox::critical(owner, QStringLiteral("Errore di Salvataggio"),
                              QStringLiteral("Si è verificato un errore durante il salvataggio del file:\n")
                                  + *failure);
        return;
    }
    QMessageBox::information(owner, QStringLiteral("Salvataggio Completato"),
                             QStringLiteral("Il documento PDF è stato salvato in:\n") + QDir::toNativeSeparators(path));
}

void stampa_documento(QWidget *owner, const DocumentoReport &documento)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documento.titoloDocumento);
    // The page is set up before the dialog is built on this printer, and the user's choices go
    // into the same object that stampa_su then paints on.
    kelvaro::documento::impostaPagina(printer);
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(QStringLiteral("Stampa"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    stampa_su(owner, printer, documento);
}

bool stampa_su(QWidget *owner, QPrinter &printer, const DocumentoReport &documento)
{
    if (const auto failure = kelvaro::documento::dipingi(printer, documento.reports, piePagina(documento))) {
        QMessageBox::critical(owner, QStringLiteral("Errore di Stampa"),
                              QStringLiteral("Non è stato possibile stampare il documento:\n") + *failure);
        return false;
    }
    return true;
}
