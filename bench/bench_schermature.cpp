// Opening each screen dialog from its button on the main window: the dialog built, its lists
// read from the reference database, shown modally, up to its first frame; then it is closed.
// Run offscreen:
//   QT_QPA_PLATFORM=offscreen kelvaro_bench schermature -median 21
#include "bench_support.h"
#include "fixture.h"
#include "modalcatcher.h"
#include "ui_widget.h"
#include "finestra/widget.h"

#include <QPushButton>
#include <QTest>

#include <memory>

class BenchSchermature final : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDir> m_dir;
    std::unique_ptr<Widget> m_window;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        m_dir = std::make_unique<FixtureDir>();
        if (!prepareRunFolder(*m_dir))
            QSKIP("the reference database has not been built");
        ModalCatcher catcher;
        m_window = std::make_unique<Widget>();
        Ui::Widget *ui = m_window->form();
        ui->comboBox_tipovetro->setCurrentText(QStringLiteral("Vetro doppio chiaro"));
        ui->comboBox_esposizionesupvetr->setCurrentText(QStringLiteral("SUD"));
        m_window->show();
        QVERIFY(waitForFirstFrame(m_window.get()));
        QVERIFY(catcher.boxes().isEmpty());
    }
    void cleanupTestCase()
    {
        m_window.reset();
        m_dir.reset();
    }

    void apertura_data()
    {
        QTest::addColumn<QString>("pulsante");
        QTest::newRow("parallel screen") << "pushButton_schermvert";
        QTest::newRow("inclined screen") << "pushButton_scherminclin";
        QTest::newRow("horizontal screen") << "pushButton_schermorizz";
    }
    void apertura()
    {
        QFETCH(QString, pulsante);
        auto *button = m_window->findChild<QPushButton *>(pulsante);
        QVERIFY(button);
        FrameAnswerer answerer;
        int aperture = 0;
        QBENCHMARK {
            button->click();
            ++aperture;
        }
        // Each click opened one dialog, which painted and was closed; no box came with it.
        QCOMPARE(answerer.answered(), aperture);
    }
};

int runBenchSchermature(int argc, char **argv)
{
    BenchSchermature bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_schermature.moc"
