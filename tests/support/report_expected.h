/*
 * Builds the 43 lines that a saving report or a screen declaration must hold and checks a report
 * against them. Both builders start from the same fourteen heading lines and append 29 of their
 * own, filled from the values and date stamp the caller passes. The remaining helpers make writes
 * fail on purpose, through a size limit or the full device, and write, read or list files. A
 * failed QVERIFY or QCOMPARE ends only the helper it stands in, so a test that must stop there has
 * to ask QTest::currentTestFailed().
 */
#pragma once

// Expected report text, built line by line from the report layout, and file helpers shared by
// the report tests.
#include "report.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace report_expected {

using namespace kelvaro::report;


inline QString spaces(int n) { return QString(n, QLatin1Char(' ')); }

// The fourteen heading lines around a report's title.
inline QStringList heading(const QString &title)
{
    // Lines that look blank hold one space; the comparison is exact, so an empty string would not
    // match.
    const QString rule(74, QLatin1Char('_'));
    const QString stars(74, QLatin1Char('*'));
    return {QStringLiteral("ORVIDA-KTRV-BLM-NOX"), QStringLiteral("Quenvale"), rule, rule, QStringLiteral(" "), title,
            QStringLiteral(" "), rule, rule, QStringLiteral(" "), stars, QStringLiteral("DATI INSERITI:"), stars,
            QStringLiteral(" ")};
}

// Compares a report with its expected lines one by one, so a failure names the line.
inline void compareLines(const QString &report, const QStringList &expected)
{
    QVERIFY2(report.endsWith(QLatin1Char('\n')), "the last line has its line end");
    // Without the chop, the final line end would make split() return a 44th, empty entry.
    const QStringList lines = report.chopped(1).split(QLatin1Char('\n'));
    // Both sizes are checked before the loop, because at(i) needs a valid index in each list.
    QCOMPARE(lines.size(), 43);
    QCOMPARE(expected.size(), 43);
    for (int i = 0; i < 43; ++i)
        QVERIFY2(lines.at(i) == expected.at(i),
                 qPrintable(QStringLiteral("line %1: \"%2\" instead of \"%3\"").arg(i + 1).arg(lines.at(i), expected.at(i))));
}

// The nine shading factors all differ, so a swapped month or factor shows as a wrong line. The
// closing figures agree with each other: 123.46 / 3.20 = 38.58.
inline SavingReportValues sampleSaving()
{
    SavingReportValues v;
    v.provincia = QStringLiteral("MI");
    v.eer = QStringLiteral("3.20");
    v.superficie = QStringLiteral("2.50");
    v.vetro = QStringLiteral("Vetro doppio chiaro con rivestimento a bassa emissività");
    v.esposizione = QStringLiteral("SUD");
    v.inclinazione = QStringLiteral("90.00");
    v.gtot = QStringLiteral("0.35");
    v.fobH[0] = QStringLiteral("0.85");
    v.fobH[1] = QStringLiteral("0.86");
    v.fobH[2] = QStringLiteral("0.87");
    v.fobV[0] = QStringLiteral("1.00");
    v.fobV[1] = QStringLiteral("0.99");
    v.fobV[2] = QStringLiteral("0.98");
    v.fobO[0] = QStringLiteral("0.92");
    v.fobO[1] = QStringLiteral("0.93");
    v.fobO[2] = QStringLiteral("0.94");
    v.angoloAggettoOrizzontale = QStringLiteral("30.00");
    v.angoloAggettoVerticale = QStringLiteral("45.00");
    v.angoloOstruzione = QStringLiteral("15.00");
    v.latoAggettoVerticale = QStringLiteral("EST");
    v.riduzioneApporto = QStringLiteral("123.46");
    v.risparmio = QStringLiteral("38.58");
    return v;
}

inline QStringList expectedSaving(const SavingReportValues &v, const QString &line24, const QString &line31,
                           const QString &line32, const QString &stamp)
{
    QStringList lines = heading(spaces(26) + QStringLiteral("SCHERMATURA SOLARE N."));
    lines << QStringLiteral("Provincia:") << v.provincia << QStringLiteral("EER O GUE:") << v.eer
          << QStringLiteral("Superficie del solo vetro:") << v.superficie << QStringLiteral("Tipo di vetro:") << v.vetro
          << QStringLiteral("Esposizione superficie vetrata:") + spaces(7) + QStringLiteral("Inclinazione superficie vetrata:")
          << line24 << QStringLiteral("Fattore di trasmissione solare totale, gtot:") << v.gtot
          << QStringLiteral("Fattori di riduzione per ombreggiatura:");
    // The index picks the month and its factors together; with the sample values, 0 gives "Giugno
    // FobH 0.85   FobV 1.00   FobO 0.92".
    const char *months[] = {"Giugno", "Luglio", "Agosto"};
    for (int m = 0; m < 3; ++m)
        lines << QString::fromLatin1(months[m]) + spaces(3) + QStringLiteral("FobH ") + v.fobH[m] + spaces(3)
                + QStringLiteral("FobV ") + v.fobV[m] + spaces(3) + QStringLiteral("FobO ") + v.fobO[m];
    // The last rule is 75 underscores wide, one more than the others, and the comparison depends
    // on it.
    lines << line31 << line32 << QString(74, QLatin1Char('_'))
          << QStringLiteral("Riduzione apporto termico solare [kWh/anno]:") << v.riduzioneApporto
          << QString(74, QLatin1Char('_')) << QStringLiteral("Risparmio di energia primaria non rinnovabile [kWh/anno]:")
          << v.risparmio << QString(75, QLatin1Char('_')) << QStringLiteral(" ") << QStringLiteral("Data: ") + stamp
          << QStringLiteral(" ") << QStringLiteral("Il dichiarante(firma)");
    return lines;
}

// Lowers the largest file this process may write, for the time of one action: a file that
// outgrows it fails half-way, as on a full disk.
class FileSizeLimit final {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // With the default action the signal would end the process; ignored, it lets the write
        // fail with EFBIG. It stays ignored after the object is gone.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // Only the soft limit changes. Keeping the hard one lets an unprivileged process raise the
        // soft limit again; asking for more than the hard limit fails and leaves ok() false.
        rlimit lowered = m_previous;
        lowered.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    // The limit holds for the whole process, so the object should live no longer than the action
    // under test.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_previous); }
    bool ok() const { return m_ok; }

private:
    rlimit m_previous{};
    bool m_ok = false;
};

// The marker keeps a file that cannot be opened apart from an empty one, which gives an empty
// array.
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Hidden and System also bring in dot files, device nodes and broken links, so leftovers of those
// kinds are listed too.
inline QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}


// The 43 lines of a screen declaration.
inline QStringList expectedScreen(Screen screen, const ScreenValues &v, const QString &stamp)
{
    const bool parallel = screen == Screen::Parallela;
    const QString rule(74, QLatin1Char('_'));
    // The table's heading lines have their bar after 14 characters. The value row pads by a fixed
    // count instead: a four-character gtot puts its bar after 15 for the parallel screen and after
    // 13 for the others.
    QStringList lines = heading(QStringLiteral("        DICHIARAZIONE DEL VALORE DI TRASMITTANZA TOTALE DI ENERGIA SOLARE"));
    lines << QStringLiteral("Tipo di schermatura:")
          << (parallel                        ? QStringLiteral("Schermatura verticale o parallela.")
                  : screen == Screen::Inclinata ? QStringLiteral("Schermatura obliqua.")
                                                : QStringLiteral("Schermatura orizzontale."))
          << QStringLiteral("Esposizione:") << (parallel ? QStringLiteral("non richiesto.") : v.esposizione)
          << QStringLiteral("Opacit\u00e0:") << v.opacita << QStringLiteral("Colore:")
          << (parallel ? v.colore : QStringLiteral("non richiesto")) << QStringLiteral("Posizione:")
          << (parallel ? v.posizione : QStringLiteral("Esterna")) << QStringLiteral(" ")
          << QStringLiteral("Controllo degli apporti solari \u2013 Trasmittanza totale di energia solare")
          << QStringLiteral(" ") << rule << QStringLiteral("Fattore di    |")
          << QStringLiteral("trasmissione  |            Tipo di vetro") << QStringLiteral("solare totale |") << rule
          << v.gtot + spaces(parallel ? 11 : 9) + QStringLiteral("| ") + v.vetro << rule
          << (parallel ? QStringLiteral("Metodo di calcolo utilizzato: Metodo semplificato (UNI EN ISO 52022-1)")
                       : QStringLiteral("Metodo di calcolo utilizzato: Metodo semplificato (UNI EN 14500)"));
    lines << QStringList(5, QStringLiteral(" ")) << QStringLiteral("Data: ") + stamp << QStringLiteral(" ")
          << QStringLiteral("Il fabbricante o rivenditore(firma e timbro)");
    return lines;
}

// A private node of the "full" device in dir, under name, so that a fault could never replace the
// system's /dev/full; /dev/full itself when the node cannot be made and we are not root (then
// /dev cannot be written anyway). Empty when neither is safe.
inline QString fullDevice(const QString &dir, const QString &name = QStringLiteral("full"))
{
    const QString device = dir + QLatin1Char('/') + name;
    // mknod replaces nothing: if the name already exists in dir it fails, and the fallback below
    // decides.
    if (mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 7)) == 0)
        return device;
    return geteuid() == 0 ? QString() : QStringLiteral("/dev/full");
}

inline bool isCharacterDevice(const QString &path)
{
    // stat follows links, so a link to a device counts as one; a missing path gives false.
    struct stat info {};
    return stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode);
}

} // namespace report_expected
