#pragma once

#include "result.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <optional>

// The command line of kelvaro-calcolo and one whole run of it.
namespace kelvaro::batch {

struct Opzioni {
    QString ingresso;                // the CSV file, "-" for standard input
    QString uscita;                  // empty: standard output ("-o -" too)
    std::optional<QString> database; // none: data.sqlite in the working directory, else the installed one
    QString cartellaReport;          // empty: no reports
    bool sostituisciReport = false;  // the reports already in that folder are removed first
    bool pdf = false;                // each report as a PDF too, beside its text (needs a QGuiApplication)
    std::optional<char> decimale;    // of the CSV output; none: a comma when the input uses ';'
    bool json = false;
    bool dettagli = false;
    bool aiuto = false;
    bool versione = false;
};

// The arguments after the program name.
Result<Opzioni> leggiOpzioni(const QStringList &argomenti);
// Whether the arguments ask for the PDFs of the reports: the program then needs Qt Gui, with
// no screen. Read before the application exists, as leggiOpzioni reads them.
bool chiedePdf(const QStringList &argomenti);

QString testoAiuto();
// "kelvaro-calcolo" and the version of the program.
QString testoVersione();

// The reference database of a run: the one named by --database, else data.sqlite in the working
// directory, else the one installed with the program (<prefix>/share/kelvaro/data.sqlite).
QString databaseDaUsare(const Opzioni &opzioni);
// programma: the folder of the kelvaro-calcolo program (by default the one running).
QString databaseInstallato(const QString &programma = {});

// Exit status of a run.
enum Uscita : int {
    TutteCalcolate = 0, // every row was computed
    RigheConErrore = 1, // at least one row carries an error; the others were computed
    Fallita = 2,        // nothing was computed: bad options, unreadable input, no row, no database, failed write
};

// Runs the program: reads the input row by row, computes each row, writes its line of the output
// and its report, then the totals. Standard input is read only for the input "-".
int esegui(const QStringList &argomenti, QIODevice &standardOutput, QIODevice &standardError, QIODevice &standardInput);

} // namespace kelvaro::batch
