// The screen g_tot dialogs, opened from the main window.
#include "widget.h"

#include "ui_widget.h"

void Widget::apri_dialogo_Schermvert() {}
void Widget::apri_dialogo_Schermincl() {}
void Widget::apri_dialogo_Schermoriz() {}
