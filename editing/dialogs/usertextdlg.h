// The user-text dialogs. CUserTextDlg (179) adds a free text to the picture ("Add text") or edits
// the selected ones ("Edit text"); when several are edited at once, a field that differs among
// them is mixed (an empty edit, no colour) and, left so, stays as each text has it. Its "Get..."
// opens CUserTextGetDlg (177), which offers the structure's bibliographic texts, as they stand
// or as a field code that the picture replaces by the text when it draws it.
#pragma once

#include "app/controls/colorcombobox.h"
#include "model/biblio.h"

#include "platform/ui/dialog.h"
#include "platform/ui/listctrl.h"
#include "resources/resourceids.h"

#include <functional>
#include <span>

class CStructure;
class CUserText;

constexpr UINT IDD_USER_TEXT = 179;
constexpr UINT IDD_USER_TEXT_GET = 177;
constexpr UINT IDC_TEXT_APPLY = 1020;
constexpr UINT IDC_TEXT_TEXT = 1196;
constexpr UINT IDC_TEXT_X = 1197;
constexpr UINT IDC_TEXT_Y = 1198;
constexpr UINT IDC_TEXT_SIZE = 1201;
constexpr UINT IDC_TEXT_FONT = 1202;
constexpr UINT IDC_TEXT_GET = 1203;
constexpr UINT IDC_TEXT_COLOR = 1205;
constexpr UINT IDC_TEXT_UNDERLINE = 1206;
constexpr UINT IDC_TEXT_STRIKE_OUT = 1207;
constexpr UINT IDC_TEXT_DEFAULT = 1211;
constexpr UINT IDC_TEXT_GET_LIST = 1138;
constexpr UINT IDC_TEXT_GET_AS_FIELD = 1005;

// The bibliographic texts offered by "Get...": the row's name, its field code and its text.
struct BiblioTextRow {
    const char* item;
    const char* field;
    CString CBiblio::*text;
};
// The twelve rows in their order; the field code of no row is "{FIELD=UNDEFINED}".
std::span<const BiblioTextRow> BiblioTextRows();

class CUserTextDlg : public CDialog {
    DECLARE_DYNAMIC(CUserTextDlg)
public:
    explicit CUserTextDlg(CWnd* pParentWnd = nullptr);

    // Set by the caller: 1 adds a new text (every field must then hold a value), 0 edits.
    int m_addMode = 0;
    CStructure* m_structure = nullptr;  // not owned; the source of "Get..."
    // Apply's change of the active document (edit mode), once the values have been taken: the
    // opener takes its undo step and applies GetText to the selected texts.
    std::function<void()> m_apply;
    // Apply took the values as the dialog shows them: set by Apply, cleared by a later change.
    int m_applied = 0;

    CString m_text;
    float m_position[2] = {};  // cm from the centre of the picture; -999 unchanged
    float m_size = 0.5f;  // cm; -999 unchanged
    LONG m_colour = -1;
    CString m_fontName;
    BOOL m_bold = FALSE;
    BOOL m_italic = FALSE;
    int m_underline = 0;
    int m_strikeOut = 0;
    // "Use this style as default for new text".
    int m_default = 0;

    void SetText(const CUserText& text);
    void GetText(CUserText& text) const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // Clicks, choices, edits of position or size and menu commands, but not the default check
    // box or typing the text, make Apply available again.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnApply();
    void OnFont();
    void OnGet();
    void OnTextKillFocus();
    void EnableApply(BOOL enable);
    DECLARE_MESSAGE_MAP()

    CColorComboBox m_colorBox;

private:
    bool m_filled = false;
};

class CUserTextGetDlg : public CDialog {
    DECLARE_DYNAMIC(CUserTextGetDlg)
public:
    explicit CUserTextGetDlg(CWnd* pParentWnd = nullptr);

    CStructure* m_structure = nullptr;  // not owned
    // "Insert selected text as field".
    int m_asField = 0;
    // After OK: the chosen row's field code or text.
    CString m_result;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnListDoubleClick(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

    CListCtrl m_list;
};
