#include "screenreport.h"

void salva_report_schermatura(QWidget *, ScreenReportKind, const ScreenReportValues &) {}
