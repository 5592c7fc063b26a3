#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QFileDialog;

// Answers the modal windows a test action opens. While it lives it looks for the active modal
// widget every few milliseconds; a message box is recorded and closed with OK, a file dialog is
// answered from the queue of file names (or cancelled), any other dialog is handed to the next
// queued handler (or rejected). Whatever is still open when it goes away is closed, so a failing
// check never leaves a modal loop running.
class ModalCatcher final : public QObject {
    Q_OBJECT

public:
    struct Box {
        QString className;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;
        QString owner; // object name of the box's parent window
    };

    ModalCatcher();
    ~ModalCatcher() override;

    // The next file dialog gets this path and is accepted; an empty path cancels it.
    void answerFileDialog(const QString &path) { m_files.append(path); }
    // The next dialog that is not a message box or a file dialog is handed to this function,
    // which fills it and closes it. Runs from the event loop of that dialog.
    void handleDialog(std::function<void(QWidget *)> handler) { m_dialogs.append(std::move(handler)); }
    // A message box is answered by pressing this button instead of OK (once).
    void answerNextBox(QMessageBox::StandardButton button) { m_boxAnswers.append(button); }

    const QList<Box> &boxes() const { return m_boxes; }
    QStringList dialogsSeen() const { return m_dialogsSeen; }
    void clear() { m_boxes.clear(); m_dialogsSeen.clear(); }

    // Runs the events already queued (deferred answers, zero-delay timers) for a short while.
    static void drainEvents();

private:
    void poll();

    QTimer m_timer;
    QList<Box> m_boxes;
    QStringList m_dialogsSeen;
    QStringList m_files;
    QList<std::function<void(QWidget *)>> m_dialogs;
    QList<QMessageBox::StandardButton> m_boxAnswers;
    QList<QPointer<QWidget>> m_handled;
};
