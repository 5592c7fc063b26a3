#include "reportfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

std::optional<QString> kelvaro::writeAll(QIODevice &file, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return file.errorString();
        done += written;
    }
    return std::nullopt;
}

std::optional<QString> kelvaro::writeFileWhole(const QString &path, const QByteArray &bytes, bool textMode)
{
    // Unbuffered, so that every failure is seen by writeAll: a buffered QSaveFile drops an error
    // that happens while its buffer is flushed on commit.
    const QIODevice::OpenMode mode =
        QIODevice::WriteOnly | QIODevice::Unbuffered | (textMode ? QIODevice::Text : QIODevice::NotOpen);

    // A device or a pipe cannot be replaced by a new file; it is written as it is.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        QFile file(path);
        if (!file.open(mode))
            return file.errorString();
        return kelvaro::writeAll(file, bytes);
    }

    QSaveFile file(path);
    if (!file.open(mode))
        return file.errorString();
    if (auto failure = kelvaro::writeAll(file, bytes)) {
        file.cancelWriting(); // the temporary file goes with the object
        return failure;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<QString> writeReportFile(const QString &path, const QString &text)
{
    return kelvaro::writeFileWhole(path, text.toUtf8(), true);
}
