/*
 * Copies chosen settings of one design into a whole list. Choose turns a stored bit mask into
 * check boxes and back, and the two Unify functions take such a mask, sharing bits 0 to 5 and
 * adding their own bits 6 and 7 through a lambda.
 */
#include "designunifydlg.h"

#include "platform/ui/ddx.h"

IMPLEMENT_DYNAMIC(CDesignUnifyDlg, CDialog)

namespace {

// The six settings atom and bond designs share.
template <class Design>
void UnifyShape(Design& d, const Design& source, int mask)
{
    if (mask & 0x01)
        d.style = source.style;
    if (mask & 0x02)
        d.interiorColour = source.interiorColour;
    if (mask & 0x04)
        d.brush = source.brush;
    if (mask & 0x08)
        d.edgeColour = source.edgeColour;
    if (mask & 0x10)
        d.pen = source.pen;
    if (mask & 0x20)
        d.edgeThickness = source.edgeThickness;
}

// The shared settings, then the kind's own two, into every design.
template <class Design, class Own>
void UnifyAll(CArray<Design>& designs, const Design& source, int mask, Own own)
{
    // The source may be an element of the list, as its fields are then merely assigned to
    // themselves.
    for (INT_PTR i = 0; i < designs.GetSize(); ++i) {
        UnifyShape(designs[i], source, mask);
        own(designs[i]);
    }
}

}  // namespace

bool CDesignUnifyDlg::Choose(int& storedMask)
{
    for (int i = 0; i < 8; ++i)
        m_boxes[i] = (storedMask >> i) & 1;
    if (DoModal() != IDOK)
        return false;
    // Rebuilt from zero, so bits above 7 are dropped; boxes 0 and 5 give 0x21.
    storedMask = 0;
    for (int i = 0; i < 8; ++i)
        storedMask |= m_boxes[i] ? 1 << i : 0;
    return true;
}

void CDesignUnifyDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The eight control numbers must stay consecutive: box 5 is control 1010.
    for (int i = 0; i < 8; ++i)
        DDX_Check(pDX, int(IDC_UNIFY_FIRST) + i, m_boxes[i]);
}

void UnifyAtomDesigns(CArray<CAtomDesign>& designs, const CAtomDesign& source, int mask)
{
    UnifyAll(designs, source, mask, [&](CAtomDesign& d) {
        if (mask & 0x40)
            d.patternColour = source.patternColour;
        if (mask & 0x80)
            d.patternThickness = source.patternThickness;
    });
}

void UnifyBondDesigns(CArray<CBondDesign>& designs, const CBondDesign& source, int mask)
{
    UnifyAll(designs, source, mask, [&](CBondDesign& d) {
        if (mask & 0x40)
            d.radius = source.radius;
        if (mask & 0x80)
            d.fragmentation = source.fragmentation;
    });
}
