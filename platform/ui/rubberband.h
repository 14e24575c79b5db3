// CRubberBand: the rectangle the user drags out from a point with a mouse button held, shown as
// an inverted dotted frame that follows the pointer; drawing the frame twice removes it. The band
// keeps no message loop of its own, since the on-screen backend hands the mouse over as sent
// messages: it holds the mouse capture of its window, the window passes it the moves it gets
// meanwhile and ends it when the button goes up.
#pragma once

#include "platform/core/rect.h"

class CWnd;

class CRubberBand {
public:
    // Starts at the point (client coordinates) and captures the mouse for the window.
    void Begin(CWnd* window, CPoint start);
    // The pointer moved: the frame follows it.
    void Move(CPoint point);
    // The button went up at the point: the frame goes and the capture is released. TRUE, with the
    // normalised rectangle, when the pointer moved away from the start (the rectangle may still be
    // empty in one direction); FALSE for a click.
    BOOL End(CPoint point, CRect& rect);
    // Ends with nothing chosen: the frame goes and the capture is released.
    void Cancel();
    bool IsActive() const { return m_window != nullptr; }

private:
    // Inverts the frame from the start to the current point.
    void InvertFrame();
    void Stop();

    CWnd* m_window = nullptr;
    CPoint m_start{0, 0};
    CPoint m_end{0, 0};
};
