/*
 * Tests the main window and its six dialogs as a user, a screen reader and a window manager meet
 * them: start state, texts, tab order, pictures, keys, contrast on a dark desktop and the window
 * icon. Tests that open a window first prepare a FixtureDir with a database and, where needed, an
 * app_icon.png, because the windows read both while being constructed. Where messages matter, a
 * ModalCatcher is set up before the window too. The tests share no members; the one
 * application-wide setting that a test changes, the palette, is put back by that test.
 */
#include "fixture.h"
#include "form_support.h"
#include "modalcatcher.h"
#include "angoli/infodialog_Aggoriz.h"
#include "angoli/infodialog_Aggvert.h"
#include "angoli/infodialog_Ostruzione.h"
#include "comuni/resources.h"
#include "schermi/infodialog_Schermincl.h"
#include "schermi/infodialog_Schermoriz.h"
#include "schermi/infodialog_Schermvert.h"
#include "ui_widget.h"
#include "finestra/widget.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The main window or one of its dialogs, by the name of its form, over the small list database.
struct Finestra {
    QWidget principale; // the main window's angle field and element box, for the dialogs
    QLineEdit *campo = new QLineEdit(&principale);
    QCheckBox *casella = new QCheckBox(&principale);
    // Declared last and so destroyed first: dialogs are given campo and casella, which principale
    // deletes later as its children.
    std::unique_ptr<QWidget> finestra;

    // Each dialog takes the outside fields it needs, or none. An unknown name ends the whole test
    // program, since QVERIFY could leave only the constructor and the test would go on with an
    // empty finestra.
    explicit Finestra(const QString &nome)
    {
        if (nome == QLatin1String("Widget"))
            finestra = std::make_unique<Widget>();
        else if (nome == QLatin1String("InfoDialog_Aggoriz"))
            finestra = std::make_unique<InfoDialog_Aggoriz>(campo, casella);
        else if (nome == QLatin1String("InfoDialog_Aggvert"))
            finestra = std::make_unique<InfoDialog_Aggvert>();
        else if (nome == QLatin1String("InfoDialog_Ostruzione"))
            finestra = std::make_unique<InfoDialog_Ostruzione>(campo, casella);
        else if (nome == QLatin1String("InfoDialog_Schermvert"))
            finestra = std::make_unique<InfoDialog_Schermvert>(*campo);
        else if (nome == QLatin1String("InfoDialog_Schermincl"))
            finestra = std::make_unique<InfoDialog_Schermincl>(*campo);
        else if (nome == QLatin1String("InfoDialog_Schermoriz"))
            finestra = std::make_unique<InfoDialog_Schermoriz>(*campo);
        else
            qFatal("unknown window %s", qPrintable(nome));
    }

    // Finds a widget of type T by object name at any depth. A missing name or a wrong type ends
    // the program, so callers may use the pointer without a check.
    template <typename T>
    T *w(const QString &name) const
    {
        T *found = finestra->findChild<T *>(name);
        if (!found)
            qFatal("missing widget %s", qPrintable(name));
        return found;
    }
};

// The main window has to stay first: dialogs_keep_no_default_button takes the dialogs with mid(1).
// The names are those the constructor of Finestra accepts.
const QStringList kFinestre = {QStringLiteral("Widget"),
                               QStringLiteral("InfoDialog_Aggoriz"),
                               QStringLiteral("InfoDialog_Aggvert"),
                               QStringLiteral("InfoDialog_Ostruzione"),
                               QStringLiteral("InfoDialog_Schermvert"),
                               QStringLiteral("InfoDialog_Schermincl"),
                               QStringLiteral("InfoDialog_Schermoriz")};

// The relative luminance and contrast ratio of WCAG 2.
double luminanza(const QColor &c)
{
    // Undoes the display curve of one channel, given from 0 to 1. For example 0x31 is 49/255 =
    // 0.192, above the threshold, so it becomes ((0.192 + 0.055) / 1.055)^2.4, about 0.031.
    auto canale = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * canale(c.redF()) + 0.7152 * canale(c.greenF()) + 0.0722 * canale(c.blueF());
}
double contrasto(const QColor &a, const QColor &b)
{
    // The lighter goes over the darker, so the order of the arguments does not matter. White and
    // black give (1 + 0.05) / (0 + 0.05) = 21, two equal colours give 1.
    const double la = luminanza(a), lb = luminanza(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// A colour with transparency as it shows over the background.
QColor sopra(const QColor &colore, const QColor &sfondo)
{
    // The background counts as opaque, and so the result is opaque. With alpha 0x80, a is 0.502:
    // black over white gives 0.498 in each channel, a middle grey.
    const double a = colore.alphaF();
    return QColor::fromRgbF(colore.redF() * a + sfondo.redF() * (1 - a),
                            colore.greenF() * a + sfondo.greenF() * (1 - a),
                            colore.blueF() * a + sfondo.blueF() * (1 - a));
}

// A dark desktop palette, as dark themes give it.
QPalette tavolozzaScura()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x31, 0x36, 0x3b));
    p.setColor(QPalette::WindowText, QColor(0xef, 0xf0, 0xf1));
    p.setColor(QPalette::Base, QColor(0x23, 0x26, 0x29));
    p.setColor(QPalette::AlternateBase, QColor(0x31, 0x36, 0x3b));
    p.setColor(QPalette::Text, QColor(0xef, 0xf0, 0xf1));
    // Half transparent, which is why gtot_is_readable_on_a_dark_palette blends the placeholder
    // with sopra before it measures.
    p.setColor(QPalette::PlaceholderText, QColor(0xef, 0xf0, 0xf1, 0x80));
    p.setColor(QPalette::Button, QColor(0x31, 0x36, 0x3b));
    p.setColor(QPalette::ButtonText, QColor(0xef, 0xf0, 0xf1));
    p.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    p.setColor(QPalette::HighlightedText, QColor(0x23, 0x26, 0x29));
    return p;
}

const QString kIconSource = QStringLiteral(KELVARO_SOURCE_DIR "/resources/images/app_icon.png");

// QFile::copy does not overwrite, so the directory must not hold an app_icon.png yet. A failure is
// recorded, but QVERIFY returns only from this helper, not from the test that called it.
void copyIconFile(const FixtureDir &dir)
{
    QVERIFY(QFile::copy(kIconSource, dir.filePath(QStringLiteral("app_icon.png"))));
}

QSize largestSize(const QIcon &icon)
{
    // Starts as an invalid size, with width -1, so the first real size replaces it; an icon
    // without sizes gives the invalid size back. Only widths are compared.
    QSize largest;
    for (const QSize size : icon.availableSizes())
        largest = size.width() > largest.width() ? size : largest;
    return largest;
}

// Encodes the picture in memory, so that icon_file_holding can use the bytes as the content of
// app_icon.png, whole or cut short.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

// A slot ending in _data fills a table, and Qt Test runs the slot of the same name without that
// ending once for each row. Every row starts from freshly built objects.
class TestMainWindow final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void state_after_construction()
    {
        FixtureDir dir;
        dir.writeDatabase(form_test::listsSql());
        // Listens before the window exists, so a message shown by the constructor is caught as
        // well.
        ModalCatcher catcher;
        Widget window;
        Ui::Widget *ui = window.form();

        QVERIFY(catcher.boxes().isEmpty());
        QCOMPARE(window.windowTitle(), QStringLiteral("Kelvaro 3.01"));
        QCOMPARE(ui->comboBox_Prov->currentText(), QStringLiteral("Seleziona"));
        QCOMPARE(ui->comboBox_tipovetro->currentText(), QStringLiteral("Seleziona"));
        // The placeholder is the fifth entry of this list, not the first, so a list left at its
        // first entry would fail.
        QCOMPARE(ui->comboBox_tipovetro->currentIndex(), 4);
        QCOMPARE(ui->comboBox_esposizionesupvetr->currentText(), QStringLiteral("Seleziona"));
        QVERIFY(ui->lineEdit_Latitudine->text().isEmpty());
        for (QLineEdit *factor : {ui->lineEdit_GiugnoFobH, ui->lineEdit_LuglioFobH, ui->lineEdit_AgostoFobH,
                                  ui->lineEdit_GiugnoFobV, ui->lineEdit_LuglioFobV, ui->lineEdit_AgostoFobV,
                                  ui->lineEdit_GiugnoFobO, ui->lineEdit_LuglioFobO, ui->lineEdit_AgostoFobO})
            QCOMPARE(factor->text(), QStringLiteral("1.00"));
        QVERIFY(ui->lineEdit_Risparmio->text().isEmpty());
        QVERIFY(!ui->pushButton_SALVAMAIN->isEnabled());
        QVERIFY(ui->radioButton_NOPRESENAAGGOSTR->isChecked());
        QVERIFY(!ui->radioButton_SIPRESENAAGGOSTR->isChecked());
        QVERIFY(window.riduzioneApportoTermico().isEmpty());

        // Only these inputs are open at start.
        const QList<QWidget *> enabled = {ui->comboBox_Prov, ui->comboBox_tipovetro, ui->comboBox_esposizionesupvetr,
                                          ui->lineEdit_EER, ui->lineEdit_SUP, ui->lineEdit_gtotmain,
                                          ui->pushButton_schermvert, ui->pushButton_scherminclin,
                                          ui->pushButton_schermorizz, ui->radioButton_NOPRESENAAGGOSTR,
                                          ui->pushButton_HELPMAINAGGETTIOSTR, ui->pushButton_CALCOLAMAIN,
                                          ui->pushButton_PULISCIMAIN};
        // findChildren goes through all levels, and the loop keeps only fields, lists and buttons.
        const auto inputs = window.findChildren<QWidget *>();
        for (QWidget *w : inputs) {
            if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w) && !qobject_cast<QAbstractButton *>(w))
                continue;
            // Skips the parts a combo box is made of, such as its own edit field.
            if (w->parentWidget() && qobject_cast<QComboBox *>(w->parentWidget()))
                continue;
            // The menu bar's overflow button is Qt's; the menus have tests of their own.
            if (w->parentWidget() && qobject_cast<QMenuBar *>(w->parentWidget()))
                continue;
            // Works both ways: a listed input that is disabled fails, and so does an enabled one
            // that is not listed. A new input that starts enabled must be added to the list above.
            QVERIFY2(w->isEnabled() == enabled.contains(w), qPrintable(w->objectName()));
        }
    }

    void tooltips_and_button_group()
    {
        FixtureDir dir;
        dir.writeDatabase(form_test::listsSql());
        Widget window;
        Ui::Widget *ui = window.form();
        // Texts are compared character by character, spacing and spelling included, so a change of
        // wording in the form has to be repeated here.
        const QString screens = QStringLiteral("Per poter utilizzare il tasto compila i campi precedenti tranne gtot");
        QCOMPARE(ui->pushButton_schermvert->toolTip(), screens);
        QCOMPARE(ui->pushButton_scherminclin->toolTip(), screens);
        QCOMPARE(ui->pushButton_schermorizz->toolTip(), screens);
        QCOMPARE(ui->lineEdit_angolosupinclinata->toolTip(),
                 QStringLiteral("Inserisci un angolo compreso tra 15 e 75 gradi"));
        QVERIFY(ui->lineEdit_gtotmain->toolTip().startsWith(
            QStringLiteral("Inserisci il valore del gtot fornito dal fabbricante.<br>Se non hai")));
        const QString eer = ui->lineEdit_EER->toolTip();
        // Three breaks make four lines of text.
        QCOMPARE(eer.count(QStringLiteral("<br>")), 3);
        QVERIFY(eer.endsWith(QStringLiteral("per la potenza elettrica assorbita.")));
        // The order counts too: the list holds the yes button first.
        QCOMPARE(ui->buttonGroup_PRESAGGOSTR->buttons(),
                 (QList<QAbstractButton *>{ui->radioButton_SIPRESENAAGGOSTR, ui->radioButton_NOPRESENAAGGOSTR}));
        QCOMPARE(ui->pushButton_schermvert->text(), QStringLiteral("Schermatura parallela 0° =< β <= 30°"));
        QCOMPARE(ui->pushButton_scherminclin->text(), QStringLiteral("Schermatura inclinata  30° < β <= 60° "));
        QCOMPARE(ui->pushButton_schermorizz->text(), QStringLiteral("Schermatura orizzonatale 60° < β <= 90° "));
        QCOMPARE(ui->label_risparmioenergetico->text(),
                 QStringLiteral("Risparmio di energia primaria non rinovvabile [kWh/anno]:"));
        QCOMPARE(window.size(), QSize(891, 790));
    }

    void every_input_has_an_accessible_name()
    {
        FixtureDir dir;
        dir.writeDatabase(form_test::listsSql());
        Widget window;
        for (QWidget *w : window.findChildren<QWidget *>()) {
            if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w) && !qobject_cast<QAbstractButton *>(w))
                continue;
            if (w->parentWidget() && qobject_cast<QComboBox *>(w->parentWidget()))
                continue;
            // This is the name set explicitly on the widget, not the one Qt derives from a label
            // or from a button's text, so each input needs its own.
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        }
    }

    void tab_order_follows_reading_order()
    {
        FixtureDir dir;
        dir.writeDatabase(form_test::listsSql());
        Widget window;
        Ui::Widget *ui = window.form();
        const QList<QWidget *> expected = {ui->comboBox_Prov, ui->lineEdit_Latitudine, ui->lineEdit_EER,
                                           ui->lineEdit_SUP, ui->comboBox_tipovetro,
                                           ui->comboBox_esposizionesupvetr};
        // Walks the focus chain from the province list. The chain also holds widgets that take no
        // focus, such as labels; these are passed over, except for an expected one, which always
        // stops the walk. A focusable widget in between stops it as well and fails the name check.
        QWidget *w = expected.first();
        for (int i = 1; i < expected.size(); ++i) {
            w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus && !expected.contains(w))
                w = w->nextInFocusChain();
            QCOMPARE(w->objectName(), expected.at(i)->objectName());
        }
    }

    // With the bundled database, returning to the placeholder empties the latitude silently.
    void pulisci_on_the_reference_database_shows_no_message()
    {
        FixtureDir dir;
        dir.copyReferenceDatabase();
        ModalCatcher catcher;
        Widget window;
        Ui::Widget *ui = window.form();
        // Selecting the province is what fills the latitude, so there is something for PULISCI to
        // clear.
        ui->comboBox_Prov->setCurrentText(QStringLiteral("MI"));
        QCOMPARE(ui->lineEdit_Latitudine->text(), QStringLiteral("45.4642"));
        QTest::mouseClick(ui->pushButton_PULISCIMAIN, Qt::LeftButton);
        // Lets pending events run, so that a message shown after the click would be caught as
        // well.
        ModalCatcher::drainEvents();
        QCOMPARE(ui->comboBox_Prov->currentText(), QStringLiteral("Seleziona"));
        QVERIFY(ui->lineEdit_Latitudine->text().isEmpty());
        // value(0) gives a default entry on an empty list, so the description can be built when
        // there is no message.
        QVERIFY2(catcher.boxes().isEmpty(), qPrintable(catcher.boxes().value(0).text));
    }

    void every_picture_loads_with_its_size_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        // These are resource paths, not URLs, so spaces in the names stay as they are.
        const QString base = QStringLiteral(":/Kelvaroresource/images/");
        QTest::newRow("Calculator") << base + "Calculator.png" << QSize(256, 256);
        QTest::newRow("Broom") << base + "Broom.png" << QSize(256, 256);
        QTest::newRow("Help") << base + "Help.png" << QSize(48, 48);
        QTest::newRow("salva") << base + "salva.png" << QSize(225, 225);
        QTest::newRow("esci") << base + "esci.png" << QSize(225, 225);
        QTest::newRow("orvida") << base + "orvida.png" << QSize(150, 69);
        QTest::newRow("angolo schermatura") << base + "angolo schermatura.gif" << QSize(344, 425);
        QTest::newRow("aggetto orizzontale") << base + "aggetto orizzontale.jpg" << QSize(483, 756);
        QTest::newRow("aggettoverticale") << base + "aggettoverticale.jpg" << QSize(850, 350);
        QTest::newRow("ostruzione angolo") << base + "ostruzione angolo.jpg" << QSize(1135, 912);
        QTest::newRow("parallela") << base + "parallela.png" << QSize(197, 256);
        QTest::newRow("inclinata") << base + "inclinata.png" << QSize(423, 723);
        QTest::newRow("orrizontale scelta") << base + "orrizontale scelta.jpg" << QSize(225, 225);
        QTest::newRow("app_icon") << base + "app_icon.png" << QSize(900, 640);
    }
    void every_picture_loads_with_its_size()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        // A reader rather than QImage(path), as it can say why a picture failed to load; for the
        // GIF it returns the first frame.
        QImageReader reader(path);
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(path + QStringLiteral(": ") + reader.errorString()));
        QCOMPARE(image.size(), size);
    }

    // Each button of each form shows its picture, at the picture's own size as the forms always
    // gave it, and the forms share one icon for one picture.
    void every_button_shows_its_picture_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("buttons"); // button name, then the picture it shows
        QTest::newRow("main window") << "Widget"
                                     << QStringList{"pushButton_HELPMAINAGGETTIOSTR", "Help",
                                                    "pushButton_CALCOLAMAIN",         "Calculator",
                                                    "pushButton_PULISCIMAIN",         "Broom",
                                                    "pushButton_SALVAMAIN",           "salva"};
        QTest::newRow("horizontal overhang") << "Aggoriz"
                                             << QStringList{"pushButton_CALCOLAAngoloAGGoriz", "Calculator",
                                                            "pushButton_PULISCIAggoriz",       "Broom",
                                                            "pushButton_GuidaAggoriz",         "Help",
                                                            "pushButton_SALVAESCI_Aggoriz",    "esci"};
        QTest::newRow("vertical overhang") << "Aggvert"
                                           << QStringList{"pushButton_CALCOLAAngoloAGGvert", "Calculator",
                                                          "pushButton_PULISCIAggvert",       "Broom",
                                                          "pushButton_GuidaAggvert",         "Help",
                                                          "pushButton_SALVAESCI_Aggvert",    "esci"};
        QTest::newRow("obstruction") << "Ostruzione"
                                     << QStringList{"pushButton_CALCOLAAngoloOstruzione", "Calculator",
                                                    "pushButton_PULISCIOstruzione",       "Broom",
                                                    "pushButton_GuidaOstruzione",         "Help",
                                                    "pushButton_SALVAESCI_Ostruzione",    "esci"};
        QTest::newRow("parallel screen") << "Schermvert"
                                         << QStringList{"pushButton_CALCOLAGTOTschervert", "Calculator",
                                                        "pushButton_PULISCIschervert",     "Broom",
                                                        "pushButton_REPORTschervert",      "salva",
                                                        "pushButton_SALVAESCIschervert",   "esci"};
        QTest::newRow("inclined screen") << "Schermincl"
                                         << QStringList{"pushButton_CALCOLAGTOTscherincl", "Calculator",
                                                        "pushButton_PULISCIschrincl",      "Broom",
                                                        "pushButton_REPORTscherincl",      "salva",
                                                        "pushButton_SALVAESCIscherincl",   "esci"};
        QTest::newRow("horizontal screen") << "Schermoriz"
                                           << QStringList{"pushButton_CALCOLAGTOTscheroriz", "Calculator",
                                                          "pushButton_PULISCIscheroriz",     "Broom",
                                                          "pushButton_REPORTscheroriz",      "salva",
                                                          "pushButton_SALVAESCIscheroriz",   "esci"};
    }
    void every_button_shows_its_picture()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, buttons);
        FixtureDir dir;
        dir.copyReferenceDatabase();
        ModalCatcher catcher;
        Widget window;
        // Declared before the dialog, which is handed the field and the box, so they are destroyed
        // after it. The dialog in turn goes before window, its parent, which would otherwise
        // delete it a second time.
        QLineEdit angolo;
        QCheckBox casella;
        std::unique_ptr<QWidget> dialog;
        if (form == QLatin1String("Aggoriz"))
            dialog = std::make_unique<InfoDialog_Aggoriz>(&angolo, &casella, &window);
        else if (form == QLatin1String("Aggvert"))
            dialog = std::make_unique<InfoDialog_Aggvert>(&window);
        else if (form == QLatin1String("Ostruzione"))
            dialog = std::make_unique<InfoDialog_Ostruzione>(&angolo, &casella, &window);
        else if (form == QLatin1String("Schermvert"))
            dialog = std::make_unique<InfoDialog_Schermvert>(angolo, &window);
        else if (form == QLatin1String("Schermincl"))
            dialog = std::make_unique<InfoDialog_Schermincl>(angolo, &window);
        else if (form == QLatin1String("Schermoriz"))
            dialog = std::make_unique<InfoDialog_Schermoriz>(angolo, &window);
        // A form name the chain does not match, such as "Widget", leaves dialog empty, and the
        // main window is examined.
        QWidget *owner = dialog ? dialog.get() : &window;
        QVERIFY(catcher.boxes().isEmpty());

        // The same picture on any other form is the same icon: the CALCOLA of the main window,
        // the exit of the horizontal overhang.
        InfoDialog_Aggoriz other(&angolo, &casella, &window);
        const QList<QAbstractButton *> elsewhere = window.findChildren<QAbstractButton *>()
            + other.findChildren<QAbstractButton *>();
        // The list is read in pairs: with eight entries i is 0, 2, 4 and 6, and the bound on i + 1
        // keeps a leftover name from being read with a picture past the end.
        for (qsizetype i = 0; i + 1 < buttons.size(); i += 2) {
            auto *button = owner->findChild<QAbstractButton *>(buttons.at(i));
            QVERIFY2(button, qPrintable(buttons.at(i)));
            const QString path = QStringLiteral(":/Kelvaroresource/images/%1.png").arg(buttons.at(i + 1));
            // Both sides of the comparison are brought to one pixel format, so that only the
            // pixels decide.
            const QImage picture = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QIcon icon = button->icon();
            // Exactly one size, that of the file: no scaled copies are added.
            QCOMPARE(icon.availableSizes(), QList<QSize>{picture.size()});
            QCOMPARE(icon.pixmap(picture.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     picture);
            // Two buttons show the same picture when their pixels match. The equal cacheKey then
            // proves that they share one QIcon, since a second load of the same file would get a
            // key of its own. A button without an icon gives a null image and does not match.
            for (QAbstractButton *same : elsewhere) {
                if (same != button && same->icon().pixmap(picture.size()).toImage().convertToFormat(
                                          QImage::Format_ARGB32_Premultiplied)
                        == picture)
                    QCOMPARE(same->icon().cacheKey(), icon.cacheKey());
            }
        }
    }

    void missing_icon_file_leaves_the_default_icon()
    {
        FixtureDir dir; // no app_icon.png here
        dir.writeDatabase(form_test::listsSql());
        ModalCatcher catcher;
        Widget window;
        QVERIFY(catcher.boxes().isEmpty());
        // windowIcon() could return an inherited icon, so the attribute is asked: Qt sets it only
        // when the window was given an icon of its own.
        QVERIFY(!window.testAttribute(Qt::WA_SetWindowIcon));
    }

    void icon_file_in_working_directory_is_used()
    {
        FixtureDir dir;
        dir.writeDatabase(form_test::listsSql());
        QImage(16, 16, QImage::Format_ARGB32).save(dir.filePath(QStringLiteral("app_icon.png")));
        Widget window;
        QVERIFY(window.testAttribute(Qt::WA_SetWindowIcon));
        QVERIFY(!window.windowIcon().isNull());
    }
    // On Linux a screen reader takes a list's name from its label: without one it reads the current
    // entry ("Seleziona") for every list.
    void lists_are_named_by_their_labels_data()
    {
        // The columns are the form, the object name of the list and the label's text as a screen
        // reader should say it.
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("etichetta");
        QTest::newRow("province") << "Widget"
                                  << "comboBox_Prov"
                                  << "Inserisci la provincia:";
        QTest::newRow("glazing") << "Widget"
                                 << "comboBox_tipovetro"
                                 << "Inserisci il tipo di vetro:";
        QTest::newRow("exposure") << "Widget"
                                  << "comboBox_esposizionesupvetr"
                                  << "Inserisci l'esposizione della superficie vetrata:";
        QTest::newRow("fin side") << "InfoDialog_Aggvert"
                                  << "comboBox_espAggvert"
                                  << "Esposizione aggetto verticale:";
        QTest::newRow("parallel opacity") << "InfoDialog_Schermvert"
                                          << "comboBox_opacschervert"
                                          << "Opacità della schermatura:";
        QTest::newRow("parallel colour") << "InfoDialog_Schermvert"
                                         << "comboBox_coloreschervert"
                                         << "Colore della schermatura:";
        QTest::newRow("parallel position") << "InfoDialog_Schermvert"
                                           << "comboBox_posizioneschervert"
                                           << "Posizione della schermatura:";
        QTest::newRow("inclined opacity") << "InfoDialog_Schermincl"
                                          << "comboBox_opacscherincl"
                                          << "Opacità della schermatura:";
        QTest::newRow("horizontal opacity") << "InfoDialog_Schermoriz"
                                            << "comboBox_opacscheroriz"
                                            << "Opacità della schermatura:";
    }
    void lists_are_named_by_their_labels()
    {
        QFETCH(QString, finestra);
        QFETCH(QString, lista);
        QFETCH(QString, etichetta);
        FixtureDir dir;
        dir.writeDatabase(form_test::listsSql());
        ModalCatcher catcher;
        const Finestra f(finestra);
        QAccessibleInterface *accessibile = QAccessible::queryAccessibleInterface(f.w<QComboBox>(lista));
        QVERIFY(accessibile);
        QStringList etichette;
        // Only the interface of each related label is used; its accessible name is the label's
        // text. A QLabel becomes related to a list by having it as its buddy.
        for (const auto &[interfaccia, relazione] : accessibile->relations(QAccessible::Label))
            etichette << interfaccia->text(QAccessible::Name);
        // The whole list is compared, so a second label fails as much as none.
        QCOMPARE(etichette, QStringList{etichetta});
    }

    void every_picture_has_a_name_data()
    {
        QTest::addColumn<QString>("finestra");
        // One row for each form, so a failure names the window.
        for (const QString &nome : kFinestre)
            QTest::newRow(qPrintable(nome)) << nome;
    }
    void every_picture_has_a_name()
    {
        QFETCH(QString, finestra);
        FixtureDir dir;
        dir.writeDatabase(form_test::listsSql());
        ModalCatcher catcher;
        const Finestra f(finestra);
        // Counted so that the test cannot pass on a window where no label shows a picture.
        int immagini = 0;
        for (const QLabel *label : f.finestra->findChildren<QLabel *>()) {
            if (label->pixmap().isNull())
                continue;
            ++immagini;
            QVERIFY2(!label->accessibleName().isEmpty(), qPrintable(label->objectName()));
        }
        QVERIFY(immagini > 0);
    }

    // Enter and Return press a focused button in the main window as Space does, and keep doing so
    // in the dialogs.
    void enter_presses_the_focused_button_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<int>("tasto");
        // Qt tells the main Return key from the Enter of the keypad; each row uses one of them.
        const int invio = Qt::Key_Return, tastierino = Qt::Key_Enter;
        QTest::newRow("CALCOLA, Return") << "Widget"
                                         << "pushButton_CALCOLAMAIN" << invio;
        QTest::newRow("PULISCI, keypad Enter") << "Widget"
                                               << "pushButton_PULISCIMAIN" << tastierino;
        QTest::newRow("HELP, Return") << "Widget"
                                      << "pushButton_HELPMAINAGGETTIOSTR" << invio;
        QTest::newRow("screen, Return") << "Widget"
                                        << "pushButton_schermvert" << invio;
        QTest::newRow("overhang GUIDA, Return") << "InfoDialog_Aggoriz"
                                                << "pushButton_GuidaAggoriz" << invio;
        QTest::newRow("parallel PULISCI, keypad Enter") << "InfoDialog_Schermvert"
                                                        << "pushButton_PULISCIschervert" << tastierino;
        QTest::newRow("inclined CALCOLA, Return") << "InfoDialog_Schermincl"
                                                  << "pushButton_CALCOLAGTOTscherincl" << invio;
    }
    void enter_presses_the_focused_button()
    {
        QFETCH(QString, finestra);
        QFETCH(QString, pulsante);
        QFETCH(int, tasto);
        FixtureDir dir;
        dir.writeDatabase(form_test::listsSql());
        ModalCatcher catcher;
        const Finestra f(finestra);
        // A widget gets the keyboard focus only in an active window, so hasFocus() below would
        // fail without this.
        QVERIFY(form_test::showAndActivate(*f.finestra));
        auto *button = f.w<QPushButton>(pulsante);
        button->setFocus(Qt::TabFocusReason);
        QVERIFY(button->hasFocus());
        QSignalSpy clicks(button, &QPushButton::clicked);
        // A real keypad Enter arrives with the keypad modifier, so the simulated one carries it as
        // well.
        const Qt::KeyboardModifiers modifiers = tasto == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(button, Qt::Key(tasto), modifiers);
        ModalCatcher::drainEvents();
        // Exactly one click: none means that the key was ignored, two that both the button and its
        // window acted on it.
        QCOMPARE(clicks.count(), 1);
    }

    // The only button a dialog presses on Enter from a field is the one that last had the focus:
    // none is made the default.
    void dialogs_keep_no_default_button()
    {
        FixtureDir dir;
        dir.writeDatabase(form_test::listsSql());
        ModalCatcher catcher;
        // mid(1) leaves out the main window. The dialogs are not shown: on showing, QDialog makes
        // an autoDefault button the default if there is none, so here isDefault() tells what was
        // set beforehand.
        for (const QString &nome : kFinestre.mid(1)) {
            const Finestra f(nome);
            for (const QPushButton *button : f.finestra->findChildren<QPushButton *>())
                QVERIFY2(!button->isDefault(), qPrintable(nome + QLatin1Char(' ') + button->objectName()));
        }
    }

    // After PULISCI the g_tot field is white, on a dark desktop too: its text, its placeholder and
    // its selection must be readable there.
    void gtot_is_readable_on_a_dark_palette()
    {
        const QPalette before = QApplication::palette();
        // Set before the window is built, so that it starts out with the dark colours.
        QApplication::setPalette(tavolozzaScura());
        // Runs when the test ends, also through a failed check, which returns early. Being
        // declared before window, it acts after the window is gone.
        const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
        FixtureDir dir;
        dir.writeDatabase(form_test::listsSql());
        ModalCatcher catcher;
        Widget window;
        Ui::Widget *ui = window.form();
        QVERIFY(form_test::showAndActivate(window));
        form_test::click(ui->pushButton_PULISCIMAIN);
        ModalCatcher::drainEvents();
        QLineEdit *gtot = ui->lineEdit_gtotmain;
        gtot->setPlaceholderText(QStringLiteral("0.00"));
        // Style sheet colours reach the palette only when the widget is polished, so this comes
        // before the palette is read.
        gtot->ensurePolished();

        const QPalette p = gtot->palette();
        QCOMPARE(p.color(QPalette::Base), QColor(Qt::white));
        // 4.5 is the WCAG minimum for normal text. The dark palette's own text colour, #eff0f1,
        // has a luminance of about 0.87 and on white would reach only 1.05 / 0.92, about 1.14.
        QVERIFY2(contrasto(p.color(QPalette::Text), p.color(QPalette::Base)) >= 4.5,
                 qPrintable(p.color(QPalette::Text).name()));
        // contrasto ignores transparency, so the placeholder is first blended over the field; the
        // minimum is the lower 3, as for the selection.
        QVERIFY2(contrasto(sopra(p.color(QPalette::PlaceholderText), p.color(QPalette::Base)), p.color(QPalette::Base))
                     >= 3,
                 qPrintable(p.color(QPalette::PlaceholderText).name(QColor::HexArgb)));
        QVERIFY(contrasto(p.color(QPalette::HighlightedText), p.color(QPalette::Highlight)) >= 3);

        // As drawn: dark glyphs on the white field.
        gtot->setText(QStringLiteral("0.35"));
        const QImage image = gtot->grab().toImage();
        // Starts at the luminance of white and keeps the darkest pixel found, because the smoothed
        // edges of the glyphs are lighter than their core.
        double scuro = 1.0;
        // Inside the frame, which is dark itself.
        for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y)
            for (int x = 4; x < image.width() / 2; ++x)
                scuro = std::min(scuro, luminanza(image.pixelColor(x, y)));
        QVERIFY2(scuro < 0.1, qPrintable(QString::number(scuro)));
        // Near the right end, which the short text does not reach, the plain background must show.
        QCOMPARE(image.pixelColor(image.width() - 6, image.height() / 2), QColor(Qt::white));
    }

    // The window manager gets the picture in the sizes it shows, not the whole 900x640 file; the
    // largest is the file itself smoothly scaled down.
    void icon_comes_in_the_sizes_a_window_manager_shows()
    {
        FixtureDir dir;
        dir.writeDatabase(form_test::listsSql());
        copyIconFile(dir);
        Widget window;
        const QIcon icon = window.windowIcon();
        QList<QSize> sizes = icon.availableSizes();
        // Sorted, so that the comparison of the widths does not rest on the order in which the
        // icon lists its sizes, and so that sizes.last() is the largest.
        std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
        QList<int> widths;
        for (const QSize size : sizes) {
            widths.append(size.width());
            // The height must follow the 900x640 proportions within one pixel of rounding: a width
            // of 256 gives 182.04, so 182 passes, and 16 gives 11.38, so 11 passes.
            QVERIFY2(qAbs(size.height() - size.width() * 640.0 / 900.0) <= 1.0,
                     qPrintable(QString::number(size.height())));
        }
        QCOMPARE(widths, (QList<int>{16, 24, 32, 48, 64, 128, 256}));
        // Fitted into a 256x256 box with its proportions kept, the file becomes 256x182, the size
        // of the icon's largest picture.
        const QImage expected = QImage(kIconSource)
                                    .scaled(256, 256, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(icon.pixmap(sizes.last()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
    }

    // Whatever app_icon.png holds: a picture in another format still becomes the icon, a file
    // without a picture leaves the default icon, and never with a message.
    void icon_file_holding_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QSize>("size");
        // The bytes are JPEG although the file will be called app_icon.png, so the content must
        // decide the format, not the name. An invalid QSize in the rows below means that no icon
        // is expected.
        QTest::newRow("a JPEG picture") << encoded(QImage(40, 30, QImage::Format_RGB32), "JPG") << QSize(40, 30);
        QTest::newRow("a small PNG picture") << encoded(QImage(20, 20, QImage::Format_ARGB32), "PNG") << QSize(20, 20);
        QTest::newRow("text") << QByteArray("non è un'immagine\n") << QSize();
        // Sixty bytes keep the PNG signature (8) and the header chunk (25) but cut into the rest,
        // so the file is recognised as a PNG and then fails to decode.
        QTest::newRow("a broken PNG") << encoded(QImage(20, 20, QImage::Format_ARGB32), "PNG").left(60) << QSize();
        QTest::newRow("nothing") << QByteArray() << QSize();
    }
    void icon_file_holding()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QSize, size);
        FixtureDir dir;
        dir.writeDatabase(form_test::listsSql());
        QFile file(dir.filePath(QStringLiteral("app_icon.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), contents.size());
        // Closed before the windows are built, so that the bytes are in the file and not in the
        // buffer.
        file.close();
        ModalCatcher catcher;
        Widget window;
        QLineEdit angolo;
        QCheckBox casella;
        InfoDialog_Aggoriz dialog(&angolo, &casella, &window);
        QVERIFY(catcher.boxes().isEmpty());
        // The casts give both pointers one type, which the braced list needs.
        for (QWidget *w : {static_cast<QWidget *>(&window), static_cast<QWidget *>(&dialog)}) {
            // One check covers both outcomes: a valid size demands an icon of the window's own, an
            // invalid one demands that there is none.
            QCOMPARE(w->testAttribute(Qt::WA_SetWindowIcon), size.isValid());
            if (size.isValid())
                QCOMPARE(largestSize(w->windowIcon()), size);
        }
    }

    // The file is decoded once: every window shows the same icon, until the file changes.
    void windows_share_one_icon_until_the_file_changes()
    {
        FixtureDir dir;
        dir.writeDatabase(form_test::listsSql());
        copyIconFile(dir);
        Widget first;
        Widget second;
        QLineEdit angolo;
        QCheckBox casella;
        InfoDialog_Aggoriz dialog(&angolo, &casella, &first);
        // Copies of one QIcon have the same cacheKey, while an icon loaded anew gets another, so
        // equal keys show that the file was not decoded again.
        const qint64 key = first.windowIcon().cacheKey();
        QCOMPARE(second.windowIcon().cacheKey(), key);
        QCOMPARE(dialog.windowIcon().cacheKey(), key);

        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("app_icon.png"))));
        // The new picture is 32x32, which tells it from the old one, whose largest size was 256
        // wide.
        QImage(32, 32, QImage::Format_ARGB32).save(dir.filePath(QStringLiteral("app_icon.png")));
        Widget third;
        QVERIFY(third.windowIcon().cacheKey() != key);
        QCOMPARE(largestSize(third.windowIcon()), QSize(32, 32));

        // Another working directory without the file: the default icon again.
        FixtureDir other;
        other.writeDatabase(form_test::listsSql());
        // The icon remembered from the first directory must not be used here, though the file name
        // is the same.
        Widget fourth;
        QVERIFY(!fourth.testAttribute(Qt::WA_SetWindowIcon));
    }
};

// The pictures are resources, so they are set up before any window is built. The number of failed
// tests becomes the exit code.
int main(int argc, char **argv)
{
    kelvaro_init_resources();
    QApplication app(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
