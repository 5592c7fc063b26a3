// The menu bar of the main window: the project and its building (widget_progetto.cpp), the
// details of the calculation, the saving report as a document, the manual and the about box.
#include "finestra/widget.h"

#include "comuni/abilitazione.h"
#include "finestra/dettagli.h"
#include "finestra/guida.h"
#include "finestra/informazioni.h"
#include "ui_widget.h"

#include <QAction>
#include <QLayout>
#include <QMenuBar>
#include <QToolButton>

namespace {

QAction *azione(QMenu *menu, const QString &nome, const QString &testo)
{
    QAction *action = menu->addAction(testo);
    action->setObjectName(nome);
    return action;
}

} // namespace

void Widget::setup_menu()
{
    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    // Above the form's grid, which stays as it is.
    layout()->setMenuBar(bar);
    // The button Qt shows when the menus do not fit, named for a screen reader like every input.
    if (auto *altro = bar->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button")))
        altro->setAccessibleName(QStringLiteral("Altri menu"));

    QMenu *calcolo = bar->addMenu(QStringLiteral("&Calcolo"));
    calcolo->setObjectName(QStringLiteral("menu_Calcolo"));
    QAction *dettagli = azione(calcolo, QStringLiteral("action_Dettagli"), QStringLiteral("&Dettagli del calcolo…"));
    calcolo->addSeparator();
    QAction *pdf = azione(calcolo, QStringLiteral("action_EsportaPdf"), QStringLiteral("Esporta &PDF…"));
    QAction *stampa = azione(calcolo, QStringLiteral("action_Stampa"), QStringLiteral("&Stampa…"));
    stampa->setShortcut(QKeySequence::Print);
    connect(dettagli, &QAction::triggered, this, &Widget::mostra_dettagli);
    connect(pdf, &QAction::triggered, this, &Widget::esporta_pdf_risparmio);
    connect(stampa, &QAction::triggered, this, &Widget::stampa_risparmio);

    QMenu *guida = bar->addMenu(QStringLiteral("&Guida"));
    guida->setObjectName(QStringLiteral("menu_Guida"));
    QAction *manuale = azione(guida, QStringLiteral("action_Guida"), QStringLiteral("&Guida di Kelvaro"));
    manuale->setShortcut(QKeySequence::HelpContents);
    QAction *informazioni =
        azione(guida, QStringLiteral("action_Informazioni"), QStringLiteral("&Informazioni su Kelvaro"));
    connect(manuale, &QAction::triggered, this, &Widget::apri_guida);
    connect(informazioni, &QAction::triggered, this, &Widget::mostra_informazioni);

    // A result stands exactly while SALVA is enabled: its details and its document with it.
    segui_abilitazione(ui->pushButton_SALVAMAIN, [this, dettagli, pdf, stampa](bool abilitato) {
        dettagli->setEnabled(abilitato);
        pdf->setEnabled(abilitato);
        stampa->setEnabled(abilitato);
        if (!abilitato) {
            m_ultimoCalcolo.reset();
            m_databaseCalcolo.clear();
        }
    });

    setup_menu_progetto(bar);
}

void Widget::mostra_dettagli()
{
    if (!m_ultimoCalcolo)
        return;
    DialogoDettagli dialog(*m_ultimoCalcolo, m_databaseCalcolo, this);
    dialog.exec();
}

void Widget::apri_guida()
{
    if (!m_guida)
        m_guida = new FinestraGuida(this);
    m_guida->show();
    m_guida->raise();
    m_guida->activateWindow();
}

void Widget::mostra_informazioni()
{
    DialogoInformazioni dialog(this);
    dialog.exec();
}
