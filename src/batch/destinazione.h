#pragma once

#include "result.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <string_view>

class QIODevice;

// Where the output of a run goes, written in blocks as it grows; every write is checked and the
// first failure is the run's failure.
namespace kelvaro::batch {

class Destinazione {
public:
    virtual ~Destinazione() = default;
    // The system's description of a failure, or nothing.
    virtual std::optional<QString> scrivi(std::string_view byte) = 0;
    // Everything is written: a file takes the place of the earlier one only now. A destination
    // dropped without this leaves an earlier file as it was and no temporary file behind.
    virtual std::optional<QString> completa() = 0;
};

// An open device, standard output: written in place.
std::unique_ptr<Destinazione> destinazioneDispositivo(QIODevice &dispositivo);

// A file named by the user: a temporary file in the same folder, renamed over the target once
// complete (links to the target followed, as QSaveFile does); a device or a pipe is written in
// place.
Result<std::unique_ptr<Destinazione>> destinazioneFile(const QString &percorso);

} // namespace kelvaro::batch
