/*
 * Reduces a path or an open device to its device and inode numbers, and compares those with a list
 * of files to protect. Both identita overloads end in daStat and give nothing when the system call
 * fails. Protetti remembers what aggiungi accepts and quale searches it, so a file must be added
 * before the question is asked.
 */
#include "protezione.h"

#include <QFile>
#include <QFileDevice>

#include <sys/stat.h>

namespace kelvaro::batch {

namespace {

Identita daStat(const struct stat &s)
{
    return Identita{s.st_dev, s.st_ino, S_ISREG(s.st_mode)};
}

} // namespace

std::optional<Identita> identita(const QString &percorso, bool seguiCollegamenti)
{
    if (percorso.isEmpty())
        return std::nullopt;
    struct stat s {};
    const QByteArray nome = QFile::encodeName(percorso);
    const int esito = seguiCollegamenti ? ::stat(nome.constData(), &s) : ::lstat(nome.constData(), &s);
    if (esito != 0)
        return std::nullopt;
    return daStat(s);
}

std::optional<Identita> identita(const QIODevice &dispositivo)
{
    const auto *file = qobject_cast<const QFileDevice *>(&dispositivo);
    // The cast gives null for a device that is no file, such as a QBuffer; a file that is not open
    // has handle -1.
    if (!file || file->handle() < 0)
        return std::nullopt;
    struct stat s {};
    if (::fstat(file->handle(), &s) != 0)
        return std::nullopt;
    return daStat(s);
}

void Protetti::aggiungi(const std::optional<Identita> &file, const QString &descrizione)
{
    // Other kinds are dropped without a word, so a terminal or /dev/null used as input does not
    // stop the same one from being the output.
    if (file && file->regolare)
        m_voci.push_back({*file, descrizione});
}

std::optional<QString> Protetti::quale(const std::optional<Identita> &file) const
{
    if (!file || !file->regolare)
        return std::nullopt;
    for (const Voce &voce : m_voci) {
        if (voce.identita == *file)
            return voce.descrizione;
    }
    return std::nullopt;
}

} // namespace kelvaro::batch
