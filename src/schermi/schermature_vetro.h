#pragma once

#include <QList>
#include <QString>

#include <optional>

class QWidget;

// The g of every TABVETROPARAM row, for the inclined and horizontal screen dialogs. A missing
// database, a failed query (queryFailure with %1 for the database's text) or a value that is
// not a number is shown in a box parented to dialog, and then nothing is given. The connection
// is closed before returning.
std::optional<QList<double>> leggi_valori_g(QWidget *dialog, const QString &queryFailure);
