// The three characteristic-angle dialogs on their own: the angle from two legs, its limit, the
// boxes that stop it, the guarded legs, GUIDA, PULISCI and the fin dialog's sides.
#include "angoli/infodialog_Aggoriz.h"
#include "angoli/infodialog_Aggvert.h"
#include "angoli/infodialog_Ostruzione.h"
#include "modalcatcher.h"
#include "comuni/resources.h"
#include "ui_infodialog_Aggvert.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Object names of one dialog: the three dialogs share a shape and differ in suffixes.
struct Nomi {
    // Each field holds the objectName of a widget, to be passed to Banco::w. The initialiser in
    // nomi() fills them by position, so a change of order here must be repeated there.
    QString opposto, adiacente, angolo, calcola, pulisci, guida, esci;
};

// Builds the names from the kind of dialog: Aggoriz, Aggvert or Ostruzione. The odd spellings and
// the uneven use of underscores are part of the names in the forms and have to match them exactly.
Nomi nomi(const QString &tipo)
{
    // The CALCOLA button writes the first three letters in capitals: Aggvert becomes AGG plus
    // vert, giving pushButton_CALCOLAAngoloAGGvert. Ostruzione is used as it is.
    const QString calcola = tipo == QLatin1String("Ostruzione") ? tipo : QStringLiteral("AGG") + tipo.mid(3);
    return {"lineEdit_catetoopposto_" + tipo, "lineEdit_catetoadiacente_" + tipo, "lineEdit_angcaratteritisco_" + tipo,
            "pushButton_CALCOLAAngolo" + calcola, "pushButton_PULISCI" + tipo, "pushButton_Guida" + tipo,
            "pushButton_SALVAESCI_" + tipo};
}

// The dialog of one kind with stand-ins for the main window's angle field and element box.
struct Banco {
    // Members are destroyed in reverse order, so finestra, declared first, goes last. The dialog
    // is gone before the window and before the field and the box it was given, both of which
    // finestra owns as their parent.
    QWidget finestra;
    QLineEdit *campoMain = new QLineEdit(&finestra);
    QCheckBox *checkBox = new QCheckBox(&finestra);
    std::unique_ptr<QDialog> dialog;
    Nomi n;

    explicit Banco(const QString &tipo) : n(nomi(tipo))
    {
        // Aggoriz and Ostruzione receive the main window's field and box in their constructor. The
        // fin dialog takes just a parent and hands its result over through get_valori().
        if (tipo == QLatin1String("Aggoriz"))
            dialog = std::make_unique<InfoDialog_Aggoriz>(campoMain, checkBox, &finestra);
        else if (tipo == QLatin1String("Ostruzione"))
            dialog = std::make_unique<InfoDialog_Ostruzione>(campoMain, checkBox, &finestra);
        else {
            // Kept as its concrete type for now, because form() is needed to fill the fields and
            // cannot be reached through the QDialog pointer it is moved into at the end.
            auto fin = std::make_unique<InfoDialog_Aggvert>(&finestra);
            // A south-facing surface with the fin on its east side.
            fin->form()->lineEdit_espsupvetrataAggvert->setText(QStringLiteral("SUD"));
            // Set after the surface's exposure, since that decides which sides the box offers: EST
            // is in the list for a surface facing SUD. Without a side CALCOLA would refuse, as
            // fin_needs_a_side shows.
            fin->form()->comboBox_espAggvert->setCurrentText(QStringLiteral("EST"));
            dialog = std::move(fin);
        }
    }
    template <typename T = QLineEdit>
    T *w(const QString &name) const
    {
        // findChild gives null for an unknown name and for a widget of another type. Ending the
        // program with the name in the message is clearer than a crash on a null pointer in some
        // later line.
        T *found = dialog->findChild<T *>(name);
        if (!found)
            qFatal("missing widget %s", qPrintable(name));
        return found;
    }
    QLineEdit *opposto() const { return w(n.opposto); }
    QLineEdit *adiacente() const { return w(n.adiacente); }
    QLineEdit *angolo() const { return w(n.angolo); }
    // Sends real mouse events, so it is meant for a dialog already on show. Tests that do not show
    // the dialog call the button's own click() instead.
    void click(const QString &name) const { QTest::mouseClick(w<QPushButton>(name), Qt::LeftButton); }
    // The checks on the legs depend on focus moving between them, so the dialog has to be the
    // active window. Returns false if the window does not appear within Qt's waiting time.
    bool mostra() const
    {
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        return QTest::qWaitForWindowExposed(dialog.get());
    }
};

const QString kFuoriRange = QStringLiteral("Angolo caratteristico fuori range. Controlla l'inserimento dei cateti");

} // namespace

class TestAngoloDialoghi final : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other tests. The C locale fixes the decimal point, so that the typed
    // and expected numbers do not depend on the language settings of the machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Pairs around each limit show that the comparison uses the full angle and not the two
    // decimals on display. 173.20/100 gives about 59.9993 and is shown as 60.00; 173.21/100 gives
    // about 60.0007, which would also round to 60.00, and is refused.
    void angle_from_typed_legs_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("h");
        QTest::addColumn<QString>("d");
        QTest::addColumn<QString>("angolo"); // empty: refused above the limit
        QTest::newRow("overhang 1/1") << "Aggoriz" << "1" << "1" << "45.00";
        QTest::newRow("fin 1/1") << "Aggvert" << "1" << "1" << "45.00";
        // The same legs pass in the other two dialogs: 45 degrees is within their limit of 60 and
        // above the 40 of the obstruction.
        QTest::newRow("obstruction 1/1 refused") << "Ostruzione" << "1" << "1" << "";
        QTest::newRow("overhang 3/4") << "Aggoriz" << "3" << "4" << "36.87";
        QTest::newRow("fin 3/4") << "Aggvert" << "3" << "4" << "36.87";
        QTest::newRow("obstruction 3/4") << "Ostruzione" << "3" << "4" << "36.87";
        QTest::newRow("overhang 173.20/100 just below 60") << "Aggoriz" << "173.20" << "100" << "60.00";
        QTest::newRow("overhang 173.21/100 just above 60") << "Aggoriz" << "173.21" << "100" << "";
        QTest::newRow("fin 173.21/100 just above 60") << "Aggvert" << "173.21" << "100" << "";
        // A very flat angle: the arctangent of 1/900 is about 0.0637 degrees, shown as 0.06. The
        // long leg must get through the check on the adjacent side.
        QTest::newRow("fin adjacent leg up to 900") << "Aggvert" << "1" << "900" << "0.06";
        // The obstruction's limit of 40 degrees has a tangent of about 0.8390996. 0.8390 is just
        // below it and is shown as 40.00, while 0.8391 is above it by less than a millionth and is
        // still refused.
        QTest::newRow("obstruction 83.90/100 just below 40") << "Ostruzione" << "83.90" << "100" << "40.00";
        QTest::newRow("obstruction 83.91/100 just above 40") << "Ostruzione" << "83.91" << "100" << "";
    }
    void angle_from_typed_legs()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, h);
        QFETCH(QString, d);
        QFETCH(QString, angolo);
        Banco banco(tipo);
        QVERIFY(banco.mostra());
        // In place before the first key is pressed, so a box raised by the checks on the legs
        // would be counted along with the one from CALCOLA.
        ModalCatcher catcher;

        banco.opposto()->setFocus();
        QTest::keyClicks(banco.opposto(), h);
        // Leaving with Tab runs the opposite leg's own check and passes the focus on, as it
        // happens for a user filling in the form.
        QTest::keyClick(banco.opposto(), Qt::Key_Tab);
        QTest::keyClicks(banco.adiacente(), d);
        banco.click(banco.n.calcola);
        ModalCatcher::drainEvents();

        QCOMPARE(banco.angolo()->text(), angolo);
        if (angolo.isEmpty()) {
            // The count comes first because first() must not be called on an empty list. It also
            // shows that one refusal opens one box and not two.
            QCOMPARE(catcher.boxes().size(), 1);
            QCOMPARE(catcher.boxes().first().icon, QMessageBox::Warning);
            QCOMPARE(catcher.boxes().first().title, QStringLiteral("Attenzione"));
            QCOMPARE(catcher.boxes().first().text, kFuoriRange);
            // An angle above the limit empties both legs, unlike the refusals in calcola_refusals,
            // which leave them as they were written.
            QVERIFY(banco.opposto()->text().isEmpty());
            QVERIFY(banco.adiacente()->text().isEmpty());
        } else {
            QVERIFY(catcher.boxes().isEmpty());
        }
        // The dialog keeps the angle to itself until SALVA ED ESCI.
        QVERIFY(banco.campoMain->text().isEmpty());
    }

    // Each row has one cause for refusal. A lone point or minus sign is not empty yet is no
    // number, and an adjacent leg of zero would be a division by zero; 0 and 0.00 must be treated
    // alike.
    void calcola_refusals_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("h");
        QTest::addColumn<QString>("d");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("overhang, adjacent leg empty")
            << "Aggoriz" << "1.00" << "" << "Attenzione" << "Mancano degli inserimenti. Compila tutti i campi";
        QTest::newRow("obstruction, both legs empty")
            << "Ostruzione" << "" << "" << "Attenzione" << "Mancano degli inserimenti. Compila tutti i campi";
        QTest::newRow("fin, opposite leg empty")
            << "Aggvert" << "" << "2.00" << "Attenzione" << "Mancano degli inserimenti. Compila tutti i campi";
        QTest::newRow("overhang, not a number")
            << "Aggoriz" << "." << "1.00" << "Errore di Formato" << "Inserire solo valori numerici validi.";
        QTest::newRow("fin, not a number")
            << "Aggvert" << "1.00" << "-" << "Errore di Formato" << "Inserire solo valori numerici validi.";
        QTest::newRow("overhang, adjacent zero")
            << "Aggoriz" << "1.00" << "0" << "Errore di Calcolo" << "Il cateto adiacente non può essere zero.";
        QTest::newRow("obstruction, adjacent zero")
            << "Ostruzione" << "1.00" << "0.00" << "Errore di Calcolo" << "Il cateto adiacente non può essere zero.";
    }
    void calcola_refusals()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, h);
        QFETCH(QString, d);
        QFETCH(QString, title);
        QFETCH(QString, text);
        Banco banco(tipo);
        // Written without ever focusing the legs, so their own checks do not step in.
        banco.opposto()->setText(h);
        // setText does not pass through a validator or an input mask's key handling the way typing
        // does, so texts such as a lone minus sign reach CALCOLA.
        banco.adiacente()->setText(d);
        ModalCatcher catcher;
        // click is a slot, so it can be invoked by name, and within one thread the call runs at
        // once. No mouse event is involved and the focus stays where it was.
        QMetaObject::invokeMethod(banco.w<QPushButton>(banco.n.calcola), "click");
        ModalCatcher::drainEvents();

        QCOMPARE(catcher.boxes().size(), 1);
        QCOMPARE(catcher.boxes().first().icon, QMessageBox::Warning);
        QCOMPARE(catcher.boxes().first().title, title);
        QCOMPARE(catcher.boxes().first().text, text);
        // The legs must keep exactly what was written, so that the user can correct the entry and
        // need not start again.
        QCOMPARE(banco.opposto()->text(), h);
        QCOMPARE(banco.adiacente()->text(), d);
        QVERIFY(banco.angolo()->text().isEmpty());
    }

    void fin_needs_a_side()
    {
        Banco banco(QStringLiteral("Aggvert"));
        // Undoes the side chosen by Banco's constructor. The legs alone would give a valid 45
        // degrees, which leaves the missing side as the only reason to refuse.
        banco.w<QComboBox>(QStringLiteral("comboBox_espAggvert"))->setCurrentText(QStringLiteral("Seleziona"));
        banco.opposto()->setText(QStringLiteral("1.00"));
        banco.adiacente()->setText(QStringLiteral("1.00"));
        ModalCatcher catcher;
        banco.w<QPushButton>(banco.n.calcola)->click();
        ModalCatcher::drainEvents();
        QCOMPARE(catcher.boxes().size(), 1);
        QCOMPARE(catcher.boxes().first().title, QStringLiteral("Attenzione"));
        QCOMPARE(catcher.boxes().first().text, QStringLiteral("Devi selezionare l'esposizione dell'aggetto verticale."));
        QVERIFY(banco.angolo()->text().isEmpty());
        // The legs survive this refusal, so choosing a side and pressing CALCOLA again is enough.
        QCOMPARE(banco.opposto()->text(), QStringLiteral("1.00"));
    }

    // The two expected texts separate two steps. A comma becomes a point while typing, and two
    // decimals are added on leaving: ",5" is first ".5" and then "0.50". An entry that is refused
    // on leaving ends up empty, with a box to explain it.
    void legs_are_guarded_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("adiacente");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("whileTyping");
        QTest::addColumn<QString>("afterLeaving");
        QTest::addColumn<QString>("box"); // empty: none
        QTest::newRow("overhang opposite comma") << "Aggoriz" << false << "2,5" << "2.5" << "2.50" << "";
        QTest::newRow("overhang adjacent 150") << "Aggoriz" << true << "150" << "150" << "150.00" << "";
        QTest::newRow("overhang opposite 0") << "Aggoriz" << false << "0" << "0" << ""
                                             << "Il valore deve essere maggiore di 0";
        QTest::newRow("fin adjacent comma") << "Aggvert" << true << "7,25" << "7.25" << "7.25" << "";
        QTest::newRow("fin opposite lone point") << "Aggvert" << false << "." << "." << ""
                                                 << "Inserisci solo numeri decimali.";
        QTest::newRow("obstruction opposite comma") << "Ostruzione" << false << ",5" << ".5" << "0.50" << "";
        QTest::newRow("obstruction adjacent 0.00") << "Ostruzione" << true << "0.00" << "0.00" << ""
                                                   << "Il valore deve essere maggiore di 0";
        // Above the check's 1000 the value is typed whole and refused with the leg's message.
        QTest::newRow("overhang opposite 1000 accepted") << "Aggoriz" << false << "1000" << "1000" << "1000.00" << "";
        QTest::newRow("fin adjacent 1500 refused") << "Aggvert" << true << "1500" << "1500" << ""
                                                   << "Il valore deve essere maggiore di 0";
    }
    void legs_are_guarded()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, adiacente);
        QFETCH(QString, typed);
        QFETCH(QString, whileTyping);
        QFETCH(QString, afterLeaving);
        QFETCH(QString, box);
        Banco banco(tipo);
        QVERIFY(banco.mostra());
        // The row says which leg is tested; the other one serves as the place to move the focus
        // to.
        QLineEdit *campo = adiacente ? banco.adiacente() : banco.opposto();
        QLineEdit *altro = adiacente ? banco.opposto() : banco.adiacente();
        // An angle on show, to see every edit and every check throw it away.
        banco.angolo()->setText(QStringLiteral("12.34"));
        campo->setFocus();
        // Sent one key at a time, so the field reacts to each character as it would for a user.
        QTest::keyClicks(campo, typed);
        QCOMPARE(campo->text(), whileTyping);
        QVERIFY(banco.angolo()->text().isEmpty());

        // Typing has already emptied the angle, so it is written again. Otherwise the check after
        // leaving could not tell whether that step empties it too.
        banco.angolo()->setText(QStringLiteral("12.34"));
        ModalCatcher catcher;
        // Moving the focus to the other leg takes it away from the tested one, which sets off the
        // check made on leaving.
        altro->setFocus();
        ModalCatcher::drainEvents();
        QCOMPARE(campo->text(), afterLeaving);
        QVERIFY(banco.angolo()->text().isEmpty());
        // With no box expected, the list must be empty: a corrected comma or added decimals are
        // not worth a warning.
        if (box.isEmpty()) {
            QVERIFY(catcher.boxes().isEmpty());
        } else {
            QCOMPARE(catcher.boxes().size(), 1);
            QCOMPARE(catcher.boxes().first().title, QStringLiteral("Errore di inserimento"));
            QCOMPARE(catcher.boxes().first().text, box);
        }
    }

    void leaving_a_leg_unchanged_still_empties_the_angle()
    {
        Banco banco(QStringLiteral("Ostruzione"));
        QVERIFY(banco.mostra());
        banco.opposto()->setText(QStringLiteral("3.00"));
        banco.adiacente()->setText(QStringLiteral("4.00"));
        // The angle comes from CALCOLA this time and not from setText: 3 over 4 gives 36.87,
        // within the obstruction's 40.
        banco.w<QPushButton>(banco.n.calcola)->click();
        QCOMPARE(banco.angolo()->text(), QStringLiteral("36.87"));
        // Enters the leg and leaves it again without a key pressed. The text stays 4.00, so it is
        // the leaving itself, and not a change of text, that empties the angle.
        banco.adiacente()->setFocus();
        banco.opposto()->setFocus();
        QCOMPARE(banco.adiacente()->text(), QStringLiteral("4.00"));
        QVERIFY(banco.angolo()->text().isEmpty());
    }

    // One row for each dialog. guida_shows_the_note_data uses this table as well, so a change here
    // affects both tests.
    void pulisci_empties_legs_and_angle_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::newRow("overhang") << "Aggoriz";
        QTest::newRow("fin") << "Aggvert";
        QTest::newRow("obstruction") << "Ostruzione";
    }
    void pulisci_empties_legs_and_angle()
    {
        QFETCH(QString, tipo);
        Banco banco(tipo);
        // The dialog is not shown in this test. Texts set from code and click() work without a
        // visible window or focus.
        banco.opposto()->setText(QStringLiteral("3.00"));
        banco.adiacente()->setText(QStringLiteral("4.00"));
        banco.w<QPushButton>(banco.n.calcola)->click();
        // Makes sure that there is an angle to remove; without it the check for an empty field
        // after PULISCI would pass even if the button did nothing.
        QCOMPARE(banco.angolo()->text(), QStringLiteral("36.87"));
        banco.w<QPushButton>(banco.n.pulisci)->click();
        QVERIFY(banco.opposto()->text().isEmpty());
        QVERIFY(banco.adiacente()->text().isEmpty());
        QVERIFY(banco.angolo()->text().isEmpty());
        // The fin dialog has one more input, its side, and PULISCI must put that back too. Banco
        // had set it to EST.
        if (tipo == QLatin1String("Aggvert"))
            QCOMPARE(banco.w<QComboBox>(QStringLiteral("comboBox_espAggvert"))->currentText(), QStringLiteral("Seleziona"));
    }

    // Qt Test looks for a function with the test's name plus _data, so this one passes the call on
    // to the table already written for PULISCI.
    void guida_shows_the_note_data() { pulisci_empties_legs_and_angle_data(); }
    void guida_shows_the_note()
    {
        QFETCH(QString, tipo);
        Banco banco(tipo);
        ModalCatcher catcher;
        banco.w<QPushButton>(banco.n.guida)->click();
        ModalCatcher::drainEvents();
        QCOMPARE(catcher.boxes().size(), 1);
        const auto box = catcher.boxes().first();
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.title, QStringLiteral("Nota"));
        // Only the beginning and the end of the long note are compared; the part between them is
        // checked just through the number of its line breaks.
        QVERIFY(box.text.startsWith(QStringLiteral(
            "Il calcolo degli angoli caratterizzanti le ombreggiature per i componenti vetrati e si effettua secondo "
            "la seguente procedura:\nConsiderare la superficie esterna degli elementi comprensiva di telaio;\n"
            "·Trovare il baricentro di tale superficie e da esso determinare la distanza (d) e la profondità (h) "
            "dell’aggetto, fermandosi all’intradosso dell’aggetto stesso;\n·Analogamente")));
        QVERIFY(box.text.endsWith(QStringLiteral(
            "finestrato.\nIn caso di presenza di più aggetti od ostruzioni della stessa tipologia, si considera solo "
            "quello che determina l’angolo maggiore o comunque quello che per esposizione incide maggiormente.")));
        // Three line breaks belong to the beginning compared above and one to the end, so a total
        // of four means that the middle part has none.
        QCOMPARE(box.text.count(QLatin1Char('\n')), 4);
    }

    void form_texts_and_sizes_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("pictureMax");
        QTest::newRow("overhang") << "Aggoriz" << "Aggetto orizzontale"
                                  << "Aggetto orizzontale (l'angolo caratteristico deve essere compreso tra 0 e 60°)"
                                  << "label_imagesaggetto" << QSize(589, 643) << QSize(200, 200);
        QTest::newRow("fin") << "Aggvert" << "Aggetto verticale"
                             << "Aggetto verticale (l'angolo caratteristico deve essere compreso tra 0 e 60°)"
                             << "label_imagesaggetto" << QSize(614, 691) << QSize(250, 200);
        QTest::newRow("obstruction") << "Ostruzione" << "Ostruzione"
                                     << "Ostruzione (l'angolo caratteristico deve essere compreso tra 0 e 40°)"
                                     << "label_imagesostruzione" << QSize(589, 643) << QSize(250, 250);
    }
    void form_texts_and_sizes()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, title);
        QFETCH(QString, heading);
        QFETCH(QString, picture);
        QFETCH(QSize, size);
        QFETCH(QSize, pictureMax);
        Banco banco(tipo);
        // A null pixmap means that the picture was not found in the resources; the label would
        // then simply stay blank on screen.
        QVERIFY(!banco.w<QLabel>(picture)->pixmap().isNull());
        QCOMPARE(banco.w<QLabel>(picture)->maximumSize(), pictureMax);
        // The loop names the button in its failure message, since all four are tested on the same
        // line.
        for (const QString &button : {banco.n.calcola, banco.n.pulisci, banco.n.guida, banco.n.esci})
            QVERIFY2(!banco.w<QPushButton>(button)->icon().isNull(), qPrintable(button));
        QCOMPARE(banco.dialog->windowTitle(), title);
        // The dialog has not been shown, so this is the size the dialog gives itself, before a
        // window manager can alter it.
        QCOMPARE(banco.dialog->size(), size);
        QCOMPARE(banco.w<QLabel>(QStringLiteral("label_titolo"))->text(), heading);
        QCOMPARE(banco.w<QLabel>(QStringLiteral("label_angolocaratteristicoAggvert"))->text(),
                 QStringLiteral("angolo caratteristico"));
        QCOMPARE(banco.w<QLabel>(picture)->toolTip(),
                 QStringLiteral("Ricorda di valutare i cateti <br>dal baricentro della superficie vetrata."));
        QCOMPARE(banco.w<QPushButton>(banco.n.calcola)->text(), QStringLiteral("CALCOLA"));
        QCOMPARE(banco.w<QPushButton>(banco.n.pulisci)->text(), QStringLiteral("PULISCI"));
        QCOMPARE(banco.w<QPushButton>(banco.n.guida)->text(), QStringLiteral("GUIDA"));
        QCOMPARE(banco.w<QPushButton>(banco.n.esci)->text(), QStringLiteral("SALVA ED ESCI"));
        // The angle is a result and not an input, so the user cannot type in it. Tests can still
        // write it, because setText works on a disabled field.
        QVERIFY(!banco.angolo()->isEnabled());
        QVERIFY(banco.opposto()->isEnabled() && banco.adiacente()->isEnabled());
        QVERIFY(!banco.opposto()->accessibleName().isEmpty());
        QVERIFY(!banco.adiacente()->accessibleName().isEmpty());
        QVERIFY(banco.w<QPushButton>(banco.n.calcola)->accessibleName() != banco.w<QPushButton>(banco.n.pulisci)->accessibleName());
        // Tab goes from leg to leg, then to CALCOLA.
        const auto nextTab = [](QWidget *from) {
            QWidget *next = from->nextInFocusChain();
            // Skips widgets that do not take focus by Tab or are disabled, as the angle field is.
            // The chain is circular, so coming back to the start ends the search when nothing else
            // qualifies.
            while (next != from && (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled()))
                next = next->nextInFocusChain();
            return next;
        };
        QCOMPARE(nextTab(banco.opposto()), banco.adiacente());
        QCOMPARE(nextTab(banco.adiacente()), banco.w<QPushButton>(banco.n.calcola));
    }

    // The sides offered are the two directions at right angles to the surface: NORD-EST and
    // SUD-OVEST for SUD-EST, for example. NORD and P-ORIZZONTALE offer no side, just the
    // placeholder.
    void fin_sides_follow_the_surface_data()
    {
        QTest::addColumn<QString>("esposizione");
        QTest::addColumn<QStringList>("lati");
        QTest::newRow("SUD") << "SUD" << QStringList{"EST", "OVEST", "Seleziona"};
        QTest::newRow("EST") << "EST" << QStringList{"NORD", "SUD", "Seleziona"};
        QTest::newRow("OVEST") << "OVEST" << QStringList{"NORD", "SUD", "Seleziona"};
        QTest::newRow("SUD-EST") << "SUD-EST" << QStringList{"NORD-EST", "SUD-OVEST", "Seleziona"};
        QTest::newRow("SUD-OVEST") << "SUD-OVEST" << QStringList{"NORD-OVEST", "SUD-EST", "Seleziona"};
        QTest::newRow("NORD") << "NORD" << QStringList{"Seleziona"};
        QTest::newRow("P-ORIZZONTALE") << "P-ORIZZONTALE" << QStringList{"Seleziona"};
    }
    void fin_sides_follow_the_surface()
    {
        QFETCH(QString, esposizione);
        QFETCH(QStringList, lati);
        InfoDialog_Aggvert dialog;
        auto *combo = dialog.form()->comboBox_espAggvert;
        // An earlier exposure first, to see its sides replaced.
        dialog.form()->lineEdit_espsupvetrataAggvert->setText(esposizione == QLatin1String("SUD-EST")
                                                                  ? QStringLiteral("SUD")
                                                                  : QStringLiteral("SUD-EST"));
        // Picks a real side from the earlier list, such as NORD-EST. Otherwise the box might
        // already stand on Seleziona and the check on the current text below would show nothing.
        combo->setCurrentIndex(0);
        // The earlier exposure differs from this one in every row. A line edit reports a change
        // just when its text really changes, so writing the same text twice would not rebuild the
        // list.
        dialog.form()->lineEdit_espsupvetrataAggvert->setText(esposizione);
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown.append(combo->itemText(i));
        // Compares the whole list in order, so sides left over from the earlier exposure, or a
        // placeholder that is not last, would be noticed.
        QCOMPARE(shown, lati);
        QCOMPARE(combo->currentText(), QStringLiteral("Seleziona"));
        QVERIFY(!dialog.form()->lineEdit_espsupvetrataAggvert->isEnabled());
    }

    void fin_side_change_empties_the_angle_and_exit_needs_both()
    {
        InfoDialog_Aggvert dialog;
        auto *ui = dialog.form();
        ui->lineEdit_espsupvetrataAggvert->setText(QStringLiteral("SUD-OVEST"));
        ui->comboBox_espAggvert->setCurrentText(QStringLiteral("NORD-OVEST"));
        ui->lineEdit_catetoopposto_Aggvert->setText(QStringLiteral("1.00"));
        ui->lineEdit_catetoadiacente_Aggvert->setText(QStringLiteral("2.00"));
        ui->pushButton_CALCOLAAngoloAGGvert->click();
        // 1 over 2 gives 26.565 degrees, shown as 26.57. The legs stay filled for the rest of the
        // test, which is why CALCOLA can be pressed again later without typing.
        QCOMPARE(ui->lineEdit_angcaratteritisco_Aggvert->text(), QStringLiteral("26.57"));
        QCOMPARE(dialog.get_valori(), std::make_pair(QStringLiteral("NORD-OVEST"), QStringLiteral("26.57")));

        // An angle belongs to the side it was calculated for, so choosing another valid side must
        // throw it away.
        ui->comboBox_espAggvert->setCurrentText(QStringLiteral("SUD-EST"));
        QVERIFY(ui->lineEdit_angcaratteritisco_Aggvert->text().isEmpty());

        // No angle: SALVA ED ESCI cancels.
        dialog.open();
        ui->pushButton_SALVAESCI_Aggvert->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Rejected has the value 0, which is also the result of a dialog not yet closed. The
        // result alone would not prove anything; that the dialog is hidden shows that the button
        // really closed it.
        QVERIFY(!dialog.isVisible());

        // An angle but the side back on Seleziona: still cancelled.
        ui->pushButton_CALCOLAAngoloAGGvert->click();
        QCOMPARE(ui->lineEdit_angcaratteritisco_Aggvert->text(), QStringLiteral("26.57"));
        {
            // Changing the side normally empties the angle. With the signals blocked the dialog
            // keeps both an angle and the placeholder, the state this step needs. The braces end
            // the blocking before the next change of side.
            const QSignalBlocker keep(ui->comboBox_espAggvert);
            ui->comboBox_espAggvert->setCurrentText(QStringLiteral("Seleziona"));
        }
        // open() returns at once, unlike exec(), so the test can press the button on the next
        // line. It is called again each time because the exit before has closed the dialog.
        dialog.open();
        ui->pushButton_SALVAESCI_Aggvert->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        // This change sends its signal again and empties the angle, so CALCOLA must be pressed
        // once more before leaving. With a side and an angle both present, the exit is accepted.
        ui->comboBox_espAggvert->setCurrentText(QStringLiteral("SUD-EST"));
        ui->pushButton_CALCOLAAngoloAGGvert->click();
        dialog.open();
        ui->pushButton_SALVAESCI_Aggvert->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.get_valori(), std::make_pair(QStringLiteral("SUD-EST"), QStringLiteral("26.57")));
    }
};

int main(int argc, char **argv)
{
    // Called before any dialog is built, because form_texts_and_sizes expects their pictures and
    // icons to be loaded.
    kelvaro_init_resources();
    // Widgets need a QApplication, and it must exist before the first of them. It is declared
    // before the test object and therefore outlives it.
    QApplication app(argc, argv);
    TestAngoloDialoghi test;
    // Returns the number of failed tests, which becomes the exit code: zero means that all of them
    // passed.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_angolo_dialoghi.moc"
