/*
 * Keeps the building window and the open project in step. What the user types goes to
 * ProgettoAperto, and the project's signals come back here to refill the fields, the totals and
 * the title. The buttons depend on three things: the selected row, the list of surfaces and the
 * form state handed in through impostaModulo. Duplicating and removing are done here, while the
 * other buttons only emit signals.
 */
#include "edificio/finestraedificio.h"

#include "comuni/schermo.h"
#include "edificio/modellosuperfici.h"
#include "edificio/progettoaperto.h"
#include "lotto.h"
#include "ui_finestraedificio.h"

#include <QHeaderView>
#include <QMessageBox>

namespace progetto = kelvaro::progetto;

FinestraEdificio::FinestraEdificio(ProgettoAperto &progetto, QWidget *parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::FinestraEdificio>()), m_progetto(progetto)
{
    ui->setupUi(this);
    preparaFinestra(this);
    m_modello = new ModelloSuperfici(progetto, this);
    ui->tableView_superfici->setModel(m_modello);
    ui->tableView_superfici->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->tableView_superfici->horizontalHeader()->setStretchLastSection(true);

    // The connections below carry later changes only, so the present state is shown by hand first.
    mostraEdificio();
    aggiornaTotali();
    aggiornaPulsanti();

    connect(&progetto, &ProgettoAperto::edificioCambiato, this, &FinestraEdificio::mostraEdificio);
    // The model connected to this signal in its own constructor, so the table is already reset
    // when this runs. A reset drops the selection without emitting selectionChanged, which is why
    // the buttons are refreshed here as well.
    connect(&progetto, &ProgettoAperto::superficiCambiate, this, [this] {
        aggiornaTotali();
        aggiornaPulsanti();
    });
    connect(&progetto, &ProgettoAperto::statoCambiato, this, [this] {
        // Qt replaces [*] with the modified mark, or with nothing, according to setWindowModified.
        setWindowTitle(QStringLiteral("Edificio — %1[*]").arg(m_progetto.nome()));
        setWindowModified(m_progetto.modificato());
    });
    // Runs the handler above once to give the window its first title; other listeners of the
    // project hear it too.
    emit progetto.statoCambiato();
    for (QLineEdit *campo :
         {ui->lineEdit_nomeedificio, ui->lineEdit_indirizzo, ui->lineEdit_committente, ui->lineEdit_tecnico})
        connect(campo, &QLineEdit::textEdited, this, &FinestraEdificio::leggiEdificio);
    connect(ui->plainTextEdit_note, &QPlainTextEdit::textChanged, this, &FinestraEdificio::leggiEdificio);
    // setModel creates the selection model, so this connection has to come after it.
    connect(ui->tableView_superfici->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FinestraEdificio::aggiornaPulsanti);
    connect(ui->tableView_superfici, &QAbstractItemView::activated, this,
            [this](const QModelIndex &index) { emit apriRichiesto(index.row()); });
    connect(ui->pushButton_aggiungi, &QPushButton::clicked, this, &FinestraEdificio::aggiungiRichiesto);
    connect(ui->pushButton_aggiorna, &QPushButton::clicked, this, &FinestraEdificio::aggiornaRichiesto);
    connect(ui->pushButton_apri, &QPushButton::clicked, this, [this] {
        if (superficieScelta() >= 0)
            emit apriRichiesto(superficieScelta());
    });
    connect(ui->pushButton_duplica, &QPushButton::clicked, this, &FinestraEdificio::duplica);
    connect(ui->pushButton_rimuovi, &QPushButton::clicked, this, &FinestraEdificio::rimuovi);
    connect(ui->pushButton_ricalcola, &QPushButton::clicked, this, &FinestraEdificio::ricalcolaRichiesto);
}

FinestraEdificio::~FinestraEdificio() = default;

int FinestraEdificio::superficieScelta() const
{
    const QModelIndexList righe = ui->tableView_superfici->selectionModel()->selectedRows();
    return righe.isEmpty() ? -1 : righe.first().row();
}

// A row outside the list clears the selection, so callers can pass -1 for "none".
void FinestraEdificio::seleziona(int riga)
{
    if (riga >= 0 && riga < m_modello->rowCount())
        ui->tableView_superfici->selectRow(riga);
    else
        ui->tableView_superfici->clearSelection();
}

void FinestraEdificio::impostaModulo(bool calcolato, int superficieNelModulo)
{
    m_calcolato = calcolato;
    m_superficieNelModulo = superficieNelModulo;
    aggiornaPulsanti();
}

// The building's fields as the project holds them; writing them back does not count as an edit.
void FinestraEdificio::mostraEdificio()
{
    const progetto::Edificio &e = m_progetto.progetto().edificio;
    // Setting the notes from code emits textChanged, which would call leggiEdificio again. The
    // line edits need no blocker because textEdited fires only for the user's own changes.
    const QSignalBlocker bloccoNote(ui->plainTextEdit_note);
    ui->lineEdit_nomeedificio->setText(e.nome);
    ui->lineEdit_indirizzo->setText(e.indirizzo);
    ui->lineEdit_committente->setText(e.committente);
    ui->lineEdit_tecnico->setText(e.tecnico);
    // Each keystroke comes back here through edificioCambiato, and setting the same text again
    // would lose the cursor position and the undo history of the notes.
    if (ui->plainTextEdit_note->toPlainText() != e.note)
        ui->plainTextEdit_note->setPlainText(e.note);
}

void FinestraEdificio::leggiEdificio()
{
    // Every edit sends all five fields together; the project ignores a building equal to the one
    // it holds.
    m_progetto.impostaEdificio({ui->lineEdit_nomeedificio->text(), ui->lineEdit_indirizzo->text(),
                                ui->lineEdit_committente->text(), ui->lineEdit_tecnico->text(),
                                ui->plainTextEdit_note->toPlainText()});
}

// The sums of the rounded figures of the computed surfaces, as a reader adds the column up.
void FinestraEdificio::aggiornaTotali()
{
    QStringList riduzioni, risparmi;
    int errori = 0, daCalcolare = 0;
    for (const progetto::Superficie &s : m_progetto.progetto().superfici) {
        if (!s.risultati)
            ++daCalcolare;
        else if (!s.risultati->errore.isEmpty())
            ++errori;
        else {
            riduzioni << s.risultati->riduzione;
            risparmi << s.risultati->risparmio;
        }
    }
    // Of five surfaces, one with an error and one without results, three are counted and summed,
    // and the other two are named in the additions below. With nothing computed, 0.00 stands in
    // and no sum is asked for.
    QString testo = QStringLiteral("Totale dell'edificio (%1 superfici calcolate): riduzione dell'apporto %2 kWh/anno, "
                                   "risparmio di energia primaria %3 kWh/anno")
                        .arg(riduzioni.size())
                        .arg(riduzioni.isEmpty() ? QStringLiteral("0.00") : kelvaro::batch::sommaDueDecimali(riduzioni),
                             risparmi.isEmpty() ? QStringLiteral("0.00") : kelvaro::batch::sommaDueDecimali(risparmi));
    if (errori > 0)
        testo += QStringLiteral("; %1 con errore, escluse dal totale").arg(errori);
    if (daCalcolare > 0)
        testo += QStringLiteral("; %1 da calcolare").arg(daCalcolare);
    ui->label_totali->setText(testo + QLatin1Char('.'));
}

void FinestraEdificio::aggiornaPulsanti()
{
    const bool scelta = superficieScelta() >= 0;
    ui->pushButton_aggiungi->setEnabled(m_calcolato);
    ui->pushButton_aggiorna->setEnabled(m_calcolato && m_superficieNelModulo >= 0);
    ui->pushButton_apri->setEnabled(scelta);
    ui->pushButton_duplica->setEnabled(scelta);
    ui->pushButton_rimuovi->setEnabled(scelta);
    ui->pushButton_ricalcola->setEnabled(!m_progetto.progetto().superfici.isEmpty());
}

void FinestraEdificio::duplica()
{
    // With no selection, -1 goes in and comes back, and the selection stays empty. Otherwise the
    // table has already been reset by the project's signals, so the row of the copy exists when it
    // is selected.
    seleziona(m_progetto.duplica(superficieScelta()));
}

void FinestraEdificio::rimuovi()
{
    const int riga = superficieScelta();
    if (riga < 0)
        return;
    const QString nome = m_progetto.progetto().superfici.at(riga).valore(QStringLiteral("nome"));
    if (QMessageBox::question(this, QStringLiteral("Rimuovi superficie"),
                              QStringLiteral("Rimuovere la superficie «%1» dall'edificio?").arg(nome),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    m_progetto.rimuovi(riga);
    // Selects the surface that moved into the freed row, or the new last one: removing row 2 of
    // three gives min(2, 1) = 1. An emptied list gives -1, which clears the selection.
    seleziona(std::min(riga, int(m_progetto.progetto().superfici.size()) - 1));
}
