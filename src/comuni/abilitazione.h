#pragma once

#include <functional>

class QWidget;

// Calls segui(enabled) now and at every later change of fonte's enabled state, for as long as
// fonte exists: what is offered only together with a button (a menu entry, a second button)
// follows it without every place that enables the button having to know.
void segui_abilitazione(QWidget *fonte, std::function<void(bool)> segui);
