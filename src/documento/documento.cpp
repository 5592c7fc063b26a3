/*
 * Splits report texts into lines, spreads them over numbered pages and paints them on a paged
 * device with an optional heading and a footer. The layout is worked out first, and the drawing
 * then repeats the same measurements, so code that measures and code that paints must change
 * together. Page layout and resolution have to be set beforehand, because the page area is read
 * once, in device pixels. The PDF functions run the same painting into memory, and the disk is
 * reached only when the whole document exists.
 */
#include "documento.h"

#include "kelvaro_version.h"
#include "reportfile.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace kelvaro::documento {

namespace {

constexpr double kCorpoPunti = 10.0;  // the report lines: 80 columns fit the A4 width
constexpr double kTestataPunti = 9.5; // the heading
constexpr double kPiePunti = 7.5;     // the footer
constexpr double kPieMinimoPunti = 6.0;

QFont carattere(const QString &famiglia, QFontDatabase::SystemFont ripiego, double punti)
{
    QFont font = QFontDatabase::families().contains(famiglia) ? QFont(famiglia) : QFontDatabase::systemFont(ripiego);
    if (ripiego == QFontDatabase::FixedFont)
        font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(punti);
    // Text as typed: no kerning, and no ligature that would turn "fi" into one glyph and the
    // PDF's text into something else than the report's.
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferNoShaping);
    // The font's own advances, not ones rounded to the device's pixels: the columns of a line
    // fall where the text file puts them at any resolution.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Drops the one empty piece that a final newline leaves: "a\nb\n" gives a and b, while "a\n\n"
// keeps its blank second line. An empty text gives no lines at all.
QStringList righe(const QString &testo)
{
    if (testo.isEmpty())
        return {};
    QStringList lines = testo.split(QLatin1Char('\n'));
    if (testo.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

struct CampoTestata {
    QString etichetta;
    QString valore;
};

// A field holding only blanks counts as empty. Measuring and painting both call this, so they
// agree on which rows exist.
QList<CampoTestata> campi(const std::optional<Intestazione> &t)
{
    QList<CampoTestata> out;
    if (!t)
        return out;
    const CampoTestata tutti[] = {{QStringLiteral("Edificio:"), t->edificio},
                                  {QStringLiteral("Indirizzo:"), t->indirizzo},
                                  {QStringLiteral("Committente:"), t->committente},
                                  {QStringLiteral("Tecnico:"), t->tecnico},
                                  {QStringLiteral("Superficie:"), t->superficie}};
    for (const CampoTestata &c : tutti)
        if (!c.valore.trimmed().isEmpty())
            out.append(c);
    return out;
}

// One page of the document: which report, and which of its lines.
struct Pagina {
    int report = 0;
    // An index into the report's lines, with quante counted from it; quante is 0 on the page of an
    // empty report.
    qsizetype prima = 0;
    qsizetype quante = 0;
};

class Impaginatore {
public:
    // Keeps references to the device and the reports, which must outlive it. m_righe has to be
    // filled before adattaCorpo looks for the widest line, and it stays in step with m_reports,
    // index for index.
    Impaginatore(QPagedPaintDevice &device, const QList<Report> &reports, const QString &piePagina)
        : m_device(device), m_reports(reports), m_piePagina(piePagina),
          m_area(0.0, 0.0, device.width(), device.height()),
          m_mono(carattere(QStringLiteral("DejaVu Sans Mono"), QFontDatabase::FixedFont, kCorpoPunti)),
          m_testata(carattere(QStringLiteral("DejaVu Sans"), QFontDatabase::GeneralFont, kTestataPunti)),
          m_pie(carattere(QStringLiteral("DejaVu Sans"), QFontDatabase::GeneralFont, kPiePunti))
    {
        for (const Report &r : reports)
            m_righe.append(righe(r.testo));
        adattaCorpo();
        m_grassetto = m_testata;
        m_grassetto.setBold(true);
        adattaPie();
    }

    std::optional<QString> dipingi()
    {
        // The pages are all listed before the painter opens, since each footer shows the total.
        const QList<Pagina> pagine = impagina();
        QPainter painter;
        if (!painter.begin(&m_device))
            return QStringLiteral("il dispositivo di stampa non si apre");
        for (qsizetype n = 0; n < pagine.size(); ++n) {
            // Opening the painter already provides the first page, so a new one is asked for only
            // from the second on.
            if (n > 0 && !m_device.newPage()) {
                painter.end();
                return QStringLiteral("impossibile aggiungere una pagina");
            }
            dipingiPagina(painter, pagine[n], int(n + 1), int(pagine.size()));
        }
        if (!painter.end())
            return QStringLiteral("impossibile completare il documento");
        return std::nullopt;
    }

private:
    QFontMetricsF metriche(const QFont &font) const { return QFontMetricsF(font, &m_device); }

    // The widest line sets the size of the report font for the whole document.
    void adattaCorpo()
    {
        const QFontMetricsF fm = metriche(m_mono);
        qreal larghezza = 0.0;
        for (const QStringList &lines : std::as_const(m_righe))
            for (const QString &line : lines)
                larghezza = std::max(larghezza, fm.horizontalAdvance(line));
        // Shrinks but never enlarges. A widest line of 5000 in an area of 4000 turns 10 points
        // into 10 × 4000 / 5000 × 0.995 = 7.96; the last factor leaves a little room in case the
        // advances do not scale exactly.
        if (larghezza > m_area.width())
            m_mono.setPointSizeF(m_mono.pointSizeF() * m_area.width() / larghezza * 0.995);
    }

    qreal larghezzaNumero() const { return metriche(m_pie).horizontalAdvance(QStringLiteral("Pagina 999 di 999")); }

    void adattaPie()
    {
        // Steps down from 7.5 by half points and stops at 6.0 even if the text is still too wide;
        // dipingiPagina then elides its middle. The page number is measured again at each step
        // because it shrinks too.
        while (m_pie.pointSizeF() > kPieMinimoPunti
               && metriche(m_pie).horizontalAdvance(m_piePagina) > m_area.width() - larghezzaNumero() * 1.2)
            m_pie.setPointSizeF(m_pie.pointSizeF() - 0.5);
    }

    qreal colonnaValori() const
    {
        const QFontMetricsF fm = metriche(m_grassetto);
        // This is the longest label in campi, measured in the bold font the labels are drawn in. A
        // longer label added there needs this sample changed, or it would not fit its column.
        return fm.horizontalAdvance(QStringLiteral("Committente:")) + fm.horizontalAdvance(QLatin1Char(' ')) * 2;
    }

    QRectF rettangoloValore(const QString &valore) const
    {
        // The huge height leaves the width as the only limit, so the result tells how tall the
        // wrapped value becomes. The flags must match those of the drawText call in dipingiPagina,
        // or the text could break differently from what was measured.
        const qreal x = colonnaValori();
        return metriche(m_testata).boundingRect(QRectF(x, 0.0, m_area.width() - x, 1e9),
                                                Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, valore);
    }

    qreal altezzaTestata(int report) const
    {
        const QList<CampoTestata> c = campi(m_reports[report].intestazione);
        if (c.isEmpty())
            return 0.0;
        const qreal riga = metriche(m_testata).lineSpacing();
        qreal h = 0.0;
        // Three values that fit on one line each take three lines, plus one for the rule: four in
        // all. dipingiPagina moves y down by the same amounts.
        for (const CampoTestata &campo : c)
            h += std::max(riga, rettangoloValore(campo.valore).height());
        return h + riga; // the rule below it, with space on both sides
    }

    qreal altezzaPie() const { return metriche(m_pie).lineSpacing() * 2.0; }

    QList<Pagina> impagina() const
    {
        QList<Pagina> pagine;
        const qreal riga = metriche(m_mono).lineSpacing();
        for (int r = 0; r < m_reports.size(); ++r) {
            // The heading is repeated on each page of its report, so its height is always taken
            // off.
            const qreal spazio = m_area.height() - altezzaPie() - altezzaTestata(r);
            // At least one line per page: a heading that fills the page would otherwise give zero
            // or less, and the loop below would never end.
            const qsizetype perPagina = std::max<qsizetype>(1, qsizetype(std::floor(spazio / riga)));
            const qsizetype totale = m_righe[r].size();
            qsizetype prima = 0;
            // The body runs once even for a report without lines, which still gets its page. With
            // 130 lines and 60 per page the pages start at 0, 60 and 120, the last holding 10
            // lines.
            do {
                const qsizetype quante = std::min(perPagina, totale - prima);
                pagine.append({r, prima, quante});
                prima += quante;
            } while (prima < totale);
        }
        return pagine;
    }

    void dipingiPagina(QPainter &painter, const Pagina &pagina, int numero, int pagine)
    {
        painter.setPen(Qt::black);
        qreal y = 0.0;

        const QList<CampoTestata> c = campi(m_reports[pagina.report].intestazione);
        if (!c.isEmpty()) {
            const qreal riga = metriche(m_testata).lineSpacing();
            for (const CampoTestata &campo : c) {
                painter.setFont(m_grassetto);
                painter.drawText(QRectF(0.0, y, colonnaValori(), riga), Qt::AlignLeft | Qt::AlignTop, campo.etichetta);
                painter.setFont(m_testata);
                QRectF valore = rettangoloValore(campo.valore);
                valore.moveTop(y);
                painter.drawText(valore, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, campo.valore);
                y += std::max(riga, valore.height());
            }
            linea(painter, y + riga / 2.0);
            y += riga;
        }

        painter.setFont(m_mono);
        const QFontMetricsF fm = metriche(m_mono);
        const QStringList &lines = m_righe[pagina.report];
        for (qsizetype i = 0; i < pagina.quante; ++i) {
            // The point given to drawText lies on the baseline, so the ascent is added to keep the
            // top of the line at y.
            painter.drawText(QPointF(0.0, y + fm.ascent()), lines[pagina.prima + i]);
            y += fm.lineSpacing();
        }

        const QFontMetricsF fp = metriche(m_pie);
        const qreal base = m_area.height() - fp.descent();
        linea(painter, base - fp.ascent() - fp.lineSpacing() / 2.0);
        painter.setFont(m_pie);
        const QString numeroPagina = QStringLiteral("Pagina %1 di %2").arg(numero).arg(pagine);
        const qreal larghezzaPagina = fp.horizontalAdvance(numeroPagina);
        const qreal spazioPie = m_area.width() - larghezzaNumero() * 1.2;
        painter.drawText(QPointF(0.0, base), fp.elidedText(m_piePagina, Qt::ElideMiddle, spazioPie));
        painter.drawText(QPointF(m_area.width() - larghezzaPagina, base), numeroPagina);
    }

    void linea(QPainter &painter, qreal y)
    {
        QPen pen(QColor(0x80, 0x80, 0x80));
        // At 600 dots per inch this is 600 × 0.2 / 25.4, about 4.7 pixels.
        pen.setWidthF(m_device.logicalDpiY() * 0.2 / 25.4); // 0.2 mm
        painter.setPen(pen);
        painter.drawLine(QPointF(0.0, y), QPointF(m_area.width(), y));
        painter.setPen(Qt::black);
    }

    QPagedPaintDevice &m_device;
    const QList<Report> &m_reports;
    QString m_piePagina;
    QRectF m_area;
    QList<QStringList> m_righe;
    QFont m_mono;
    QFont m_testata;
    QFont m_grassetto;
    QFont m_pie;
};

std::optional<QString> senzaApplicazione()
{
    // Fonts need the Gui application: without it Qt would stop the program.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QStringLiteral("manca l'applicazione grafica (QGuiApplication) per i caratteri del documento");
    return std::nullopt;
}

} // namespace

void impostaPagina(QPagedPaintDevice &device)
{
    // Leaves 170 × 270 mm of the sheet for heading, lines and footer.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20.0, 15.0, 20.0, 12.0),
                                     QPageLayout::Millimeter));
}

std::optional<QString> dipingi(QPagedPaintDevice &device, const QList<Report> &reports, const QString &piePagina)
{
    if (auto manca = senzaApplicazione())
        return manca;
    if (reports.isEmpty())
        return QStringLiteral("nessun report da stampare");
    Impaginatore impaginatore(device, reports, piePagina);
    return impaginatore.dipingi();
}

Result<QByteArray> pdf(const QList<Report> &reports, const QString &piePagina, const QString &titolo)
{
    if (auto manca = senzaApplicazione())
        return makeError(ErrorKind::Unexpected, *manca);
    QByteArray bytes;
    {
        // The inner block ends the life of the writer, then of the buffer that fills bytes, before
        // bytes is returned.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(titolo);
        writer.setCreator(QStringLiteral(KELVARO_NAME_AND_VERSION));
        writer.setResolution(600);
        impostaPagina(writer);
        if (auto failure = dipingi(writer, reports, piePagina))
            return makeError(ErrorKind::Unexpected, *failure);
    }
    return bytes;
}

std::optional<QString> scriviPdf(const QString &path, const QList<Report> &reports, const QString &piePagina,
                                 const QString &titolo)
{
    const auto bytes = pdf(reports, piePagina, titolo);
    if (!bytes)
        return bytes.error().detail;
    return writeFileWhole(path, *bytes, false);
}

} // namespace kelvaro::documento
