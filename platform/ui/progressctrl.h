// CProgressCtrl: a bar that fills as a position moves through a range.
#pragma once

#include "wnd.h"

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    // Range 0..100, position 0, step 10.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // A new range pulls the position into it.
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;

    // Each returns the previous position; positions are clamped to the range.
    int SetPos(int pos);
    int GetPos() const { return m_pos; }
    int OffsetPos(int offset);
    // Returns the previous step.
    int SetStep(int step);
    // Moves on by the step; past the upper end the bar starts again from the lower.
    int StepIt();

private:
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    int m_step = 10;
};
