#pragma once

#include "report.h"

class QWidget;

// The three screen dialogs' declaration reports, and the values each writes as the dialog's
// widgets hold them when REPORT is pressed (colour and position for the parallel screen only,
// the exposure for the other two).
using ScreenReportKind = kelvaro::report::Screen;
using ScreenReportValues = kelvaro::report::ScreenValues;

// REPORT of a screen dialog: takes the time stamp, asks for the file, writes the declaration and
// confirms; every failure is shown in a box parented to dialog.
void salva_report_schermatura(QWidget *dialog, ScreenReportKind kind, const ScreenReportValues &values);

// The same declaration as a PDF file, and printed: the time stamp is the moment of pressing.
void esporta_pdf_schermatura(QWidget *dialog, ScreenReportKind kind, const ScreenReportValues &values);
void stampa_schermatura(QWidget *dialog, ScreenReportKind kind, const ScreenReportValues &values);
