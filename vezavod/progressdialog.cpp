#include "progressdialog.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/msgqueue.h"

BOOL CVezavodProgressDlg::CreateWindows()
{
    constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
    return Create("#32770", "File conversion", WS_VISIBLE, CRect(0, 0, 330, 160), nullptr, IDD_VEZAVOD_PROGRESS) &&
           m_file.Create("STATIC", "", Child, CRect(10, 10, 320, 45), this, IDC_VEZAVOD_FILE) &&
           m_countLabel.Create("STATIC", "Structures to be converted:", Child, CRect(10, 50, 200, 65), this, 0xFFFF) &&
           m_count.Create("STATIC", "0", Child, CRect(210, 50, 320, 65), this, IDC_VEZAVOD_COUNT) &&
           m_numberLabel.Create("STATIC", "Vezavoding structure number:", Child, CRect(10, 70, 200, 85), this,
                                0xFFFF) &&
           m_number.Create("STATIC", "0", Child, CRect(210, 70, 320, 85), this, IDC_VEZAVOD_NUMBER) &&
           m_bar.Create("msctls_progress32", "", Child, CRect(10, 95, 320, 110), this, IDC_VEZAVOD_BAR) &&
           m_cancel.Create("Cancel", Child | BS_PUSHBUTTON, CRect(125, 120, 205, 145), this, IDCANCEL);
}

void CVezavodProgressDlg::SetNumber(int id, int value)
{
    CString text;
    text.Format("%d", value);
    GetDlgItem(id)->SetWindowText(text);
}

void CVezavodProgressDlg::Begin(const CString& text)
{
    if (!m_hWnd && !CreateWindows()) {
        DestroyWindow();
        return;
    }
    ShowWindow(SW_SHOW);
    m_nUserBreak = 0;
    m_file.SetWindowText(text);
    SetNumber(IDC_VEZAVOD_COUNT, 0);
    SetNumber(IDC_VEZAVOD_NUMBER, 0);
    m_bar.SetPos(0);
}

void CVezavodProgressDlg::SetRange(int count)
{
    if (!m_hWnd)
        return;
    SetNumber(IDC_VEZAVOD_COUNT, count);
    m_bar.SetRange(0, count);
    m_bar.SetPos(0);
}

void CVezavodProgressDlg::SetPos(int i)
{
    if (m_hWnd) {
        SetNumber(IDC_VEZAVOD_NUMBER, i + 1);
        m_bar.SetPos(i);
    }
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
    else
        DispatchMessage(&msg);
    return m_nUserBreak;
}

BOOL CVezavodProgressDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(DWORD(wParam)) == IDCANCEL && HIWORD(DWORD(wParam)) == BN_CLICKED) {
        OnCancel();
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}
