#pragma once

#include <QString>

class QWidget;

// The three screen dialogs' declaration reports.
enum class ScreenReportKind { Parallela, Inclinata, Orizzontale };

// The values written, as the dialog's widgets hold them when REPORT is pressed. Colour and
// position belong to the parallel screen only, the exposure to the other two.
struct ScreenReportValues {
    QString opacita;
    QString colore;
    QString posizione;
    QString esposizione;
    QString gtot;
    QString vetro;
};

// REPORT of a screen dialog: takes the time stamp, asks for the file, writes the declaration and
// confirms; every failure is shown in a box parented to dialog.
void salva_report_schermatura(QWidget *dialog, ScreenReportKind kind, const ScreenReportValues &values);
