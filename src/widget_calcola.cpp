// CALCOLA: the summer saving of the glazed surface.
#include "widget.h"

#include "ui_widget.h"

void Widget::press_calcola() {}
