#include "comuni/resources.h"

#include <QtGlobal>

void kelvaro_init_resources()
{
    // The pictures live in a static library; register them before the first form is built.
    Q_INIT_RESOURCE(resource);
}
