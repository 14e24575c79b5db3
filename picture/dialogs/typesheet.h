// CTypeSheet: what the atom-type and bond-type sheets share. When first shown the sheet widens
// itself by a column on its left, which holds the list of the types, the preview and their
// buttons; the tab control and the buttons move right, and every page takes its place right of the
// column when it becomes active. The sheet has no Apply button; it works on copies that its opener
// fills before and takes back after OK.
#pragma once

#include "designsheet.h"

#include "platform/ui/button.h"
#include "platform/ui/listbox.h"
#include "platform/ui/static.h"

#include <initializer_list>

constexpr UINT IDC_TYPE_LIST = 4112;
constexpr UINT IDC_TYPE_NEW = 4113;
constexpr UINT IDC_TYPE_RESET_ALL = 4114;
constexpr UINT IDC_TYPE_SAVE_DEFAULT = 4115;
constexpr UINT IDC_TYPE_UPDATE = 4098;
constexpr UINT IDC_TYPE_UPDATE_RESOURCES = 4099;

class CTypeSheet : public CDesignSheet {
    DECLARE_DYNAMIC(CTypeSheet)
public:
    explicit CTypeSheet(UINT caption);

    void PlacePage(CWnd& page) override;
    // The list's choice: the pages taken back into the old entry, the new one shown.
    virtual void Choose(int index) = 0;
    // "Reset all..." after its question.
    virtual void ResetAll() = 0;
    // Where the pages stand, in client coordinates; (0, 0) until the sheet widened.
    CPoint PagePosition() const { return m_pagePosition; }

    CStatic m_listLabel;
    CListBox m_list;
    CButton m_resetAll;

protected:
    // OK's part before the sheet closes; false keeps the sheet open.
    virtual bool Finish() = 0;
    // A button of the column other than "Reset all..."; false when the id is none of them.
    virtual bool OnColumnButton(UINT id) = 0;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Widens the sheet by the column of columnUnits dialog units and 16 pixels (at least 100
    // pixels, and room for the check boxes' texts), whose width it returns; the tab control, the
    // active page and the buttons move right.
    int WidenByColumn(int columnUnits, std::initializer_list<const char*> checkBoxTexts);
    // The control in the sheet's buttons' font.
    void UseButtonFont(CWnd& control);
    // A rectangle of dialog units, in pixels.
    CRect Units(int width, int height);
    // The tab control's and the OK button's rectangles in client coordinates.
    CRect TabRect();
    CRect OkRect();
    // Makes the sheet at least as high as the column's bottom and the margin below it.
    void FitHeight(int columnBottom);
    // The column's label at the top of the tab control and the list of the types below it, at
    // the pages' top, of the size in dialog units; the list's rectangle.
    CRect CreateList(const char* label, int labelUnits, int widthUnits, int heightUnits);
    // The preview (80 x 80 pixels) centred in the column at top, with "Rendered" under it; true
    // when the preview stands.
    bool CreatePreview(CDesignPreviewWnd& preview, int column, int top);
    // The height of the column's check boxes: 10 dialog units.
    int CheckBoxHeight();
    // The bottom of the preview created at top with its "Rendered" box.
    int PreviewBottom(int top);
    // "Reset all..." in the row of the OK button, then the buttons' font for the column's
    // controls.
    void FinishColumn(int column, std::initializer_list<CWnd*> controls);

private:
    CPoint m_pagePosition{0, 0};
};
