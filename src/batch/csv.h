#pragma once

#include "result.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// Reading and writing the CSV files of the batch calculator: UTF-8 (a byte-order mark is
// tolerated), a header row, comma or semicolon between fields, fields quoted with '"' where
// they hold a separator, a quote or a line break, CR LF or LF line ends.
namespace kelvaro::batch::csv {

struct Record {
    int line = 0;       // line of the file where the record starts, 1 for the header
    QStringList fields; // as written, quotes removed, not trimmed
};

struct Table {
    QChar separator = QLatin1Char(',');
    bool byteOrderMark = false; // the file started with one
    bool crlf = false;          // the header line ended with CR LF
    Record header;
    QList<Record> records; // the data rows, blank lines left out
};

// The separator of a header line: a semicolon when the line holds at least as many semicolons
// as commas outside quotes (and at least one), a comma otherwise.
QChar detectSeparator(const QString &headerLine);

// A whole file. Fails on bytes that are not UTF-8, on an empty file and on a quote left open
// at the end of the file; the detail names the line.
Result<Table> parse(const QByteArray &bytes);

// One field for the output: quoted when it holds the separator, a quote, CR or LF, or begins or
// ends with a blank (which a reader would trim).
QString quote(const QString &field, QChar separator);
// One record with its line end.
QString line(const QStringList &fields, QChar separator, bool crlf);

} // namespace kelvaro::batch::csv
