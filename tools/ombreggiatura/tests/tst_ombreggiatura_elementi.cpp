// The shading elements: what they hide, the sky and ground they leave, the monthly factor.

#include "elementi.h"

#include <QTest>

#include <cmath>

using namespace kelvaro::ombreggiatura;

namespace {

// Builds a unit vector from an azimuth and an elevation in degrees: azimuth 0 is south, -90 east,
// 90 west. A negative elevation points below the horizon, which is how quotaIsotropa samples the
// ground.
Direzione direzione(double azimut, double elevazione)
{
    const Direzione h = orizzontale(azimut);
    const double c = std::cos(radianti(elevazione));
    return {h.sud * c, h.ovest * c, std::sin(radianti(elevazione))};
}

// Irradiance-weighted share of an isotropic half-space (sky above the horizon, or ground below)
// in front of the window that reaches it, the element's effect on each direction given by `visibile`.
template <typename F> double quotaIsotropa(const Finestra &f, bool cielo, F visibile)
{
    double vista = 0.0, tutta = 0.0;
    const double passo = 0.25;
    // Cell midpoints on a 0.25° grid cover the quarter sphere in front of the window, 360
    // elevations by 720 azimuths. The cell size is the same throughout, so it cancels in the final
    // ratio.
    for (double e = passo / 2; e < 90.0; e += passo)
        for (double a = -90.0 + passo / 2; a < 90.0; a += passo) {
            const Direzione d = direzione(f.azimut + a, cielo ? e : -e);
            // One cos(e) is the narrowing of the cells towards the zenith; cos(e) * cos(a) is the
            // cosine of incidence on a vertical window.
            const double peso = std::cos(radianti(e)) * std::cos(radianti(e)) * std::cos(radianti(a));
            tutta += peso;
            vista += peso * visibile(d);
        }
    return vista / tutta;
}

// The window as many points along the line across the element: each point sees the element's edge
// under its own angle.
double quotaPerPunti(const Elemento &e, const Finestra &f, const Direzione &d)
{
    // With 4000 points the result moves in steps of 0.00025, well under the 1e-3 allowed where it
    // is compared.
    const int punti = 4000;
    int liberi = 0;
    for (int i = 0; i < punti; ++i) {
        // u is the point's distance from the element, with the window's centre at 1. Taking
        // midpoints keeps u above zero even at extent 2, where the first point lies at 0.00025; a
        // larger extent would break this.
        const double u = 1.0 - e.estensione / 2.0 + e.estensione * (i + 0.5) / punti;
        Elemento punto = e;
        punto.estensione = 0.0;
        // The angle is given for the centre, so its tangent scales with 1/u. For 45° and extent 2,
        // a point at u = 0.5 sees the edge at atan(2) = 63.4°, one at u = 1.5 at 33.7°.
        punto.angolo = gradi(std::atan(std::tan(radianti(e.angolo)) / u));
        liberi += nasconde(punto, f, d) ? 0 : 1;
    }
    return static_cast<double>(liberi) / punti;
}

// A month's sky at clearness index 0.6, shared by the tests that need only some plausible sky. In
// spite of its name it also serves for October.
CieloMensile cieloEstivo(double latitudine, int mese)
{
    OpzioniCielo o;
    o.passoGradi = 1.0;
    o.classi = 10;
    return campionaCielo(latitudine, mese, 0.6, o);
}

} // namespace

// Checks the shading elements in two layers. The geometric tests compare the closed forms with
// brute-force counts over directions or window points, and with sun positions worked out by hand;
// the others feed a sampled monthly sky to fattoreOmbreggiatura and check limits, symmetry and
// monotony. Qt Test runs the private slots in order and calls a test once per row of its _data
// slot, so column names and types there must match the QFETCH lines. Element kinds travel as int
// and are cast back.
class TestElementi : public QObject {
    Q_OBJECT

private slots:
    void cielo_e_suolo_visibili_come_per_direzioni_data();
    void cielo_e_suolo_visibili_come_per_direzioni();
    void quota_illuminata_come_per_punti_data();
    void quota_illuminata_come_per_punti();
    void cosa_nasconde_data();
    void cosa_nasconde();
    void angolo_nullo_non_ombreggia();
    void est_e_ovest_simmetrici_data();
    void est_e_ovest_simmetrici();
    void piu_profondo_piu_ombra_data();
    void piu_profondo_piu_ombra();
    void orizzonte_lontano_vale_il_centro();
    void suolo_all_ombra_solo_davanti_all_ostacolo();
    void circumsolare_nascosta_con_il_sole();
};

void TestElementi::cielo_e_suolo_visibili_come_per_direzioni_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<double>("angolo");
    QTest::addColumn<double>("estensione");
    // Four angles, three extents and two kinds give 24 rows, and the horizons add three. Extent 0
    // is the window's centre alone, 2 a window that reaches the element.
    for (const double a : {15.0, 30.0, 45.0, 60.0})
        for (const double r : {0.0, 1.0, 2.0}) {
            QTest::addRow("aggetto %g r%g", a, r) << int(TipoElemento::Aggetto) << a << r;
            QTest::addRow("aletta %g r%g", a, r) << int(TipoElemento::Aletta) << a << r;
        }
    for (const double a : {10.0, 25.0, 40.0})
        QTest::addRow("orizzonte %g", a) << int(TipoElemento::Orizzonte) << a << 0.0;
}

void TestElementi::cielo_e_suolo_visibili_come_per_direzioni()
{
    QFETCH(int, tipo);
    QFETCH(double, angolo);
    QFETCH(double, estensione);
    // A window off the compass axes makes the azimuths count relative to the facade; the side at
    // azimuth - 90 lies in the facade's own plane.
    const Finestra f{-30.0};
    const Elemento e{static_cast<TipoElemento>(tipo), angolo, f.azimut - 90.0, estensione};
    // quotaIlluminata returns a fraction between 0 and 1, so partly shaded directions enter the
    // integral in proportion.
    auto visibile = [&](const Direzione &d) { return quotaIlluminata(e, f, d); };
    const double cielo = quotaIsotropa(f, true, visibile);
    const double suolo = quotaIsotropa(f, false, visibile);
    QVERIFY2(std::abs(cielo - cieloVisibile(e)) < 2e-3,
             qPrintable(QString("cielo %1 contro %2").arg(cielo).arg(cieloVisibile(e))));
    QVERIFY2(std::abs(suolo - suoloVisibile(e)) < 2e-3,
             qPrintable(QString("suolo %1 contro %2").arg(suolo).arg(suoloVisibile(e))));
}

void TestElementi::quota_illuminata_come_per_punti_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<double>("angolo");
    QTest::addColumn<double>("estensione");
    // Extent 0 is left out because all the points would coincide and the share could only be 0 or
    // 1.
    for (const double a : {20.0, 45.0, 60.0})
        for (const double r : {0.5, 2.0}) {
            QTest::addRow("aggetto %g r%g", a, r) << int(TipoElemento::Aggetto) << a << r;
            QTest::addRow("aletta %g r%g", a, r) << int(TipoElemento::Aletta) << a << r;
        }
}

void TestElementi::quota_illuminata_come_per_punti()
{
    QFETCH(int, tipo);
    QFETCH(double, angolo);
    QFETCH(double, estensione);
    const Finestra f{0.0};
    const Elemento e{static_cast<TipoElemento>(tipo), angolo, -90.0, estensione};
    // Eleven azimuths by eleven elevations, all in front of the facade, make 121 directions for
    // each row.
    for (double az = -85.0; az <= 85.0; az += 17.0)
        for (double el = 5.0; el <= 85.0; el += 8.0) {
            const Direzione d = direzione(az, el);
            QVERIFY2(std::abs(quotaIlluminata(e, f, d) - quotaPerPunti(e, f, d)) < 1e-3,
                     qPrintable(QString("azimut %1 elevazione %2").arg(az).arg(el)));
        }
}

void TestElementi::cosa_nasconde_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<double>("angolo");
    QTest::addColumn<double>("azimutSole");
    QTest::addColumn<double>("elevazioneSole");
    QTest::addColumn<bool>("nascosto");
    // south window; the angles are measured from the facade, the horizon's from the horizontal
    QTest::newRow("aggetto 45, sole a 50 di fronte") << int(TipoElemento::Aggetto) << 45.0 << 0.0 << 50.0 << true;
    QTest::newRow("aggetto 45, sole a 40 di fronte") << int(TipoElemento::Aggetto) << 45.0 << 0.0 << 40.0 << false;
    // profile angle atan(tan 40 / cos 60) = 59.2: above the edge at 90 - 45
    QTest::newRow("aggetto 45, sole a 40 di sbieco") << int(TipoElemento::Aggetto) << 45.0 << -60.0 << 40.0 << true;
    // The fin stands at azimuth -90 and covers 30° from the facade, up to -60: a sun at -70 is
    // hidden, one at -50 is clear.
    QTest::newRow("aletta est 30, sole radente da est") << int(TipoElemento::Aletta) << 30.0 << -70.0 << 10.0 << true;
    QTest::newRow("aletta est 30, sole da sud-est") << int(TipoElemento::Aletta) << 30.0 << -50.0 << 10.0 << false;
    QTest::newRow("aletta est 30, sole radente da ovest") << int(TipoElemento::Aletta) << 30.0 << 70.0 << 10.0 << false;
    // Seen in profile this sun stands at atan(tan 10 / cos 30) = 11.5°, under the 20° top; in the
    // next row 30° becomes 33.7° and clears it.
    QTest::newRow("orizzonte 20, sole a 10") << int(TipoElemento::Orizzonte) << 20.0 << 30.0 << 10.0 << true;
    QTest::newRow("orizzonte 20, sole a 30") << int(TipoElemento::Orizzonte) << 20.0 << 30.0 << 30.0 << false;
    // a long obstacle facing the window: the profile angle atan(tan 15 / cos 70) = 38.1 clears it,
    // though the sun is lower than its top
    QTest::newRow("orizzonte 20, sole a 15 di sbieco") << int(TipoElemento::Orizzonte) << 20.0 << -70.0 << 15.0 << false;
    QTest::newRow("orizzonte 20, sole a 15 di fronte") << int(TipoElemento::Orizzonte) << 20.0 << -10.0 << 15.0 << true;
}

void TestElementi::cosa_nasconde()
{
    QFETCH(int, tipo);
    QFETCH(double, angolo);
    QFETCH(double, azimutSole);
    QFETCH(double, elevazioneSole);
    QFETCH(bool, nascosto);
    // Extent 0 reduces the window to its centre, where the answer is a plain yes or no. The side
    // at -90 is what places the fins to the east.
    const Elemento e{static_cast<TipoElemento>(tipo), angolo, -90.0, 0.0};
    QCOMPARE(nasconde(e, Finestra{0.0}, direzione(azimutSole, elevazioneSole)), nascosto);
}

void TestElementi::angolo_nullo_non_ombreggia()
{
    const auto cielo = cieloEstivo(40.0, 7);
    for (const auto tipo : {TipoElemento::Aggetto, TipoElemento::Aletta, TipoElemento::Orizzonte})
        for (const double finestra : {0.0, -45.0, -90.0, 180.0}) {
            // For the north window the side comes to 270, the same direction as -90, so azimuths
            // beyond 180 have to be accepted.
            const Elemento e{tipo, 0.0, finestra + 90.0, estensioneAlBordo};
            QVERIFY(std::abs(fattoreOmbreggiatura(cielo, {finestra}, e) - 1.0) < 1e-12);
        }
}

void TestElementi::est_e_ovest_simmetrici_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<double>("finestra");
    QTest::addColumn<double>("lato");
    QTest::newRow("aggetto su est") << int(TipoElemento::Aggetto) << -90.0 << 0.0;
    QTest::newRow("aggetto su sud-est") << int(TipoElemento::Aggetto) << -45.0 << 0.0;
    QTest::newRow("aletta a est di sud") << int(TipoElemento::Aletta) << 0.0 << -90.0;
    QTest::newRow("aletta a sud di est") << int(TipoElemento::Aletta) << -90.0 << 0.0;
    // Mirroring turns this side from 180 into -180, which is still north, so both spellings must
    // give the same fin.
    QTest::newRow("aletta a nord di est") << int(TipoElemento::Aletta) << -90.0 << 180.0;
    QTest::newRow("aletta a sud-ovest di sud-est") << int(TipoElemento::Aletta) << -45.0 << 45.0;
    QTest::newRow("orizzonte su est") << int(TipoElemento::Orizzonte) << -90.0 << 0.0;
}

// The equality needs a sky that is as strong before noon as after it, sample for sample, as well
// as elements that treat left and right alike.
void TestElementi::est_e_ovest_simmetrici()
{
    QFETCH(int, tipo);
    QFETCH(double, finestra);
    QFETCH(double, lato);
    const auto cielo = cieloEstivo(42.0, 6);
    // mirror across the north-south line: azimuth a becomes -a
    const Elemento e{static_cast<TipoElemento>(tipo), 40.0, lato, estensioneAlBordo};
    Elemento riflesso = e;
    riflesso.azimutLato = -lato;
    const double a = fattoreOmbreggiatura(cielo, {finestra}, e);
    const double b = fattoreOmbreggiatura(cielo, {-finestra}, riflesso);
    QVERIFY2(std::abs(a - b) < 1e-9, qPrintable(QString("%1 contro %2").arg(a).arg(b)));
    // Without this, an element that casts no shade at all would pass as symmetric.
    QVERIFY(a < 1.0);
}

void TestElementi::piu_profondo_piu_ombra_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<double>("finestra");
    QTest::addColumn<double>("lato");
    QTest::addColumn<double>("estensione");
    QTest::newRow("aggetto sud, centro") << int(TipoElemento::Aggetto) << 0.0 << 0.0 << 0.0;
    QTest::newRow("aggetto sud") << int(TipoElemento::Aggetto) << 0.0 << 0.0 << estensioneAlBordo;
    QTest::newRow("aggetto nord") << int(TipoElemento::Aggetto) << 180.0 << 0.0 << estensioneAlBordo;
    QTest::newRow("aletta nord di est") << int(TipoElemento::Aletta) << -90.0 << 180.0 << estensioneAlBordo;
    QTest::newRow("orizzonte sud-est") << int(TipoElemento::Orizzonte) << -45.0 << 0.0 << 0.0;
}

void TestElementi::piu_profondo_piu_ombra()
{
    QFETCH(int, tipo);
    QFETCH(double, finestra);
    QFETCH(double, lato);
    QFETCH(double, estensione);
    const auto cielo = cieloEstivo(38.0, 8);
    // Starting from 1, the unshaded factor, makes the first step at 5° a real comparison too.
    double prima = 1.0;
    for (double a = 5.0; a <= 60.0; a += 5.0) {
        const double f = fattoreOmbreggiatura(cielo, {finestra}, {static_cast<TipoElemento>(tipo), a, lato, estensione});
        QVERIFY2(f <= prima + 1e-12, qPrintable(QString("angolo %1: %2 dopo %3").arg(a).arg(f).arg(prima)));
        // Even at 60° some sky or ground stays in view, so the factor may shrink but not reach
        // zero.
        QVERIFY(f > 0.0);
        prima = f;
    }
    // A factor stuck at 1 would satisfy the loop; the deepest element must take away more than a
    // tenth.
    QVERIFY(prima < 0.9);
}

// A distant obstacle is seen under the same angle from the whole window, so the extent must make
// no difference for a horizon, unlike for overhangs and fins.
void TestElementi::orizzonte_lontano_vale_il_centro()
{
    const auto cielo = cieloEstivo(44.0, 7);
    const double centro = fattoreOmbreggiatura(cielo, {0.0}, {TipoElemento::Orizzonte, 30.0, 0.0, 0.0});
    const double finestra = fattoreOmbreggiatura(cielo, {0.0}, {TipoElemento::Orizzonte, 30.0, 0.0, estensioneAlBordo});
    QCOMPARE(centro, finestra);
}

// Separates the ground the window sees from the light that ground receives: a horizon leaves the
// view whole but dims the ground, while overhangs and fins leave it fully lit.
void TestElementi::suolo_all_ombra_solo_davanti_all_ostacolo()
{
    for (const double a : {10.0, 25.0, 40.0}) {
        // the street between the window and the obstacle sees the sky as the window does
        const Elemento orizzonte{TipoElemento::Orizzonte, a, 0.0, 0.0};
        QVERIFY(std::abs(suoloIlluminato(orizzonte) - (1.0 - std::sin(radianti(a)))) < 1e-12);
        QCOMPARE(suoloIlluminato(orizzonte), cieloVisibile(orizzonte));
        QCOMPARE(suoloVisibile(orizzonte), 1.0);
        QCOMPARE(suoloIlluminato(Elemento{TipoElemento::Aggetto, a, 0.0, estensioneAlBordo}), 1.0);
        QCOMPARE(suoloIlluminato(Elemento{TipoElemento::Aletta, a, -90.0, estensioneAlBordo}), 1.0);
    }
    // a north window in a month without sun on it keeps of an obstruction's sky and ground alike
    const auto cielo = cieloEstivo(44.0, 10);
    const Elemento e{TipoElemento::Orizzonte, 30.0, 0.0, 0.0};
    // Sky and ground each keep 1 - sin 30° = 0.5, so the factor is 0.5 whatever their proportions.
    QVERIFY(std::abs(fattoreOmbreggiatura(cielo, {180.0}, e) - 0.5) < 1e-9);
}

// Rebuilds the factor by hand from the samples. With the sun hidden, beam and circumsolar light
// count in the unshaded total but not in what remains.
void TestElementi::circumsolare_nascosta_con_il_sole()
{
    // 46°N in October: the noon sun never clears a 40° obstacle facing south
    OpzioniCielo hd, iso;
    hd.modello = ModelloCielo::HayDavies;
    iso.modello = ModelloCielo::Isotropo;
    const CieloMensile a = campionaCielo(46.0, 10, 0.6, hd), b = campionaCielo(46.0, 10, 0.6, iso);
    const Elemento e{TipoElemento::Orizzonte, 40.0, 0.0, 0.0};
    const Finestra sud{0.0};
    double diffusa = 0.0, circumsolare = 0.0, globale = 0.0, libera = 0.0;
    for (const auto &c : a.campioni) {
        // In October the sun sets south of west, so its profile angle on a south wall is greatest
        // at noon, where it equals the elevation.
        QVERIFY(c.sole.zenit < std::sin(radianti(40.0)));
        diffusa += c.diffusaOrizzontale;
        circumsolare += c.circumsolareOrizzontale;
        globale += c.globaleOrizzontale;
        // The cosine of incidence is cut at zero so that a sun behind the wall would add nothing.
        const double incidenza = std::max(0.0, prodottoScalare(orizzontale(0.0), c.sole));
        libera += c.direttaNormale * incidenza + circumsolareSu(incidenza, c.circumsolareOrizzontale, c.sole.zenit);
    }
    // The circumsolar part was already added sample by sample, so it is taken out of the diffuse
    // before the wall's half view of the sky is applied.
    libera += 0.5 * (diffusa - circumsolare) + 0.1 * globale;
    // what is left is the isotropic sky and the ground in view, 1 - sin 40° of each
    const double atteso = (1.0 - std::sin(radianti(40.0))) * (0.5 * (diffusa - circumsolare) + 0.1 * globale) / libera;
    QVERIFY(std::abs(fattoreOmbreggiatura(a, sud, e) - atteso) < 1e-9);
    // The isotropic model spreads the circumsolar light over the whole sky, so part of it still
    // passes above the obstacle and its factor stays higher.
    QVERIFY(fattoreOmbreggiatura(a, sud, e) < fattoreOmbreggiatura(b, sud, e));
}

// Creates no application object, as nothing here needs an event loop. The .moc include below
// brings in the meta-object code that Q_OBJECT requires for a class defined in a .cpp file.
QTEST_APPLESS_MAIN(TestElementi)
#include "tst_ombreggiatura_elementi.moc"
