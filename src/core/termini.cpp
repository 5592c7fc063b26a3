/*
 * Turns the results of a saving calculation into labelled rows: a fixed table describes the
 * monthly terms, and a function builds the general values as finished texts. Each table entry
 * pairs its key, label and unit with a function that reads one number from a Month, so a caller
 * can walk the table without knowing the members. Terms that depend on the radiation calculation
 * yield nothing for a month that lacks it. The general values mark the same kind of gap with a
 * dash.
 */
#include "termini.h"

#include "solar.h"

namespace kelvaro::calcolo {

namespace {

// The member is a template argument, so each use becomes a plain function whose address fits the
// table. Only a double member of Month compiles here.
template <double Month::*campo>
std::optional<double> sempre(const Month &m)
{
    return m.*campo;
}

// For values held in Month itself that mean something only when the radiation terms were computed;
// the empty optional keeps a leftover number from passing as a result.
template <double Month::*campo>
std::optional<double> conRadiazione(const Month &m)
{
    if (!m.radiation)
        return std::nullopt;
    return m.*campo;
}

// Goes one level deeper, into the MonthlyRadiation held in rm. Its members start at 0.0, which is
// also a real result for Rb when the sun never reaches the surface, so the flag, not the number,
// tells the two cases apart.
template <double MonthlyRadiation::*campo>
std::optional<double> diRadiazione(const Month &m)
{
    if (!m.radiation)
        return std::nullopt;
    return m.rm.*campo;
}

// terminiMese copies these units on its first call, so that call must not come from a static
// initialiser that may run before this one.
const QString kMJ = QStringLiteral("MJ/m²");
const QString kKWhM2 = QStringLiteral("kWh/m²");
const QString kKWh = QStringLiteral("kWh");

} // namespace

// Built once, on the first call, and then shared: the reference stays valid until the program's
// static objects are destroyed.
const QList<TermineMese> &terminiMese()
{
    // Labels are not unique: the two irradiation entries for the glazed surface differ only in key
    // and unit. Angles also mix units, with omega1 and omega2 in radians but declination and
    // sunset angle in degrees. Dimensionless terms carry an empty unit, and the closing true is
    // given to the four energy entries in kWh alone.
    static const QList<TermineMese> termini{
        {QStringLiteral("irradiazione_orizzontale_mj_m2"), QStringLiteral("Irradiazione sul piano orizzontale"), kMJ, 2,
         &sempre<&Month::horizontalMJ>},
        {QStringLiteral("Rm"), QStringLiteral("Rapporto Rm tra irradiazione sulla superficie e sull'orizzontale"),
         QString(), 4, &diRadiazione<&MonthlyRadiation::Rm>},
        {QStringLiteral("Rb"), QStringLiteral("Rapporto Rb della radiazione diretta"), QString(), 4,
         &diRadiazione<&MonthlyRadiation::Rb>},
        {QStringLiteral("omega1_rad"), QStringLiteral("Angolo orario in cui il sole raggiunge la superficie"),
         QStringLiteral("rad"), 4, &diRadiazione<&MonthlyRadiation::omega1>},
        {QStringLiteral("omega2_rad"), QStringLiteral("Angolo orario in cui il sole lascia la superficie"),
         QStringLiteral("rad"), 4, &diRadiazione<&MonthlyRadiation::omega2>},
        {QStringLiteral("declinazione_gradi"), QStringLiteral("Declinazione solare media del mese"),
         QStringLiteral("°"), 2, &conRadiazione<&Month::declination>},
        {QStringLiteral("angolo_orario_tramonto_gradi"), QStringLiteral("Angolo orario del tramonto"),
         QStringLiteral("°"), 2, &conRadiazione<&Month::sunsetHourAngle>},
        {QStringLiteral("Kd"), QStringLiteral("Frazione diffusa dell'irradiazione"), QString(), 4,
         &conRadiazione<&Month::diffuseShare>},
        {QStringLiteral("irradiazione_mj_m2"), QStringLiteral("Irradiazione sulla superficie vetrata"), kMJ, 2,
         &sempre<&Month::irradiationMJ>},
        {QStringLiteral("irradiazione_kwh_m2"), QStringLiteral("Irradiazione sulla superficie vetrata"), kKWhM2, 2,
         &sempre<&Month::irradiationKWh>},
        {QStringLiteral("f_sh"), QStringLiteral("Frazione di tempo con la schermatura in uso, f_sh"), QString(), 3,
         &sempre<&Month::fsh>},
        {QStringLiteral("F"), QStringLiteral("Fattore di riduzione della schermatura mobile, F"), QString(), 4,
         &sempre<&Month::F>},
        {QStringLiteral("F_w"), QStringLiteral("Fattore di correzione angolare del vetro, F_w"), QString(), 3,
         &sempre<&Month::fw>},
        {QStringLiteral("FobH"), QStringLiteral("Fattore di ombreggiatura dell'aggetto orizzontale"), QString(), 2,
         &sempre<&Month::fobH>},
        {QStringLiteral("FobV"), QStringLiteral("Fattore di ombreggiatura dell'aggetto verticale"), QString(), 2,
         &sempre<&Month::fobV>},
        {QStringLiteral("FobO"), QStringLiteral("Fattore di ombreggiatura dell'ostruzione"), QString(), 2,
         &sempre<&Month::fobO>},
        {QStringLiteral("F_sh_ob"), QStringLiteral("Fattore di ombreggiatura degli elementi fissi, F_sh,ob"), QString(),
         4, &sempre<&Month::fshOb>},
        {QStringLiteral("area_captante_m2"), QStringLiteral("Area captante con la schermatura"), QStringLiteral("m²"),
         4, &sempre<&Month::collectingArea>},
        {QStringLiteral("apporto_senza_schermatura_kwh"), QStringLiteral("Apporto solare senza schermatura"), kKWh, 2,
         &sempre<&Month::gainUnshaded>, true},
        {QStringLiteral("apporto_con_schermatura_kwh"), QStringLiteral("Apporto solare con la schermatura"), kKWh, 2,
         &sempre<&Month::gainShaded>, true},
        {QStringLiteral("riduzione_apporto_kwh"), QStringLiteral("Riduzione dell'apporto solare"), kKWh, 2,
         &sempre<&Month::reduction>, true},
        {QStringLiteral("risparmio_kwh"), QStringLiteral("Risparmio di energia primaria non rinnovabile"), kKWh, 2,
         &sempre<&Month::saving>, true},
    };
    return termini;
}

// Fixed notation with a decimal point whatever the system locale, padded with zeros: 0.5 with 3
// decimals gives "0.500".
QString testoValore(double valore, int decimali)
{
    return QString::number(valore, 'f', decimali);
}

QList<Voce> vociGenerali(const Saving &s)
{
    const QString manca = QStringLiteral("—");
    // Column 0 is a real column, colonna1, so only a negative index means that no hour angle
    // column applies.
    const bool inclinata = s.sunsetColumn >= 0;
    // The rows and their order are the same for every calculation; a value that does not apply
    // becomes a dash instead of dropping its row. The conditional also keeps a negative index away
    // from sunsetColumnName, which would turn −1 into "colonna0". Units are part of the text here,
    // and the two totals keep six decimals, so 12.3456789 reads "12.345679 kWh".
    return {
        {QStringLiteral("latitudine"), QStringLiteral("Latitudine della provincia"),
         testoValore(s.latitude, 1) + QStringLiteral("°")},
        {QStringLiteral("inclinazione_gradi"), QStringLiteral("Inclinazione della superficie"),
         inclinata ? testoValore(s.tiltDegrees, 2) + QStringLiteral("°") : manca},
        {QStringLiteral("azimut_gradi"), QStringLiteral("Azimut della superficie"),
         inclinata ? testoValore(s.azimuth, 2) + QStringLiteral("°") : manca},
        {QStringLiteral("colonna_angolo_orario"), QStringLiteral("Colonna di AngOrarioMedioMensile"),
         inclinata ? sunsetColumnName(s.sunsetColumn) : manca},
        {QStringLiteral("g_vetro"), QStringLiteral("Trasmittanza solare del vetro, g_gl"), testoValore(s.gGl, 3)},
        {QStringLiteral("f_conv"), QStringLiteral("Fattore di conversione in energia primaria"),
         testoValore(s.fConv, 2)},
        {QStringLiteral("colonna_fsh"), QStringLiteral("Colonna di TABFsh"), s.columns.fshName},
        {QStringLiteral("tabella_fw"), QStringLiteral("Tabella di F_w"), s.fwTable.name},
        {QStringLiteral("colonna_fw"), QStringLiteral("Colonna di F_w"), s.columns.fwName},
        {QStringLiteral("riduzione_apporto_kwh_non_arrotondata"),
         QStringLiteral("Riduzione dell'apporto, non arrotondata"),
         testoValore(s.reductionTotal, 6) + QStringLiteral(" kWh")},
        {QStringLiteral("risparmio_kwh_non_arrotondato"), QStringLiteral("Risparmio, non arrotondato"),
         testoValore(s.savingTotal, 6) + QStringLiteral(" kWh")},
    };
}

} // namespace kelvaro::calcolo
