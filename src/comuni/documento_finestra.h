#pragma once

#include "documento.h"

#include <QList>
#include <QString>

class QPrinter;
class QWidget;

// PDF and print of declaration reports from a window, with the boxes the text reports have. The
// footer names the reference database the windows use (data.sqlite in the working directory).
struct DocumentoReport {
    QString titoloDialogo;   // caption of the file dialog, e.g. "Esporta PDF"
    QString nomeFile;        // the name offered, e.g. "report_Schermatura_N.pdf"
    QString titoloDocumento; // the PDF's title property
    QList<kelvaro::documento::Report> reports;
    // The footer naming the database the figures were computed on; when empty, the database of
    // the working directory as it is now.
    QString piePagina;
};

// The footer of every document: the identity of data.sqlite in the working directory.
QString pie_pagina_database();

// Asks for a PDF file (in the documents folder) and writes the document there; confirms, or shows
// the failure in the "Errore di Salvataggio" box. Both boxes are parented to owner.
void esporta_pdf(QWidget *owner, const DocumentoReport &documento);

// Opens the print dialog for an A4 printer and prints the document on the printer chosen.
void stampa_documento(QWidget *owner, const DocumentoReport &documento);

// Prints on a printer already set up (after its dialog, or a PDF file in a test); a failure is
// shown in an "Errore di Stampa" box parented to owner. Returns whether it printed.
bool stampa_su(QWidget *owner, QPrinter &printer, const DocumentoReport &documento);
