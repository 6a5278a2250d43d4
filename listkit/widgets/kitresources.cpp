/*
 * Registers the kit's compiled-in resources, doing the work on the first call only.
 */
#include "kitresources.h"

#include <QtGlobal>

static void initWidgetsResource()
{
    Q_INIT_RESOURCE(widgets);
}

void InitKitResources()
{
    // The function-local static runs its initialiser once, so later calls cost only a check.
    static const bool done = [] {
        initWidgetsResource();
        return true;
    }();
    (void)done;
}
