// The label dialogs of atoms and bonds. CLabelDlg (176) changes the labels of the selected atoms
// or bonds, CAddLabelDlg (178) gives the selected atoms or bonds new ones; with the bond flag set
// either serves bond labels: it retitles itself, offers the bond contents and keeps "Parallel".
// When several labels are edited at once, a field that differs among them is mixed: an empty
// edit, no choice in a list. Left so, it stays as each label has it.
#pragma once

#include "app/controls/colorcombobox.h"

#include "platform/core/array.h"
#include "platform/ui/dialog.h"

#include <functional>

class CComboBox;
class CLabel;

constexpr UINT IDD_EDIT_LABEL = 176;
constexpr UINT IDD_ADD_LABEL = 178;
constexpr UINT IDC_LABEL_APPLY = 1020;
constexpr UINT IDC_LABEL_CONTENT = 1194;
constexpr UINT IDC_LABEL_FORMAT = 1195;
constexpr UINT IDC_LABEL_TEXT = 1196;
constexpr UINT IDC_LABEL_X = 1197;
constexpr UINT IDC_LABEL_Y = 1198;
constexpr UINT IDC_LABEL_Z = 1199;
constexpr UINT IDC_LABEL_ALIGNMENT = 1200;
constexpr UINT IDC_LABEL_SIZE = 1201;
constexpr UINT IDC_LABEL_FONT = 1202;
constexpr UINT IDC_LABEL_COLOR = 1205;
constexpr UINT IDC_LABEL_UNDERLINE = 1206;
constexpr UINT IDC_LABEL_STRIKE_OUT = 1207;
constexpr UINT IDC_LABEL_OPAQUE = 1208;
constexpr UINT IDC_LABEL_USE_COLOR = 1209;
constexpr UINT IDC_LABEL_UPDATE = 1210;
constexpr UINT IDC_LABEL_DEFAULT = 1211;
constexpr UINT IDS_LABEL_POINT_SIZE_IGNORED = 146;

// The program-wide list of the individual texts typed during the run, which the label dialogs
// and the user-text dialog offer; it is not stored.
CStringArray& RecentTexts();
// Adds a text that is not empty and not yet in the combo box to the box and, unless it is there,
// to the recent texts.
void RememberTypedText(CComboBox* box, const CString& text);
// The text of a combo box with an edit field whose list holds the recent texts: an empty text
// shows as an empty field rather than choosing the list's first line.
void DDX_TypedText(CDataExchange* pDX, int id, CString& text);

// What both label dialogs show and how they exchange it with a label.
class CLabelDialogBase : public CDialog {
    DECLARE_DYNAMIC(CLabelDialogBase)
public:
    // Set before SetLabel: 1 bond labels, 0 atom labels.
    int m_bond = 0;
    int m_content = 0;  // index into the content list; the last entry is the individual text
    int m_format = 0;  // index into the content's format list
    CString m_text;
    float m_position[3] = {};  // Angstrom relative to the atom or bond
    int m_alignment = 0;
    float m_size = 0.5f;  // Angstrom
    LONG m_colour = -1;
    CString m_fontName;
    BOOL m_bold = FALSE;
    BOOL m_italic = FALSE;
    int m_underline = 0;
    int m_strikeOut = 0;
    int m_opaque = 0;

    // The content entry of the individual text: 5 for atoms, 2 for bonds.
    int IndividualContent() const;
    void SetLabel(const CLabel& label);
    // Content and format stay as the label has them while the individual text is chosen.
    void GetLabel(CLabel& label) const;

protected:
    CLabelDialogBase(UINT templateId, int textLimit, float positionLimit, float sizeLimit, bool emptyKeeps,
                     CWnd* pParentWnd);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // The individual text and the format list are available by the content.
    void EnableByContent();
    void OnContentChange();
    void OnTextKillFocus();
    void OnFont();
    DECLARE_MESSAGE_MAP()

    CColorComboBox m_colorBox;

private:
    int m_textLimit;
    float m_positionLimit;
    float m_sizeLimit;
    bool m_emptyKeeps;  // an empty position or size edit leaves the field as each label has it
};

class CLabelDlg : public CLabelDialogBase {
    DECLARE_DYNAMIC(CLabelDlg)
public:
    explicit CLabelDlg(CWnd* pParentWnd = nullptr);

    // Apply's change of the active document, once the values have been taken: the opener takes
    // its undo step and applies GetLabel to the selected labels.
    std::function<void()> m_apply;
    // "Use this design as default for new labels".
    int m_default = 0;
    // Apply took the values as the dialog shows them: set by Apply, cleared by a later change.
    int m_applied = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Any change but of the default check box makes Apply available again.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnApply();
    void EnableApply(BOOL enable);
    DECLARE_MESSAGE_MAP()

private:
    bool m_filled = false;
};

class CAddLabelDlg : public CLabelDialogBase {
    DECLARE_DYNAMIC(CAddLabelDlg)
public:
    explicit CAddLabelDlg(CWnd* pParentWnd = nullptr);

    // "Use atom's (bond's) main color" and "Update existing label definitions".
    int m_useColour = 0;
    int m_update = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnUseColour();
    DECLARE_MESSAGE_MAP()
};
