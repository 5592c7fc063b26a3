#pragma once

#include <QDialog>

// "Informazioni su Kelvaro": the version and the licence, where every table of the reference
// data comes from and how it was made, and which database file is in use (path, size,
// modification time, SHA-256).
class DialogoInformazioni final : public QDialog {
    Q_OBJECT

public:
    explicit DialogoInformazioni(QWidget *parent = nullptr);
};
