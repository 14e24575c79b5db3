/*
 * Takes the engine's version line apart and runs the About box. ParseEngineVersion scans the line
 * twice, once for the version and once from the first bracket for the build data. The dialog moves
 * its three strings to and from the controls and sets the version in bold.
 */
#include "aboutplrndlg.h"

#include "platform/ui/guifonts.h"

#include "platform/ui/ddx.h"

#include <cstdio>
#include <cstring>

EngineVersionInfo ParseEngineVersion(const char* line)
{
    EngineVersionInfo info;
    if (!line)
        return info;
    char version[64] = "", second[64] = "";
    if (std::sscanf(line, "PELORIN Kernel Version %63s %63s", version, second) >= 1) {
        info.version = version;
        // The second word may belong to the version: "1.8 beta (Build" gives "1.8 beta", while
        // "1.8 (Build" gives "1.8".
        if (second[0] && second[0] != '(')
            info.version += CString(" ") + second;
    }
    if (const char* open = std::strchr(line, '(')) {
        char build[64] = "", month[64] = "", day[64] = "", year[64] = "", time[64] = "";
        const int read =
            std::sscanf(open, "(Build %63[0-9a-zA-Z], created %63s %63s %63[0-9], %63s", build, month, day, year, time);
        CString* fields[] = {&info.build, &info.month, &info.day, &info.year, &info.time};
        const char* values[] = {build, month, day, year, time};
        // Only the fields scanned before the first mismatch are copied; a result of 0 or EOF
        // copies none.
        for (int i = 0; i < read && i < 5; ++i)
            *fields[i] = values[i];
    }
    return info;
}

void CAboutPlrnDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, int(IDC_ABOUT_BUILD), m_build);
    DDX_Text(pDX, int(IDC_ABOUT_ENGINE_VERSION), m_engineVersion);
    DDX_Text(pDX, int(IDC_ABOUT_ENGINE_BUILD), m_engineBuild);
}

BOOL CAboutPlrnDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The control does not own the font, so m_boldFont is a member and lives as long as the
    // dialog.
    if (CWnd* version = GetDlgItem(int(IDC_ABOUT_VERSION)); version && CreateGuiFont(m_boldFont, GuiFontStyle::Bold))
        version->SetFont(&m_boldFont);
    return TRUE;
}
