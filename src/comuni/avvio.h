#pragma once

#include <QString>

// Where the program finds its reference data when it starts.
namespace avvio {

// The program reads data.sqlite and app_icon.png from its working directory. When that folder has
// no data.sqlite of its own and cartellaInstallata has one, the program moves there, so that the
// installed command works from any folder. Returns true when the working directory changed.
// Paths given on the command line must be made absolute before this is called.
bool usaDatiInstallati(const QString &cartellaInstallata);

} // namespace avvio
