// Solar geometry and the month's sky.

#include "cielo.h"
#include "geometria_solare.h"

#include <QTest>

#include <cmath>
#include <numeric>

using namespace kelvaro::ombreggiatura;

// Checks the chain from solar geometry to the sampled sky of a month. The first tests pin day
// numbers, declination, sunset angle and sun direction to worked values and identities; the later
// ones check that hourly ratios, daily indices and samples add up to the totals they were derived
// from, then what the Hay-Davies model changes. Angles are in degrees, hour angles are negative
// before noon, and azimuths run from south, positive to the west.
class TestGeometria : public QObject {
    Q_OBJECT

private slots:
    void extraterrestre_come_esempio_di_duffie_beckman();
    void tramonto_data();
    void tramonto();
    void sole_a_mezzogiorno_e_al_tramonto_data();
    void sole_a_mezzogiorno_e_al_tramonto();
    void mattino_a_est_pomeriggio_a_ovest();
    void giorno_dell_anno_e_declinazione();

    void rapporti_orari_sommano_a_uno_data();
    void rapporti_orari_sommano_a_uno();
    void indici_giornalieri_data();
    void indici_giornalieri();
    void cielo_conserva_l_irradiazione_del_mese_data();
    void cielo_conserva_l_irradiazione_del_mese();
    void giornate_medie_seguono_la_frazione_diffusa_mensile();
    void quota_sopra_soglia_ai_limiti();
    void cielo_di_hay_e_davies_data();
    void cielo_di_hay_e_davies();
};

void TestGeometria::extraterrestre_come_esempio_di_duffie_beckman()
{
    // Madison, 43°N, 15 April (day 105): 33.8 MJ/m² in Duffie & Beckman's worked example.
    const int n = giornoDellAnno(4, 15);
    // 31 + 28 + 31 days before April, plus 15. The checks below build on n, so a wrong day number
    // would upset them as well.
    QCOMPARE(n, 105);
    QVERIFY(std::abs(declinazione(n) - 9.41) < 0.01);
    QVERIFY(std::abs(irradiazioneExtraterrestre(43.0, n, declinazione(n)) / 1e6 - 33.8) < 0.05);
}

void TestGeometria::tramonto_data()
{
    QTest::addColumn<double>("latitudine");
    QTest::addColumn<double>("declinazione");
    QTest::addColumn<double>("atteso");
    // The sunset angle is acos(-tan(latitude) * tan(declination)): here acos(-0.9657 * 0.4263) =
    // 114.31°, a day of more than 15 hours.
    QTest::newRow("44N giugno") << 44.0 << 23.09 << 114.3118;
    QTest::newRow("36.25N gennaio") << 36.25 << -20.92 << 73.7227;
    QTest::newRow("equinozio") << 45.0 << 0.0 << 90.0;
    // The cosine would be -2.747 * 0.434 = -1.19, outside the range of acos, which would yield
    // NaN. The sun does not set, so the angle is 180; in the next row it does not rise and the
    // angle is 0.
    QTest::newRow("giorno polare") << 70.0 << 23.45 << 180.0;
    QTest::newRow("notte polare") << 70.0 << -23.45 << 0.0;
}

void TestGeometria::tramonto()
{
    QFETCH(double, latitudine);
    QFETCH(double, declinazione);
    QFETCH(double, atteso);
    QVERIFY2(std::abs(angoloOrarioTramonto(latitudine, declinazione) - atteso) < 1e-4,
             qPrintable(QString::number(angoloOrarioTramonto(latitudine, declinazione), 'f', 6)));
}

void TestGeometria::sole_a_mezzogiorno_e_al_tramonto_data()
{
    QTest::addColumn<double>("latitudine");
    QTest::addColumn<double>("declinazione");
    QTest::newRow("36N estate") << 36.0 << 23.0;
    QTest::newRow("46N agosto") << 46.0 << 13.45;
    QTest::newRow("46N inverno") << 46.0 << -23.0;
}

void TestGeometria::sole_a_mezzogiorno_e_al_tramonto()
{
    QFETCH(double, latitudine);
    QFETCH(double, declinazione);
    const Direzione noon = direzioneSole(latitudine, declinazione, 0.0);
    // The noon elevation is 90 - latitude + declination, for instance 90 - 46 - 23 = 21°. This
    // holds while the latitude exceeds the declination, as in all the rows; otherwise noon would
    // find the sun to the north.
    QVERIFY(std::abs(gradi(std::asin(noon.zenit)) - (90.0 - latitudine + declinazione)) < 1e-9);
    QVERIFY(noon.sud > 0.0);
    QVERIFY(std::abs(noon.ovest) < 1e-12);
    const double ws = angoloOrarioTramonto(latitudine, declinazione);
    // Ties the two functions together: at the hour angles of sunrise and sunset the direction must
    // lie on the horizon.
    for (const double omega : {-ws, ws})
        QVERIFY(std::abs(direzioneSole(latitudine, declinazione, omega).zenit) < 1e-12);
    // The vector must have unit length at night too, since dot products with it are read as
    // cosines.
    for (double omega = -180.0; omega <= 180.0; omega += 7.5) {
        const Direzione d = direzioneSole(latitudine, declinazione, omega);
        QVERIFY(std::abs(prodottoScalare(d, d) - 1.0) < 1e-12);
    }
}

void TestGeometria::mattino_a_est_pomeriggio_a_ovest()
{
    // An hour angle of -60° is four hours before noon, at 15° an hour.
    const Direzione mattino = direzioneSole(44.0, 20.0, -60.0);
    const Direzione pomeriggio = direzioneSole(44.0, 20.0, 60.0);
    QVERIFY(prodottoScalare(mattino, orizzontale(-90.0)) > 0.5);
    QVERIFY(prodottoScalare(pomeriggio, orizzontale(90.0)) > 0.5);
    QVERIFY(std::abs(mattino.zenit - pomeriggio.zenit) < 1e-12);
    // In summer the sun rises north of east.
    const double ws = angoloOrarioTramonto(44.0, 20.0);
    // One degree after sunrise the sun has just cleared the horizon. At this latitude and
    // declination it rises about 28° north of east, hence the negative south component.
    QVERIFY(direzioneSole(44.0, 20.0, -ws + 1.0).sud < 0.0);
}

void TestGeometria::giorno_dell_anno_e_declinazione()
{
    QCOMPARE(giornoDellAnno(1, 1), 1);
    QCOMPARE(giornoDellAnno(12, 31), 365);
    // 31 + 28 + 31 + 30 + 31 + 11 = 162. The year has 365 days, with no leap day.
    QCOMPARE(giornoDellAnno(6, 11), 162);
    int totale = 0;
    for (int m = 1; m <= 12; ++m)
        totale += giorniNelMese(m);
    QCOMPARE(totale, 365);
    // the declination of the June mean day in the sources
    QVERIFY(std::abs(declinazione(162) - 23.09) < 0.01);
    // Day 81 is 22 March, close to the equinox, where the declination passes through zero.
    QVERIFY(std::abs(declinazione(81)) < 0.01);
}

void TestGeometria::rapporti_orari_sommano_a_uno_data()
{
    QTest::addColumn<double>("omegaTramonto");
    QTest::newRow("inverno") << 70.0;
    QTest::newRow("equinozio") << 90.0;
    QTest::newRow("estate") << 115.0;
}

// Each ratio is the share of the day's irradiation that falls in one hour around the given hour
// angle, so its integral over the day in hours should be one.
void TestGeometria::rapporti_orari_sommano_a_uno()
{
    QFETCH(double, omegaTramonto);
    double diffusa = 0.0, globale = 0.0;
    const double passo = 0.01; // degrees; 15 degrees an hour
    // Midpoints from sunrise to sunset; each step of 0.01° is 0.01 / 15 of an hour.
    for (double w = -omegaTramonto + passo / 2; w < omegaTramonto; w += passo) {
        diffusa += rapportoOrarioDiffusa(w, omegaTramonto) * passo / 15.0;
        globale += rapportoOrarioGlobale(w, omegaTramonto) * passo / 15.0;
    }
    QVERIFY2(std::abs(diffusa - 1.0) < 1e-4, qPrintable(QString::number(diffusa)));
    // Collares-Pereira and Rabl's fit adds up to one only within a couple of per cent.
    QVERIFY2(std::abs(globale - 1.0) < 0.03, qPrintable(QString::number(globale)));
    // A comparison with 0.0 leaves no tolerance in QCOMPARE, so the ratio after sunset has to be
    // exactly zero.
    QCOMPARE(rapportoOrarioDiffusa(omegaTramonto + 1.0, omegaTramonto), 0.0);
    // The global follows the beam, which gathers around noon, so its noon share exceeds that of
    // the diffuse.
    QVERIFY(rapportoOrarioGlobale(0.0, omegaTramonto) > rapportoOrarioDiffusa(0.0, omegaTramonto));
}

void TestGeometria::indici_giornalieri_data()
{
    QTest::addColumn<double>("ktMedio");
    QTest::newRow("nuvoloso") << 0.35;
    QTest::newRow("medio") << 0.5;
    QTest::newRow("sereno") << 0.65;
}

void TestGeometria::indici_giornalieri()
{
    QFETCH(double, ktMedio);
    const auto kt = indiciGiornalieri(ktMedio, 40);
    QCOMPARE(kt.size(), std::size_t{40});
    const double media = std::accumulate(kt.begin(), kt.end(), 0.0) / 40.0;
    // The daily values must keep the monthly mean almost to rounding, or the irradiation of the
    // month would drift.
    QVERIFY(std::abs(media - ktMedio) < 1e-12);
    QVERIFY(std::is_sorted(kt.begin(), kt.end()));
    // The highest daily index depends on the mean: for 0.5 it is 0.6313 + 0.1335 - 0.0002 = 0.765.
    // The bounds below allow 1% beyond either end.
    const double massimo = 0.6313 + 0.267 * ktMedio - 11.9 * std::pow(ktMedio - 0.75, 8);
    QVERIFY(kt.front() > 0.05 * 0.99);
    QVERIFY(kt.back() < massimo * 1.01);
    // a real spread of clear and cloudy days, not one day repeated
    QVERIFY(kt.back() - kt.front() > 0.3);
}

void TestGeometria::cielo_conserva_l_irradiazione_del_mese_data()
{
    QTest::addColumn<int>("giornate");
    QTest::addColumn<int>("mese");
    QTest::newRow("distribuite luglio") << int(Giornate::Distribuite) << 7;
    QTest::newRow("medie luglio") << int(Giornate::Medie) << 7;
    QTest::newRow("distribuite dicembre") << int(Giornate::Distribuite) << 12;
}

// A round trip: irradiation to clearness index, index to samples, and the samples summed back to
// the irradiation.
void TestGeometria::cielo_conserva_l_irradiazione_del_mese()
{
    QFETCH(int, giornate);
    QFETCH(int, mese);
    // 700 MJ/m² for July and 140 MJ/m² for December.
    const double irradiazione = 700e6 * (mese == 12 ? 0.2 : 1.0); // J/m² in the month
    const double kt = indiceSerenitaMensile(42.0, mese, irradiazione);
    OpzioniCielo o;
    o.giornate = static_cast<Giornate>(giornate);
    const auto cielo = campionaCielo(42.0, mese, kt, o);
    double globale = 0.0, diffusa = 0.0, diretta = 0.0;
    for (const auto &c : cielo.campioni) {
        // The samples carry energy for the month, not instantaneous power, so plain sums give
        // monthly totals.
        globale += c.globaleOrizzontale;
        diffusa += c.diffusaOrizzontale;
        // The beam is stored on a plane facing the sun; times the sine of the elevation it becomes
        // the horizontal part.
        diretta += c.direttaNormale * c.sole.zenit;
        // Samples belong to daylight: the circumsolar conversion divides by this component, so
        // zero must not occur.
        QVERIFY(c.sole.zenit > 0.0);
        QVERIFY(c.direttaNormale >= 0.0 && c.diffusaOrizzontale >= 0.0);
    }
    QVERIFY2(std::abs(globale / irradiazione - 1.0) < 1e-3, qPrintable(QString::number(globale / irradiazione)));
    QVERIFY(std::abs(diretta + diffusa - globale) < 1e-6 * globale);
    QVERIFY(diffusa > 0.1 * globale && diffusa < 0.9 * globale);
}

void TestGeometria::giornate_medie_seguono_la_frazione_diffusa_mensile()
{
    const double kt = 0.6;
    OpzioniCielo o;
    o.giornate = Giornate::Medie;
    const auto cielo = campionaCielo(40.0, 6, kt, o);
    double globale = 0.0, diffusa = 0.0;
    for (const auto &c : cielo.campioni) {
        globale += c.globaleOrizzontale;
        diffusa += c.diffusaOrizzontale;
    }
    // Day 162, 11 June, is the mean day of the month and supplies the sunset angle that the
    // monthly correlation asks for.
    const double atteso = frazioneDiffusaMensile(kt, angoloOrarioTramonto(40.0, declinazione(162)));
    // only the first minutes of each day, where the beam would turn negative, are clipped
    QVERIFY2(std::abs(diffusa / globale - atteso) < 0.01, qPrintable(QString::number(diffusa / globale)));
}

void TestGeometria::quota_sopra_soglia_ai_limiti()
{
    // The last two members stay empty: latitude, month and clearness index have to be enough for
    // the shares.
    const CieloMensile cielo{44.0, 7, 0.6, {}, {}};
    // Results come back in this order, so 0 is the roof, 1 the south wall and 2 the north wall.
    const std::vector<Superficie> s{superficieOrizzontale(), superficieVerticale(0.0), superficieVerticale(180.0)};
    const auto zero = quoteSopraSoglia(cielo, s, 0.0);
    // 5000 W/m² is several times the irradiance outside the atmosphere, so no surface can exceed
    // it and the share must be exactly zero.
    const auto alta = quoteSopraSoglia(cielo, s, 5000.0);
    const auto media = quoteSopraSoglia(cielo, s, 300.0);
    for (std::size_t k = 0; k < s.size(); ++k) {
        QVERIFY(std::abs(zero[k] - 1.0) < 1e-12);
        QCOMPARE(alta[k], 0.0);
        QVERIFY(media[k] >= 0.0 && media[k] < 1.0);
    }
    // the roof and the south wall see strong sun for part of the month; a north wall hardly
    // ever exceeds 300 W/m² (the regional table gives it 0)
    QVERIFY(media[0] > 0.0 && media[1] > 0.0);
    QVERIFY(media[2] < 0.1);
    // the roof gets more of its summer irradiation in strong sun than a north wall
    QVERIFY(media[0] > media[2]);
}

void TestGeometria::cielo_di_hay_e_davies_data()
{
    QTest::addColumn<int>("mese");
    QTest::newRow("luglio") << 7;
    QTest::newRow("ottobre") << 10;
}

void TestGeometria::cielo_di_hay_e_davies()
{
    QFETCH(int, mese);
    // the index is the beam's share of the extraterrestrial irradiance, 0 to 1
    QCOMPARE(indiceAnisotropia(0.0, 1400.0), 0.0);
    QVERIFY(std::abs(indiceAnisotropia(700.0, 1400.0) - 0.5) < 1e-12);
    // 1500 / 1400 would be 1.07; the index is capped at 1 so that the circumsolar part cannot
    // exceed the diffuse.
    QCOMPARE(indiceAnisotropia(1500.0, 1400.0), 1.0);
    // In early January the Earth is close to its nearest point to the sun: 1367 * 1.033 = 1412.1
    // W/m².
    QVERIFY(std::abs(irradianzaExtraterrestreNormale(1) - 1367.0 * 1.033) < 0.01);

    OpzioniCielo hd, iso;
    hd.modello = ModelloCielo::HayDavies;
    iso.modello = ModelloCielo::Isotropo;
    const auto a = campionaCielo(40.0, mese, 0.6, hd);
    const auto b = campionaCielo(40.0, mese, 0.6, iso);
    // The loop below uses one index for both skies, so equal sizes must be established first.
    QCOMPARE(a.campioni.size(), b.campioni.size());
    double circumsolare = 0.0, diffusa = 0.0;
    for (std::size_t i = 0; i < a.campioni.size(); ++i) {
        const auto &c = a.campioni[i];
        // the same beam and diffuse; only where the diffuse comes from differs
        QCOMPARE(c.direttaNormale, b.campioni[i].direttaNormale);
        QCOMPARE(c.diffusaOrizzontale, b.campioni[i].diffusaOrizzontale);
        QCOMPARE(b.campioni[i].circumsolareOrizzontale, 0.0);
        QVERIFY(c.circumsolareOrizzontale >= 0.0 && c.circumsolareOrizzontale <= c.diffusaOrizzontale);
        circumsolare += c.circumsolareOrizzontale;
        diffusa += c.diffusaOrizzontale;
    }
    // Rules out both a model that moves nothing and one that puts nearly all the diffuse around
    // the sun.
    QVERIFY(circumsolare > 0.1 * diffusa && circumsolare < 0.9 * diffusa);

    // the circumsolar part moves from the surface's view of the sky to the sun's incidence on it:
    // the horizontal gets the same, a north wall that the sun does not reach less
    const auto &c = a.campioni[a.campioni.size() / 2]; // about noon of a mid-month day
    // Keeps the sample fixed and varies just the circumsolar part, so a difference between two
    // calls is the effect of the model alone.
    auto su = [&](const Superficie &s, double circ) {
        return irradianzaSu(s, c.sole, c.direttaNormale, c.diffusaOrizzontale, c.globaleOrizzontale, circ, 0.2);
    };
    for (const Superficie &s : {superficieOrizzontale(), superficieVerticale(0.0), superficieVerticale(180.0)}) {
        const double incidenza = std::max(0.0, prodottoScalare(s.normale, c.sole));
        // The moved light leaves the share given by vistaCielo and arrives scaled by incidence
        // over the sun's height. On the roof that ratio is 1; on a north wall it is 0 and the
        // whole sky share is lost.
        const double atteso = c.circumsolareOrizzontale * (incidenza / c.sole.zenit - s.vistaCielo);
        QVERIFY(std::abs(su(s, c.circumsolareOrizzontale) - su(s, 0.0) - atteso) < 1e-9 * su(s, 0.0));
    }
    QVERIFY(su(superficieVerticale(180.0), c.circumsolareOrizzontale) < su(superficieVerticale(180.0), 0.0));
    QCOMPARE(circumsolareSu(-0.1, 5.0, 0.5), 0.0);
    QVERIFY(std::abs(circumsolareSu(0.25, 5.0, 0.5) - 2.5) < 1e-12);
}

// As these are pure calculations, the generated main sets up no application object; the .moc below
// must stay in this .cpp because the Q_OBJECT class is defined here.
QTEST_APPLESS_MAIN(TestGeometria)
#include "tst_ombreggiatura_geometria.moc"
