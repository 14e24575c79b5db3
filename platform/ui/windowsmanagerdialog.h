// CMFCWindowsManagerDialog: the framework's windows dialog, which the main frame opens for the
// command it was given in EnableWindowsDialog. It lists the document windows by their captions in
// tab order, the active one selected, and acts on the windows selected: Activate makes the one
// selected the active window and ends the dialog; Save saves each one's document as File Save
// would (asking for a name where it has none); Close Window(s) closes each one as its close box
// would (a modified document asks the framework's question) and lists what is left. OK ends the
// dialog. Its template is the framework's own, built here (number AFX_IDD_WINDOWS_DLG).
#pragma once

#include "dialog.h"

#include <vector>

class CMDIChildWnd;
class CMDIFrameWnd;

// The template's number and its controls.
constexpr UINT AFX_IDD_WINDOWS_DLG = 0x7F05;
constexpr int AFX_IDC_WINDOWS_LIST = 1000;
constexpr int AFX_IDC_WINDOWS_ACTIVATE = 1001;
constexpr int AFX_IDC_WINDOWS_SAVE = 1002;
constexpr int AFX_IDC_WINDOWS_CLOSE = 1003;

class CMFCWindowsManagerDialog : public CDialog {
public:
    explicit CMFCWindowsManagerDialog(CMDIFrameWnd* pMDIFrame);

    INT_PTR DoModal() override;

protected:
    BOOL OnInitDialog() override;
    void OnActivate();
    void OnSave();
    void OnCloseWindows();
    void OnSelChange();
    DECLARE_MESSAGE_MAP()

private:
    // Lists the frame's document windows, the given ones selected.
    void FillList(const std::vector<CMDIChildWnd*>& selected);
    // The windows selected that are still there.
    std::vector<CMDIChildWnd*> Selected() const;
    bool IsOpen(CMDIChildWnd* child) const;

    CMDIFrameWnd* m_pMDIFrame;
};
