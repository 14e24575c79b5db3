/*
 * Registers CLegend for serialisation and fills each new legend from theConf.Legend.
 */
#include "legend.h"

#include "model/base/conf.h"

IMPLEMENT_SERIAL(CLegend, CObject, 0)

CLegend::CLegend()
{
    LoadDefaults(theConf.Legend);
}
