#pragma once

#include "result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Which reference database a figure was computed on: the file as it is on disk, so that a
// declaration, the About box and the batch output can name it and a reader can check it.
namespace kelvaro::db {

struct Identita {
    QString percorso;       // absolute path
    qint64 dimensione = 0;  // bytes
    QDateTime modifica;     // last modification, in the zone asked for (local time when unknown)
    bool oraLocale = false; // the zone asked for is unknown here: modifica is local time
    QString sha256;         // 64 lowercase hexadecimal digits of the whole file

    // The first 12 digits of sha256: enough to tell two databases apart at a glance.
    QString sha256Breve() const { return sha256.left(12); }
    // "dd/MM/yyyy HH:mm:ss", followed by " (Locale)" when the zone was unknown, as the reports
    // write their time stamp.
    QString testoModifica() const;
    // "126976 byte".
    QString testoDimensione() const;
};

// Reads the whole file at path. A missing file is a NotFound error with the text the windows
// show for a missing database; a file that cannot be read (a folder, no permission) a Database
// error naming the system's reason.
Result<Identita> identita(const QString &path, const QByteArray &zoneId = QByteArrayLiteral("Europe/Rome"));

// One line naming the database for a document's footer or a trace:
// "Database: /percorso/data.sqlite, SHA-256 1a2b3c4d5e6f".
QString rigaIdentita(const Identita &identita);
// The same line, or what stood in the way of reading the file.
QString rigaIdentita(const Result<Identita> &identita);

} // namespace kelvaro::db
