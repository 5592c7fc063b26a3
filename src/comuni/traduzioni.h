#pragma once

#include <QString>

// Qt's own texts in an Italian program: the file dialogs, the buttons of the message boxes, the
// context menus of the fields, the descriptions of input and output errors.
namespace traduzioni {

// Installs Qt's Italian translations (qtbase_it from Qt's translations folder) in the running
// application. Without the translation files Qt's texts stay in English; returns false then.
bool caricaTraduzioniQt();

// Qt's description of a failed read or write ("Permission denied" …) in Italian, where Qt's
// translations have it: Qt itself leaves these texts untranslated.
QString erroreDiSistema(const QString &descrizione);

} // namespace traduzioni
