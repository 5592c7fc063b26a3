// Projects: the building and its surfaces beside the form, saved and opened as .kelvaro files; the
// form added to the building as a surface and a surface opened in the form again.
#include "finestra/widget.h"

#include "angolo.h"
#include "comuni/abilitazione.h"
#include "comuni/cartella.h"
#include "comuni/documento_finestra.h"
#include "edificio/finestraedificio.h"
#include "edificio/progettoaperto.h"
#include "identita.h"
#include "kelvaro_version.h"
#include "liste.h"
#include "report.h"
#include "reportfile.h"
#include "superfici.h"
#include "ui_widget.h"
#include "uscita.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalBlocker>

namespace progetto = kelvaro::progetto;
using kelvaro::schermature::Tipo;

namespace {

// Moves glazed surfaces between the project in m_progetto, the main form, files and the
// calculation in kelvaro::batch. superficie_dal_modulo() reads the form into a surface and
// apri_superficie() writes one back. m_superficieNelModulo is the index of the surface the form
// stands for, or -1, and has to follow insertions and removals; m_aggiornaAzioniProgetto then
// brings the menu actions in line. Reports and PDF compute the surfaces again instead of using
// stored results. setup_menu_progetto() must run before the other methods, since it creates the
// project object and that callback.
const QString kFiltroProgetto = QStringLiteral("Progetti di Kelvaro (*.kelvaro)");
const QString kFiltroCsv = QStringLiteral("File CSV (*.csv);;Tutti i file (*)");

QAction *azione(QMenu *menu, const char *nome, const QString &testo, const QKeySequence &tasti = {})
{
    QAction *a = menu->addAction(testo);
    a->setObjectName(QString::fromLatin1(nome));
    if (!tasti.isEmpty())
        a->setShortcut(tasti);
    return a;
}

// The angle the legs give, as the element's dialog computes it; empty when they give none.
QString angoloDeiCateti(const std::pair<QString, QString> &cateti, double limite)
{
    const auto calcolo = kelvaro::angolo::calcolaAngolo(cateti.first, cateti.second, limite);
    // An outcome other than Ok gives an empty text. It can never equal the non-empty angle that
    // superficie_dal_modulo() compares it with, so legs that yield no angle are not stored in
    // place of the angle.
    return calcolo.esito == kelvaro::angolo::Calcolo::Esito::Ok ? calcolo.testo : QString();
}

} // namespace

void Widget::setup_menu_progetto(QMenuBar *bar)
{
    // Created ahead of the actions because aggiornaAzioni reads the project as soon as it is first
    // run, still inside this method.
    m_progetto = new ProgettoAperto(this);

    QMenu *file = new QMenu(QStringLiteral("&File"), bar);
    file->setObjectName(QStringLiteral("menu_File"));
    QAction *nuovo = azione(file, "action_Nuovo", QStringLiteral("&Nuovo progetto"), QKeySequence::New);
    QAction *apri = azione(file, "action_Apri", QStringLiteral("&Apri progetto…"), QKeySequence::Open);
    QAction *salva = azione(file, "action_Salva", QStringLiteral("&Salva progetto"), QKeySequence::Save);
    QAction *salvaConNome =
        azione(file, "action_SalvaConNome", QStringLiteral("Salva progetto &con nome…"), QKeySequence::SaveAs);
    file->addSeparator();
    QAction *esci = azione(file, "action_Esci", QStringLiteral("&Esci"), QKeySequence::Quit);

    QMenu *edificio = new QMenu(QStringLiteral("&Edificio"), bar);
    edificio->setObjectName(QStringLiteral("menu_Edificio"));
    QAction *mostra = azione(edificio, "action_MostraEdificio", QStringLiteral("&Mostra l'edificio"),
                             QKeySequence(Qt::CTRL | Qt::Key_E));
    QAction *aggiungi = azione(edificio, "action_AggiungiSuperficie",
                               QStringLiteral("&Aggiungi il modulo all'edificio…"), QKeySequence(Qt::CTRL | Qt::Key_D));
    QAction *aggiorna = azione(edificio, "action_AggiornaSuperficie", QStringLiteral("A&ggiorna la superficie aperta"));
    QAction *ricalcola = azione(edificio, "action_Ricalcola", QStringLiteral("&Ricalcola tutte le superfici"));
    edificio->addSeparator();
    QAction *report = azione(edificio, "action_ReportEdificio", QStringLiteral("Scrivi i &report in una cartella…"));
    QAction *pdf = azione(edificio, "action_PdfEdificio", QStringLiteral("Esporta il &PDF dell'edificio…"));
    edificio->addSeparator();
    QAction *importa = azione(edificio, "action_ImportaCsv", QStringLiteral("&Importa CSV…"));
    QAction *esporta = azione(edificio, "action_EsportaCsv", QStringLiteral("&Esporta CSV…"));

    // Before the menus of the calculation and the guide.
    QAction *primo = bar->actions().value(0);
    // Both menus go in before the same action, which keeps File to the left of Edificio. On an
    // empty bar primo is null, and Qt then appends them in the same order.
    bar->insertMenu(primo, file);
    bar->insertMenu(primo, edificio);

    connect(nuovo, &QAction::triggered, this, &Widget::nuovo_progetto);
    // triggered carries a bool. The lambdas drop it, so apri_progetto() runs with its default
    // argument and salva_progetto() with the choice written here.
    connect(apri, &QAction::triggered, this, [this] { apri_progetto(); });
    connect(salva, &QAction::triggered, this, [this] { salva_progetto(false); });
    connect(salvaConNome, &QAction::triggered, this, [this] { salva_progetto(true); });
    connect(esci, &QAction::triggered, this, &QWidget::close);
    connect(mostra, &QAction::triggered, this, &Widget::mostra_edificio);
    connect(aggiungi, &QAction::triggered, this, &Widget::aggiungi_superficie);
    connect(aggiorna, &QAction::triggered, this, &Widget::aggiorna_superficie);
    connect(ricalcola, &QAction::triggered, this, &Widget::ricalcola_superfici);
    connect(report, &QAction::triggered, this, &Widget::scrivi_report_edificio);
    connect(pdf, &QAction::triggered, this, &Widget::esporta_pdf_edificio);
    connect(importa, &QAction::triggered, this, &Widget::importa_csv);
    connect(esporta, &QAction::triggered, this, &Widget::esporta_csv);

    // A surface can be added once CALCOLA has a result, that is while SALVA is enabled.
    const auto aggiornaAzioni = [this, aggiungi, aggiorna, ricalcola, report, pdf, esporta] {
        const bool calcolato = ui->pushButton_SALVAMAIN->isEnabled();
        const bool superfici = !m_progetto->progetto().superfici.isEmpty();
        aggiungi->setEnabled(calcolato);
        // Updating needs both a result and a surface to replace: with a result but the index at
        // -1, the form can only be added as a new surface.
        aggiorna->setEnabled(calcolato && m_superficieNelModulo >= 0);
        ricalcola->setEnabled(superfici);
        report->setEnabled(superfici);
        pdf->setEnabled(superfici);
        esporta->setEnabled(superfici);
        if (m_edificio)
            m_edificio->impostaModulo(calcolato, m_superficieNelModulo);
    };
    // Kept in a member because a change of m_superficieNelModulo alone sends no signal; the
    // methods that assign it run this themselves.
    m_aggiornaAzioniProgetto = aggiornaAzioni;
    aggiornaAzioni();
    segui_abilitazione(ui->pushButton_SALVAMAIN, [aggiornaAzioni](bool) { aggiornaAzioni(); });
    connect(m_progetto, &ProgettoAperto::superficiCambiate, this, aggiornaAzioni);
    connect(m_progetto, &ProgettoAperto::statoCambiato, this, &Widget::aggiorna_titolo);
    connect(m_progetto, &ProgettoAperto::edificioCambiato, this, &Widget::aggiorna_intestazione);
    connect(m_progetto, &ProgettoAperto::superficieRimossa, this, [this, aggiornaAzioni](int indice) {
        // Keeps the index on the same surface. With surface 3 in the form, removing 1 makes it 2,
        // removing 3 makes it -1, and removing 5 changes nothing.
        if (m_superficieNelModulo == indice)
            m_superficieNelModulo = -1;
        else if (m_superficieNelModulo > indice)
            --m_superficieNelModulo;
        aggiorna_intestazione();
        aggiornaAzioni();
    });
    connect(m_progetto, &ProgettoAperto::superficieInserita, this, [this](int indice) {
        // An insertion at or before the form's surface pushes it one place down: with 2 in the
        // form, an insertion at 2 makes it 3, and one at 3 leaves it at 2.
        if (m_superficieNelModulo >= indice)
            ++m_superficieNelModulo;
    });
}

// Callable only after setup_menu_progetto() has created m_progetto.
const ProgettoAperto &Widget::progettoAperto() const
{
    return *m_progetto;
}

void Widget::aggiorna_titolo()
{
    // A file, an unsaved change or a single surface is enough to count as a project in use;
    // without any of them the title is just the program's name and version.
    const bool progettoInUso =
        !m_progetto->percorso().isEmpty() || m_progetto->modificato() || !m_progetto->progetto().superfici.isEmpty();
    const QString titolo = QStringLiteral(KELVARO_NAME_AND_VERSION);
    // Qt shows [*] as an asterisk while the window is marked modified and hides it otherwise, so
    // the title with the marker is set before setWindowModified(). Passing both texts to one arg()
    // call keeps a %2 inside a project name from being taken for a placeholder.
    setWindowTitle(progettoInUso ? QStringLiteral("%1[*] — %2").arg(m_progetto->nome(), titolo) : titolo);
    setWindowModified(m_progetto->modificato());
}

// The PDF and print of the saving report carry the project's heading while a project is in use.
void Widget::aggiorna_intestazione()
{
    const progetto::Progetto &p = m_progetto->progetto();
    const progetto::Edificio &e = p.edificio;
    // at() needs a valid index, so -1 or an index past the end gives an empty surface name
    // instead.
    const QString superficie = m_superficieNelModulo >= 0 && m_superficieNelModulo < p.superfici.size()
                                   ? p.superfici.at(m_superficieNelModulo).valore(QStringLiteral("nome"))
                                   : QString();
    // The heading is left out only when the building has default data, no surface name applies and
    // the project has no file. Any one of these being present is enough to set it.
    if (e == progetto::Edificio{} && superficie.isEmpty() && m_progetto->percorso().isEmpty())
        impostaIntestazione(std::nullopt);
    else
        impostaIntestazione(
            kelvaro::documento::Intestazione{e.nome, e.indirizzo, e.committente, e.tecnico, superficie});
}

// True means the caller may go on and replace or leave the project: nothing was unsaved, the
// changes were discarded, or the save succeeded. Cancelling here, cancelling the choice of a file
// and a failed save all give false, and the callers then stop before changing anything.
bool Widget::conferma_modifiche()
{
    if (!m_progetto->modificato())
        return true;
    const auto risposta = QMessageBox::question(
        this, QStringLiteral("Modifiche non salvate"),
        QStringLiteral("Il progetto «%1» contiene modifiche non salvate. Salvarle?").arg(m_progetto->nome()),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (risposta == QMessageBox::Cancel)
        return false;
    if (risposta == QMessageBox::Discard)
        return true;
    return salva_progetto(false);
}

void Widget::closeEvent(QCloseEvent *event)
{
    // The Esci action ends in close() and so comes through here too, which is why it needs no
    // question of its own. Ignoring the event keeps the window open.
    if (!conferma_modifiche()) {
        event->ignore();
        return;
    }
    if (m_edificio)
        m_edificio->close();
    QWidget::closeEvent(event);
}

void Widget::nuovo_progetto()
{
    if (!conferma_modifiche())
        return;
    m_progetto->nuovo();
    // The index counted in the former project's list, so it must not survive into the new one. The
    // form keeps its contents but stands for no surface, and the heading and the actions are
    // refreshed to match.
    m_superficieNelModulo = -1;
    aggiorna_intestazione();
    m_aggiornaAzioniProgetto();
}

bool Widget::apri_progetto(const QString &file)
{
    if (!conferma_modifiche())
        return false;
    // A file name passed in is opened directly; an empty one asks the user. An empty name after
    // the dialog means it was cancelled.
    QString percorso = file;
    if (percorso.isEmpty())
        percorso = QFileDialog::getOpenFileName(this, QStringLiteral("Apri progetto"), cartella_salvataggio(),
                                                kFiltroProgetto);
    if (percorso.isEmpty())
        return false;
    // apri() returns a message when it fails and nothing when it succeeds. The index, the heading
    // and the actions are touched only after success.
    if (const auto errore = m_progetto->apri(percorso)) {
        QMessageBox::warning(
            this, QStringLiteral("Progetto non aperto"),
            QStringLiteral("Impossibile aprire il progetto «%1»:\n%2").arg(QFileInfo(percorso).fileName(), *errore));
        return false;
    }
    m_superficieNelModulo = -1;
    aggiorna_intestazione();
    m_aggiornaAzioniProgetto();
    // The surfaces are computed again on opening, so their results come from the present reference
    // database. If it cannot be read, ricalcola_superfici() reports that and leaves the list
    // alone, and the project still counts as opened.
    ricalcola_superfici();
    mostra_edificio();
    return true;
}

bool Widget::salva_progetto(bool conNome)
{
    QString percorso = m_progetto->percorso();
    // A project without a file asks for one even on a plain save. When a file exists, saving under
    // another name starts from that file's folder.
    if (conNome || percorso.isEmpty()) {
        const QString nome = m_progetto->progetto().edificio.nome;
        const auto scelto = chiedi_dove_salvare(
            this, QStringLiteral("Salva progetto"), kFiltroProgetto, progetto::kEstensione,
            percorso.isEmpty() ? cartella_salvataggio() : QFileInfo(percorso).absolutePath(),
            (nome.isEmpty() ? QStringLiteral("edificio") : nome) + QStringLiteral(".kelvaro"));
        if (!scelto)
            return false;
        percorso = *scelto;
    }
    // The path changes only in this local variable and is handed to salva(). The false returned on
    // failure matters to conferma_modifiche(), which would otherwise let unsaved changes be
    // dropped.
    if (const auto errore = m_progetto->salva(percorso)) {
        QMessageBox::critical(this, QStringLiteral("Errore di Salvataggio"),
                              QStringLiteral("Impossibile salvare il progetto:\n") + *errore);
        return false;
    }
    return true;
}

void Widget::mostra_edificio()
{
    if (!m_edificio) {
        m_edificio = new FinestraEdificio(*m_progetto, this);
        connect(m_edificio, &FinestraEdificio::aggiungiRichiesto, this, &Widget::aggiungi_superficie);
        connect(m_edificio, &FinestraEdificio::aggiornaRichiesto, this, &Widget::aggiorna_superficie);
        connect(m_edificio, &FinestraEdificio::apriRichiesto, this, &Widget::apri_superficie);
        connect(m_edificio, &FinestraEdificio::ricalcolaRichiesto, this, &Widget::ricalcola_superfici);
        // aggiornaAzioni skips the building's window while there is none, so a window just created
        // has to be told once whether the form has a result and which surface it holds.
        m_aggiornaAzioniProgetto();
    }
    m_edificio->show();
    m_edificio->raise();
    m_edificio->activateWindow();
}

// Stores the form under the column names that apri_superficie() reads back, so a name changed here
// must change there as well. The surface's name comes from the caller because the form has no
// field for it.
progetto::Superficie Widget::superficie_dal_modulo(const QString &nome) const
{
    progetto::Superficie s;
    const auto metti = [&s](const char *colonna, const QString &valore) {
        s.imposta(QString::fromLatin1(colonna), valore);
    };
    metti("nome", nome);
    metti("provincia", ui->comboBox_Prov->currentText());
    metti("tipo_vetro", ui->comboBox_tipovetro->currentText());
    metti("esposizione", ui->comboBox_esposizionesupvetr->currentText());
    metti("inclinazione", ui->lineEdit_angolosupinclinata->text());
    metti("superficie", ui->lineEdit_SUP->text());
    metti("eer", ui->lineEdit_EER->text());

    // The screen behind the g_tot, when g_tot is still what its dialog wrote.
    const QString gtot = ui->lineEdit_gtotmain->text();
    // The texts are compared as they stand. If the dialog wrote 0.25 and the field now reads 0.30,
    // the screen no longer explains the value and only the number is stored.
    if (m_dialoghi.schermo && m_dialoghi.gtot == gtot) {
        metti("schermatura", kelvaro::schermature::nomeTipo(*m_dialoghi.schermo));
        // A screen is described either by tau_e and rho_e or by its opacity, with a colour for the
        // parallel type. apri_superficie() tells the two apart by whether tau_e is filled, so the
        // pairs must not be mixed.
        if (m_dialoghi.daScheda) {
            metti("tau_e", m_dialoghi.trasmittanza);
            metti("rho_e", m_dialoghi.riflettanza);
        } else {
            metti("opacita", m_dialoghi.opacita);
            if (*m_dialoghi.schermo == Tipo::Parallela)
                metti("colore", m_dialoghi.colore);
        }
        if (*m_dialoghi.schermo == Tipo::Parallela)
            metti("posizione", m_dialoghi.posizione);
    } else {
        metti("gtot", gtot);
    }

    // Each element by the legs measured in its dialog, or by its angle.
    if (ui->radioButton_SIPRESENAAGGOSTR->isChecked()) {
        struct Elemento {
            QCheckBox *casella;
            QLineEdit *angolo;
            double limite;
            const char *colonnaAngolo, *colonnaH, *colonnaD;
        };
        // The order has to be that of m_dialoghi.cateti, 0 for the horizontal projection, 1 for
        // the vertical one and 2 for the obstruction, because the same index is used for both.
        // limite is the bound handed to the angle calculation for that element.
        const Elemento elementi[3] = {
            {ui->checkBox_aggoriz, ui->lineEdit_angcaratt_aggoriz_main, 60.0, "angolo_aggoriz", "h_aggoriz",
             "d_aggoriz"},
            {ui->checkBox_aggvert, ui->lineEdit_angcaratt_aggvert_main, 60.0, "angolo_aggvert", "h_aggvert",
             "d_aggvert"},
            {ui->checkBox_ostruz, ui->lineEdit_angcaratt_ostr_main, 40.0, "angolo_ostr", "h_ostr", "d_ostr"}};
        for (int e = 0; e < 3; ++e) {
            const Elemento &el = elementi[e];
            if (!el.casella->isChecked() || el.angolo->text().isEmpty())
                continue;
            const auto &cateti = m_dialoghi.cateti[std::size_t(e)];
            // The legs are stored only while they still give exactly the text in the angle field.
            // Once the angle has been edited by hand, or when no legs were given, the angle itself
            // is stored, so the two descriptions cannot contradict each other.
            if (cateti && angoloDeiCateti(*cateti, el.limite) == el.angolo->text()) {
                metti(el.colonnaH, cateti->first);
                metti(el.colonnaD, cateti->second);
            } else {
                metti(el.colonnaAngolo, el.angolo->text());
            }
            // Index 1 is the vertical projection, the only element with a side.
            if (e == 1)
                metti("lato_aggvert", ui->lineEdit_esposizioneaggvertmain->text());
        }
    }

    // Results go along only while SALVA is enabled, that is while they belong to the inputs on
    // screen; otherwise the surface keeps its default risultati.
    if (ui->pushButton_SALVAMAIN->isEnabled())
        s.risultati = progetto::Risultati{gtot, SRisparmioAPPTERMKWHTOT, ui->lineEdit_Risparmio->text(), {}};
    return s;
}

void Widget::aggiungi_superficie()
{
    // Checked here as well as on the menu action, because the building's window can also ask for
    // this through aggiungiRichiesto.
    if (!ui->pushButton_SALVAMAIN->isEnabled())
        return;
    bool ok = false;
    // The proposed number is one more than the present count: a building with 4 surfaces proposes
    // Superficie 5.
    const int numero = int(m_progetto->progetto().superfici.size()) + 1;
    const QString nome = QInputDialog::getText(this, QStringLiteral("Aggiungi all'edificio"),
                                               QStringLiteral("Nome della superficie vetrata:"), QLineEdit::Normal,
                                               QStringLiteral("Superficie %1").arg(numero), &ok)
                             .trimmed();
    if (!ok)
        return;
    // A name left blank or made of spaces falls back to the proposed one. From here the form
    // stands for the added surface, so a later aggiorna_superficie() replaces that one.
    m_superficieNelModulo = m_progetto->aggiungi(
        superficie_dal_modulo(nome.isEmpty() ? QStringLiteral("Superficie %1").arg(numero) : nome));
    aggiorna_intestazione();
    m_aggiornaAzioniProgetto();
    if (m_edificio)
        m_edificio->seleziona(m_superficieNelModulo);
}

void Widget::aggiorna_superficie()
{
    const auto &superfici = m_progetto->progetto().superfici;
    // The request can also come from the building's window, so the result and both ends of the
    // index are checked before at() is used.
    if (!ui->pushButton_SALVAMAIN->isEnabled() || m_superficieNelModulo < 0
        || m_superficieNelModulo >= superfici.size())
        return;
    // The form cannot supply the name, so it is read from the surface about to be replaced and
    // passed on unchanged.
    const QString nome = superfici.at(m_superficieNelModulo).valore(QStringLiteral("nome"));
    m_progetto->sostituisci(m_superficieNelModulo, superficie_dal_modulo(nome));
}

void Widget::ricalcola_superfici()
{
    const QList<progetto::Superficie> superfici = m_progetto->progetto().superfici;
    if (superfici.isEmpty())
        return;
    // The whole calculation fails only as one, for instance when the database cannot be read; the
    // return then leaves the stored results as they were. An error in a single surface is part of
    // its own outcome instead.
    auto esiti = kelvaro::batch::calcolaSuperfici(superfici, kelvaro::db::kReferencePath);
    if (!esiti) {
        QMessageBox::critical(this, QStringLiteral("Errore Database"), esiti.error().detail);
        return;
    }
    QList<progetto::Superficie> calcolate = superfici;
    // The outcomes are matched to the surfaces by position, so the list must keep its order
    // between the calculation and this loop.
    for (qsizetype i = 0; i < calcolate.size(); ++i)
        calcolate[i].risultati = kelvaro::batch::risultati(esiti->at(i));
    // The complete list is set in one step after all results are in place, so the project never
    // holds a mixture of old and new ones.
    m_progetto->impostaSuperfici(calcolate);
}

// The surface back in the form, as the window would hold it after typing it and answering its
// dialogs; a surface whose inputs no longer pass is opened as far as it goes, with its error.
void Widget::apri_superficie(int indice)
{
    const auto &superfici = m_progetto->progetto().superfici;
    if (indice < 0 || indice >= superfici.size())
        return;
    // A copy rather than a reference into the project's list, since it is used to the end of the
    // method, after many calls that change the window.
    const progetto::Superficie s = superfici.at(indice);
    // Computed before press_pulisci(), so a database that cannot be read leaves the form as it
    // was. The outcome also carries the form values that fill the fields below.
    auto esiti = kelvaro::batch::calcolaSuperfici({s}, kelvaro::db::kReferencePath);
    if (!esiti) {
        QMessageBox::critical(this, QStringLiteral("Errore Database"), esiti.error().detail);
        return;
    }
    const kelvaro::batch::EsitoRiga &esito = esiti->first();
    press_pulisci();

    const auto scegli = [](QComboBox *lista, const QString &testo) {
        const int i = lista->findText(testo);
        // A text that is not in the list gives -1, and the list then keeps the choice it had after
        // clearing.
        if (i >= 0)
            lista->setCurrentIndex(i);
    };
    // Without form values f is an empty stand-by, and each field takes the surface's own text
    // through valore() instead. This is how a surface with an error can still be shown.
    const kelvaro::calcolo::Form f = esito.form.value_or(kelvaro::calcolo::Form{});
    const auto valore = [&](const char *colonna) { return s.valore(QString::fromLatin1(colonna)); };
    // The lists come first because their handlers clear g_tot and reset the shading elements;
    // filled earlier, those would be lost. The exposure's handler also writes the tilt and enables
    // or disables its box, which the next step depends on.
    scegli(ui->comboBox_Prov, esito.form ? f.province : valore("provincia"));
    scegli(ui->comboBox_tipovetro, esito.form ? f.glazing : valore("tipo_vetro"));
    scegli(ui->comboBox_esposizionesupvetr, esito.form ? f.exposure : valore("esposizione"));
    const QString inclinazione = esito.form ? f.tilt : valore("inclinazione");
    // The vertical and horizontal tilts are left to the exposure's handler. Another tilt is
    // written only where the exposure leaves the choice open.
    if (inclinazione != kelvaro::liste::kVerticalTilt && inclinazione != kelvaro::liste::kHorizontalTilt
        && ui->checkBox_superficieinclinataang->isEnabled()) {
        ui->checkBox_superficieinclinataang->setChecked(true);
        ui->lineEdit_angolosupinclinata->setText(inclinazione);
    }
    ui->lineEdit_SUP->setText(esito.form ? f.area : valore("superficie"));
    ui->lineEdit_EER->setText(esito.form ? f.eer : valore("eer"));
    // Written after the tilt, because the effects set in setup_decimal_fields() clear g_tot when
    // the tilt changes.
    ui->lineEdit_gtotmain->setText(esito.form ? f.gtot : valore("gtot"));

    // What the dialogs were given, so that they open on it again.
    m_dialoghi = {};
    // The screen is restored only with a known type name and valid form values, since its g_tot is
    // taken from those values.
    if (const auto tipo = kelvaro::schermature::tipoDaNome(valore("schermatura")); tipo && esito.form) {
        m_dialoghi.schermo = *tipo;
        m_dialoghi.daScheda = !valore("tau_e").isEmpty();
        m_dialoghi.opacita = valore("opacita");
        m_dialoghi.colore = valore("colore");
        m_dialoghi.posizione = valore("posizione");
        m_dialoghi.trasmittanza = valore("tau_e");
        m_dialoghi.riflettanza = valore("rho_e");
        // The same text as in the g_tot field, so superficie_dal_modulo() finds the two equal and
        // stores the screen again rather than the bare number.
        m_dialoghi.gtot = f.gtot;
    }
    const char *legs[3][2] = {{"h_aggoriz", "d_aggoriz"}, {"h_aggvert", "d_aggvert"}, {"h_ostr", "d_ostr"}};
    for (int e = 0; e < 3; ++e) {
        // A filled h column decides that legs were given. An element without it keeps an empty
        // entry, and its dialog opens with no legs put back.
        if (!valore(legs[e][0]).isEmpty())
            m_dialoghi.cateti[std::size_t(e)] = std::make_pair(valore(legs[e][0]), valore(legs[e][1]));
    }
    m_dialoghi.latoAggettoVerticale = valore("lato_aggvert");

    // The elements as their dialogs leave them: the box ticked, the side, then the angle, whose
    // lookup fills the factors; an element given by its factors alone shows them as given.
    if (esito.form && f.elementsPresent && ui->radioButton_SIPRESENAAGGOSTR->isEnabled()) {
        ui->radioButton_SIPRESENAAGGOSTR->setChecked(true);
        struct Elemento {
            bool presente;
            QCheckBox *casella;
            QLineEdit *angolo;
            QString testoAngolo;
            std::array<QLineEdit *, 3> fattori;
            std::array<QString, 3> valori;
        };
        // The same element order as in superficie_dal_modulo(); index 1 has to remain the vertical
        // projection for the side below.
        const Elemento elementi[3] = {{f.overhang,
                                       ui->checkBox_aggoriz,
                                       ui->lineEdit_angcaratt_aggoriz_main,
                                       f.angoloAggettoOrizzontale,
                                       {ui->lineEdit_GiugnoFobH, ui->lineEdit_LuglioFobH, ui->lineEdit_AgostoFobH},
                                       f.fobH},
                                      {f.fin,
                                       ui->checkBox_aggvert,
                                       ui->lineEdit_angcaratt_aggvert_main,
                                       f.angoloAggettoVerticale,
                                       {ui->lineEdit_GiugnoFobV, ui->lineEdit_LuglioFobV, ui->lineEdit_AgostoFobV},
                                       f.fobV},
                                      {f.obstruction,
                                       ui->checkBox_ostruz,
                                       ui->lineEdit_angcaratt_ostr_main,
                                       f.angoloOstruzione,
                                       {ui->lineEdit_GiugnoFobO, ui->lineEdit_LuglioFobO, ui->lineEdit_AgostoFobO},
                                       f.fobO}};
        for (int e = 0; e < 3; ++e) {
            const Elemento &el = elementi[e];
            if (!el.presente)
                continue;
            {
                // Without the blocker the box would announce the tick as if the user had made it.
                // The inner block ends the blocking before the other fields are written.
                const QSignalBlocker blocco(el.casella);
                el.casella->setChecked(true);
            }
            // on_angcaratt_aggvert_changed() reads this field, so with the angle written first the
            // lookup would use the former side.
            if (e == 1)
                ui->lineEdit_esposizioneaggvertmain->setText(f.latoAggettoVerticale);
            if (!el.testoAngolo.isEmpty()) {
                el.angolo->setText(el.testoAngolo);
            } else {
                for (int m = 0; m < 3; ++m)
                    el.fattori[std::size_t(m)]->setText(el.valori[std::size_t(m)]);
            }
        }
    }

    // Assigned last, once the form really holds the surface. This method does not enable SALVA
    // itself, so updating the surface waits until there is a result for the form.
    m_superficieNelModulo = indice;
    aggiorna_intestazione();
    m_aggiornaAzioniProgetto();
    if (!esito.ok())
        QMessageBox::warning(this, QStringLiteral("Superficie con errore"),
                             QStringLiteral("La superficie «%1» non si può calcolare così com'è:\n%2")
                                 .arg(valore("nome"), esito.errore));
}

void Widget::importa_csv()
{
    const QString percorso =
        QFileDialog::getOpenFileName(this, QStringLiteral("Importa CSV"), cartella_salvataggio(), kFiltroCsv);
    if (percorso.isEmpty())
        return;
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(this, QStringLiteral("Importazione non riuscita"),
                             QStringLiteral("Impossibile leggere «%1»: %2").arg(percorso, file.errorString()));
        return;
    }
    auto superfici = kelvaro::batch::superficiDaCsv(file.read(kelvaro::batch::kDimensioneMassimaCsv));
    if (!superfici) {
        QMessageBox::warning(this, QStringLiteral("Importazione non riuscita"),
                             QStringLiteral("«%1» non è un file di kelvaro-calcolo:\n%2")
                                 .arg(QFileInfo(percorso).fileName(), superfici.error().detail));
        return;
    }
    // The imported surfaces are appended: with 3 in the building and 2 in the file, the new ones
    // get the indexes 3 and 4. m_superficieNelModulo therefore still points to the same surface.
    QList<progetto::Superficie> tutte = m_progetto->progetto().superfici;
    tutte += *superfici;
    m_progetto->impostaSuperfici(tutte);
    // The recalculation covers the whole list, so surfaces already in the building get new results
    // along with the imported ones.
    ricalcola_superfici();
    mostra_edificio();
}

void Widget::esporta_csv()
{
    const auto percorso =
        chiedi_dove_salvare(this, QStringLiteral("Esporta CSV"), QStringLiteral("File CSV (*.csv)"),
                            QStringLiteral("csv"), cartella_salvataggio(), QStringLiteral("superfici.csv"));
    if (!percorso)
        return;
    // The surfaces are written as the project holds them, without a new calculation, unlike the
    // reports and the PDF.
    if (const auto errore = kelvaro::writeFileWhole(
            *percorso, kelvaro::batch::csvDaSuperfici(m_progetto->progetto().superfici), false)) {
        QMessageBox::critical(this, QStringLiteral("Errore di Salvataggio"),
                              QStringLiteral("Impossibile salvare il file:\n") + *errore);
    }
}

namespace {

// Every computed surface's saving report, named after the building's order and the surface.
struct ReportEdificio {
    // The name alone, without a folder; scrivi_report_edificio() joins it to the one chosen.
    QString nomeFile;
    QString testo;
    // The surface's own name, used in the heading of its report in the PDF.
    QString superficie;
};

QList<ReportEdificio> reportEdificio(const QList<kelvaro::batch::EsitoRiga> &esiti,
                                     const QList<progetto::Superficie> &superfici, const QString &stamp)
{
    QList<ReportEdificio> report;
    for (qsizetype i = 0; i < esiti.size(); ++i) {
        // A surface with an error is skipped but still uses up its number: if the second of three
        // fails, the other two are named with 1 and 3. The returned list can therefore be shorter
        // than the building's, and its positions no longer match.
        if (!esiti.at(i).ok())
            continue;
        const QString nome = superfici.at(i).valore(QStringLiteral("nome"));
        report.append({kelvaro::batch::nomeFileSuperficie(int(i + 1), nome),
                       kelvaro::batch::reportRiga(esiti.at(i), stamp), nome});
    }
    return report;
}

// The same, with every surface computed now on the reference database; nothing, after its box,
// when the database cannot be read.
std::optional<QList<ReportEdificio>> calcolaReportEdificio(QWidget *owner, const QList<progetto::Superficie> &superfici)
{
    auto esiti = kelvaro::batch::calcolaSuperfici(superfici, kelvaro::db::kReferencePath);
    if (!esiti) {
        QMessageBox::critical(owner, QStringLiteral("Errore Database"), esiti.error().detail);
        return std::nullopt;
    }
    // One time stamp is taken for the whole run, so all its reports carry the same one.
    return reportEdificio(*esiti, superfici, kelvaro::report::takeTimeStamp());
}

} // namespace

void Widget::scrivi_report_edificio()
{
    const QList<progetto::Superficie> superfici = m_progetto->progetto().superfici;
    // Computed before the folder is asked for, so a database that cannot be read is reported
    // before the user has chosen anything.
    const auto calcolati = calcolaReportEdificio(this, superfici);
    if (!calcolati)
        return;
    const QString cartella =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Cartella dei report"), cartella_salvataggio());
    if (cartella.isEmpty())
        return;
    const QList<ReportEdificio> &report = *calcolati;
    const QDir dir(cartella);
    QStringList esistenti;
    // The names already taken are gathered first, so that one question covers them all before any
    // file is written. With 5 of them the box gives the number 5 and the first three names, and
    // its default answer is No.
    for (const ReportEdificio &r : report) {
        if (QFileInfo::exists(dir.filePath(r.nomeFile)))
            esistenti << r.nomeFile;
    }
    if (!esistenti.isEmpty()
        && QMessageBox::question(this, QStringLiteral("Report già presenti"),
                                 QStringLiteral("La cartella contiene già %1 di questi report (%2). Sostituirli?")
                                     .arg(esistenti.size())
                                     .arg(esistenti.mid(0, 3).join(QStringLiteral(", "))),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;
    for (const ReportEdificio &r : report) {
        // The first failure ends the run with its message. Reports written before it stay in the
        // folder, and the closing summary is not shown.
        if (const auto errore = writeReportFile(dir.filePath(r.nomeFile), r.testo)) {
            QMessageBox::critical(this, QStringLiteral("Errore di Salvataggio"),
                                  QStringLiteral("Impossibile salvare «%1»:\n%2").arg(r.nomeFile, *errore));
            return;
        }
    }
    // Surfaces without a report: 5 surfaces and 3 reports give 2. The extra sentence appears only
    // when the difference is above zero.
    const qsizetype saltate = superfici.size() - report.size();
    QMessageBox::information(
        this, QStringLiteral("Report salvati"),
        QStringLiteral("%1 report salvati in:\n%2%3")
            .arg(report.size())
            .arg(cartella)
            .arg(saltate > 0 ? QStringLiteral("\n%1 superfici con errore non hanno report.").arg(saltate) : QString()));
}

void Widget::esporta_pdf_edificio()
{
    const auto calcolati = calcolaReportEdificio(this, m_progetto->progetto().superfici);
    if (!calcolati)
        return;
    const progetto::Edificio &e = m_progetto->progetto().edificio;
    QList<kelvaro::documento::Report> documenti;
    // Each report repeats the building's heading and differs from the others in its text and
    // surface name.
    for (const ReportEdificio &r : *calcolati)
        documenti.append(
            {r.testo, kelvaro::documento::Intestazione{e.nome, e.indirizzo, e.committente, e.tecnico, r.superficie}});
    // Reached with an empty building or when every surface has an error; it ends here, before the
    // export is started with nothing to write.
    if (documenti.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Nessun report"),
                                 QStringLiteral("Nessuna superficie dell'edificio si può calcolare."));
        return;
    }
    // An unnamed building is called edificio, both in the proposed file name and in the document's
    // title.
    const QString nome = e.nome.isEmpty() ? QStringLiteral("edificio") : e.nome;
    esporta_pdf(this, DocumentoReport{QStringLiteral("Esporta il PDF dell'edificio"), nome + QStringLiteral(".pdf"),
                                      QStringLiteral("Dichiarazioni — %1").arg(nome), documenti,
                                      kelvaro::db::rigaIdentita(kelvaro::db::identita(kelvaro::db::kReferencePath))});
}
