#pragma once

#include <QTextBrowser>

// A text browser for the program's own pages (the manual, the data sources): it shows only what
// is compiled into the program. A link to another of those pages or to an anchor is followed;
// any other link (a web address, a file on disk) is ignored, and so is an image or page that
// does not come from the resources.
class BrowserRisorse final : public QTextBrowser {
    Q_OBJECT

public:
    explicit BrowserRisorse(QWidget *parent = nullptr);

    // Whether url names a page or picture compiled into the program (the manual, the data
    // sources, the pictures).
    static bool risorsaInterna(const QUrl &url);

    QVariant loadResource(int type, const QUrl &name) override;

private:
    void segui(const QUrl &url);
};
