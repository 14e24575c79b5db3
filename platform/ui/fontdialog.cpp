/*
 * Runs a modal font chooser over a font description held in m_lf. DoModal builds the template and
 * starts the dialog, OnInitDialog turns m_lf into control contents, and OnOK turns the controls
 * back into a description. OnOK works on a copy and stores it in m_lf only after face and size
 * have passed, so a refused entry changes nothing. After IDOK, DoModal copies m_lf to the
 * structure m_cf.lpLogFont points at.
 */
#include "fontdialog.h"

#include "button.h"
#include "combobox.h"
#include "static.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)

namespace {

// The faces the font map gives metric-compatible stand-ins, all scalable.
const char* const listedFaces[] = {"Arial", "Courier New", "Symbol", "Times New Roman"};
// The order encodes the style in the index: 1 adds italic and 2 adds bold, so "Bold Italic" is 3.
// OnInitDialog and OnOK both calculate with it, and cmb2 must stay without CBS_SORT for the
// indexes to hold.
const char* const styles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
const char* const sizes[] = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                             "20", "22", "24", "26", "28", "36", "48", "72"};
// The message in OnOK spells this limit out, so the two change together.
constexpr int maxPoints = 1638;

}  // namespace

CFontDialog::CFontDialog(LPLOGFONT lplfInitial, DWORD dwFlags, CDC*, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    m_cf.Flags = dwFlags;
    // Without a caller's structure the pointer leads to m_lf itself, so the copy in DoModal needs
    // no null test.
    m_cf.lpLogFont = &m_lf;
    if (lplfInitial) {
        m_cf.lpLogFont = lplfInitial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
        m_lf = *lplfInitial;
    }
}

INT_PTR CFontDialog::DoModal()
{
    std::vector<DialogItem> items = {
        {"STATIC", IDC_STATIC, "&Font:", WS_VISIBLE, 7, 7, 90, 8},
        {"COMBOBOX", cmb1, "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT, 7, 17, 90, 80},
        {"STATIC", IDC_STATIC, "Font st&yle:", WS_VISIBLE, 104, 7, 60, 8},
        {"COMBOBOX", cmb2, "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 104, 17, 60, 80},
        {"STATIC", IDC_STATIC, "&Size:", WS_VISIBLE, 171, 7, 30, 8},
        {"COMBOBOX", cmb3, "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN, 171, 17, 30, 80},
    };
    if (m_cf.Flags & CF_EFFECTS) {
        items.push_back({"BUTTON", chx1, "Stri&keout", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 7, 40, 60, 10});
        items.push_back({"BUTTON", chx2, "&Underline", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 7, 52, 60, 10});
    }
    items.push_back({"BUTTON", IDOK, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 210, 7, 40, 14});
    items.push_back({"BUTTON", IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, 210, 24, 40, 14});
    const INT_PTR result = RunModal(CommonTemplate("Font", 257, 70, std::move(items)));
    if (result == IDOK)
        *m_cf.lpLogFont = m_lf;
    return result;
}

BOOL CFontDialog::OnInitDialog()
{
    const bool fromFont = (m_cf.Flags & CF_INITTOLOGFONTSTRUCT) != 0;
    CComboBox* faces = static_cast<CComboBox*>(GetDlgItem(cmb1));
    for (const char* face : listedFaces)
        faces->AddString(face);
    const CString face = fromFont ? m_lf.lfFaceName : "";
    // A starting face outside the list is added to it, so OnOK accepts it even with
    // CF_FORCEFONTEXIST.
    if (!face.IsEmpty() && faces->FindStringExact(-1, face) == CB_ERR)
        faces->AddString(face);
    if (faces->SelectString(-1, face) == CB_ERR || face.IsEmpty())
        faces->SetWindowText(face);

    CComboBox* style = static_cast<CComboBox*>(GetDlgItem(cmb2));
    for (const char* name : styles)
        style->AddString(name);
    // A weight of 700 with italic gives 1 + 2 = 3. Weights from FW_SEMIBOLD up show as bold, and
    // OnOK then writes them back as FW_BOLD.
    style->SetCurSel(fromFont ? (m_lf.lfItalic ? 1 : 0) + (m_lf.lfWeight >= FW_SEMIBOLD ? 2 : 0) : 0);

    CComboBox* size = static_cast<CComboBox*>(GetDlgItem(cmb3));
    for (const char* points : sizes)
        size->AddString(points);
    if (fromFont && m_lf.lfHeight != 0) {
        // The height may carry either sign, so its size alone counts: -16 pixels give 16 * 72 / 96
        // = 12 points.
        const long points = std::lround(std::abs(m_lf.lfHeight) * 72.0 / 96.0);
        if (size->SelectString(-1, CString(std::to_string(points))) == CB_ERR)
            size->SetWindowText(CString(std::to_string(points)));
    }
    if (m_cf.Flags & CF_EFFECTS) {
        CheckDlgButton(chx1, fromFont && m_lf.lfStrikeOut ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(chx2, fromFont && m_lf.lfUnderline ? BST_CHECKED : BST_UNCHECKED);
    }
    return CCommonDialog::OnInitDialog();
}

void CFontDialog::OnOK()
{
    CString face;
    GetDlgItemText(cmb1, face);
    face.Trim();
    CComboBox* faces = static_cast<CComboBox*>(GetDlgItem(cmb1));
    // The length must stay below LF_FACESIZE to leave room for the terminating zero in lfFaceName.
    if (face.IsEmpty() || face.GetLength() >= LF_FACESIZE ||
        ((m_cf.Flags & CF_FORCEFONTEXIST) && faces->FindStringExact(-1, face) == CB_ERR)) {
        Prompt("There is no font with that name.\nChoose a font from the list of fonts.", MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(faces);
        return;
    }
    CString sizeText;
    GetDlgItemText(cmb3, sizeText);
    sizeText.Trim();
    BOOL translated = TRUE;
    const UINT points = sizeText.IsEmpty() ? 0 : GetDlgItemInt(cmb3, &translated, FALSE);
    // A typed 0 is refused here, so from this point on zero points mean only that the field was
    // empty.
    if (!translated || (!sizeText.IsEmpty() && (points < 1 || points > maxPoints))) {
        Prompt("Size must be between 1 and 1638 points.", MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(cmb3));
        return;
    }
    LOGFONTA font = m_lf;
    if (points) {
        // A negative height asks for character height rather than cell height: 12 points become
        // -16, 10 points become -13. The width goes back to 0 so that the font mapper picks one to
        // suit the new height.
        font.lfHeight = -LONG(std::lround(points * 96.0 / 72.0));
        font.lfWidth = 0;
        m_cf.iPointSize = INT(points * 10);
    } else {
        m_cf.iPointSize = INT(std::lround(std::abs(font.lfHeight) * 720.0 / 96.0));
    }
    const int style = static_cast<CComboBox*>(GetDlgItem(cmb2))->GetCurSel();
    font.lfWeight = style >= 2 ? FW_BOLD : FW_NORMAL;
    font.lfItalic = BYTE(style % 2);
    if (m_cf.Flags & CF_EFFECTS) {
        font.lfStrikeOut = BYTE(IsDlgButtonChecked(chx1) == BST_CHECKED);
        font.lfUnderline = BYTE(IsDlgButtonChecked(chx2) == BST_CHECKED);
    }
    // The copy below brings no terminator. The zero fill supplies it and removes the rest of a
    // longer old name.
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::memcpy(font.lfFaceName, face.GetString(), size_t(face.GetLength()));
    m_lf = font;
    EndDialog(IDOK);
}
