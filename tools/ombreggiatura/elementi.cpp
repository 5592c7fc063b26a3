#include "elementi.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvaro::ombreggiatura {

bool nasconde(const Elemento &e, const Finestra &f, const Direzione &d)
{
    if (e.angolo <= 0.0)
        return false;
    const double t = std::tan(radianti(e.angolo));
    const double fronte = prodottoScalare(orizzontale(f.azimut), d);
    switch (e.tipo) {
    case TipoElemento::Aggetto:
        return d.zenit > 0.0 && fronte < d.zenit * t;
    case TipoElemento::Aletta: {
        const double lato = prodottoScalare(orizzontale(e.azimutLato), d);
        return lato > 0.0 && fronte < lato * t;
    }
    case TipoElemento::Orizzonte:
        // a long obstacle facing the window: hidden below the angle in the plane normal to the facade
        return d.zenit >= 0.0 && d.zenit < fronte * t;
    }
    return false;
}

namespace {

// Mean over the window's points of the cosine of the angle under which each sees the element's edge.
double cosenoMedio(const Elemento &e)
{
    const double t = std::tan(radianti(e.angolo));
    const double r = e.estensione;
    if (r <= 0.0)
        return std::cos(radianti(e.angolo));
    const double u1 = 1.0 - r / 2.0, u2 = 1.0 + r / 2.0;
    // the point at distance u sees the edge at atan(t / u); cos = u / sqrt(u² + t²)
    auto primitiva = [t](double u) { return std::sqrt(u * u + t * t); };
    return (primitiva(u2) - primitiva(u1)) / r;
}

// Share of the window's points from which the direction passes the element's edge, when the centre
// needs `rapporto` = (component toward the element) · tan(angle) / (component out of the facade) < 1.
double quotaLibera(double rapporto, double r)
{
    if (r <= 0.0)
        return rapporto < 1.0 ? 1.0 : 0.0;
    // a point at distance u from the element passes the direction when u > rapporto
    return std::clamp((1.0 + r / 2.0 - rapporto) / r, 0.0, 1.0);
}

} // namespace

double cieloVisibile(const Elemento &e)
{
    const double a = radianti(e.angolo);
    switch (e.tipo) {
    case TipoElemento::Aggetto:
        // an endless strip: the sky between the wall and the edge's profile angle is lost
        return cosenoMedio(e);
    case TipoElemento::Aletta:
        return (1.0 + cosenoMedio(e)) / 2.0;
    case TipoElemento::Orizzonte:
        // the sky of a vertical window below a profile angle α is sin α of it
        return 1.0 - std::sin(a);
    }
    return 1.0;
}

double suoloVisibile(const Elemento &e)
{
    if (e.tipo == TipoElemento::Aletta)
        return (1.0 + cosenoMedio(e)) / 2.0;
    return 1.0;
}

double suoloIlluminato(const Elemento &e)
{
    if (e.tipo == TipoElemento::Orizzonte)
        return cieloVisibile(e);
    return 1.0;
}

double quotaIlluminata(const Elemento &e, const Finestra &f, const Direzione &d)
{
    if (e.tipo == TipoElemento::Orizzonte || e.estensione <= 0.0 || e.angolo <= 0.0)
        return nasconde(e, f, d) ? 0.0 : 1.0;
    const double fronte = prodottoScalare(orizzontale(f.azimut), d);
    if (fronte <= 0.0)
        return 0.0;
    const double verso = e.tipo == TipoElemento::Aggetto ? d.zenit : prodottoScalare(orizzontale(e.azimutLato), d);
    if (verso <= 0.0)
        return 1.0;
    return quotaLibera(verso * std::tan(radianti(e.angolo)) / fronte, e.estensione);
}

double fattoreOmbreggiatura(const CieloMensile &cielo, const Finestra &f, const Elemento &e)
{
    const Direzione normale = orizzontale(f.azimut);
    double diretta = 0.0, direttaOmbra = 0.0, diffusa = 0.0, globale = 0.0;
    for (const auto &c : cielo.campioni) {
        diffusa += c.diffusaOrizzontale - c.circumsolareOrizzontale;
        globale += c.globaleOrizzontale;
        const double incidenza = prodottoScalare(normale, c.sole);
        if (incidenza <= 0.0)
            continue;
        // the circumsolar diffuse comes from the sun's direction and is hidden with the beam
        const double b = c.direttaNormale * incidenza
                         + circumsolareSu(incidenza, c.circumsolareOrizzontale, c.sole.zenit);
        diretta += b;
        direttaOmbra += b * quotaIlluminata(e, f, c.sole);
    }
    const double cielo0 = 0.5 * diffusa;
    const double suolo0 = 0.5 * cielo.opzioni.albedo * globale;
    const double libera = diretta + cielo0 + suolo0;
    if (libera <= 0.0)
        return 1.0;
    return (direttaOmbra + cieloVisibile(e) * cielo0 + suoloVisibile(e) * suoloIlluminato(e) * suolo0) / libera;
}

} // namespace kelvaro::ombreggiatura
