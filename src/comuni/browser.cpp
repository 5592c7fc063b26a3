/*
 * Confines a text browser to three resource folders. Loading a page or picture and following a
 * link both resolve the address against the current page, then put it through the same test.
 */
#include "comuni/browser.h"

#include <QFile>
#include <QUrl>

BrowserRisorse::BrowserRisorse(QWidget *parent) : QTextBrowser(parent)
{
    setOpenExternalLinks(false);
    // With link opening off, a click only emits anchorClicked, and segui alone decides where it
    // leads.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &BrowserRisorse::segui);
}

bool BrowserRisorse::risorsaInterna(const QUrl &url)
{
    // A path with ".." could begin with an accepted folder and still lead out of it.
    if (url.scheme() != QLatin1String("qrc") || !url.host().isEmpty() || url.path().contains(QLatin1String("..")))
        return false;
    const QString path = url.path();
    for (const char *cartella : {"/Kelvaroguida/", "/Kelvarodati/", "/Kelvaroresource/"})
        if (path.startsWith(QLatin1String(cartella)))
            return QFile::exists(QLatin1Char(':') + path);
    return false;
}

QVariant BrowserRisorse::loadResource(int type, const QUrl &name)
{
    // Relative names are resolved against the page shown, itself a resource.
    const QUrl url = source().isValid() ? source().resolved(name) : name;
    if (!risorsaInterna(url))
        return {};
    return QTextBrowser::loadResource(type, url);
}

void BrowserRisorse::segui(const QUrl &link)
{
    // A link such as "#dati" has only a fragment: it scrolls the page already shown and loads
    // nothing.
    if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
        scrollToAnchor(link.fragment());
        return;
    }
    const QUrl url = source().resolved(link);
    if (!risorsaInterna(url))
        return;
    setSource(url);
}
