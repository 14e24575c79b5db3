#include "fontchooser.h"

#include "desktopdialogs.h"
#include "mirror.h"
#include "toolkittext.h"

#include "platform/gdi/fontmap.h"
#include "platform/ui/combobox.h"
#include "platform/ui/fontdialog.h"
#include "platform/ui/userinput.h"

#include <wx/fontdlg.h>
#include <wx/wx.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The style list's entries: regular, italic, bold, bold italic.
constexpr int kItalicStyle = 1;
constexpr int kBoldStyle = 2;

// The font the dialog's fields show.
wxFont FieldFont(CFontDialog& dialog)
{
    CString face, size;
    dialog.GetDlgItemText(cmb1, face);
    dialog.GetDlgItemText(cmb3, size);
    const int style = static_cast<CComboBox*>(dialog.GetDlgItem(cmb2))->GetCurSel();
    // An empty size keeps the font's height (at 96 pixels per inch).
    size.Trim();
    const long points = std::max(
        size.IsEmpty() ? std::lround(std::abs(dialog.m_lf.lfHeight) * 72.0 / 96.0) : std::atol(size.GetString()), 1L);
    wxFontInfo info(static_cast<double>(points));
    info.FaceName(wxString::FromUTF8(InstalledFontFamily(face.GetString(), ANSI_CHARSET)));
    info.Bold(style >= 0 && (style & kBoldStyle)).Italic(style >= 0 && (style & kItalicStyle));
    return wxFont(info);
}

// The dialog's name for an installed family: the face it shows when that stands for the family
// (several faces may share a stand-in), else the first listed face that does, else its own.
CString FaceOf(CFontDialog& dialog, const wxString& family)
{
    const auto standsFor = [&family](const CString& face) {
        return wxString::FromUTF8(InstalledFontFamily(face.GetString(), ANSI_CHARSET)).IsSameAs(family, false);
    };
    CString face;
    dialog.GetDlgItemText(cmb1, face);
    if (!face.IsEmpty() && standsFor(face))
        return face;
    auto* faces = static_cast<CComboBox*>(dialog.GetDlgItem(cmb1));
    for (int i = 0; i < faces->GetCount(); ++i) {
        faces->GetLBText(i, face);
        if (standsFor(face))
            return face;
    }
    return TreeText(family);
}

}  // namespace

void ChooseFont(CFontDialog& dialog)
{
    ChooseUntilEnded(dialog, [&] {
        wxFontData data;
        data.SetInitialFont(FieldFont(dialog));
        data.EnableEffects((dialog.m_cf.Flags & CF_EFFECTS) != 0);
        wxFontDialog chooser(ActiveToolkitWindow(), data);
        if (chooser.ShowModal() != wxID_OK)
            return false;
        const wxFont font = chooser.GetFontData().GetChosenFont();
        if (!font.IsOk())
            return false;
        TypeText(dialog, cmb1, FaceOf(dialog, font.GetFaceName()));
        ChooseItem(dialog, cmb2,
                   (font.GetStyle() != wxFONTSTYLE_NORMAL ? kItalicStyle : 0) +
                       (font.GetWeight() >= wxFONTWEIGHT_SEMIBOLD ? kBoldStyle : 0));
        TypeText(dialog, cmb3, std::to_string(font.GetPointSize()).c_str());
        return true;
    });
}
