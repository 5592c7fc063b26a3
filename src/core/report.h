#pragma once

#include "calcolo.h"
#include "schermature.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

// The text of the four declaration reports: the saving report of the main window and the
// g_tot declarations of the three screen dialogs. Each report is 43 lines, every one ended
// by '\n'; widths are counted in characters, never in bytes.
namespace kelvaro::report {

// Where the time stamp comes from. The program uses "Europe/Rome" and the system clock; tests
// put in another zone id or a fixed clock through reportClock().
struct Clock {
    QByteArray zoneId = QByteArrayLiteral("Europe/Rome");
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};
Clock &reportClock();

struct TimeStamp {
    QString text;  // "dd/MM/yyyy HH:mm:ss", with " (Locale)" when the zone is unknown
    QString trace; // the standard-output line for an unknown zone, else empty
};

// The stamp of the moment now, in the zone zoneId; the local time when that zone is unknown.
TimeStamp timeStampAt(const QDateTime &now, const QByteArray &zoneId);
// The stamp of reportClock() now; writes the trace line, if any, on standard output.
QString takeTimeStamp();

// text followed by spaces up to width characters; a longer text is kept whole.
QString pad(const QString &text, int width);

// One shading-factor row of the saving report, line end included: the month label and the
// overhang, fin and obstruction factors at columns 15, 27 and 39.
QString format_row(const QString &month, const QString &fobH, const QString &fobV, const QString &fobO);

// What the saving report declares, as the main window shows it.
struct SavingReportValues {
    QString provincia;
    QString eer;
    QString superficie;
    QString vetro;
    QString esposizione;
    QString inclinazione;
    QString gtot;
    QString fobH[3]; // June, July, August
    QString fobV[3];
    QString fobO[3];
    QString angoloAggettoOrizzontale;
    QString angoloAggettoVerticale;
    QString angoloOstruzione;
    QString latoAggettoVerticale;
    QString riduzioneApporto;
    QString risparmio;
};

QString savingReport(const SavingReportValues &values, const QString &stamp);

// What the saving report declares for a form and its two rounded results.
SavingReportValues savingReportValues(const calcolo::Form &form, const QString &riduzioneApporto,
                                      const QString &risparmio);

using Screen = schermature::Tipo;

// What a screen declaration states. Colour and position are written for the parallel screen
// only, the exposure for the other two.
struct ScreenValues {
    QString opacita;
    QString colore;
    QString posizione;
    QString esposizione;
    QString gtot;
    QString vetro;
    // A parallel screen given by its fabric's data sheet: its τe,B and ρe,B stand where the
    // opacity and colour categories stand, and the method line names the data sheet.
    bool daScheda = false;
    QString trasmittanza; // τe,B, two decimals
    QString riflettanza;  // ρe,B, two decimals
};

QString screenReport(Screen screen, const ScreenValues &values, const QString &stamp);

} // namespace kelvaro::report
