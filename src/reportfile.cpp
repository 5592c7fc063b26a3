#include "reportfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Unbuffered, so that every failure is seen here: a buffered QSaveFile drops an error that
// happens while the buffer is flushed on commit. A short write is retried, and the retry
// reports why the rest did not fit.
std::optional<QString> writeAll(QFileDevice &file, const QByteArray &bytes)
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

constexpr auto kMode = QIODevice::WriteOnly | QIODevice::Text | QIODevice::Unbuffered;

} // namespace

std::optional<QString> writeReportFile(const QString &path, const QString &text)
{
    const QByteArray bytes = text.toUtf8();

    // A device or a pipe cannot be replaced by a new file; it is written as it is.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        QFile file(path);
        if (!file.open(kMode))
            return file.errorString();
        return writeAll(file, bytes);
    }

    QSaveFile file(path);
    if (!file.open(kMode))
        return file.errorString();
    if (auto failure = writeAll(file, bytes)) {
        file.cancelWriting(); // the temporary file goes with the object
        return failure;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
