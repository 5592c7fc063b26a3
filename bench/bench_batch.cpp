// kelvaro-calcolo at scale: the real program as a whole process, on generated files of realistic
// rows (10,000 and 1,000,000 by default), CSV and JSON, run in turn with its floor
// (kelvaro_pavimento_batch: the same tables read once, the same arithmetic, the same output).
// For each case: wall time and peak memory (of the child process, from wait4) as min / median /
// max over the runs, the ratio of the medians, and a check that both outputs are the same bytes.
// In an optimised build the ratio on the largest file must stay within 2 and the peak memory
// must not grow with the rows; otherwise the program ends with status 1.
//   <build>/bench/kelvaro_bench_batch [--righe 10000,1000000] [--volte 5] [--cartella DIR]
#include "database.h"
#include "ombreggiatura.h"
#include "schermature.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <vector>

// Measures one program against another that does the same work. main reads the glazing parameters
// from the reference database, schermiAmmessi turns them into the screens a row may use, and
// genera writes one input file per size through riga. For each size and output format, esegui then
// runs the two programs alternately and a Serie collects the figures of each. The hashes of the
// two outputs are compared after the last run of a case, before the next case overwrites the
// files. The median peaks gathered in picchi are judged only once every size has been run.
extern char **environ;

namespace {

using namespace kelvaro;

const QStringList kProvince =
    QStringLiteral("AG AL AN AO AP AQ AR AT AV BA BG BI BL BN BO BR BS BT BZ CA CB CE CH CL CN CO CR CS CT CZ EN FC FE "
                   "FG FI FM FR "
                   "GE GO GR IM IS KR LC LE LI LO LT LU MB MC ME MI MN MO MS MT NA NO NU OR PA PC PD PE PG PI PN PO PR "
                   "PT PU PV PZ "
                   "RA RC RE RG RI RM RN RO SA SI SO SP SR SS SU SV TA TE TN TO TP TR TS TV UD VA VB VC VE VI VR VT VV")
        .split(QLatin1Char(' '));
// schermiAmmessi pairs these names by index with the list from leggiParametriVetro, so both must
// keep the same order and that list needs at least four entries.
const QStringList kVetri = {QStringLiteral("Vetro singolo chiaro"), QStringLiteral("Vetro doppio chiaro"),
                            QStringLiteral("Vetro doppio chiaro con rivestimento a bassa emissività"),
                            QStringLiteral("Triplo vetro con rivestimento a bassa emissività")};
const QStringList kEsposizioni = {QStringLiteral("SUD"), QStringLiteral("SUD-EST"), QStringLiteral("SUD-OVEST"),
                                  QStringLiteral("EST"), QStringLiteral("OVEST")};
const QStringList kOpacita = {QStringLiteral("Opaco"), QStringLiteral("Trasparente medio"),
                              QStringLiteral("Molto trasparente")};
const QStringList kColori = {QStringLiteral("bianco"), QStringLiteral("pastello"), QStringLiteral("scuro"),
                             QStringLiteral("nero")};
const QStringList kPosizioni = {QStringLiteral("Esterna"),
                                QStringLiteral("Interna"),
                                QStringLiteral("Integrata tra due superfici vetrate"),
                                QStringLiteral("Veneziana interna con alette a 45°"),
                                QStringLiteral("Veneziana esterna con alette a 45°"),
                                QStringLiteral("Veneziana integrata con alette a 45°")};

// Draws a number between da and a, both included and both in hundredths, and writes it with a
// decimal comma: 205 becomes "2,05", the padding keeping the zero. The bounds must not be
// negative, or the remainder would carry a sign of its own.
QString decimale(std::mt19937 &caso, int da, int a)
{
    const int centesimi = std::uniform_int_distribution<int>(da, a)(caso);
    return QStringLiteral("%1,%2").arg(centesimi / 100).arg(centesimi % 100, 2, 10, QLatin1Char('0'));
}

// Returns a reference into lista, which must not be empty: the upper bound would be -1. When the
// list is a temporary, the element has to be copied within the same statement, as riga does for
// the side of the fin.
template <typename T>
const T &uno(std::mt19937 &caso, const QList<T> &lista)
{
    return lista.at(std::uniform_int_distribution<qsizetype>(0, lista.size() - 1)(caso));
}

// The screens of the file: every choice whose estimate lies in the range of the g_tot field.
struct Schermi {
    QList<QStringList> paralleli; // glazing, opacity, colour, position
    QList<QStringList> altri;     // method, glazing, exposure, opacity
};

// Tries the 72 combinations of opacity, colour and position for each glazing and keeps those with
// a usable estimate. Working this out once, before any row is written, lets riga pick a screen
// with a single draw and no retries.
Schermi schermiAmmessi(const QList<schermature::ParametriVetro> &vetri)
{
    Schermi s;
    for (int v = 0; v < kVetri.size(); ++v) {
        for (const QString &o : kOpacita)
            for (const QString &c : kColori)
                for (const QString &p : kPosizioni) {
                    // The bounds are compared as text, which agrees with numeric order as long as
                    // the estimate has one digit before the point and two after it: "0.35" passes,
                    // "0.00" and "0.71" do not.
                    const auto stima = schermature::stimaParallela(vetri.at(v), o, c, p);
                    if (stima && stima->testo <= QStringLiteral("0.70") && stima->testo > QStringLiteral("0.00"))
                        s.paralleli << QStringList{kVetri.at(v), o, c, p};
                }
        // These go in without an estimate: 2 methods, 5 exposures and 2 opacities make 20 entries
        // per glazing, 80 in all.
        for (const QString &metodo : {QStringLiteral("inclinata"), QStringLiteral("orizzontale")})
            for (const QString &e : kEsposizioni)
                for (const QString &o : {kOpacita.at(0), kOpacita.at(1)})
                    s.altri << QStringList{metodo, kVetri.at(v), e, o};
    }
    return s;
}

// The column order is tied to the numeric indexes in riga: 31 names, from f[0] to f[30]. Moving or
// adding a column means renumbering there too.
const QByteArray kIntestazione =
    "nome;provincia;tipo_vetro;esposizione;inclinazione;superficie;eer;gtot;schermatura;opacita;colore;posizione;"
    "fobh_giu;fobh_lug;fobh_ago;fobv_giu;fobv_lug;fobv_ago;fobo_giu;fobo_lug;fobo_ago;angolo_aggoriz;h_aggoriz;"
    "d_aggoriz;angolo_aggvert;lato_aggvert;h_aggvert;d_aggvert;angolo_ostr;h_ostr;d_ostr\n";

// One row as a technician writes it: semicolons, decimal commas, the columns of kIntestazione.
QByteArray riga(std::mt19937 &caso, int n, const Schermi &schermi)
{
    // Columns that no branch fills stay empty between their semicolons. The order of the draws
    // below is part of the result: one more or one fewer changes every later value of the file.
    QStringList f(31);
    f[0] = QStringLiteral("Finestra %1").arg(n);
    f[1] = uno(caso, kProvince);
    f[2] = uno(caso, kVetri);
    // One draw decides both exposure and slope so that they agree: below 0.1 the window is
    // horizontal at 0,00, from there to 0.25 it slopes between 15,00 and 75,00, and the remaining
    // three quarters are vertical. A draw of 0.18 gives a sloping window with an ordinary
    // exposure.
    const double tipo = std::uniform_real_distribution<double>(0, 1)(caso);
    f[3] = tipo < 0.1 ? QStringLiteral("P-ORIZZONTALE") : uno(caso, kEsposizioni);
    f[4] = tipo < 0.1 ? QStringLiteral("0,00") : tipo < 0.25 ? decimale(caso, 1500, 7500) : QStringLiteral("90,00");
    const bool verticale = f[4] == QStringLiteral("90,00");
    f[5] = decimale(caso, 50, 1000);
    f[6] = decimale(caso, 200, 500);
    const double schermo = std::uniform_real_distribution<double>(0, 1)(caso);
    // Windows that are not vertical take a typed g_tot whatever the draw. Of the vertical ones 60%
    // do, 20% get a parallel screen and 20% one of the other methods, so about 70% of all rows
    // carry a typed value.
    if (schermo < 0.6 || !verticale) {
        f[7] = decimale(caso, 10, 70);
    } else if (schermo < 0.8) {
        const QStringList &p = uno(caso, schermi.paralleli);
        // Replaces the glazing drawn earlier, because the combination was accepted for this
        // glazing and might be out of range with another.
        f[2] = p.at(0);
        f[8] = QStringLiteral("parallela");
        f[9] = p.at(1);
        f[10] = p.at(2);
        f[11] = p.at(3);
    } else {
        const QStringList &a = uno(caso, schermi.altri);
        f[8] = a.at(0);
        f[2] = a.at(1);
        // Glazing and exposure both come from the chosen entry. This has to happen before the fin
        // below, whose permitted sides depend on f[3].
        f[3] = a.at(2);
        f[9] = a.at(3);
    }
    if (verticale) {
        const double e = std::uniform_real_distribution<double>(0, 1)(caso);
        if (e < 0.25) { // an overhang by its two legs
            const int d = std::uniform_int_distribution<int>(50, 300)(caso);
            // d is drawn first because it limits h to 1.7 times its value, and never above 2,00:
            // with d at 1,00 h reaches at most 1,70, and from d = 1,18 on the fixed limit applies.
            f[22] = decimale(caso, 10, std::min(200, d * 17 / 10));
            f[23] = QStringLiteral("%1,%2").arg(d / 100).arg(d % 100, 2, 10, QLatin1Char('0'));
        } else if (e < 0.35) { // its three factors read off the tables
            for (int m = 12; m < 15; ++m)
                f[m] = decimale(caso, 60, 100);
        }
        // A separate draw from the one for the overhang, so a row can have an overhang together
        // with a fin or an obstruction, but never a fin and an obstruction at once.
        const double a = std::uniform_real_distribution<double>(0, 1)(caso);
        if (a < 0.1) { // a fin by its angle and side
            f[24] = decimale(caso, 0, 6000);
            f[25] = uno(caso, ombreggiatura::latiAggettoVerticale(f[3]));
        } else if (a < 0.2) { // an obstruction by its angle
            f[28] = decimale(caso, 0, 4000);
        }
    }
    // Fields are joined without quoting, which works because no value contains a semicolon;
    // decimal commas are harmless here. UTF-8 matters for the accented glazing names and the
    // degree sign.
    return f.join(QLatin1Char(';')).toUtf8() + '\n';
}

bool genera(const QString &percorso, int righe, const Schermi &schermi)
{
    // The fixed seed makes every call produce the same sequence, so a smaller file is the
    // beginning of a larger one and sizes differ only in length. The values can still vary between
    // standard libraries, whose distributions are free to differ.
    std::mt19937 caso(20240618);
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray blocco = kIntestazione;
    for (int n = 1; n <= righe; ++n) {
        blocco += riga(caso, n, schermi);
        // Rows are gathered and written about 1 MiB at a time, which keeps memory flat for a
        // million rows; the second condition flushes the last, partly filled block.
        if (blocco.size() > (1 << 20) || n == righe) {
            if (file.write(blocco) != blocco.size())
                return false;
            blocco.clear();
        }
    }
    return true;
}

// stato stays -1 when the program could not be started and is also -1 when a signal ended it, so
// only 0 means success. piccoKb is in KiB, the unit Linux uses for ru_maxrss.
struct Misura {
    double secondi = 0;
    long piccoKb = 0;
    int stato = -1;
};

// Runs a program as a process of its own, standard output to /dev/null.
Misura esegui(const std::vector<std::string> &argomenti)
{
    // The pointers refer to the strings in argomenti, which must stay unchanged until the spawn.
    // posix_spawn does not search PATH, so the first element has to be a path to the program.
    std::vector<char *> argv;
    for (const std::string &a : argomenti)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    // Only standard output is redirected; error messages of the child still reach the console.
    posix_spawn_file_actions_addopen(&azioni, 1, "/dev/null", O_WRONLY, 0);
    timespec inizio{}, fine{};
    clock_gettime(CLOCK_MONOTONIC, &inizio);
    pid_t pid = 0;
    Misura m;
    if (posix_spawn(&pid, argv[0], &azioni, nullptr, argv.data(), environ) != 0)
        return m;
    int stato = 0;
    rusage uso{};
    // wait4 returns the usage of this one child. getrusage with RUSAGE_CHILDREN would give the
    // highest peak of all children so far, and a small run after a large one would inherit its
    // figure.
    wait4(pid, &stato, 0, &uso);
    clock_gettime(CLOCK_MONOTONIC, &fine);
    posix_spawn_file_actions_destroy(&azioni);
    m.secondi = double(fine.tv_sec - inizio.tv_sec) + double(fine.tv_nsec - inizio.tv_nsec) / 1e9;
    m.piccoKb = uso.ru_maxrss;
    m.stato = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    return m;
}

struct Serie {
    std::vector<double> secondi;
    std::vector<long> kb;
    // Takes the values by copy, so sorting leaves the series in run order. With an even count it
    // returns the upper of the two middle values: of 4 runs, the third smallest.
    static double mediana(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    // Needs at least one run, since the extremes are dereferenced; main guarantees it by raising
    // --volte to 1. The time per row comes from the median: 1.5 s over 1,000,000 rows prints as
    // 1.50 µs.
    QString testo(qint64 righe) const
    {
        const auto [minS, maxS] = std::minmax_element(secondi.begin(), secondi.end());
        const auto [minK, maxK] = std::minmax_element(kb.begin(), kb.end());
        const double med = mediana(secondi);
        return QStringLiteral("%1 / %2 / %3 s (%4 µs/riga), picco %5 / %6 MB")
            .arg(*minS, 0, 'f', 3)
            .arg(med, 0, 'f', 3)
            .arg(*maxS, 0, 'f', 3)
            .arg(med * 1e6 / double(righe), 0, 'f', 2)
            .arg(double(*minK) / 1024.0, 0, 'f', 1)
            .arg(double(*maxK) / 1024.0, 0, 'f', 1);
    }
};

// Hashes straight from the open file, so outputs of a million rows are never held in memory whole.
// A file that cannot be read gives an empty array.
QByteArray impronta(const QString &percorso)
{
    QFile file(percorso);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result().toHex();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> righe = {10000, 1000000};
    int volte = 5;
    QString cartellaScelta;
    const QStringList a = app.arguments();
    // Options are read as name and value pairs; an unknown pair is skipped and a name left without
    // a value is ignored.
    for (qsizetype i = 1; i + 1 < a.size(); i += 2) {
        if (a.at(i) == QLatin1String("--righe")) {
            righe.clear();
            for (const QString &n : a.at(i + 1).split(QLatin1Char(',')))
                righe << n.toInt();
        } else if (a.at(i) == QLatin1String("--volte")) {
            volte = std::max(1, a.at(i + 1).toInt());
        } else if (a.at(i) == QLatin1String("--cartella")) {
            cartellaScelta = a.at(i + 1);
        }
    }
    // Removed with its files when main returns, whereas a folder given with --cartella keeps the
    // inputs for the next run.
    QTemporaryDir temporanea;
    const QString cartella = cartellaScelta.isEmpty() ? temporanea.path() : cartellaScelta;
    QDir().mkpath(cartella);
    const std::string database = KELVARO_REFERENCE_DB;
    const auto connessione = db::Connection::open(QString::fromStdString(database));
    // A failed opening is wrapped in the same Result type as a failed read, so the single check
    // below reports either one.
    const auto vetri = connessione ? schermature::leggiParametriVetro(*connessione)
                                   : Result<QList<schermature::ParametriVetro>>(connessione.error());
    if (!vetri) {
        std::fprintf(stderr, "database di riferimento %s: %s\n", database.c_str(), qPrintable(vetri.error().detail));
        return 2;
    }
    const Schermi schermi = schermiAmmessi(*vetri);
    bool ok = true;
    std::map<bool, std::vector<long>> picchi; // per format, the tool's median peak at each size

    std::printf("kelvaro-calcolo contro il suo pavimento, %d esecuzioni alternate per caso\n", volte);
#ifndef NDEBUG
    std::printf("(build non ottimizzata: i tempi che contano sono quelli di una build Release)\n");
#endif
    for (const int n : righe) {
        const QString ingresso = QDir(cartella).filePath(QStringLiteral("finestre_%1.csv").arg(n));
        // An existing file is reused as it is. After a change to riga, genera or the screens, a
        // folder kept through --cartella must be emptied, or the old rows are measured.
        if (!QFile::exists(ingresso) && !genera(ingresso, n, schermi)) {
            std::fprintf(stderr, "impossibile scrivere %s\n", qPrintable(ingresso));
            return 2;
        }
        for (const bool json : {false, true}) {
            const QString fine = json ? QStringLiteral(".json") : QStringLiteral(".csv");
            const std::string uscitaProgramma = QDir(cartella).filePath(QStringLiteral("calcolo") + fine).toStdString();
            const std::string uscitaPavimento =
                QDir(cartella).filePath(QStringLiteral("pavimento") + fine).toStdString();
            std::vector<std::string> programma = {KELVARO_CALCOLO, "--database", database, "-o", uscitaProgramma};
            std::vector<std::string> pavimento = {KELVARO_PAVIMENTO, database, ingresso.toStdString(), uscitaPavimento};
            if (json) {
                // Inserted after the first element, which must remain the path of the program to
                // start.
                programma.insert(programma.begin() + 1, "--json");
                pavimento.insert(pavimento.begin() + 1, "--json");
            }
            programma.push_back(ingresso.toStdString());
            Serie sp, sf;
            for (int v = 0; v < volte; ++v) {
                // Alternating the two programs spreads any slow drift of the machine, such as heat
                // or background load, over both series.
                const Misura mp = esegui(programma);
                const Misura mf = esegui(pavimento);
                if (mp.stato != 0 || mf.stato != 0) {
                    std::fprintf(stderr, "stato di uscita: kelvaro-calcolo %d, pavimento %d\n", mp.stato, mf.stato);
                    return 2;
                }
                sp.secondi.push_back(mp.secondi);
                sp.kb.push_back(mp.piccoKb);
                sf.secondi.push_back(mf.secondi);
                sf.kb.push_back(mf.piccoKb);
            }
            const bool uguali =
                impronta(QString::fromStdString(uscitaProgramma)) == impronta(QString::fromStdString(uscitaPavimento));
            const double rapporto = Serie::mediana(sp.secondi) / Serie::mediana(sf.secondi);
            std::printf("\n%d righe, %s\n  kelvaro-calcolo  %s\n  pavimento        %s\n  rapporto delle mediane %.2f; "
                        "uscite %s\n",
                        n, json ? "JSON" : "CSV", qPrintable(sp.testo(n)), qPrintable(sf.testo(n)), rapporto,
                        uguali ? "identiche" : "DIVERSE");
            std::fflush(stdout);
            // Serie::mediana works on double, so the peaks are sorted here, with the same choice
            // of the upper middle value.
            std::vector<long> kb = sp.kb;
            std::sort(kb.begin(), kb.end());
            picchi[json].push_back(kb[kb.size() / 2]);
            ok = ok && uguali;
#ifdef NDEBUG
            // The limit applies to the size listed last, not to the greatest, so --righe has to
            // end with the largest file.
            if (n == righe.last() && rapporto > 2.0) {
                std::printf("  oltre 2 volte il pavimento\n");
                ok = false;
            }
#endif
        }
    }
    for (const auto &[json, kb] : picchi) {
        const auto [minimo, massimo] = std::minmax_element(kb.begin(), kb.end());
        std::printf("\npicco di memoria di kelvaro-calcolo (%s) tra le dimensioni: da %.1f a %.1f MB\n",
                    json ? "JSON" : "CSV", double(*minimo) / 1024.0, double(*massimo) / 1024.0);
        // Flat: the same peak, within a block or two of the reader and the writer.
        if (*massimo > *minimo + 2 * 1024 || *massimo > 64 * 1024) {
            // Either a spread above 2 MiB or a peak above 64 MiB fails. Medians of 20,000 and
            // 22,500 KiB differ by 2,500, more than the 2,048 allowed. With a single size the
            // spread is zero and only the ceiling can fail.
            std::printf("  la memoria cresce con le righe\n");
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
