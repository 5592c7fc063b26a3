// SALVA: the saving report.
#include "widget.h"

#include "ui_widget.h"

void Widget::press_salva() {}
