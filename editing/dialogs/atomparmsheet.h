// CAtomParmSheet: the atomic parameter sheet (caption 162) edits copies of a structure's sites,
// one entry per site with its displacement entry, on two pages, "Definition" (194) and
// "Displacement" (195). The sheet widens itself and shows, left of its pages, the list of all
// entries, as wide as its widest line (up to half the screen), with buttons that insert, append, delete and restore entries; a row dragged in the
// list moves (with Ctrl: is copied). Nothing reaches the structure: after OK the caller takes the
// two arrays, each site's former index telling which site it was (-1 for a new one).
#pragma once

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/draglistbox.h"
#include "platform/ui/propertysheet.h"
#include "platform/ui/spinbutton.h"
#include "platform/ui/static.h"

#include "model/parms.h"

#include <memory>

class CStructure;
class CAtomParmSheet;

constexpr UINT IDS_ATOM_PARAMETERS = 162;
constexpr UINT IDD_ATOM_DEFINITION = 194;
constexpr UINT IDD_ATOM_DISPLACEMENT = 195;
constexpr UINT IDC_PARM_LIST = 4112;
constexpr UINT IDC_PARM_INSERT = 4113;
constexpr UINT IDC_PARM_APPEND = 4114;
constexpr UINT IDC_PARM_COPY = 4115;
constexpr UINT IDC_PARM_DELETE = 4116;
constexpr UINT IDC_PARM_RESTORE = 4117;
// Definition page.
constexpr UINT IDC_PARM_ELEMENT = 1250;
constexpr UINT IDC_PARM_LABEL = 1236;
constexpr UINT IDC_PARM_CHARGE = 1238;
constexpr UINT IDC_PARM_OCCUPANCY = 1231;
constexpr UINT IDC_PARM_HYDROGENS = 1254;
constexpr UINT IDC_PARM_HYDROGEN_SPIN = 1112;
constexpr UINT IDC_PARM_POSITION = 1253;
constexpr UINT IDC_PARM_X = 1228;
constexpr UINT IDC_PARM_Y = 1229;
constexpr UINT IDC_PARM_Z = 1230;
constexpr UINT IDC_PARM_SITE = 1256;
constexpr UINT IDC_PARM_DESCRIPTION = 1237;
// Displacement page.
constexpr UINT IDC_PARM_DISPLACEMENT_TYPE = 1088;
constexpr UINT IDC_PARM_ISOTROPIC = 1255;
// U11, U22, U33, U12, U13, U23.
constexpr UINT IDC_PARM_U[6] = {1256, 1259, 1261, 1258, 1260, 1262};

class CAtomParmDlg : public CPropertyPage {
    DECLARE_DYNCREATE(CAtomParmDlg)
public:
    CAtomParmDlg();

    CComboBox m_position;
    CSpinButtonCtrl m_spin;
    CString m_element;
    UINT m_hydrogens = 0;
    float m_charge = -999.0f;
    float m_occupancy = -999.0f;
    float m_xyz[3] = {-999.0f, -999.0f, -999.0f};
    CString m_label;
    CString m_wyckoff;
    int m_siteKind = 0;
    CString m_description;
    float m_occupancyEsd = -999.0f;
    float m_xyzEsd[3] = {-999.0f, -999.0f, -999.0f};
    int m_spaceGroupCode = 0;  // offers its Wyckoff positions

    void EnableFields(BOOL enable);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

private:
    CAtomParmSheet& Sheet() const;
};

class CAtomThermDlg : public CPropertyPage {
    DECLARE_DYNCREATE(CAtomThermDlg)
public:
    CAtomThermDlg();

    CComboBox m_type;
    int m_typeIndex = -1;
    float m_iso = -999.0f;
    float m_u[6];  // 11, 22, 33, 12, 13, 23
    float m_isoEsd = -999.0f;
    float m_uEsd[6];

    // The fields of the displacement type enabled; all off when the page is.
    void EnableFields(BOOL enable);

    // Displacement kind of a type index and back.
    static int KindOfIndex(int index);
    static int IndexOfKind(int kind);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    void OnTypeChanged();
    DECLARE_MESSAGE_MAP()

private:
    CAtomParmSheet& Sheet() const;
};

class CAtomParmList : public CDragListBox {
    DECLARE_DYNAMIC(CAtomParmList)
public:
    int m_copy = 0;  // Ctrl held at the last press

    UINT Dragging(CPoint point) override;
    void Dropped(int sourceIndex, CPoint point) override;

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CAtomParmSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CAtomParmSheet)
public:
    CAtomParmSheet(CWnd* pParentWnd = nullptr);
    ~CAtomParmSheet() override;

    CAtomParmDlg m_definition;
    CAtomThermDlg m_displacement;
    CStatic m_listLabel;
    CAtomParmList m_list;
    CButton m_insert, m_append, m_delete, m_restore, m_copyBox;
    CPoint m_pageOrigin;
    CStructure* m_structure = nullptr;  // not owned
    CArray<CParm> m_parms;
    CArray<CTherm> m_therms;  // entry i belongs to site i
    int m_current = 0;  // the selected row, -1 for none
    int m_copyFlag = 0;

    // Copies of the structure's list as the command hands them: every site with its former
    // index, each displacement entry at the site it names (one naming no site is dropped), the
    // group's Wyckoff positions, and the remembered entry pulled into -1..count-1.
    void LoadStructure(CStructure* structure, int remembered);
    // The pages' fields from one entry and back; nothing without an entry.
    void LoadPagesFromEntry(const CParm* site, const CTherm* therm);
    void StorePagesToEntry(CParm* site, CTherm* therm);
    // A Definition field the user left goes into the working entry at once; 1 when it did.
    int OnFieldLeft(int id);
    // The list operations; each returns the new current index, -1 when nothing happened.
    int AddEntry(BOOL insert);
    int DeleteEntry();
    int RestoreEntry();
    int MoveEntry(int from, int to, BOOL copy);

    // The row of the working entry, -1 without one.
    int GetWorkingIndex() const { return m_working; }
    BOOL HasRestoreEntry() const { return m_restoreParm != nullptr; }

    // A page at the page origin, left of which the list stands.
    void PlacePage(CWnd& page) const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnSelChange();
    void OnInsert() { AddEntry(TRUE); }
    void OnAppend() { AddEntry(FALSE); }
    void OnDelete() { DeleteEntry(); }
    void OnRestore() { RestoreEntry(); }
    void OnCopyClicked();
    DECLARE_MESSAGE_MAP()

private:
    // The active page's fields read back; FALSE when one failed.
    BOOL ReadActivePage(BOOL validate);
    // Selection change of the list: store, take the new row, load.
    void TakeSelection(BOOL storeWorking);
    void EnableEntryControls(BOOL enable);
    CString ListLine(int index) const;
    // The list's width for its widest line in the font, at least the given width and at most half
    // the screen.
    int NaturalListWidth(CFont& font, int least);
    void InsertPair(int at, const CParm& site, const CTherm& therm);
    void RemovePair(int at);

    int m_working = -1;
    std::unique_ptr<CParm> m_restoreParm;
    std::unique_ptr<CTherm> m_restoreTherm;
};
