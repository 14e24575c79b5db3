// The 2Theta window of a diagram dragged with the mouse in tracking mode: moving down widens the
// window by about 1 % of its width a pixel and moving up narrows it, the angle under the pointer
// staying in place; moving sideways shifts the content with the pointer. The window never leaves
// the range [lowest, highest].
#pragma once

#include "platform/core/rect.h"

// point: the pointer now, last: where it was; plot: the plot's pixel columns (and rows).
void TrackTwoThetaWindow(CPoint point, CPoint last, const CRect& plot, float lowest, float highest, float& low,
                         float& high);
