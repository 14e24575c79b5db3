// CDisplayStructureSheet: "Representation", how one structure picture is drawn, on five pages.
// The opener fills the pages from the picture's display settings; the sheet never writes to the
// structure itself. Apply and OK reach the document through the first page's Apply
// (WM_APPLYDISPLAYSETTINGS to the main window), whose handler reads the pages back; after the
// first Apply the Cancel button reads "Close", and closing keeps what was applied.
#pragma once

#include "displaypages.h"

#include "platform/ui/propertysheet.h"

class CDisplayData;

constexpr UINT IDS_REPRESENTATION = 683;

class CDisplayStructureSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CDisplayStructureSheet)
public:
    CDisplayStructureSheet();

    // The pages' values from the display settings (model 1, 2, 3 to radio 0, 1, 2; the ellipsoid
    // flags to their four switches; the cell range's bytes to integers), with the structure the
    // colour lists name and whether it has anisotropic displacement parameters.
    void SetDisplayData(const CDisplayData& display, const CStructure* structure, BOOL anisotropic);
    // The reverse, into display; the range integers are cut to bytes.
    void GetDisplayData(CDisplayData& display) const;

    CDisplayStructureDialog m_standard;
    CRenderDlg m_rendering;
    CLightingDlg m_lighting;
    CEllipsoidsDlg m_ellipsoids;
    CColorDiffDlgPlrn m_colours;

protected:
    // Apply reaches the first page whichever page changed, so that every Apply is sent.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
