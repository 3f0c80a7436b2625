/*
 * Registers the compiled-in assets resource once; later calls do nothing.
 */
#include "app/resources.h"
#include <QtGlobal>

static void initAssets() { Q_INIT_RESOURCE(assets); }

void initVelmoraResources()
{
    static bool done = false;
    if (!done) {
        initAssets();
        done = true;
    }
}
