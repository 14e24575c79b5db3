// CSliderCtrl: a thumb on a channel that stands for a position within a range, with tick marks.
// The user moves it by a line (arrow keys), by a page (Page Up and Down), to an end (Home, End)
// or by dragging the thumb (press, move, let go; the channel spans the client width, or height
// of a vertical slider, from the minimum to the maximum). Each move tells the parent with
// WM_HSCROLL (WM_VSCROLL for TBS_VERT) and its code, the thumb codes with the position; a
// finished move (key or button let go) sends TB_ENDTRACK.
#pragma once

#include "scrollbar.h"

#include <vector>

constexpr DWORD TBS_AUTOTICKS = 0x0001;  // a tick at every tick frequency step
constexpr DWORD TBS_VERT = 0x0002;
constexpr DWORD TBS_HORZ = 0x0000;
constexpr DWORD TBS_BOTH = 0x0008;
constexpr DWORD TBS_NOTICKS = 0x0010;

// The codes of the slider's scroll messages.
constexpr UINT TB_LINEUP = 0;
constexpr UINT TB_LINEDOWN = 1;
constexpr UINT TB_PAGEUP = 2;
constexpr UINT TB_PAGEDOWN = 3;
constexpr UINT TB_THUMBPOSITION = 4;
constexpr UINT TB_THUMBTRACK = 5;
constexpr UINT TB_TOP = 6;
constexpr UINT TB_BOTTOM = 7;
constexpr UINT TB_ENDTRACK = 8;

class CSliderCtrl : public CScrollBar {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    // Range 0..100, position 0, line size 1, page size 20, tick frequency 1, no ticks set.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // A new range pulls the position into it.
    void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
    void SetRangeMin(int minimum, BOOL redraw = FALSE) { SetRange(minimum, m_max, redraw); }
    void SetRangeMax(int maximum, BOOL redraw = FALSE) { SetRange(m_min, maximum, redraw); }
    void GetRange(int& minimum, int& maximum) const;
    int GetRangeMin() const { return m_min; }
    int GetRangeMax() const { return m_max; }

    // Clamped to the range.
    void SetPos(int pos);
    int GetPos() const { return m_pos; }
    // Each returns the previous size.
    int SetLineSize(int size);
    int GetLineSize() const { return m_lineSize; }
    int SetPageSize(int size);
    int GetPageSize() const { return m_pageSize; }

    // Ticks: with TBS_AUTOTICKS one at every frequency step from the minimum; SetTic adds one
    // inside the range (FALSE outside). The count includes the two ends; TBS_NOTICKS has none.
    void SetTicFreq(int frequency);
    BOOL SetTic(int pos);
    void ClearTics(BOOL redraw = FALSE);
    UINT GetNumTics() const;
    // The position of tick index among the ticks inside the range, in order; -1 for a bad index.
    int GetTic(int index) const;

private:
    LRESULT OnKeyDown(WPARAM key, LPARAM);
    LRESULT OnKeyUp(WPARAM key, LPARAM);
    LRESULT OnLButtonDown(WPARAM, LPARAM point);
    LRESULT OnMouseMove(WPARAM keys, LPARAM point);
    LRESULT OnLButtonUp(WPARAM, LPARAM point);

    // The ticks inside the range, in order.
    std::vector<int> InnerTics() const;
    // The position under a point of the client area.
    int PosAt(LPARAM point) const;
    // Moves to pos and tells the parent how.
    void Move(UINT code, int pos);

    int m_min = 0;
    int m_max = 100;
    int m_pos = 0;
    int m_lineSize = 1;
    int m_pageSize = 20;
    int m_ticFreq = 1;
    std::vector<int> m_tics;
    bool m_tracking = false;

    DECLARE_MESSAGE_MAP()
};
