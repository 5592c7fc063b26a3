// The manual (F1 and "Guida di Kelvaro") and the About box ("Informazioni su Kelvaro"), with the
// identity of the database in use.
#include "comuni/browser.h"
#include "comuni/resources.h"
#include "finestra/guida.h"
#include "finestra/widget.h"
#include "fixture.h"
#include "form_support.h"
#include "modalcatcher.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

namespace {

// Returns the first visible manual among the application's top-level windows, or null. One that
// was closed but still exists is skipped.
FinestraGuida *guidaAperta()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *guida = qobject_cast<FinestraGuida *>(w); guida && guida->isVisible())
            return guida;
    return nullptr;
}

// The names of every picture the document shows.
QStringList immagini(const QTextDocument &document)
{
    QStringList nomi;
    // A document is walked block by block, and each block run by run of equal format; a picture is
    // a run with an image format. Names come in document order, repeats included.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextFragment fragment = it.fragment(); fragment.charFormat().isImageFormat())
                nomi << fragment.charFormat().toImageFormat().name();
    return nomi;
}

// Lists the targets of the document's links by the same walk as immagini. A link whose text
// changes format midway is several runs, so its target can appear more than once.
QStringList collegamenti(const QTextDocument &document)
{
    QStringList link;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat format = it.fragment().charFormat(); format.isAnchor())
                link << format.anchorHref();
    // An anchor that only marks a jump target has no href and adds an empty string. The callers
    // check real targets, so these are dropped.
    link.removeAll(QString());
    return link;
}

// What the About box showed, copied out while it was open, since it is already dismissed when the
// tests look. The defaults stand if the handler did not run: nothing opened, no labels, no
// sources.
struct Informazioni {
    bool aperto = false;
    bool modale = false;
    // Text by object name, for the labels whose name starts with label_. A missing key tells that
    // the label does not exist, which an empty text would not.
    QMap<QString, QString> etichette;
    QString fonti;
    QString sorgente;
    QString dopoIlCollegamento;
};

// Opens the About box through its menu action, reads it from inside the handler and dismisses it.
// The handler writes into visto by reference, so it must have run before this function returns.
Informazioni apriInformazioni(Widget &window)
{
    Informazioni visto;
    ModalCatcher catcher;
    catcher.handleDialog([&visto](QWidget *w) {
        // Stored instead of verified here: QVERIFY would leave only the lambda, before the
        // reject() that closes the box.
        visto.aperto = w->objectName() == QLatin1String("DialogoInformazioni");
        visto.modale = w->isModal();
        for (QLabel *label : w->findChildren<QLabel *>())
            if (label->objectName().startsWith(QLatin1String("label_")))
                visto.etichette.insert(label->objectName(), label->text());
        if (auto *fonti = w->findChild<BrowserRisorse *>(QStringLiteral("textBrowser_Fonti"))) {
            visto.fonti = fonti->toPlainText();
            visto.sorgente = fonti->source().toString();
            // The link to the shading tables' own description is followed inside the program.
            for (const QString &href : collegamenti(*fonti->document()))
                if (href.endsWith(QLatin1String("SOURCES-ombreggiatura.md"))) {
                    // Emitting the signal stands for a click without having to find the link on
                    // screen. Only the first match is followed, as the browser may now show
                    // another document.
                    emit fonti->anchorClicked(QUrl(href));
                    visto.dopoIlCollegamento = fonti->source().toString();
                    break;
                }
        }
        qobject_cast<QDialog *>(w)->reject();
    });
    window.findChild<QAction *>(QStringLiteral("action_Informazioni"))->trigger();
    return visto;
}

} // namespace

// Qt Test runs the private slots as tests, apart from initTestCase, which comes before them, and
// cleanup, which follows each one. The tests share no members.
class TestGuidaInformazioni final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void cleanup()
    {
        // Runs after a failed test too, so that a manual left open does not stay among the
        // top-level widgets of the next test.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<FinestraGuida *>(w))
                w->close();
    }

    // F1 on the main window opens the manual beside it; the form stays usable.
    void f1_opens_the_manual()
    {
        FixtureDir dir;
        dir.writeDatabase(form_test::listsSql());
        ModalCatcher catcher;
        Widget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_F1);
        FinestraGuida *guida = guidaAperta();
        QVERIFY(guida);
        QCOMPARE(guida->windowTitle(), QStringLiteral("Guida di Kelvaro"));
        QVERIFY(!guida->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(catcher.boxes().isEmpty());
        QCOMPARE(guida->browser()->source(), QUrl(QStringLiteral("qrc:/Kelvaroguida/guida.html")));
        const QString testo = guida->browser()->toPlainText();
        for (const char *capitolo :
             {"Che cosa significa il risultato", "Aggetti e ostruzioni: come misurare i cateti", "I limiti del metodo",
              "che cosa è pubblicato e che cosa è derivato", "Usare le proprie tabelle con licenza", "kelvaro-calcolo"})
            QVERIFY2(testo.contains(QString::fromUtf8(capitolo)), capitolo);

        // The form still answers while the manual is open.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClicks(window.findChild<QLineEdit *>(QStringLiteral("lineEdit_EER")), QStringLiteral("3"));
        QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("lineEdit_EER"))->text(), QStringLiteral("3"));

        // A second F1, and the menu entry, bring back the same window.
        QTest::keyClick(&window, Qt::Key_F1);
        window.findChild<QAction *>(QStringLiteral("action_Guida"))->trigger();
        // Hidden manuals are counted too, unlike in guidaAperta, so a second copy fails the test
        // even when it is not on screen.
        int aperte = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            aperte += qobject_cast<FinestraGuida *>(w) ? 1 : 0;
        QCOMPARE(aperte, 1);
    }

    void manual_shows_the_measuring_pictures()
    {
        FinestraGuida guida;
        const QStringList nomi = immagini(*guida.browser()->document());
        // Names are compared by their ending and as the page writes them, with %20 for a space.
        for (const char *atteso : {"aggetto%20orizzontale.jpg", "aggettoverticale.jpg", "ostruzione%20angolo.jpg",
                                   "angolo%20schermatura.gif"})
            QVERIFY2(std::any_of(nomi.cbegin(), nomi.cend(),
                                 [&](const QString &n) { return n.endsWith(QLatin1String(atteso)); }),
                     atteso);
        // Every picture of the page is tried here, in two steps: the browser must return data for
        // its name, and the data must decode as an image.
        for (const QString &nome : nomi) {
            const QVariant immagine = guida.browser()->loadResource(QTextDocument::ImageResource, QUrl(nome));
            QVERIFY2(immagine.isValid(), qPrintable(nome));
            QVERIFY2(!QImage::fromData(immagine.toByteArray()).isNull(), qPrintable(nome));
        }
    }

    // Every link of the manual leads to a place in it; nothing outside the program is opened.
    void manual_links_stay_inside_the_program()
    {
        FinestraGuida guida;
        BrowserRisorse *browser = guida.browser();
        const QStringList link = collegamenti(*browser->document());
        // Keeps the loop below from passing on an empty list.
        QVERIFY(link.size() >= 10);
        for (const QString &href : link)
            QVERIFY2(href.startsWith(QLatin1Char('#')), qPrintable(href));

        const QUrl indice = browser->source();
        // One address of each kind: a local file, a web page, a bare path and a resource path that
        // climbs upwards. After each click the browser must still stand at indice, and a direct
        // request for the address must yield an invalid value.
        for (const char *fuori : {"file:///etc/passwd", "https://example.org/", "/etc/hostname", "qrc:/../x"}) {
            emit browser->anchorClicked(QUrl(QString::fromLatin1(fuori)));
            QCOMPARE(browser->source(), indice);
            QVERIFY2(!browser->loadResource(QTextDocument::HtmlResource, QUrl(QString::fromLatin1(fuori))).isValid(),
                     fuori);
        }
        QVERIFY(!browser
                     ->loadResource(QTextDocument::ImageResource,
                                    QUrl(QStringLiteral("file:///usr/share/pixmaps/debian-logo.png")))
                     .isValid());
    }

    // The About box: version, licence, the data sources as data/SOURCES.md says, and which
    // database is in use, by a hash anyone can recompute.
    void about_names_the_database_in_use()
    {
        FixtureDir dir;
        dir.writeDatabase(form_test::listsSql());
        // Read before the window opens, to give the expected hash and size and, at the end, to
        // show that the file was not altered.
        const QByteArray bytes = dir.databaseBytes();
        const QString hash = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        Widget window;
        const Informazioni visto = apriInformazioni(window);

        QVERIFY(visto.aperto);
        QVERIFY(visto.modale);
        QVERIFY(visto.etichette.value(QStringLiteral("label_Versione")).contains(QStringLiteral("Kelvaro 3.01")));
        QVERIFY(
            visto.etichette.value(QStringLiteral("label_Versione")).contains(QStringLiteral("GPL-3.0 o successiva")));
        QCOMPARE(visto.etichette.value(QStringLiteral("label_DbSha256")), hash);
        QCOMPARE(visto.etichette.value(QStringLiteral("label_DbSha256Breve")), hash.left(12));
        QCOMPARE(visto.etichette.value(QStringLiteral("label_DbPercorso")),
                 QFileInfo(dir.filePath(QStringLiteral("data.sqlite"))).absoluteFilePath());
        QCOMPARE(visto.etichette.value(QStringLiteral("label_DbDimensione")),
                 QStringLiteral("%1 byte").arg(bytes.size()));
        QVERIFY(!visto.etichette.value(QStringLiteral("label_DbModifica")).isEmpty());
        QVERIFY(!visto.etichette.contains(QStringLiteral("label_DbErrore")));

        QCOMPARE(visto.sorgente, QStringLiteral("qrc:/Kelvarodati/SOURCES.md"));
        QFile sources(QStringLiteral(KELVARO_SOURCE_DIR "/data/SOURCES.md"));
        QVERIFY(sources.open(QIODevice::ReadOnly));
        const QString markdown = QString::fromUtf8(sources.readAll());
        QVERIFY(markdown.startsWith(QStringLiteral("# Where the reference data comes from")));
        // This is the plain text of the rendered page, so the "# " that opens the Markdown heading
        // is gone.
        QVERIFY(visto.fonti.startsWith(QStringLiteral("Where the reference data comes from")));
        for (const char *tabella : {"RadsolarePORIZZ", "TABFsh", "TABOSTR*", "RapportoProspetto6", "PVGIS"})
            QVERIFY2(visto.fonti.contains(QString::fromLatin1(tabella)), tabella);
        QCOMPARE(visto.dopoIlCollegamento, QStringLiteral("qrc:/Kelvarodati/SOURCES-ombreggiatura.md"));
        // The database was only read.
        QCOMPARE(dir.databaseBytes(), bytes);
        // No journal or other companion file may be left beside the database.
        QCOMPARE(dir.databaseFiles(), QStringList{QStringLiteral("data.sqlite")});
    }

    void about_says_when_there_is_no_database()
    {
        FixtureDir dir;
        // In place before the window is built, because the reports come from its constructor;
        // clear() then discards them.
        ModalCatcher startup;
        Widget window; // its lists report the missing file; the About box still opens
        startup.clear();
        const Informazioni visto = apriInformazioni(window);
        QVERIFY(visto.aperto);
        QCOMPARE(visto.etichette.value(QStringLiteral("label_DbErrore")),
                 QStringLiteral("Il database 'data.sqlite' non esiste."));
        QVERIFY(!visto.etichette.contains(QStringLiteral("label_DbSha256")));
        // SQLite creates a missing file when it is opened for writing, so this shows that looking
        // did not make one.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("data.sqlite"))));
    }
};

// The resources are set up before any window can ask for a page. The exit code is the number of
// failed tests, so zero means success.
int main(int argc, char **argv)
{
    kelvaro_init_resources();
    QApplication app(argc, argv);
    TestGuidaInformazioni test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_guida_informazioni.moc"
