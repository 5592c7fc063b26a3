// kelvaro-calcolo: the saving of many glazed surfaces from a CSV file, with the core of the
// window program.
#include "esecuzione.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList argomenti = QCoreApplication::arguments();
    argomenti.removeFirst();

    QFile standardOutput;
    QFile standardError;
    QFile standardInput;
    if (!standardOutput.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered)
        || !standardError.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered)
        || !standardInput.open(stdin, QIODevice::ReadOnly))
        return kelvaro::batch::Fallita;
    return kelvaro::batch::esegui(argomenti, standardOutput, standardError, standardInput);
}
