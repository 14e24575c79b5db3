// The modeless progress window of a conversion ("File conversion", template 129): the file being
// read or written (1000), the number of structures to convert (1001), the structure being
// converted (1002), a progress bar (1003) and Cancel, which asks the conversion to stop after
// the structure it is on.
#pragma once

#include "progress.h"

#include "platform/ui/button.h"
#include "platform/ui/wnd.h"

#include <functional>

constexpr UINT IDD_VEZAVOD_PROGRESS = 129;
constexpr int IDC_VEZAVOD_FILE = 1000;
constexpr int IDC_VEZAVOD_COUNT = 1001;
constexpr int IDC_VEZAVOD_NUMBER = 1002;
constexpr int IDC_VEZAVOD_BAR = 1003;

// The bar: a window that holds its range and position.
class CVezavodProgressBar : public CWnd {
public:
    void SetRange(int lower, int upper)
    {
        m_lower = lower;
        m_upper = upper;
    }
    void SetPos(int pos) { m_pos = pos; }
    int GetPos() const { return m_pos; }
    int GetLower() const { return m_lower; }
    int GetUpper() const { return m_upper; }

private:
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
};

class CVezavodProgressDlg : public CWnd, public CVezavodProgress {
public:
    // Creates the window without a parent the first time, shows it, clears the user break.
    void Begin(const CString& text) override;
    void SetRange(int count) override;
    void SetPos(int i) override;
    void ShowRunningCount(int n) override;
    // Destroys the window.
    void End() override;
    // Dispatches one message waiting for the calling thread (a Cancel click sets the user
    // break) and returns the user break; 0 when none waited.
    int PollUserBreak() override;

    // Cancel: sets the user break; the window stays.
    void OnCancel() { m_nUserBreak = 1; }
    int m_nUserBreak = 0;
    // Called after each structure's step, with its index; tests press Cancel from here.
    std::function<void(int)> m_onStep;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    BOOL CreateWindows();
    void SetNumber(int id, int value);

    CWnd m_file;
    CWnd m_countLabel;
    CWnd m_count;
    CWnd m_numberLabel;
    CWnd m_number;
    CVezavodProgressBar m_bar;
    CButton m_cancel;
};
