// kelvaro-calcolo: the saving of many glazed surfaces from a CSV file, with the core of the
// window program.
#include "esecuzione.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A standard stream that was closed gets /dev/null, opened so that nothing can be written to
// it: the first file the program opens must not become its standard output, and a write to a
// closed standard output must fail as it would have.
void occupaFlussiChiusi()
{
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) == -1) {
            const int nuovo = ::open("/dev/null", fd == STDERR_FILENO ? O_WRONLY : O_RDONLY);
            if (nuovo >= 0 && nuovo != fd) {
                ::dup2(nuovo, fd);
                ::close(nuovo);
            }
        }
    }
}

// Qt's remarks while it starts its Gui (no XDG_RUNTIME_DIR in a cron job or a container, and
// the like) say nothing about the run: they are left out of standard error, which carries the
// program's own messages. A fatal error still stops the program with its reason.
void senzaAvvisiDiAvvio(QtMsgType tipo, const QMessageLogContext &contesto, const QString &testo)
{
    if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
        qt_message_output(tipo, contesto, testo);
}

} // namespace

int main(int argc, char *argv[])
{
    occupaFlussiChiusi();
    // The PDFs of the reports are laid out by Qt Gui: on no screen, whatever the session has.
    QStringList richiesti;
    for (int i = 1; i < argc; ++i)
        richiesti << QString::fromLocal8Bit(argv[i]);
    std::unique_ptr<QCoreApplication> app;
    if (kelvaro::batch::chiedePdf(richiesti)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        const QtMessageHandler precedente = qInstallMessageHandler(senzaAvvisiDiAvvio);
        app = std::make_unique<QGuiApplication>(argc, argv);
        qInstallMessageHandler(precedente);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList argomenti = QCoreApplication::arguments();
    argomenti.removeFirst();

    // The descriptors themselves, unbuffered: every write is the system's write, checked.
    QFile standardOutput;
    QFile standardError;
    QFile standardInput;
    if (!standardOutput.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered)
        || !standardError.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered)
        || !standardInput.open(STDIN_FILENO, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return kelvaro::batch::Fallita;
    return kelvaro::batch::esegui(argomenti, standardOutput, standardError, standardInput);
}
