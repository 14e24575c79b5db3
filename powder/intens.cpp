/*
 * Registers CIntens for run-time creation and archiving, with schema number 0.
 */
#include "intens.h"

IMPLEMENT_SERIAL(CIntens, CObject, 0)
