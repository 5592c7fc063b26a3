/*
 * Drives the three sun-screen dialogs (parallel, inclined, horizontal) through their real widgets
 * and checks what a user would see: result text, enabled buttons, message boxes and the field
 * handed back to the main window. A test normally writes its SQLite data, starts a ModalCatcher
 * and then calls apri, in that order, because the lists are read while the dialog opens and a box
 * raised there must be recorded. apri hides the differing widget names behind Dialogo, so one test
 * body can serve all three screens, with null pointers for widgets a dialog lacks. From there a
 * choice goes through CALCOLA into the result field, and from that field to REPORT or SALVA ED
 * ESCI.
 */
#include "fixture.h"
#include "schermi/infodialog_Schermincl.h"
#include "schermi/infodialog_Schermoriz.h"
#include "schermi/infodialog_Schermvert.h"
#include "liste_fixture.h"
#include "modalcatcher.h"
#include "comuni/resources.h"
#include "schermature_casi.h"
#include "schermo_scheda_casi.h"
#include "ui_infodialog_Schermincl.h"
#include "ui_infodialog_Schermoriz.h"
#include "ui_infodialog_Schermvert.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Text a list shows while nothing is chosen. It is not the first entry: the tests expect "Opaco"
// at index 0.
const QString kSeleziona = QStringLiteral("Seleziona");

// The list tables hold one entry the methods do not know, so the refusals can be reached.
QString listeSql()
{
    using namespace liste_fixture;
    // Appends the extra entry to the regular ones before the SQL is built, so the dialog offers it
    // like any other choice and the refusal comes from the calculation, not from the list.
    const auto conSconosciuta = [](const Lista &lista, const char *sconosciuta) {
        return sql(lista, conSegnaposto(lista.voci + QStringList{QString::fromUtf8(sconosciuta)}));
    };
    // unknown_choice_gives_no_result selects these exact texts. "Molto trasparente" serves both
    // the inclined and the horizontal dialog, "Semi opaco" the parallel one, so changing a text
    // here means changing the rows there.
    return conSconosciuta(opacitaInclinate(), "Molto trasparente") + conSconosciuta(opacita(), "Semi opaco")
        + conSconosciuta(colori(), "verde") + conSconosciuta(posizioni(), "Sul tetto");
}

// TABVETROPARAM from (Ug, g) pairs given as SQL literals; its columns carry no type, so each
// value keeps the storage class it is written with.
QString vetriSql(const QStringList &righe)
{
    // One string such as "5.7, 0.85" becomes one row, and the order of the strings matters: the
    // dialogs pick a glazing by its position in the table.
    return liste_fixture::parametriVetro(righe, liste_fixture::Tipi::Nessuno);
}

// Four rows, in the order of the glazing types. checks_come_in_order relies on this: it damages or
// deletes rowid 4, and expects index 4 to be out of range.
const QStringList kVetriNormali = liste_fixture::parametriVetroSchermi();

// One of the three dialogs, seen through the widgets every test needs.
struct Dialogo {
    // Owns the dialog. The raw pointers below belong to its form and are valid only as long as it
    // lives; moving a Dialogo keeps them valid, since the dialog itself stays where it is on the
    // heap.
    std::unique_ptr<QDialog> dialog;
    QLineEdit *vetro = nullptr;
    // Null for the parallel screen, which takes no exposure, so tests check it before use.
    QLineEdit *esposizione = nullptr;
    QComboBox *opacita = nullptr;
    // Set together with posizione, and only for the parallel screen. The tests therefore use a
    // non-null colore as the sign that both lists exist.
    QComboBox *colore = nullptr;
    QComboBox *posizione = nullptr;
    QPushButton *calcola = nullptr;
    QPushButton *pulisci = nullptr;
    QPushButton *report = nullptr;
    QPushButton *esci = nullptr;
    QLineEdit *risultato = nullptr;

    // Gives the lists in the order Tab must visit them: three for the parallel screen, one for the
    // others. The tab order check and the count of opening messages both build on this.
    QList<QComboBox *> liste() const
    {
        QList<QComboBox *> tutte{opacita};
        if (colore)
            tutte << colore << posizione;
        return tutte;
    }
};

// Opens the dialog named by schermo and maps its widgets to the common names; any name other than
// "parallela" or "inclinata" gives the horizontal one. SALVA ED ESCI writes into target, so target
// must outlive the returned Dialogo: the tests declare it first, which destroys it last. The
// window is not shown here, so tests that need focus or visibility call show themselves.
Dialogo apri(const QString &schermo, QLineEdit &target, const QString &vetro, const QString &esposizione)
{
    Dialogo d;
    if (schermo == QLatin1String("parallela")) {
        // Kept under its concrete type until the widgets are collected, because form() and the
        // glazing setter are not part of QDialog. esposizione is ignored in this branch.
        auto *dialog = new InfoDialog_Schermvert(target);
        dialog->imposta_tipo_vetro(vetro);
        const auto *ui = dialog->form();
        d.vetro = ui->lineEdit_tipodivetroschermvert;
        d.opacita = ui->comboBox_opacschervert;
        d.colore = ui->comboBox_coloreschervert;
        d.posizione = ui->comboBox_posizioneschervert;
        d.calcola = ui->pushButton_CALCOLAGTOTschervert;
        d.pulisci = ui->pushButton_PULISCIschervert;
        d.report = ui->pushButton_REPORTschervert;
        d.esci = ui->pushButton_SALVAESCIschervert;
        d.risultato = ui->lineEdit_gtotschermvert;
        d.dialog.reset(dialog);
    } else if (schermo == QLatin1String("inclinata")) {
        // Unlike the parallel branch this one passes the exposure too, and leaves colore and
        // posizione null.
        auto *dialog = new InfoDialog_Schermincl(target);
        dialog->imposta_vetro_esposizione(vetro, esposizione);
        const auto *ui = dialog->form();
        d.vetro = ui->lineEdit_tipovetroschermincl;
        d.esposizione = ui->lineEdit_esposizioneschermincl;
        d.opacita = ui->comboBox_opacscherincl;
        d.calcola = ui->pushButton_CALCOLAGTOTscherincl;
        d.pulisci = ui->pushButton_PULISCIschrincl;
        d.report = ui->pushButton_REPORTscherincl;
        d.esci = ui->pushButton_SALVAESCIscherincl;
        d.risultato = ui->lineEdit_gtotschermincl;
        d.dialog.reset(dialog);
    } else {
        // Same shape as the inclined branch: glazing and exposure come from the caller and opacity
        // is the one list to fill.
        auto *dialog = new InfoDialog_Schermoriz(target);
        dialog->imposta_vetro_esposizione(vetro, esposizione);
        const auto *ui = dialog->form();
        d.vetro = ui->lineEdit_tipodivetroschermoriz;
        d.esposizione = ui->lineEdit_esposizioneschermoriz;
        d.opacita = ui->comboBox_opacscheroriz;
        d.calcola = ui->pushButton_CALCOLAGTOTscheroriz;
        d.pulisci = ui->pushButton_PULISCIscheroriz;
        d.report = ui->pushButton_REPORTscheroriz;
        d.esci = ui->pushButton_SALVAESCIscheroriz;
        d.risultato = ui->lineEdit_gtotschermoriz;
        d.dialog.reset(dialog);
    }
    return d;
}

// A complete choice the methods know, so CALCOLA reaches its result.
void scegliValido(Dialogo &d)
{
    // On a list that is not editable, setCurrentText does nothing when no entry matches, so these
    // texts must exist in the tables written by listeSql.
    d.opacita->setCurrentText(QStringLiteral("Opaco"));
    if (d.colore) {
        d.colore->setCurrentText(QStringLiteral("bianco"));
        d.posizione->setCurrentText(QStringLiteral("Esterna"));
    }
}

// Shared table for tests that run once per dialog. The strings are the keys apri compares, so they
// must stay in step with it.
void schermi()
{
    QTest::addColumn<QString>("schermo");
    QTest::newRow("parallela") << QStringLiteral("parallela");
    QTest::newRow("inclinata") << QStringLiteral("inclinata");
    QTest::newRow("orizzontale") << QStringLiteral("orizzontale");
}

// Folds the recorded boxes into one line for a failure message: two boxes read as "Attenzione:
// first text | Errore Query: second text", which shows what the dialog said when no box was
// expected.
QString descrivi(const QList<ModalCatcher::Box> &boxes)
{
    QStringList testi;
    for (const auto &box : boxes)
        testi << box.title + QStringLiteral(": ") + box.text;
    return testi.join(QStringLiteral(" | "));
}

} // namespace

// Each test slot has a companion slot ending in _data that fills its table; Qt Test runs the test
// once per row and QFETCH reads the columns by name and type. A column renamed or retyped on one
// side must change on the other. The class sits in a .cpp file, so its moc output is included at
// the end.
class TestSchermatureDialoghi final : public QObject {
    Q_OBJECT

    const reference_expectations::Expectations m_scheda =
        casi_scheda::leggi(QStringLiteral(KELVARO_SCHERMO_SCHEDA_REFERENCE_JSON));

private slots:
    void initTestCase()
    {
        // Expected texts use a decimal point, as in "0.20". With the C locale as default, code
        // that follows the default locale cannot switch to a comma on a machine set to Italian.
        QLocale::setDefault(QLocale::c());
        // m_scheda is read when the object is constructed in main, before a test could report
        // anything, so its error is raised here. A failing initTestCase stops Qt Test from running
        // the other slots.
        QVERIFY2(m_scheda.error.isEmpty(), qPrintable(m_scheda.error));
    }

    void opens_on_placeholders_without_result_data() { schermi(); }
    // Checks the state right after opening, before any choice: placeholders shown, no result,
    // REPORT disabled, the fixed fields filled from the caller, then accessible names and tab
    // order.
    void opens_on_placeholders_without_result()
    {
        QFETCH(QString, schermo);
        FixtureDir dir;
        dir.writeDatabase(listeSql() + vetriSql(kVetriNormali));
        // Created before apri, so that a box raised during opening is recorded and reported by the
        // check that follows.
        ModalCatcher catcher;
        QLineEdit target;
        Dialogo d = apri(schermo, target, QStringLiteral("Vetro doppio chiaro"), QStringLiteral("SUD"));
        QVERIFY2(catcher.boxes().isEmpty(), qPrintable(descrivi(catcher.boxes())));
        const QString titolo = schermo == QLatin1String("parallela") ? QStringLiteral("Schermatura verticale o parallela")
                               : schermo == QLatin1String("inclinata") ? QStringLiteral("Schermatura obliqua")
                                                                       : QStringLiteral("Schermatura orizzontale");
        QCOMPARE(d.dialog->windowTitle(), titolo);
        QCOMPARE(d.dialog->findChild<QLabel *>(QStringLiteral("label_titolo"))->text(), titolo);
        for (QComboBox *lista : d.liste())
            QCOMPARE(lista->currentText(), kSeleziona);
        // Shows that the placeholder takes no place among the entries: index 0 is already a real
        // choice, which any_change_clears_the_result depends on.
        QCOMPARE(d.opacita->itemText(0), QStringLiteral("Opaco"));
        QVERIFY(d.risultato->text().isEmpty());
        // The result and the glazing are for display only: a disabled field keeps the user from
        // typing a value that was not calculated.
        QVERIFY(!d.risultato->isEnabled());
        QVERIFY(!d.vetro->isEnabled());
        QCOMPARE(d.vetro->text(), QStringLiteral("Vetro doppio chiaro"));
        if (d.esposizione)
            QCOMPARE(d.esposizione->text(), QStringLiteral("SUD"));
        QVERIFY(!d.report->isEnabled());
        QVERIFY(d.calcola->isEnabled());
        QVERIFY(d.esci->isEnabled());

        // findChildren walks the whole widget tree. Only line edits, combo boxes and buttons must
        // have an accessible name; labels and containers are passed over.
        for (QWidget *w : d.dialog->findChildren<QWidget *>()) {
            if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w) && !qobject_cast<QAbstractButton *>(w))
                continue;
            // Parts that a combo box creates for itself are reached through the box, so the name
            // on the box is enough.
            if (w->parentWidget() && qobject_cast<QComboBox *>(w->parentWidget()))
                continue;
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        }
        // Tab goes from the lists to CALCOLA, PULISCI, then SALVA ED ESCI past the disabled ones.
        QList<QWidget *> ordine;
        for (QComboBox *lista : d.liste())
            ordine << lista;
        ordine << d.calcola << d.pulisci << d.esci;
        // Compares neighbours, so the last widget has no check of its own. The parallel dialog has
        // six stops and five comparisons, the others four stops and three.
        for (int i = 0; i + 1 < ordine.size(); ++i) {
            QWidget *next = ordine.at(i)->nextInFocusChain();
            // REPORT is disabled while there is no result and has to be stepped over. The focus
            // chain is a ring, so the loop ends at the latest on the enabled widget it started
            // from.
            while (!next->isEnabled() || next->focusPolicy() == Qt::NoFocus)
                next = next->nextInFocusChain();
            QCOMPARE(next->objectName(), ordine.at(i + 1)->objectName());
        }
    }

    // A fabric's data sheet instead of the categories, for each position, at the method's limits
    // and just outside them; the glazing's Ug and g come from its row of TABVETROPARAM.
    void data_sheet_values_data() { casi_scheda::righe(m_scheda); }
    // A row ends in one of three ways: a value above 1 is refused by the field itself, a value
    // outside the method is refused by CALCOLA, or a result appears. Each kind returns after its
    // own checks, so the lines at the end run only for rows with a result.
    void data_sheet_values()
    {
        QFETCH(double, Ug);
        QFETCH(double, g);
        QFETCH(double, tau);
        QFETCH(double, rho);
        QFETCH(QString, posizione);
        QFETCH(QString, atteso);
        // Same pairs in the same order as the SQL rows below and as the glazing names in tipi. For
        // example, Ug 1.6 with g 0.63 gives index 2, so the third name is opened and the third row
        // must be used. A pair changed in one place must change in the others.
        const QList<std::pair<double, double>> vetri = {{5.7, 0.85}, {2.8, 0.75}, {1.6, 0.63}, {1.1, 0.6}};
        const qsizetype indice = vetri.indexOf(std::make_pair(Ug, g));
        // indexOf compares doubles exactly and returns -1 for a pair that is not listed. Stopping
        // here keeps a new reference row from reaching tipi.at with a bad index.
        QVERIFY(indice >= 0);
        FixtureDir dir;
        dir.writeDatabase(listeSql() + vetriSql({QStringLiteral("5.7, 0.85"), QStringLiteral("2.8, 0.75"),
                                                 QStringLiteral("1.6, 0.63"), QStringLiteral("1.1, 0.6")}));
        const QStringList tipi = liste_fixture::vetri().voci;
        ModalCatcher catcher;
        QLineEdit target;
        Dialogo d = apri(QStringLiteral("parallela"), target, tipi.at(indice), QString());
        // The data sheet fields exist only in the parallel dialog and are not in Dialogo. The
        // static_cast holds because this test opens "parallela" just above.
        auto *ui = static_cast<InfoDialog_Schermvert *>(d.dialog.get())->form();
        d.dialog->show();
        // The field guards act on leaving a field, and a hidden window gets no such focus changes,
        // so the dialog has to be on screen before typing.
        QVERIFY(QTest::qWaitForWindowExposed(d.dialog.get()));
        QVERIFY(!ui->lineEdit_tauschervert->isEnabled());
        // Clicks near the left edge, on the indicator. A radio button reacts only over its
        // indicator and text, and in a wide layout the default click point in the middle can fall
        // beyond both.
        QTest::mouseClick(ui->radioButton_schedaschervert, Qt::LeftButton, {}, QPoint(8, ui->radioButton_schedaschervert->height() / 2));
        QVERIFY(ui->lineEdit_tauschervert->isEnabled() && ui->lineEdit_roschervert->isEnabled());
        // The data sheet replaces opacity and colour, while the position is still chosen from its
        // list, as done below.
        QVERIFY(!d.opacita->isEnabled() && !d.colore->isEnabled());
        // Typed as the user types them; the guard writes two decimals on leaving the field.
        const auto scrivi = [](QLineEdit *campo, double valore) {
            // Taking the focus also makes the previous field lose it, so typing rho triggers the
            // check on tau.
            campo->setFocus();
            QTest::keyClicks(campo, QString::number(valore));
        };
        scrivi(ui->lineEdit_tauschervert, tau);
        scrivi(ui->lineEdit_roschervert, rho);
        // Moves the focus out of the rho field so that its check runs now, before the boxes are
        // counted and before CALCOLA is clicked.
        d.posizione->setFocus();
        d.posizione->setCurrentText(posizione);
        ModalCatcher::drainEvents();
        if (tau > 1 || rho > 1) {
            // The field itself refuses a value above 1.
            QCOMPARE(catcher.boxes().size(), 1);
            QCOMPARE(catcher.boxes().first().text, QStringLiteral("Il valore deve essere compreso tra 0 e 1"));
            return;
        }
        QVERIFY2(catcher.boxes().isEmpty(), qPrintable(descrivi(catcher.boxes())));
        QTest::mouseClick(d.calcola, Qt::LeftButton);
        ModalCatcher::drainEvents();
        // The atteso column holds either the result text or a keyword for a refusal. "limiti"
        // stands for the message about the range of the method; any other refusal stands for the
        // message about transmittance and reflectance.
        if (casi_scheda::rifiutato(atteso)) {
            QCOMPARE(catcher.boxes().size(), 1);
            const auto &box = catcher.boxes().first();
            QCOMPARE(box.icon, QMessageBox::Warning);
            QCOMPARE(box.title, QStringLiteral("Attenzione"));
            QVERIFY2(box.text.startsWith(atteso == QLatin1String("limiti")
                                             ? QStringLiteral("Il metodo semplificato della UNI EN ISO 52022-1 vale per")
                                             : QStringLiteral("Trasmittanza e riflettanza solare della protezione")),
                     qPrintable(box.text));
            // A refusal leaves no trace: no result and no REPORT, since nothing had been
            // calculated before it.
            QVERIFY(d.risultato->text().isEmpty());
            QVERIFY(!d.report->isEnabled());
            return;
        }
        QVERIFY2(catcher.boxes().isEmpty(), qPrintable(descrivi(catcher.boxes())));
        QCOMPARE(d.risultato->text(), atteso);
        QVERIFY(d.report->isEnabled());
        // Back to the categories: the result is thrown away.
        ui->radioButton_categorieschervert->setChecked(true);
        QVERIFY(d.risultato->text().isEmpty());
        QVERIFY(!d.report->isEnabled());
    }

    void worked_values_data() { casi_schermature::righe(); }
    // Runs complete calculations from the shared cases. Ug and g are written into the SQL with 17
    // significant digits, enough for a double to come back unchanged: 0.1 is written as
    // 0.10000000000000001. With fewer digits a result near a rounding limit could change its last
    // decimal. Colour and position apply only to the parallel dialog, exposure only to the other
    // two.
    void worked_values()
    {
        QFETCH(QString, schermo);
        QFETCH(double, Ug);
        QFETCH(double, g);
        QFETCH(QString, opacita);
        QFETCH(QString, colore);
        QFETCH(QString, posizione);
        QFETCH(QString, esposizione);
        QFETCH(QString, atteso);
        FixtureDir dir;
        // The glazing row is the third one; the other rows must not be used.
        dir.writeDatabase(listeSql()
                          + vetriSql({QStringLiteral("5.7, 0.85"), QStringLiteral("2.8, 0.75"),
                                      QStringLiteral("%1, %2").arg(Ug, 0, 'g', 17).arg(g, 0, 'g', 17),
                                      QStringLiteral("0.6, 0.5")}));
        ModalCatcher catcher;
        QLineEdit target;
        Dialogo d = apri(schermo, target, QStringLiteral("Vetro doppio chiaro con rivestimento a bassa emissività"),
                         esposizione);
        d.opacita->setCurrentText(opacita);
        if (d.colore) {
            d.colore->setCurrentText(colore);
            d.posizione->setCurrentText(posizione);
        }
        QTest::mouseClick(d.calcola, Qt::LeftButton);
        QVERIFY2(catcher.boxes().isEmpty(), qPrintable(descrivi(catcher.boxes())));
        QCOMPARE(d.risultato->text(), atteso);
        QVERIFY(d.report->isEnabled());
    }

    void glazing_text_picks_its_row_data()
    {
        QTest::addColumn<QString>("vetro");
        QTest::addColumn<QString>("atteso");
        // g 0.4, 0.8, 0.6, 0.2, then a fifth row 1.0; an opaque inclined screen keeps a quarter.
        QTest::newRow("singolo") << "Vetro singolo chiaro" << "0.10";
        // 0.8 from the second row times 0.25 gives 0.20; no other row gives the same text, so the
        // result tells which row was read.
        QTest::newRow("doppio") << "Vetro doppio chiaro" << "0.20";
        // This name begins with the whole of "Vetro doppio chiaro". A match on the beginning alone
        // would pick the second row and give 0.20 instead of 0.15.
        QTest::newRow("doppio basso emissivo") << "Vetro doppio chiaro con rivestimento a bassa emissività" << "0.15";
        QTest::newRow("triplo") << "Triplo vetro con rivestimento a bassa emissività" << "0.05";
        // An unknown name ends up at index 4, so with five rows it gives 1.0 times 0.25. With the
        // usual four rows the same index is refused, as the "unknown glazing, four rows" cases
        // show.
        QTest::newRow("other text uses the fifth row") << "Vetro speciale" << "0.25";
    }
    void glazing_text_picks_its_row()
    {
        QFETCH(QString, vetro);
        QFETCH(QString, atteso);
        FixtureDir dir;
        // The five g values differ so that each row leads to its own result: 0.10, 0.20, 0.15,
        // 0.05 and 0.25. Equal values would hide a wrong row.
        dir.writeDatabase(listeSql()
                          + vetriSql({QStringLiteral("5.7, 0.4"), QStringLiteral("2.8, 0.8"), QStringLiteral("1.1, 0.6"),
                                      QStringLiteral("0.6, 0.2"), QStringLiteral("0.5, 1.0")}));
        ModalCatcher catcher;
        QLineEdit target;
        Dialogo d = apri(QStringLiteral("inclinata"), target, vetro, QStringLiteral("SUD"));
        d.opacita->setCurrentText(QStringLiteral("Opaco"));
        QTest::mouseClick(d.calcola, Qt::LeftButton);
        QVERIFY2(catcher.boxes().isEmpty(), qPrintable(descrivi(catcher.boxes())));
        QCOMPARE(d.risultato->text(), atteso);
    }

    // Each failure is reported before a list left on "Seleziona", gives no result, and leaves a
    // result shown before, with REPORT, as it was.
    void checks_come_in_order_data()
    {
        QTest::addColumn<QString>("schermo");
        QTest::addColumn<QString>("vetro");
        QTest::addColumn<QString>("sql");       // applied to the database before CALCOLA
        QTest::addColumn<bool>("senzaFile");    // data.sqlite removed before CALCOLA
        QTest::addColumn<int>("icona");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("testo");     // the text, or its start when it ends with "…"

        const QString doppio = QStringLiteral("Vetro doppio chiaro");
        const QString vuota = QStringLiteral("DELETE FROM TABVETROPARAM;");
        const QString senzaTabella = QStringLiteral("DROP TABLE TABVETROPARAM;");
        // Damages row 4 while the glazing of the test uses row 2. The expected error shows that
        // the whole table is converted before a row is picked.
        const QString nonNumero = QStringLiteral("UPDATE TABVETROPARAM SET g = 'abc' WHERE rowid = 4;");
        const QString nullo = QStringLiteral("UPDATE TABVETROPARAM SET g = NULL WHERE rowid = 4;");
        // Leaves three rows, so the triple glazing, which belongs to the fourth, is a known name
        // without data.
        const QString treRighe = QStringLiteral("DELETE FROM TABVETROPARAM WHERE rowid = 4;");
        const int warning = QMessageBox::Warning;
        const int critical = QMessageBox::Critical;
        const int info = QMessageBox::Information;
        const QString manca = QStringLiteral("Il database 'data.sqlite' non esiste.");

        // Six rows, two for each dialog. The second of each pair has an unknown glazing as well
        // and still expects the database message, which fixes the order: the file is checked
        // before the glazing.
        for (const char *s : {"parallela", "inclinata", "orizzontale"}) {
            const QString schermo = QString::fromLatin1(s);
            const QByteArray n = QByteArray(s) + ' ';
            QTest::newRow(n + "missing database") << schermo << doppio << QString() << true << warning
                                                  << "Attenzione" << manca;
            QTest::newRow(n + "missing database, unknown glazing") << schermo << "Vetro speciale" << QString() << true
                                                                   << warning << "Attenzione" << manca;
        }
        // The parallel dialog reports an empty table as an error of its own. The other two have no
        // such message and fail later, when index 0 is found to be invalid.
        QTest::newRow("parallela empty table") << "parallela" << doppio << vuota << false << critical << "Errore Database"
                                               << "La tabella TABVETROPARAM è vuota. Nessun dato da caricare.";
        QTest::newRow("parallela query fails") << "parallela" << doppio << senzaTabella << false << critical << "Errore Query"
                                               << "Impossibile leggere i dati da TABVETROPARAM: no such table…";
        // The message quotes both values of the damaged row, so Ug '0.6' here ties this text to
        // the fourth row of kVetriNormali.
        QTest::newRow("parallela text in another row")
            << "parallela" << doppio << nonNumero << false << critical << "Errore Dati Database"
            << "Valore non numerico trovato in TABVETROPARAM:\nUg='0.6', g='abc'.\nImpossibile continuare.\n"
               "(il valore 'abc' non è un numero)";
        QTest::newRow("parallela unknown glazing") << "parallela" << "Vetro speciale" << QString() << false << warning
                                                   << "Errore Vetro"
                                                   << "Tipo di vetro non riconosciuto o dati non trovati nel database.";
        // The parallel dialog uses one message both for an unknown name and for a known name
        // without a row, so this text equals the one above.
        QTest::newRow("parallela no row for the glazing")
            << "parallela" << "Triplo vetro con rivestimento a bassa emissività" << treRighe << false << warning
            << "Errore Vetro" << "Tipo di vetro non riconosciuto o dati non trovati nel database.";
        QTest::newRow("parallela selections missing") << "parallela" << doppio << QString() << false << info
                                                      << "Attenzione" << "Mancano alcune selezioni";

        // The single glazing is used because it maps to index 0, the number quoted in the message;
        // another glazing would change the text.
        QTest::newRow("inclinata empty table") << "inclinata" << "Vetro singolo chiaro" << vuota << false << warning
                                               << "Errore Dati"
                                               << "Errore: indice 'sceltavetro' (0) non valido per i dati Gsolov recuperati.";
        QTest::newRow("inclinata query fails") << "inclinata" << doppio << senzaTabella << false << critical
                                               << "Errore Query" << "Errore durante l'esecuzione della query:\nno such table…";
        QTest::newRow("inclinata null in another row")
            << "inclinata" << doppio << nullo << false << critical << "Errore Dati"
            << "Errore nella conversione di un valore 'g' dal database.";
        // Four rows allow the indexes 0 to 3, and the unknown name gives 4, one past the end.
        QTest::newRow("inclinata unknown glazing, four rows")
            << "inclinata" << "Vetro speciale" << QString() << false << warning << "Errore Dati"
            << "Errore: indice 'sceltavetro' (4) non valido per i dati Gsolov recuperati.";
        QTest::newRow("inclinata opacity missing") << "inclinata" << doppio << QString() << false << info
                                                   << "Attenzione" << "Seleziona l'opacità della schermatura.";

        // The horizontal dialog names the glazing as well as the index, so its expected text
        // changes with the vetro column.
        QTest::newRow("orizzontale empty table")
            << "orizzontale" << "Vetro singolo chiaro" << vuota << false << warning << "Errore Dati"
            << "Tipo di vetro 'Vetro singolo chiaro' non trovato o indice (sceltavetro=0) non valido per i dati del database.";
        QTest::newRow("orizzontale query fails") << "orizzontale" << doppio << senzaTabella << false << critical
                                                 << "Errore Query" << "Errore nel recupero dati:\nno such table…";
        QTest::newRow("orizzontale text in another row")
            << "orizzontale" << doppio << nonNumero << false << critical << "Errore Dati"
            << "Errore nella conversione di un valore 'g' dal database.";
        QTest::newRow("orizzontale unknown glazing, four rows")
            << "orizzontale" << "Vetro speciale" << QString() << false << warning << "Errore Dati"
            << "Tipo di vetro 'Vetro speciale' non trovato o indice (sceltavetro=4) non valido per i dati del database.";
        QTest::newRow("orizzontale opacity missing") << "orizzontale" << doppio << QString() << false << info
                                                     << "Attenzione" << "Seleziona l'opacità della schermatura.";
    }
    // Opens the dialog on a good database and breaks it afterwards, so the lists are filled and
    // only the reading done by CALCOLA meets the damage. This works because CALCOLA reads the
    // table again instead of keeping data from the opening.
    void checks_come_in_order()
    {
        QFETCH(QString, schermo);
        QFETCH(QString, vetro);
        QFETCH(QString, sql);
        QFETCH(bool, senzaFile);
        QFETCH(int, icona);
        QFETCH(QString, titolo);
        QFETCH(QString, testo);
        FixtureDir dir;
        dir.writeDatabase(listeSql() + vetriSql(kVetriNormali));
        ModalCatcher catcher;
        QLineEdit target;
        Dialogo d = apri(schermo, target, vetro, QStringLiteral("SUD"));
        // Nothing was raised during opening, so the single box counted later must come from
        // CALCOLA.
        QVERIFY(catcher.boxes().isEmpty());
        if (!sql.isEmpty())
            dir.execute(sql);
        if (senzaFile)
            QVERIFY(QFile::remove(dir.filePath(QStringLiteral("data.sqlite"))));

        // Every list stays on "Seleziona": the failure must come first.
        QTest::mouseClick(d.calcola, Qt::LeftButton);
        QCOMPARE(catcher.boxes().size(), 1);
        const ModalCatcher::Box box = catcher.boxes().first();
        QCOMPARE(int(box.icon), icona);
        QCOMPARE(box.title, titolo);
        // A trailing ellipsis in the table means that only the beginning is compared, because the
        // rest comes from the database driver. "no such table…" thus accepts any table name after
        // it.
        if (testo.endsWith(QChar(0x2026)))
            QVERIFY2(box.text.startsWith(testo.chopped(1)), qPrintable(box.text));
        else
            QCOMPARE(box.text, testo);
        // The box must belong to this dialog, so that it opens over it and blocks it and not some
        // other window.
        QCOMPARE(box.owner, d.dialog->objectName());
        QVERIFY(d.risultato->text().isEmpty());
        QVERIFY(!d.report->isEnabled());
    }

    void failed_calculation_keeps_the_shown_result_data() { schermi(); }
    // Calculates once with good data, then drops the table and calculates again. The second run
    // must report its error before it touches the result field or REPORT, so the first result
    // stays usable. The single box counted also shows that the first run raised none.
    void failed_calculation_keeps_the_shown_result()
    {
        QFETCH(QString, schermo);
        FixtureDir dir;
        dir.writeDatabase(listeSql() + vetriSql(kVetriNormali));
        ModalCatcher catcher;
        QLineEdit target;
        Dialogo d = apri(schermo, target, QStringLiteral("Vetro doppio chiaro"), QStringLiteral("SUD"));
        scegliValido(d);
        QTest::mouseClick(d.calcola, Qt::LeftButton);
        const QString risultato = d.risultato->text();
        QVERIFY(!risultato.isEmpty());
        dir.execute(QStringLiteral("DROP TABLE TABVETROPARAM;"));
        QTest::mouseClick(d.calcola, Qt::LeftButton);
        QCOMPARE(catcher.boxes().size(), 1);
        QCOMPARE(catcher.boxes().first().title, QStringLiteral("Errore Query"));
        QCOMPARE(d.risultato->text(), risultato);
        QVERIFY(d.report->isEnabled());
    }

    void unknown_choice_gives_no_result_data()
    {
        QTest::addColumn<QString>("schermo");
        QTest::addColumn<QString>("opacita");
        QTest::addColumn<QString>("colore");
        QTest::addColumn<QString>("posizione");
        QTest::addColumn<QString>("esposizione");
        QTest::addColumn<QString>("testo");
        // In each row one choice is unknown and the others are valid, so the message can only be
        // about that choice.
        QTest::newRow("parallela opacity") << "parallela" << "Semi opaco" << "bianco" << "Esterna" << ""
                                           << "Scelta non prevista dal metodo di calcolo per l'opacità della "
                                              "schermatura: 'Semi opaco'.\nNessun risultato.";
        QTest::newRow("parallela colour") << "parallela" << "Opaco" << "verde" << "Interna" << ""
                                          << "Scelta non prevista dal metodo di calcolo per il colore della "
                                             "schermatura: 'verde'.\nNessun risultato.";
        QTest::newRow("parallela position") << "parallela" << "Opaco" << "bianco" << "Sul tetto" << ""
                                            << "Scelta non prevista dal metodo di calcolo per la posizione della "
                                               "schermatura: 'Sul tetto'.\nNessun risultato.";
        QTest::newRow("inclinata opacity") << "inclinata" << "Molto trasparente" << "" << "" << "SUD"
                                           << "Nessun fattore di riduzione definito per l'opacità 'Molto "
                                              "trasparente'.\nNessun risultato.";
        QTest::newRow("orizzontale opacity") << "orizzontale" << "Molto trasparente" << "" << "" << "SUD"
                                             << "Nessun fattore di riduzione definito per l'opacità 'Molto "
                                                "trasparente'.\nNessun risultato.";
        // Here the opacity is valid and the exposure is the value without a factor. It comes from
        // the caller, not from a list, so the user cannot correct it inside the dialog.
        QTest::newRow("orizzontale north") << "orizzontale" << "Opaco" << "" << "" << "NORD"
                                           << "Nessun fattore di riduzione definito per l'esposizione "
                                              "'NORD'.\nNessun risultato.";
    }
    void unknown_choice_gives_no_result()
    {
        QFETCH(QString, schermo);
        QFETCH(QString, opacita);
        QFETCH(QString, colore);
        QFETCH(QString, posizione);
        QFETCH(QString, esposizione);
        QFETCH(QString, testo);
        FixtureDir dir;
        dir.writeDatabase(listeSql() + vetriSql(kVetriNormali));
        ModalCatcher catcher;
        QLineEdit target;
        // A recognisable starting value, so that any unwanted write into the main window's field
        // shows up at the end.
        target.setText(QStringLiteral("0.50"));
        Dialogo d = apri(schermo, target, QStringLiteral("Vetro doppio chiaro"), esposizione);
        d.opacita->setCurrentText(opacita);
        if (d.colore) {
            d.colore->setCurrentText(colore);
            d.posizione->setCurrentText(posizione);
        }
        // setCurrentText ignores a text that is not in the list. Without this check, an entry
        // absent from the tables would leave the placeholder and the test would meet a different
        // message.
        QCOMPARE(d.opacita->currentText(), opacita);
        QTest::mouseClick(d.calcola, Qt::LeftButton);
        QCOMPARE(catcher.boxes().size(), 1);
        QCOMPARE(catcher.boxes().first().icon, QMessageBox::Warning);
        QCOMPARE(catcher.boxes().first().title, QStringLiteral("Attenzione"));
        QCOMPARE(catcher.boxes().first().text, testo);
        QVERIFY(d.risultato->text().isEmpty());
        QVERIFY(!d.report->isEnabled());
        // Nothing can be handed back either.
        QTest::mouseClick(d.esci, Qt::LeftButton);
        // Rejected is zero, which is also the value QDialog::result starts with, so the target
        // text is compared as well.
        QCOMPARE(d.dialog->result(), int(QDialog::Rejected));
        QCOMPARE(target.text(), QStringLiteral("0.50"));
    }

    void any_change_clears_the_result_data()
    {
        QTest::addColumn<QString>("schermo");
        QTest::addColumn<QString>("azione"); // a list's object name, or "PULISCI"
        QTest::newRow("parallela opacity") << "parallela" << "comboBox_opacschervert";
        QTest::newRow("parallela colour") << "parallela" << "comboBox_coloreschervert";
        QTest::newRow("parallela position") << "parallela" << "comboBox_posizioneschervert";
        QTest::newRow("parallela PULISCI") << "parallela" << "PULISCI";
        QTest::newRow("inclinata opacity") << "inclinata" << "comboBox_opacscherincl";
        QTest::newRow("inclinata PULISCI") << "inclinata" << "PULISCI";
        QTest::newRow("orizzontale opacity") << "orizzontale" << "comboBox_opacscheroriz";
        QTest::newRow("orizzontale PULISCI") << "orizzontale" << "PULISCI";
    }
    // Starts from a complete result, then either presses PULISCI or changes one list. Both must
    // remove the result and disable REPORT, so that a report cannot carry choices that differ from
    // the calculated ones.
    void any_change_clears_the_result()
    {
        QFETCH(QString, schermo);
        QFETCH(QString, azione);
        FixtureDir dir;
        dir.writeDatabase(listeSql() + vetriSql(kVetriNormali));
        ModalCatcher catcher;
        QLineEdit target;
        Dialogo d = apri(schermo, target, QStringLiteral("Vetro doppio chiaro"), QStringLiteral("SUD"));
        scegliValido(d);
        QTest::mouseClick(d.calcola, Qt::LeftButton);
        QVERIFY(!d.risultato->text().isEmpty());
        QVERIFY(d.report->isEnabled());

        if (azione == QLatin1String("PULISCI")) {
            QTest::mouseClick(d.pulisci, Qt::LeftButton);
            for (QComboBox *lista : d.liste())
                QCOMPARE(lista->currentText(), kSeleziona);
        } else {
            // The action is the object name of a list, and a null pointer means the name no longer
            // matches the form. Opacity stands on "Opaco", index 0, and moves to 1; a list
            // standing elsewhere moves to 0.
            auto *lista = d.dialog->findChild<QComboBox *>(azione);
            QVERIFY(lista);
            // Another real entry: the new choice must not keep the old result.
            lista->setCurrentIndex(lista->currentIndex() == 0 ? 1 : 0);
        }
        QVERIFY(d.risultato->text().isEmpty());
        QVERIFY(!d.report->isEnabled());
        // Clearing is silent: the user changed something on purpose and needs no message.
        QVERIFY(catcher.boxes().isEmpty());

        // A new calculation enables REPORT again once the choice is complete.
        scegliValido(d);
        QTest::mouseClick(d.calcola, Qt::LeftButton);
        QVERIFY(!d.risultato->text().isEmpty());
        QVERIFY(d.report->isEnabled());
    }

    void salva_ed_esci_hands_the_result_back_data() { schermi(); }
    // Three visits to the dialog share one target: no result, a cleared result and a valid one.
    // Each block closes its scope and so destroys its dialog before the next opens, leaving target
    // as the one thing carried over.
    void salva_ed_esci_hands_the_result_back()
    {
        QFETCH(QString, schermo);
        FixtureDir dir;
        dir.writeDatabase(listeSql() + vetriSql(kVetriNormali));
        ModalCatcher catcher;
        QLineEdit target;
        target.setText(QStringLiteral("0.50"));
        QStringList scritti;
        // Connected after the starting text is set, so that text is not recorded. textChanged
        // fires only when the text differs, hence the list holds real changes.
        connect(&target, &QLineEdit::textChanged, this, [&scritti](const QString &t) { scritti << t; });

        {
            // Without a result: rejected, the main window's field untouched.
            Dialogo d = apri(schermo, target, QStringLiteral("Vetro doppio chiaro"), QStringLiteral("SUD"));
            QTest::mouseClick(d.esci, Qt::LeftButton);
            QCOMPARE(d.dialog->result(), int(QDialog::Rejected));
            QCOMPARE(target.text(), QStringLiteral("0.50"));
            // Comparing the text alone would miss a value written and then put back; the recorded
            // list shows both steps.
            QVERIFY(scritti.isEmpty());
        }
        {
            // A result cleared by PULISCI is no result.
            Dialogo d = apri(schermo, target, QStringLiteral("Vetro doppio chiaro"), QStringLiteral("SUD"));
            scegliValido(d);
            QTest::mouseClick(d.calcola, Qt::LeftButton);
            QTest::mouseClick(d.pulisci, Qt::LeftButton);
            QTest::mouseClick(d.esci, Qt::LeftButton);
            QCOMPARE(d.dialog->result(), int(QDialog::Rejected));
            QCOMPARE(target.text(), QStringLiteral("0.50"));
        }
        {
            Dialogo d = apri(schermo, target, QStringLiteral("Vetro doppio chiaro"), QStringLiteral("SUD"));
            scegliValido(d);
            QTest::mouseClick(d.calcola, Qt::LeftButton);
            const QString risultato = d.risultato->text();
            QVERIFY(!risultato.isEmpty());
            // If the result were also "0.50", writing it would emit no textChanged and the
            // comparison with scritti below would fail for the wrong reason.
            QVERIFY(risultato != QStringLiteral("0.50"));
            QTest::mouseClick(d.esci, Qt::LeftButton);
            QCOMPARE(d.dialog->result(), int(QDialog::Accepted));
            QCOMPARE(target.text(), risultato);
            // Exactly one change over all three visits: the two rejected ones wrote nothing and
            // the accepted one wrote the result once.
            QCOMPARE(scritti, QStringList{risultato});
        }
        QVERIFY2(catcher.boxes().isEmpty(), qPrintable(descrivi(catcher.boxes())));
    }

    // REPORT writes the values the dialog shows; it neither closes the dialog nor hands anything back.
    void report_carries_the_shown_values_data() { schermi(); }
    // Saves a report through the file dialog and reads it back, comparing fixed line positions
    // with what the dialog shows. Choices other than the first entries are used, so a report that
    // wrote defaults would be noticed.
    void report_carries_the_shown_values()
    {
        QFETCH(QString, schermo);
        FixtureDir dir;
        dir.writeDatabase(listeSql() + vetriSql(kVetriNormali));
        ModalCatcher catcher;
        QLineEdit target;
        target.setText(QStringLiteral("0.50"));
        Dialogo d = apri(schermo, target, QStringLiteral("Vetro doppio chiaro"), QStringLiteral("SUD-OVEST"));
        d.opacita->setCurrentText(QStringLiteral("Trasparente medio"));
        if (d.colore) {
            d.colore->setCurrentText(QStringLiteral("scuro"));
            d.posizione->setCurrentText(QStringLiteral("Veneziana interna con alette a 45°"));
        }
        QTest::mouseClick(d.calcola, Qt::LeftButton);
        const QString risultato = d.risultato->text();
        QVERIFY(d.report->isEnabled());

        d.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.dialog.get()));
        const QString percorso = dir.filePath(QStringLiteral("dichiarazione.txt"));
        // The answer has to be in place before the click, because the click opens the file dialog
        // and the test would have no later chance to reply.
        catcher.answerFileDialog(percorso);
        QTest::mouseClick(d.report, Qt::LeftButton);
        ModalCatcher::drainEvents();
        QFile file(percorso);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList righe = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // Guards the at() calls below, which must not go past the end. Indexes count from zero, so
        // at(19) is the twentieth line of the file.
        QVERIFY(righe.size() >= 43);
        QCOMPARE(righe.at(19), QStringLiteral("Trasparente medio"));
        // The parallel report has colour and position where the others have the exposure. The
        // padding before the bar also differs: after a four-character result such as 0.20, the bar
        // stands at index 15 here and at 13 in the other two.
        if (d.colore) {
            QCOMPARE(righe.at(21), QStringLiteral("scuro"));
            QCOMPARE(righe.at(23), QStringLiteral("Veneziana interna con alette a 45°"));
            QCOMPARE(righe.at(32), risultato + QString(11, QLatin1Char(' ')) + QStringLiteral("| Vetro doppio chiaro"));
        } else {
            QCOMPARE(righe.at(17), QStringLiteral("SUD-OVEST"));
            QCOMPARE(righe.at(32), risultato + QString(9, QLatin1Char(' ')) + QStringLiteral("| Vetro doppio chiaro"));
        }
        // The one box is the confirmation of the save, so neither the calculation nor the writing
        // raised another.
        QCOMPARE(catcher.boxes().size(), 1);
        QCOMPARE(catcher.boxes().first().title, QStringLiteral("Salvataggio completato"));
        QVERIFY(d.dialog->isVisible());
        QCOMPARE(target.text(), QStringLiteral("0.50"));
        QCOMPARE(d.risultato->text(), risultato);
    }

    void missing_database_at_opening_leaves_empty_lists_data() { schermi(); }
    // Opens the dialogs without a database. They must still come up, with REPORT disabled, after
    // reporting the missing file.
    void missing_database_at_opening_leaves_empty_lists()
    {
        QFETCH(QString, schermo);
        FixtureDir dir; // no data.sqlite
        ModalCatcher catcher;
        QLineEdit target;
        Dialogo d = apri(schermo, target, QStringLiteral("Vetro doppio chiaro"), QStringLiteral("SUD"));
        // Two readings per list, each with its own message.
        QCOMPARE(catcher.boxes().size(), 2 * d.liste().size());
        for (const auto &box : catcher.boxes())
            QCOMPARE(box.text, QStringLiteral("Il database 'data.sqlite' non esiste."));
        // Not even a placeholder entry is added when the reading fails.
        for (QComboBox *lista : d.liste())
            QCOMPARE(lista->count(), 0);
        QVERIFY(!d.report->isEnabled());
    }
};

// The order matters: QApplication must exist before any widget is created, and it removes its own
// options from argc and argv before Qt Test reads the rest. qExec returns the number of failures,
// so the exit code is zero only when all tests pass.
int main(int argc, char **argv)
{
    kelvaro_init_resources();
    QApplication app(argc, argv);
    TestSchermatureDialoghi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_schermature_dialoghi.moc"
