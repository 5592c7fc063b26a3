// The CSV reader of kelvaro-calcolo before it read row by row: the whole file decoded at once,
// then parsed. Kept as the oracle of fuzz_batch: the streaming reader must give the same table.
#include "csv_precedente.h"

#include <QStringDecoder>

namespace precedente {

namespace {

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

bool isBlank(const QStringList &fields)
{
    for (const QString &field : fields) {
        if (!field.trimmed().isEmpty())
            return false;
    }
    return true;
}

// The first line holding bytes that are not UTF-8, counted from 1.
int firstBadLine(const QByteArray &bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString ignored = decoder(lines.at(i));
        if (decoder.hasError())
            return i + 1;
    }
    return lines.size();
}

} // namespace

QChar detectSeparator(const QString &headerLine)
{
    qsizetype commas = 0;
    qsizetype semicolons = 0;
    bool quoted = false;
    for (const QChar c : headerLine) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
    }
    return semicolons > 0 && semicolons >= commas ? QLatin1Char(';') : QLatin1Char(',');
}

kelvaro::Result<Table> parse(const QByteArray &bytes)
{
    Table table;
    QByteArray body = bytes;
    if (body.startsWith(kByteOrderMark)) {
        table.byteOrderMark = true;
        body.remove(0, kByteOrderMark.size());
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(body);
    if (decoder.hasError())
        return kelvaro::makeError(kelvaro::ErrorKind::Conversion,
                                  QStringLiteral("riga %1: il file non è codificato in UTF-8").arg(firstBadLine(body)));

    // The header line decides the separator; it ends at the first line break outside quotes.
    qsizetype headerStart = 0;
    while (headerStart < text.size() && text.at(headerStart).isSpace())
        ++headerStart;
    qsizetype headerEnd = headerStart;
    for (bool quoted = false; headerEnd < text.size(); ++headerEnd) {
        const QChar c = text.at(headerEnd);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
    }
    table.separator = detectSeparator(text.mid(headerStart, headerEnd - headerStart));
    table.crlf = text.mid(headerEnd, 2) == QLatin1String("\r\n");
    const QChar separator = table.separator;

    QList<Record> records;
    Record current;
    current.line = 1;
    QString field;
    bool quoted = false;    // inside a quoted part of the field
    bool fieldOpen = false; // the record has begun (a field or a separator was seen)
    int line = 1;
    int quoteLine = 0;

    const auto endRecord = [&]() {
        current.fields.append(field);
        field.clear();
        if (!isBlank(current.fields))
            records.append(current);
        current = Record{};
        fieldOpen = false;
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!fieldOpen) {
            current.line = line;
            fieldOpen = true;
        }
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field.append(c);
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field.append(c);
            }
            continue;
        }
        if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            // An opening quote; blanks before it are not part of the value.
            field.clear();
            quoted = true;
            quoteLine = line;
        } else if (c == separator) {
            current.fields.append(field);
            field.clear();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRecord();
            ++line;
        } else {
            field.append(c);
        }
    }
    if (quoted)
        return kelvaro::makeError(kelvaro::ErrorKind::Conversion,
                                  QStringLiteral("riga %1: virgolette aperte e mai chiuse").arg(quoteLine));
    if (fieldOpen)
        endRecord();

    if (records.isEmpty())
        return kelvaro::makeError(kelvaro::ErrorKind::Input,
                                  QStringLiteral("il file è vuoto: manca la riga di intestazione"));
    table.header = records.takeFirst();
    table.records = std::move(records);
    return table;
}

} // namespace precedente
