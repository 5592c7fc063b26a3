// Start-up: the main window from its construction (form, tooltips, the three lists read from the
// reference database, the fields' guards, the connections) to its first frame on screen, against
// a bare QWidget of the same size shown the same way. The ratio of the two medians is the figure;
// both are measured in a process where Qt is already up (fonts, style) and the window icon and
// the button pictures already decoded, as for every window after the first, so it is the
// window's own cost. The start-up as the user feels it, a whole process to its first frame on an
// X server, is kelvaro_bench_processo's. Run offscreen:
//   QT_QPA_PLATFORM=offscreen kelvaro_bench avvio -median 21
#include "bench_support.h"
#include "fixture.h"
#include "modalcatcher.h"
#include "comuni/selectionlist.h"
#include "finestra/widget.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

enum class Finestra { Kelvaro, QWidgetVuoto };

QSize kelvaroSize()
{
    static const QSize size = [] {
        Widget window;
        return window.size();
    }();
    return size;
}

// One start-up: build, show, wait for the first frame. Null when no frame came.
std::unique_ptr<QWidget> avvia(Finestra finestra)
{
    std::unique_ptr<QWidget> window;
    if (finestra == Finestra::Kelvaro) {
        window = std::make_unique<Widget>();
    } else {
        window = std::make_unique<QWidget>();
        window->resize(kelvaroSize());
    }
    window->show();
    if (!waitForFirstFrame(window.get()))
        window.reset();
    return window;
}

double mediana(std::vector<qint64> tempi)
{
    std::sort(tempi.begin(), tempi.end());
    return double(tempi[tempi.size() / 2]) / 1e6;
}

} // namespace

class BenchAvvio final : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDir> m_dir;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        m_dir = std::make_unique<FixtureDir>();
        if (!prepareRunFolder(*m_dir))
            QSKIP("the reference database has not been built");
        // Qt's own first-use costs (fonts, style, platform window) are paid here, outside the
        // figures.
        ModalCatcher catcher;
        QVERIFY(avvia(Finestra::Kelvaro));
        QVERIFY(avvia(Finestra::QWidgetVuoto));
        QVERIFY(catcher.boxes().isEmpty());
    }
    void cleanupTestCase() { m_dir.reset(); }

    void avvio_data()
    {
        QTest::addColumn<int>("finestra");
        QTest::newRow("main window") << int(Finestra::Kelvaro);
        QTest::newRow("bare QWidget") << int(Finestra::QWidgetVuoto);
    }
    // Taking the window down again is inside these figures (the same for both windows) ...
    void avvio()
    {
        QFETCH(int, finestra);
        bool shown = false;
        QBENCHMARK {
            shown = avvia(Finestra(finestra)) != nullptr;
        }
        QVERIFY(shown);
    }

    // The part of the start-up spent in the reference database: the main window's three lists,
    // each with its last entry, read as the constructor reads them.
    void liste()
    {
        QWidget owner;
        QComboBox province, vetri, esposizioni;
        QBENCHMARK {
            const selection_list::SharedOpening opening;
            selection_list::load(&owner, &province, kelvaro::liste::province());
            selection_list::load(&owner, &vetri, kelvaro::liste::tipoVetro());
            selection_list::load(&owner, &esposizioni, kelvaro::liste::esposizione());
        }
        QCOMPARE(province.currentText(), kelvaro::liste::kPlaceholder);
        QCOMPARE(esposizioni.currentText(), kelvaro::liste::kPlaceholder);
    }

    // ... and outside these: the two start-ups taken in turns, so that both see the same
    // machine, and the ratio of their medians.
    void avvio_rapporto()
    {
        constexpr int kVolte = 41;
        std::vector<qint64> kelvaro;
        std::vector<qint64> vuoto;
        for (int i = 0; i < kVolte; ++i) {
            for (Finestra f : {Finestra::Kelvaro, Finestra::QWidgetVuoto}) {
                QElapsedTimer timer;
                timer.start();
                const auto window = avvia(f);
                const qint64 ns = timer.nsecsElapsed();
                QVERIFY(window);
                (f == Finestra::Kelvaro ? kelvaro : vuoto).push_back(ns);
            }
        }
        const double k = mediana(kelvaro);
        const double v = mediana(vuoto);
        qInfo("start-up to the first frame, median of %d: main window %.2f ms, bare QWidget %.2f ms, ratio %.1f",
              kVolte, k, v, k / v);
    }
};

int runBenchAvvio(int argc, char **argv)
{
    BenchAvvio bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_avvio.moc"
