// The rules that keep the main form consistent.
#include "widget.h"

#include "ui_widget.h"

// Defines form handlers of Widget with empty bodies: calling one leaves the fields and the check
// boxes as they were, and the two toggled handlers ignore their argument.
void Widget::update_line_edit_angoloincl() {}
void Widget::controllo_chkeckboxSIAGGOSTR() {}
void Widget::toggled_radioButton_NOPRESENAAGGOSTR(bool) {}
void Widget::toggled_radioButton_SIPRESENAAGGOSTR(bool) {}
void Widget::gestisci_checkBox_aggoriz() {}
void Widget::gestisci_checkBox_aggvert() {}
void Widget::gestisci_checkBox_ostruz() {}
void Widget::provide_Schermvert() {}
void Widget::provide_Schermincl() {}
void Widget::provide_Schermoriz() {}
void Widget::Bottoneinfoaggostr() {}
void Widget::press_pulisci() {}
