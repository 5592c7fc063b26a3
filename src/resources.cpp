#include "resources.h"

#include <QtGlobal>

void kelvaro_init_resources()
{
    // The pictures live in a static library; register them before the first form is built.
#ifdef KELVARO_HAS_RESOURCES
    Q_INIT_RESOURCE(resource);
#endif
}
