#pragma once

#include <QIcon>

// The pictures on the forms' buttons: the calculator of CALCOLA, the broom of PULISCI, the guide's
// question mark, the floppy disk of SALVA and REPORT, the door of SALVA ED ESCI. Each resource is
// decoded once per process and every form shares the icon, so a dialog opened again draws its
// buttons from pixmaps already made.
enum class ButtonIcon {
    Calcola,
    Pulisci,
    Guida,
    Salva,
    Esci,
};

QIcon buttonIcon(ButtonIcon which);

// Starts decoding every button picture on another thread, so that the first form finds them
// ready: the main window calls it before building its form.
void preloadButtonIcons();
