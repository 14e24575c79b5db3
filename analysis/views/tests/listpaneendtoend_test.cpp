// Rock salt from the list pane, as a user goes: the site list, a column sorted up and down, a
// created atom chosen in the list and seen selected by the structure picture, an atom picked in
// the picture and its row selected, the list saved as CSV, and three created atoms of a filled
// cell printed alone.
#include "listpanefixture.h"

#include "picture/view/vistrelview.h"

namespace panetest {
namespace {

class ListPaneEndToEnd : public ListPaneTest {
protected:
    // The structure picture over the same document, painted, in a frame of its own.
    CVistrelView* OpenPicture()
    {
        auto* picture = OpenPane<CVistrelView>(RUNTIME_CLASS(CVistrelView), 320, 240);
        if (picture) {
            picture->m_pictureDirty = 1;
            CDC* dc = picture->GetDC();
            picture->OnDraw(dc);
            picture->ReleaseDC(dc);
        }
        return picture;
    }
    // A created atom that a click at its centre picks, and where the user sees it.
    int PickableAtom(CVistrelView* picture, CPoint& seen) const
    {
        const CStructure& s = doc->m_structure;
        for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i) {
            const CAtom& a = s.atoms.atoms[i];
            BOOL bond = FALSE;
            const POINT centre{a.screenCentre[0], a.screenCentre[1]};
            if (a.kind == AtomKindSite && !a.IsHidden() && s.HitTestAtomsAndBonds(centre, bond) == int(i) && !bond) {
                seen = CPoint(centre.x - picture->m_cacheOffset.x, centre.y - picture->m_cacheOffset.y);
                return int(i);
            }
        }
        return -1;
    }
};

TEST_F(ListPaneEndToEnd, SortSelectSaveAndPrintRockSalt)
{
    CDataView* list = OpenList(ListParameters);
    ASSERT_NE(nullptr, list);
    CListCtrl& rows = list->GetListCtrl();
    ASSERT_EQ(2, rows.GetItemCount());
    const std::vector<std::string> first = RowTexts(list, 0);
    EXPECT_EQ((std::vector<std::string>{"0", "Na", "Na1"}), std::vector<std::string>(first.begin(), first.begin() + 3));

    // "Symbol" clicked twice: up, then down.
    const int symbol = ColumnOfSlot(list, 2);
    rows.ClickColumn(symbol, CPoint(0, 0));
    EXPECT_EQ("Cl1", std::string(rows.GetItemText(0, symbol)));
    EXPECT_EQ("Na1", std::string(rows.GetItemText(1, symbol)));
    rows.ClickColumn(symbol, CPoint(0, 0));
    EXPECT_EQ("Na1", std::string(rows.GetItemText(0, symbol)));

    // The CSV file, byte for byte, in the order shown.
    const std::string csv = Path("salt.CSV");
    ChooseSave(Path("salt"), 1);
    list->SendMessage(WM_COMMAND, ID_LIST_SAVE_AS);
    EXPECT_EQ(
        "Parm no.;Element;Symbol;Ox.;Mult.;Wyck.;X;Y;Z;Occ.\n"
        "0;Na;Na1; 1.000;4;a;0.00000;0.00000;0.00000;\n"
        "1;Cl;Cl1;-1.000;4;b;0.50000;0.50000;0.50000;\n",
        ReadFile(csv));

    // A created atom chosen in the list is selected for the picture, and the picture's pick
    // selects its row.
    CVistrelView* picture = OpenPicture();
    ASSERT_NE(nullptr, picture);
    list->SwitchKind(ListAtoms);
    CStructure& s = doc->m_structure;
    rows.ClickItem(3, 0, 0, CPoint(0, 0));
    EXPECT_TRUE(s.IsObjectSelected(CObjectInfo(ObjectAtom, int(rows.GetItemData(3)))));
    CPoint seen;
    const int atom = PickableAtom(picture, seen);
    ASSERT_GE(atom, 0);
    SendMouseMessage(picture, WM_LBUTTONDOWN, MK_LBUTTON, seen);
    SendMouseMessage(picture, WM_LBUTTONUP, 0, seen);
    ASSERT_EQ(1, s.selection.GetCount());
    EXPECT_EQ(atom, s.selection.GetHead()->index);
    EXPECT_EQ(std::vector<int>{list->FindRowByIndex(atom)}, SelectedRows(list));

    // A filled cell: three of its created atoms printed alone, on one page.
    const float range[6] = {-0.01f, -0.01f, -0.01f, 2.01f, 2.01f, 2.01f};
    s.FillStructure(1, range, 1);
    doc->UpdateAllViews(nullptr, 0);
    ASSERT_GT(rows.GetItemCount(), 50);
    SelectRows(list, {4, 20, 41});
    std::vector<std::string> chosen;
    for (int row : {4, 20, 41})
        chosen.push_back(std::string(rows.GetItemText(row, 0)));
    const std::string pdf = Path("atoms.pdf");
    ChoosePrint(pdf, true);
    list->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    const std::string info = ProgramOutput({"pdfinfo", pdf});
    ASSERT_NE(std::string::npos, info.find("Pages:"));
    EXPECT_EQ(1, std::atoi(info.c_str() + info.find("Pages:") + 6));
    const std::string text = ProgramOutput({"pdftotext", "-layout", pdf, "-"});
    EXPECT_NE(std::string::npos, text.find("List of created atoms of: " + std::string(doc->GetTitle())));
    EXPECT_NE(std::string::npos, text.find("Page 1 of 1"));
    int printedRows = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string number;
        words >> number;
        if (!number.empty() && std::isdigit(static_cast<unsigned char>(number[0]))) {
            ASSERT_LT(size_t(printedRows), chosen.size()) << text;
            EXPECT_EQ(chosen[size_t(printedRows)], number);
            ++printedRows;
        }
    }
    EXPECT_EQ(3, printedRows) << text;
}

}  // namespace
}  // namespace panetest
