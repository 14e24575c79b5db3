/*
 * Starts each newly constructed coordinate-system overlay with the settings in
 * theConf.CoordSystem.
 */
#include "coordsystem.h"

#include "model/base/conf.h"

IMPLEMENT_SERIAL(CCoordSystem, CObject, 0)

CCoordSystem::CCoordSystem()
{
    LoadDefaults(theConf.CoordSystem);
}
