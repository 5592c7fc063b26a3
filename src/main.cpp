#include "finestra/widget.h"

#include <QApplication>
#include <QStyleFactory>

#include "comuni/fontpreload.h"
#include "comuni/resources.h"

int main(int argc, char *argv[])
{
    preloadFontConfiguration();
    kelvaro_init_resources();
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    Widget window;
    window.show();
    return app.exec();
}
