/*
 * Shows a conversion's progress in a modeless window and picks up the user's wish to stop. Begin
 * makes or reuses the window, the setters update its controls and End destroys it; without a
 * window the setters display nothing and the conversion can go on. Cancel sets the user break when
 * its message is handled, which is what PollUserBreak does for a thread busy converting.
 */
#include "progressdialog.h"

#include "resources/resourceareas.h"

#include "platform/ui/msgqueue.h"

#include <algorithm>

namespace {

const DialogTemplate* ProgressTemplate()
{
    const std::span<const DialogTemplate> templates = resources::ConvertDialogTemplates();
    const auto found = std::find_if(templates.begin(), templates.end(),
                                    [](const DialogTemplate& t) { return t.id == IDD_VEZAVOD_PROGRESS; });
    return found == templates.end() ? nullptr : &*found;
}

}  // namespace

CProgressCtrl* CVezavodProgressDlg::GetBar() const
{
    // The cast also gives null for a control of another class, so callers test the result.
    return m_hWnd ? dynamic_cast<CProgressCtrl*>(GetDlgItem(IDC_VEZAVOD_BAR)) : nullptr;
}

void CVezavodProgressDlg::SetNumber(int id, int value)
{
    CString text;
    text.Format("%d", value);
    if (CWnd* item = GetDlgItem(id))
        item->SetWindowText(text);
}

void CVezavodProgressDlg::Begin(const CString& text)
{
    const DialogTemplate* dialogTemplate = ProgressTemplate();
    // A window left from an earlier Begin is used again; a missing template or a failed creation
    // leaves the dialog without one.
    if (!m_hWnd && (!dialogTemplate || !CreateIndirect(*dialogTemplate, nullptr)))
        return;
    ShowWindow(SW_SHOW);
    UpdateWindow();
    m_nUserBreak = 0;
    if (CWnd* file = GetDlgItem(IDC_VEZAVOD_FILE))
        file->SetWindowText(text);
    SetNumber(IDC_VEZAVOD_COUNT, 0);
    SetNumber(IDC_VEZAVOD_NUMBER, 0);
    if (CProgressCtrl* bar = GetBar())
        bar->SetPos(0);
}

void CVezavodProgressDlg::SetRange(int count)
{
    if (!m_hWnd)
        return;
    SetNumber(IDC_VEZAVOD_COUNT, count);
    if (CProgressCtrl* bar = GetBar()) {
        bar->SetRange32(0, count);
        bar->SetPos(0);
    }
}

void CVezavodProgressDlg::SetPos(int i)
{
    if (m_hWnd) {
        // With a range of 5, the last step, i = 4, shows the number 5 while the bar stands at 4.
        SetNumber(IDC_VEZAVOD_NUMBER, i + 1);
        if (CProgressCtrl* bar = GetBar())
            bar->SetPos(i);
    }
    // Outside the window test, so the callback runs even when there is no window.
    if (m_onStep)
        m_onStep(i);
}

void CVezavodProgressDlg::ShowRunningCount(int n)
{
    if (m_hWnd)
        SetNumber(IDC_VEZAVOD_COUNT, n);
}

void CVezavodProgressDlg::End()
{
    DestroyWindow();
}

int CVezavodProgressDlg::PollUserBreak()
{
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        return 0;
    // The program's loop ends on WM_QUIT: it must still find it.
    if (msg.message == WM_QUIT)
        PostQuitMessage(int(msg.wParam));
    else if (!m_hWnd || !PreTranslateMessage(&msg))
        DispatchMessage(&msg);
    // Read after the dispatch, which may just have run OnCancel.
    return m_nUserBreak;
}
