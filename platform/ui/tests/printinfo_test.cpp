/*
 * Checks how CPrintInfo works out its first and last page from the flags and page numbers in m_pd.
 */
#include "platform/ui/printinfo.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintInfo, PrintsAllPagesUnlessTheDialogChoseARangeOrTheSelection)
{
    CPrintInfo info;
    EXPECT_TRUE(info.PrintAll());
    EXPECT_TRUE(info.m_bContinuePrinting);
    EXPECT_EQ(1u, info.m_nCurPage);
    EXPECT_EQ(DMPAPER_A4, info.m_setup.paperSize);
    info.SetMaxPage(3);
    EXPECT_EQ(1u, info.GetFromPage());
    EXPECT_EQ(3u, info.GetToPage());

    info.m_pd.Flags = PD_PAGENUMS;
    info.m_pd.nFromPage = 2;
    info.m_pd.nToPage = 2;
    EXPECT_TRUE(info.PrintRange());
    EXPECT_FALSE(info.PrintAll());
    EXPECT_EQ(2u, info.GetFromPage());
    EXPECT_EQ(2u, info.GetToPage());

    info.m_pd.Flags = PD_SELECTION;
    EXPECT_TRUE(info.PrintSelection());
    // The range 2 to 2 is still stored, but without PD_PAGENUMS it is ignored and the limits 1 to
    // 3 apply.
    EXPECT_EQ(1u, info.GetFromPage());
    EXPECT_EQ(3u, info.GetToPage());
}

}  // namespace
