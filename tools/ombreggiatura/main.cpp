// kelvaro-ombreggiatura: builds the reference tables that come from solar geometry, and checks
// the method against the published shading tables.

#include "csv.h"
#include "tabelle.h"
#include "verifiche.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace kelvaro::ombreggiatura;

namespace {

// Kept apart from esitoErrore so that a calling script can tell a check that ran and went over its
// limits from a run that could not be done.
constexpr int esitoVerificaFallita = 1;
constexpr int esitoErrore = 2;

// The limits quoted in this text are the defaults passed to numero() in the commands below; change
// both together.
const char *const uso = R"(Uso: kelvaro-ombreggiatura COMANDO [opzioni]

Comandi:
  genera [--uscita CARTELLA]
      scrive le tabelle TABAGGORIZZ*, TABAGGVERT*, TABOSTR*, TABFsh, AngOrarioMedioMensile e
      RapportoProspetto6 come CSV nella cartella (predefinita data/tables)
  completa --famiglia ov|fin|hor --mese 1..12 --ancore FILE [--angoli bande|ancore] [--solo-44]
           [--kt INDICE] [--uscita FILE]
      completa una tabella pubblicata (formato di data/sources/ombreggiatura) per tutti i sei
      gruppi di latitudine e tutte le esposizioni; --solo-44 ancora anche L6 ai soli valori a
      44°N, --kt dà l'indice di serenità medio del mese fuori da giugno-agosto
  confronta-modello [--limite-medio X] [--limite-massimo Y]
      il modello geometrico contro tutti i valori pubblicati; fallisce oltre i limiti
  verifica-ancoraggio [--limite-medio X] [--limite-massimo Y]
      il metodo ancorato prevede 46°N dai valori a 44°N; fallisce oltre i limiti (0.02 e 0.06)
  verifica-latitudini --famiglia ov|fin|hor --mese 1..12 --tabella FILE [--kt INDICE]
                      [--limite-medio X] [--limite-massimo Y]
      una tabella pubblicata a più latitudini (colonne lat<L>_S, lat<L>_EO, lat<L>_N): il metodo,
      ancorato alle sole colonne a 44°N e 46°N come con completa, prevede le altre latitudini
      (S ed E/O); fallisce oltre i limiti (0.02 e 0.10)
  verifica-fsh [--limite X]
      f_sh,with del metodo contro la tabella regionale (S, E, O); fallisce quando S o la media
      di E e O di giugno-agosto si scostano oltre il limite (0.10)

Opzioni comuni:
  --sorgenti CARTELLA   i dati di partenza (predefinita data/sources)
  --giornate medie|distribuite   giorni tutti uguali al medio del mese, oppure distribuiti per
                        serenità (predefinito)
  --cielo hay-davies|isotropo   la diffusa del cielo in parte circumsolare, nascosta con il
                        sole (Hay e Davies, predefinito), oppure tutta uniforme sul cielo
  --passo GRADI         passo dell'angolo orario (predefinito 0.5, cioè due minuti)
  --estensione R        estensione della finestra attraverso l'elemento, in rapporto alla
                        distanza del suo centro dall'elemento: 2 (predefinito) con l'elemento
                        al bordo della finestra, 0 per il solo centro
)";

// A wrong command line: the usage follows the message.
class ErroreUso : public ErroreDati {
public:
    using ErroreDati::ErroreDati;
};

// The command line once split: options with a value are keyed by name without the leading dashes,
// switches are only listed. Values stay text until a command asks for them, so a malformed number
// is reported when it is read, not while parsing.
struct Argomenti {
    std::string comando;
    std::map<std::string, std::string> opzioni;
    std::vector<std::string> interruttori;

    std::optional<std::string> valore(const std::string &nome) const
    {
        const auto it = opzioni.find(nome);
        if (it == opzioni.end())
            return std::nullopt;
        return it->second;
    }
    bool ha(const std::string &nome) const
    {
        return std::find(interruttori.begin(), interruttori.end(), nome) != interruttori.end();
    }
    // An absent option gives the default; one that is present but not a number throws instead of
    // falling back to it.
    double numero(const std::string &nome, double predefinito) const
    {
        const auto v = valore(nome);
        if (!v)
            return predefinito;
        double x = 0.0;
        if (!leggiDecimale(*v, x))
            throw ErroreUso("--" + nome + ": '" + *v + "' non è un numero");
        return x;
    }
};

// Checks names only, against the two lists here, so a new option must be added to one of them
// before a command can read it. Known options are accepted with every command, and each command
// picks out those it uses.
Argomenti leggiArgomenti(int argc, char **argv)
{
    static const std::vector<std::string> conValore{"uscita", "famiglia", "mese", "ancore", "angoli", "kt", "tabella",
                                                    "sorgenti", "giornate", "cielo", "passo", "limite-medio",
                                                    "limite-massimo", "limite", "estensione"};
    static const std::vector<std::string> senzaValore{"solo-44"};
    Argomenti a;
    if (argc < 2)
        throw ErroreUso("manca il comando");
    a.comando = argv[1];
    // argv[0] is the program and argv[1] the command, so options start at 2.
    for (int i = 2; i < argc; ++i) {
        const std::string s = argv[i];
        if (!s.starts_with("--"))
            throw ErroreUso("argomento inatteso: " + s);
        const std::string nome = s.substr(2);
        if (std::find(senzaValore.begin(), senzaValore.end(), nome) != senzaValore.end()) {
            a.interruttori.push_back(nome);
        } else if (std::find(conValore.begin(), conValore.end(), nome) != conValore.end()) {
            // The next word is taken as the value whatever it looks like: "--uscita --solo-44"
            // sets uscita to "--solo-44" and no switch.
            if (i + 1 >= argc)
                throw ErroreUso(s + ": manca il valore");
            // The increment steps over the value, which would otherwise be met as an unexpected
            // argument. A repeated option keeps its last value.
            a.opzioni[nome] = argv[++i];
        } else {
            throw ErroreUso("opzione sconosciuta: " + s);
        }
    }
    return a;
}

// Starts from the defaults of OpzioniCielo and overwrites just what the command line gives, so
// those defaults are stated in one place.
OpzioniCielo opzioniCielo(const Argomenti &a)
{
    OpzioniCielo o;
    if (const auto g = a.valore("giornate")) {
        if (*g == "medie")
            o.giornate = Giornate::Medie;
        else if (*g == "distribuite")
            o.giornate = Giornate::Distribuite;
        else
            throw ErroreUso("--giornate: medie oppure distribuite");
    }
    if (const auto c = a.valore("cielo")) {
        if (*c == "hay-davies")
            o.modello = ModelloCielo::HayDavies;
        else if (*c == "isotropo")
            o.modello = ModelloCielo::Isotropo;
        else
            throw ErroreUso("--cielo: hay-davies oppure isotropo");
    }
    o.passoGradi = a.numero("passo", o.passoGradi);
    // Written as a negated range so that a NaN, for which every comparison is false, is refused as
    // well.
    if (!(o.passoGradi >= 0.01 && o.passoGradi <= 15.0))
        throw ErroreUso("--passo: da 0.01 a 15 gradi");
    return o;
}

double estensione(const Argomenti &a)
{
    const double r = a.numero("estensione", estensioneAlBordo);
    if (!(r >= 0.0 && r <= 2.0))
        throw ErroreUso("--estensione: da 0 a 2");
    return r;
}

// Goes through all the families before returning, so one run reports each of them that is out of
// tolerance. A value equal to its limit passes.
int esitoLimiti(const std::vector<EsitoFamiglia> &esiti, double limiteMedio, double limiteMassimo)
{
    bool ok = true;
    for (const auto &e : esiti) {
        if (e.scarti.medio > limiteMedio || e.scarti.massimo > limiteMassimo) {
            std::cout << "FUORI TOLLERANZA: F_" << nomeFamiglia(e.famiglia) << " scarto medio "
                      << decimale(e.scarti.medio, 4) << " (limite " << decimale(limiteMedio, 3) << "), massimo "
                      << decimale(e.scarti.massimo, 4) << " (limite " << decimale(limiteMassimo, 3) << ")\n";
            ok = false;
        }
    }
    return ok ? EXIT_SUCCESS : esitoVerificaFallita;
}

Famiglia famiglia(const Argomenti &a)
{
    Famiglia f{};
    const auto nomeF = a.valore("famiglia");
    // leggiFamiglia fills f when it knows the name; a missing option and an unknown name end in
    // the same message.
    if (!nomeF || !leggiFamiglia(*nomeF, f))
        throw ErroreUso("--famiglia: ov, fin oppure hor");
    return f;
}

int mese(const Argomenti &a)
{
    // The default 0 lies outside 1 to 12, so a missing option is refused by the same test as a
    // wrong one.
    const double meseLetto = a.numero("mese", 0.0);
    const int m = static_cast<int>(meseLetto);
    // The last comparison refuses fractions: 6.5 is cut to 6, which differs from 6.5.
    if (m < 1 || m > 12 || m != meseLetto)
        throw ErroreUso("--mese: da 1 a 12");
    return m;
}

double ktAltriMesi(const Argomenti &a)
{
    const double kt = a.numero("kt", 0.0);
    // The range is checked only when the option is given: the default 0 must get through, because
    // climaDalleProvince reads a value that is not positive as "use the June-to-August line".
    if (a.valore("kt") && !(kt > 0.05 && kt < 0.85))
        throw ErroreUso("--kt: un indice di serenità tra 0.05 e 0.85");
    return kt;
}

// Predicts the other latitudes of a published table from its 44°N and 46°N columns and turns the
// errors into an exit code. The call that takes the model reaches the library function of the same
// name, found through the namespace of its arguments, and is not a recursion.
int verificaLatitudini(const Argomenti &a, const std::filesystem::path &sorgenti, const OpzioniCielo &opzioni)
{
    const Famiglia f = famiglia(a);
    const int m = mese(a);
    const auto file = a.valore("tabella");
    if (!file)
        throw ErroreUso("--tabella: serve il file dei valori pubblicati a più latitudini");
    // Read before the sources, so a wrong index is reported without loading any data.
    const double kt = ktAltriMesi(a);
    const Fonti fonti = leggiFonti(sorgenti);
    const TabellaValidazione t = leggiTabellaValidazione(*file, f, m);
    Modello modello(climaDalleProvince(fonti.province, kt), opzioni, estensione(a));
    const EsitoValidazione e = verificaLatitudini(modello, t, std::cout);
    const double limiteMedio = a.numero("limite-medio", 0.02), limiteMassimo = a.numero("limite-massimo", 0.10);
    // the differences are of two-decimal values: one that prints as the limit is within it
    constexpr double arrotondamento = 1e-9;
    if (e.scarti.medio > limiteMedio + arrotondamento || e.scarti.massimo > limiteMassimo + arrotondamento) {
        std::cout << "FUORI TOLLERANZA: F_" << nomeFamiglia(f) << " scarto medio " << decimale(e.scarti.medio, 4)
                  << " (limite " << decimale(limiteMedio, 3) << "), massimo " << decimale(e.scarti.massimo, 4)
                  << " (limite " << decimale(limiteMassimo, 3) << ")\n";
        return esitoVerificaFallita;
    }
    return EXIT_SUCCESS;
}

// Completes one published table and writes it as CSV, with the angle in front of each row. The
// whole text is built in memory first and goes either to the file or to standard output.
int completa(const Argomenti &a, const std::filesystem::path &sorgenti, const OpzioniCielo &opzioni)
{
    const Famiglia f = famiglia(a);
    // The qualified name is needed: inside its own initialiser the new variable already hides the
    // function.
    const int mese = ::mese(a);
    const auto ancore = a.valore("ancore");
    if (!ancore)
        throw ErroreUso("--ancore: serve il file dei valori pubblicati");
    const double kt = ktAltriMesi(a);

    const Fonti fonti = leggiFonti(sorgenti);
    const TabellaPubblicata pub = leggiTabellaPubblicata(*ancore, f, mese);
    Modello m(climaDalleProvince(fonti.province, kt), opzioni, estensione(a));
    const std::string angoli = a.valore("angoli").value_or("bande");
    if (angoli != "bande" && angoli != "ancore")
        throw ErroreUso("--angoli: bande oppure ancore");
    // With "bande" the rows stand for the angle bands of the family, with "ancore" for the angles
    // of the published file itself, which lets the output be laid beside its source.
    const auto t = completaTabella(m, pub, angoli == "bande" ? angoliBande(f) : pub.angoli, a.ha("solo-44"));

    std::string testo = rigaCsv([&] {
        std::vector<std::string> h{"angle_deg"};
        h.insert(h.end(), t.intestazione.begin(), t.intestazione.end());
        return h;
    }());
    // t.angoli and t.valori run in parallel, one entry per row.
    for (std::size_t r = 0; r < t.valori.size(); ++r) {
        std::vector<std::string> campi{decimale(t.angoli[r], 2)};
        for (const double v : t.valori[r])
            campi.push_back(fattoreDueDecimali(v));
        testo += rigaCsv(campi);
    }
    if (const auto uscita = a.valore("uscita")) {
        // Opening truncates an existing file, so it comes after all the computing: an error up to
        // here leaves the old file as it was. Binary mode keeps the line ends as rigaCsv wrote
        // them.
        std::ofstream out(*uscita, std::ios::binary | std::ios::trunc);
        out << testo;
        // Without the flush, a full disk could show up only when the stream closes, after the test
        // below.
        out.flush();
        if (!out)
            throw ErroreDati(*uscita + ": scrittura non riuscita");
    } else {
        std::cout << testo;
    }
    return EXIT_SUCCESS;
}

// Dispatches on the command name. The sky options are read first, so a wrong --passo is reported
// whatever the command, even an unknown one.
int esegui(const Argomenti &a)
{
    const std::filesystem::path sorgenti = a.valore("sorgenti").value_or("data/sources");
    const OpzioniCielo opzioni = opzioniCielo(a);
    if (a.comando == "genera") {
        const std::filesystem::path uscita = a.valore("uscita").value_or("data/tables");
        const auto tabelle = tutteLeTabelle(leggiFonti(sorgenti), opzioni, estensione(a));
        scriviTabelle(tabelle, uscita);
        std::cout << tabelle.size() << " tabelle scritte in " << uscita.string() << "\n";
        return EXIT_SUCCESS;
    }
    if (a.comando == "completa")
        return completa(a, sorgenti, opzioni);
    if (a.comando == "verifica-latitudini")
        return verificaLatitudini(a, sorgenti, opzioni);
    if (a.comando == "confronta-modello" || a.comando == "verifica-ancoraggio") {
        const Fonti fonti = leggiFonti(sorgenti);
        // No index is passed here, so months outside June to August would follow the line fitted
        // to the summer ones.
        Modello m(climaDalleProvince(fonti.province), opzioni, estensione(a));
        // Both commands share the set-up and differ in the comparison and in the default limits.
        // The raw model gets 1.0, very wide for factors between 0 and 1, so it mostly reports
        // unless tighter limits are given; the anchored method is held to 0.02 and 0.06.
        const bool grezzo = a.comando == "confronta-modello";
        const auto esiti = grezzo ? confrontaModello(m, fonti, std::cout) : verificaAncoraggio(m, fonti, std::cout);
        return esitoLimiti(esiti, a.numero("limite-medio", grezzo ? 1.0 : 0.02),
                           a.numero("limite-massimo", grezzo ? 1.0 : 0.06));
    }
    if (a.comando == "verifica-fsh") {
        const auto e = verificaFsh(leggiFonti(sorgenti), opzioni, std::cout);
        const double limite = a.numero("limite", 0.10);
        // Only the summer figure decides the outcome; the other results that verificaFsh prints
        // are for information.
        if (e.estiviSimmetrici.massimo > limite) {
            std::cout << "FUORI TOLLERANZA: scarto massimo giugno-agosto (S, media di E e O) "
                      << decimale(e.estiviSimmetrici.massimo, 4)
                      << " (limite " << decimale(limite, 2) << ")\n";
            return esitoVerificaFallita;
        }
        return EXIT_SUCCESS;
    }
    throw ErroreUso("comando sconosciuto: " + a.comando);
}

} // namespace

int main(int argc, char **argv)
{
    try {
        // Handled before parsing, which would take "--help" as a command name and end in an error.
        // Help that was asked for goes to standard output with a success code.
        if (argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "aiuto")) {
            std::cout << uso;
            return EXIT_SUCCESS;
        }
        return esegui(leggiArgomenti(argc, argv));
    } catch (const ErroreUso &e) {
        // This handler must stay ahead of the one for std::exception, since handlers are tried in
        // order and the general one would drop the usage text. Messages go to standard error, so a
        // table sent to standard output is not mixed with them.
        std::cerr << "kelvaro-ombreggiatura: " << e.what() << "\n\n" << uso;
        return esitoErrore;
    } catch (const std::exception &e) {
        // Data and file errors: the command line was well formed, so the usage is left out.
        std::cerr << "kelvaro-ombreggiatura: " << e.what() << "\n";
        return esitoErrore;
    }
}
