#pragma once

#include "calcolo.h"

#include <QDialog>

// "Dettagli del calcolo": every term of the last CALCOLA, month by month, named as
// kelvaro-calcolo --dettagli names them, and a chart of the monthly gains without and with the
// device.
class DialogoDettagli final : public QDialog {
    Q_OBJECT

public:
    // database names the file the calculation read (path and short SHA-256).
    DialogoDettagli(const kelvaro::calcolo::Saving &saving, const QString &database, QWidget *parent = nullptr);
};
