#pragma once

#include <QString>

#include <optional>
#include <vector>

#include <sys/types.h>

class QIODevice;

// The files a run reads (the input, the database) and writes (the output), known by what they
// are rather than by the path they were named with: a link, another path, standard input.
namespace kelvaro::batch {

struct Identita {
    dev_t dispositivo = 0;
    ino_t inode = 0;
    bool regolare = false; // a regular file, which is the only kind that can be written over
    bool operator==(const Identita &altra) const { return dispositivo == altra.dispositivo && inode == altra.inode; }
};

// What a path names, links followed (seguiCollegamenti) or not; nothing when it does not exist.
std::optional<Identita> identita(const QString &percorso, bool seguiCollegamenti = true);
// What an open device reads or writes, when it is a file of the system (standard input and
// output included); nothing for a device in memory.
std::optional<Identita> identita(const QIODevice &dispositivo);

// Regular files a run never writes over nor removes.
class Protetti {
public:
    void aggiungi(const std::optional<Identita> &file, const QString &descrizione);
    // The description of the protected file that this one is, if any.
    std::optional<QString> quale(const std::optional<Identita> &file) const;

private:
    struct Voce {
        Identita identita;
        QString descrizione;
    };
    std::vector<Voce> m_voci;
};

} // namespace kelvaro::batch
