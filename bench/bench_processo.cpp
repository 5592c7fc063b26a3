// Start-up as the user feels it: the real kelvaro binary started as a whole process from a run
// folder holding data.sqlite and app_icon.png, timed from just before its exec to its first frame
// reaching the X server, in turns with a bare Qt program (kelvaro_bench_vuoto, a QApplication and
// an empty QWidget of the same size) built by the project. Then the six dialogs of the real
// program, each timed from its click to its first frame, and the peak memory once every dialog
// has been opened.
//
//   kelvaro_bench_processo [-n RUNS] [--dialoghi PROCESSES] [--display :N]
//   kelvaro_bench_processo --immagini FOLDER
//
// Without --display it starts an Xvfb of its own (1280x1024, 24 bits), so that no other client
// draws while it measures. With --immagini it times nothing: it saves the first frame of the main
// window and of each dialog as the server holds it, to compare two builds pixel for pixel.
//
// How a frame is seen: this program is an X client that watches the root window for new
// top-level windows (SubstructureNotify) and puts a DAMAGE object on each one as soon as it is
// created, before it can be mapped. The server then reports every drawing into that window; the
// frame counts as arrived when the damaged area covers the whole window, which is the moment the
// server has processed the client's image of the window (PutImage or ShmPutImage). Qt gives its
// windows no background, so the server paints nothing into them on its own. A start-up counts
// only a window that carries the started process's _NET_WM_PID.
//
// Per run: wall time (CLOCK_MONOTONIC before posix_spawn, to the damage event), CPU time (user +
// system of all threads up to the frame: the process is killed at once and its rusage read) and
// peak memory at the frame (VmHWM in /proc, read before the kill). Each figure is printed as
// min / median / max, and the ratio of Kelvaro to the bare program is taken pair by pair.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace {

qint64 adessoNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Our own X server, when we started one: it must not outlive us.
pid_t g_xvfb = -1;

void fermaXvfb()
{
    if (g_xvfb > 0) {
        kill(g_xvfb, SIGTERM);
        waitpid(g_xvfb, nullptr, 0);
        g_xvfb = -1;
    }
}

[[noreturn]] void esci(const QString &messaggio)
{
    std::fprintf(stderr, "kelvaro_bench_processo: %s\n", qPrintable(messaggio));
    fermaXvfb();
    std::exit(2);
}

// Peak and current resident memory of a process, in KiB, from /proc/PID/status.
struct Memoria {
    long picco = 0;
    long attuale = 0;
};

Memoria memoriaDi(pid_t pid)
{
    Memoria m;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray &riga : status.readAll().split('\n')) {
        if (riga.startsWith("VmHWM:"))
            m.picco = riga.mid(6).trimmed().split(' ').value(0).toLong();
        else if (riga.startsWith("VmRSS:"))
            m.attuale = riga.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return m;
}

// A started program: its pid, its console output (counted and kept) and, for the pilot, the
// pipes of its commands and answers.
struct Figlio {
    pid_t pid = -1;
    qint64 partenzaNs = 0;
    int uscita = -1;    // its stdout and stderr, read by us
    int comandi = -1;   // its stdin, written by us (pilot only)
    int risposte = -1;  // its fd 3, read by us (pilot only)
    QByteArray console; // what it printed
    QByteArray righe;   // answers not yet split into lines
};

void nonBloccante(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// A private runtime folder for the started programs, made once.
QString cartellaRuntime()
{
    static QTemporaryDir cartella;
    QFile::setPermissions(cartella.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return cartella.path();
}

Figlio avvia(const QStringList &argomenti, const QString &cartella, const QByteArray &display, bool pilota)
{
    int uscita[2];
    int comandi[2] = {-1, -1};
    int risposte[2] = {-1, -1};
    if (pipe2(uscita, O_CLOEXEC) != 0
        || (pilota && (pipe2(comandi, O_CLOEXEC) != 0 || pipe2(risposte, O_CLOEXEC) != 0)))
        esci(QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));

    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_addchdir_np(&azioni, QFile::encodeName(cartella).constData());
    if (pilota)
        posix_spawn_file_actions_adddup2(&azioni, comandi[0], STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&azioni, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&azioni, uscita[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&azioni, uscita[1], STDERR_FILENO);
    if (pilota)
        posix_spawn_file_actions_adddup2(&azioni, risposte[1], 3);

    // The same environment as ours, on our display, through the X11 platform.
    std::vector<QByteArray> ambiente;
    for (char **e = environ; *e; ++e) {
        const QByteArray voce(*e);
        if (!voce.startsWith("DISPLAY=") && !voce.startsWith("QT_QPA_PLATFORM=")
            && !voce.startsWith("WAYLAND_DISPLAY="))
            ambiente.push_back(voce);
    }
    ambiente.push_back("DISPLAY=" + display);
    // A desktop session always has one; without it Qt warns on the console.
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        ambiente.push_back("XDG_RUNTIME_DIR=" + QFile::encodeName(cartellaRuntime()));
    ambiente.push_back("QT_QPA_PLATFORM=xcb");
    std::vector<char *> envp;
    for (QByteArray &voce : ambiente)
        envp.push_back(voce.data());
    envp.push_back(nullptr);

    std::vector<QByteArray> parole;
    for (const QString &a : argomenti)
        parole.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &p : parole)
        argv.push_back(p.data());
    argv.push_back(nullptr);

    Figlio f;
    f.partenzaNs = adessoNs();
    const int errore = posix_spawn(&f.pid, argv[0], &azioni, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&azioni);
    if (errore != 0)
        esci(QStringLiteral("%1: %2").arg(argomenti.first(), QString::fromLocal8Bit(std::strerror(errore))));
    close(uscita[1]);
    f.uscita = uscita[0];
    nonBloccante(f.uscita);
    if (pilota) {
        close(comandi[0]);
        close(risposte[1]);
        f.comandi = comandi[1];
        f.risposte = risposte[0];
        nonBloccante(f.risposte);
    }
    return f;
}

struct Fine {
    double cpuMs = 0;
    long piccoRusage = 0;
};

Fine termina(Figlio &f)
{
    kill(f.pid, SIGKILL);
    int stato = 0;
    rusage uso{};
    wait4(f.pid, &stato, 0, &uso);
    for (int fd : {f.uscita, f.comandi, f.risposte}) {
        if (fd >= 0)
            close(fd);
    }
    Fine fine;
    fine.cpuMs =
        (uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) * 1e3 + (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e3;
    fine.piccoRusage = uso.ru_maxrss;
    return fine;
}

// The X side: new top-level windows and the first complete frame of each.
class Osservatore {
public:
    explicit Osservatore(const QByteArray &display)
    {
        int schermo = 0;
        m_c = xcb_connect(display.constData(), &schermo);
        if (xcb_connection_has_error(m_c))
            esci(QStringLiteral("no X server on %1").arg(QString::fromLatin1(display)));
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int i = 0; i < schermo; ++i)
            xcb_screen_next(&it);
        m_radice = it.data->root;
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_c, &xcb_damage_id);
        if (!damage || !damage->present)
            esci(QStringLiteral("the X server has no DAMAGE extension"));
        m_eventoDanno = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(m_c, xcb_damage_query_version(m_c, 1, 1), nullptr));
        const uint32_t maschera = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_radice, XCB_CW_EVENT_MASK, &maschera);
        const char nome[] = "_NET_WM_PID";
        xcb_intern_atom_reply_t *atomo =
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, sizeof nome - 1, nome), nullptr);
        m_atomoPid = atomo ? atomo->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(atomo);
        xcb_flush(m_c);
    }
    ~Osservatore() { xcb_disconnect(m_c); }

    int fd() const { return xcb_get_file_descriptor(m_c); }

    struct Fotogramma {
        xcb_window_t finestra = 0;
        qint64 ns = 0;
        int larghezza = 0;
        int altezza = 0;
    };

    // Handles what the server has sent; each window whose first complete frame arrived is
    // appended to fotogrammi with the time it was seen.
    void gestisci(std::vector<Fotogramma> &fotogrammi)
    {
        while (xcb_generic_event_t *e = xcb_poll_for_event(m_c)) {
            const qint64 ora = adessoNs();
            const uint8_t tipo = e->response_type & 0x7f;
            if (tipo == XCB_CREATE_NOTIFY) {
                const auto *c = reinterpret_cast<xcb_create_notify_event_t *>(e);
                if (c->parent == m_radice) {
                    const xcb_damage_damage_t danno = xcb_generate_id(m_c);
                    xcb_damage_create(m_c, danno, c->window, XCB_DAMAGE_REPORT_LEVEL_BOUNDING_BOX);
                    xcb_flush(m_c);
                    m_osservate[c->window] = danno;
                }
            } else if (tipo == XCB_DESTROY_NOTIFY) {
                const auto *d = reinterpret_cast<xcb_destroy_notify_event_t *>(e);
                m_osservate.erase(d->window);
                m_complete.erase(d->window);
            } else if (tipo == m_eventoDanno) {
                const auto *d = reinterpret_cast<xcb_damage_notify_event_t *>(e);
                if (m_osservate.count(d->drawable) && !m_complete.count(d->drawable) && d->area.x <= 0 && d->area.y <= 0
                    && d->area.x + d->area.width >= d->geometry.width
                    && d->area.y + d->area.height >= d->geometry.height) {
                    m_complete.insert(d->drawable);
                    fotogrammi.push_back({d->drawable, ora, d->geometry.width, d->geometry.height});
                }
            }
            // Errors (a window gone before its DAMAGE object was made) are of no interest.
            free(e);
        }
    }

    // The _NET_WM_PID of a window, 0 when it has none.
    pid_t pidDi(xcb_window_t finestra)
    {
        xcb_get_property_reply_t *r = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, finestra, m_atomoPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t pid = 0;
        if (r && xcb_get_property_value_length(r) == 4)
            pid = pid_t(*static_cast<uint32_t *>(xcb_get_property_value(r)));
        free(r);
        return pid;
    }

    // The window's content as the server holds it, written as a PPM picture.
    bool salvaImmagine(const Fotogramma &fg, const QString &percorso)
    {
        xcb_get_image_reply_t *r = xcb_get_image_reply(m_c,
                                                       xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, fg.finestra, 0, 0,
                                                                     uint16_t(fg.larghezza), uint16_t(fg.altezza), ~0u),
                                                       nullptr);
        if (!r)
            return false;
        const int lunghezza = xcb_get_image_data_length(r);
        const uint8_t *dati = xcb_get_image_data(r);
        QByteArray ppm =
            QByteArray("P6\n") + QByteArray::number(fg.larghezza) + ' ' + QByteArray::number(fg.altezza) + "\n255\n";
        bool ok = lunghezza >= fg.larghezza * fg.altezza * 4;
        for (int i = 0; ok && i < fg.larghezza * fg.altezza; ++i) {
            // 32 bits a pixel, blue first.
            ppm.append(char(dati[4 * i + 2]));
            ppm.append(char(dati[4 * i + 1]));
            ppm.append(char(dati[4 * i]));
        }
        free(r);
        QFile file(percorso);
        return ok && file.open(QIODevice::WriteOnly) && file.write(ppm) == ppm.size();
    }

private:
    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_radice = 0;
    uint8_t m_eventoDanno = 0;
    xcb_atom_t m_atomoPid = XCB_ATOM_NONE;
    std::map<xcb_window_t, xcb_damage_damage_t> m_osservate;
    std::set<xcb_window_t> m_complete;
};

// Waits for the X server and the child's pipes. Returns the frames seen and appends what the
// child printed; false when the deadline passed.
bool attendi(Osservatore &x, Figlio &f, qint64 scadenzaNs, std::vector<Osservatore::Fotogramma> &fotogrammi,
             const std::function<bool()> &basta)
{
    while (true) {
        x.gestisci(fotogrammi);
        if (basta())
            return true;
        const qint64 resto = scadenzaNs - adessoNs();
        if (resto <= 0)
            return false;
        pollfd fds[3] = {{x.fd(), POLLIN, 0}, {f.uscita, POLLIN, 0}, {f.risposte, POLLIN, 0}};
        poll(fds, f.risposte >= 0 ? 3 : 2, int(std::min<qint64>(resto / 1000000 + 1, 1000)));
        char buffer[4096];
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            ssize_t n;
            while ((n = read(f.uscita, buffer, sizeof buffer)) > 0)
                f.console.append(buffer, n);
        }
        if (f.risposte >= 0 && (fds[2].revents & (POLLIN | POLLHUP))) {
            ssize_t n;
            while ((n = read(f.risposte, buffer, sizeof buffer)) > 0)
                f.righe.append(buffer, n);
        }
    }
}

std::optional<QByteArray> prossimaRiga(Figlio &f)
{
    const qsizetype fine = f.righe.indexOf('\n');
    if (fine < 0)
        return std::nullopt;
    const QByteArray riga = f.righe.left(fine);
    f.righe.remove(0, fine + 1);
    return riga;
}

struct Avvio {
    double ms = 0;
    double cpuMs = 0;
    double piccoMiB = 0;
    int larghezza = 0;
    int altezza = 0;
    QByteArray console;
};

constexpr qint64 kScadenzaNs = 20'000'000'000;

// One start-up: exec to the first complete frame of a window of that process.
Avvio avvio(Osservatore &x, const QStringList &argomenti, const QString &cartella, const QByteArray &display)
{
    Figlio f = avvia(argomenti, cartella, display, false);
    std::vector<Osservatore::Fotogramma> fotogrammi;
    std::optional<Osservatore::Fotogramma> primo;
    const bool visto = attendi(x, f, f.partenzaNs + kScadenzaNs, fotogrammi, [&] {
        for (const auto &fg : fotogrammi) {
            if (x.pidDi(fg.finestra) == f.pid) {
                primo = fg;
                return true;
            }
        }
        fotogrammi.clear();
        return false;
    });
    const Memoria memoria = memoriaDi(f.pid);
    const Fine fine = termina(f);
    if (!visto)
        esci(QStringLiteral("%1 showed no frame in %2 s").arg(argomenti.first()).arg(kScadenzaNs / 1e9));
    Avvio a;
    a.ms = (primo->ns - f.partenzaNs) / 1e6;
    a.cpuMs = fine.cpuMs;
    a.piccoMiB = (memoria.picco > 0 ? memoria.picco : fine.piccoRusage) / 1024.0;
    a.larghezza = primo->larghezza;
    a.altezza = primo->altezza;
    a.console = f.console;
    return a;
}

struct Aperture {
    std::vector<std::pair<QByteArray, double>> dialoghi; // name, ms from the click to the frame
    double piccoInizioMiB = 0;                           // at the main window's first frame
    double piccoDopoGiroMiB = 0;                         // after the six dialogs, once each
    double piccoFineMiB = 0;                             // after every round
};

// One process of the pilot: its main window, then each dialog opened and closed, giri times.
Aperture aperture(Osservatore &x, const QString &pilota, const QString &cartella, const QByteArray &display, int giri,
                  const QString &immagini = {})
{
    Figlio f = avvia({pilota}, cartella, display, true);
    Aperture esito;
    std::vector<Osservatore::Fotogramma> fotogrammi;
    xcb_window_t principale = 0;
    auto scadenza = [] { return adessoNs() + kScadenzaNs; };
    if (!attendi(x, f, scadenza(), fotogrammi, [&] { return !fotogrammi.empty(); }))
        esci(QStringLiteral("the pilot showed no window"));
    principale = fotogrammi.front().finestra;
    if (!immagini.isEmpty())
        x.salvaImmagine(fotogrammi.front(), QDir(immagini).filePath(QStringLiteral("Widget.ppm")));
    esito.piccoInizioMiB = memoriaDi(f.pid).picco / 1024.0;
    auto scrivi = [&](char lettera) {
        if (write(f.comandi, &lettera, 1) != 1)
            esci(QStringLiteral("the pilot stopped reading"));
    };
    auto riga = [&] {
        std::optional<QByteArray> r;
        if (!attendi(x, f, scadenza(), fotogrammi, [&] { return bool(r = prossimaRiga(f)); }))
            esci(QStringLiteral("the pilot did not answer; it printed:\n%1").arg(QString::fromLocal8Bit(f.console)));
        if (r->startsWith("errore"))
            esci(QString::fromLocal8Bit(*r));
        return *r;
    };
    for (int giro = 0; giro < giri; ++giro) {
        for (int i = 0; i < 6; ++i) {
            fotogrammi.clear();
            scrivi('a');
            const QList<QByteArray> apro = riga().split(' ');
            if (apro.size() != 3 || apro[0] != "apro")
                esci(QStringLiteral("unexpected answer from the pilot"));
            std::optional<Osservatore::Fotogramma> dialogo;
            if (!attendi(x, f, scadenza(), fotogrammi, [&] {
                    for (const auto &fg : fotogrammi) {
                        if (fg.finestra != principale)
                            dialogo = fg;
                    }
                    return bool(dialogo);
                }))
                esci(QStringLiteral("dialog %1 showed no frame").arg(QString::fromLatin1(apro[1])));
            esito.dialoghi.emplace_back(apro[1], (dialogo->ns - apro[2].toLongLong()) / 1e6);
            if (!immagini.isEmpty() && giro == 0)
                x.salvaImmagine(*dialogo, QDir(immagini).filePath(QString::fromLatin1(apro[1] + ".ppm")));
            scrivi('c');
            const QByteArray chiuso = riga();
            if (!chiuso.startsWith("chiuso InfoDialog_"))
                esci(QStringLiteral("opening %1 showed %2 instead")
                         .arg(QString::fromLatin1(apro[1]), QString::fromLatin1(chiuso)));
            if (riga() != "pronto")
                esci(QStringLiteral("unexpected answer from the pilot"));
        }
        if (giro == 0)
            esito.piccoDopoGiroMiB = memoriaDi(f.pid).picco / 1024.0;
    }
    esito.piccoFineMiB = memoriaDi(f.pid).picco / 1024.0;
    termina(f);
    return esito;
}

struct Sintesi {
    double min = 0;
    double mediana = 0;
    double max = 0;
};

Sintesi sintesi(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double mediana = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {v.front(), mediana, v.back()};
}

void stampa(const char *cosa, const std::vector<double> &v, const char *unita, int decimali = 1)
{
    const Sintesi s = sintesi(v);
    std::printf("  %-34s %8.*f %8.*f %8.*f  %s\n", cosa, decimali, s.min, decimali, s.mediana, decimali, s.max, unita);
}

// Our own X server, on a free display number it reports itself.
pid_t avviaXvfb(QByteArray &display)
{
    int numero[2];
    if (pipe(numero) != 0)
        esci(QStringLiteral("pipe"));
    const QByteArray fd = QByteArray::number(numero[1]);
    const char *argv[] = {"Xvfb",         "-displayfd", fd.constData(), "-screen", "0",
                          "1280x1024x24", "-nolisten",  "tcp",          nullptr};
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_addopen(&azioni, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&azioni, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "Xvfb", &azioni, nullptr, const_cast<char **>(argv), environ) != 0)
        esci(QStringLiteral("Xvfb could not be started (package xvfb); or give --display"));
    posix_spawn_file_actions_destroy(&azioni);
    close(numero[1]);
    QByteArray letto;
    char c;
    while (read(numero[0], &c, 1) == 1 && c != '\n')
        letto.append(c);
    close(numero[0]);
    if (letto.isEmpty())
        esci(QStringLiteral("Xvfb reported no display"));
    display = ':' + letto;
    return pid;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Whole-process start-up of kelvaro against a bare Qt program, "
                                                    "and its dialogs, timed to the first frame on the X server."));
    parser.addHelpOption();
    const QCommandLineOption volte(QStringList{QStringLiteral("n")}, QStringLiteral("Start-ups of each program."),
                                   QStringLiteral("RUNS"), QStringLiteral("21"));
    const QCommandLineOption dialoghi(QStringLiteral("dialoghi"),
                                      QStringLiteral("Pilot processes for the dialogs (0: none)."),
                                      QStringLiteral("PROCESSES"), QStringLiteral("11"));
    const QCommandLineOption display(QStringLiteral("display"),
                                     QStringLiteral("Use this X server instead of an Xvfb of our own."),
                                     QStringLiteral("DISPLAY"));
    const QCommandLineOption kelvaro(QStringLiteral("kelvaro"), QStringLiteral("The program to time."),
                                     QStringLiteral("PATH"), QStringLiteral(KELVARO_PROGRAMMA));
    const QCommandLineOption vuoto(QStringLiteral("vuoto"), QStringLiteral("The bare Qt program."),
                                   QStringLiteral("PATH"), QStringLiteral(KELVARO_VUOTO));
    const QCommandLineOption pilota(QStringLiteral("pilota"), QStringLiteral("Kelvaro with the dialog pilot."),
                                    QStringLiteral("PATH"), QStringLiteral(KELVARO_PILOTA));
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("The data.sqlite of the run folder."),
                                      QStringLiteral("PATH"), QStringLiteral(KELVARO_REFERENCE_DB));
    const QCommandLineOption icona(QStringLiteral("icona"), QStringLiteral("The app_icon.png of the run folder."),
                                   QStringLiteral("PATH"), QStringLiteral(KELVARO_ICONA));
    const QCommandLineOption immagini(QStringLiteral("immagini"),
                                      QStringLiteral("Only save the first frame of the main window and of each "
                                                     "dialog, as PPM pictures, into this folder."),
                                      QStringLiteral("FOLDER"));
    parser.addOptions({volte, dialoghi, display, kelvaro, vuoto, pilota, database, icona, immagini});
    parser.process(app);

    const int n = std::max(1, parser.value(volte).toInt());
    const int processiPilota = std::max(0, parser.value(dialoghi).toInt());

    QTemporaryDir cartella;
    if (!cartella.isValid())
        esci(QStringLiteral("no temporary folder"));
    for (const auto &[da, nome] : {std::pair{parser.value(database), QStringLiteral("data.sqlite")},
                                   std::pair{parser.value(icona), QStringLiteral("app_icon.png")}}) {
        if (!QFile::copy(da, cartella.filePath(nome)))
            esci(QStringLiteral("cannot copy %1 into the run folder").arg(da));
    }

    QByteArray schermo = parser.value(display).toLocal8Bit();
    if (schermo.isEmpty())
        g_xvfb = avviaXvfb(schermo);
    int stato = 0;
    {
        Osservatore x(schermo);
        if (parser.isSet(immagini)) {
            QDir().mkpath(parser.value(immagini));
            aperture(x, QFileInfo(parser.value(pilota)).absoluteFilePath(), cartella.path(), schermo, 1,
                     parser.value(immagini));
            fermaXvfb();
            return 0;
        }
        const QString programma = QFileInfo(parser.value(kelvaro)).absoluteFilePath();
        const QString nudo = QFileInfo(parser.value(vuoto)).absoluteFilePath();

        // Warm-up, not counted: the files in the page cache, and the size of Kelvaro's window for
        // the bare one.
        const Avvio prova = avvio(x, {programma}, cartella.path(), schermo);
        const QStringList argomentiNudo{nudo, QString::number(prova.larghezza), QString::number(prova.altezza)};
        avvio(x, argomentiNudo, cartella.path(), schermo);

        std::vector<double> ms[2], cpu[2], picco[2], rapporto, rapportoCpu, rapportoPicco;
        qsizetype console = 0;
        for (int i = 0; i < n; ++i) {
            const Avvio k = avvio(x, {programma}, cartella.path(), schermo);
            const Avvio v = avvio(x, argomentiNudo, cartella.path(), schermo);
            console += k.console.size();
            for (int j = 0; j < 2; ++j) {
                const Avvio &a = j == 0 ? k : v;
                ms[j].push_back(a.ms);
                cpu[j].push_back(a.cpuMs);
                picco[j].push_back(a.piccoMiB);
            }
            rapporto.push_back(k.ms / v.ms);
            rapportoCpu.push_back(k.cpuMs / v.cpuMs);
            rapportoPicco.push_back(k.piccoMiB / v.piccoMiB);
        }
        std::printf("whole process, exec to the first frame on the X server; %d runs each, in turns; window %dx%d\n", n,
                    prova.larghezza, prova.altezza);
        std::printf("  %-34s %8s %8s %8s\n", "", "min", "median", "max");
        stampa("kelvaro", ms[0], "ms");
        stampa("bare QApplication + QWidget", ms[1], "ms");
        stampa("ratio", rapporto, "", 2);
        stampa("kelvaro CPU", cpu[0], "ms");
        stampa("bare CPU", cpu[1], "ms");
        stampa("CPU ratio", rapportoCpu, "", 2);
        stampa("kelvaro peak memory at the frame", picco[0], "MiB");
        stampa("bare peak memory at the frame", picco[1], "MiB");
        stampa("peak memory ratio", rapportoPicco, "", 2);
        std::printf("  console output of kelvaro up to its first frame: %lld bytes in %d runs\n", qlonglong(console),
                    n);
        if (console > 0) {
            std::printf("  %s\n", prova.console.left(400).constData());
            stato = 1;
        }

        if (processiPilota > 0) {
            const QString pilot = QFileInfo(parser.value(pilota)).absoluteFilePath();
            constexpr int kGiri = 2;
            std::vector<QByteArray> nomi;
            QMap<QByteArray, std::vector<double>> primo;
            QMap<QByteArray, std::vector<double>> secondo;
            std::vector<double> dopoGiro, fine;
            const double nudoMediana = sintesi(picco[1]).mediana;
            aperture(x, pilot, cartella.path(), schermo, 1); // warm-up
            for (int p = 0; p < processiPilota; ++p) {
                const Aperture a = aperture(x, pilot, cartella.path(), schermo, kGiri);
                for (size_t i = 0; i < a.dialoghi.size(); ++i) {
                    const auto &[nome, tempo] = a.dialoghi[i];
                    if (p == 0 && i < 6)
                        nomi.push_back(nome);
                    (i < 6 ? primo : secondo)[nome].push_back(tempo);
                }
                dopoGiro.push_back(a.piccoDopoGiroMiB);
                fine.push_back(a.piccoFineMiB);
            }
            std::printf("\ndialogs, click to the first frame on the X server; %d processes, each opening the six "
                        "in turn, twice\n",
                        processiPilota);
            std::printf("  %-34s %8s %8s %8s\n", "", "min", "median", "max");
            for (const QByteArray &nome : nomi) {
                stampa(qPrintable(QStringLiteral("%1, first opening").arg(QString::fromLatin1(nome))), primo[nome],
                       "ms");
                stampa(qPrintable(QStringLiteral("%1, second opening").arg(QString::fromLatin1(nome))), secondo[nome],
                       "ms");
            }
            stampa("peak memory, every dialog once", dopoGiro, "MiB");
            stampa("peak memory, every dialog twice", fine, "MiB");
            std::printf("  ratio to the bare program's median peak (%.1f MiB): %.2f once, %.2f twice\n", nudoMediana,
                        sintesi(dopoGiro).mediana / nudoMediana, sintesi(fine).mediana / nudoMediana);
        }
    }
    fermaXvfb();
    return stato;
}
