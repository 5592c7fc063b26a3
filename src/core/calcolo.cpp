/*
 * Computes the summer energy saving of a shading device on a glazed surface, from the texts of a
 * form and tables of the database. calculate() with a connection parses the numbers, loads the
 * tables and calls the other calculate(), which fills one Saving step by step for June, July and
 * August. The steps depend on each other: radiation factors feed the irradiation, the device's
 * factor and the F_w corrections feed the gains, and the gains feed the saving. The first Error
 * ends the calculation, and errorMessage() turns it into the text of a box.
 */
#include "calcolo.h"

#include "latitudine.h"
#include "liste.h"
#include "numbers.h"
#include "schermature.h"

#include <algorithm>
#include <cmath>

namespace kelvaro::calcolo {

namespace {

using liste::kHorizontalExposure;
using liste::kHorizontalTilt;
using liste::kPlaceholder;

// The order must match the SELECT on TABFsh in queries(): the index from factorColumns() both
// picks the cell and names the column in error messages.
const QStringList kFshColumns = {QStringLiteral("SUD"),   QStringLiteral("EST"),    QStringLiteral("OVEST"),
                                 QStringLiteral("SE"),    QStringLiteral("SO"),     QStringLiteral("PORIZZ"),
                                 QStringLiteral("SUDI"),  QStringLiteral("ESTI"),   QStringLiteral("OVESTI"),
                                 QStringLiteral("SEI"),   QStringLiteral("SOI")};
// Same order as the SELECT on each of the three F_w tables. East and west share a column, and so
// do south-east and south-west, so an index into kFshColumns does not fit here.
const QStringList kFwColumns = {QStringLiteral("SUD"),  QStringLiteral("E_O"),   QStringLiteral("SE_SO"),
                                QStringLiteral("PORIZZ"), QStringLiteral("SUDI"), QStringLiteral("E_O_I"),
                                QStringLiteral("SE_SO_I")};
// Indexed by FwTable::index, in the order in which readTables() fills tables.fw.
const QStringList kFwTables = {QStringLiteral("TABFWVETROSINGOLO"), QStringLiteral("TABFWTUTTIVETRIDOPPI"),
                               QStringLiteral("TABFWVETROTRIPLO")};
// The month index 0, 1, 2 used throughout means June, July, August, here and in kMonthNames.
const QStringList kMonthColumns = {QStringLiteral("GIU"), QStringLiteral("LUG"), QStringLiteral("AGO")};
const QStringList kMonthNames = {QStringLiteral("giugno"), QStringLiteral("luglio"), QStringLiteral("agosto")};

// Row of June in the tables of the summer months (TABFsh, F_w) and in those of the whole year.
constexpr int kSummerFirstRow = 2;
// Rows count from zero, so June is row 5 in a table that starts with January.
constexpr int kYearJuneRow = 5;

Error divisionByZero(const QString &what)
{
    return makeError(ErrorKind::DivisionByZero, what);
}

// One stored number: the row and column must be there and hold a number.
Result<double> cell(const db::Rows &rows, int row, int column, const QString &table, const QString &columnName)
{
    // Both indexes are checked before at() is called, so a negative or too large row or column
    // becomes an Index error. The row in the message counts from zero.
    if (row < 0 || row >= rows.size())
        return makeError(ErrorKind::Index, QStringLiteral("%1: la riga %2 non esiste (la tabella ha %3 righe)")
                                               .arg(table).arg(row).arg(rows.size()));
    const db::Row &values = rows.at(row);
    if (column < 0 || column >= values.size())
        return makeError(ErrorKind::Index, QStringLiteral("%1, riga %2: la colonna %3 non esiste")
                                               .arg(table).arg(row).arg(columnName));
    // The error detail from toNumber() is kept and prefixed with table, row and column, so the
    // message says which stored value could not be read.
    auto number = db::toNumber(values.at(column));
    if (!number)
        return makeError(ErrorKind::Conversion, QStringLiteral("%1, riga %2, colonna %3: %4")
                                                    .arg(table).arg(row).arg(columnName, number.error().detail));
    return number;
}

// Reads a number typed in the form. The text is tried as it stands, then as a trimmed copy with
// commas turned into points, so " 3,5 " is tried as "3.5". The argument what serves only the error
// message, which quotes the text as typed.
Result<double> formNumber(const QString &text, const QString &what)
{
    // Most texts are a plain number already: read as they are, without copies.
    if (const auto value = parseDecimal(text))
        return *value;
    QString normalized = text.trimmed();
    normalized.replace(QLatin1Char(','), QLatin1Char('.'));
    if (const auto value = parseDecimal(normalized))
        return *value;
    return makeError(ErrorKind::Conversion, QStringLiteral("%1: il valore '%2' non è un numero").arg(what, text));
}

// need is a count of rows, not an index: callers pass the last row they read plus one.
Error rowsMissing(const QString &table, qsizetype have, int need)
{
    return makeError(ErrorKind::Index, QStringLiteral("%1: servono almeno %2 righe, la tabella ne ha %3")
                                           .arg(table).arg(need).arg(have));
}

} // namespace

// An EER equal to kLowEerLimit takes the normal factor; only one strictly below it takes
// kLowEerConversion.
double conversionFactor(double eer)
{
    return eer < kLowEerLimit ? kLowEerConversion : kConversion;
}

// The order is a contract with readTables(), which skips entry 0, the latitude, and stores the
// rows of entry i in targets[i - 1]. A query added, removed or moved here needs the same change
// there. The order of the columns matters too, since cells are read by position and not by name.
QStringList queries()
{
    return {
        latitudine::kQueryArrotondata,
        QStringLiteral("SELECT g From TABVETROPARAM"),
        QStringLiteral("SELECT SUD, EST, OVEST, SE, SO, PORIZZ, SUDI, ESTI, OVESTI, SEI, SOI From TABFsh"),
        QStringLiteral("SELECT SUD, E_O, SE_SO, PORIZZ, SUDI, E_O_I, SE_SO_I From TABFWVETROSINGOLO"),
        QStringLiteral("SELECT SUD, E_O, SE_SO, PORIZZ, SUDI, E_O_I, SE_SO_I From TABFWTUTTIVETRIDOPPI"),
        QStringLiteral("SELECT SUD, E_O, SE_SO, PORIZZ, SUDI, E_O_I, SE_SO_I From TABFWVETROTRIPLO"),
        QStringLiteral("SELECT GIU, LUG, AGO From RadsolarePORIZZ"),
        QStringLiteral("SELECT GIU, LUG, AGO From RapportoProspetto6"),
        QStringLiteral("SELECT Declinazionemediamensile From Declinazionemediamensile"),
        QStringLiteral("SELECT colonna1, colonna2, colonna3, colonna4, colonna5, colonna6, colonna7, colonna8, "
                       "colonna9, colonna10, colonna11 From AngOrarioMedioMensile"),
    };
}

// Guards factorColumns(), which gives the SUD columns to a name it does not know instead of an
// error. The comparison is exact, so case and spaces count.
bool exposureHasSaving(const QString &exposure)
{
    static const QStringList named = {QStringLiteral("SUD"),   QStringLiteral("SUD-EST"), QStringLiteral("SUD-OVEST"),
                                      QStringLiteral("EST"),   QStringLiteral("OVEST"),   kHorizontalExposure};
    return named.contains(exposure);
}

Error exposureWithoutSaving(const QString &exposure)
{
    // The detail is the bare exposure, because errorMessage() passes it on to exposureRefusal() as
    // the name to quote.
    return makeError(ErrorKind::NoMethod, exposure);
}

// Chooses the column of TABFsh and that of the F_w tables together. The horizontal exposure wins
// over the tilt; otherwise a tilt other than kHorizontalTilt takes the columns ending in I. For
// example, SUD-EST with such a tilt gives 9 and 6, which are SEI and SE_SO_I.
FactorColumns factorColumns(const QString &exposure, const QString &tiltText)
{
    // Indexes into the columns of the TABFsh and F_w queries.
    int fsh = 0;
    // Both indexes stay 0 (SUD) for a horizontal tilt with another exposure. surfaceIrradiation()
    // sets the irradiation of that case to zero, so the column chosen adds nothing to the gains.
    int fw = 0;
    if (exposure == kHorizontalExposure) {
        fsh = 5;
        fw = 3;
    } else if (tiltText != kHorizontalTilt) {
        if (exposure == QLatin1String("SUD")) {
            fsh = 6;
            fw = 4;
        } else if (exposure == QLatin1String("EST")) {
            fsh = 7;
            fw = 5;
        } else if (exposure == QLatin1String("OVEST")) {
            fsh = 8;
            fw = 5;
        } else if (exposure == QLatin1String("SUD-EST")) {
            fsh = 9;
            fw = 6;
        } else if (exposure == QLatin1String("SUD-OVEST")) {
            fsh = 10;
            fw = 6;
        }
    }
    return {fsh, fw, kFshColumns.at(fsh), kFwColumns.at(fw)};
}

// Maps the glazing to one of the three F_w tables: index 2 from indiceVetro(), for example, leads
// to table 1, TABFWTUTTIVETRIDOPPI. A glazing without an index gives no value, which
// angularCorrections() reports as a Conversion error.
std::optional<FwTable> fwTable(const QString &glazing)
{
    // Both double glazings share one table.
    static constexpr std::array<int, 4> kTableOfGlazing = {0, 1, 1, 2};
    const auto glazingIndex = schermature::indiceVetro(glazing);
    if (!glazingIndex)
        return std::nullopt;
    // kTableOfGlazing has four places, so a further glazing type needs an entry here; at() throws
    // for an index beyond them.
    const int index = kTableOfGlazing.at(std::size_t(*glazingIndex));
    return FwTable{index, kFwTables.at(index)};
}

// Returns the first problem found, in a fixed order. Missing input comes first, so the placeholder
// of an unchosen exposure is reported as incomplete and not as an exposure without saving.
FormProblem checkForm(const Form &form)
{
    if (form.province == kPlaceholder || form.tilt.isEmpty() || form.eer.isEmpty() || form.area.isEmpty()
        || form.gtot.isEmpty() || form.glazing == kPlaceholder || form.exposure == kPlaceholder)
        return FormProblem::Incomplete;
    if (!exposureHasSaving(form.exposure))
        return FormProblem::ExposureWithoutSaving;
    // The three ticks count only when the form says that shading elements are present.
    if (form.elementsPresent && !form.overhang && !form.fin && !form.obstruction)
        return FormProblem::NoElementTicked;
    if (form.inclined) {
        // A tilt the field's own check never saw (text the validator held as intermediate).
        auto tilt = formNumber(form.tilt, QString());
        // Both limits are allowed values. A tilt that is not a number passes this check and is
        // refused later by readNumbers(), with an error that names the field.
        if (tilt && (*tilt < kInclinedTiltMin || *tilt > kInclinedTiltMax))
            return FormProblem::InclinedTiltRange;
    }
    return FormProblem::None;
}

// Parses the four numeric fields and stops at the first that fails, so a form with several bad
// numbers reports one at a time.
Result<FormNumbers> readNumbers(const Form &form)
{
    auto tilt = formNumber(form.tilt, QStringLiteral("angolo della superficie"));
    if (!tilt)
        return tilt.error();
    auto eer = formNumber(form.eer, QStringLiteral("EER"));
    if (!eer)
        return eer.error();
    auto gtot = formNumber(form.gtot, QStringLiteral("g_tot"));
    if (!gtot)
        return gtot.error();
    auto area = formNumber(form.area, QStringLiteral("superficie vetrata"));
    if (!area)
        return area.error();
    // The values are placed by position and all are doubles, so the compiler would not notice two
    // of them swapped. The order must stay that of the fields of FormNumbers.
    return FormNumbers{*tilt, *eer, *gtot, *area};
}

// Loads all the tables whole. The province selects only the latitude here; its rows in the
// irradiation and diffuse share tables are picked later through form.provinceIndex.
Result<Tables> readTables(const db::Connection &connection, const QString &province)
{
    const QStringList sql = queries();
    Tables tables;

    const auto latitude = latitudine::arrotondata(connection, province);
    if (!latitude)
        return latitude.error();
    using Esito = latitudine::Arrotondata::Esito;
    // A missing row and an empty value both become NotFound, the kind for which keepsSaveState()
    // is true. A latitude that is present but not a number is a Conversion error instead.
    switch (latitude->esito) {
    case Esito::NessunaRiga:
    case Esito::Vuota:
        return makeError(ErrorKind::NotFound, province);
    case Esito::NonNumerica:
        return makeError(ErrorKind::Conversion,
                         QStringLiteral("TABLATITUDINE, Latarrotondata di %1: %2").arg(province, latitude->dettaglio));
    case Esito::Numero:
        break;
    }
    tables.latitude = latitude->gradi;

    // One target for each query after the first, in the order of queries(). The loop below runs to
    // the end of that list, so the two lengths must agree.
    db::Rows *targets[] = {&tables.glazing, &tables.fsh, &tables.fw[0], &tables.fw[1], &tables.fw[2],
                           &tables.horizontalIrradiation, &tables.diffuseShare, &tables.declination,
                           &tables.sunsetHourAngle};
    // Starts at 1 because the latitude of entry 0 has already been read above.
    for (int i = 1; i < sql.size(); ++i) {
        auto rows = connection.query(sql.at(i));
        if (!rows)
            return rows.error();
        *targets[i - 1] = std::move(rows).value();
    }
    return tables;
}

namespace {

// The June, July and August factors of the three elements, and their combination F_sh,ob.
std::optional<Error> readElementFactors(const Form &form, Saving &s)
{
    // The first index is the element, in the order of elementNames, and the second is the month.
    const std::array<const std::array<QString, 3> *, 3> factorTexts = {&form.fobH, &form.fobV, &form.fobO};
    static const QStringList elementNames = {QStringLiteral("aggetto orizzontale"),
                                             QStringLiteral("aggetto verticale"), QStringLiteral("ostruzione")};
    for (int m = 0; m < 3; ++m) {
        std::array<double, 3> factors{};
        for (int e = 0; e < 3; ++e) {
            // The factor is named only when it fails: the name costs more than the reading.
            auto value = formNumber((*factorTexts[e])[m], QString());
            if (!value)
                return formNumber((*factorTexts[e])[m],
                                  QStringLiteral("fattore di %1, %2").arg(elementNames[e], kMonthNames[m]))
                    .error();
            factors[e] = *value;
        }
        Month &month = s.months[m];
        month.fobH = factors[0];
        month.fobV = factors[1];
        month.fobO = factors[2];
        // Fin and obstruction do not multiply each other: only the smaller of their factors
        // counts, times that of the overhang. With 0.8 for the overhang, 0.9 for the fin and 0.7
        // for the obstruction the result is 0.8 × 0.7 = 0.56.
        month.fshOb = month.fobH * std::min(month.fobV, month.fobO);
    }
    return std::nullopt;
}

// Rm of each month for a surface that is not horizontal.
std::optional<Error> monthlyRadiationFactors(const Form &form, const Tables &tables, Saving &s)
{
    s.tiltDegrees = effectiveTiltDegrees(s.numbers.tilt);
    s.azimuth = azimuthDegrees(form.exposure);
    s.sunsetColumn = sunsetColumnIndex(s.latitude);
    // This is August, row 7, so both yearly tables need at least 8 rows. Testing it once here
    // reports a short table by its row count before any month is computed.
    const int lastRow = kYearJuneRow + 2;
    if (tables.declination.size() <= lastRow)
        return rowsMissing(QStringLiteral("Declinazionemediamensile"), tables.declination.size(), lastRow + 1);
    if (tables.sunsetHourAngle.size() <= lastRow)
        return rowsMissing(QStringLiteral("AngOrarioMedioMensile"), tables.sunsetHourAngle.size(), lastRow + 1);
    // Saving keeps the angles in degrees, while monthlyRadiation() receives them in radians; the
    // conversion happens only on the way into that call.
    const double phi = degreesToRadians(s.latitude);
    const double beta = degreesToRadians(s.tiltDegrees);
    const double gamma = degreesToRadians(s.azimuth);
    for (int m = 0; m < 3; ++m) {
        Month &month = s.months[m];
        auto delta = cell(tables.declination, kYearJuneRow + m, 0, QStringLiteral("Declinazionemediamensile"),
                          QStringLiteral("Declinazionemediamensile"));
        if (!delta)
            return delta.error();
        auto omegaS = cell(tables.sunsetHourAngle, kYearJuneRow + m, s.sunsetColumn,
                           QStringLiteral("AngOrarioMedioMensile"), sunsetColumnName(s.sunsetColumn));
        if (!omegaS)
            return omegaS.error();
        // The indexes change meaning here: the two tables above have a row for each month, this
        // one has a row for each province and a column for each month.
        auto kd = cell(tables.diffuseShare, form.provinceIndex, m, QStringLiteral("RapportoProspetto6"),
                       kMonthColumns[m]);
        if (!kd)
            return kd.error();
        auto rm = monthlyRadiation(phi, beta, gamma, degreesToRadians(*delta), degreesToRadians(*omegaS), *kd);
        // The kind of the error is kept, since errorMessage() chooses its box by it; only the
        // month is added to the detail.
        if (!rm)
            return makeError(rm.error().kind, QStringLiteral("%1 (%2)").arg(rm.error().detail, kMonthNames[m]));
        month.radiation = true;
        month.declination = *delta;
        month.sunsetHourAngle = *omegaS;
        month.diffuseShare = *kd;
        month.rm = *rm;
    }
    return std::nullopt;
}

// f_sh of each month and the device's shading factor F that it weighs.
std::optional<Error> deviceFactors(const Tables &tables, Saving &s)
{
    // Reads f_sh for all the months before g is tested, so a bad cell in TABFsh is reported ahead
    // of a zero g.
    for (int m = 0; m < 3; ++m) {
        auto fsh = cell(tables.fsh, kSummerFirstRow + m, s.columns.fsh, QStringLiteral("TABFsh"), s.columns.fshName);
        if (!fsh)
            return fsh.error();
        s.months[m].fsh = *fsh;
    }
    if (s.gGl == 0.0)
        return divisionByZero(QStringLiteral("g del vetro (TABVETROPARAM) uguale a zero"));
    // A mean of g without and with the device, weighted by f_sh and divided by g of the glass.
    // With f_sh 0.75, g 0.8 and g_tot 0.2 it is (0.25 × 0.8 + 0.75 × 0.2) / 0.8 = 0.4375. When
    // f_sh is 0 the device is never in use and F is 1.
    for (Month &month : s.months)
        month.F = ((1.0 - month.fsh) * s.gGl + month.fsh * s.numbers.gtot) / s.gGl;
    return std::nullopt;
}

// Reads F_w for each month: the glazing picks the table, the exposure and tilt have already picked
// the column, and the month picks the row.
std::optional<Error> angularCorrections(const Form &form, const Tables &tables, Saving &s)
{
    // The table follows the glazing's text, whereas calculate() reads g through form.glazingIndex.
    // The two fields must describe the same glazing, or the factors of different glasses would be
    // mixed.
    const auto table = fwTable(form.glazing);
    if (!table)
        return makeError(ErrorKind::Conversion,
                         QStringLiteral("nessuna tabella F_w per il tipo di vetro '%1'").arg(form.glazing));
    s.fwTable = *table;
    for (int m = 0; m < 3; ++m) {
        auto fw = cell(tables.fw[s.fwTable.index], kSummerFirstRow + m, s.columns.fw, s.fwTable.name,
                       s.columns.fwName);
        if (!fw)
            return fw.error();
        s.months[m].fw = *fw;
    }
    return std::nullopt;
}

// The irradiation on the surface: the horizontal one times Rm, or the horizontal one itself.
std::optional<Error> surfaceIrradiation(const Form &form, const Tables &tables, bool horizontal, Saving &s)
{
    // False only for a horizontal tilt with an exposure other than the horizontal one. That case
    // takes no irradiation at all, so its table is not read and cannot cause an error.
    const bool needsHorizontal = !horizontal || form.exposure == kHorizontalExposure;
    for (int m = 0; m < 3; ++m) {
        Month &month = s.months[m];
        if (needsHorizontal) {
            auto hHor = cell(tables.horizontalIrradiation, form.provinceIndex, m, QStringLiteral("RadsolarePORIZZ"),
                             kMonthColumns[m]);
            if (!hHor)
                return hHor.error();
            month.horizontalMJ = *hHor;
        }
        // Uses the Rm that monthlyRadiationFactors() stored, so that step must have run before for
        // a surface that is not horizontal.
        if (!horizontal)
            month.irradiationMJ = month.horizontalMJ * month.rm.Rm;
        else if (form.exposure == kHorizontalExposure)
            month.irradiationMJ = month.horizontalMJ;
        else
            month.irradiationMJ = 0.0;
        month.irradiationKWh = month.irradiationMJ * kMJtoKWh;
    }
    return std::nullopt;
}

// The gains with and without the device, their difference and its primary energy.
std::optional<Error> gainsAndSaving(Saving &s)
{
    for (Month &month : s.months) {
        // F is already part of the collecting area, so the gain on the next line is the one with
        // the device.
        month.collectingArea = month.F * s.gGl * kCollectingAreaFactor * s.numbers.area;
        month.gainShaded = month.fw * month.collectingArea * month.irradiationKWh * month.fshOb;
        if (month.F == 0.0)
            return divisionByZero(QStringLiteral("fattore di schermatura F uguale a zero"));
        // Dividing by F takes the device out again and leaves the other factors as they are. A
        // shaded gain of 40 with F 0.4 gives 100 unshaded, a reduction of 60.
        month.gainUnshaded = month.gainShaded / month.F;
        month.reduction = month.gainUnshaded - month.gainShaded;
    }
    // The total adds the unrounded months; rounding happens only in the text, so the saving below
    // does not inherit it.
    s.reductionTotal = s.months[0].reduction + s.months[1].reduction + s.months[2].reduction;
    s.reductionText = formatRoundedResult(s.reductionTotal);

    // Tested just before the division that needs it, after the loop above, so a zero F is reported
    // before a zero EER.
    if (s.numbers.eer == 0.0)
        return divisionByZero(QStringLiteral("EER uguale a zero"));
    // The reduction divided by EER is the electricity the cooling would have used, and fConv turns
    // it into primary energy. A reduction of 60 with EER 3 gives 20 × fConv.
    for (Month &month : s.months)
        month.saving = month.reduction * s.fConv / s.numbers.eer;
    s.savingTotal = s.months[0].saving + s.months[1].saving + s.months[2].saving;
    s.savingText = formatRoundedResult(s.savingTotal);
    return std::nullopt;
}

// Every term of the calculation must be a finite number: an infinite or absurd value in the
// database would otherwise come out as "nan" or "inf" in the declared figure.
std::optional<Error> checkFinite(const Saving &s)
{
    // isfinite() is false for NaN as well as for both infinities, so one test covers them.
    const auto finite = [](std::initializer_list<double> values) {
        return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
    };
    if (!finite({s.latitude, s.gGl, s.numbers.gtot, s.numbers.area, s.numbers.eer}))
        return makeError(ErrorKind::NotFinite, QStringLiteral("dati di ingresso o del vetro"));
    // Going month by month lets the message name the first month with a bad value.
    for (int m = 0; m < 3; ++m) {
        const Month &month = s.months[m];
        if (!finite({month.fshOb, month.rm.Rm, month.declination, month.sunsetHourAngle, month.diffuseShare,
                     month.fsh, month.F, month.fw, month.horizontalMJ, month.irradiationMJ, month.irradiationKWh,
                     month.collectingArea, month.gainShaded, month.gainUnshaded, month.reduction, month.saving}))
            return makeError(ErrorKind::NotFinite, kMonthNames[m]);
    }
    // Finite months can still overflow when added, so the totals need a test of their own.
    if (!finite({s.reductionTotal, s.savingTotal}))
        return makeError(ErrorKind::NotFinite, QStringLiteral("totali"));
    return std::nullopt;
}

} // namespace

// Works on tables already loaded and does not touch the database, so one set of tables can serve
// several forms as long as they share the province whose latitude it holds. Nothing partial is
// returned: the Saving leaves this function only after checkFinite() has passed it.
Result<Saving> calculate(const Form &form, const Tables &tables)
{
    // Repeated here because a caller may come without checkForm(), and factorColumns() below needs
    // an exposure from the list.
    if (!exposureHasSaving(form.exposure))
        return exposureWithoutSaving(form.exposure);

    auto numbers = readNumbers(form);
    if (!numbers)
        return numbers.error();

    Saving s;
    s.numbers = *numbers;
    s.latitude = tables.latitude;
    s.fConv = conversionFactor(s.numbers.eer);
    s.columns = factorColumns(form.exposure, form.tilt);

    if (auto error = readElementFactors(form, s))
        return *error;
    // glazingIndex is used directly as the row of TABVETROPARAM, so the positions must follow the
    // order of that table.
    auto gGl = cell(tables.glazing, form.glazingIndex, 0, QStringLiteral("TABVETROPARAM"), QStringLiteral("g"));
    if (!gGl)
        return gGl.error();
    s.gGl = *gGl;

    // Compared as text, with the same test as in factorColumns(), so the columns and the radiation
    // step agree on which surfaces are horizontal.
    const bool horizontal = form.tilt == kHorizontalTilt;
    if (!horizontal) {
        if (auto error = monthlyRadiationFactors(form, tables, s))
            return *error;
    }
    if (auto error = deviceFactors(tables, s))
        return *error;
    if (auto error = angularCorrections(form, tables, s))
        return *error;
    if (auto error = surfaceIrradiation(form, tables, horizontal, s))
        return *error;
    if (auto error = gainsAndSaving(s))
        return *error;
    // Comes last because it looks at every step's results, totals included.
    if (auto error = checkFinite(s))
        return *error;
    return s;
}

// The exposure is tested only in the other overload, so a bad number or a database error is
// reported before an exposure without saving.
Result<Saving> calculate(const Form &form, const db::Connection &connection)
{
    // A number that cannot be read fails before any table is.
    if (auto numbers = readNumbers(form); !numbers)
        return numbers.error();
    auto tables = readTables(connection, form.province);
    if (!tables)
        return tables.error();
    return calculate(form, *tables);
}

namespace {

// Shared by formProblemMessage() and errorMessage(), so the refusal reads the same whether the
// form check or the calculation finds it.
Message exposureRefusal(const QString &exposure)
{
    return {Message::Icon::Warning, QStringLiteral("Attenzione"),
            QStringLiteral("Il metodo di calcolo non prevede alcun risparmio per una superficie vetrata con "
                           "esposizione '%1': per questa esposizione non sono definiti i fattori della "
                           "schermatura mobile.\nNessun risultato.")
                .arg(exposure)};
}

} // namespace

// Gives the box for a problem found by checkForm(). The form is needed only to quote its exposure,
// and None gives a default Message.
Message formProblemMessage(FormProblem problem, const Form &form)
{
    switch (problem) {
    case FormProblem::ExposureWithoutSaving:
        return exposureRefusal(form.exposure);
    case FormProblem::Incomplete:
        return {Message::Icon::Information, QStringLiteral("Selezioni obbligatorie"),
                QStringLiteral("Compila tutti i campi, manca qualche selezione o inserimento")};
    case FormProblem::NoElementTicked:
        return {Message::Icon::Information, QStringLiteral("Selezioni obbligatorie"),
                QStringLiteral("Non hai inserito l'aggetto e/o l'ostruzione")};
    case FormProblem::InclinedTiltRange:
        return {Message::Icon::Warning, QStringLiteral("Errore di inserimento"),
                QStringLiteral("Il valore deve essere compreso tra 15 e 75")};
    case FormProblem::None:
        break;
    }
    return {};
}

// Chooses title, icon and text by the kind of error. The province appears only in the NotFound
// text; most other kinds quote the error's detail, while DivisionByZero shows a fixed text without
// it.
Message errorMessage(const Error &error, const QString &province)
{
    switch (error.kind) {
    case ErrorKind::NotFound:
        return {Message::Icon::Warning, QStringLiteral("Errore Dati"),
                QStringLiteral("Nessuna 'Latarrotondata' trovata per Sigla='%1' in TABLATITUDINE.").arg(province)};
    case ErrorKind::Database:
        return {Message::Icon::Critical, QStringLiteral("Errore Database"),
                QStringLiteral("Si è verificato un errore SQLite:\n%1").arg(error.detail)};
    case ErrorKind::Conversion:
        return {Message::Icon::Critical, QStringLiteral("Errore Dati"),
                QStringLiteral("Errore nella conversione dei dati (controlla gli input e i valori del database):\n%1")
                    .arg(error.detail)};
    case ErrorKind::Index:
        return {Message::Icon::Critical, QStringLiteral("Errore Indice"),
                QStringLiteral("Errore nell'accesso ai dati (l'indice della riga o colonna non esiste o è errato):\n%1")
                    .arg(error.detail)};
    case ErrorKind::DivisionByZero:
        return {Message::Icon::Critical, QStringLiteral("Errore Calcolo"),
                QStringLiteral("Divisione per zero. Controlla che i valori (es. EER, GSOLOV, denominatori) non siano "
                               "zero.")};
    case ErrorKind::NoMethod:
        return exposureRefusal(error.detail);
    case ErrorKind::NotFinite:
        return {Message::Icon::Critical, QStringLiteral("Errore Calcolo"),
                QStringLiteral("Il calcolo ha dato un valore non finito (%1): controlla i valori del database, "
                               "nessun risultato.")
                    .arg(error.detail)};
    // These kinds have no text of their own and share the generic box after the switch, which
    // still shows the detail.
    case ErrorKind::Input:
    case ErrorKind::Unexpected:
        break;
    }
    return {Message::Icon::Critical, QStringLiteral("Errore Inatteso"),
            QStringLiteral("Si è verificato un errore:\n%1").arg(error.detail)};
}

// Within this calculation NotFound is what readTables() returns for a province without a usable
// latitude; the other kinds give false.
bool keepsSaveState(const Error &error)
{
    return error.kind == ErrorKind::NotFound;
}

} // namespace kelvaro::calcolo
