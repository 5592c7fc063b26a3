/*
 * Identifies a database file by hashing its whole content with SHA-256 and noting its absolute
 * path, byte count and modification time. identita() fills the record or returns at the first step
 * that fails, so a caller never gets a half-filled one; the other functions turn a record, or the
 * error in its place, into display text. Nothing is cached between calls, so each call of
 * identita() reads the file again.
 */
#include "identita.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

namespace kelvaro::db {

QString Identita::testoModifica() const
{
    const QString testo = modifica.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return oraLocale ? testo + QStringLiteral(" (Locale)") : testo;
}

QString Identita::testoDimensione() const
{
    return QString::number(dimensione) + QStringLiteral(" byte");
}

Result<Identita> identita(const QString &path, const QByteArray &zoneId)
{
    const QFileInfo info(path);
    if (!info.exists())
        return makeError(ErrorKind::NotFound, QStringLiteral("Il database '%1' non esiste.").arg(path));
    // A folder passes exists(), so it is caught here and gets its own message before open() is
    // tried.
    if (!info.isFile())
        return makeError(ErrorKind::Database,
                         QStringLiteral("Il database '%1' non è un file.").arg(info.absoluteFilePath()));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return makeError(ErrorKind::Database, QStringLiteral("Impossibile leggere il database '%1': %2")
                                                  .arg(info.absoluteFilePath(), file.errorString()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 letti = 0;
    QByteArray blocco(64 * 1024, Qt::Uninitialized);
    for (;;) {
        // read() gives the bytes delivered, 0 at the end and -1 on failure. Only the first n bytes
        // are hashed, so the uninitialised rest of the buffer never enters the digest.
        const qint64 n = file.read(blocco.data(), blocco.size());
        if (n < 0)
            return makeError(ErrorKind::Database, QStringLiteral("Impossibile leggere il database '%1': %2")
                                                      .arg(info.absoluteFilePath(), file.errorString()));
        if (n == 0)
            break;
        hash.addData(QByteArrayView(blocco.constData(), n));
        letti += n;
    }

    Identita id;
    id.percorso = info.absoluteFilePath();
    // The bytes hashed, not a size read before: the two always describe the same content.
    id.dimensione = letti;
    // An unknown zone id gives an invalid QTimeZone; the time is then kept as local time and
    // testoModifica() adds its suffix.
    const QTimeZone zona(zoneId);
    id.oraLocale = !zona.isValid();
    const QDateTime modifica = info.lastModified();
    id.modifica = id.oraLocale ? modifica.toLocalTime() : modifica.toTimeZone(zona);
    id.sha256 = QString::fromLatin1(hash.result().toHex());
    return id;
}

QString rigaIdentita(const Identita &identita)
{
    return QStringLiteral("Database: %1, SHA-256 %2").arg(identita.percorso, identita.sha256Breve());
}

QString rigaIdentita(const Result<Identita> &identita)
{
    if (identita)
        return rigaIdentita(*identita);
    return QStringLiteral("Database non identificato: %1").arg(identita.error().detail);
}

} // namespace kelvaro::db
