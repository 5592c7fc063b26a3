// Qt's own texts in the program's windows, in Italian: the file dialog of SALVA and its question
// before replacing a file, a field's context menu, the reason of a failed save.
#include "comuni/resources.h"
#include "comuni/traduzioni.h"
#include "finestra/widget.h"
#include "fixture.h"
#include "modalcatcher.h"
#include "form_support.h"
#include "ui_widget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// What a user reads in SALVA's file dialog and in the question it asks before replacing a file.
struct Letto {
    // Kept sorted, as are both button lists, so the comparisons don't depend on the order of the
    // child widgets.
    QStringList etichette; // the dialog's labels
    QStringList pulsanti;  // the dialog's buttons
    // Also serves as a state flag: while it is empty, the question has not been read yet.
    QString domanda;       // the question before replacing
    QStringList risposte;  // its buttons
};

// Returns the visible buttons that sit directly in a button box, which leaves out the file
// dialog's tool buttons. Mnemonic marks are kept and take part in the sorting: "&Salva" comes
// before "Annulla" because the ampersand sorts ahead of letters.
QStringList testiDeiPulsanti(const QWidget *dove)
{
    QStringList testi;
    for (const QAbstractButton *button : dove->findChildren<QAbstractButton *>())
        if (qobject_cast<const QDialogButtonBox *>(button->parentWidget()) && button->isVisible())
            testi << button->text();
    testi.sort();
    return testi;
}

} // namespace

// The translations are loaded once in initTestCase and serve all the tests here, which build their
// windows afterwards.
class TestTraduzioni final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The default locale is C, so the Italian expected below cannot come from an Italian
        // default locale.
        QLocale::setDefault(QLocale::c());
        // As the program does at start.
        QVERIFY2(traduzioni::caricaTraduzioniQt(), "Qt's Italian translations (qt6-translations-l10n) are missing");
    }

    void save_dialog_and_its_question_are_italian()
    {
        FixtureDir dir;
        dir.writeDatabase(form_test::listsSql());
        QTemporaryDir out;
        const QString esistente = out.filePath(QStringLiteral("report.txt"));
        {
            // The inner scope closes the file, and so flushes it, before the dialog is given its
            // path. The content is compared again at the end to show that nothing was written over
            // it.
            QFile file(esistente);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("report di ieri\n");
        }
        Widget window;
        Ui::Widget *ui = window.form();
        form_test::showResult(ui);
        QVERIFY(form_test::showAndActivate(window));

        // The file dialog is read and given the existing file; the question is read and answered
        // No; then the dialog is closed.
        Letto letto;
        // The click on SALVA doesn't return until the file dialog closes, so the dialogs are
        // handled from this timer, which fires inside their event loops. Its ticks go through
        // three states: file dialog first seen, question shown, file dialog active again after the
        // answer.
        QTimer poll;
        poll.setInterval(10);
        // Marks the file dialog as already read, so later ticks don't read it twice, and becomes
        // null by itself if the dialog is destroyed.
        QPointer<QFileDialog> dialogo;
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *fileDialog = qobject_cast<QFileDialog *>(modal); fileDialog && !dialogo) {
                dialogo = fileDialog;
                for (const QLabel *label : fileDialog->findChildren<QLabel *>())
                    if (label->isVisible() && !label->text().isEmpty())
                        letto.etichette << label->text();
                letto.etichette.sort();
                letto.pulsanti = testiDeiPulsanti(fileDialog);
                // fileNameEdit is the inner name field of Qt's own widget-based file dialog. A
                // full path makes the dialog's current folder irrelevant.
                fileDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(esistente);
                // Accepting opens the question in a nested event loop, so it is put off until this
                // slot has returned and the poll can fire again to answer it. The cast is needed
                // because accept is protected in QFileDialog but public in QDialog; being virtual,
                // the file dialog's version still runs.
                QTimer::singleShot(0, fileDialog, [fileDialog] { static_cast<QDialog *>(fileDialog)->accept(); });
            } else if (auto *box = qobject_cast<QMessageBox *>(modal); box && letto.domanda.isEmpty()) {
                letto.domanda = box->text();
                letto.risposte = testiDeiPulsanti(box);
                // The click is deferred too, so the box closes only after this slot has finished
                // with it.
                QTimer::singleShot(0, box, [box] { box->button(QMessageBox::No)->click(); });
            } else if (modal && modal == dialogo && !letto.domanda.isEmpty()) {
                // After No the file dialog stays open; without this the click on SALVA would never
                // return.
                dialogo->reject();
            }
        });
        poll.start();
        QTest::mouseClick(ui->pushButton_SALVAMAIN, Qt::LeftButton);
        poll.stop();

        // Sorted order, not the order on screen.
        QCOMPARE(letto.etichette, (QStringList{QStringLiteral("&Nome del file:"), QStringLiteral("Cerca in:"),
                                               QStringLiteral("File di tipo:")}));
        QCOMPARE(letto.pulsanti, (QStringList{QStringLiteral("&Salva"), QStringLiteral("Annulla")}));
        QCOMPARE(letto.domanda, QStringLiteral("report.txt esiste già.\nVuoi sostituirlo?"));
        QCOMPARE(letto.risposte, (QStringList{QStringLiteral("&No"), QStringLiteral("&Sì")}));
        // Answered No: the earlier report stays.
        QFile file(esistente);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("report di ieri\n"));
    }

    void field_context_menu_is_italian()
    {
        FixtureDir dir;
        dir.writeDatabase(form_test::listsSql());
        Widget window;
        Ui::Widget *ui = window.form();
        QVERIFY(form_test::showAndActivate(window));
        QLineEdit *campo = ui->lineEdit_EER;
        campo->setFocus(Qt::MouseFocusReason);
        QContextMenuEvent evento(QContextMenuEvent::Mouse, campo->rect().center(),
                                 campo->mapToGlobal(campo->rect().center()));
        // sendEvent is synchronous and the field pops its menu up without waiting for a choice, so
        // the menu is already the active popup on the next line.
        QApplication::sendEvent(campo, &evento);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QStringList voci;
        for (const QAction *azione : menu->actions())
            if (!azione->isSeparator())
                voci << azione->text();
        // The texts have been copied by now, and closing before the comparison keeps a failed
        // check from leaving the popup open.
        menu->close();
        // Here the order is the menu's own. The part after the tab is the shortcut shown beside
        // the entry; Elimina has none.
        QCOMPARE(voci, (QStringList{QStringLiteral("Ann&ulla\tCtrl+Z"), QStringLiteral("&Rifai\tCtrl+Y"),
                                    QStringLiteral("&Taglia\tCtrl+X"), QStringLiteral("&Copia\tCtrl+C"),
                                    QStringLiteral("&Incolla\tCtrl+V"), QStringLiteral("Elimina"),
                                    QStringLiteral("Seleziona tutto\tCtrl+A")}));
    }

    // The reason Qt gives for a failed save reaches the box in Italian.
    void failed_save_gives_its_reason_in_italian()
    {
        FixtureDir dir;
        dir.writeDatabase(form_test::listsSql());
        QTemporaryDir out;
        Widget window;
        Ui::Widget *ui = window.form();
        form_test::showResult(ui);
        ModalCatcher catcher;
        // The folder in this path is never created inside the temporary directory, so opening the
        // report for writing fails with the system's missing file or folder error.
        catcher.answerFileDialog(out.filePath(QStringLiteral("cartella tolta/report.txt")));
        QTest::mouseClick(ui->pushButton_SALVAMAIN, Qt::LeftButton);
        ModalCatcher::drainEvents();
        QCOMPARE(catcher.boxes().size(), 1);
        QCOMPARE(
            catcher.boxes().constFirst().text,
            QStringLiteral("Si è verificato un errore durante il salvataggio del file:\nFile o cartella non trovati"));
        // Calls the lookup directly, with one description that has a translation and one that
        // comes back unchanged.
        QCOMPARE(traduzioni::erroreDiSistema(QStringLiteral("Permission denied")), QStringLiteral("Permesso negato"));
        // A description Qt's translations do not have stays as the system gave it.
        QCOMPARE(traduzioni::erroreDiSistema(QStringLiteral("Read-only file system")),
                 QStringLiteral("Read-only file system"));
    }
};

int main(int argc, char **argv)
{
    kelvaro_init_resources();
    // The application has to exist before qExec, since initTestCase loads the translations into it
    // and the tests create widgets.
    QApplication app(argc, argv);
    TestTraduzioni test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_traduzioni.moc"
