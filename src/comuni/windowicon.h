#pragma once

#include <QIcon>

// The window icon of the main window and every dialog: "app_icon.png" in the working directory,
// in the sizes a window manager shows. The file is decoded once per process (again only when it
// changes), and every window shares the result. Without the file, or when it holds no picture,
// the icon is null and the platform's default icon stays.
QIcon kelvaroWindowIcon();

// Starts decoding the icon file on a thread of its own, so that the next kelvaroWindowIcon()
// finds it ready: the main window calls it before building its form.
void preloadKelvaroWindowIcon();
