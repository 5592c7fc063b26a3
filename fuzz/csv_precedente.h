#pragma once

#include "result.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QStringList>

// The previous CSV reader of the batch calculator, whole file in memory (see csv_precedente.cpp).
namespace precedente {

struct Record {
    int line = 0;
    QStringList fields;
};

struct Table {
    QChar separator = QLatin1Char(',');
    bool byteOrderMark = false;
    bool crlf = false;
    Record header;
    QList<Record> records;
};

QChar detectSeparator(const QString &headerLine);
kelvaro::Result<Table> parse(const QByteArray &bytes);

} // namespace precedente
