#pragma once

#include <QWidget>

class BrowserRisorse;

// The manual, in a window of its own beside the main window (not modal: the form stays usable
// while it is open).
class FinestraGuida final : public QWidget {
    Q_OBJECT

public:
    explicit FinestraGuida(QWidget *parent = nullptr);

    BrowserRisorse *browser() const { return m_browser; }

private:
    BrowserRisorse *m_browser = nullptr;
};
