// Rock salt from the distance list to the data sheet, as a user goes: the list within 3 Å, the
// coordination number, one distance added to the reported values and taken back by undo, the
// data sheet holding it with the cubic cell, saved and read by another program, and both panes
// printed.
#include "panefixture.h"

namespace panetest {
namespace {

class RockSaltEndToEnd : public PaneTest {};

TEST_F(RockSaltEndToEnd, FromTheDistanceListToTheSavedAndPrintedDataSheet)
{
    theConf.DistAngView.Distances[0] = 0;
    theConf.DistAngView.Distances[1] = 3;
    theConf.DistAngView.Esd = 1;
    CDistAngView* list = OpenPane<CDistAngView>(RUNTIME_CLASS(CDistAngView));
    CDataSheetView* sheet = OpenPane<CDataSheetView>(RUNTIME_CLASS(CDataSheetView));
    ASSERT_NE(nullptr, list);
    ASSERT_NE(nullptr, sheet);
    CListCtrl& rows = list->GetListCtrl();
    int sodiumToChlorine = 0;
    for (int r = 0; r < 6; ++r)
        sodiumToChlorine += rows.GetItemText(r, 1) == "Cl1" && rows.GetItemText(r, 3) == "2.820(1)";
    EXPECT_EQ(6, sodiumToChlorine);
    EXPECT_EQ(-1, sheet->m_strText.Find("Na1\\'97Cl1"));

    list->SendMessage(WM_COMMAND, ID_DISTANG_COORDINATION);
    ASSERT_EQ(2, rows.GetItemCount());
    EXPECT_EQ("6x", rows.GetItemText(0, 4));
    rows.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list->SendMessage(WM_COMMAND, ID_DISTANG_ADD);
    ASSERT_EQ(1, doc->m_structure.geomInfos.distances.GetSize());
    EXPECT_NE(-1, sheet->m_strText.Find("Na1\\'97Cl1"));
    EXPECT_NE(-1, sheet->m_strText.Find("2.820(1)"));
    EXPECT_NE(-1, sheet->m_strText.Find("\\i a\\i0  = 5.640(1) \\'C5"));

    const std::string rtf = Path("salt.rtf");
    ASSERT_EQ(0, sheet->SaveToFile(FALSE, rtf.c_str()));
    const std::string text = ProgramOutput({"unrtf", "--text", rtf});
    for (const char* part : {"Bibliographic data", "Crystal data", "Atomic coordinates",
                             "Selected geometric parameters", "a = 5.640(1)", "2.820(1)"})
        EXPECT_NE(std::string::npos, text.find(part)) << part << "\n" << text;

    const std::string listPdf = Path("list.pdf");
    ChoosePrint(listPdf);
    list->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    const std::string listText = ProgramOutput({"pdftotext", "-layout", listPdf, "-"});
    EXPECT_NE(std::string::npos, listText.find("Distances and angles of: "));
    EXPECT_NE(std::string::npos, listText.find("Page 1 of 1"));
    const std::string sheetPdf = Path("sheet.pdf");
    ChoosePrint(sheetPdf);
    sheet->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    const std::string sheetText = ProgramOutput({"pdftotext", "-layout", sheetPdf, "-"});
    EXPECT_NE(std::string::npos, sheetText.find("Data sheet of: "));
    EXPECT_NE(std::string::npos, sheetText.find("Page 1"));
    EXPECT_NE(std::string::npos, sheetText.find("5.640(1)"));

    doc->OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(0, doc->m_structure.geomInfos.distances.GetSize());
    EXPECT_EQ(-1, sheet->m_strText.Find("Na1\\'97Cl1")) << "the sheet follows the undo";
}

}  // namespace
}  // namespace panetest
