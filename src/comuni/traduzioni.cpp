/*
 * Loads Qt's Italian texts into the running application and looks up system error descriptions in
 * them.
 */
#include "comuni/traduzioni.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace traduzioni {

bool caricaTraduzioniQt()
{
    // The application object owns the translator, so it must exist before this call.
    auto *traduttore = new QTranslator(QCoreApplication::instance());
    if (!traduttore->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traduttore;
        return false;
    }
    return QCoreApplication::installTranslator(traduttore);
}

QString erroreDiSistema(const QString &descrizione)
{
    // translate() gives the source text back when no translator knows it.
    return QCoreApplication::translate("QIODevice", descrizione.toUtf8().constData());
}

} // namespace traduzioni
