#pragma once

#include <QAbstractTableModel>

class ProgettoAperto;

// The surfaces of the project as the building window lists them: name, province, exposure, area,
// g_tot, gain reduction, saving and state; read-only, the project changes through its own calls.
class ModelloSuperfici final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Colonna {
        Nome,
        Provincia,
        Esposizione,
        Superficie,
        Gtot,
        Riduzione,
        Risparmio,
        Stato,
        Colonne
    };

    explicit ModelloSuperfici(const ProgettoAperto &progetto, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const ProgettoAperto &m_progetto;
};
