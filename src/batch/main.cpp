// kelvaro-calcolo: the saving of many glazed surfaces from a CSV file, with the core of the
// window program.
#include "esecuzione.h"

#include <QCoreApplication>
#include <QFile>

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

} // namespace

int main(int argc, char *argv[])
{
    occupaFlussiChiusi();
    QCoreApplication app(argc, argv);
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
