// The main window and the dialogs on screens of several sizes and scales: none reaches past the
// screen, and CALCOLA, the result, SALVA and every input of a dialog can always be brought into
// view.
#include "angoli/infodialog_Aggoriz.h"
#include "angoli/infodialog_Aggvert.h"
#include "angoli/infodialog_Ostruzione.h"
#include "calcolo.h"
#include "comuni/resources.h"
#include "comuni/windowicon.h"
#include "edificio/finestraedificio.h"
#include "edificio/progettoaperto.h"
#include "finestra/dettagli.h"
#include "finestra/guida.h"
#include "finestra/informazioni.h"
#include "finestra/widget.h"
#include "fixture.h"
#include "form_support.h"
#include "modalcatcher.h"
#include "schermi/infodialog_Schermincl.h"
#include "schermi/infodialog_Schermoriz.h"
#include "schermi/infodialog_Schermvert.h"
#include "ui_widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Offscreen screens side by side, in device pixels; a logical DPI above 96 scales as a desktop set
// to 150 % or 200 % does.
const char *kSchermi = R"json({"screens": [
  {"name": "portatile 1366x768", "x": 0, "y": 0, "width": 1366, "height": 768},
  {"name": "1080p al 150%", "x": 2000, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 144},
  {"name": "1080p al 200%", "x": 4000, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 192},
  {"name": "1440p al 200%", "x": 6000, "y": 0, "width": 2560, "height": 1440, "logicalDpi": 192},
  {"name": "1440p al 150%", "x": 9000, "y": 0, "width": 2560, "height": 1440, "logicalDpi": 144},
  {"name": "1080p al 100%", "x": 12000, "y": 0, "width": 1920, "height": 1080},
  {"name": "netbook 1024x600", "x": 15000, "y": 0, "width": 1024, "height": 600}
]})json";

QScreen *schermo(const QString &nome)
{
    for (QScreen *s : QGuiApplication::screens())
        if (s->name() == nome)
            return s;
    return nullptr;
}

bool inVista(QScrollArea *area, QWidget *w)
{
    const QRect dove(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
    return area->viewport()->rect().contains(dove);
}

QString geometria(const QRect &r)
{
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

bool interaSulloSchermo(const QWidget &finestra)
{
    return finestra.screen()->availableGeometry().contains(finestra.frameGeometry());
}

QString posizione(const QWidget &finestra)
{
    return geometria(finestra.frameGeometry()) + " on " + geometria(finestra.screen()->availableGeometry());
}

// Each window a user opens from the main one, with what its constructor needs.
struct Finestra {
    QLineEdit campo;
    QCheckBox casella;
    kelvaro::calcolo::Saving risultato;
    ProgettoAperto progetto;
    std::unique_ptr<QWidget> finestra;
};

std::unique_ptr<Finestra> apri(const QString &quale)
{
    auto f = std::make_unique<Finestra>();
    if (quale == "Aggoriz")
        f->finestra = std::make_unique<InfoDialog_Aggoriz>(&f->campo, &f->casella);
    else if (quale == "Aggvert")
        f->finestra = std::make_unique<InfoDialog_Aggvert>();
    else if (quale == "Ostruzione")
        f->finestra = std::make_unique<InfoDialog_Ostruzione>(&f->campo, &f->casella);
    else if (quale == "Schermvert")
        f->finestra = std::make_unique<InfoDialog_Schermvert>(f->campo);
    else if (quale == "Schermincl")
        f->finestra = std::make_unique<InfoDialog_Schermincl>(f->campo);
    else if (quale == "Schermoriz")
        f->finestra = std::make_unique<InfoDialog_Schermoriz>(f->campo);
    else if (quale == "Guida")
        f->finestra = std::make_unique<FinestraGuida>();
    else if (quale == "Informazioni")
        f->finestra = std::make_unique<DialogoInformazioni>();
    else if (quale == "Dettagli")
        f->finestra = std::make_unique<DialogoDettagli>(f->risultato, QStringLiteral("data.sqlite"));
    else if (quale == "Edificio")
        f->finestra = std::make_unique<FinestraEdificio>(f->progetto, nullptr);
    return f;
}

// Tab from the current focus until target has it, as a keyboard user would.
bool tabFino(QWidget *target)
{
    for (int i = 0; i < 60 && QApplication::focusWidget() != target; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

} // namespace

class TestSchermiPiccoli final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void window_fits_and_its_end_can_be_reached_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("intera"); // room for the window's natural size
        QTest::newRow("1366x768") << "portatile 1366x768" << false;
        QTest::newRow("1080p at 150%") << "1080p al 150%" << false;
        QTest::newRow("1080p at 200%") << "1080p al 200%" << false;
        QTest::newRow("1440p at 200%") << "1440p al 200%" << false;
        QTest::newRow("1440p at 150%") << "1440p al 150%" << true;
        QTest::newRow("1080p at 100%") << "1080p al 100%" << true;
    }
    void window_fits_and_its_end_can_be_reached()
    {
        QFETCH(QString, nome);
        QFETCH(bool, intera);
        QScreen *s = schermo(nome);
        QVERIFY2(s, qPrintable(nome));
        FixtureDir dir;
        dir.writeDatabase(form_test::listsSql());
        ModalCatcher catcher;
        Widget window;
        Ui::Widget *ui = window.form();
        const QSize naturale = window.size();
        window.setScreen(s);
        window.move(s->availableGeometry().topLeft());
        QVERIFY(form_test::showAndActivate(window));
        QCOMPARE(window.screen(), s);

        // The whole window, frame included, on the screen.
        QVERIFY2(interaSulloSchermo(window), qPrintable(posizione(window)));

        auto *area = window.findChild<QScrollArea *>();
        QVERIFY(area);
        if (intera) {
            // A large screen shows the form whole, at the window's natural height, with no scroll bar.
            QCOMPARE(window.height(), naturale.height());
            QVERIFY(!area->verticalScrollBar()->isVisible());
            QVERIFY(!area->horizontalScrollBar()->isVisible());
        }

        // CALCOLA by the keyboard.
        ui->radioButton_NOPRESENAAGGOSTR->setFocus(Qt::TabFocusReason);
        QVERIFY(tabFino(ui->pushButton_CALCOLAMAIN));
        QVERIFY(inVista(area, ui->pushButton_CALCOLAMAIN));

        // The result by the scroll bar, SALVA by the keyboard once a result is shown.
        form_test::showResult(ui);
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        area->horizontalScrollBar()->setValue(0);
        QVERIFY(inVista(area, ui->lineEdit_Risparmio));
        QVERIFY(tabFino(ui->pushButton_SALVAMAIN));
        QVERIFY(inVista(area, ui->pushButton_SALVAMAIN));

        // A field the program gives the focus to (as after a message about it) comes into view too.
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        ui->lineEdit_EER->setFocus(Qt::OtherFocusReason);
        QVERIFY(inVista(area, ui->lineEdit_EER));
        QVERIFY(catcher.boxes().isEmpty());
    }

    void every_window_fits_and_every_input_can_be_reached_data()
    {
        QTest::addColumn<QString>("quale");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("intera"); // room for the window's natural size
        const QStringList finestre{"Aggoriz",    "Aggvert", "Ostruzione",   "Schermvert", "Schermincl",
                                   "Schermoriz", "Guida",   "Informazioni", "Dettagli",   "Edificio"};
        for (const QString &quale : finestre) {
            QTest::addRow("%s on 1366x768", qPrintable(quale))
                << quale << "portatile 1366x768" << (quale != "Schermvert" && quale != "Guida");
            QTest::addRow("%s on 1024x600", qPrintable(quale)) << quale << "netbook 1024x600" << false;
            QTest::addRow("%s on 1080p at 200%%", qPrintable(quale)) << quale << "1080p al 200%" << false;
            QTest::addRow("%s on 1080p at 100%%", qPrintable(quale)) << quale << "1080p al 100%" << true;
        }
    }
    void every_window_fits_and_every_input_can_be_reached()
    {
        QFETCH(QString, quale);
        QFETCH(QString, nome);
        QFETCH(bool, intera);
        QScreen *s = schermo(nome);
        QVERIFY2(s, qPrintable(nome));
        FixtureDir dir;
        dir.writeDatabase(form_test::listsSql());
        QVERIFY(QFile::copy(QStringLiteral(KELVARO_SOURCE_DIR "/resources/images/app_icon.png"),
                            dir.filePath(QStringLiteral("app_icon.png"))));
        ModalCatcher catcher;
        const std::unique_ptr<Finestra> f = apri(quale);
        QWidget &finestra = *f->finestra;
        const QSize naturale = finestra.size().expandedTo(finestra.minimumSizeHint());
        finestra.setScreen(s);
        finestra.move(s->availableGeometry().topLeft() + QPoint(40, 40));
        QVERIFY(form_test::showAndActivate(finestra));
        QCOMPARE(finestra.screen(), s);
        QVERIFY2(interaSulloSchermo(finestra), qPrintable(posizione(finestra)));
        // Like every window of the program, with its icon.
        QVERIFY(!kelvaroWindowIcon().isNull());
        QCOMPARE(finestra.windowIcon().cacheKey(), kelvaroWindowIcon().cacheKey());

        auto *area = finestra.findChild<QScrollArea *>(QStringLiteral("scrollArea_adattamento"));
        if (intera) {
            // Where there is room, the window is exactly as it always was.
            QVERIFY(!area);
            QCOMPARE(finestra.size(), naturale);
        }

        if (!area) {
            // The contents shrank: every input and button lies inside the window.
            for (QWidget *campo : finestra.findChildren<QWidget *>()) {
                if (!campo->isVisible() || !(campo->focusPolicy() & Qt::TabFocus))
                    continue;
                const QRect dove(campo->mapTo(&finestra, QPoint(0, 0)), campo->size());
                QVERIFY2(finestra.rect().contains(dove), qPrintable(campo->objectName() + " at " + geometria(dove)));
            }
        } else {
            // The contents scroll: Tab visits every input and button once round, and brings each
            // into view.
            QWidget *primo = QApplication::focusWidget();
            QVERIFY(primo);
            QWidget *campo = primo;
            int visitati = 0;
            do {
                QVERIFY2(inVista(area, campo), qPrintable(campo->objectName()));
                QTest::keyClick(campo, Qt::Key_Tab);
                campo = QApplication::focusWidget();
                QVERIFY(campo);
            } while (campo != primo && ++visitati < 80);
            QVERIFY(visitati > 2);
            QVERIFY(visitati < 80);
        }
        QVERIFY(catcher.boxes().isEmpty());
    }
};

int main(int argc, char **argv)
{
    // The screens come from a configuration of the offscreen platform, written before the
    // application starts.
    QTemporaryDir configurazione;
    const QString percorso = configurazione.filePath(QStringLiteral("schermi.json"));
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly) || file.write(kSchermi) < 0)
        qFatal("cannot write %s", qPrintable(percorso));
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen:configfile=") + percorso.toLocal8Bit());

    kelvaro_init_resources();
    QApplication app(argc, argv);
    TestSchermiPiccoli test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_schermi_piccoli.moc"
