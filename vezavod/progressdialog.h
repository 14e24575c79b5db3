// The modeless progress dialog of a conversion ("File conversion", template 129 of the library's
// own resources): the file being read or written (1000), the number of structures to convert
// (1001), the structure being converted (1002), a progress bar (1003) and Cancel, which asks the
// conversion to stop after the structure it is on.
#pragma once

#include "progress.h"

#include "platform/ui/dialog.h"
#include "platform/ui/progressctrl.h"

#include <functional>

constexpr UINT IDD_VEZAVOD_PROGRESS = 129;
constexpr int IDC_VEZAVOD_FILE = 1000;
constexpr int IDC_VEZAVOD_COUNT = 1001;
constexpr int IDC_VEZAVOD_NUMBER = 1002;
constexpr int IDC_VEZAVOD_BAR = 1003;

class CVezavodProgressDlg : public CDialog, public CVezavodProgress {
public:
    // Creates the dialog without a parent the first time, shows and repaints it, clears the user
    // break.
    void Begin(const CString& text) override;
    void SetRange(int count) override;
    void SetPos(int i) override;
    void ShowRunningCount(int n) override;
    // Destroys the dialog's window.
    void End() override;
    // Lets the dialog or the window it is aimed at handle one message waiting for the calling
    // thread (a Cancel click or Escape sets the user break) and returns the user break; 0 when
    // none waited.
    int PollUserBreak() override;

    // The bar; null while the dialog has no window.
    CProgressCtrl* GetBar() const;

    int m_nUserBreak = 0;
    // Called after each structure's step, with its index; tests press Cancel from here.
    std::function<void(int)> m_onStep;

protected:
    // Sets the user break; the dialog stays.
    void OnCancel() override { m_nUserBreak = 1; }

private:
    void SetNumber(int id, int value);
};
