/*
 * Creates the library's single application object on the first call.
 */
#include "vezavodapp.h"

CVezavodApp& TheVezavodApp()
{
    static CVezavodApp app;
    return app;
}
