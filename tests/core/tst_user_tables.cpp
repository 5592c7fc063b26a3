// A user's own folder of tables on top of the committed ones, as scripts/rebuild-database builds
// it: every way a careless user can break a table the program reads is refused with the file,
// line and cause, the previous data.sqlite keeps its bytes and nothing else appears beside it;
// a good folder still builds.
#include "dbbuilder.h"
#include "tablerules.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <SQLiteCpp/SQLiteCpp.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <vector>

using kelvaro::dbbuild::BuildOptions;
using kelvaro::dbbuild::BuildSummary;
using kelvaro::dbbuild::buildDatabase;

namespace {

// KELVARO_SOURCE_DIR is a string literal defined at build time and joined to the path by literal
// concatenation. The tests read and copy from this folder, and make their changes in a temporary
// one, so the committed tables stay as they are.
const QString kCommitted = QStringLiteral(KELVARO_SOURCE_DIR "/data/tables");
const QString kSchema = QStringLiteral(KELVARO_SOURCE_DIR "/data/schema.sql");
// Plain text and not a database: the tests compare these bytes, so a refused build must leave the
// file exactly as it found it, while a good build has to put a real SQLite file in its place.
const QByteArray kPrevious = "previous data.sqlite";

using Lines = QList<QByteArray>;

// A file that cannot be opened gives the same empty array as an empty file. The callers rely on
// that: committed() stops when it gets too few lines, and the comparisons with kPrevious fail
// because kPrevious is not empty.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content. A failure ends the test program through qFatal, because the helpers
// that call this have no way to fail a single test, and a half-prepared folder would make later
// results meaningless.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The lines of a committed table, without their line ends.
Lines committed(const QString &table)
{
    // An unreadable table arrives here as an empty array, which splits into one empty element. The
    // size check below therefore catches a missing file as well as one without a line end.
    Lines lines = readBytes(kCommitted + u'/' + table + QStringLiteral(".csv")).split('\n');
    if (lines.size() < 2)
        qFatal("no committed table %s", qPrintable(table));
    // Text that ends in a line end leaves one empty element after the last split, and this drops
    // it. Index 0 is then the header and l[n] is line n + 1 of the file, the number the expected
    // messages use.
    lines.removeLast(); // after the last line end
    return lines;
}

// A user folder, and the output folder with the previous data.sqlite alone in it.
struct Workspace {
    // Deletes the folder with all its content when the Workspace goes out of scope. Each test
    // makes its own Workspace, so no test sees the files of another.
    QTemporaryDir dir;
    QString own() const { return dir.filePath(QStringLiteral("mie")); }
    QString outputFolder() const { return dir.filePath(QStringLiteral("uscita")); }
    QString output() const { return outputFolder() + QStringLiteral("/data.sqlite"); }
    QString file(const QString &name) const { return own() + u'/' + name; }

    // The output folder must exist before the previous file can be written into it, otherwise
    // writeBytes stops the program. The user folder is left empty, and each test puts in what it
    // needs.
    Workspace()
    {
        QDir(dir.path()).mkdir(QStringLiteral("mie"));
        QDir(dir.path()).mkdir(QStringLiteral("uscita"));
        writeBytes(output(), kPrevious);
    }
    // join puts line ends between the lines and the last one is added here, so the file ends as
    // committed() expects a table to end, and a row removed from the list leaves no blank line
    // behind.
    void write(const QString &table, const Lines &lines) const
    {
        writeBytes(file(table + QStringLiteral(".csv")), lines.join('\n') + '\n');
    }
    // The committed table, changed, as the user's.
    void edit(const QString &table, const std::function<void(Lines &)> &change) const
    {
        // The change works on lines held in memory and the result goes to the user folder under
        // the same table name. What the change leaves alone is identical to the committed table,
        // so a refusal can come from that change alone.
        Lines lines = committed(table);
        change(lines);
        write(table, lines);
    }
    // The committed irradiation table under another file name.
    void copyAs(const QString &name) const
    {
        // The content is copied byte for byte, so the table itself is good and the file name is
        // the one thing the builder can object to.
        QFile::copy(kCommitted + QStringLiteral("/RadsolarePORIZZ.csv"), file(name));
    }
    BuildOptions options() const
    {
        BuildOptions o;
        o.schema = kSchema.toStdString();
        // The order matters: the committed folder comes first and the user's second, and
        // good_folder_builds expects the user's table to win over the committed one of the same
        // name.
        o.tableFolders = {kCommitted.toStdString(), own().toStdString()};
        o.output = output().toStdString();
        return o;
    }
    QStringList outputEntries() const
    {
        // Hidden and System are asked for so that a leftover with a dot in front of its name, or
        // an entry that is no regular file, is listed too. Without them such a leftover would go
        // unnoticed and the comparisons would still pass.
        return QDir(outputFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

// A field of a CSV line replaced.
QByteArray withField(const QByteArray &line, int column, const QByteArray &value)
{
    QList<QByteArray> fields = line.split(',');
    fields[column] = value;
    return fields.join(',');
}

// One way to break a folder and the exact refusal expected for it. The make function gets a fresh
// Workspace with an empty user folder and may add tables, odd file names, links or nothing at all.
struct BrokenFolder {
    const char *name;
    std::function<void(const Workspace &)> make;
    QString message; // %1 the user folder, %2 the committed one
};

// The %2 in here is still a placeholder. It travels inside the whole message until
// broken_folder_is_refused puts the committed folder's path in its place.
const QString kByProvince = QStringLiteral("una per provincia di Provincie (%2/Provincie.csv), nello stesso ordine");
const QString kByMonthFromJanuary = QStringLiteral("una per mese, da gennaio a dicembre");
const QString kByMonthFromApril =
    QStringLiteral("una per mese, da aprile a marzo: giugno, luglio e agosto alle righe 4, 5 e 6 del file");
const QString kByBand = QStringLiteral("una per fascia dell'angolo caratteristico");
// Begins with its own semicolon because it is appended directly to the words that name the wrong
// entry. The list of accepted choices is appended after it, in the order the file must have.
const QString kInOrder = QStringLiteral("; l'elenco è quello delle scelte che il programma conosce, in quest'ordine: ");
const QString kNoTable = QStringLiteral("non è il file di una tabella; il file della tabella RadsolarePORIZZ si chiama "
                                        "RadsolarePORIZZ.csv");
// The expected refusal when something other than a regular file stands under a table's name. The
// kind is given in Italian with its article, and the %1 stays in the text for the user folder.
QString notText(const char *kind)
{
    return "%1/RadsolarePORIZZ.csv: non è un file di testo ma " + QString::fromUtf8(kind) + "; serve un file CSV normale";
}

// The %1 and %2 of this text are its own and are filled at once by arg, before the result is
// joined to a message. They never meet the folder placeholders of the same spelling, which are
// replaced later.
QString outside(const char *what, const char *bounds)
{
    return QStringLiteral("è fuori intervallo (%1: %2)").arg(QString::fromUtf8(what), QString::fromUtf8(bounds));
}

// Both the data function and the test itself read this list, the second by index, so the order
// must be the same at each call. Building it once and returning a reference gives that.
const std::vector<BrokenFolder> &brokenFolders()
{
    // Built at the first call and not at program start, when the QString constants above are
    // already initialised. The lambda allows the list to be put together with local values such as
    // huge.
    static const std::vector<BrokenFolder> all = [] {
        // A 1 followed by 308 zeros, 309 digits in all. It is still below the largest double,
        // about 1.8e308, so it reads as a finite number and has to be refused by the range and not
        // by the number format.
        const QByteArray huge = "1" + QByteArray(308, '0');
        std::vector<BrokenFolder> f = {
            // The rows of the province-aligned tables follow Provincie one to one.
            {"irradiation one province short",
             [](const Workspace &w) { w.edit("RadsolarePORIZZ", [](Lines &l) { l.removeAt(4); }); },
             "%1/RadsolarePORIZZ.csv:108: la tabella finisce dopo 106 righe; ne servono 107, " + kByProvince},
            {"irradiation with its header only",
             [](const Workspace &w) { w.edit("RadsolarePORIZZ", [](Lines &l) { l = l.mid(0, 1); }); },
             "%1/RadsolarePORIZZ.csv:2: la tabella non ha righe; ne servono 107, " + kByProvince},
            {"irradiation with a row twice",
             [](const Workspace &w) { w.edit("RadsolarePORIZZ", [](Lines &l) { l.insert(5, l[4]); }); },
             "%1/RadsolarePORIZZ.csv:109: riga in più: la tabella deve avere 107 righe, " + kByProvince},
            {"diffuse ratios one province short",
             [](const Workspace &w) { w.edit("RapportoProspetto6", [](Lines &l) { l.removeLast(); }); },
             "%1/RapportoProspetto6.csv:108: la tabella finisce dopo 106 righe; ne servono 107, " + kByProvince},
            {"latitudes one province short",
             [](const Workspace &w) { w.edit("TABLATITUDINE", [](Lines &l) { l.removeAt(4); }); },
             "%1/TABLATITUDINE.csv:5: colonna 1 (Sigla): 'AP' invece di 'AO': le righe seguono le voci di Provincie, "
             "nello stesso ordine (%2/Provincie.csv:5)"},
            {"latitudes of two provinces swapped",
             [](const Workspace &w) { w.edit("TABLATITUDINE", [](Lines &l) { l.swapItemsAt(1, 2); }); },
             "%1/TABLATITUDINE.csv:2: colonna 1 (Sigla): 'AL' invece di 'AG': le righe seguono le voci di Provincie, "
             "nello stesso ordine (%2/Provincie.csv:2)"},
            {"latitudes without the placeholder's row",
             [](const Workspace &w) { w.edit("TABLATITUDINE", [](Lines &l) { l.removeLast(); }); },
             "%1/TABLATITUDINE.csv:109: la tabella finisce dopo 107 righe; ne servono 108, una per voce di Provincie "
             "(%2/Provincie.csv), 'Seleziona' compresa, nello stesso ordine"},
            {"placeholder's latitude filled in",
             [](const Workspace &w) { w.edit("TABLATITUDINE", [](Lines &l) { l.last() = "Seleziona,45.0,45"; }); },
             "%1/TABLATITUDINE.csv:109: colonna 2 (Latitudine): '45.0' nella riga di 'Seleziona': la sua latitudine "
             "resta vuota, così scegliendo 'Seleziona' il campo si svuota"},
            {"shown and rounded latitudes disagree",
             [](const Workspace &w) {
                 w.edit("TABLATITUDINE", [](Lines &l) { l[53] = "MI,45.4642,44.5"; });
             },
             "%1/TABLATITUDINE.csv:54: colonna 3 (Latarrotondata): '44.5' non è la latitudine '45.4642' della colonna 2 "
             "arrotondata al decimo di grado (45.5)"},
            {"shown latitude missing",
             [](const Workspace &w) { w.edit("TABLATITUDINE", [](Lines &l) { l[1] = "AG,,37.3"; }); },
             "%1/TABLATITUDINE.csv:2: colonna 2 (Latitudine): manca la latitudine di AG"},
            {"shown latitude with a decimal comma",
             [](const Workspace &w) { w.edit("TABLATITUDINE", [](Lines &l) { l[1] = "AG,\"37,3123\",37.3"; }); },
             "%1/TABLATITUDINE.csv:2: colonna 2 (Latitudine): '37,3123' non è un numero (serve il punto decimale: "
             "37.3123)"},
            {"province added to the list alone",
             [](const Workspace &w) { w.edit("Provincie", [](Lines &l) { l.insert(l.size() - 1, "ZZ"); }); },
             "%2/TABLATITUDINE.csv:109: colonna 1 (Sigla): 'Seleziona' invece di 'ZZ': le righe seguono le voci di "
             "Provincie, nello stesso ordine (%1/Provincie.csv:109)"},
            // Each list ends with its placeholder; the lists of choices hold the program's words.
            {"province list without the placeholder",
             [](const Workspace &w) { w.edit("Provincie", [](Lines &l) { l.removeLast(); }); },
             "%1/Provincie.csv:108: l'ultima voce è 'VV' e non 'Seleziona': l'elenco finisce con 'Seleziona'"},
            {"province list with a province twice",
             [](const Workspace &w) { w.edit("Provincie", [](Lines &l) { l.insert(2, "AG"); }); },
             "%1/Provincie.csv:3: la voce 'AG' è ripetuta (già alla riga 2)"},
            {"province list with the placeholder in the middle",
             [](const Workspace &w) { w.edit("Provincie", [](Lines &l) { l[2] = "Seleziona"; }); },
             "%1/Provincie.csv:3: 'Seleziona' può essere solo l'ultima voce dell'elenco"},
            {"province list with its header only",
             [](const Workspace &w) { w.edit("Provincie", [](Lines &l) { l = l.mid(0, 1); }); },
             "%1/Provincie.csv:2: l'elenco è vuoto; servono le sue voci e per ultima 'Seleziona'"},
            {"glazing parameters one row short",
             [](const Workspace &w) { w.edit("TABVETROPARAM", [](Lines &l) { l.removeLast(); }); },
             "%1/TABVETROPARAM.csv:5: la tabella finisce dopo 3 righe; ne servono 4, una per tipo di vetro di "
             "Tipo_vetro (%2/Tipo_vetro.csv), nello stesso ordine"},
            {"glazing list in another order",
             [](const Workspace &w) { w.edit("Tipo_vetro", [](Lines &l) { l.swapItemsAt(1, 2); }); },
             "%1/Tipo_vetro.csv:2: 'Vetro doppio chiaro' invece di 'Vetro singolo chiaro'" + kInOrder
                 + "Vetro singolo chiaro, Vetro doppio chiaro, Vetro doppio chiaro con rivestimento a bassa "
                   "emissività, Triplo vetro con rivestimento a bassa emissività, Seleziona"},
            {"exposure with another spelling",
             [](const Workspace &w) { w.edit("Esposizione", [](Lines &l) { l[2] = "Sud-Est"; }); },
             "%1/Esposizione.csv:3: 'Sud-Est' invece di 'SUD-EST'" + kInOrder
                 + "SUD, SUD-EST, SUD-OVEST, EST, OVEST, NORD, P-ORIZZONTALE, Seleziona"},
            {"colour list without the placeholder",
             [](const Workspace &w) { w.edit("Colore", [](Lines &l) { l.removeLast(); }); },
             "%1/Colore.csv:6: manca la voce 'Seleziona'" + kInOrder + "bianco, pastello, scuro, nero, Seleziona"},
            {"opacity list with a choice the program does not know",
             [](const Workspace &w) { w.edit("Opacita", [](Lines &l) { l.insert(l.size() - 1, "Semitrasparente"); }); },
             "%1/Opacita.csv:5: 'Semitrasparente' invece di 'Seleziona'" + kInOrder
                 + "Opaco, Trasparente medio, Molto trasparente, Seleziona"},
            // The monthly tables have their twelve months, January first where the year starts then.
            {"declination with eleven months",
             [](const Workspace &w) { w.edit("Declinazionemediamensile", [](Lines &l) { l.removeLast(); }); },
             "%1/Declinazionemediamensile.csv:13: la tabella finisce dopo 11 righe; ne servono 12, " + kByMonthFromJanuary},
            {"declination from April",
             [](const Workspace &w) {
                 w.edit("Declinazionemediamensile", [](Lines &l) { l = l.mid(0, 1) + l.mid(4) + l.mid(1, 3); });
             },
             "%1/Declinazionemediamensile.csv:2: colonna 1 (Declinazionemediamensile): '9.41' supera il valore di giugno "
             "('2.22', riga 7): le righe vanno da gennaio a dicembre e giugno ha il valore più alto dell'anno"},
            {"hour angles of a southern December",
             [](const Workspace &w) {
                 // 71.5 lies within the accepted 60 to 120 degrees, so the range does not catch
                 // it. It is just under December's 71.8206, which breaks the rule that December
                 // has the lowest value of the year.
                 w.edit("AngOrarioMedioMensile", [](Lines &l) { l[1] = withField(l[1], 0, "71.5"); });
             },
             "%1/AngOrarioMedioMensile.csv:2: colonna 1 (colonna1): '71.5' è sotto il valore di dicembre ('71.8206', "
             "riga 13): le righe vanno da gennaio a dicembre e dicembre ha il valore più basso dell'anno"},
            {"hour angles with a month twice",
             [](const Workspace &w) { w.edit("AngOrarioMedioMensile", [](Lines &l) { l.insert(7, l[6]); }); },
             "%1/AngOrarioMedioMensile.csv:14: riga in più: la tabella deve avere 12 righe, " + kByMonthFromJanuary},
            {"F_w table with eleven months",
             [](const Workspace &w) { w.edit("TABFWVETROTRIPLO", [](Lines &l) { l.removeLast(); }); },
             "%1/TABFWVETROTRIPLO.csv:13: la tabella finisce dopo 11 righe; ne servono 12, " + kByMonthFromApril},
            {"f_sh table with its header only",
             [](const Workspace &w) { w.edit("TABFsh", [](Lines &l) { l = l.mid(0, 1); }); },
             "%1/TABFsh.csv:2: la tabella non ha righe; ne servono 12, " + kByMonthFromApril},
            // Every shading table has its rows.
            {"overhang factors one band short",
             [](const Workspace &w) { w.edit("TABAGGORIZZLUG", [](Lines &l) { l.removeLast(); }); },
             "%1/TABAGGORIZZLUG.csv:7: la tabella finisce dopo 5 righe; ne servono 6, " + kByBand},
            {"fin factors one band short",
             [](const Workspace &w) { w.edit("TABAGGVERTGIU", [](Lines &l) { l.removeAt(1); }); },
             "%1/TABAGGVERTGIU.csv:7: la tabella finisce dopo 5 righe; ne servono 6, " + kByBand},
            {"obstruction factors with a band twice",
             [](const Workspace &w) { w.edit("TABOSTRAGO", [](Lines &l) { l.append(l.last()); }); },
             "%1/TABOSTRAGO.csv:10: riga in più: la tabella deve avere 8 righe, " + kByBand},
            // Values in their physical range.
            {"irradiation of 1e308 written out",
             [huge](const Workspace &w) {
                 // The row functions are stored in a static list and run long after the function
                 // that built it has returned. For that reason huge is captured by copy, here and
                 // in the enclosing lambda; a reference would dangle.
                 w.edit("RadsolarePORIZZ", [huge](Lines &l) { l[1] = withField(l[1], 0, huge); });
             },
             "%1/RadsolarePORIZZ.csv:2: colonna 1 (GIU): '" + QString::fromLatin1(huge) + "' "
                 + outside("irradiazione globale orizzontale di un mese estivo", "da 200 a 1300 MJ/m²")},
            {"irradiation of a day instead of a month",
             [](const Workspace &w) { w.edit("RadsolarePORIZZ", [](Lines &l) { l[3] = withField(l[3], 1, "26.5"); }); },
             "%1/RadsolarePORIZZ.csv:4: colonna 2 (LUG): '26.5' "
                 + outside("irradiazione globale orizzontale di un mese estivo", "da 200 a 1300 MJ/m²")},
            {"irradiation written as infinity",
             [](const Workspace &w) { w.edit("RadsolarePORIZZ", [](Lines &l) { l[1] = "inf,inf,inf"; }); },
             "%1/RadsolarePORIZZ.csv:2: colonna 1 (GIU): 'inf' non è un numero (cifre con il punto decimale, per "
             "esempio 0.76)"},
            {"diffuse ratio above one",
             [](const Workspace &w) { w.edit("RapportoProspetto6", [](Lines &l) { l[1] = withField(l[1], 2, "1.2"); }); },
             "%1/RapportoProspetto6.csv:2: colonna 3 (AGO): '1.2' "
                 + outside("rapporto tra irradiazione diffusa e globale", "da 0 a 1")},
            {"fin factor above one",
             [](const Workspace &w) { w.edit("TABAGGVERTGIU", [](Lines &l) { l[2] = withField(l[2], 0, "1.05"); }); },
             "%1/TABAGGVERTGIU.csv:3: colonna 1 (L1S): '1.05' " + outside("fattore di riduzione per ombreggiatura", "da 0 a 1")},
            {"obstruction factor below zero",
             [](const Workspace &w) { w.edit("TABOSTRGIU", [](Lines &l) { l[8] = withField(l[8], 17, "-0.1"); }); },
             "%1/TABOSTRGIU.csv:9: colonna 18 (L6E_O): '-0.1' "
                 + outside("fattore di riduzione per ombreggiatura", "da 0 a 1")},
            {"F_w above one",
             [](const Workspace &w) { w.edit("TABFWVETROSINGOLO", [](Lines &l) { l[3] = withField(l[3], 3, "1.5"); }); },
             "%1/TABFWVETROSINGOLO.csv:4: colonna 4 (PORIZZ): '1.5' " + outside("fattore di correzione F_w del vetro", "da 0 a 1")},
            {"f_sh as a percentage",
             [](const Workspace &w) { w.edit("TABFsh", [](Lines &l) { l[4] = withField(l[4], 5, "88"); }); },
             "%1/TABFsh.csv:5: colonna 6 (PORIZZ): '88' "
                 + outside("fattore f_sh,with della schermatura mobile", "da 0 a 1")},
            {"latitude outside Italy",
             [](const Workspace &w) { w.edit("TABLATITUDINE", [](Lines &l) { l[1] = "AG,52.3123,52.3"; }); },
             "%1/TABLATITUDINE.csv:2: colonna 3 (Latarrotondata): '52.3' " + outside("latitudine in Italia", "da 35 a 47 gradi")},
            {"shown latitude outside Italy",
             [](const Workspace &w) { w.edit("TABLATITUDINE", [](Lines &l) { l[1] = "AG,73.3123,37.3"; }); },
             "%1/TABLATITUDINE.csv:2: colonna 2 (Latitudine): '73.3123' "
                 + outside("latitudine in Italia", "da 35 a 47 gradi")},
            {"declination beyond the tropics",
             [](const Workspace &w) { w.edit("Declinazionemediamensile", [](Lines &l) { l[6] = "24.5"; }); },
             "%1/Declinazionemediamensile.csv:7: colonna 1 (Declinazionemediamensile): '24.5' "
                 + outside("declinazione solare", "da -23.45 a 23.45 gradi")},
            {"hour angle in radians",
             [](const Workspace &w) {
                 // 1.8887 radians is about 108.2 degrees, a plausible June value in the wrong
                 // unit. The number is also lower than December's, so the expected message fixes
                 // that the range is reported and not the order of the months.
                 w.edit("AngOrarioMedioMensile", [](Lines &l) { l[6] = withField(l[6], 0, "1.8887"); });
             },
             "%1/AngOrarioMedioMensile.csv:7: colonna 1 (colonna1): '1.8887' "
                 + outside("angolo orario del tramonto alle latitudini dell'Italia", "da 60 a 120 gradi")},
            {"g of zero", [](const Workspace &w) { w.edit("TABVETROPARAM", [](Lines &l) { l[1] = "5.8,0"; }); },
             "%1/TABVETROPARAM.csv:2: colonna 2 (g): '0' "
                 + outside("trasmittanza di energia solare g del vetro", "maggiore di 0 e fino a 1")},
            {"g as a percentage", [](const Workspace &w) { w.edit("TABVETROPARAM", [](Lines &l) { l[2] = "2.9,76"; }); },
             "%1/TABVETROPARAM.csv:3: colonna 2 (g): '76' "
                 + outside("trasmittanza di energia solare g del vetro", "maggiore di 0 e fino a 1")},
            {"U value of zero", [](const Workspace &w) { w.edit("TABVETROPARAM", [](Lines &l) { l[4] = "0,0.50"; }); },
             "%1/TABVETROPARAM.csv:5: colonna 1 (Ug): '0' "
                 + outside("trasmittanza termica Ug del vetro", "da 0.1 a 7 W/(m²K)")},
            // What is in the folder.
            {"table file with a capital extension", [](const Workspace &w) { w.copyAs("RadsolarePORIZZ.CSV"); },
             "%1/RadsolarePORIZZ.CSV: " + kNoTable},
            {"table file with a second extension", [](const Workspace &w) { w.copyAs("RadsolarePORIZZ.csv.txt"); },
             "%1/RadsolarePORIZZ.csv.txt: " + kNoTable},
            {"table file saved as a spreadsheet",
             [](const Workspace &w) { writeBytes(w.file("RadsolarePORIZZ.xlsx"), "PK\x03\x04"); },
             "%1/RadsolarePORIZZ.xlsx: " + kNoTable},
            {"table file in another case", [](const Workspace &w) { w.copyAs("radsolareporizz.csv"); },
             "%1/radsolareporizz.csv: nessuna tabella si chiama 'radsolareporizz' (il nome del file è il nome della "
             "tabella, maiuscole e minuscole comprese)"},
            {"empty folder", [](const Workspace &) {},
             "%1: la cartella non ha nessun file di tabella (ogni file si chiama come la tabella che contiene, per "
             "esempio Provincie.csv)"},
            {"folder of notes only", [](const Workspace &w) { writeBytes(w.file("LEGGIMI.txt"), "tabelle UNI\n"); },
             "%1: la cartella non ha nessun file di tabella (ogni file si chiama come la tabella che contiene, per "
             "esempio Provincie.csv)"},
            // Bounded input.
            {"table linked to /dev/zero",
             [](const Workspace &w) { QFile::link(QStringLiteral("/dev/zero"), w.file("RadsolarePORIZZ.csv")); },
             notText("un dispositivo")},
            {"FIFO named as a table",
             [](const Workspace &w) { ::mkfifo(QFile::encodeName(w.file("RadsolarePORIZZ.csv")).constData(), 0644); },
             notText("una FIFO (pipe con nome)")},
            {"folder named as a table", [](const Workspace &w) { QDir(w.own()).mkdir("RadsolarePORIZZ.csv"); },
             notText("una cartella")},
            {"link to a table that is gone",
             [](const Workspace &w) { QFile::link(w.file("altrove.csv.old"), w.file("RadsolarePORIZZ.csv")); },
             "%1/RadsolarePORIZZ.csv: è un collegamento a un file che non esiste"},
            {"table larger than the limit",
             [](const Workspace &w) {
                 // A change that does nothing: it puts an unaltered copy of the committed table in
                 // the user folder, ready to be stretched.
                 w.edit("RadsolarePORIZZ", [](Lines &) {});
                 // Growing the file to one byte past the limit tests the boundary itself. The sum
                 // is done in qint64, the type resize takes.
                 QFile(w.file("RadsolarePORIZZ.csv")).resize(qint64(kelvaro::dbbuild::kMaxInputBytes) + 1);
             },
             "%1/RadsolarePORIZZ.csv: il file è troppo grande (al massimo 1 MiB; le tabelle di Kelvaro sono di pochi kB)"},
            {"table with too many rows",
             [](const Workspace &w) {
                 // Repeats a valid row, so that the number of rows is what gets refused and not a
                 // value in one of them.
                 w.edit("RadsolarePORIZZ", [](Lines &l) {
                     while (l.size() <= int(kelvaro::dbbuild::kMaxRows) + 1)
                         l.append(l[1]);
                 });
             },
             "%1/RadsolarePORIZZ.csv:10002: più di 10000 righe: nessuna tabella è così lunga"},
        };
        return f;
    }();
    return all;
}

// Runs a query and returns every value as text, so a test can compare whole results with literals.
// SQLite does the conversion, which is why a real 830 comes back as 830.0.
QList<QStringList> rowsOf(const QString &database, const QString &sql)
{
    // Read-only, so that looking at the result cannot create a missing database or alter an
    // existing one. SQLiteCpp reports a file it cannot open by throwing.
    SQLite::Database db(database.toStdString(), SQLite::OPEN_READONLY);
    // Declared after the connection and so destroyed before it: the statement is finalised while
    // its database is still open.
    SQLite::Statement query(db, sql.toStdString());
    QList<QStringList> rows;
    // executeStep returns true while there is a row to read and false after the last, so a query
    // without results gives an empty list.
    while (query.executeStep()) {
        QStringList row;
        for (int i = 0; i < query.getColumnCount(); ++i)
            row << QString::fromStdString(query.getColumn(i).getString());
        rows << row;
    }
    return rows;
}

// Gives an empty string for a build that succeeded. A comparison with an expected message
// therefore also fails when the build was wrongly accepted, and QVERIFY2 can show the cause when a
// good build is refused.
QString failureOf(const std::variant<BuildSummary, std::string> &result)
{
    return std::holds_alternative<std::string>(result) ? QString::fromStdString(std::get<std::string>(result))
                                                       : QString();
}

} // namespace

class TestUserTables final : public QObject {
    Q_OBJECT

private slots:
    void broken_folder_is_refused_data()
    {
        // The index is enough to carry through the test data, since brokenFolders() returns the
        // same list in the same order each time. The row's name shows which case failed.
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < brokenFolders().size(); ++i)
            QTest::newRow(brokenFolders()[i].name) << int(i);
    }

    // The file, line and cause, the previous data.sqlite as it was, and nothing beside it.
    void broken_folder_is_refused()
    {
        QFETCH(int, index);
        const BrokenFolder &broken = brokenFolders().at(std::size_t(index));
        Workspace w;
        broken.make(w);

        // The builder is called in this process and hands a refusal back as the string alternative
        // of its result.
        const auto result = buildDatabase(w.options());
        // Checked before the text, so that a broken folder that builds is reported as such and not
        // as a mismatch with an empty message.
        QVERIFY(std::holds_alternative<std::string>(result));
        // replace changes the string it is called on, so it works on a copy of the shared message.
        // The folders are put in by plain replacement because many messages name just one of them,
        // and arg would warn about the missing placeholder.
        QCOMPARE(failureOf(result), QString(broken.message).replace("%1", w.own()).replace("%2", kCommitted));
        QCOMPARE(readBytes(w.output()), kPrevious);
        // A temporary database or journal left next to the output would show up here, even if
        // data.sqlite itself is intact.
        QCOMPARE(w.outputEntries(), QStringList{QStringLiteral("data.sqlite")});
    }

    // A folder of good tables as a spreadsheet saves them (byte order mark, CRLF, whole numbers),
    // with a note beside them, replaces the committed tables of the same name.
    void good_folder_builds()
    {
        Workspace w;
        Lines irradiation = committed(QStringLiteral("RadsolarePORIZZ"));
        // These three bytes are the UTF-8 byte order mark. They stand right before the name of the
        // first column, GIU, so the builder must drop them to recognise the header.
        irradiation[0] = "\xEF\xBB\xBF" + irradiation[0];
        // Two of the three values have no decimal point. The query further down expects them as
        // 830.0 and 808.0, which shows that they are stored as real numbers like their neighbours.
        irradiation[1] = "830,902.6,808";
        writeBytes(w.file(QStringLiteral("RadsolarePORIZZ.csv")), irradiation.join("\r\n") + "\r\n");
        // A note is accepted because a table file stands beside it. The same note alone in the
        // folder is one of the refused cases.
        writeBytes(w.file(QStringLiteral("LEGGIMI.txt")), "Valori UNI 10349\n");
        // SQLite finds these three companions by their names alone. Left in place, they would be
        // taken as belonging to the new database, although they describe the content of the old
        // one.
        writeBytes(w.output() + QStringLiteral("-journal"), "the journal of the previous file");
        writeBytes(w.output() + QStringLiteral("-wal"), "the log of the previous file");
        writeBytes(w.output() + QStringLiteral("-shm"), "the index of the previous file");

        const auto result = buildDatabase(w.options());
        QVERIFY2(std::holds_alternative<BuildSummary>(result), qPrintable(failureOf(result)));
        QCOMPARE(std::get<BuildSummary>(result).tables, 26);
        // The first row has rowid 1, so this reads back the line edited above and shows that the
        // user's values went in.
        QCOMPARE(rowsOf(w.output(), QStringLiteral("SELECT GIU, LUG, AGO FROM RadsolarePORIZZ WHERE rowid = 1")),
                 (QList<QStringList>{{QStringLiteral("830.0"), QStringLiteral("902.6"), QStringLiteral("808.0")}}));
        // 107 rows and not 214: the user's table takes the place of the committed one and is not
        // added to it.
        QCOMPARE(rowsOf(w.output(), QStringLiteral("SELECT count(*) FROM RadsolarePORIZZ")),
                 (QList<QStringList>{{QStringLiteral("107")}}));
        // The journal, log and index of the replaced file went with it.
        QCOMPARE(w.outputEntries(), QStringList{QStringLiteral("data.sqlite")});
    }

    // The committed tables keep every rule, and every table of the schema has its rules.
    void committed_tables_keep_the_rules()
    {
        Workspace w;
        BuildOptions o = w.options();
        // The Workspace's user folder is left out because it is empty, and an empty folder is
        // refused.
        o.tableFolders = {kCommitted.toStdString()};
        const auto result = buildDatabase(o);
        QVERIFY2(std::holds_alternative<BuildSummary>(result), qPrintable(failureOf(result)));
        // The names are read from the finished database and not from a list in the test, so a
        // table newly added to the schema is checked for its rules without anyone having to
        // mention it here.
        const auto tables = rowsOf(w.output(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        // Also makes sure that the loop below has something to check; with an empty list it would
        // pass without testing anything.
        QCOMPARE(tables.size(), 26);
        for (const QStringList &table : tables)
            QVERIFY2(kelvaro::dbbuild::hasRules(table.first().toStdString()), qPrintable(table.first()));
    }

    void schema_the_program_cannot_read_is_refused_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("message"); // after "<schema>: "

        // The search text runs on into the start of TABAGGORIZZLUG, so that it matches just the
        // table before it and not each table with the same last columns. Dropping L6N leaves 23 of
        // the 24 columns: six latitude groups by four exposures.
        QTest::newRow("shading table without a latitude-group column")
            << QByteArray("L6SE_SO REAL NOT NULL, L6E_O REAL NOT NULL, L6N REAL NOT NULL\n);\nCREATE TABLE TABAGGORIZZLUG")
            << QByteArray("L6SE_SO REAL NOT NULL, L6E_O REAL NOT NULL\n);\nCREATE TABLE TABAGGORIZZLUG")
            << QStringLiteral("la tabella TABAGGORIZZGIU deve avere le colonne L1S,L1SE_SO,L1E_O,L1N,L2S,L2SE_SO,L2E_O,"
                              "L2N,L3S,L3SE_SO,L3E_O,L3N,L4S,L4SE_SO,L4E_O,L4N,L5S,L5SE_SO,L5E_O,L5N,L6S,L6SE_SO,L6E_O,"
                              "L6N, una per gruppo di latitudine ed esposizione, che il programma legge");
        // A REAL column the rules do not know has to stop the build, since its values would
        // otherwise go in without a range check.
        QTest::newRow("number column the rules give no range")
            << QByteArray("CREATE TABLE TABVETROPARAM (Ug REAL NOT NULL, g REAL NOT NULL);")
            << QByteArray("CREATE TABLE TABVETROPARAM (Ug REAL NOT NULL, g REAL NOT NULL, Tv REAL NOT NULL);")
            << QStringLiteral("nessun intervallo di valori per la colonna Tv della tabella TABVETROPARAM");
        // The column keeps its name and changes its type, so a check on names alone would let it
        // through.
        QTest::newRow("ranged column of another type")
            << QByteArray("CREATE TABLE TABVETROPARAM (Ug REAL NOT NULL, g REAL NOT NULL);")
            << QByteArray("CREATE TABLE TABVETROPARAM (Ug REAL NOT NULL, g TEXT NOT NULL);")
            << QStringLiteral("la tabella TABVETROPARAM deve avere la colonna REAL g, che il programma legge");
    }

    void schema_the_program_cannot_read_is_refused()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, message);

        Workspace w;
        QByteArray schema = readBytes(kSchema);
        // If the schema is worded or spaced differently, replace would find nothing and the build
        // would run on the unchanged schema. This stops with a clear cause: the search text has to
        // follow schema.sql to the letter.
        QVERIFY(schema.contains(from));
        schema.replace(from, to);
        const QString path = w.dir.filePath(QStringLiteral("schema.sql"));
        writeBytes(path, schema);
        BuildOptions o = w.options();
        o.schema = path.toStdString();
        const auto result = buildDatabase(o);
        // The message starts with the path of the changed copy. A schema that is wrongly accepted
        // gives an empty string and fails here too.
        QCOMPARE(failureOf(result), path + QStringLiteral(": ") + message);
        QCOMPARE(readBytes(w.output()), kPrevious);
    }

    // Stopped by SIGKILL while it works, the builder leaves the previous file and nothing else.
    void killed_builder_leaves_no_file_behind()
    {
        Workspace w;
        // A schema that keeps SQLite busy for minutes before any table is read.
        const QString schema = w.dir.filePath(QStringLiteral("lento.sql"));
        // UNION ALL keeps no record of earlier rows and max(n) returns a single one, so the query
        // costs time but hardly any memory or disk space while it counts to four billion.
        writeBytes(schema, "CREATE TABLE Lento (n REAL);\n"
                           "INSERT INTO Lento WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c "
                           "WHERE n < 4000000000) SELECT max(n) FROM c;\n");
        // A separate process, since the kill would otherwise end the test program itself. This
        // also runs the builder through its command line, with the same three inputs that
        // BuildOptions carries.
        QProcess builder;
        builder.start(QStringLiteral(KELVARO_DBBUILD), {QStringLiteral("--schema"), schema, QStringLiteral("--tables"),
                                                        kCommitted, QStringLiteral("--output"), w.output()});
        QVERIFY(builder.waitForStarted());
        // Gives the builder time to open its files and get into the slow statement, so that the
        // kill meets it at work.
        QTest::qWait(300);
        // If the builder had already ended, for instance because it refused its arguments, the
        // kill would hit nothing and the checks below would prove nothing.
        QCOMPARE(builder.state(), QProcess::Running);
        // On Unix this sends SIGKILL, which a process cannot catch. No cleanup code of the builder
        // gets to run.
        builder.kill();
        QVERIFY(builder.waitForFinished(10000));
        // CrashExit means that the process was ended from outside and did not return from main by
        // itself.
        QCOMPARE(builder.exitStatus(), QProcess::CrashExit);
        QCOMPARE(readBytes(w.output()), kPrevious);
        // A working file with a name in this folder would still be here, as the killed process
        // could not remove it.
        QCOMPARE(w.outputEntries(), QStringList{QStringLiteral("data.sqlite")});
    }
};

// Supplies a main with a QCoreApplication: the waiting and the child process need Qt's event
// handling, but no display is required. The moc output is included after it because the Q_OBJECT
// class is defined in a source file.
QTEST_GUILESS_MAIN(TestUserTables)
#include "tst_user_tables.moc"
