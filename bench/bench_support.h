#pragma once

// Pieces shared by the benchmarks of kelvaro_bench.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class FixtureDir;

// Makes dir a run folder like the program's: a copy of the reference database the build makes
// and the program's app_icon.png. False when the database is not built.
bool prepareRunFolder(const FixtureDir &dir);

// Runs the event loop until window has painted its first frame: its first paint event has been
// handled, with the children painted and the frame flushed in the same pass. False after
// timeoutMs without one.
bool waitForFirstFrame(QWidget *window, int timeoutMs = 5000);

// While it lives, answers each modal window once it has painted its first frame: a file dialog
// gets the next queued path and is accepted, a message box is closed with OK (a question with
// Yes), any other dialog is rejected. Unlike the tests' catcher it does not poll, so it adds no waiting to what is timed.
class FrameAnswerer final : public QObject {
    Q_OBJECT

public:
    FrameAnswerer();
    ~FrameAnswerer() override;

    void answerFileDialog(const QString &path) { m_paths.append(path); }
    int answered() const { return m_answered; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void answer(QWidget *window);

    QList<QString> m_paths;
    QList<QPointer<QWidget>> m_seen;
    int m_answered = 0;
};

// The benchmark groups, each a QtTest object run by kelvaro_bench.
int runBenchAvvio(int argc, char **argv);
int runBenchCalcola(int argc, char **argv);
int runBenchSchermature(int argc, char **argv);
int runBenchReport(int argc, char **argv);
