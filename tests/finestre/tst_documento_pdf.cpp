// The declaration reports as a document: the PDF's text and pages, the heading, the footer, and
// writing it whole or not at all; printing on a printer set up without its dialog.
#include "comuni/documento_finestra.h"
#include "documento.h"
#include "fixture.h"
#include "modalcatcher.h"
#include "report.h"
#include "pdf_testo.h"
#include "report_expected.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace report_expected;
using kelvaro::documento::Intestazione;
using kelvaro::documento::Report;

namespace {

// Both report builders take this fixed stamp, so a report's text comes out the same on each call.
// The tests rely on that: they build the text a second time and compare it with what was read back
// from the PDF.
const QString kStamp = QStringLiteral("15/07/2024 12:05:09");
// The default footer of scrivi, without its page number. The tests append " Pagina n di m"
// themselves, because the document adds that part while it paints the pages.
const QString kPie = QStringLiteral("Database: /dati/kelvaro/data.sqlite, SHA-256 0123456789ab");

QString testoRisparmio()
{
    return savingReport(sampleSaving(), kStamp);
}

// The screen kind is the one thing that varies here; glass, colour, position and exposure stay the
// same for the three kinds. The glass description ends in an accented letter, so a font or
// encoding that lost non-ASCII text would show up in the line comparison.
QString testoSchermo(Screen screen)
{
    ScreenValues v;
    v.opacita = QStringLiteral("Opaco");
    v.gtot = QStringLiteral("0.05");
    v.vetro = QStringLiteral("Vetro doppio chiaro con rivestimento a bassa emissività");
    v.colore = QStringLiteral("bianco");
    v.posizione = QStringLiteral("Esterna");
    v.esposizione = QStringLiteral("SUD");
    return screenReport(screen, v, kStamp);
}

// A heading with its five fields filled. The values are given by position, in the order of the
// heading lines the tests expect: Edificio, Indirizzo, Committente, Tecnico, Superficie.
// Reordering the members of Intestazione would silently swap values here, since they are all
// strings.
const Intestazione kAurora{QStringLiteral("Condominio Aurora"), QStringLiteral("Via Roma 12, 20121 Milano"),
                           QStringLiteral("Anna Bianchi"), QStringLiteral("Ing. Marco Rossi"),
                           QStringLiteral("Finestra soggiorno sud")};

// Writes the reports to one fixed file name inside dir, so a second call with the same dir has the
// same target. A failure is logged and the path is still returned: the helper cannot stop the test
// itself, and the page checks of the caller then fail with the reason already in the log.
QString scrivi(const QTemporaryDir &dir, const QList<Report> &reports, const QString &pie = kPie)
{
    const QString path = dir.filePath(QStringLiteral("dichiarazione.pdf"));
    const auto failure = kelvaro::documento::scriviPdf(path, reports, pie, QStringLiteral("Prova"));
    if (failure)
        qWarning("scriviPdf: %s", qPrintable(*failure));
    return path;
}

} // namespace

// QTest columns store their values through QMetaType, so the optional heading needs this before
// addColumn and QFETCH can use it. The macro specialises a Qt template and so has to stay at
// global scope, after the anonymous namespace and ahead of the class that uses it.
Q_DECLARE_METATYPE(std::optional<Intestazione>)

class TestDocumentoPdf final : public QObject {
    Q_OBJECT

private slots:
    // The C locale writes numbers with a decimal point, so text formatted through the default
    // locale does not depend on the machine running the tests.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Five rows: the saving report with and without a heading, and the three screen kinds with the
    // heading on the inclined one. Both branches of the heading check below therefore run for both
    // report builders.
    void every_report_line_and_the_heading_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<std::optional<Intestazione>>("intestazione");
        QTest::newRow("saving report") << testoRisparmio() << std::optional<Intestazione>();
        QTest::newRow("saving report with its heading") << testoRisparmio() << std::optional(kAurora);
        QTest::newRow("parallel screen") << testoSchermo(Screen::Parallela) << std::optional<Intestazione>();
        QTest::newRow("inclined screen with its heading") << testoSchermo(Screen::Inclinata) << std::optional(kAurora);
        QTest::newRow("horizontal screen") << testoSchermo(Screen::Orizzontale) << std::optional<Intestazione>();
    }
    void every_report_line_and_the_heading()
    {
        QFETCH(QString, testo);
        QFETCH(std::optional<Intestazione>, intestazione);
        QTemporaryDir dir;
        // The inner braces build one Report from text and optional heading, the outer ones the
        // list holding it.
        const QString path = scrivi(dir, {{testo, intestazione}});

        const QList<QStringList> pagine = pdf_testo::pagine(path);
        // The whole report has to fit one page even when the five heading lines stand above it.
        QCOMPARE(pagine.size(), 1);
        const QStringList &pagina = pagine.first();
        const QStringList report = pdf_testo::righeReport(testo);
        // The length is pinned before the search, so a report that lost lines in the builder
        // cannot pass by matching its own shortened text.
        QCOMPARE(report.size(), 43);
        // The 43 lines in a row, each with its spaces where the text file has them.
        const qsizetype inizio = pdf_testo::posizioneReport(pagina, report);
        // A negative position means the run of lines was not found; the page as read is then
        // printed, which shows the line that differs.
        QVERIFY2(inizio >= 0, qPrintable(pagina.join(QLatin1Char('\n'))));

        const QStringList semplici = pdf_testo::righeSemplici(path).value(0);
        if (intestazione) {
            // The parentheses around the list are needed: the preprocessor does not treat braces
            // as grouping, so the commas inside would otherwise split it into extra macro
            // arguments.
            QCOMPARE(semplici.mid(0, 5), (QStringList{QStringLiteral("Edificio: Condominio Aurora"),
                                                      QStringLiteral("Indirizzo: Via Roma 12, 20121 Milano"),
                                                      QStringLiteral("Committente: Anna Bianchi"),
                                                      QStringLiteral("Tecnico: Ing. Marco Rossi"),
                                                      QStringLiteral("Superficie: Finestra soggiorno sud")}));
            // Indexes 0 to 4 are the heading, so the first line of the report must be at 5, or at
            // 0 when there is no heading. This also shows that nothing else is printed between the
            // two.
            QCOMPARE(semplici.value(5), QStringLiteral("ORVIDA-KTRV-BLM-NOX"));
        } else {
            QCOMPARE(semplici.value(0), QStringLiteral("ORVIDA-KTRV-BLM-NOX"));
        }
        QCOMPARE(semplici.last(), kPie + QStringLiteral(" Pagina 1 di 1"));
        // A4, portrait, every page.
        const QByteArray bytes = readAll(path);
        // The two counts work together: one box of A4 portrait size, and one box in all, so no
        // page of another size can be hiding in the file.
        QCOMPARE(bytes.count("/MediaBox [0 0 595.000000 842.000000]"), 1);
        QCOMPARE(bytes.count("/MediaBox"), 1);
        // Every word at its row and column, the empty lines included.
        const auto parole = pdf_testo::parole(path);
        // The column value is taken from the words of this same PDF, not from a constant, so the
        // check follows the font size the document chose. An empty answer means that nothing is
        // out of place; otherwise the text is shown as the failure message.
        const QString fuoriPosto = pdf_testo::verificaPosizioni(parole, 1, testo, pdf_testo::colonna(parole));
        QVERIFY2(fuoriPosto.isEmpty(), qPrintable(fuoriPosto));
    }

    // Covers the two ways a field can be empty: indirizzo and committente are never set, tecnico
    // holds blanks alone. Had the blank one been printed, a "Tecnico:" line would come before
    // Superficie or the report title and shift the three lines compared here.
    void heading_leaves_out_empty_fields()
    {
        QTemporaryDir dir;
        Intestazione parziale;
        parziale.edificio = QStringLiteral("Scuola Verdi");
        parziale.superficie = QStringLiteral("Lucernario");
        parziale.tecnico = QStringLiteral("   ");
        const QString path = scrivi(dir, {{testoRisparmio(), parziale}});
        const QStringList semplici = pdf_testo::righeSemplici(path).value(0);
        QCOMPARE(semplici.mid(0, 3),
                 (QStringList{QStringLiteral("Edificio: Scuola Verdi"), QStringLiteral("Superficie: Lucernario"),
                              QStringLiteral("ORVIDA-KTRV-BLM-NOX")}));
    }

    // The whole building: every report on a page of its own, numbered across the document.
    void several_reports_in_one_document()
    {
        QTemporaryDir dir;
        Intestazione nord = kAurora;
        nord.superficie = QStringLiteral("Finestra camera ovest");
        // The report in the middle has no heading, which shows that the heading of the first page
        // is not carried over to the next report.
        const QList<Report> reports{
            {testoRisparmio(), kAurora}, {testoSchermo(Screen::Orizzontale), std::nullopt}, {testoRisparmio(), nord}};
        const QString path = scrivi(dir, reports);
        const QList<QStringList> pagine = pdf_testo::pagine(path);
        const QList<QStringList> semplici = pdf_testo::righeSemplici(path);
        QCOMPARE(pagine.size(), 3);
        QCOMPARE(semplici.size(), 3);
        for (int n = 0; n < 3; ++n) {
            QVERIFY2(pdf_testo::posizioneReport(pagine[n], pdf_testo::righeReport(reports[n].testo)) >= 0,
                     qPrintable(QStringLiteral("page %1").arg(n + 1)));
            // The total counts the pages of the whole document, not of one report: n = 1 expects "
            // Pagina 2 di 3".
            QCOMPARE(semplici[n].last(), kPie + QStringLiteral(" Pagina %1 di 3").arg(n + 1));
        }
        QCOMPARE(semplici[0].value(4), QStringLiteral("Superficie: Finestra soggiorno sud"));
        QCOMPARE(semplici[1].value(0), QStringLiteral("ORVIDA-KTRV-BLM-NOX"));
        QCOMPARE(semplici[2].value(4), QStringLiteral("Superficie: Finestra camera ovest"));
    }

    // A report longer than a page goes on over the next ones, with its heading on each, and no
    // line is lost or repeated.
    void long_report_flows_onto_more_pages()
    {
        QString testo;
        QStringList attese;
        for (int i = 1; i <= 150; ++i) {
            // Padded with zeros to three digits, from "riga 001" to "riga 150", so the lines are
            // all different and equally long. A lost, repeated or swapped line then changes the
            // list compared at the end.
            attese << QStringLiteral("riga %1").arg(i, 3, 10, QLatin1Char('0'));
            testo += attese.last() + QLatin1Char('\n');
        }
        QTemporaryDir dir;
        // A short report without a heading follows the long one, to show that it starts a new page
        // instead of filling the space left under the last "riga" lines.
        const QString path = scrivi(dir, {{testo, kAurora}, {testoRisparmio(), {}}});
        const QList<QStringList> pagine = pdf_testo::righeSemplici(path);
        // At least three pages for the 150 lines and one for the saving report. The exact number
        // depends on the font and the margins, so it is not fixed here.
        QVERIFY(pagine.size() >= 4);
        QStringList lette;
        for (int n = 0; n < pagine.size(); ++n) {
            for (const QString &riga : pagine[n])
                if (riga.startsWith(QStringLiteral("riga ")))
                    lette << riga;
            // With four pages, n = 0 to 2 must open with the heading and n = 3 with the report
            // title, since the last page belongs to the report without a heading.
            QCOMPARE(pagine[n].first(), n + 1 < pagine.size() ? QStringLiteral("Edificio: Condominio Aurora")
                                                              : QStringLiteral("ORVIDA-KTRV-BLM-NOX"));
            QCOMPARE(pagine[n].last(), kPie + QStringLiteral(" Pagina %1 di %2").arg(n + 1).arg(pagine.size()));
        }
        QCOMPARE(lette, attese);
        QVERIFY(pdf_testo::posizioneReport(pdf_testo::pagine(path).last(), pdf_testo::righeReport(testoRisparmio()))
                >= 0);
    }

    // A line wider than the page is never cut nor wrapped: the font of the document gets smaller.
    void wide_line_stays_whole_on_the_page()
    {
        // 130 characters in two words, 70 and 59 with a space between. The first word gives the
        // left edge of the line and the second its right edge.
        const QString larga = QString(70, QLatin1Char('A')) + QStringLiteral(" ") + QString(59, QLatin1Char('B'));
        QString testo = testoRisparmio();
        // Inserted as a line of its own after the one ending in "Quenvale". Were that text not in
        // the report, nothing would be inserted and the search for the two words would fail below.
        testo.replace(QStringLiteral("Quenvale\n"), QStringLiteral("Quenvale\n") + larga + QLatin1Char('\n'));
        QTemporaryDir dir;
        const QString path = scrivi(dir, {{testo, std::nullopt}});

        const auto parole = pdf_testo::parole(path);
        // Returns an iterator into parole, or its end when the word is missing. A word cut or
        // wrapped no longer equals the full run of letters and counts as missing, so the three
        // results must be checked before they are dereferenced.
        const auto trova = [&](const QString &testoParola) {
            return std::find_if(parole.cbegin(), parole.cend(),
                                [&](const pdf_testo::Parola &p) { return p.testo == testoParola; });
        };
        const auto a = trova(QString(70, QLatin1Char('A')));
        const auto b = trova(QString(59, QLatin1Char('B')));
        const auto orvida = trova(QStringLiteral("ORVIDA-KTRV-BLM-NOX"));
        QVERIFY(a != parole.cend() && b != parole.cend() && orvida != parole.cend());
        // Both on the same line, inside the A4 width less the right margin (20 mm).
        QCOMPARE(a->yMin, b->yMin);
        // 595.28 - 56.69 + 0.5 = 539.09 points, the last term being a tolerance for rounding in
        // the positions read back.
        QVERIFY2(b->xMax <= 595.28 - 56.69 + 0.5, qPrintable(QString::number(b->xMax)));
        // The wide line starts at the same left edge as the report title, so it was not made to
        // fit by moving it into the left margin.
        QCOMPARE(a->xMin, orvida->xMin);
        // Still one page, every line whole.
        const double colonna = (b->xMax - a->xMin) / larga.size();
        const QList<QStringList> pagine = pdf_testo::pagine(path, colonna);
        QCOMPARE(pagine.size(), 1);
        QVERIFY(pdf_testo::posizioneReport(pagine.first(), pdf_testo::righeReport(testo)) >= 0);
    }

    void footer_is_shortened_in_the_middle_only_when_it_cannot_fit()
    {
        QTemporaryDir dir;
        // 345 characters, nearly all of them one run of x in the middle. That makes it visible
        // where the text was cut, with the start and the hash at the end still readable.
        const QString lungo = QStringLiteral("Database: /") + QString(300, QLatin1Char('x'))
                              + QStringLiteral("/data.sqlite, SHA-256 0123456789ab");
        const QString pie =
            pdf_testo::righeSemplici(scrivi(dir, {{testoRisparmio(), std::nullopt}}, lungo)).value(0).last();
        QVERIFY2(pie.startsWith(QStringLiteral("Database: /xxx")), qPrintable(pie));
        QVERIFY2(pie.endsWith(QStringLiteral("SHA-256 0123456789ab Pagina 1 di 1")), qPrintable(pie));
        QVERIFY2(pie.contains(QStringLiteral("x…x")), qPrintable(pie));
        // The footer read back also holds the 14 characters of " Pagina 1 di 1", so passing means
        // that at least 15 characters of the text were dropped.
        QVERIFY(pie.size() < lungo.size());
    }

    void a_failed_write_leaves_the_earlier_file_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("diskFull");
        // The two rows fail at different moments: the first while the data is being written over
        // an existing report.pdf, the second when the target cannot be opened, because its folder
        // is never created. The earlier file must survive both.
        QTest::newRow("disk full half-way over an earlier document") << "report.pdf" << true;
        QTest::newRow("removed folder") << "removed/report.pdf" << false;
    }
    void a_failed_write_leaves_the_earlier_file()
    {
        QFETCH(QString, target);
        QFETCH(bool, diskFull);
        QTemporaryDir dir;
        const QByteArray earlier = "%PDF-1.4 the document handed over last week";
        writeBytes(dir.filePath(QStringLiteral("report.pdf")), earlier);
        // Listing the folder before and after reveals a temporary file left behind by the failed
        // write, which comparing report.pdf alone would miss.
        const QStringList before = entries(dir.path());

        std::optional<QString> failure;
        {
            // The inner block destroys the limit as soon as the write has returned, before the
            // test goes on to its checks. The optional keeps the limit out of the row that does
            // not need it.
            std::optional<FileSizeLimit> limit;
            if (diskFull) {
                limit.emplace(2000);
                QVERIFY(limit->ok());
            }
            failure = kelvaro::documento::scriviPdf(dir.filePath(target), {{testoRisparmio(), kAurora}}, kPie,
                                                    QStringLiteral("Prova"));
        }
        // A value means failure, so it must be present, and it must carry a message that can be
        // shown to the user.
        QVERIFY(failure);
        QVERIFY(!failure->isEmpty());
        QCOMPARE(entries(dir.path()), before);
        QCOMPARE(readAll(dir.filePath(QStringLiteral("report.pdf"))), earlier);
    }

    void nothing_to_write_is_refused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vuoto.pdf"));
        // For an empty list of reports a failure is the expected answer, so here QVERIFY asks for
        // a value in the optional. The next check makes sure that no empty file was created on the
        // way.
        QVERIFY(kelvaro::documento::scriviPdf(path, {}, kPie, QString()));
        QVERIFY(!QFile::exists(path));
    }

    // Printing paints the same pages on the printer chosen; here a printer that writes a PDF file.
    // The footer names the database of the working directory by its SHA-256.
    void printing_paints_the_document_with_the_database_footer()
    {
        FixtureDir fixture;
        fixture.writeDatabase(
            QStringLiteral("CREATE TABLE Provincie (PROV TEXT); INSERT INTO Provincie VALUES ('MI');"));
        // Hashed after the database has been written, because the footer is expected to show the
        // digest of the file as it is at printing time. The comparison below takes the first 12
        // hex digits.
        const QByteArray hash = QCryptographicHash::hash(fixture.databaseBytes(), QCryptographicHash::Sha256).toHex();

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stampa.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // stampa_su is handed a printer that is already set up, so the page layout has to be
        // applied here first.
        kelvaro::documento::impostaPagina(printer);
        QWidget owner;
        // Must exist before stampa_su runs, so that a message box raised while printing is
        // recorded and fails the test.
        ModalCatcher catcher;
        // Filled by position: the title is the third member and the list of reports the fourth,
        // with the other strings left empty.
        const DocumentoReport documento{QString(),
                                        QString(),
                                        QStringLiteral("Prova"),
                                        {{testoRisparmio(), kAurora}, {testoSchermo(Screen::Parallela), std::nullopt}},
                                        QString()};
        QVERIFY(stampa_su(&owner, printer, documento));
        QVERIFY(catcher.boxes().isEmpty());

        const QList<QStringList> pagine = pdf_testo::pagine(path);
        const QList<QStringList> semplici = pdf_testo::righeSemplici(path);
        QCOMPARE(pagine.size(), 2);
        // The form of arg with two values replaces both markers in one pass, so a percent sign
        // followed by a digit in the folder path is not taken for a marker.
        const QString pie = QStringLiteral("Database: %1, SHA-256 %2")
                                .arg(QFileInfo(fixture.filePath(QStringLiteral("data.sqlite"))).absoluteFilePath(),
                                     QString::fromLatin1(hash.left(12)));
        for (int n = 0; n < 2; ++n) {
            QVERIFY(pdf_testo::posizioneReport(pagine[n], pdf_testo::righeReport(documento.reports[n].testo)) >= 0);
            QCOMPARE(semplici.value(n).last(), pie + QStringLiteral(" Pagina %1 di 2").arg(n + 1));
        }
        QCOMPARE(semplici[0].value(2), QStringLiteral("Committente: Anna Bianchi"));
    }
};

int main(int argc, char **argv)
{
    // Widgets, fonts and the printer need a running application object, so it is created before
    // the test object and outlives it.
    QApplication app(argc, argv);
    TestDocumentoPdf test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_documento_pdf.moc"
