/*
 * Shows the project's surfaces as a read-only table without keeping a copy of them. Each cell is
 * read from the project when the view asks for it, and a change of the surfaces resets the whole
 * model. The project must therefore outlive the model.
 */
#include "edificio/modellosuperfici.h"

#include "edificio/progettoaperto.h"

namespace progetto = kelvaro::progetto;

ModelloSuperfici::ModelloSuperfici(const ProgettoAperto &progetto, QObject *parent)
    : QAbstractTableModel(parent), m_progetto(progetto)
{
    // The signal arrives when the list has already changed, too late for the row-by-row notices
    // that Qt wants announced beforehand; a full reset covers any change but costs the view its
    // selection.
    connect(&progetto, &ProgettoAperto::superficiCambiate, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int ModelloSuperfici::rowCount(const QModelIndex &parent) const
{
    // Only the invisible root has rows; a cell has no children.
    return parent.isValid() ? 0 : int(m_progetto.progetto().superfici.size());
}

int ModelloSuperfici::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Colonne;
}

namespace {

// What the state column says of a surface: its error, "calcolata" with its figures, or "da
// calcolare" when it has none yet.
QString stato(const progetto::Superficie &s)
{
    if (!s.risultati)
        return QStringLiteral("da calcolare");
    if (!s.risultati->errore.isEmpty())
        return QStringLiteral("errore: ") + s.risultati->errore;
    return QStringLiteral("calcolata");
}

} // namespace

QVariant ModelloSuperfici::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const progetto::Superficie &s = m_progetto.progetto().superfici.at(index.row());
    // Relies on the enum order: Superficie, Gtot, Riduzione and Risparmio must stay next to each
    // other to be right-aligned together.
    if (role == Qt::TextAlignmentRole && index.column() >= Superficie && index.column() <= Risparmio)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // Repeats the state in full, for when a long error does not fit the column.
    if (role == Qt::ToolTipRole && index.column() == Stato)
        return stato(s);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Nome:
        return s.valore(QStringLiteral("nome"));
    case Provincia:
        return s.valore(QStringLiteral("provincia"));
    case Esposizione:
        return s.valore(QStringLiteral("esposizione"));
    case Superficie:
        return s.valore(QStringLiteral("superficie"));
    case Gtot:
        // The value used by the calculation wins; without results, or when they leave it empty,
        // the entered one is shown.
        return s.risultati && !s.risultati->gtotUsato.isEmpty() ? s.risultati->gtotUsato
                                                                : s.valore(QStringLiteral("gtot"));
    case Riduzione:
        return s.risultati ? s.risultati->riduzione : QString();
    case Risparmio:
        return s.risultati ? s.risultati->risparmio : QString();
    case Stato:
        return stato(s);
    default:
        return {};
    }
}

QVariant ModelloSuperfici::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Rows count from 0 in the model but from 1 for the reader.
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case Nome:
        return QStringLiteral("Nome");
    case Provincia:
        return QStringLiteral("Provincia");
    case Esposizione:
        return QStringLiteral("Esposizione");
    case Superficie:
        return QStringLiteral("Superficie [m²]");
    case Gtot:
        return QStringLiteral("gtot");
    case Riduzione:
        return QStringLiteral("Riduzione apporto [kWh/anno]");
    case Risparmio:
        return QStringLiteral("Risparmio [kWh/anno]");
    case Stato:
        return QStringLiteral("Stato");
    default:
        return {};
    }
}
