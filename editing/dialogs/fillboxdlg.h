// CFillBoxDlg "Fill box" (411) and CFillSphereDlg "Fill sphere" (412): a box or a spherical
// shell around one atom named by its atom code ("1555011"), chosen from the parameter list or
// built in CChooseCenterDlg "Choose central atom" (413) from a site, an operator, a centring
// translation and whole cell translations. A box is given in crystal, reference or view
// coordinates; a sphere always in Cartesian ones.
#pragma once

#include "platform/ui/dialog.h"

class CStructure;
struct SymmetryCode;

constexpr UINT IDD_FILL_BOX = 411;
constexpr UINT IDD_FILL_SPHERE = 412;
constexpr UINT IDD_CHOOSE_CENTER = 413;
constexpr int IDC_BOX_CRYSTAL = 1105;  // then IDC_BOX_REFERENCE and 1015 view coordinates
constexpr int IDC_BOX_REFERENCE = 1011;
constexpr int IDC_CENTER_SITES = 1099;
constexpr int IDC_CENTER_CODE = 1100;
constexpr int IDC_CENTER_SELECT = 1101;
constexpr int IDC_BOX_EXTENT = 1102;  // DX, DY, DZ; RMin and RMax of a sphere
constexpr int IDC_CENTER_OPERATOR = 1107;
constexpr int IDC_CENTER_CENTRING = 1108;
constexpr int IDC_CENTER_TRANSLATION = 1109;  // X, Y, Z
constexpr UINT IDS_INVALID_CODE = 5900;
constexpr UINT IDS_RESET_TRANSLATIONS = 5901;

class CFillBoxDlg : public CDialog {
    DECLARE_DYNAMIC(CFillBoxDlg)
public:
    explicit CFillBoxDlg(CWnd* pParentWnd = nullptr);

    // After OK: the structure's fill kind (coordinate type + 1 for a box, 4 for a sphere) and
    // its region around the code's atom; -1 when the code names no position.
    virtual int GetFillRegion(float* region) const;

    int m_coordType = 0;  // "RangeCoordType" at first; boxes only
    CString m_code = "1555011";
    float m_extent[3] = {};  // "FillBox" (or "FillSphere") at first
    CStructure* m_structure = nullptr;  // not owned

protected:
    CFillBoxDlg(UINT templateId, CWnd* pParentWnd);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    virtual int ExtentCount() const { return 3; }

    void OnSiteChosen();
    void OnCodeChanged();
    void OnCodeLeft();
    void OnSelectCenter();
    void OnSiteDoubleClicked();
    DECLARE_MESSAGE_MAP()

    BOOL CodePosition(float* fractional, float* cartesian) const;
};

class CFillSphereDlg : public CFillBoxDlg {
    DECLARE_DYNAMIC(CFillSphereDlg)
public:
    explicit CFillSphereDlg(CWnd* pParentWnd = nullptr);

    // Kind 4: the Cartesian centre, RMin and RMax.
    int GetFillRegion(float* region) const override;

protected:
    int ExtentCount() const override { return 2; }
};

class CChooseCenterDlg : public CDialog {
    DECLARE_DYNAMIC(CChooseCenterDlg)
public:
    explicit CChooseCenterDlg(CWnd* pParentWnd = nullptr);

    CString m_code;  // the box dialog's code, read back after OK
    CStructure* m_structure = nullptr;  // not owned

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // The code from the site, operator, centring and translations chosen, into the code field.
    void RebuildCode();
};
