// Fixed shading elements: their angle dialogs and the monthly factor lookup.
#include "widget.h"

#include "ui_widget.h"

void Widget::apri_dialogo_Aggoriz() {}
void Widget::apri_dialogo_Aggvert() {}
void Widget::apri_dialogo_Ostruzione() {}
void Widget::on_angcaratt_aggoriz_changed(const QString &) {}
void Widget::on_angcaratt_aggvert_changed(const QString &) {}
void Widget::on_angcaratt_ostr_changed(const QString &) {}
