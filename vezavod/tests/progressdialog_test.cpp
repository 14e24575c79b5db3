/*
 * Drives a real progress window from Begin to End and reads the outcome back from its controls.
 * Begin brings the window up with its text, the range and position calls fill the number fields
 * and the bar, and End destroys the window, after which the same object can begin again. A stop
 * request travels through the message queue: the test posts a message, and PollUserBreak has to
 * report it while the window stays up.
 */
#include "vezavod/progressdialog.h"

#include "resources/resourceareas.h"

#include "platform/ui/msgqueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string TextOf(const CWnd& window)
{
    CString text;
    window.GetWindowText(text);
    return std::string(text.GetString());
}

TEST(ProgressDialog, BuiltFromTheLibrarysTemplate)
{
    // The library's own template: the installed tables do not hold it.
    EXPECT_EQ(FindDialogTemplate(IDD_VEZAVOD_PROGRESS), nullptr);
    CVezavodProgressDlg dialog;
    dialog.Begin("Writing data to file:\nout.cif");
    ASSERT_NE(dialog.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_EQ(dialog.GetTemplateID(), IDD_VEZAVOD_PROGRESS);
    EXPECT_EQ(TextOf(dialog), "File conversion");
    EXPECT_EQ(TextOf(*dialog.GetDlgItem(IDC_VEZAVOD_FILE)), "Writing data to file:\nout.cif");
    EXPECT_EQ(TextOf(*dialog.GetDlgItem(IDCANCEL)), "Cancel");

    // Every control lies inside the dialog, none on another.
    CRect client;
    dialog.GetClientRect(&client);
    const int ids[] = {IDC_VEZAVOD_FILE, IDC_VEZAVOD_COUNT, IDC_VEZAVOD_NUMBER, IDC_VEZAVOD_BAR, IDCANCEL};
    std::vector<CRect> rects;
    for (int id : ids) {
        CWnd* item = dialog.GetDlgItem(id);
        ASSERT_NE(item, nullptr) << id;
        CRect rect;
        item->GetWindowRect(&rect);
        // Window rectangles are in screen coordinates, so both corners are converted before they
        // are compared with the client rectangle.
        CPoint corners[2] = {rect.TopLeft(), rect.BottomRight()};
        dialog.ScreenToClient(&corners[0]);
        dialog.ScreenToClient(&corners[1]);
        rect = CRect(corners[0], corners[1]);
        EXPECT_TRUE(rect.left >= client.left && rect.top >= client.top && rect.right <= client.right &&
                    rect.bottom <= client.bottom)
            << id;
        // Each control is compared with those before it, so five controls give 1 + 2 + 3 + 4 = 10
        // pairs. IntersectRect yields zero for rectangles that only share an edge, so adjacent
        // controls pass.
        for (const CRect& other : rects) {
            CRect overlap;
            EXPECT_FALSE(overlap.IntersectRect(rect, other)) << id;
        }
        rects.push_back(rect);
    }

    dialog.SetRange(7);
    // Positions count from 0 and the displayed number from 1: position 2 shows as "3", while the
    // bar itself keeps 2.
    dialog.SetPos(2);
    EXPECT_EQ(TextOf(*dialog.GetDlgItem(IDC_VEZAVOD_COUNT)), "7");
    EXPECT_EQ(TextOf(*dialog.GetDlgItem(IDC_VEZAVOD_NUMBER)), "3");
    EXPECT_EQ(dialog.GetBar()->GetPos(), 2);
    dialog.ShowRunningCount(12);
    EXPECT_EQ(TextOf(*dialog.GetDlgItem(IDC_VEZAVOD_COUNT)), "12");
    dialog.End();
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    EXPECT_EQ(dialog.GetBar(), nullptr);
}

TEST(ProgressDialog, CancelAndEscapeAskToStopAndTheDialogStays)
{
    CVezavodProgressDlg dialog;
    EXPECT_EQ(dialog.PollUserBreak(), 0);  // nothing waits
    // Both passes use one dialog, so the second Begin must show m_nUserBreak at 0 although the
    // first pass ended in a break.
    for (const bool escape : {false, true}) {
        dialog.Begin("Reading data from file:\nin.cif");
        EXPECT_EQ(dialog.m_nUserBreak, 0);
        CWnd* cancel = dialog.GetDlgItem(IDCANCEL);
        // The messages are posted, not sent, so they wait in the queue until PollUserBreak runs.
        if (escape)
            cancel->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        else
            dialog.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(cancel));
        EXPECT_EQ(dialog.PollUserBreak(), 1) << escape;
        EXPECT_TRUE(dialog.IsWindowVisible()) << escape;
        dialog.End();
    }
}

}  // namespace
