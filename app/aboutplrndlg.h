// CAboutPlrnDlg: the About box, with the program's version in bold, its build date and time, and
// the engine's version, build and build date as the engine reports them ("?" where it does not).
#pragma once

#include "platform/gdi/gdiobjects.h"
#include "platform/ui/dialog.h"

constexpr UINT IDD_ABOUTBOX = 294;
constexpr UINT IDC_ABOUT_BUILD = 1339;
constexpr UINT IDC_ABOUT_VERSION = 1467;
constexpr UINT IDC_ABOUT_ENGINE_VERSION = 1619;
constexpr UINT IDC_ABOUT_ENGINE_BUILD = 1620;

// What the engine's version line tells, "?" for what it does not.
struct EngineVersionInfo {
    CString version = "?";
    CString build = "?";
    CString month = "?";
    CString day = "?";
    CString year = "?";
    CString time = "?";
};

// Reads the engine's version line ("PELORIN Kernel Version 1.8  (Build 385, created Oct 11 2018,
// 07:47:18 h)"); fields it lacks keep their "?".
EngineVersionInfo ParseEngineVersion(const char* line);

class CAboutPlrnDlg : public CDialog {
public:
    CAboutPlrnDlg() : CDialog(IDD_ABOUTBOX) {}

    CString m_build;
    CString m_engineVersion;
    CString m_engineBuild;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    CFont m_boldFont;
};
