#pragma once

#include "database.h"
#include "decimalfield.h"
#include "result.h"

#include <QList>
#include <QStringList>
#include <QString>

#include <optional>

// g_tot of glazing plus a solar shading screen: parallel screens by the simplified method of
// UNI EN ISO 52022-1, inclined and horizontal screens by the reduction factors of UNI EN 14500.
// Plain functions over texts and numbers, shared by the screen dialogs and the batch calculator.
// A choice the methods do not know is an Input error whose detail names it; nothing falls back
// to a made-up value.
namespace kelvaro::schermature {

// Heat-transfer coefficients of the method, W/(m²·K): G1 and G2 for external screens, G3 for
// internal screens, G4 for screens integrated between two panes.
inline constexpr double G1 = 5.0;
inline constexpr double G2 = 10.0;
inline constexpr double G3 = 30.0;
inline constexpr double G4 = 3.0;

// The three kinds of screen, by the angle β of the screen to the glazing.
enum class Tipo { Parallela, Inclinata, Orizzontale };
// Their names in the batch calculator's files: "parallela", "inclinata", "orizzontale".
QString nomeTipo(Tipo tipo);
std::optional<Tipo> tipoDaNome(const QString &nome); // case aside

// The glazing queries of the screen dialogs (rows in stored order, row i for glazing type i).
inline const QString kQueryUgG = QStringLiteral("SELECT Ug, g FROM TABVETROPARAM");
inline const QString kQueryG = QStringLiteral("SELECT g FROM TABVETROPARAM");

// Row of TABVETROPARAM for a glazing text: 0 to 3 for the four glazing types, nothing for any
// other text (compared exactly).
std::optional<int> indiceVetro(const QString &tipoVetro);

// The glazing row that a missing or unknown glazing leaves without a screen estimate.
inline const QString kVetroNonRiconosciuto =
    QStringLiteral("Tipo di vetro non riconosciuto o dati non trovati nel database.");

struct ParametriVetro {
    double Ug = 0.0; // thermal transmittance of the glazing, W/(m²·K)
    double g = 0.0;  // total solar energy transmittance of the glazing alone
};

// The rows of kQueryUgG as numbers. Every row must convert, not only the one that will be used.
// An empty table is a NotFound error; the first row holding a value that is not a number is a
// Conversion error whose detail is the four-line message naming that row's raw values.
Result<QList<ParametriVetro>> parametriVetro(const db::Rows &rows);

// The g column of kQueryG as numbers; an empty table gives an empty list. The first value that
// is not a number is a Conversion error.
Result<QList<double>> valoriG(const db::Rows &rows);

// Both read from the database. A failed query of the parallel screen's table is a Database
// error whose detail is "Impossibile leggere i dati da TABVETROPARAM: " and the database's text;
// for the g column it is the database's own text, which each dialog words its own way.
Result<QList<ParametriVetro>> leggiParametriVetro(const db::Connection &connessione);
Result<QList<double>> leggiValoriG(const db::Connection &connessione);

// The glazing of a parallel screen: the row of the glazing text, nothing for an unknown text or
// a table without that row.
std::optional<ParametriVetro> vetroParallelo(const QList<ParametriVetro> &righe, const QString &tipoVetro);
// The row of g for an inclined or horizontal screen: the glazing text's row, the fifth row (4) for
// any other text. The g of that row, nothing when the table is shorter.
int rigaVetroFattore(const QString &tipoVetro);
std::optional<double> gVetroFattore(const QList<double> &valori, const QString &tipoVetro);

// Parallel screens.

enum class Posizione {
    Esterna,
    Interna,
    Integrata,
    VenezianaEsterna,
    VenezianaInterna,
    VenezianaIntegrata,
};

struct SchermoParallelo {
    double Teb = 0.0;  // solar transmittance of the screen
    double Roeb = 0.0; // solar reflectance of the screen
    Posizione posizione = Posizione::Esterna;
};

Result<double> trasmittanzaSchermo(const QString &opacita);
Result<double> riflettanzaSchermo(const QString &opacita, const QString &colore);
Result<Posizione> posizioneSchermo(const QString &posizione);

// The screen of the three choices; the first unknown one, in the order opacity, colour,
// position, is the error.
Result<SchermoParallelo> schermoParallelo(const QString &opacita, const QString &colore, const QString &posizione);

// The screen of a fabric's data sheet: its measured solar transmittance and reflectance, each
// from 0 to 1 with a sum of at most 1 (an Input error otherwise). The simplified method holds for
// τe,B from 0 to 0.5 and ρe,B from 0.1 to 0.8 only: outside, a NoMethod error and no estimate.
inline constexpr DecimalRange kTrasmittanzaMetodo{0.0, true, 0.5, true};
inline constexpr DecimalRange kRiflettanzaMetodo{0.1, true, 0.8, true};
Result<SchermoParallelo> schermoDaScheda(double Teb, double Roeb, const QString &posizione);

// A venetian blind with slats at 45° made of the screen's material.
struct TerminiVeneziana {
    double V2 = 0.0;          // transmittance
    double V1 = 0.0;          // reflectance
    double Alphaebcorr = 0.0; // absorptance
};
TerminiVeneziana terminiVeneziana(double Teb, double Roeb);

// Combined conductance of glazing and screen gaps for the position, W/(m²·K); a DivisionByZero
// error when Ug or the sum of the reciprocals is zero.
Result<double> conduttanzaGM(double Ug, Posizione posizione);

// The estimated g_tot of glazing plus parallel screen.
Result<double> gtotParallelo(const ParametriVetro &vetro, const SchermoParallelo &schermo);

// Inclined and horizontal screens: g_tot = g × factor.

inline constexpr double kFattoreOpaco = 0.25;
inline constexpr double kFattoreSemitrasp = 0.35;

inline constexpr double kFattoreOpacoSUD = 0.45;
inline constexpr double kFattoreOpacoESTOVEST = 0.6;
inline constexpr double kFattoreOpacoSESTSOVEST = 0.525;
inline constexpr double kFattoreSemitraspSUD = 0.585;
inline constexpr double kFattoreSemitraspESTOVEST = 0.6925;
inline constexpr double kFattoreSemitraspSESTSOVEST = 0.63875;

// The inclined screen's factor, by opacity alone.
Result<double> fattoreInclinata(const QString &opacita);
// The horizontal screen's factor, by opacity and exposure of the glazed surface; an unknown
// opacity is reported before an unknown exposure.
Result<double> fattoreOrizzontale(const QString &opacita, const QString &esposizione);

// An estimate with its terms, as a dialog computes and shows it.
struct Stima {
    Tipo tipo = Tipo::Parallela;
    double g = 0.0;       // of the glazing alone
    double Ug = 0.0;      // parallel screens only
    double Teb = 0.0;     // parallel screens only
    double Roeb = 0.0;    // parallel screens only
    double GM = 0.0;      // parallel screens only
    double fattore = 0.0; // inclined and horizontal screens only
    bool daScheda = false; // Teb and Roeb from the fabric's data sheet, not from the categories
    double valore = 0.0;  // the estimate, unrounded
    QString testo;        // the estimate with two decimals, as the dialog shows it
};
Result<Stima> stimaParallela(const ParametriVetro &vetro, const QString &opacita, const QString &colore,
                             const QString &posizione);
Result<Stima> stimaParallela(const ParametriVetro &vetro, const SchermoParallelo &schermo);
// An inclined (the exposure is not used) or horizontal screen on a glazing of that g.
// Both fail with NotFinite when the database's values give no finite estimate.
Result<Stima> stimaFattore(Tipo tipo, double g, const QString &opacita, const QString &esposizione);

// Why an estimate shown as testo cannot become the g_tot of the saving calculation: the g_tot
// field of the main window would refuse it (above 0.7, say). Nothing when it can.
std::optional<QString> motivoGtotNonUtilizzabile(const QString &testo);

} // namespace kelvaro::schermature
