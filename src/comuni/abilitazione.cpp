/*
 * Hands a widget's enabled state to a callback through an event filter, starting with the state
 * found at the time of the call.
 */
#include "comuni/abilitazione.h"

#include <QEvent>
#include <QWidget>

namespace {

class Osservatore final : public QObject {
public:
    Osservatore(QWidget *fonte, std::function<void(bool)> segui)
        : QObject(fonte), m_fonte(fonte), m_segui(std::move(segui))
    {
        fonte->installEventFilter(this);
        m_segui(fonte->isEnabled());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_fonte && event->type() == QEvent::EnabledChange)
            m_segui(m_fonte->isEnabled());
        return false;
    }

private:
    QWidget *m_fonte;
    std::function<void(bool)> m_segui;
};

} // namespace

void segui_abilitazione(QWidget *fonte, std::function<void(bool)> segui)
{
    // No pointer is kept: the observer is a child of fonte and is deleted with it.
    new Osservatore(fonte, std::move(segui));
}
