#pragma once

#include "protezione.h"
#include "result.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The folder of --report: the declaration of each computed row, as a file of its own.
namespace kelvaro::batch {

class CartellaReport {
public:
    // Makes the folder when it is not there. A folder that already holds reports (files named
    // as nomeReport names them, links included) is refused, unless sostituisci: then they are
    // removed first, links themselves and never what they point to, and never a file of the run.
    static Result<CartellaReport> prepara(const QString &percorso, bool sostituisci, const Protetti &protetti);

    // The report as a new file of the folder: never through a link, never over a file there.
    std::optional<QString> scrivi(const QString &nome, const QByteArray &testo) const;
    // Removes the reports written by this run (after a failure of the run).
    void ritira() const;

    QString percorso(const QString &nome) const;

private:
    explicit CartellaReport(QString percorso) : m_percorso(std::move(percorso)) {}
    QString m_percorso;
};

} // namespace kelvaro::batch
