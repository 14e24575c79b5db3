// CDiff42ProgressWnd: the small chart of one optimisation's course: the R-factor (or the cost
// function) of each step record against the percentage finished, over a grid, with the last
// record's values and the run's state written above. Its owner fills the members and redraws
// it; the chart only paints, through a memory bitmap so that it does not flicker.
#pragma once

#include "jobs/resultsinfo.h"

#include "platform/core/array.h"
#include "platform/core/rect.h"
#include "platform/ui/static.h"

class CDC;

class CDiff42ProgressWnd : public CStatic {
public:
    CDiff42ProgressWnd();

    // Draws the whole chart into the rectangle (top left at 0, 0) of the context.
    void Paint(CDC* dc, const CRect& client);

    CArray<tagDIFF42STEPINFO> m_steps;
    int m_state = 0;  // 1 running .. 4 ended, 5 and above an error, 0 or below nothing shown
    int m_seed = -1;  // shown when 1 or more
    int m_costMode = 0;  // non-zero: the cost function, and no status line
    int m_quietStart = 0;  // non-zero: no preparation line at a run's start

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};
