#include "modalcatcher.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

ModalCatcher::ModalCatcher()
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalCatcher::poll);
    m_timer.start();
}

ModalCatcher::~ModalCatcher()
{
    m_timer.stop();
    // Close anything left open, innermost first.
    for (int guard = 0; guard < 50; ++guard) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        QCoreApplication::processEvents();
    }
}

void ModalCatcher::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    for (const auto &done : std::as_const(m_handled))
        if (done == modal)
            return;
    m_handled.append(QPointer<QWidget>(modal));

    // Every answer runs from the event loop after this poll has returned: an answer that opens
    // another modal window (a file dialog asking to replace, a box from a dialog's button) would
    // otherwise block this timer, which Qt does not fire again while its slot runs.
    const QPointer<QWidget> target(modal);
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        m_boxes.append({QString::fromLatin1(box->metaObject()->className()), box->icon(), box->windowTitle(),
                        box->text(), box->parentWidget() ? box->parentWidget()->window()->objectName() : QString()});
        const auto answer = m_boxAnswers.isEmpty() ? QMessageBox::Ok : m_boxAnswers.takeFirst();
        QTimer::singleShot(0, this, [target, answer] {
            auto *shown = qobject_cast<QMessageBox *>(target.data());
            if (!shown)
                return;
            if (QAbstractButton *button = shown->button(answer))
                button->click();
            else
                shown->done(answer);
        });
        return;
    }
    if (auto *fileDialog = qobject_cast<QFileDialog *>(modal)) {
        m_dialogsSeen.append(QStringLiteral("QFileDialog:") + fileDialog->windowTitle());
        const QString path = m_files.isEmpty() ? QString() : m_files.takeFirst();
        QTimer::singleShot(0, this, [target, path] {
            auto *shown = qobject_cast<QFileDialog *>(target.data());
            if (!shown)
                return;
            if (path.isEmpty()) {
                shown->reject();
                return;
            }
            shown->selectFile(path);
            // Accept through the dialog's own name field, as a user typing the name would.
            if (auto *name = shown->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            static_cast<QDialog *>(shown)->accept();
        });
        return;
    }
    m_dialogsSeen.append(QString::fromLatin1(modal->metaObject()->className()));
    std::function<void(QWidget *)> handler;
    if (!m_dialogs.isEmpty())
        handler = m_dialogs.takeFirst();
    QTimer::singleShot(0, this, [target, handler] {
        if (!target)
            return;
        if (handler) {
            handler(target.data());
            return;
        }
        if (auto *dialog = qobject_cast<QDialog *>(target.data()))
            dialog->reject();
        else
            target->close();
    });
}

void ModalCatcher::drainEvents()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
