#include "comuni/windowicon.h"

#include <QFileInfo>

QIcon kelvaroWindowIcon()
{
    // Read from the working directory; without the file the platform's default icon stays.
    const QString path = QStringLiteral("app_icon.png");
    return QFileInfo::exists(path) ? QIcon(path) : QIcon();
}
