/*
 * Readies a run folder for the benchmarks and tells them when a window has really painted. One
 * event filter watches a single window while its caller pumps events until the first paint or a
 * timeout. The other listens on the whole application, notices the first paint of each modal
 * window and queues an answer, so a click that blocks in a modal dialog can still return.
 */
#include "bench_support.h"

#include "fixture.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

bool prepareRunFolder(const FixtureDir &dir)
{
    if (!QFile::exists(FixtureDir::referenceDatabasePath()))
        return false;
    dir.copyReferenceDatabase();
    // The window icon is part of every start-up and every dialog's opening.
    return QFile::copy(QStringLiteral(KELVARO_SOURCE_DIR "/resources/images/app_icon.png"),
                       dir.filePath(QStringLiteral("app_icon.png")));
}

namespace {

class FirstPaint final : public QObject {
public:
    explicit FirstPaint(QWidget *window) : m_window(window) { window->installEventFilter(this); }
    ~FirstPaint() override
    {
        // The QPointer is null if the window was destroyed first.
        if (m_window)
            m_window->removeEventFilter(this);
    }
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint)
            painted = true;
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

bool waitForFirstFrame(QWidget *window, int timeoutMs)
{
    FirstPaint paint(window);
    const QDeadlineTimer deadline(timeoutMs);
    // processEvents returns once the pass that delivered the paint (children and flush included)
    // is over.
    while (!paint.painted && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return paint.painted;
}

FrameAnswerer::FrameAnswerer()
{
    qApp->installEventFilter(this);
}

FrameAnswerer::~FrameAnswerer()
{
    qApp->removeEventFilter(this);
}

bool FrameAnswerer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint || !watched->isWidgetType())
        return false;
    // Paints also arrive for child widgets, so each is traced back to its top-level window.
    QWidget *window = static_cast<QWidget *>(watched)->window();
    if (!window->isModal() && window != QApplication::activeModalWidget())
        return false;
    m_seen.removeIf([](const QPointer<QWidget> &seen) { return seen.isNull(); });
    for (const auto &seen : std::as_const(m_seen))
        if (seen == window)
            return false;
    // Recorded before the answer is queued, so further paints of the same window, or of its
    // children, cannot queue a second one.
    m_seen.append(QPointer<QWidget>(window));
    // Answered from the event loop once this paint pass is over.
    QMetaObject::invokeMethod(
        this, [this, target = QPointer<QWidget>(window)] {
            // The window may be gone by the time the queued call runs.
            if (target)
                answer(target);
        },
        Qt::QueuedConnection);
    return false;
}

void FrameAnswerer::answer(QWidget *window)
{
    // Counted before the kind of window is known: a save with one file dialog and one confirmation
    // adds 2.
    ++m_answered;
    if (auto *box = qobject_cast<QMessageBox *>(window)) {
        // A question (replace an existing file?) is answered yes.
        if (QAbstractButton *yes = box->button(QMessageBox::Yes))
            yes->click();
        else if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->done(QMessageBox::Ok);
        return;
    }
    if (auto *fileDialog = qobject_cast<QFileDialog *>(window)) {
        const QString path = m_paths.isEmpty() ? QString() : m_paths.takeFirst();
        // With no path queued, the dialog is cancelled.
        if (path.isEmpty()) {
            fileDialog->reject();
            return;
        }
        fileDialog->selectFile(path);
        if (auto *name = fileDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        // QFileDialog declares accept() protected; through QDialog it is public, and the virtual
        // call still runs QFileDialog's version.
        static_cast<QDialog *>(fileDialog)->accept();
        return;
    }
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->reject();
    else
        window->close();
}
