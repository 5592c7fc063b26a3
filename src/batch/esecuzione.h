#pragma once

#include "database.h"
#include "result.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

// The command line of kelvaro-calcolo and one whole run of it.
namespace kelvaro::batch {

struct Opzioni {
    QString ingresso;                                // the CSV file, "-" for standard input
    QString uscita;                                  // empty: standard output
    QString database = db::kReferencePath;        // in the working directory, as the window
    QString cartellaReport;                          // empty: no reports
    bool json = false;
    bool dettagli = false;
    bool aiuto = false;
};

// The arguments after the program name.
Result<Opzioni> leggiOpzioni(const QStringList &argomenti);

QString testoAiuto();

// Exit status of a run.
enum Uscita : int {
    TutteCalcolate = 0, // every row was computed
    RigheConErrore = 1, // at least one row carries an error; the others were computed
    Fallita = 2,        // nothing was computed: bad options, unreadable input, no database, failed write
};

// Runs the program: reads the input, computes every row, writes the output and the reports.
// Standard input is read only for the input "-".
int esegui(const QStringList &argomenti, QIODevice &standardOutput, QIODevice &standardError,
           QIODevice &standardInput);

} // namespace kelvaro::batch
