#include "comuni/schermo.h"

#include "comuni/windowicon.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QWidget>

#include <algorithm>

namespace {

// The window manager's title bar and borders are not known before a window is mapped.
constexpr QSize kCornice(16, 48);

bool adattabile(const QWidget *finestra)
{
    return finestra->screen() && !finestra->isMaximized() && !finestra->isFullScreen();
}

QSize massimaSulloSchermo(const QWidget *finestra)
{
    return finestra->screen()->availableGeometry().size() - kCornice;
}

bool entra(QSize dimensione, QSize massima)
{
    return dimensione.width() <= massima.width() && dimensione.height() <= massima.height();
}

// Moves the window's layout, with every widget it holds, into a scroll area that becomes the
// window's only content. The widgets stay in the same window, so their tab order stays.
QScrollArea *spostaInAreaScorrevole(QWidget *finestra)
{
    QLayout *layout = finestra->layout();
    auto *contenuto = new QWidget(finestra);
    contenuto->setObjectName(QStringLiteral("contenuto_adattamento"));
    // Takes the layout away from the window, widgets and all, with the margins it had there (a
    // style may give a window's layout wider margins than a child's).
    const QMargins margini = layout->contentsMargins();
    contenuto->setLayout(layout);
    layout->setContentsMargins(margini);
    QScrollArea *area = mettiInAreaScorrevole(finestra, contenuto, QStringLiteral("scrollArea_adattamento"));
    // The window is being shown: its other children are already, and its minimum size is still
    // the one of the layout it had.
    area->show();
    finestra->layout()->activate();
    return area;
}

class AlPrimoShow final : public QObject {
public:
    explicit AlPrimoShow(QWidget *finestra) : QObject(finestra) { finestra->installEventFilter(this); }

    // Before the window is mapped, so that it appears at the size it keeps.
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Show && !static_cast<QShowEvent *>(evento)->spontaneous()) {
            auto *finestra = static_cast<QWidget *>(oggetto);
            finestra->removeEventFilter(this);
            adatta(finestra);
            deleteLater();
        }
        return false;
    }

private:
    static void adatta(QWidget *finestra)
    {
        if (!adattabile(finestra))
            return;
        const QSize necessaria = finestra->size().expandedTo(finestra->minimumSizeHint());
        const QSize massima = massimaSulloSchermo(finestra);
        if (entra(necessaria, massima))
            return;
        QLayout *layout = finestra->layout();
        const QSize minima = layout ? layout->minimumSize() : QSize();
        const QScrollArea *area = layout && !entra(minima, massima) ? spostaInAreaScorrevole(finestra) : nullptr;
        dimensionaSulloSchermo(finestra, dimensioneSulloSchermo(finestra, necessaria, minima.height(), area));
    }
};

} // namespace

QSize dimensioneSulloSchermo(const QWidget *finestra, QSize necessaria, int minima, const QScrollArea *area)
{
    if (!adattabile(finestra))
        return necessaria;
    const QSize massima = massimaSulloSchermo(finestra);
    QSize dimensione = necessaria;
    if (area && minima > massima.height())
        dimensione.rwidth() += area->verticalScrollBar()->sizeHint().width();
    return dimensione.boundedTo(massima);
}

QScrollArea *mettiInAreaScorrevole(QWidget *finestra, QWidget *contenuto, const QString &nome)
{
    auto *area = new QScrollArea(finestra);
    area->setObjectName(nome);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->setWidget(contenuto);
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget *, QWidget *ora) {
        if (ora && area->widget() && area->widget()->isAncestorOf(ora))
            area->ensureWidgetVisible(ora);
    });
    auto *layout = new QVBoxLayout(finestra);
    layout->setContentsMargins(QMargins());
    layout->addWidget(area);
    return area;
}

void dimensionaSulloSchermo(QWidget *finestra, QSize dimensione)
{
    if (adattabile(finestra) && finestra->testAttribute(Qt::WA_Moved)) {
        const QRect disponibile = finestra->screen()->availableGeometry();
        QRect posto(finestra->pos(), dimensione + kCornice);
        posto.moveRight(std::min(posto.right(), disponibile.right()));
        posto.moveBottom(std::min(posto.bottom(), disponibile.bottom()));
        posto.moveLeft(std::max(posto.left(), disponibile.left()));
        posto.moveTop(std::max(posto.top(), disponibile.top()));
        finestra->move(posto.topLeft());
    }
    finestra->resize(dimensione);
}

void adattaAlloSchermo(QWidget *finestra)
{
    new AlPrimoShow(finestra);
}

void preparaFinestra(QWidget *finestra)
{
    if (const QIcon icon = kelvaroWindowIcon(); !icon.isNull())
        finestra->setWindowIcon(icon);
    adattaAlloSchermo(finestra);
}
