#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;

namespace kelvaro {

// Writes every byte to an open device, retrying short writes, so that the retry reports why the
// rest did not fit. Returns the device's description of the failure, or nothing on success.
std::optional<QString> writeAll(QIODevice &device, const QByteArray &bytes);

// Writes bytes to path so that a regular file is replaced whole only once every byte is written:
// when the write fails, an earlier file at path is left as it was and no partial file stays
// behind. A device or a pipe is written in place. In text mode each line ends as the platform
// ends lines. Returns the system's description of the failure, or nothing on success.
std::optional<QString> writeFileWhole(const QString &path, const QByteArray &bytes, bool textMode);

} // namespace kelvaro

// A report's text as UTF-8 without a byte-order mark, in text mode, written whole or not at all.
std::optional<QString> writeReportFile(const QString &path, const QString &text);
