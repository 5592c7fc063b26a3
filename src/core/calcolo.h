#pragma once

#include "database.h"
#include "result.h"
#include "solar.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace kelvaro::calcolo {

inline constexpr double kMJtoKWh = 0.277778;
inline constexpr double kCollectingAreaFactor = 0.964;
inline constexpr double kLowEerConversion = 1.05;
inline constexpr double kConversion = 1.95;
inline constexpr double kLowEerLimit = 2.0;
// A tilt typed for an inclined surface must lie in this range (ends included).
inline constexpr double kInclinedTiltMin = 15.0;
inline constexpr double kInclinedTiltMax = 75.0;

// Primary-energy conversion factor of the cooling system.
double conversionFactor(double eer);

// The ten reads of the calculation, in the order they run. The first takes the province code.
QStringList queries();

// The exposures the saving is computed for: those with columns of their own in TABFsh and the
// F_w tables. The method gives no saving for any other (a north-facing screen, whose f_sh,with is
// zero, or a label the tables do not name): such a surface is refused, never computed with the
// columns of another exposure.
bool exposureHasSaving(const QString &exposure);
// The refusal of such an exposure, as a NoMethod error whose detail is the exposure.
Error exposureWithoutSaving(const QString &exposure);

// Columns of TABFsh and of the F_w table for an exposure and the tilt text, 0-based in the
// column order of the queries.
struct FactorColumns {
    int fsh = 0;
    int fw = 0;
    QString fshName;
    QString fwName;
};
FactorColumns factorColumns(const QString &exposure, const QString &tiltText);

// The F_w table of a glazing type (index into the F_w queries: 0 single, 1 double, 2 triple).
struct FwTable {
    int index = 0;
    QString name;
};
std::optional<FwTable> fwTable(const QString &glazing);

// What the form holds, as the user sees it.
struct Form {
    QString province;      // the province code
    int provinceIndex = -1;
    QString glazing;
    int glazingIndex = -1;
    QString exposure;
    QString tilt;          // tilt text: "0.00" horizontal, "90.00" vertical, or typed
    QString eer;
    QString area;          // glass area, m²
    QString gtot;
    bool elementsPresent = false; // the answer "Si" to the question about fixed elements
    bool overhang = false;
    bool fin = false;
    bool obstruction = false;
    bool inclined = false;        // the surface is declared inclined and its tilt typed
    // June, July, August shading factors of the overhang, the fin and the obstruction.
    std::array<QString, 3> fobH{QStringLiteral("1.00"), QStringLiteral("1.00"), QStringLiteral("1.00")};
    std::array<QString, 3> fobV{QStringLiteral("1.00"), QStringLiteral("1.00"), QStringLiteral("1.00")};
    std::array<QString, 3> fobO{QStringLiteral("1.00"), QStringLiteral("1.00"), QStringLiteral("1.00")};
    // The characteristic angles the factors were looked up from, and the side of the fin; empty
    // when the element is not declared. The calculation does not read them; the report does.
    QString angoloAggettoOrizzontale;
    QString angoloAggettoVerticale;
    QString latoAggettoVerticale;
    QString angoloOstruzione;
};

// Why a form cannot be calculated yet, before any reading.
enum class FormProblem {
    None,
    Incomplete,         // a selection or a value is missing
    ExposureWithoutSaving, // an exposure the method gives no saving for
    NoElementTicked,    // fixed elements declared present, none ticked
    InclinedTiltRange,  // an inclined surface with a tilt outside 15 to 75
};
// The checks run, in order, before anything is read. A tilt text that is not a number is left
// to the reading of the numbers.
FormProblem checkForm(const Form &form);

// The numbers typed in the form: a comma taken as the point.
struct FormNumbers {
    double tilt = 0.0;
    double eer = 0.0;
    double gtot = 0.0;
    double area = 0.0;
};
Result<FormNumbers> readNumbers(const Form &form);

// The rows the calculation works on, as read from the database.
struct Tables {
    double latitude = 0.0; // the rounded latitude of the province, degrees
    db::Rows glazing;      // TABVETROPARAM: g
    db::Rows fsh;          // TABFsh
    std::array<db::Rows, 3> fw; // TABFWVETROSINGOLO, TABFWTUTTIVETRIDOPPI, TABFWVETROTRIPLO
    db::Rows horizontalIrradiation; // RadsolarePORIZZ: GIU, LUG, AGO
    db::Rows diffuseShare;          // RapportoProspetto6: GIU, LUG, AGO
    db::Rows declination;           // Declinazionemediamensile, January first
    db::Rows sunsetHourAngle;       // AngOrarioMedioMensile, January first
};

// Runs the ten reads on an open connection. A province without a rounded latitude (no row, NULL
// or empty text) fails with NotFound; the other reads run only once the latitude is known.
Result<Tables> readTables(const db::Connection &connection, const QString &province);

// One summer month of the calculation.
struct Month {
    double fobH = 1.0, fobV = 1.0, fobO = 1.0;
    double fshOb = 1.0;          // overhang × the smaller of fin and obstruction
    bool radiation = false;      // Rm computed (surface not horizontal)
    MonthlyRadiation rm;         // its terms; rm.Rm is 0 when not computed
    double declination = 0.0;    // degrees, when radiation
    double sunsetHourAngle = 0.0; // degrees, when radiation
    double diffuseShare = 0.0;   // Kd, when radiation
    double fsh = 0.0;            // weight of g_tot against g_gl
    double F = 0.0;              // final shading factor of the device
    double fw = 0.0;             // F_w
    double horizontalMJ = 0.0;   // H_hor, MJ/m² (0 when not needed)
    double irradiationMJ = 0.0;  // H on the surface, MJ/m²
    double irradiationKWh = 0.0; // H, kWh/m²
    double collectingArea = 0.0; // A_sol, m²
    double gainShaded = 0.0;     // Q_sh, kWh, with the device
    double gainUnshaded = 0.0;   // Q_nosh, kWh, without it
    double reduction = 0.0;      // ΔQ, kWh
    double saving = 0.0;         // E, primary energy, kWh
};

struct Saving {
    FormNumbers numbers;
    double latitude = 0.0;
    double tiltDegrees = 0.0;    // β used by the radiation factor
    double azimuth = 0.0;        // γ, degrees
    int sunsetColumn = -1;       // 0-based column of AngOrarioMedioMensile, -1 when horizontal
    double gGl = 0.0;
    double fConv = 0.0;
    FactorColumns columns;
    FwTable fwTable;
    std::array<Month, 3> months; // June, July, August
    double reductionTotal = 0.0; // ΔQ_tot, kWh/year, unrounded
    double savingTotal = 0.0;    // E_tot, kWh/year, unrounded
    QString reductionText;       // ΔQ_tot rounded to two decimals
    QString savingText;          // E_tot rounded to two decimals
};

// The summer saving of the form on those tables. Reads the form's numbers itself.
Result<Saving> calculate(const Form &form, const Tables &tables);
// The same, reading the tables from the connection first.
Result<Saving> calculate(const Form &form, const db::Connection &connection);

// The box a failure of the calculation is shown with.
struct Message {
    enum class Icon { Information, Warning, Critical };
    Icon icon = Icon::Critical;
    QString title;
    QString text;
};
// form is the one checked: the refusal of an exposure names it.
Message formProblemMessage(FormProblem problem, const Form &form = {});
// province is the code named by the missing-latitude message.
Message errorMessage(const Error &error, const QString &province);
// Whether SALVA stays as it was after that failure (only a missing latitude leaves it).
bool keepsSaveState(const Error &error);

} // namespace kelvaro::calcolo
