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

    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        m_boxes.append({QString::fromLatin1(box->metaObject()->className()), box->icon(), box->windowTitle(),
                        box->text(), box->parentWidget() ? box->parentWidget()->window()->objectName() : QString()});
        const auto answer = m_boxAnswers.isEmpty() ? QMessageBox::Ok : m_boxAnswers.takeFirst();
        if (QAbstractButton *button = box->button(answer))
            button->click();
        else
            box->done(answer);
        return;
    }
    if (auto *fileDialog = qobject_cast<QFileDialog *>(modal)) {
        m_dialogsSeen.append(QStringLiteral("QFileDialog:") + fileDialog->windowTitle());
        const QString path = m_files.isEmpty() ? QString() : m_files.takeFirst();
        if (path.isEmpty()) {
            fileDialog->reject();
        } else {
            fileDialog->selectFile(path);
            // Accept through the dialog's own name field, as a user typing the name would.
            if (auto *name = fileDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            static_cast<QDialog *>(fileDialog)->accept();
        }
        return;
    }
    m_dialogsSeen.append(QString::fromLatin1(modal->metaObject()->className()));
    if (!m_dialogs.isEmpty()) {
        auto handler = m_dialogs.takeFirst();
        handler(modal);
        return;
    }
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}

void ModalCatcher::drainEvents()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
