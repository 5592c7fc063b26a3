/*
 * Composes the saving report and the screen declarations as plain text, and the time stamp they
 * carry. Both builders fill a Lines object in the same way: a shared heading of 14 lines, a body
 * of 26 and a footer of 3, which makes 43, so a line added or dropped in one part must be balanced
 * in another. The stamp comes in as a ready text, so equal values and an equal stamp give an equal
 * report. Only takeTimeStamp reads the shared clock of reportClock.
 */
#include "report.h"

#include <QTimeZone>

#include <cstdio>

namespace kelvaro::report {

namespace {

// Case matters to Qt here: MM is the month and mm the minutes, and HH counts 24 hours.
const QString kStampFormat = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// A report under construction: lines are added in order, each with its line end.
class Lines {
public:
    // Each call makes one whole line, so the parts of a single line must be joined with + before
    // they are passed. A line break inside the text would add a line to the report.
    Lines &operator<<(const QString &line)
    {
        m_text += line;
        m_text += QLatin1Char('\n');
        return *this;
    }
    // A blank line holds one space, so it reads " \n" in the finished text.
    Lines &blank() { return *this << QStringLiteral(" "); }
    Lines &rule(int length = 74) { return *this << QString(length, QLatin1Char('_')); }
    // Appends text that already carries its line end.
    Lines &raw(const QString &text)
    {
        m_text += text;
        return *this;
    }
    QString text() const { return m_text; }

private:
    QString m_text;
};

// The title is not centred here: callers put the leading spaces into it.
void heading(Lines &lines, const QString &title)
{
    lines << QStringLiteral("ORVIDA-KTRV-BLM-NOX") << QStringLiteral("Quenvale");
    lines.rule().rule().blank();
    lines << title;
    lines.blank().rule().rule().blank();
    lines << QString(74, QLatin1Char('*')) << QStringLiteral("DATI INSERITI:") << QString(74, QLatin1Char('*'));
    lines.blank();
}

void footer(Lines &lines, const QString &stamp, const QString &signature)
{
    lines << QStringLiteral("Data: ") + stamp;
    lines.blank();
    lines << signature;
}

} // namespace

// The static is built on the first call and shared by the whole process. A caller that changes it
// through the reference changes later stamps too, until it puts the old values back.
Clock &reportClock()
{
    static Clock clock;
    return clock;
}

// Shows the same instant on the clock of the zone: 12:00 UTC in July reads 14:00:00 in
// Europe/Rome. An unknown zone is not a failure: the text falls back to local time, marked "
// (Locale)", and a filled trace tells the caller.
TimeStamp timeStampAt(const QDateTime &now, const QByteArray &zoneId)
{
    const QTimeZone zone(zoneId);
    if (zone.isValid())
        return {now.toTimeZone(zone).toString(kStampFormat), {}};
    const QString detail = QStringLiteral("Fuso orario '%1' non valido.").arg(QString::fromUtf8(zoneId));
    return {now.toLocalTime().toString(kStampFormat) + QStringLiteral(" (Locale)"),
            QStringLiteral("Errore nel recupero del fuso orario: %1. Uso l'ora locale.").arg(detail)};
}

QString takeTimeStamp()
{
    const Clock &clock = reportClock();
    const TimeStamp stamp = timeStampAt(clock.now(), clock.zoneId);
    if (!stamp.trace.isEmpty()) {
        std::fputs(stamp.trace.toUtf8().constData(), stdout);
        std::fputc('\n', stdout);
        // Flushed at once, because standard output is commonly held in a buffer when it goes to a
        // file or a pipe.
        std::fflush(stdout);
    }
    return stamp.text;
}

QString pad(const QString &text, int width)
{
    // Count code points, so that a letter outside the basic plane takes one column, not two.
    qsizetype length = 0;
    for (auto it = text.cbegin(); it != text.cend(); ++it) {
        // The end is tested before the next unit is read. A surrogate without its partner counts
        // as one character.
        if (it->isHighSurrogate() && std::next(it) != text.cend() && std::next(it)->isLowSurrogate())
            ++it;
        ++length;
    }
    // A text that fills the width gets no space after it, so callers that need a gap must supply
    // it themselves.
    if (length >= width)
        return text;
    return text + QString(width - length, QLatin1Char(' '));
}

// The label takes 9 characters and "FobH " takes 5, so the first factor starts at column 15; 6
// characters of value and 6 of label then lead to 27 and 39. The space at the start of " FobV "
// and " FobO " keeps values of full width apart. The last factor is not padded, so no spaces
// trail.
QString format_row(const QString &month, const QString &fobH, const QString &fobV, const QString &fobO)
{
    return pad(month, 9) + QStringLiteral("FobH ") + pad(fobH, 6) + QStringLiteral(" FobV ") + pad(fobV, 6)
        + QStringLiteral(" FobO ") + fobO + QLatin1Char('\n');
}

QString savingReport(const SavingReportValues &v, const QString &stamp)
{
    Lines lines;
    heading(lines, QString(26, QLatin1Char(' ')) + QStringLiteral("SCHERMATURA SOLARE N."));
    lines << QStringLiteral("Provincia:") << v.provincia;
    lines << QStringLiteral("EER O GUE:") << v.eer;
    lines << QStringLiteral("Superficie del solo vetro:") << v.superficie;
    lines << QStringLiteral("Tipo di vetro:") << v.vetro;
    lines << QStringLiteral("Esposizione superficie vetrata:       Inclinazione superficie vetrata:");
    // The exposure heading and its spaces take 38 characters, so the tilt stands right under its
    // own heading.
    lines << pad(v.esposizione, 38) + v.inclinazione;
    lines << QStringLiteral("Fattore di trasmissione solare totale, gtot:") << v.gtot;
    lines << QStringLiteral("Fattori di riduzione per ombreggiatura:");
    const QString months[3] = {QStringLiteral("Giugno"), QStringLiteral("Luglio"), QStringLiteral("Agosto")};
    for (int m = 0; m < 3; ++m)
        lines.raw(format_row(months[m], v.fobH[m], v.fobV[m], v.fobO[m]));
    // 9 and 5 characters come before the first angle and each angle takes 12, so the angles start
    // at columns 15, 27 and 39, under the factors they belong to.
    lines << pad(QStringLiteral("Angolo"), 9) + QString(5, QLatin1Char(' ')) + pad(v.angoloAggettoOrizzontale, 12)
            + pad(v.angoloAggettoVerticale, 12) + v.angoloOstruzione;
    lines << pad(QStringLiteral("ESP"), 22) + v.latoAggettoVerticale;
    lines.rule();
    lines << QStringLiteral("Riduzione apporto termico solare [kWh/anno]:") << v.riduzioneApporto;
    lines.rule();
    lines << QStringLiteral("Risparmio di energia primaria non rinnovabile [kWh/anno]:") << v.risparmio;
    lines.rule(75).blank();
    footer(lines, stamp, QStringLiteral("Il dichiarante(firma)"));
    return lines.text();
}

QString screenReport(Screen screen, const ScreenValues &v, const QString &stamp)
{
    const bool parallela = screen == Screen::Parallela;
    QString tipo;
    // With no default case, a compiler can warn when a new screen type is not handled here.
    switch (screen) {
    case Screen::Parallela:
        tipo = QStringLiteral("Schermatura verticale o parallela.");
        break;
    case Screen::Inclinata:
        tipo = QStringLiteral("Schermatura obliqua.");
        break;
    case Screen::Orizzontale:
        tipo = QStringLiteral("Schermatura orizzontale.");
        break;
    }

    Lines lines;
    heading(lines, QStringLiteral("        DICHIARAZIONE DEL VALORE DI TRASMITTANZA TOTALE DI ENERGIA SOLARE"));
    lines << QStringLiteral("Tipo di schermatura:") << tipo;
    lines << QStringLiteral("Esposizione:") << (parallela ? QStringLiteral("non richiesto.") : v.esposizione);
    // The flag counts only for a parallel screen; for the other types daScheda is ignored and the
    // opacity category is printed.
    const bool scheda = parallela && v.daScheda;
    lines << QStringLiteral("Opacità:")
          << (scheda ? QStringLiteral("τe,B = %1 (scheda tecnica del tessuto)").arg(v.trasmittanza) : v.opacita);
    lines << QStringLiteral("Colore:")
          << (scheda ? QStringLiteral("ρe,B = %1 (scheda tecnica del tessuto)").arg(v.riflettanza)
              : parallela ? v.colore
                          : QStringLiteral("non richiesto"));
    lines << QStringLiteral("Posizione:") << (parallela ? v.posizione : QStringLiteral("Esterna"));
    lines.blank();
    lines << QStringLiteral("Controllo degli apporti solari \u2013 Trasmittanza totale di energia solare");
    lines.blank().rule();
    lines << QStringLiteral("Fattore di    |") << QStringLiteral("trasmissione  |            Tipo di vetro")
          << QStringLiteral("solare totale |");
    lines.rule();
    lines << v.gtot + QString(parallela ? 11 : 9, QLatin1Char(' ')) + QStringLiteral("| ") + v.vetro;
    lines.rule();
    lines << (scheda      ? QStringLiteral("Metodo di calcolo utilizzato: Metodo semplificato (UNI EN ISO 52022-1), "
                                           "τe,B e ρe,B dalla scheda tecnica")
              : parallela ? QStringLiteral("Metodo di calcolo utilizzato: Metodo semplificato (UNI EN ISO 52022-1)")
                          : QStringLiteral("Metodo di calcolo utilizzato: Metodo semplificato (UNI EN 14500)"));
    // 35 lines stand at this point; these 5 and the 3 of the footer bring the report to 43.
    for (int i = 0; i < 5; ++i)
        lines.blank();
    footer(lines, stamp, QStringLiteral("Il fabbricante o rivenditore(firma e timbro)"));
    return lines.text();
}

// Copies the form's texts unchanged and takes the two results already rounded. A member added to
// SavingReportValues must be filled here as well, or the report prints it empty.
SavingReportValues savingReportValues(const calcolo::Form &form, const QString &riduzioneApporto,
                                      const QString &risparmio)
{
    SavingReportValues v;
    v.provincia = form.province;
    v.eer = form.eer;
    v.superficie = form.area;
    v.vetro = form.glazing;
    v.esposizione = form.exposure;
    v.inclinazione = form.tilt;
    v.gtot = form.gtot;
    // The index must keep June, July, August in that order, because savingReport labels the rows
    // by position.
    for (std::size_t m = 0; m < 3; ++m) {
        v.fobH[m] = form.fobH[m];
        v.fobV[m] = form.fobV[m];
        v.fobO[m] = form.fobO[m];
    }
    v.angoloAggettoOrizzontale = form.angoloAggettoOrizzontale;
    v.angoloAggettoVerticale = form.angoloAggettoVerticale;
    v.angoloOstruzione = form.angoloOstruzione;
    v.latoAggettoVerticale = form.latoAggettoVerticale;
    v.riduzioneApporto = riduzioneApporto;
    v.risparmio = risparmio;
    return v;
}

} // namespace kelvaro::report
