// The pages of Tools > Options: Desktop (display, printing, auto-save, start-up and the update
// check), Tracking (the mouse's speeds in the picture) and Stepping (the keys' speeds). Each page
// edits its members; the main frame's Options command copies the settings in and back.
#pragma once

#include "platform/ui/propertypage.h"

constexpr UINT IDS_OPTIONS = 112;
constexpr UINT IDD_OPTIONS_DESKTOP = 237;
constexpr UINT IDD_OPTIONS_TRACKING = 154;
constexpr UINT IDD_OPTIONS_STEPPING = 155;
constexpr UINT IDC_OPTIONS_AUTOSAVE = 1399;
constexpr UINT IDC_OPTIONS_INTERVAL = 1400;
constexpr UINT IDC_OPTIONS_FILENEW = 1401;
constexpr UINT IDC_OPTIONS_LAUNCH_WIZARD = 1634;
constexpr UINT IDC_OPTIONS_WELCOME = 1635;
constexpr UINT IDC_OPTIONS_UPDATES = 1625;
constexpr UINT IDC_OPTIONS_PRINT_BUFFER = 1423;
constexpr UINT IDC_OPTIONS_TRACKING_FIRST = 1051;
constexpr UINT IDC_OPTIONS_STEPPING_FIRST = 1059;
constexpr int SpeedCount = 7;

class CDesktopOptionsDlg : public CPropertyPage {
public:
    CDesktopOptionsDlg();

    int m_programFileWritable = 1;
    int m_doubleBuffering = 1;
    int m_noScreenSave = 0;
    int m_printBlackOnWhite = 1;
    int m_autoSave = 0;
    int m_autoSaveInterval = 20;
    int m_fileNew = 1;
    UINT m_printBufferSize = 8192;
    int m_checkForUpdates = 1;
    int m_launchWizard = 1;
    int m_showWelcomePage = 1;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnAutoSave();
    void OnStartChoice();
    // The wizard's switch while an empty window opens at start; its welcome page while the wizard
    // is launched too.
    void EnableStartChoices();
    DECLARE_MESSAGE_MAP()
};

// The seven speeds of the picture's rotations, shifts, enlargement and viewing distance.
class CSpeedOptionsPage : public CPropertyPage {
public:
    CSpeedOptionsPage(UINT templateId, UINT firstField);

    float m_speeds[SpeedCount] = {};

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    UINT m_firstField;
};

class CTrackingOptionsDialog : public CSpeedOptionsPage {
public:
    CTrackingOptionsDialog();

    int m_hideCursor = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CSteppingOptionsDialog : public CSpeedOptionsPage {
public:
    CSteppingOptionsDialog() : CSpeedOptionsPage(IDD_OPTIONS_STEPPING, IDC_OPTIONS_STEPPING_FIRST) {}
};
