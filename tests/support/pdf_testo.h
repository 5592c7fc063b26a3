#pragma once

// The text of a PDF as poppler's pdftotext reads it, for the tests of the declaration documents.
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace pdf_testo {

inline QString esegui(const QStringList &argomenti)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral(KELVARO_PDFTOTEXT), argomenti);
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromUtf8(pdftotext.readAllStandardError()));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// The pages of the PDF, each as its lines, with the characters laid in columns of the report
// font: a report line comes out with its spaces where the text file has them. Trailing spaces
// are removed and so is the left margin common to the page's lines.
inline QList<QStringList> pagine(const QString &path, double colonna)
{
    QStringList testi = esegui({QStringLiteral("-fixed"), QString::number(colonna, 'f', 4), path, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    if (!testi.isEmpty() && testi.last().trimmed().isEmpty())
        testi.removeLast();
    QList<QStringList> out;
    for (const QString &testo : testi) {
        QStringList righe = testo.split(QLatin1Char('\n'));
        qsizetype margine = -1;
        for (QString &riga : righe) {
            while (riga.endsWith(QLatin1Char(' ')))
                riga.chop(1);
            if (riga.isEmpty())
                continue;
            const qsizetype rientro =
                std::find_if(riga.cbegin(), riga.cend(), [](QChar c) { return c != QLatin1Char(' '); }) - riga.cbegin();
            margine = margine < 0 ? rientro : std::min(margine, rientro);
        }
        for (QString &riga : righe)
            riga = riga.mid(std::max<qsizetype>(margine, 0));
        while (!righe.isEmpty() && righe.last().isEmpty())
            righe.removeLast();
        out.append(righe);
    }
    return out;
}

// The lines of a report text as they come out of a PDF: without the trailing spaces, so a line
// of a single space is empty.
inline QStringList righeReport(const QString &testo)
{
    QStringList righe = testo.split(QLatin1Char('\n'));
    if (testo.endsWith(QLatin1Char('\n')))
        righe.removeLast();
    for (QString &riga : righe)
        while (riga.endsWith(QLatin1Char(' ')))
            riga.chop(1);
    return righe;
}

// Whether a report's lines stand on a page in order, each exactly as in the text file (its
// spaces included), with nothing between them. pdftotext does not always keep a run of empty
// lines, so only the lines with text are compared here; verificaPosizioni checks where every
// line stands.
inline qsizetype posizioneReport(QStringList pagina, QStringList report)
{
    pagina.removeAll(QString());
    report.removeAll(QString());
    for (qsizetype inizio = 0; inizio + report.size() <= pagina.size(); ++inizio)
        if (pagina.mid(inizio, report.size()) == report)
            return inizio;
    return -1;
}

// A word of the PDF and its box, in points from the page's top left corner.
struct Parola {
    int pagina = 0;
    QString testo;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

inline QList<Parola> parole(const QString &path)
{
    const QString html = esegui({QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression pagina(QStringLiteral("<page "));
    static const QRegularExpression parola(QStringLiteral(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re"));
    QList<Parola> out;
    int numero = 0;
    for (const QString &parte : html.split(pagina)) {
        for (auto it = parola.globalMatch(parte); it.hasNext();) {
            const auto m = it.next();
            QString testo = m.captured(5);
            testo.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            out.append({numero, testo, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                        m.captured(4).toDouble()});
        }
        ++numero;
    }
    return out;
}

// The width of one character of the report font as the PDF has it, measured on the first rule
// of underscores (every report has them); 0 when there is none.
inline double colonna(const QList<Parola> &parole)
{
    for (const Parola &p : parole)
        if (p.testo.size() >= 20 && p.testo.count(QLatin1Char('_')) == p.testo.size())
            return (p.xMax - p.xMin) / double(p.testo.size());
    return 0.0;
}

// Checks that every word of the report stands on page (1-based) at the row and column it has in
// the text file: the first line's first word gives the origin, the second line the line
// spacing, colonna the width of a character. Returns what is out of place, or nothing.
inline QString verificaPosizioni(const QList<Parola> &tutte, int pagina, const QString &testo, double colonna)
{
    QList<Parola> parole;
    for (const Parola &p : tutte)
        if (p.pagina == pagina)
            parole.append(p);
    const QStringList righe = righeReport(testo);
    if (righe.size() < 2 || righe[0].isEmpty() || righe[1].isEmpty())
        return QStringLiteral("the first two lines must hold text");
    const QString primaParola = righe[0].split(QLatin1Char(' '), Qt::SkipEmptyParts).first();
    qsizetype k = 0;
    while (k < parole.size() && parole[k].testo != primaParola)
        ++k;
    if (k + 1 >= parole.size())
        return QStringLiteral("'%1' not found on page %2").arg(primaParola).arg(pagina);
    const double x0 = parole[k].xMin;
    const double y0 = parole[k].yMin;
    double passo = 0.0;
    for (int r = 0; r < righe.size(); ++r) {
        const QString &riga = righe[r];
        for (qsizetype c = 0; c < riga.size();) {
            if (riga[c] == QLatin1Char(' ')) {
                ++c;
                continue;
            }
            qsizetype fine = riga.indexOf(QLatin1Char(' '), c);
            if (fine < 0)
                fine = riga.size();
            const QString attesa = riga.mid(c, fine - c);
            if (k >= parole.size() || parole[k].testo != attesa)
                return QStringLiteral("line %1: '%2' instead of '%3'")
                    .arg(r + 1)
                    .arg(k < parole.size() ? parole[k].testo : QStringLiteral("<end>"), attesa);
            if (r == 1 && passo == 0.0)
                passo = parole[k].yMin - y0;
            const double x = x0 + double(c) * colonna;
            const double y = y0 + double(r) * passo;
            if (std::abs(parole[k].xMin - x) > colonna * 0.25 || std::abs(parole[k].yMin - y) > passo * 0.25)
                return QStringLiteral("line %1: '%2' at (%3, %4) instead of (%5, %6)")
                    .arg(r + 1)
                    .arg(attesa)
                    .arg(parole[k].xMin)
                    .arg(parole[k].yMin)
                    .arg(x)
                    .arg(y);
            ++k;
            c = fine;
        }
    }
    return {};
}

// The pages as pdftotext lays them out by itself, each as its lines with the blanks inside a line
// collapsed and the empty lines left out: for the heading and the footer, in proportional type.
inline QList<QStringList> righeSemplici(const QString &path)
{
    QStringList testi = esegui({QStringLiteral("-layout"), path, QStringLiteral("-")}).split(QLatin1Char('\f'));
    if (!testi.isEmpty() && testi.last().trimmed().isEmpty())
        testi.removeLast();
    QList<QStringList> out;
    for (const QString &testo : testi) {
        QStringList righe;
        for (const QString &riga : testo.split(QLatin1Char('\n')))
            if (!riga.simplified().isEmpty())
                righe << riga.simplified();
        out.append(righe);
    }
    return out;
}

// The pages, laid in the columns of the PDF's own report font.
inline QList<QStringList> pagine(const QString &path)
{
    return pagine(path, colonna(parole(path)));
}

} // namespace pdf_testo
