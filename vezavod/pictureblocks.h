// The picture's three settings blocks as the structure record holds them: the legend, the
// coordinate-system overlay and the display settings. Only the old binary format carries them;
// every other structure keeps the defaults set here.
#pragma once

#include "picturerecords.h"

using LegendBlock = PlainBytes<64>;  // record 325
using CoordSystemBlock = PlainBytes<64>;  // record 326
using DisplayDataBlock = PlainBytes<546>;  // record 336

void SetDefaultLegend(LegendBlock& legend);
void SetDefaultCoordSystem(CoordSystemBlock& coordSystem);
void SetDefaultDisplayData(DisplayDataBlock& display);
