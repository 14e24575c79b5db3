#include "coordsystem.h"

#include "model/conf.h"

IMPLEMENT_SERIAL(CCoordSystem, CObject, 0)

CCoordSystem::CCoordSystem()
{
    LoadDefaults(theConf.CoordSystem);
}
