#pragma once

// A whole CSV text through the batch calculator in memory, on data.sqlite of the working
// directory: the rows with their results, as kelvaro-calcolo would write them.
#include "csv.h"
#include "database.h"
#include "lotto.h"

#include <QByteArray>

inline kelvaro::Result<kelvaro::batch::Lotto> lottoDaCsv(const QByteArray &bytes)
{
    using namespace kelvaro;
    auto table = batch::csv::parse(bytes);
    if (!table)
        return table.error();
    auto connection = db::Connection::open(QStringLiteral("data.sqlite"));
    if (!connection)
        return connection.error();
    auto reference = batch::Riferimento::leggi(*connection);
    if (!reference)
        return reference.error();
    return batch::calcolaLotto(*table, *reference);
}
