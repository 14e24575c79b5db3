// What every page of the structure-solution wizard takes from its sheet.
#include "setup/diff42wizsheet.h"

CDiff42WizSheet& CDiff42WizPage::Sheet() const
{
    // The cast is unchecked: a page must be a child of this sheet, and its window must exist
    // before the call.
    return *static_cast<CDiff42WizSheet*>(GetParent());
}

BOOL CDiff42WizPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The sheet makes this font before its pages are initialised and keeps owning it.
    CFont& font = Sheet().m_titleFont;
    if (CWnd* title = GetDlgItem(IDC_WIZ_TITLE); title && font.GetSafeHandle())
        title->SetFont(&font);
    if (m_pictureBitmap && m_pagePicture.SubclassDlgItem(IDC_WIZ_PICTURE, this))
        m_pagePicture.SetIcon(m_pictureBitmap);
    return TRUE;
}

void CDiff42WizPage::AddSpaceFillingMethods()
{
    auto* methods = static_cast<CComboBox*>(GetDlgItem(IDC_WIZ_FILLING_METHOD));
    // The order fixes the stored index: 0 for radii, 1 for the volume rule.
    methods->AddString("effective radii");
    methods->AddString("non-H = 17 A**3");
}

int CDiff42WizPage::TakeSpaceFillingMethod()
{
    CDiff42WizSheet& sheet = Sheet();
    sheet.m_spaceFillingMethod = static_cast<CComboBox*>(GetDlgItem(IDC_WIZ_FILLING_METHOD))->GetCurSel();
    // From now on the molecule page stops replacing the method by its default.
    sheet.m_spaceFillingMethodChosen = 1;
    return sheet.m_spaceFillingMethod;
}
