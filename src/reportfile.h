#pragma once

#include <QString>

#include <optional>

// Writes a report's text to path as UTF-8 without a byte-order mark, in text mode (so each line
// ends as the platform ends lines). A regular file is replaced whole only once every byte is
// written: when the write fails, an earlier file at path is left as it was and no partial file
// stays behind. Returns the system's description of the failure, or nothing on success.
std::optional<QString> writeReportFile(const QString &path, const QString &text);
