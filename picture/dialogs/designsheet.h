// CDesignSheet: a property sheet with a live preview of the design its pages edit. When the
// preview is wanted, the sheet widens by 100 pixels and shows the preview (80 x 80) right of the
// pages with the "Rendered" check box under it. Apply first lets the pages apply, then hands the
// design to the opener's apply function (the document's command: its undo step, the design set
// on the selection, the views updated) and marks the pages unchanged; the opener does the same
// after OK.
#pragma once

#include "designpreviews.h"

#include "platform/ui/button.h"
#include "platform/ui/propertysheet.h"

#include <functional>

constexpr UINT IDC_DESIGN_PREVIEW = 4096;
constexpr UINT IDC_DESIGN_RENDERED = 4097;

class CDesignSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CDesignSheet)
public:
    explicit CDesignSheet(UINT caption);

    // Fills the preview from the pages, exchanging the active page first (which reports a wrong
    // value at once); nothing before the preview and the active page exist.
    void RefreshPreview();
    CDesignPreviewWnd* GetPreview() { return m_previewShown ? &Preview() : nullptr; }
    // Whether the material page's changes refresh this sheet's preview.
    virtual bool MaterialRefreshesPreview() const { return true; }
    // The design page's "Unify..." pressed; only the type sheets show it.
    virtual void Unify() {}
    // A page becoming active takes its place; the type sheets keep the pages right of their list.
    virtual void PlacePage(CWnd&) {}

    BOOL m_showPreview = TRUE;
    BOOL m_rendered = FALSE;
    std::function<void()> m_apply;

protected:
    virtual CDesignPreviewWnd& Preview() = 0;
    // The pages' design into the preview.
    virtual void FillPreview() = 0;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Makes room for the preview and creates it with the "Rendered" box; true when the preview
    // stands. The design sheets widen to the right of their pages.
    virtual bool CreatePreviewColumn();
    // Where the preview goes: left edge and top, in client coordinates.
    CPoint m_extraOrigin;
    CButton m_renderedBox;

private:
    bool m_previewShown = false;
};
