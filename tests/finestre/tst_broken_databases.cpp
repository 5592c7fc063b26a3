// Broken reference files, one fault at a time: a missing file, an empty one, one that is not a
// database, a folder or a FIFO in its place, the journal or write-ahead log of an interrupted
// writer beside it, each table missing, each table one row short of what is read, and a NULL,
// an empty text or a decimal comma where a number is read. Every case runs the same session through the
// real windows (start-up, province, CALCOLA, the three factor lookups, the three screen
// dialogs); each handler that meets the fault shows its own box and the others go on as usual.
// Afterwards the window is still usable, the file and whatever lies beside it hold the same
// bytes as before and nothing (no -journal, -wal or -shm) has appeared beside it.
#include "fixture.h"
#include "tst_broken_files.h"
#include "schermi/infodialog_Schermincl.h"
#include "schermi/infodialog_Schermoriz.h"
#include "schermi/infodialog_Schermvert.h"
#include "liste_fixture.h"
#include "modalcatcher.h"
#include "comuni/resources.h"
#include "ui_infodialog_Schermincl.h"
#include "ui_infodialog_Schermoriz.h"
#include "ui_infodialog_Schermvert.h"
#include "ui_widget.h"
#include "finestra/widget.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Icon = QMessageBox::Icon;

// The steps of the session, in the order they run.
enum Passo { Finestra, Provincia, Calcola, Aggetto, Pinna, Ostruzione, Parallela, Obliqua, Orizzontale, kPassi };
// Indexed by Passo, so the texts must stand in the order of the enum. An array with too few
// entries still compiles and leaves null pointers at its end, so a new step needs its name here as
// well.
const std::array<const char *, kPassi> kNomiPassi = {"start-up",   "province",     "CALCOLA",
                                                     "overhang",   "fin",          "obstruction",
                                                     "parallel",   "inclined",     "horizontal"};

// The glazing chosen decides which F_w table CALCOLA reads: single reads TABFWVETROSINGOLO, double
// TABFWTUTTIVETRIDOPPI and triple TABFWVETROTRIPLO. The triple one is also the fourth row of
// TABVETROPARAM, index 3 in the dialogs' messages, which the patches on that table count on.
const QString kSingolo = QStringLiteral("Vetro singolo chiaro");
const QString kDoppio = QStringLiteral("Vetro doppio chiaro");
const QString kTriplo = QStringLiteral("Triplo vetro con rivestimento a bassa emissività");
const QString kProvincia = QStringLiteral("MI"); // the last province: row 1 of the province tables
// Used twice: as the exposure of the window for CALCOLA and as the side of the fin in ricerca().
const QString kEsposizione = QStringLiteral("SUD");
// Angles in the last band of each family: row 5, row 5, row 7.
const QString kAngoloAggetto = QStringLiteral("55.00");
const QString kAngoloOstruzione = QStringLiteral("38.00");
// Every cell of a family's tables holds the same factor, so a lookup that worked shows it.
const QString kFattoreAggetto = QStringLiteral("0.61");
// The three factors differ from each other and from 1.00, the value of an untouched field, so a
// lookup that wrote nothing or wrote into another family's fields cannot pass.
const QString kFattorePinna = QStringLiteral("0.72");
const QString kFattoreOstruzione = QStringLiteral("0.83");

// Returns SQL text with the given number of identical INSERT statements, or an empty string for
// zero. In a new table the rows get rowid 1, 2, 3 and so on, which is what the patches use to
// address them. The values are pasted in as SQL, so texts must arrive already quoted.
QString righe(const QString &tabella, int quante, const QString &valori)
{
    QString sql;
    for (int r = 0; r < quante; ++r)
        sql += QStringLiteral("INSERT INTO %1 VALUES (%2);\n").arg(tabella, valori);
    return sql;
}

// Builds one factor table and its rows. The columns are the six L numbers crossed with the groups:
// four groups give 6 x 4 = 24 columns, from L1S, L1SE_SO, L1E_O, L1N up to L6N.
QString tabellaFattori(const QString &nome, const QStringList &gruppi, int quante, const QString &fattore)
{
    QStringList colonne;
    for (int l = 1; l <= 6; ++l)
        for (const QString &g : gruppi)
            colonne.append(QStringLiteral("L%1%2").arg(l).arg(g));
    // The INSERT names no columns, so it needs exactly as many values as the table has columns;
    // the list is therefore sized from the column list.
    QStringList valori;
    for (qsizetype c = 0; c < colonne.size(); ++c)
        valori.append(fattore);
    return QStringLiteral("CREATE TABLE %1 (%2);\n").arg(nome, colonne.join(QStringLiteral(", ")))
        + righe(nome, quante, valori.join(QStringLiteral(", ")));
}

// These endings complete the names of the shading tables: three families by three months make the
// nine tables, for example TABOSTR + LUG. The cases loop over the same list, so creation and
// patches stay in step.
const QStringList kMesi = {QStringLiteral("GIU"), QStringLiteral("LUG"), QStringLiteral("AGO")};
const QStringList kGruppiAggetto = {"S", "SE_SO", "E_O", "N"};
const QStringList kGruppiPinna = {"S", "SE_SO", "E_O", "NE_NO", "N"};
// Each of the three group lists has S, so a column L6S exists in each family and the patches for
// wrong numbers can aim at it.
const QStringList kGruppiOstruzione = {"S", "SE_SO", "E_O"};

// A complete small reference database. Columns carry no type, so a patch can store any value.
QString databaseIntegro()
{
    using namespace liste_fixture;
    // The order of the rows is part of the contract: AQ comes before MI here and in the province
    // tables below, so MI has rowid 2 there. Reordering or inserting rows would make the patches
    // that name a rowid hit another row than the one the session reads.
    QString sql = principali({QStringLiteral("AQ"), QStringLiteral("MI")}, Tipi::Nessuno) + schermature(Tipi::Nessuno)
        + latitudini({QStringLiteral("'AQ', '42.35', 42.5"), QStringLiteral("'MI', '45.46', 45.5"),
                      QStringLiteral("'Seleziona', '', NULL")},
                     Tipi::Nessuno)
        + parametriVetro(parametriVetroSchermi(), Tipi::Nessuno) + QStringLiteral(R"sql(
CREATE TABLE RadsolarePORIZZ (GIU, LUG, AGO);
INSERT INTO RadsolarePORIZZ VALUES (790.0, 830.0, 710.0), (760.0, 800.0, 680.0);
CREATE TABLE RapportoProspetto6 (GIU, LUG, AGO);
INSERT INTO RapportoProspetto6 VALUES (0.30, 0.28, 0.31), (0.32, 0.30, 0.33);
CREATE TABLE Declinazionemediamensile (Declinazionemediamensile);
INSERT INTO Declinazionemediamensile VALUES (-20.9), (-13.0), (-2.4), (9.4), (18.8), (23.1), (21.2), (13.5),
  (2.2), (-9.6), (-18.9), (-23.0);
CREATE TABLE AngOrarioMedioMensile (colonna1, colonna2, colonna3, colonna4, colonna5, colonna6, colonna7,
  colonna8, colonna9, colonna10, colonna11);
CREATE TABLE TABFsh (SUD, EST, OVEST, SE, SO, PORIZZ, SUDI, ESTI, OVESTI, SEI, SOI);
CREATE TABLE TABFWVETROSINGOLO (SUD, E_O, SE_SO, PORIZZ, SUDI, E_O_I, SE_SO_I);
CREATE TABLE TABFWTUTTIVETRIDOPPI (SUD, E_O, SE_SO, PORIZZ, SUDI, E_O_I, SE_SO_I);
CREATE TABLE TABFWVETROTRIPLO (SUD, E_O, SE_SO, PORIZZ, SUDI, E_O_I, SE_SO_I);
)sql");
    // One starting value per month, January first. Each of the eleven columns then lowers it by
    // half a unit: July starts at 113, so colonna1 holds 113.0, colonna10 holds 113 - 9 x 0.5 =
    // 108.5 and colonna11 holds 108.0.
    const std::array<int, 12> tramonto = {68, 76, 87, 99, 109, 115, 113, 104, 92, 80, 70, 66};
    for (int ore : tramonto) {
        QStringList valori;
        for (int c = 0; c < 11; ++c)
            valori.append(QString::number(ore - c * 0.5, 'f', 1));
        sql += righe(QStringLiteral("AngOrarioMedioMensile"), 1, valori.join(QStringLiteral(", ")));
    }
    // The twelve rows of this table are equal, so a patch on one row cannot be hidden by different
    // data in another: what counts is whether the row read is there and holds a number.
    sql += righe(QStringLiteral("TABFsh"), 12, QStringLiteral("0.4, 0.5, 0.5, 0.45, 0.45, 0.6, 0.3, 0.5, 0.5, 0.4, 0.4"));
    // The F_w values of the three glazing tables differ, so a CALCOLA that read the wrong table
    // would show in the result.
    sql += righe(QStringLiteral("TABFWVETROSINGOLO"), 12, QStringLiteral("0.95, 0.9, 0.92, 0.96, 0.93, 0.91, 0.9"));
    sql += righe(QStringLiteral("TABFWTUTTIVETRIDOPPI"), 12, QStringLiteral("0.9, 0.88, 0.89, 0.92, 0.9, 0.87, 0.88"));
    sql += righe(QStringLiteral("TABFWVETROTRIPLO"), 12, QStringLiteral("0.86, 0.84, 0.85, 0.88, 0.85, 0.83, 0.84"));
    for (const QString &mese : kMesi) {
        sql += tabellaFattori(QStringLiteral("TABAGGORIZZ") + mese, kGruppiAggetto, 6, kFattoreAggetto);
        sql += tabellaFattori(QStringLiteral("TABAGGVERT") + mese, kGruppiPinna, 6, kFattorePinna);
        // Obstruction tables have eight rows against six for the other two families. The row
        // counts given here must agree with those in the Famiglia list of costruisciCasi(), which
        // removes the last row by its number.
        sql += tabellaFattori(QStringLiteral("TABOSTR") + mese, kGruppiOstruzione, 8, kFattoreOstruzione);
    }
    return sql;
}

// One box a step must show: its icon, its title and its text (whole, or only how it starts when
// the rest is a detail worded by the program).
struct Atteso {
    // The step whose boxes this one is compared with. Boxes of different steps may be listed in
    // any order, but those of the same step must be listed in the order they appear.
    Passo passo;
    Icon icon;
    QString titolo;
    QString testo;
    // When true the shown text only has to begin with testo; the icon and the title must still
    // match exactly.
    bool soloInizio = false;
};

// What stands at the path of data.sqlite. The patch and the leftovers of an interrupted writer are
// used with Database alone.
enum class File { Mancante, Vuoto, NonDatabase, Cartella, Fifo, Database };
using broken_files::Beside;

// One fault and the boxes it must cause. A step without an entry in attesi is a claim too: it must
// show no box and do its work, so an empty list means that the whole session succeeds. When
// accanto is not Nothing, preparaFile() leaves the patch out.
struct Caso {
    QString nome;
    File file = File::Database;
    QString patch; // SQL applied to the complete database
    QString vetro = kTriplo;
    QList<Atteso> attesi;
    Beside accanto = Beside::Nothing; // what an interrupted writer left beside the complete database
};

Atteso esatto(Passo passo, Icon icon, const QString &titolo, const QString &testo)
{
    return {passo, icon, titolo, testo, false};
}

Atteso inizio(Passo passo, Icon icon, const QString &titolo, const QString &testo)
{
    return {passo, icon, titolo, testo, true};
}

// SQLite's own wording, which the program appends to its messages. The expected boxes compare it
// to the letter.
QString nessunaTabella(const QString &tabella)
{
    return QStringLiteral("no such table: ") + tabella;
}

// The two failed reads of one selection list.
QList<Atteso> letturaLista(Passo passo, const QString &voci, const QString &ultima, const QString &errore)
{
    // The program reads the entries and the last entry in two separate queries, so one missing
    // table gives two boxes, in this order and with the same SQLite error.
    return {esatto(passo, Icon::Warning, "Errore Query", "Errore durante la lettura " + voci + ":\n" + errore),
            esatto(passo, Icon::Warning, "Errore Query", "Errore durante la lettura " + ultima + ":\n" + errore)};
}

// The texts are compared character by character: "dell’ultima" has a curly apostrophe here, while
// the CALCOLA messages further down have a straight one, and "opacita" has no accent. Tidying any
// of them makes the comparison fail.
QList<Atteso> letturaProvince(const QString &e) { return letturaLista(Finestra, "delle province", "dell’ultima provincia", e); }
QList<Atteso> letturaVetri(const QString &e) { return letturaLista(Finestra, "del tipo di vetro", "dell’ultimo tipo di vetro", e); }
QList<Atteso> letturaEsposizioni(const QString &e) { return letturaLista(Finestra, "delle esposizioni", "dell’ultima esposizione", e); }
QList<Atteso> letturaOpacita(const QString &e) { return letturaLista(Parallela, "delle opacita", "dell’ultima opacita", e); }
QList<Atteso> letturaColori(const QString &e) { return letturaLista(Parallela, "dei colori", "dell’ultimo colore", e); }
QList<Atteso> letturaPosizioni(const QString &e) { return letturaLista(Parallela, "delle posizioni", "dell’ultima posizione", e); }
QList<Atteso> letturaOpacitaInclinate(const QString &e)
{
    // Both dialogs read the same table when they open, so a single fault gives four boxes, two in
    // each step.
    return letturaLista(Obliqua, "delle opacita", "dell’ultima opacita", e)
        + letturaLista(Orizzontale, "delle opacita", "dell’ultima opacita", e);
}

const QString kCalcolaSqlite = QStringLiteral("Si è verificato un errore SQLite:\n");
// Ends where the program's own detail starts, so it is matched with inizio(). The SQLite message
// above is completed with a known error text and matched whole.
const QString kCalcolaIndice =
    QStringLiteral("Errore nell'accesso ai dati (l'indice della riga o colonna non esiste o è errato):\n");
const QString kCalcolaConversione =
    QStringLiteral("Errore nella conversione dei dati (controlla gli input e i valori del database):\n");
// Shared by the three factor lookups. The cases append the complete detail to it and match the
// whole text.
const QString kElaborazione = QStringLiteral("Si è verificato un errore durante l'elaborazione:\n");
const QString kNessunaProvincia = QStringLiteral("Seleziona una provincia (Sigla) da comboBox_Prov.");

QList<Atteso> ricerche(Icon icon, const QString &titolo, const QString &testo)
{
    // The three lookups report a common fault with the same box, once in each of their steps.
    return {esatto(Aggetto, icon, titolo, testo), esatto(Pinna, icon, titolo, testo),
            esatto(Ostruzione, icon, titolo, testo)};
}

// What an empty province list leads to: CALCOLA finds no latitude for the empty code, and each
// lookup asks for a province.
QList<Atteso> senzaProvince()
{
    // There is no box for the province step: choosing MI in an empty list changes nothing, so no
    // latitude is looked up there. CALCOLA then searches with the empty code, which is why its
    // message says Sigla=''.
    return QList<Atteso>{esatto(Calcola, Icon::Warning, "Errore Dati",
                                "Nessuna 'Latarrotondata' trovata per Sigla='' in TABLATITUDINE.")}
        + ricerche(Icon::Warning, "Selezione Mancante", kNessunaProvincia);
}

// An empty glazing list: no row of TABVETROPARAM for CALCOLA, no glazing for the dialogs.
QList<Atteso> senzaVetri()
{
    // With no glazing chosen the dialogs report index 4, one past the last of the four rows (0 to
    // 3). With the triple glazing chosen and its row deleted they report 3 instead, as the
    // TABVETROPARAM cases expect.
    return {inizio(Calcola, Icon::Critical, "Errore Indice", kCalcolaIndice),
            esatto(Parallela, Icon::Warning, "Errore Vetro",
                   "Tipo di vetro non riconosciuto o dati non trovati nel database."),
            esatto(Obliqua, Icon::Warning, "Errore Dati",
                   "Errore: indice 'sceltavetro' (4) non valido per i dati Gsolov recuperati."),
            esatto(Orizzontale, Icon::Warning, "Errore Dati",
                   "Tipo di vetro '' non trovato o indice (sceltavetro=4) non valido per i dati del database.")};
}

// The inclined and horizontal screens are refused for a surface without a vertical tilt.
QList<Atteso> schermiRifiutati()
{
    const QString testo = QStringLiteral("Per poter utilizzare il pulsante Schermatura %1 bisogna inserire il tipo "
                                         "di vetro e un'opportuna esposizione.");
    // Both refusals appear before any dialog opens, so the handler in schermatura() never runs and
    // the shown g_tot stays empty.
    return {esatto(Obliqua, Icon::Warning, "Attenzione", testo.arg("inclinata")),
            esatto(Orizzontale, Icon::Warning, "Attenzione", testo.arg("orizzontale"))};
}

// An empty exposure list leaves the tilt empty: CALCOLA finds the form incomplete.
QList<Atteso> senzaEsposizioni()
{
    // The parallel screen is not listed: it must still open, calculate and hand over its g_tot
    // without an exposure.
    return QList<Atteso>{esatto(Calcola, Icon::Information, "Selezioni obbligatorie",
                                "Compila tutti i campi, manca qualche selezione o inserimento")}
        + schermiRifiutati();
}

// A file whose three main lists cannot be read: an incomplete form for CALCOLA, no province for
// the lookups, refused inclined and horizontal screens.
QList<Atteso> senzaListe(const QList<Atteso> &ricercheFallite)
{
    // CALCOLA stops at the incomplete form and does not show the file's own error. The lookups do
    // reach the file, so their boxes depend on the fault and come in as a parameter. The province
    // step stays silent because its list is empty.
    return QList<Atteso>{esatto(Calcola, Icon::Information, "Selezioni obbligatorie",
                                "Compila tutti i campi, manca qualche selezione o inserimento")}
        + ricercheFallite + schermiRifiutati();
}

// Needs three texts, in the order parallel, inclined, horizontal: each dialog words the same
// failure differently. They are matched by their beginning only.
QList<Atteso> dialoghiSenzaVetri(Icon icon, const QString &titolo, const QStringList &testi)
{
    return {inizio(Parallela, icon, titolo, testi[0]), inizio(Obliqua, icon, titolo, testi[1]),
            inizio(Orizzontale, icon, titolo, testi[2])};
}

// Builds the whole list of cases. The name of a case becomes the tag of its test row, so it should
// be unique, or a failure cannot be traced to one case.
std::vector<Caso> costruisciCasi()
{
    std::vector<Caso> casi;
    const auto aggiungi = [&casi](Caso caso) { casi.push_back(std::move(caso)); };

    // The control case: no fault and no box expected. If it fails, the fixture or the session is
    // wrong and the results of the other cases mean little.
    aggiungi({"complete database", File::Database, {}, kTriplo, {}});
    // Left in write-ahead-log mode by whoever wrote it: reading it must not create -wal or -shm.
    aggiungi({"complete database in WAL mode", File::Database, "PRAGMA journal_mode=WAL;", kTriplo, {}});
    // ... nor change an index left beside it without its log.
    aggiungi({"complete database in WAL mode with an index left beside", File::Database, {}, kTriplo, {},
              Beside::IndexWithoutWal});

    // The file itself: every handler that opens it shows the same box and gives up.
    const auto senzaDatabase = [](Icon icon, const QString &titolo, const QString &testo) {
        // Collects the boxes for a file that no handler can open. Start-up gives six (three lists,
        // two reads each), and the parallel dialog gives seven: six for its own three lists and
        // one for its CALCOLA. The province step gives none and the other steps come from
        // senzaListe().
        QList<Atteso> attesi;
        for (int i = 0; i < 6; ++i)
            attesi.append(esatto(Finestra, icon, titolo, testo));
        for (int i = 0; i < 7; ++i) // three lists read twice, then its CALCOLA
            attesi.append(esatto(Parallela, icon, titolo, testo));
        return attesi + senzaListe(ricerche(icon, titolo, testo));
    };
    aggiungi({"file missing", File::Mancante, {}, kTriplo,
              senzaDatabase(Icon::Warning, "Attenzione", QStringLiteral("Il database 'data.sqlite' non esiste."))});
    {
        const QString rimedio = QStringLiteral("Ricostruisci il database (scripts/rebuild-database) o reinstalla Kelvaro.");
        // Whatever the connection reports has the same icon, title and first line; only the reason
        // changes. A missing file does not pass through here, because it is a warning with another
        // title.
        const auto connessione = [&senzaDatabase](const QString &motivo) {
            return senzaDatabase(Icon::Critical, "Errore Database", "Errore di connessione al database:\n" + motivo);
        };
        // Both write-ahead log cases expect this same text, so having the index beside the log
        // makes no difference to what the user reads.
        const QString registro = "Accanto a 'data.sqlite' c'è 'data.sqlite-wal', il registro lasciato da un programma "
                                 "che scriveva nel database e si è interrotto: il database può essere incompleto, e "
                                 "leggerlo cambierebbe i file della cartella. " + rimedio;
        aggiungi({"not a database", File::NonDatabase, {}, kTriplo,
                  connessione("'data.sqlite' non è un database SQLite: è un file di altro tipo o danneggiato. " + rimedio
                              + "\n(SQLite: file is not a database)")});
        aggiungi({"empty file", File::Vuoto, {}, kTriplo,
                  connessione("'data.sqlite' è vuoto (0 byte): non contiene le tabelle di riferimento. " + rimedio)});
        aggiungi({"folder in place of the file", File::Cartella, {}, kTriplo,
                  connessione("'data.sqlite' è una cartella, non il file del database. " + rimedio)});
        aggiungi({"FIFO in place of the file", File::Fifo, {}, kTriplo,
                  connessione("'data.sqlite' non è un file ma una FIFO (pipe con nome), dalla quale il programma "
                              "resterebbe in attesa senza fine. " + rimedio)});
        // SQLite has to roll a hot journal back before it can read, and that means writing to the
        // database. A read-only connection cannot do so, hence the SQLite detail at the end of the
        // expected text.
        aggiungi({"hot journal beside the file", File::Database, {}, kTriplo,
                  connessione("Accanto a 'data.sqlite' c'è 'data.sqlite-journal': un programma si è interrotto mentre "
                              "modificava il database, che è rimasto a metà. " + rimedio
                              + "\n(SQLite: attempt to write a readonly database)"),
                  Beside::HotJournal});
        aggiungi({"write-ahead log left without its index", File::Database, {}, kTriplo, connessione(registro),
                  Beside::WalWithoutIndex});
        aggiungi({"write-ahead log left with its index", File::Database, {}, kTriplo, connessione(registro),
                  Beside::WalWithIndex});
    }
    // The selection lists: missing, then empty.
    {
        const QString posizioneIgnota = QStringLiteral("Scelta non prevista dal metodo di calcolo per ");
        const QString fattoreIgnoto = QStringLiteral("Nessun fattore di riduzione definito per l'opacità");
        // Splits what a list fault causes into two parts: lettura gives the boxes of the failed
        // reads, conseguenze those that follow later because the list stayed empty. A missing
        // table shows both parts, an empty one only the second.
        struct Lista {
            const char *tabella;
            std::function<QList<Atteso>(const QString &)> lettura;
            QList<Atteso> conseguenze;
        };
        const std::vector<Lista> liste = {
            {"Provincie", letturaProvince, senzaProvince()},
            {"Tipo_vetro", letturaVetri, senzaVetri()},
            {"Esposizione", letturaEsposizioni, senzaEsposizioni()},
            {"Opacita", letturaOpacita, {inizio(Parallela, Icon::Warning, "Attenzione", posizioneIgnota)}},
            {"Colore", letturaColori, {inizio(Parallela, Icon::Warning, "Attenzione", posizioneIgnota)}},
            {"Posizione_scherm", letturaPosizioni, {inizio(Parallela, Icon::Warning, "Attenzione", posizioneIgnota)}},
            {"Opacitainclinate", letturaOpacitaInclinate,
             {inizio(Obliqua, Icon::Warning, "Attenzione", fattoreIgnoto),
              inizio(Orizzontale, Icon::Warning, "Attenzione", fattoreIgnoto)}},
        };
        for (const Lista &lista : liste) {
            const QString tabella = QString::fromLatin1(lista.tabella);
            // The boxes of a dialog's list reads come before its CALCOLA's box.
            aggiungi({tabella + " missing", File::Database, "DROP TABLE [" + tabella + "];", kTriplo,
                      lista.lettura(nessunaTabella(tabella)) + lista.conseguenze});
            // Reading an empty table is no error for SQLite: the query succeeds with no rows, so
            // the read boxes are absent and only the consequences remain.
            aggiungi({tabella + " empty", File::Database, "DELETE FROM [" + tabella + "];", kTriplo, lista.conseguenze});
        }
    }

    // TABLATITUDINE: every reader of a latitude.
    aggiungi({"TABLATITUDINE missing", File::Database, "DROP TABLE TABLATITUDINE;", kTriplo,
              QList<Atteso>{esatto(Provincia, Icon::Critical, "Errore",
                                   "Errore nella query:\n" + nessunaTabella("TABLATITUDINE")),
                            esatto(Calcola, Icon::Critical, "Errore Database",
                                   kCalcolaSqlite + nessunaTabella("TABLATITUDINE"))}
                  + ricerche(Icon::Critical, "Errore Database o Dati",
                             kElaborazione + nessunaTabella("TABLATITUDINE"))});
    // MI is still in Provincie and can be chosen, but its latitude query finds no row. That is not
    // an SQLite error, so the boxes are information and warnings where the missing table gave
    // critical ones.
    aggiungi({"TABLATITUDINE without the province", File::Database, "DELETE FROM TABLATITUDINE WHERE Sigla = 'MI';",
              kTriplo,
              QList<Atteso>{esatto(Provincia, Icon::Information, "Info", "Nessuna latitudine trovata per MI"),
                            esatto(Calcola, Icon::Warning, "Errore Dati",
                                   "Nessuna 'Latarrotondata' trovata per Sigla='MI' in TABLATITUDINE.")}
                  + ricerche(Icon::Warning, "Dati Non Trovati",
                             "Nessun dato di latitudine trovato per la sigla 'MI' in TABLATITUDINE.")});

    // TABVETROPARAM: CALCOLA and the three screen dialogs.
    aggiungi({"TABVETROPARAM missing", File::Database, "DROP TABLE TABVETROPARAM;", kTriplo,
              QList<Atteso>{esatto(Calcola, Icon::Critical, "Errore Database",
                                   kCalcolaSqlite + nessunaTabella("TABVETROPARAM"))}
                  + dialoghiSenzaVetri(Icon::Critical, "Errore Query",
                                       {"Impossibile leggere i dati da TABVETROPARAM: " + nessunaTabella("TABVETROPARAM"),
                                        "Errore durante l'esecuzione della query:\n" + nessunaTabella("TABVETROPARAM"),
                                        "Errore nel recupero dati:\n" + nessunaTabella("TABVETROPARAM")})});
    // Removes the fourth row, which belongs to the triple glazing, and keeps rows 1 to 3. The
    // table is readable and not empty, so the fault shows only when index 3 is looked up.
    aggiungi({"TABVETROPARAM without the glazing's row", File::Database, "DELETE FROM TABVETROPARAM WHERE rowid > 3;",
              kTriplo,
              {inizio(Calcola, Icon::Critical, "Errore Indice", kCalcolaIndice),
               esatto(Parallela, Icon::Warning, "Errore Vetro",
                      "Tipo di vetro non riconosciuto o dati non trovati nel database."),
               esatto(Obliqua, Icon::Warning, "Errore Dati",
                      "Errore: indice 'sceltavetro' (3) non valido per i dati Gsolov recuperati."),
               esatto(Orizzontale, Icon::Warning, "Errore Dati",
                      "Tipo di vetro '" + kTriplo
                          + "' non trovato o indice (sceltavetro=3) non valido per i dati del database.")}});
    // Differs from the case above in the parallel dialog alone, which has a critical box of its
    // own for an empty table. The other two dialogs cannot tell the two faults apart and repeat
    // the same text.
    aggiungi({"TABVETROPARAM empty", File::Database, "DELETE FROM TABVETROPARAM;", kTriplo,
              {inizio(Calcola, Icon::Critical, "Errore Indice", kCalcolaIndice),
               esatto(Parallela, Icon::Critical, "Errore Database",
                      "La tabella TABVETROPARAM è vuota. Nessun dato da caricare."),
               esatto(Obliqua, Icon::Warning, "Errore Dati",
                      "Errore: indice 'sceltavetro' (3) non valido per i dati Gsolov recuperati."),
               esatto(Orizzontale, Icon::Warning, "Errore Dati",
                      "Tipo di vetro '" + kTriplo
                          + "' non trovato o indice (sceltavetro=3) non valido per i dati del database.")}});

    // The other tables of CALCOLA, each with the glazing that makes it read.
    struct TabellaCalcolo {
        const char *tabella;
        // An SQL condition selecting the rows to delete. It must remove at least one row that the
        // session needs and leave the table existing, or the case would test a different fault.
        const char *corta; // leaves it one row short of what the session reads
        QString vetro;
    };
    // Examples of the limits: "rowid > 1" keeps the AQ row and deletes MI's in the province
    // tables; "rowid > 7" keeps January to July and deletes August, the last of the three months
    // calculated. The F_w tables need their own glazing, because with another one CALCOLA would
    // not read them and no box would appear.
    const std::vector<TabellaCalcolo> calcolo = {
        {"TABFsh", "rowid > 4", kTriplo},
        {"TABFWVETROSINGOLO", "rowid > 4", kSingolo},
        {"TABFWTUTTIVETRIDOPPI", "rowid > 4", kDoppio},
        {"TABFWVETROTRIPLO", "rowid > 4", kTriplo},
        {"RadsolarePORIZZ", "rowid > 1", kTriplo},
        {"RapportoProspetto6", "rowid > 1", kTriplo},
        {"Declinazionemediamensile", "rowid > 7", kTriplo},
        {"AngOrarioMedioMensile", "rowid > 7", kTriplo},
    };
    // Each table gives two cases with different boxes: a missing one fails in SQLite, a short one
    // fails later, when the row is picked by index. Neither touches the lookups or the screen
    // dialogs, which must go on working.
    for (const TabellaCalcolo &t : calcolo) {
        const QString tabella = QString::fromLatin1(t.tabella);
        aggiungi({tabella + " missing", File::Database, "DROP TABLE " + tabella + ";", t.vetro,
                  {esatto(Calcola, Icon::Critical, "Errore Database", kCalcolaSqlite + nessunaTabella(tabella))}});
        aggiungi({tabella + " one row short", File::Database,
                  "DELETE FROM " + tabella + " WHERE " + QString::fromLatin1(t.corta) + ";", t.vetro,
                  {inizio(Calcola, Icon::Critical, "Errore Indice", kCalcolaIndice)}});
    }

    // The nine shading-factor tables, each read by its family's lookup.
    struct Famiglia {
        const char *prefisso;
        Passo passo;
        // The rows that databaseIntegro() gives this family. The number is also the rowid of the
        // last row, the one the chosen angle needs.
        int righe;
    };
    for (const Famiglia &f : {Famiglia{"TABAGGORIZZ", Aggetto, 6}, Famiglia{"TABAGGVERT", Pinna, 6},
                              Famiglia{"TABOSTR", Ostruzione, 8}}) {
        for (const QString &mese : kMesi) {
            const QString tabella = QString::fromLatin1(f.prefisso) + mese;
            aggiungi({tabella + " missing", File::Database, "DROP TABLE " + tabella + ";", kTriplo,
                      {esatto(f.passo, Icon::Critical, "Errore Database o Dati", kElaborazione + nessunaTabella(tabella))}});
            // The rowid counts from one and the program's message from zero. For TABOSTRLUG with 8
            // rows, the row with rowid 8 is deleted and the box must name row index 7; for an
            // overhang table it is rowid 6 and index 5.
            aggiungi({tabella + " one row short", File::Database,
                      QStringLiteral("DELETE FROM %1 WHERE rowid >= %2;").arg(tabella).arg(f.righe), kTriplo,
                      {esatto(f.passo, Icon::Critical, "Errore Database o Dati",
                              kElaborazione
                                  + QStringLiteral("Errore: indice di riga %1 non trovato nella tabella %2.")
                                        .arg(f.righe - 1)
                                        .arg(tabella))}});
        }
    }

    // A value read as a number that is not one.
    struct Cella {
        const char *nome;
        QString imposta; // UPDATE ... SET <column> = %1 WHERE <the row read>
        // Gives the expected boxes for one stored value. The first argument is the value as the
        // program quotes it, empty for both NULL and an empty text; the second tells these two
        // apart from a text that is present but not numeric.
        std::function<QList<Atteso>(const QString &valore, bool vuoto)> attesi;
    };
    // For the cells that CALCOLA alone reads. Its box is matched by its beginning, so the kind of
    // bad value makes no difference.
    const auto soloCalcola = [](const QString &, bool) {
        return QList<Atteso>{inizio(Calcola, Icon::Critical, "Errore Dati", kCalcolaConversione)};
    };
    // Returns the function for one family, with its step stored inside. The lookup quotes the bad
    // value in its box, so NULL and an empty text both appear as ''.
    const auto famiglia = [](Passo passo) {
        return [passo](const QString &valore, bool) {
            return QList<Atteso>{esatto(passo, Icon::Critical, "Errore Database o Dati",
                                        kElaborazione + "Il valore '" + valore + "' dal database non è numerico.")};
        };
    };
    // A patch proves something only if it hits a value the session converts. For the shading
    // tables that is column L6S of the last row, given the latitude of MI, the side SUD and the
    // chosen angles. Each family is tested in a different month, so the three months are covered
    // between them.
    const std::vector<Cella> celle = {
        {"Latarrotondata", "UPDATE TABLATITUDINE SET Latarrotondata = %1 WHERE Sigla = 'MI';",
         [](const QString &valore, bool vuoto) {
             // An absent latitude is no latitude for CALCOLA; a comma is a conversion failure.
             const Atteso calcola = vuoto ? esatto(Calcola, Icon::Warning, "Errore Dati",
                                                   "Nessuna 'Latarrotondata' trovata per Sigla='MI' in TABLATITUDINE.")
                                          : inizio(Calcola, Icon::Critical, "Errore Dati", kCalcolaConversione);
             // The lookups treat an absent latitude as an invalid number and quote it, unlike
             // CALCOLA, which reports that none was found. So one empty cell gives a warning in
             // one step and critical boxes in the next three.
             return QList<Atteso>{calcola}
                 + ricerche(Icon::Critical, "Errore Dati",
                            "Il valore di latitudine '" + valore + "' per 'MI' non è un numero valido.");
         }},
        {"g of the glazing", "UPDATE TABVETROPARAM SET g = %1 WHERE rowid = 4;",
         [](const QString &, bool) {
             // The g value is read by CALCOLA and by the three dialogs, so one bad cell shows in
             // four steps, with three different wordings.
             return QList<Atteso>{inizio(Calcola, Icon::Critical, "Errore Dati", kCalcolaConversione),
                                  inizio(Parallela, Icon::Critical, "Errore Dati Database",
                                         "Valore non numerico trovato in TABVETROPARAM:\n"),
                                  esatto(Obliqua, Icon::Critical, "Errore Dati",
                                         "Errore nella conversione di un valore 'g' dal database."),
                                  esatto(Orizzontale, Icon::Critical, "Errore Dati",
                                         "Errore nella conversione di un valore 'g' dal database.")};
         }},
        // Every row converts before one is picked, and Ug is read by the parallel screen alone.
        {"Ug of another glazing", "UPDATE TABVETROPARAM SET Ug = %1 WHERE rowid = 1;",
         [](const QString &, bool) {
             return QList<Atteso>{inizio(Parallela, Icon::Critical, "Errore Dati Database",
                                         "Valore non numerico trovato in TABVETROPARAM:\n")};
         }},
        {"TABFsh", "UPDATE TABFsh SET SUDI = %1 WHERE rowid = 4;", soloCalcola},
        {"TABFWVETROTRIPLO", "UPDATE TABFWVETROTRIPLO SET SUDI = %1 WHERE rowid = 3;", soloCalcola},
        {"RadsolarePORIZZ", "UPDATE RadsolarePORIZZ SET LUG = %1 WHERE rowid = 2;", soloCalcola},
        {"RapportoProspetto6", "UPDATE RapportoProspetto6 SET AGO = %1 WHERE rowid = 2;", soloCalcola},
        {"Declinazionemediamensile",
         "UPDATE Declinazionemediamensile SET Declinazionemediamensile = %1 WHERE rowid = 6;", soloCalcola},
        // Latitude 45.5 takes the hour angle of colonna10.
        {"AngOrarioMedioMensile", "UPDATE AngOrarioMedioMensile SET colonna10 = %1 WHERE rowid = 7;", soloCalcola},
        {"TABAGGORIZZLUG", "UPDATE TABAGGORIZZLUG SET L6S = %1 WHERE rowid = 6;", famiglia(Aggetto)},
        {"TABAGGVERTAGO", "UPDATE TABAGGVERTAGO SET L6S = %1 WHERE rowid = 6;", famiglia(Pinna)},
        {"TABOSTRGIU", "UPDATE TABOSTRGIU SET L6S = %1 WHERE rowid = 8;", famiglia(Ostruzione)},
    };
    // Three cases for each cell. NULL and the empty text expect the same boxes, so the program
    // must not treat them differently.
    for (const Cella &c : celle) {
        const QString nome = QString::fromLatin1(c.nome);
        aggiungi({"NULL in " + nome, File::Database, c.imposta.arg("NULL"), kTriplo, c.attesi(QString(), true)});
        aggiungi({"empty text in " + nome, File::Database, c.imposta.arg("''"), kTriplo, c.attesi(QString(), true)});
        // The inner quotes make the value an SQL text; without them the comma would separate two
        // expressions and the patch would not be valid SQL.
        aggiungi({"decimal comma in " + nome, File::Database, c.imposta.arg("'0,5'"), kTriplo,
                  c.attesi(QStringLiteral("0,5"), false)});
    }
    return casi;
}

const std::vector<Caso> &casi()
{
    // Built on first use and kept until the program ends. The data function and the test both read
    // this one list, so an index means the same case in both and references into it stay valid.
    static const std::vector<Caso> tutti = costruisciCasi();
    return tutti;
}

// The bytes of the complete database, made once.
QByteArray g_integro;

// Replaces whatever regular file is at the path, since opening for writing truncates it. Needs
// g_integro, so it must not be called before initTestCase() has filled it.
void scriviIntegro(const FixtureDir &dir)
{
    QFile file(dir.filePath(QStringLiteral("data.sqlite")));
    if (!file.open(QIODevice::WriteOnly) || file.write(g_integro) != g_integro.size())
        throw std::runtime_error("cannot write the fixture file");
}

// Puts the file of one case into an empty folder. It throws when the fixture cannot be made, so a
// setup problem is not mistaken for a wrong reaction of the program.
void preparaFile(const FixtureDir &dir, const Caso &caso)
{
    const QString percorso = dir.filePath(QStringLiteral("data.sqlite"));
    switch (caso.file) {
    case File::Mancante:
        return;
    case File::Vuoto:
    case File::NonDatabase: {
        QFile file(percorso);
        // Opening for writing already creates the file with zero bytes, which is all the
        // empty-file case needs.
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the fixture file");
        // Plain text, 36 bytes repeated 60 times, so 2160 bytes: the file is not empty and does
        // not begin with SQLite's header.
        if (caso.file == File::NonDatabase)
            file.write(QByteArray("PROV;Latitudine\nMI;45.46\nSeleziona;\n").repeated(60));
        return;
    }
    case File::Cartella:
        if (!QDir(dir.path()).mkdir(QStringLiteral("data.sqlite")))
            throw std::runtime_error("cannot make the fixture folder");
        return;
    case File::Fifo:
        // Nothing ever writes to this FIFO, so a program that simply opened it for reading would
        // hang and the test with it.
        if (::mkfifo(QFile::encodeName(percorso).constData(), 0644) != 0)
            throw std::runtime_error("cannot make the fixture FIFO");
        return;
    case File::Database:
        // The helper receives the complete bytes and writes the database together with the
        // leftovers, so this branch returns before the patch.
        if (caso.accanto != Beside::Nothing) {
            broken_files::writeInterrupted(dir.path(), g_integro, caso.accanto);
            return;
        }
        // The patch works on the complete file, so the copy has to be written first.
        scriviIntegro(dir);
        if (!caso.patch.isEmpty())
            dir.execute(caso.patch);
        return;
    }
}

QString descrivi(const QList<ModalCatcher::Box> &boxes)
{
    QStringList righe;
    // Line breaks inside a text are shown as \n to keep one box on one line. Title and text are
    // passed in a single arg() call, so a percent sign in the title is not taken for a
    // placeholder.
    for (const auto &b : boxes)
        righe.append(QStringLiteral("  [%1] %2 | %3").arg(int(b.icon)).arg(b.title, QString(b.text).replace('\n', "\\n")));
    return righe.isEmpty() ? QStringLiteral("  (none)") : righe.join('\n');
}

// Same layout as the list of shown boxes, so the two can be compared line by line in a failure
// message. Three dots mark a text of which only the beginning is compared.
QString descrivi(const QList<Atteso> &attesi)
{
    QStringList righe;
    for (const auto &a : attesi)
        righe.append(QStringLiteral("  [%1] %2 | %3%4")
                         .arg(int(a.icon))
                         .arg(a.titolo, QString(a.testo).replace('\n', "\\n"), a.soloInizio ? "..." : ""));
    return righe.isEmpty() ? QStringLiteral("  (none)") : righe.join('\n');
}

// True only for the same number of boxes in the same order. Two empty lists match, which is how a
// step without expected boxes is checked to have shown none.
bool corrisponde(const QList<ModalCatcher::Box> &boxes, const QList<Atteso> &attesi)
{
    if (boxes.size() != attesi.size())
        return false;
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const auto &b = boxes[i];
        const auto &a = attesi[i];
        // The class is compared too, so another kind of dialog that was caught does not pass as a
        // message box with the right title.
        if (b.className != QLatin1String("QMessageBox") || b.icon != a.icon || b.title != a.titolo)
            return false;
        if (a.soloInizio ? !b.text.startsWith(a.testo) : b.text != a.testo)
            return false;
    }
    return true;
}

// Runs one action with a catcher in place and returns the boxes it raised. Pending events are
// handled before the list is read, so a box that the action only queued still counts for this step
// and not for the next.
QList<ModalCatcher::Box> durante(const std::function<void()> &azione)
{
    ModalCatcher catcher;
    azione();
    ModalCatcher::drainEvents();
    return catcher.boxes();
}

// The main window and the steps a user takes on it.
struct Banco {
    std::unique_ptr<Widget> window;
    // Belongs to the window and is null until apri() has run, so apri() must come before the other
    // methods.
    Ui::Widget *ui = nullptr;
    QString vetro;

    explicit Banco(QString v) : vetro(std::move(v)) {}

    QList<ModalCatcher::Box> apri()
    {
        // The window reads its lists while it is being constructed, so the catcher must already be
        // active then or the first box would block the test.
        return durante([this] {
            window = std::make_unique<Widget>();
            ui = window->form();
        });
    }
    QList<ModalCatcher::Box> provincia()
    {
        // The lookup of the latitude starts from the change of selection, not from a click.
        return durante([this] { ui->comboBox_Prov->setCurrentText(kProvincia); });
    }
    QList<ModalCatcher::Box> calcola()
    {
        return durante([this] {
            // Set here again because this method is also used without provincia(), in
            // initTestCase(), and after PULISCI. When MI is already selected nothing changes, so
            // the latitude box does not appear a second time within this step.
            ui->comboBox_Prov->setCurrentText(kProvincia);
            ui->comboBox_tipovetro->setCurrentText(vetro);
            ui->comboBox_esposizionesupvetr->setCurrentText(kEsposizione);
            ui->lineEdit_EER->setText(QStringLiteral("3.00"));
            ui->lineEdit_SUP->setText(QStringLiteral("2.00"));
            // This 0.30 stays in the field after CALCOLA, and it is what a failing screen dialog
            // must leave there if no earlier dialog replaced it.
            ui->lineEdit_gtotmain->setText(QStringLiteral("0.30"));
            QTest::mouseClick(ui->pushButton_CALCOLAMAIN, Qt::LeftButton);
        });
    }
    QLineEdit *angolo(Passo passo) const
    {
        // Valid for the three lookup steps only: any other step would silently get the
        // obstruction's field. fattori() below works the same way.
        return passo == Aggetto ? ui->lineEdit_angcaratt_aggoriz_main
            : passo == Pinna    ? ui->lineEdit_angcaratt_aggvert_main
                                : ui->lineEdit_angcaratt_ostr_main;
    }
    QStringList fattori(Passo passo) const
    {
        if (passo == Aggetto)
            return {ui->lineEdit_GiugnoFobH->text(), ui->lineEdit_LuglioFobH->text(), ui->lineEdit_AgostoFobH->text()};
        if (passo == Pinna)
            return {ui->lineEdit_GiugnoFobV->text(), ui->lineEdit_LuglioFobV->text(), ui->lineEdit_AgostoFobV->text()};
        return {ui->lineEdit_GiugnoFobO->text(), ui->lineEdit_LuglioFobO->text(), ui->lineEdit_AgostoFobO->text()};
    }
    // The angle dialogs hand their angle over by writing it into the element's field; the fin's
    // side goes in first.
    QList<ModalCatcher::Box> ricerca(Passo passo)
    {
        return durante([this, passo] {
            if (passo == Pinna)
                ui->lineEdit_esposizioneaggvertmain->setText(kEsposizione);
            // The lookup starts when the text of the field changes. Writing the text that is
            // already there would start nothing, so the field must hold something else beforehand,
            // as it does in a new window.
            angolo(passo)->setText(passo == Ostruzione ? kAngoloOstruzione : kAngoloAggetto);
        });
    }
    // Opens a screen dialog from its button, chooses its lists, presses its CALCOLA, then
    // SALVA ED ESCI. *mostrato gets the g_tot the dialog showed.
    QList<ModalCatcher::Box> schermatura(Passo passo, QString *mostrato, int *vociListe = nullptr)
    {
        // Cleared first, so it stays empty when the click is refused and no dialog opens. The test
        // relies on that to tell a refused or failed step from one that worked.
        mostrato->clear();
        ModalCatcher catcher;
        catcher.handleDialog([&](QWidget *w) {
            QPushButton *calcola = nullptr;
            QPushButton *esci = nullptr;
            QLineEdit *risultato = nullptr;
            int voci = 0;
            // Finds out which of the three dialogs opened, then fills its lists and notes its two
            // buttons and its result field. Choosing a text that a list lacks changes nothing,
            // which is how an empty list reaches the dialog's CALCOLA as a missing choice.
            if (auto *v = qobject_cast<InfoDialog_Schermvert *>(w)) {
                v->form()->comboBox_opacschervert->setCurrentText(QStringLiteral("Opaco"));
                v->form()->comboBox_coloreschervert->setCurrentText(QStringLiteral("bianco"));
                v->form()->comboBox_posizioneschervert->setCurrentText(QStringLiteral("Esterna"));
                voci = v->form()->comboBox_opacschervert->count() + v->form()->comboBox_coloreschervert->count()
                    + v->form()->comboBox_posizioneschervert->count();
                calcola = v->form()->pushButton_CALCOLAGTOTschervert;
                esci = v->form()->pushButton_SALVAESCIschervert;
                risultato = v->form()->lineEdit_gtotschermvert;
            } else if (auto *i = qobject_cast<InfoDialog_Schermincl *>(w)) {
                i->form()->comboBox_opacscherincl->setCurrentText(QStringLiteral("Opaco"));
                voci = i->form()->comboBox_opacscherincl->count();
                calcola = i->form()->pushButton_CALCOLAGTOTscherincl;
                esci = i->form()->pushButton_SALVAESCIscherincl;
                risultato = i->form()->lineEdit_gtotschermincl;
            } else if (auto *o = qobject_cast<InfoDialog_Schermoriz *>(w)) {
                o->form()->comboBox_opacscheroriz->setCurrentText(QStringLiteral("Opaco"));
                voci = o->form()->comboBox_opacscheroriz->count();
                calcola = o->form()->pushButton_CALCOLAGTOTscheroriz;
                esci = o->form()->pushButton_SALVAESCIscheroriz;
                risultato = o->form()->lineEdit_gtotschermoriz;
            }
            // An unexpected dialog is closed at once; left open, its event loop would never end
            // and the click below would never return.
            if (!calcola || !esci || !risultato) {
                static_cast<QDialog *>(w)->reject();
                return;
            }
            if (vociListe)
                *vociListe = voci;
            // Pressed from the dialog's own event loop, once this handler has returned, so the
            // same catcher answers the boxes CALCOLA shows.
            QTimer::singleShot(0, w, [calcola, esci, risultato, mostrato] {
                // The order matters: CALCOLA returns only after its boxes are answered, then the
                // result is read while the dialog still exists, and the last click closes the
                // dialog and ends its event loop.
                QTest::mouseClick(calcola, Qt::LeftButton);
                *mostrato = risultato->text();
                QTest::mouseClick(esci, Qt::LeftButton);
            });
        });
        QPushButton *pulsante = passo == Parallela ? ui->pushButton_schermvert
            : passo == Obliqua                     ? ui->pushButton_scherminclin
                                                   : ui->pushButton_schermorizz;
        // This click returns only once the dialog is closed, so the local variables that the
        // handler captures by reference are still alive while it runs.
        QTest::mouseClick(pulsante, Qt::LeftButton);
        ModalCatcher::drainEvents();
        return catcher.boxes();
    }
    // Tells whether this window can still run CALCOLA. Its three lists are filled at start-up
    // only, so one that was empty then stays empty even after the file is replaced.
    bool listePrincipaliPiene() const
    {
        return ui->comboBox_Prov->count() > 0 && ui->comboBox_tipovetro->count() > 0
            && ui->comboBox_esposizionesupvetr->count() > 0;
    }
};

// CALCOLA on the complete database, per glazing, to compare with a window that met a fault.
QHash<QString, QString> g_risparmiAttesi;

} // namespace

// initTestCase() runs once and prepares the complete database and the reference results; the test
// function then runs once for each case, with its own folder and its own window.
class TestBrokenDatabases final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set before any window exists, so number formatting that follows the default locale uses
        // a decimal point on any machine, as the expected texts do.
        QLocale::setDefault(QLocale::c());
        {
            FixtureDir dir;
            // One transaction around the whole script; otherwise SQLite would commit each of the
            // many INSERT statements separately, which is much slower.
            dir.writeDatabase(QStringLiteral("BEGIN;\n") + databaseIntegro() + QStringLiteral("COMMIT;\n"));
            g_integro = dir.databaseBytes();
            // Checks the standard header, so the later cases do not start from bytes that are no
            // database.
            QVERIFY(g_integro.startsWith("SQLite format 3"));
        }
        // Each glazing gets a new folder and a new window, so no result depends on the one before.
        // No lookup runs here, so the shading factors are still 1.00; later comparisons must run
        // CALCOLA under the same condition.
        for (const QString &vetro : {kSingolo, kDoppio, kTriplo}) {
            FixtureDir dir;
            scriviIntegro(dir);
            Banco banco(vetro);
            QVERIFY(banco.apri().isEmpty());
            QVERIFY(banco.calcola().isEmpty());
            QVERIFY(banco.ui->pushButton_SALVAMAIN->isEnabled());
            g_risparmiAttesi.insert(vetro, banco.ui->lineEdit_Risparmio->text());
            QVERIFY(!g_risparmiAttesi.value(vetro).isEmpty());
        }
        // Three glazings, three F_w tables: the results differ.
        QCOMPARE(QSet<QString>(g_risparmiAttesi.cbegin(), g_risparmiAttesi.cend()).size(), 3);
    }

    void broken_file_is_reported_and_left_alone_data()
    {
        // A row carries just the position in casi(), so Caso need not be known to Qt's meta-type
        // system.
        QTest::addColumn<int>("indice");
        for (std::size_t i = 0; i < casi().size(); ++i)
            QTest::newRow(qPrintable(casi()[i].nome)) << int(i);
    }
    void broken_file_is_reported_and_left_alone()
    {
        QFETCH(int, indice);
        const Caso &caso = casi().at(std::size_t(indice));
        FixtureDir dir;
        preparaFile(dir, caso);
        // Read without opening a FIFO, which would wait for a writer.
        const auto prima = broken_files::entriesBeside(dir.path());
        // An equality of two conditions: the entry must be absent for the missing-file case and
        // present for all the others, folder and FIFO included.
        QVERIFY(prima.contains(QStringLiteral("data.sqlite")) == (caso.file != File::Mancante));

        Banco banco(caso.vetro);
        std::array<QList<ModalCatcher::Box>, kPassi> visti;
        std::array<QString, kPassi> mostrati;
        std::array<QString, kPassi> gtotPrima;
        std::array<QString, kPassi> gtotDopo;
        std::array<QStringList, kPassi> fattori;
        // Runs one step and notes its boxes and the main g_tot before and after. The checks come
        // after the whole session, so each step runs even if an earlier one misbehaved.
        const auto passo = [&](Passo p, const std::function<QList<ModalCatcher::Box>()> &azione) {
            // At start-up there is no window yet, so the value before is empty.
            gtotPrima[p] = banco.ui ? banco.ui->lineEdit_gtotmain->text() : QString();
            visti[p] = azione();
            gtotDopo[p] = banco.ui->lineEdit_gtotmain->text();
            // Relies on the three lookup steps being consecutive in the enum.
            if (p >= Aggetto && p <= Ostruzione)
                fattori[p] = banco.fattori(p);
        };
        passo(Finestra, [&] { return banco.apri(); });
        QVERIFY(banco.window);
        passo(Provincia, [&] { return banco.provincia(); });
        passo(Calcola, [&] { return banco.calcola(); });
        // Read before the lookups and dialogs run, because they write into other input fields of
        // the same window.
        const QString risparmio = banco.ui->lineEdit_Risparmio->text();
        const bool salva = banco.ui->pushButton_SALVAMAIN->isEnabled();
        for (Passo p : {Aggetto, Pinna, Ostruzione})
            passo(p, [&] { return banco.ricerca(p); });
        for (Passo p : {Parallela, Obliqua, Orizzontale}) {
            passo(p, [&] { return banco.schermatura(p, &mostrati[p]); });
            // A dialog still open would block the clicks of the following steps and produce
            // misleading failures there.
            QVERIFY2(!QApplication::activeModalWidget(), kNomiPassi[p]);
        }

        // Each step shows exactly its boxes, in order.
        for (int p = 0; p < kPassi; ++p) {
            QList<Atteso> attesi;
            // Picks this step's boxes and keeps their order, which corrisponde() compares one to
            // one.
            for (const Atteso &a : caso.attesi)
                if (a.passo == p)
                    attesi.append(a);
            QVERIFY2(corrisponde(visti[p], attesi),
                     qPrintable(QStringLiteral("step %1\nexpected:\n%2\nshown:\n%3")
                                    .arg(kNomiPassi[p], descrivi(attesi), descrivi(visti[p]))));
        }
        // A step counts as failed when at least one box is expected in it, so the checks below
        // need no separate list of results.
        const auto fallito = [&](Passo p) {
            return std::any_of(caso.attesi.cbegin(), caso.attesi.cend(), [p](const Atteso &a) { return a.passo == p; });
        };
        // A step without a box did its work; a step with one left its fields alone.
        if (fallito(Calcola)) {
            // A failed CALCOLA must leave no result and nothing to save, whichever message it
            // showed.
            QVERIFY(risparmio.isEmpty());
            QVERIFY(!salva);
        } else {
            // Comparable with the reference because CALCOLA ran before the lookups, while the
            // factors were still 1.00.
            QCOMPARE(risparmio, g_risparmiAttesi.value(caso.vetro));
            QVERIFY(salva);
        }
        const std::array<QString, 3> valori = {kFattoreAggetto, kFattorePinna, kFattoreOstruzione};
        for (Passo p : {Aggetto, Pinna, Ostruzione}) {
            // One bad month spoils the whole lookup: with TABOSTRAGO missing, June and July must
            // stay at 1.00 as well, although their tables are sound. For a good lookup the
            // distance from Aggetto (0, 1 or 2) picks the family's factor.
            const QString atteso = fallito(p) ? QStringLiteral("1.00") : valori[std::size_t(p - Aggetto)];
            QCOMPARE(fattori[p], QStringList({atteso, atteso, atteso}));
        }
        for (Passo p : {Parallela, Obliqua, Orizzontale}) {
            // SALVA ED ESCI hands a shown g_tot to the main window, and nothing without one.
            QVERIFY2(mostrati[p].isEmpty() == fallito(p), kNomiPassi[p]);
            // After a failure the field keeps what it held before this step: 0.30 from CALCOLA, or
            // the g_tot of an earlier dialog that worked.
            QCOMPARE(gtotDopo[p], fallito(p) ? gtotPrima[p] : mostrati[p]);
        }

        // Nothing changed on disk, nothing appeared beside the file.
        QCOMPARE(broken_files::entriesBeside(dir.path()), prima);

        // Still usable: with a sound file back in place, PULISCI resets the form ...
        broken_files::clearBeside(dir.path());
        // The folder has to be cleared first: opening for writing fails on a folder and waits for
        // a reader on a FIFO, and an old journal or log would be taken as belonging to the new
        // file.
        scriviIntegro(dir);
        Ui::Widget *ui = banco.ui;
        const auto pulisci = durante([&] { QTest::mouseClick(ui->pushButton_PULISCIMAIN, Qt::LeftButton); });
        QVERIFY2(pulisci.isEmpty(), qPrintable(descrivi(pulisci)));
        QVERIFY(ui->lineEdit_Risparmio->text().isEmpty());
        QVERIFY(!ui->pushButton_SALVAMAIN->isEnabled());
        QVERIFY(ui->lineEdit_gtotmain->text().isEmpty());
        QVERIFY(ui->lineEdit_EER->text().isEmpty());
        for (Passo p : {Aggetto, Pinna, Ostruzione}) {
            // Factors back at 1.00 are also needed for the next CALCOLA to match its reference,
            // which was made without any shading.
            QCOMPARE(banco.fattori(p), QStringList({"1.00", "1.00", "1.00"}));
            QVERIFY(banco.angolo(p)->text().isEmpty());
        }
        // ... and the same window works again. The lists it shows were read at start-up; the
        // screen dialogs read theirs at every opening.
        if (banco.listePrincipaliPiene()) {
            // Fills in again the fields that PULISCI emptied, then expects the same result as a
            // window that never met a fault.
            const auto boxes = banco.calcola();
            QVERIFY2(boxes.isEmpty(), qPrintable(descrivi(boxes)));
            QCOMPARE(ui->lineEdit_Risparmio->text(), g_risparmiAttesi.value(caso.vetro));
            QVERIFY(ui->pushButton_SALVAMAIN->isEnabled());
        } else {
            QString mostrato;
            int voci = 0;
            // PULISCI reset the form, so the glazing is chosen again wherever the list offers one;
            // the parallel screen cannot calculate without it.
            if (ui->comboBox_tipovetro->count() > 0)
                ui->comboBox_tipovetro->setCurrentText(caso.vetro);
            const auto boxes = banco.schermatura(Parallela, &mostrato, &voci);
            // The three lists of the parallel dialog together, 16 entries. A smaller sum would
            // mean that the dialog had not read them anew from the restored file.
            QCOMPARE(voci, 4 + 5 + 7);
            if (ui->comboBox_tipovetro->count() == 0) {
                // No glazing could be chosen in this window: the dialog says so, and only that.
                QVERIFY2(corrisponde(boxes, {esatto(Parallela, Icon::Warning, "Errore Vetro",
                                                    "Tipo di vetro non riconosciuto o dati non trovati nel database.")}),
                         qPrintable(descrivi(boxes)));
            } else {
                QVERIFY2(boxes.isEmpty(), qPrintable(descrivi(boxes)));
                QVERIFY(!mostrato.isEmpty());
                // The repaired dialog must also hand its result over to the main window, not
                // merely show it.
                QCOMPARE(ui->lineEdit_gtotmain->text(), mostrato);
            }
        }
    }
};

int main(int argc, char **argv)
{
    // The resources are initialised before the application and the first window exist, which is
    // why main() is written out here. The return value of qExec is zero only when no test failed.
    kelvaro_init_resources();
    QApplication app(argc, argv);
    TestBrokenDatabases test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_broken_databases.moc"
