#pragma once

// Starts reading the system's font configuration (fontconfig) on a thread of its own. Qt reads
// it when the first text of the main form is laid out, about a tenth of the start-up; begun
// before the application object is built, whose construction mostly waits on the X server, it
// is ready by then. Call it once, first thing in main().
void preloadFontConfiguration();
