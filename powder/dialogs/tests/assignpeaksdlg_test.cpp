// The assign-peaks dialog run headless as a user would: its lists and their number formats, the
// range fields with "(auto)", Reset, and the lists and fields following what the diagram tells.
#include "powder/dialogs/assignpeaksdlg.h"
#include "powder/dialogs/tests/assignpeaksdata.h"

#include "model/base/conf.h"
#include "powder/peakassignment.h"
#include "resources/programresources.h"

#include "platform/ui/app.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/userinput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace assigntest;

namespace {

// Holds one dialog loaded with the shared peaks and assignment, and limits of 5 and 60 degrees. A
// test sets the range it needs, then passes Run a script that acts while the dialog is open, and
// finally checks what the dialog's members hold after it has closed.
class AssignPeaksDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The configuration is shared beyond this fixture, so it is set to defaults before each
        // test and again in TearDown.
        theConf.SetDefaults();
        resources::InstallProgramResources();
        m_app = std::make_unique<CWinApp>("Pelorin");
        // Scripts and recorded messages would otherwise carry over from one test to the next,
        // which is why both are cleared before and after.
        HeadlessDialogs().Clear();
        HeadlessPrompt().Clear();
        Calculated(dialog.calcPeaks);
        Observed(dialog.obsPeaks);
        Assignment(dialog.assignment);
        dialog.limitMin = 5;
        dialog.limitMax = 60;
    }
    void TearDown() override
    {
        m_app.reset();
        HeadlessDialogs().Clear();
        HeadlessPrompt().Clear();
        InstallStringTable({});
        theConf.SetDefaults();
    }
    // Runs the dialog with the user's part played by the script; the result of DoModal.
    INT_PTR Run(const std::function<void(CAssignPeaksDlg&)>& script)
    {
        // The script must be registered before DoModal, which plays it. Capturing by reference
        // works because DoModal returns before Run does.
        HeadlessDialogs().Add(IDD_ASSIGN_PEAKS, [&](CDialog&) {
            // The diagram is painted before the script starts, as scripts go on to read its
            // rectangles and positions.
            dialog.m_pattern.Repaint();
            script(dialog);
        });
        return dialog.DoModal();
    }
    static CString TextOf(CWnd& d, UINT id)
    {
        CString text;
        // The control is used without a null check, so the id must belong to the dialog.
        d.GetDlgItem(int(id))->GetWindowText(text);
        return text;
    }
    static std::vector<int> Selected(const CListCtrl& list)
    {
        std::vector<int> rows;
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemState(i, LVIS_SELECTED))
                rows.push_back(i);
        return rows;
    }
    void Mouse(UINT message, UINT flags, CPoint at) { SendMouseMessage(&dialog.m_pattern, message, flags, at); }
    // A drag is a press, a single move straight to the target and a release there. The release
    // carries no button flag, since the button is up by then.
    void Drag(CPoint from, CPoint to)
    {
        Mouse(WM_LBUTTONDOWN, MK_LBUTTON, from);
        Mouse(WM_MOUSEMOVE, MK_LBUTTON, to);
        Mouse(WM_LBUTTONUP, 0, to);
    }
    std::vector<CString> Messages() const
    {
        // The texts keep the order in which they were shown, so back() is the latest message.
        std::vector<CString> texts;
        for (const auto& m : HeadlessPrompt().Messages())
            texts.push_back(m.text);
        return texts;
    }

    std::unique_ptr<CWinApp> m_app;
    CAssignPeaksDlg dialog;
};

TEST_F(AssignPeaksDlgTest, TheListsShowThePeaksAndTheAssignmentInTheirFormats)
{
    // A block among the records.
    dialog.assignment[3] = Record(19.5f, -21.25f, 800);
    // The block now covers 20 and 21 degrees, so the separate record of 21 goes and seven records
    // become six. The negative observed angle marks a block: 19.5 and -21.25 stand for the range
    // 19.5 to 21.25.
    dialog.assignment.RemoveAt(4);
    Run([&](CAssignPeaksDlg& d) {
        CListCtrl& observed = d.m_observedList;
        ASSERT_EQ(5, observed.GetItemCount());
        EXPECT_EQ(LVS_EX_FULLROWSELECT, observed.GetExtendedStyle());
        EXPECT_EQ(LVS_EX_FULLROWSELECT, d.m_assignmentList.GetExtendedStyle());
        EXPECT_EQ("10.050", observed.GetItemText(0, 0));
        EXPECT_EQ("500.0", observed.GetItemText(0, 1));
        EXPECT_EQ("40.000", observed.GetItemText(4, 0));
        // Widths are compared with the list's own measure of a sample text, not with pixel counts,
        // so the check does not depend on the font.
        EXPECT_EQ(observed.GetStringWidth("  2Theta (deg.)  "), observed.GetColumnWidth(0));
        EXPECT_EQ(observed.GetStringWidth("  Intensity  "), observed.GetColumnWidth(1));
        LVCOLUMN column;
        column.mask = LVCF_FMT;
        ASSERT_TRUE(observed.GetColumn(1, &column));
        EXPECT_EQ(LVCFMT_RIGHT, column.fmt);

        CListCtrl& list = d.m_assignmentList;
        EXPECT_EQ(list.GetStringWidth("  XXXX.XX....XXXX.XX  "), list.GetColumnWidth(0));
        EXPECT_EQ(list.GetStringWidth("  Int.-exp.  "), list.GetColumnWidth(2));
        // An unset angle or intensity is expected as an empty cell, and a block shows its range in
        // both angle columns.
        const char* rows[][3] = {
            {"10.000", "10.050", "500.0"},
            {"12.000", "12.100", "200.0"},
            {"14.000", "", ""},
            {"19.500..21.250", "19.500..21.250", "800.0"},
            {"30.000", "", ""},
            {"", "40.000", "50.0"},
        };
        ASSERT_EQ(6, list.GetItemCount());
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(CString(rows[r][c]), list.GetItemText(r, c)) << r << "," << c;
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_ASSIGN_SELECT));
        EXPECT_EQ(CAssignPeaksWnd::SelectMode, d.m_pattern.editMode);
        ClickButton(d, IDCANCEL);
    });
}

TEST_F(AssignPeaksDlgTest, TheRangeFieldsTakeAutoOrANumberWithinTheLimits)
{
    struct Case {
        const char* typed;
        bool accepted;
        float value;
        const char* message;
    };
    // Each text is typed into the upper field. The limits themselves are allowed, as 60 is
    // accepted while 61 and 4.9 are refused; blanks around a text do not matter.
    const Case cases[] = {
        {"(auto)", true, -999, nullptr},
        {"", true, -999, nullptr},
        {"  auto ", true, -999, nullptr},
        {"12.5", true, 12.5f, nullptr},
        {" 60 ", true, 60, nullptr},
        {"61", false, 0, "Enter a number between 5 and 60."},
        {"4.9", false, 0, "Enter a number between 5 and 60."},
        {"x", false, 0, "Enter a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        HeadlessPrompt().Clear();
        // The same dialog object serves all cases and an accepted one changes rangeMax, so both
        // ends are set afresh each time.
        dialog.rangeMin = -999;
        dialog.rangeMax = 40;
        INT_PTR result = 0;
        result = Run([&](CAssignPeaksDlg& d) {
            EXPECT_EQ("(auto)", TextOf(d, IDC_ASSIGN_MIN));
            EXPECT_EQ("40", TextOf(d, IDC_ASSIGN_MAX));
            // The automatic end stands at the data's own.
            EXPECT_FLOAT_EQ(d.m_pattern.fullMin, d.m_pattern.selectedMin);
            TypeText(d, IDC_ASSIGN_MAX, c.typed);
            ClickButton(d, IDOK);
            // A refused OK leaves the dialog open, so Cancel has to end it; the result is then
            // IDCANCEL.
            if (!c.accepted)
                ClickButton(d, IDCANCEL);
        });
        EXPECT_EQ(c.accepted ? IDOK : IDCANCEL, result);
        if (c.accepted) {
            EXPECT_FLOAT_EQ(c.value, dialog.rangeMax);
            // The lower end was shown as "(auto)" and must come back from the field as -999, not
            // as the data's own end where its marker stood.
            EXPECT_FLOAT_EQ(-999, dialog.rangeMin);
        } else {
            ASSERT_FALSE(Messages().empty());
            // The last message is the one that counts, being the answer to the OK just pressed.
            EXPECT_EQ(c.message, Messages().back());
        }
    }
}

TEST_F(AssignPeaksDlgTest, AFieldLeftMovesItsMarkerUnlessItsTextIsRefused)
{
    dialog.rangeMin = 8;
    dialog.rangeMax = 30;
    Run([&](CAssignPeaksDlg& d) {
        TypeText(d, IDC_ASSIGN_MIN, "12");
        // Moving the focus to the other field is what makes the dialog take the typed text; no
        // button is pressed.
        FocusControl(d, IDC_ASSIGN_MAX);
        EXPECT_FLOAT_EQ(12, d.m_pattern.selectedMin);
        // The member follows as soon as the field is left, not only at OK.
        EXPECT_FLOAT_EQ(12, d.rangeMin);
        // "(auto)" puts the marker at the data's end.
        TypeText(d, IDC_ASSIGN_MAX, "(auto)");
        FocusControl(d, IDC_ASSIGN_MIN);
        EXPECT_FLOAT_EQ(d.m_pattern.fullMax, d.m_pattern.selectedMax);
        // Beyond the limit: the message, and the marker stays.
        TypeText(d, IDC_ASSIGN_MIN, "70");
        FocusControl(d, IDC_ASSIGN_MAX);
        // 70 lies above the limit of 60, so both the marker and the member keep the 12 accepted
        // earlier.
        EXPECT_FLOAT_EQ(12, d.m_pattern.selectedMin);
        EXPECT_FLOAT_EQ(12, d.rangeMin);
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ("Enter a number between 5 and 60.", Messages().back());
        ClickButton(d, IDCANCEL);
    });
}

TEST_F(AssignPeaksDlgTest, ResetPairsThePeaksAnewAndOkTakesTheLimitsAsTheRange)
{
    dialog.rangeMin = 8;
    dialog.rangeMax = 30;
    // The user's own assignment: a block over everything from 19 to 22 degrees.
    dialog.assignment.RemoveAll();
    // Three records replace the seven, so the counts after Reset show that the peaks were paired
    // anew: four pairs at 10, 12, 20 and 21, calculated peaks left over at 14 and 30, and the
    // observed one at 40.
    for (const CPeak& p : {Record(10, 10.05f, 1000), Record(19, -22, 800), Record(30, Unset)})
        dialog.assignment.Add(p);
    EXPECT_EQ(IDOK, Run([&](CAssignPeaksDlg& d) {
                  ClickButton(d, IDC_ASSIGN_RESET);
                  // Reset puts the limits 5 and 60 in place of the range 8 to 30 set above.
                  EXPECT_EQ("5", TextOf(d, IDC_ASSIGN_MIN));
                  EXPECT_EQ("60", TextOf(d, IDC_ASSIGN_MAX));
                  EXPECT_FLOAT_EQ(5, d.m_pattern.selectedMin);
                  EXPECT_FLOAT_EQ(60, d.m_pattern.selectedMax);
                  EXPECT_EQ(7, d.m_assignmentList.GetItemCount());
                  EXPECT_EQ(7, int(d.m_pattern.entries.GetSize()));
                  ClickButton(d, IDOK);
              }));
    CArray<CPeak> expected;
    // The expected records come from AssignPeaks itself, called with the same peaks and the
    // configured epsilon, so this test checks that the dialog passes on its result and not how the
    // pairing is done.
    AssignPeaks(dialog.obsPeaks, dialog.calcPeaks, theConf.PowderPattern.AssignEpsilon, expected, TRUE);
    ASSERT_EQ(expected.GetSize(), dialog.assignment.GetSize());
    for (INT_PTR i = 0; i < expected.GetSize(); ++i) {
        EXPECT_FLOAT_EQ(expected[i].twoThetaCalc, dialog.assignment[i].twoThetaCalc);
        EXPECT_FLOAT_EQ(expected[i].twoThetaObs, dialog.assignment[i].twoThetaObs);
        EXPECT_FLOAT_EQ(expected[i].intensityCalc, dialog.assignment[i].intensityCalc);
    }
    EXPECT_FLOAT_EQ(5, dialog.rangeMin);
    EXPECT_FLOAT_EQ(60, dialog.rangeMax);
}

// The steps build on each other: rows and rectangles read in one step depend on the edits before
// it, so their order matters.
TEST_F(AssignPeaksDlgTest, WhatTheDiagramTellsRefillsTheListAndTheFields)
{
    dialog.rangeMin = 8;
    dialog.rangeMax = 30;
    Run([&](CAssignPeaksDlg& d) {
        CAssignPeaksWnd& w = d.m_pattern;
        // A band over 19.5..21.5: the block is row 3, selected.
        const int y = w.observedRect.top + 5;
        // The band takes in the records of 20 and 21 degrees, joining them into one block: seven
        // rows become six.
        Drag(CPoint(w.XOf(19.5), y), CPoint(w.XOf(21.5) + 1, y + 20));
        ASSERT_EQ(6, d.m_assignmentList.GetItemCount());
        EXPECT_EQ(std::vector<int>{3}, Selected(d.m_assignmentList));
        // Mouse positions are whole pixels, so the block's edge can only be near 19.5. The next
        // check therefore asks just that the text starts with "19.".
        EXPECT_NEAR(19.5, d.assignment[3].twoThetaCalc, 0.06);
        EXPECT_EQ(0, d.m_assignmentList.GetItemText(3, 0).Find("19."));
        EXPECT_FLOAT_EQ(w.entries[3].twoThetaCalc, d.assignment[3].twoThetaCalc);
        // Split again: the first of the new rows.
        const CRect block = w.entries[3].blockRect;
        // Press and release at the same point make a click, which splits the block into its two
        // records again.
        Mouse(WM_LBUTTONDOWN, MK_LBUTTON, block.CenterPoint());
        Mouse(WM_LBUTTONUP, 0, block.CenterPoint());
        ASSERT_EQ(7, d.m_assignmentList.GetItemCount());
        EXPECT_EQ(std::vector<int>{3}, Selected(d.m_assignmentList));
        EXPECT_EQ("20.000", d.m_assignmentList.GetItemText(3, 0));
        // The observed peak at 12.1 moved to 14: row 2 receives it.
        const CRect pair = w.entries[1].pairRect, free = w.entries[2].freeCalcRect;
        Drag(pair.CenterPoint(), free.CenterPoint());
        EXPECT_EQ(std::vector<int>{2}, Selected(d.m_assignmentList));
        EXPECT_EQ("12.100", d.m_assignmentList.GetItemText(2, 1));
        // The peak was moved, not copied: the record of 12 degrees no longer has an observed
        // partner.
        EXPECT_EQ("", d.m_assignmentList.GetItemText(1, 1));
        // The upper marker dropped at 40 degrees rewrites its field.
        Drag(w.upperHandle.CenterPoint(), CPoint(w.XOf(40), w.upperHandle.CenterPoint().y));
        EXPECT_NEAR(40, d.rangeMax, 0.1);
        CString shown;
        // The expected text is built from the value actually reached, since the pixel of the drop
        // decides its last digits.
        shown.Format("%.6g", double(d.rangeMax));
        EXPECT_EQ(shown, TextOf(d, IDC_ASSIGN_MAX));
        // Modes and zooming out.
        ClickButton(d, IDC_ASSIGN_TRACK_MODE);
        EXPECT_EQ(CAssignPeaksWnd::TrackMode, w.editMode);
        ClickButton(d, IDC_ASSIGN_ZOOM_MODE);
        EXPECT_EQ(CAssignPeaksWnd::ZoomMode, w.editMode);
        Drag(CPoint(w.XOf(10), y), CPoint(w.XOf(20), y));
        // The dragged stretch is 10 degrees wide; the bound of 11 leaves room for rounding to
        // pixels.
        EXPECT_LT(w.viewMax - w.viewMin, 11);
        ClickButton(d, IDC_ASSIGN_ZOOM_OUT);
        EXPECT_FLOAT_EQ(w.fullMin, w.viewMin);
        EXPECT_FLOAT_EQ(w.fullMax, w.viewMax);
        ClickButton(d, IDOK);
    });
    // OK takes the diagram's assignment, scaled to 1000, and the dropped marker.
    ASSERT_EQ(7, int(dialog.assignment.GetSize()));
    EXPECT_FLOAT_EQ(12.1f, dialog.assignment[2].twoThetaObs);
    // The strongest observed peak, 500, becomes 1000, so every intensity doubles and the 200 of
    // the moved peak turns into 400.
    EXPECT_FLOAT_EQ(400, dialog.assignment[2].intensityObs);
    EXPECT_FLOAT_EQ(-999, dialog.assignment[1].twoThetaObs);
    EXPECT_NEAR(40, dialog.rangeMax, 0.1);
    // Only the upper marker was dragged, so the lower end keeps its 8.
    EXPECT_FLOAT_EQ(8, dialog.rangeMin);
}

// Changes the assignment and the range by mouse and by Reset before cancelling, so that every one
// of these edits has to be dropped.
TEST_F(AssignPeaksDlgTest, CancelKeepsTheAssignmentAndTheRange)
{
    dialog.rangeMin = 8;
    dialog.rangeMax = 30;
    EXPECT_EQ(IDCANCEL, Run([&](CAssignPeaksDlg& d) {
                  CAssignPeaksWnd& w = d.m_pattern;
                  const int y = w.observedRect.top + 5;
                  // The band from 9 to 13 degrees joins the records of 10 and 12, which the count
                  // of six below confirms.
                  Drag(CPoint(w.XOf(9), y), CPoint(w.XOf(13), y));
                  Drag(w.upperHandle.CenterPoint(), CPoint(w.XOf(40), w.upperHandle.CenterPoint().y));
                  ASSERT_EQ(6, d.m_assignmentList.GetItemCount());
                  ClickButton(d, IDC_ASSIGN_RESET);
                  ClickButton(d, IDCANCEL);
              }));
    EXPECT_EQ(7, int(dialog.assignment.GetSize()));
    // Still 500 and not 1000, so the scaling that goes with OK has not reached the caller's
    // records either.
    EXPECT_FLOAT_EQ(500, dialog.assignment[0].intensityObs);
    // Neither the 40 of the dragged marker nor the 60 of Reset may remain.
    EXPECT_FLOAT_EQ(30, dialog.rangeMax);
}

}  // namespace
