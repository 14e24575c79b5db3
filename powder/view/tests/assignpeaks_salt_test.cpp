// The example's peaks from the file to a hand-made assignment: salt.dif imported into the salt's
// document through the import wizard (with the zero-point step), the pattern calculated, and the
// peaks assigned in the assign-peaks dialog: two peaks merged into a block, the block split
// again and the upper end of the range dropped at 50 degrees.
#include "diagramfixture.h"

#include "document/files/diffimportsheet.h"
#include "model/powderpattern.h"
#include "powder/dialogs/assignpeaksdlg.h"

#include "platform/ui/userinput.h"

#include <cmath>
#include <cstdio>

using namespace diagramtest;

namespace {

class SaltAssignment : public DiagramTest {
protected:
    void Mouse(CWnd& w, UINT message, UINT flags, CPoint at) { SendMouseMessage(&w, message, flags, at); }
    void Drag(CWnd& w, CPoint from, CPoint to)
    {
        Mouse(w, WM_LBUTTONDOWN, MK_LBUTTON, from);
        Mouse(w, WM_MOUSEMOVE, MK_LBUTTON, to);
        Mouse(w, WM_LBUTTONUP, 0, to);
    }
};

TEST_F(SaltAssignment, TheExamplesPeaksAreImportedThroughTheWizardAndAssignedByHand)
{
    CStructure& s = doc->m_structure;
    DefineSalt(s);
    std::vector<CString> pages;
    HeadlessDialogs().Add([&](CDialog& d) {
        auto& sheet = dynamic_cast<CDiffImportSheet&>(d);
        // A real cell: no cell page.
        ClickButton(sheet, ID_WIZNEXT);
        EXPECT_EQ(&sheet.m_settings, sheet.GetActivePage());
        ClickButton(sheet, ID_WIZNEXT);
        EXPECT_EQ(&sheet.m_select, sheet.GetActivePage());
        if (!sheet.m_select.IsDlgButtonChecked(IDC_DIFF_ZERO_POINT))
            ClickButton(sheet.m_select, IDC_DIFF_ZERO_POINT);
        // The zero-point step, then Finish.
        ClickButton(sheet, ID_WIZNEXT);
        EXPECT_EQ(0, sheet.m_select.m_zeroPointState);
        ClickButton(sheet, ID_WIZFINISH);
    });
    ASSERT_TRUE(doc->ImportDiffractionData(PELORIN_SOURCE_DIR "/examples/salt/salt.dif", -1));
    // The file's peaks as it lists them, the same ones joined (the engine writes one line for
    // each reflection, some of them at one angle).
    ASSERT_GT(s.powder.observedPeaks.GetSize(), 100);
    // The document's peaks carry the shift the wizard told of.
    ASSERT_FALSE(HeadlessPrompt().Messages().empty());
    float shift = 0;
    const CString told = HeadlessPrompt().Messages().back().text;
    if (told != "Zero-point has not been modified.") {
        ASSERT_EQ(1, std::sscanf(told.GetString(), "Zero-point has been shifted by %f [deg].", &shift)) << told;
    }
    EXPECT_NEAR(12.636 + shift, s.powder.observedPeaks[0].twoTheta, 1e-4);
    ASSERT_GT(RecalculatePowderPattern(s), 0);

    CAssignPeaksDlg dialog;
    dialog.TakePowder(s.powder);
    dialog.rangeMin = dialog.rangeMax = CAssignPeaksDlg::Automatic;
    dialog.limitMin = 5;
    dialog.limitMax = 65;
    ASSERT_GT(dialog.calcPeaks.GetSize(), 20);
    const INT_PTR records = dialog.assignment.GetSize();
    float first = 0, second = 0;
    HeadlessDialogs().Add(IDD_ASSIGN_PEAKS, [&](CDialog&) {
        CAssignPeaksWnd& w = dialog.m_pattern;
        w.Repaint();
        // The first two calculated peaks that stand clear of their neighbours by 5 pixels.
        int a = -1;
        const CArray<CPeak>& calc = dialog.calcPeaks;
        for (INT_PTR i = 1; i + 2 < calc.GetSize() && a < 0; ++i)
            if (w.XOf(calc[i].twoThetaCalc) - w.XOf(calc[i - 1].twoThetaCalc) > 5 &&
                w.XOf(calc[i + 2].twoThetaCalc) - w.XOf(calc[i + 1].twoThetaCalc) > 5 &&
                w.XOf(calc[i + 1].twoThetaCalc) - w.XOf(calc[i].twoThetaCalc) > 2)
                a = int(i);
        ASSERT_GE(a, 0);
        first = calc[a].twoThetaCalc;
        second = calc[a + 1].twoThetaCalc;
        float pairSum = 0;
        for (INT_PTR i = 0; i < w.entries.GetSize(); ++i)
            if (w.entries[i].twoThetaCalc == first || w.entries[i].twoThetaCalc == second)
                pairSum += std::max(0.0f, w.entries[i].intensityObs);
        const int y = w.observedRect.top + 5;
        Drag(w, CPoint(w.XOf(first) - 2, y), CPoint(w.XOf(second) + 3, y + 10));
        ASSERT_EQ(records - 1, dialog.m_assignmentList.GetItemCount());
        const int block = dialog.m_assignmentList.GetNextItem(-1, LVNI_SELECTED);
        ASSERT_GE(block, 0);
        // The block holds what its two peaks held, on the scale of the others.
        float others = 0;
        for (INT_PTR i = 0; i < w.entries.GetSize(); ++i)
            if (i != block)
                others = std::max(others, w.entries[i].intensityObs);
        EXPECT_NEAR(std::min(1000.0f, pairSum), dialog.assignment[block].intensityObs, 0.5);
        EXPECT_NEAR(pairSum > 1000 ? 1000 * 1000 / pairSum : 1000, others, 0.5);
        EXPECT_LT(dialog.assignment[block].twoThetaObs, 0);
        EXPECT_LE(dialog.assignment[block].twoThetaCalc, first);
        EXPECT_GE(-dialog.assignment[block].twoThetaObs, second);
        // Split again.
        const CPoint inside = CRect(w.entries[block].blockRect).CenterPoint();
        Mouse(w, WM_LBUTTONDOWN, MK_LBUTTON, inside);
        Mouse(w, WM_LBUTTONUP, 0, inside);
        EXPECT_EQ(records, dialog.m_assignmentList.GetItemCount());
        // The upper marker to 50 degrees.
        Drag(w, w.upperHandle.CenterPoint(), CPoint(w.XOf(50), w.upperHandle.CenterPoint().y));
        ClickButton(dialog, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    ASSERT_NE(0.0f, first);
    // Both peaks have their observed partners again, the intensities scaled to 1000.
    ASSERT_EQ(records, dialog.assignment.GetSize());
    int paired = 0;
    float largest = 0;
    for (INT_PTR i = 0; i < records; ++i) {
        const CPeak& p = dialog.assignment[i];
        EXPECT_FALSE(p.twoThetaObs < 0 && p.twoThetaObs != -999.0f);
        if ((p.twoThetaCalc == first || p.twoThetaCalc == second) && p.twoThetaObs > 0)
            ++paired;
        largest = std::max(largest, p.intensityObs);
    }
    EXPECT_EQ(2, paired);
    EXPECT_NEAR(1000, largest, 0.5);
    EXPECT_NEAR(50, dialog.rangeMax, 0.2);
    EXPECT_EQ(CAssignPeaksDlg::Automatic, dialog.rangeMin);
}

}  // namespace
