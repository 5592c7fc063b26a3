#include "comuni/cartella.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString cartella_salvataggio()
{
    const QString documenti = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documenti.isEmpty() && QFileInfo(documenti).isDir())
        return documenti;
    return QDir::homePath();
}
