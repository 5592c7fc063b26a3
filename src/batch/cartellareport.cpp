/*
 * Keeps a folder of report files through one run: prepara empties it of earlier reports, scrivi
 * adds files one by one, and ritira takes them away again if the run fails. The three share just
 * the folder path and the file names, because no list of written files is kept. That is why
 * prepara must succeed first: it leaves no entry named as a report, so what ritira later finds
 * under such names is taken as this run's. The work goes through POSIX calls, where links can be
 * told from files.
 */
#include "cartellareport.h"

#include "testi.h"
#include "uscita.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvaro::batch {

namespace {

// Every entry of the folder named as a report, whatever it is (a file, a link, a folder).
QStringList reportPresenti(const QString &percorso)
{
    QStringList nomi;
    const QStringList voci =
        QDir(percorso).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &voce : voci) {
        if (nomeDiReport(voce))
            nomi << voce;
    }
    return nomi;
}

std::optional<QString> rimuovi(const QString &percorso, const QString &nome, const Protetti &protetti)
{
    const QString file = QDir(percorso).filePath(nome);
    const auto voce = identita(file, false);
    if (!voce)
        return std::nullopt; // gone already
    if (const auto protetto = protetti.quale(voce))
        return QStringLiteral("'%1' è %2: non lo tolgo").arg(citazione(file, kMassimoPercorso), *protetto);
    struct stat s {};
    // lstat describes the entry itself, so a link to a folder does not count as a folder here and
    // goes on to unlink, which removes the link and leaves its target.
    if (::lstat(QFile::encodeName(file).constData(), &s) == 0 && S_ISDIR(s.st_mode))
        return QStringLiteral("'%1' è una cartella: non la tolgo").arg(citazione(file, kMassimoPercorso));
    if (::unlink(QFile::encodeName(file).constData()) != 0)
        return QStringLiteral("impossibile togliere '%1': %2")
            .arg(citazione(file, kMassimoPercorso), qt_error_string(errno));
    return std::nullopt;
}

} // namespace

Result<CartellaReport> CartellaReport::prepara(const QString &percorso, bool sostituisci, const Protetti &protetti)
{
    if (!QDir().mkpath(percorso))
        return makeError(ErrorKind::Input, QStringLiteral("impossibile creare la cartella dei report '%1'")
                                               .arg(citazione(percorso, kMassimoPercorso)));
    const QStringList presenti = reportPresenti(percorso);
    if (!presenti.isEmpty() && !sostituisci)
        return makeError(ErrorKind::Input,
                         QStringLiteral("la cartella dei report '%1' contiene già %2 report di un calcolo precedente "
                                        "(%3): usa --sostituisci-report per toglierli prima del calcolo, oppure "
                                        "un'altra cartella")
                             .arg(citazione(percorso, kMassimoPercorso))
                             .arg(presenti.size())
                             .arg(citazione(presenti.first())));
    // Stops at the first report that cannot be removed; those removed before it stay removed.
    for (const QString &nome : presenti) {
        if (auto errore = rimuovi(percorso, nome, protetti))
            return makeError(ErrorKind::Input, *errore);
    }
    return CartellaReport(percorso);
}

QString CartellaReport::percorso(const QString &nome) const
{
    return QDir(m_percorso).filePath(nome);
}

std::optional<QString> CartellaReport::scrivi(const QString &nome, const QByteArray &testo) const
{
    const QByteArray file = QFile::encodeName(percorso(nome));
    // O_CREAT with O_EXCL makes the check for an existing name and the creation one step, and
    // fails on a link too, even a dangling one. The process umask narrows the 0666 mode.
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            return QStringLiteral("esiste già un file o un collegamento con questo nome: non lo sostituisco");
        return qt_error_string(errno);
    }
    std::optional<QString> errore;
    // write may take fewer bytes than asked: of 10 bytes with 4 accepted, the next turn offers the
    // 6 from offset 4. An empty text skips the loop and leaves an empty file.
    for (qsizetype scritti = 0; scritti < testo.size() && !errore;) {
        const ssize_t n = ::write(fd, testo.constData() + scritti, std::size_t(testo.size() - scritti));
        if (n < 0 && errno == EINTR)
            continue;
        // A return of 0 sets no errno, so it is reported as a full disk instead of looping
        // forever.
        if (n <= 0)
            errore = qt_error_string(n < 0 ? errno : ENOSPC);
        else
            scritti += n;
    }
    // Some file systems report a failed write as late as close; an earlier error is kept, being
    // nearer the cause.
    if (::close(fd) != 0 && !errore)
        errore = qt_error_string(errno);
    // A report cut short must not pass for a whole one. O_EXCL made this file ours, so no older
    // file is lost.
    if (errore)
        ::unlink(file.constData());
    return errore;
}

void CartellaReport::ritira() const
{
    for (const QString &nome : reportPresenti(m_percorso)) {
        const QByteArray file = QFile::encodeName(percorso(nome));
        struct stat s {};
        if (::lstat(file.constData(), &s) == 0 && S_ISREG(s.st_mode))
            ::unlink(file.constData());
    }
}

} // namespace kelvaro::batch
