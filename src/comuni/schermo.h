#pragma once

#include <QSize>

class QScrollArea;
class QString;
class QWidget;

// Windows that open on screens smaller than they are (a 1366×768 laptop, a desktop scaled to
// 150 % or 200 %).

// The size that shows `necessaria` of finestra on its screen, or as much of it as fits with room
// for the window manager's frame. When even the contents' minimum height `minima` does not fit,
// the vertical scroll bar of area takes its width beside them.
QSize dimensioneSulloSchermo(const QWidget *finestra, QSize necessaria, int minima, const QScrollArea *area);

// Resizes finestra to dimensione and keeps a window the program placed (a dialog centred on its
// parent, a position the user had) whole on its screen; one the window manager places is only
// resized.
void dimensionaSulloSchermo(QWidget *finestra, QSize dimensione);

// Makes contenuto the only content of finestra, in a frameless scroll area named nome that fills
// it and follows the focus: whatever takes the focus inside (by Tab, a shortcut, a click or the
// program after a message) is scrolled into view.
QScrollArea *mettiInAreaScorrevole(QWidget *finestra, QWidget *contenuto, const QString &nome);

// From its first showing on, a window laid out for a larger screen than the one it opens on
// fits that screen: its contents shrink as far as its layout lets them, and what still does not
// fit scrolls, with every field and button where Tab reaches it. On a screen with room the
// window is left exactly as it is.
void adattaAlloSchermo(QWidget *finestra);

// What every window besides the main one gets: the program's icon, and the fitting above.
void preparaFinestra(QWidget *finestra);
