#pragma once

#include "cielo.h"

// Fixed shading elements seen from the centre of a vertical window, and the monthly shading factor:
// the month's irradiation on the shaded window over that on the same window unshaded.

namespace kelvaro::ombreggiatura {

enum class TipoElemento {
    // horizontal overhang, endless along the facade; the angle is taken at the window's centre
    // between the facade and the overhang's outer edge
    Aggetto,
    // vertical fin on one side, endless up and down; angle between the facade and the fin's edge
    Aletta,
    // obstruction or horizon: a long obstacle facing the window (an opposite building, a ridge),
    // its top at the given angle above the horizontal in the vertical plane normal to the facade
    Orizzonte,
};

struct Elemento {
    TipoElemento tipo = TipoElemento::Aggetto;
    double angolo = 0.0;    // degrees
    double azimutLato = 0.0; // fin only: compass azimuth of the side of the facade it stands on
    // Extent of the window across the element (height under an overhang, width beside a fin) over
    // the distance from its centre to the element, 0 (the centre alone) to 2 (the window reaching
    // the element).
    double estensione = 0.0;
};

// The element standing at the window's edge (an overhang just above it, a fin at its jamb): the
// window spans twice the distance from its centre to the element. The characteristic angle is still
// taken at the centre. The horizon is far enough for the centre alone to stand for the window.
constexpr double estensioneAlBordo = 2.0;

struct Finestra {
    double azimut = 0.0; // of the outward normal: 0 south, -90 east, +90 west, 180 north
};

// Whether the element hides the direction `d` (a unit vector) from the window's centre.
bool nasconde(const Elemento &e, const Finestra &f, const Direzione &d);

// Share of the window that the direction `d` reaches past the element.
double quotaIlluminata(const Elemento &e, const Finestra &f, const Direzione &d);

// Share of the window's isotropic sky, and of its ground, that the element leaves in view.
double cieloVisibile(const Elemento &e);
double suoloVisibile(const Elemento &e);

// Share of its unshaded light that the ground in view of the window still reflects: the street
// between the window and a long obstacle sees the sky as reduced as the window's; the ground
// under an overhang or beside a fin reaches far from them and is taken as unshaded.
double suoloIlluminato(const Elemento &e);

// The monthly shading factor of the element on the window under the month's sky.
double fattoreOmbreggiatura(const CieloMensile &cielo, const Finestra &f, const Elemento &e);

} // namespace kelvaro::ombreggiatura
