/*
 * Picks the working directory by looking for data.sqlite, first where the process stands and then
 * in the installed folder.
 */
#include "comuni/avvio.h"

#include <QDir>
#include <QFileInfo>

namespace avvio {

bool usaDatiInstallati(const QString &cartellaInstallata)
{
    const QString nome = QStringLiteral("data.sqlite");
    // The bare name is relative, so this looks in the working directory.
    if (QFileInfo::exists(nome))
        return false;
    const QDir installata(cartellaInstallata);
    if (!QFileInfo::exists(installata.filePath(nome)))
        return false;
    return QDir::setCurrent(installata.absolutePath());
}

} // namespace avvio
