// Writing the saving report. SALVA end to end: the time stamp, the file dialog (answered as soon
// as it has painted), the 43 lines, the file written and replaced, the confirmation box; then the
// program's own part alone: the text laid out and the file written. Run offscreen:
//   QT_QPA_PLATFORM=offscreen kelvaro_bench report -median 21
#include "bench_support.h"
#include "fixture.h"
#include "modalcatcher.h"
#include "report.h"
#include "reportfile.h"
#include "ui_widget.h"
#include "finestra/widget.h"

#include <QFile>
#include <QTest>

#include <memory>

class BenchReport final : public QObject {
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
        ui->comboBox_Prov->setCurrentText(QStringLiteral("AQ"));
        ui->comboBox_tipovetro->setCurrentText(QStringLiteral("Vetro doppio chiaro"));
        ui->comboBox_esposizionesupvetr->setCurrentText(QStringLiteral("SUD"));
        ui->lineEdit_EER->setText(QStringLiteral("3.20"));
        ui->lineEdit_SUP->setText(QStringLiteral("2.50"));
        ui->lineEdit_gtotmain->setText(QStringLiteral("0.35"));
        ui->pushButton_CALCOLAMAIN->click();
        ModalCatcher::drainEvents();
        QVERIFY(catcher.boxes().isEmpty());
        QVERIFY(ui->pushButton_SALVAMAIN->isEnabled());
        m_window->show();
        QVERIFY(waitForFirstFrame(m_window.get()));
    }
    void cleanupTestCase()
    {
        m_window.reset();
        m_dir.reset();
    }

    void salva()
    {
        const QString path = m_dir->filePath(QStringLiteral("report_Schermatura_N.txt"));
        FrameAnswerer answerer;
        int salvataggi = 0;
        // A new file each time, as for a first save.
        QBENCHMARK {
            QFile::remove(path);
            answerer.answerFileDialog(path);
            m_window->form()->pushButton_SALVAMAIN->click();
            ++salvataggi;
        }
        // A file dialog and the confirmation for each save.
        QCOMPARE(answerer.answered(), 2 * salvataggi);
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll().count('\n'), 43);
    }

    void scrittura()
    {
        const QString path = m_dir->filePath(QStringLiteral("solo_scrittura.txt"));
        const auto values = kelvaro::report::savingReportValues(
            m_window->modulo(), m_window->riduzioneApportoTermico(), m_window->form()->lineEdit_Risparmio->text());
        std::optional<QString> failure;
        QBENCHMARK {
            failure = writeReportFile(path, kelvaro::report::savingReport(values, kelvaro::report::takeTimeStamp()));
        }
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    }
};

int runBenchReport(int argc, char **argv)
{
    BenchReport bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_report.moc"
