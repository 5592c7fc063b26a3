#pragma once

#include <QIcon>

// The window icon of the main window and every dialog: "app_icon.png" in the working directory.
QIcon kelvaroWindowIcon();
