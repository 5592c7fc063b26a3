/*
 * Builds the manual's window around one resource browser and wires its buttons to it. The browser
 * keeps the page history and reports through a signal whether going back is possible, so the
 * window holds no navigation state of its own.
 */
#include "finestra/guida.h"

#include "comuni/browser.h"
#include "comuni/schermo.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

const QUrl kIndice(QStringLiteral("qrc:/Kelvaroguida/guida.html"));

} // namespace

// Qt::Window makes this a top-level window even with a parent, which still owns it.
FinestraGuida::FinestraGuida(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FinestraGuida"));
    setWindowTitle(QStringLiteral("Guida di Kelvaro"));

    m_browser = new BrowserRisorse(this);
    m_browser->setObjectName(QStringLiteral("textBrowser_Guida"));
    m_browser->setSource(kIndice);

    auto *indietro = new QPushButton(QStringLiteral("&Indietro"));
    indietro->setObjectName(QStringLiteral("pushButton_Indietro"));
    // No page has been visited before the first one; from here on backwardAvailable switches the
    // button.
    indietro->setEnabled(false);
    auto *indice = new QPushButton(QStringLiteral("I&ndice"));
    indice->setObjectName(QStringLiteral("pushButton_Indice"));
    auto *chiudi = new QPushButton(QStringLiteral("&Chiudi"));
    chiudi->setObjectName(QStringLiteral("pushButton_Chiudi"));
    connect(indietro, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::backwardAvailable, indietro, &QPushButton::setEnabled);
    // Loading the page is not enough to land on the contents list, so the view then moves to the
    // "indice" anchor.
    connect(indice, &QPushButton::clicked, m_browser, [this] {
        m_browser->setSource(kIndice);
        m_browser->scrollToAnchor(QStringLiteral("indice"));
    });
    connect(chiudi, &QPushButton::clicked, this, &QWidget::close);
    // A plain QWidget, unlike QDialog, does not close on Escape by itself.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QWidget::close);

    auto *riga = new QHBoxLayout;
    riga->addWidget(indietro);
    riga->addWidget(indice);
    riga->addStretch(1);
    riga->addWidget(chiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_browser, 1);
    layout->addLayout(riga);
    resize(820, 760);
    preparaFinestra(this);
}
