/*
 * Turns one finished calculation into a read-only dialog: general figures and a monthly table on
 * one tab, a bar chart of the solar gains on the other, the declared values and the database text
 * beneath both. Row names, units and decimals come from the calculation code's own lists, while
 * the helpers here format the values and add up the summer totals. Everything is copied into
 * widgets during construction and no Saving is kept, so a later calculation leaves an open dialog
 * as it was.
 */
#include "finestra/dettagli.h"

#include "comuni/schermo.h"
#include "termini.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

using kelvaro::calcolo::Saving;

// Position ties each name to the month at the same index of Saving::months; the table headers and
// the chart categories both rely on this order.
const QStringList kMesi = {QStringLiteral("Giugno"), QStringLiteral("Luglio"), QStringLiteral("Agosto")};

QTableWidgetItem *cella(const QString &testo, Qt::Alignment allineamento = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *item = new QTableWidgetItem(testo);
    // Leaving out ItemIsEditable makes the cell read-only, while it can still be selected.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(allineamento);
    return item;
}

QTableWidgetItem *numero(std::optional<double> valore, int decimali)
{
    // A term without a value for the month shows a dash, which tells it apart from a real zero,
    // and carries no UserRole number.
    if (!valore)
        return cella(QStringLiteral("—"), Qt::AlignCenter);
    QTableWidgetItem *item = cella(kelvaro::calcolo::testoValore(*valore, decimali), Qt::AlignRight | Qt::AlignVCenter);
    // The unrounded value stays with the item, since the text holds just the requested decimals.
    item->setData(Qt::UserRole, *valore);
    return item;
}

QWidget *tabellaTermini(const Saving &s, QWidget *parent)
{
    const auto &termini = kelvaro::calcolo::terminiMese();
    auto *table = new QTableWidget(int(termini.size()), 7, parent);
    table->setObjectName(QStringLiteral("tableWidget_Dettagli"));
    table->setHorizontalHeaderLabels({QStringLiteral("Grandezza"), QStringLiteral("Termine"), QStringLiteral("Unità"),
                                      kMesi[0], kMesi[1], kMesi[2], QStringLiteral("Estate")});
    table->verticalHeader()->hide();
    table->setAlternatingRowColors(true);
    table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    for (int r = 0; r < termini.size(); ++r) {
        const auto &termine = termini[r];
        table->setItem(r, 0, cella(termine.etichetta));
        table->setItem(r, 1, cella(termine.nome));
        table->setItem(r, 2, cella(termine.unita));
        // Months without a value add nothing: 120.5, none and 80 give 200.5. The sum runs for each
        // term, but is shown only where totale is set; elsewhere the summer cell stays blank.
        double estate = 0.0;
        for (int m = 0; m < 3; ++m) {
            const auto valore = termine.valore(s.months[std::size_t(m)]);
            table->setItem(r, 3 + m, numero(valore, termine.decimali));
            estate += valore.value_or(0.0);
        }
        table->setItem(r, 6, termine.totale ? numero(estate, termine.decimali) : cella(QString()));
    }
    table->resizeColumnsToContents();
    // The other columns keep the width just fitted to their contents; the first takes what is
    // left, so the table fills the tab.
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    return table;
}

QWidget *grafico(const Saving &s, QWidget *parent)
{
    auto *senza = new QBarSet(QStringLiteral("Senza schermatura"));
    senza->setObjectName(QStringLiteral("barSet_SenzaSchermatura"));
    auto *con = new QBarSet(QStringLiteral("Con schermatura"));
    con->setObjectName(QStringLiteral("barSet_ConSchermatura"));
    double massimo = 0.0;
    for (const auto &month : s.months) {
        *senza << month.gainUnshaded;
        *con << month.gainShaded;
        // One maximum over both sets, because they share a single vertical axis.
        massimo = std::max({massimo, month.gainUnshaded, month.gainShaded});
    }
    senza->setColor(QColor(0xd9, 0x6c, 0x1e));
    con->setColor(QColor(0x2b, 0x6c, 0xb0));

    auto *series = new QBarSeries;
    series->setObjectName(QStringLiteral("barSeries_Apporti"));
    series->setName(QStringLiteral("Apporti solari mensili"));
    series->append(senza);
    series->append(con);
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value"));
    // Counts significant digits, not decimals: 1234.56 is labelled 1234.6.
    series->setLabelsPrecision(5);

    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("Apporto solare estivo della superficie vetrata [kWh]"));
    chart->addSeries(series);
    auto *mesi = new QBarCategoryAxis;
    mesi->append(kMesi);
    chart->addAxis(mesi, Qt::AlignBottom);
    // A series can be attached only to an axis of its own chart, so addSeries and addAxis have to
    // come first.
    series->attachAxis(mesi);
    auto *kwh = new QValueAxis;
    kwh->setTitleText(QStringLiteral("kWh"));
    kwh->setLabelFormat(QStringLiteral("%.0f"));
    // Leaves 15% above the tallest bar: a maximum of 200 gives 230, which applyNiceNumbers then
    // adjusts to round ticks. When no gain is above zero the top is 1, because a range from 0 to 0
    // would have no height.
    kwh->setRange(0.0, massimo > 0.0 ? massimo * 1.15 : 1.0);
    kwh->applyNiceNumbers();
    chart->addAxis(kwh, Qt::AlignLeft);
    series->attachAxis(kwh);
    chart->legend()->setAlignment(Qt::AlignBottom);

    // The view owns the chart, the chart its series and axes, and the series its bar sets, so
    // deleting the view frees them all.
    auto *view = new QChartView(chart, parent);
    view->setObjectName(QStringLiteral("chartView_Apporti"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(480, 320);
    return view;
}

} // namespace

DialogoDettagli::DialogoDettagli(const Saving &s, const QString &database, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogoDettagli"));
    setWindowTitle(QStringLiteral("Dettagli del calcolo"));

    auto *generali = new QFormLayout;
    for (const auto &voce : kelvaro::calcolo::vociGenerali(s)) {
        auto *valore = new QLabel(voce.testo);
        valore->setObjectName(QStringLiteral("label_") + voce.nome);
        valore->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The two-argument arg() fills both places in one pass, so a "%2" inside the first text
        // would not be replaced.
        auto *etichetta =
            new QLabel(QStringLiteral("%1 <span style=\"color:gray\">(%2)</span>:").arg(voce.etichetta, voce.nome));
        generali->addRow(etichetta, valore);
    }

    // Uses the texts the calculation has already formatted instead of rounding again, so these
    // figures match the ones press_calcola stores and shows.
    auto *dichiarati = new QLabel(
        QStringLiteral("<b>Valori dichiarati</b>: riduzione dell'apporto termico solare %1 kWh/anno, risparmio di "
                       "energia primaria non rinnovabile %2 kWh/anno.")
            .arg(s.reductionText, s.savingText));
    dichiarati->setObjectName(QStringLiteral("label_ValoriDichiarati"));
    dichiarati->setWordWrap(true);
    auto *dati = new QLabel(database);
    dati->setObjectName(QStringLiteral("label_Database"));
    // Plain text keeps characters such as "<" or "&" in a path from being read as markup.
    dati->setTextFormat(Qt::PlainText);
    dati->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dati->setWordWrap(true);

    auto *schede = new QTabWidget;
    schede->setObjectName(QStringLiteral("tabWidget_Dettagli"));
    auto *pagina = new QWidget;
    auto *colonna = new QVBoxLayout(pagina);
    colonna->addLayout(generali);
    colonna->addWidget(tabellaTermini(s, pagina), 1);
    schede->addTab(pagina, QStringLiteral("&Termini del calcolo"));
    schede->addTab(grafico(s, schede), QStringLiteral("&Grafico degli apporti"));

    auto *pulsanti = new QDialogButtonBox(QDialogButtonBox::Close);
    pulsanti->button(QDialogButtonBox::Close)->setText(QStringLiteral("Chiudi"));
    // The Close button has the reject role, so its click arrives as rejected.
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(schede, 1);
    layout->addWidget(dichiarati);
    layout->addWidget(dati);
    layout->addWidget(pulsanti);
    resize(980, 720);
    preparaFinestra(this);
}
