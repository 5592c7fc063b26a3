#include "comuni/fontpreload.h"

#include <fontconfig/fontconfig.h>

#include <thread>

void preloadFontConfiguration()
{
    // FcInit loads the configuration once per process: when Qt's own call comes, it finds it
    // loaded. Should Qt come first, fontconfig keeps one of the two and frees the other.
    std::thread([] { FcInit(); }).detach();
}
