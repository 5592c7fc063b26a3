#include "fixture.h"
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

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

const char *kListsSql = R"sql(
CREATE TABLE Provincie (PROV TEXT);
INSERT INTO Provincie VALUES ('MI'), ('RM'), ('Seleziona');
CREATE TABLE Tipo_vetro ([Tipo di vetro] TEXT);
INSERT INTO Tipo_vetro VALUES ('Vetro singolo chiaro'), ('Vetro doppio chiaro'),
  ('Vetro doppio chiaro con rivestimento a bassa emissività'),
  ('Triplo vetro con rivestimento a bassa emissività'), ('Seleziona');
CREATE TABLE Esposizione (Esposizione TEXT);
INSERT INTO Esposizione VALUES ('SUD'), ('EST'), ('P-ORIZZONTALE'), ('Seleziona');
CREATE TABLE TABLATITUDINE (Sigla TEXT, Latitudine TEXT, Latarrotondata REAL);
INSERT INTO TABLATITUDINE VALUES ('MI', '45.4642', 45.5), ('RM', '41.8933', 41.9);
)sql";

const QString kIconSource = QStringLiteral(KELVARO_SOURCE_DIR "/resources/images/app_icon.png");

void copyIconFile(const FixtureDir &dir)
{
    QVERIFY(QFile::copy(kIconSource, dir.filePath(QStringLiteral("app_icon.png"))));
}

QSize largestSize(const QIcon &icon)
{
    QSize largest;
    for (const QSize size : icon.availableSizes())
        largest = size.width() > largest.width() ? size : largest;
    return largest;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

class TestMainWindow final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void state_after_construction()
    {
        FixtureDir dir;
        dir.writeDatabase(QString::fromUtf8(kListsSql));
        ModalCatcher catcher;
        Widget window;
        Ui::Widget *ui = window.form();

        QVERIFY(catcher.boxes().isEmpty());
        QCOMPARE(window.windowTitle(), QStringLiteral("Kelvaro 3.01"));
        QCOMPARE(ui->comboBox_Prov->currentText(), QStringLiteral("Seleziona"));
        QCOMPARE(ui->comboBox_tipovetro->currentText(), QStringLiteral("Seleziona"));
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
        const auto inputs = window.findChildren<QWidget *>();
        for (QWidget *w : inputs) {
            if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w) && !qobject_cast<QAbstractButton *>(w))
                continue;
            if (w->parentWidget() && qobject_cast<QComboBox *>(w->parentWidget()))
                continue;
            QVERIFY2(w->isEnabled() == enabled.contains(w), qPrintable(w->objectName()));
        }
    }

    void tooltips_and_button_group()
    {
        FixtureDir dir;
        dir.writeDatabase(QString::fromUtf8(kListsSql));
        Widget window;
        Ui::Widget *ui = window.form();
        const QString screens = QStringLiteral("Per poter utilizzare il tasto compila i campi precedenti tranne gtot");
        QCOMPARE(ui->pushButton_schermvert->toolTip(), screens);
        QCOMPARE(ui->pushButton_scherminclin->toolTip(), screens);
        QCOMPARE(ui->pushButton_schermorizz->toolTip(), screens);
        QCOMPARE(ui->lineEdit_angolosupinclinata->toolTip(),
                 QStringLiteral("Inserisci un angolo compreso tra 15 e 75 gradi"));
        QVERIFY(ui->lineEdit_gtotmain->toolTip().startsWith(
            QStringLiteral("Inserisci il valore del gtot fornito dal fabbricante.<br>Se non hai")));
        const QString eer = ui->lineEdit_EER->toolTip();
        QCOMPARE(eer.count(QStringLiteral("<br>")), 3);
        QVERIFY(eer.endsWith(QStringLiteral("per la potenza elettrica assorbita.")));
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
        dir.writeDatabase(QString::fromUtf8(kListsSql));
        Widget window;
        for (QWidget *w : window.findChildren<QWidget *>()) {
            if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w) && !qobject_cast<QAbstractButton *>(w))
                continue;
            if (w->parentWidget() && qobject_cast<QComboBox *>(w->parentWidget()))
                continue;
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        }
    }

    void tab_order_follows_reading_order()
    {
        FixtureDir dir;
        dir.writeDatabase(QString::fromUtf8(kListsSql));
        Widget window;
        Ui::Widget *ui = window.form();
        const QList<QWidget *> expected = {ui->comboBox_Prov, ui->lineEdit_Latitudine, ui->lineEdit_EER,
                                           ui->lineEdit_SUP, ui->comboBox_tipovetro,
                                           ui->comboBox_esposizionesupvetr};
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
        ui->comboBox_Prov->setCurrentText(QStringLiteral("MI"));
        QCOMPARE(ui->lineEdit_Latitudine->text(), QStringLiteral("45.4642"));
        QTest::mouseClick(ui->pushButton_PULISCIMAIN, Qt::LeftButton);
        ModalCatcher::drainEvents();
        QCOMPARE(ui->comboBox_Prov->currentText(), QStringLiteral("Seleziona"));
        QVERIFY(ui->lineEdit_Latitudine->text().isEmpty());
        QVERIFY2(catcher.boxes().isEmpty(), qPrintable(catcher.boxes().value(0).text));
    }

    void every_picture_loads_with_its_size_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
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
        QWidget *owner = dialog ? dialog.get() : &window;
        QVERIFY(catcher.boxes().isEmpty());

        // The same picture on any other form is the same icon: the CALCOLA of the main window,
        // the exit of the horizontal overhang.
        InfoDialog_Aggoriz other(&angolo, &casella, &window);
        const QList<QAbstractButton *> elsewhere = window.findChildren<QAbstractButton *>()
            + other.findChildren<QAbstractButton *>();
        for (qsizetype i = 0; i + 1 < buttons.size(); i += 2) {
            auto *button = owner->findChild<QAbstractButton *>(buttons.at(i));
            QVERIFY2(button, qPrintable(buttons.at(i)));
            const QString path = QStringLiteral(":/Kelvaroresource/images/%1.png").arg(buttons.at(i + 1));
            const QImage picture = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QIcon icon = button->icon();
            QCOMPARE(icon.availableSizes(), QList<QSize>{picture.size()});
            QCOMPARE(icon.pixmap(picture.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     picture);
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
        dir.writeDatabase(QString::fromUtf8(kListsSql));
        ModalCatcher catcher;
        Widget window;
        QVERIFY(catcher.boxes().isEmpty());
        QVERIFY(!window.testAttribute(Qt::WA_SetWindowIcon));
    }

    void icon_file_in_working_directory_is_used()
    {
        FixtureDir dir;
        dir.writeDatabase(QString::fromUtf8(kListsSql));
        QImage(16, 16, QImage::Format_ARGB32).save(dir.filePath(QStringLiteral("app_icon.png")));
        Widget window;
        QVERIFY(window.testAttribute(Qt::WA_SetWindowIcon));
        QVERIFY(!window.windowIcon().isNull());
    }

    // The window manager gets the picture in the sizes it shows, not the whole 900x640 file; the
    // largest is the file itself smoothly scaled down.
    void icon_comes_in_the_sizes_a_window_manager_shows()
    {
        FixtureDir dir;
        dir.writeDatabase(QString::fromUtf8(kListsSql));
        copyIconFile(dir);
        Widget window;
        const QIcon icon = window.windowIcon();
        QList<QSize> sizes = icon.availableSizes();
        std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
        QList<int> widths;
        for (const QSize size : sizes) {
            widths.append(size.width());
            QVERIFY2(qAbs(size.height() - size.width() * 640.0 / 900.0) <= 1.0,
                     qPrintable(QString::number(size.height())));
        }
        QCOMPARE(widths, (QList<int>{16, 24, 32, 48, 64, 128, 256}));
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
        QTest::newRow("a JPEG picture") << encoded(QImage(40, 30, QImage::Format_RGB32), "JPG") << QSize(40, 30);
        QTest::newRow("a small PNG picture") << encoded(QImage(20, 20, QImage::Format_ARGB32), "PNG") << QSize(20, 20);
        QTest::newRow("text") << QByteArray("non è un'immagine\n") << QSize();
        QTest::newRow("a broken PNG") << encoded(QImage(20, 20, QImage::Format_ARGB32), "PNG").left(60) << QSize();
        QTest::newRow("nothing") << QByteArray() << QSize();
    }
    void icon_file_holding()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QSize, size);
        FixtureDir dir;
        dir.writeDatabase(QString::fromUtf8(kListsSql));
        QFile file(dir.filePath(QStringLiteral("app_icon.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), contents.size());
        file.close();
        ModalCatcher catcher;
        Widget window;
        QLineEdit angolo;
        QCheckBox casella;
        InfoDialog_Aggoriz dialog(&angolo, &casella, &window);
        QVERIFY(catcher.boxes().isEmpty());
        for (QWidget *w : {static_cast<QWidget *>(&window), static_cast<QWidget *>(&dialog)}) {
            QCOMPARE(w->testAttribute(Qt::WA_SetWindowIcon), size.isValid());
            if (size.isValid())
                QCOMPARE(largestSize(w->windowIcon()), size);
        }
    }

    // The file is decoded once: every window shows the same icon, until the file changes.
    void windows_share_one_icon_until_the_file_changes()
    {
        FixtureDir dir;
        dir.writeDatabase(QString::fromUtf8(kListsSql));
        copyIconFile(dir);
        Widget first;
        Widget second;
        QLineEdit angolo;
        QCheckBox casella;
        InfoDialog_Aggoriz dialog(&angolo, &casella, &first);
        const qint64 key = first.windowIcon().cacheKey();
        QCOMPARE(second.windowIcon().cacheKey(), key);
        QCOMPARE(dialog.windowIcon().cacheKey(), key);

        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("app_icon.png"))));
        QImage(32, 32, QImage::Format_ARGB32).save(dir.filePath(QStringLiteral("app_icon.png")));
        Widget third;
        QVERIFY(third.windowIcon().cacheKey() != key);
        QCOMPARE(largestSize(third.windowIcon()), QSize(32, 32));

        // Another working directory without the file: the default icon again.
        FixtureDir other;
        other.writeDatabase(QString::fromUtf8(kListsSql));
        Widget fourth;
        QVERIFY(!fourth.testAttribute(Qt::WA_SetWindowIcon));
    }
};

int main(int argc, char **argv)
{
    kelvaro_init_resources();
    QApplication app(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
