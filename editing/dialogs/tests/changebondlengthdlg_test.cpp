// The two edit dialogs opened from the picture: the new length of a bond with the statistics of its
// pair in the histogram and its marker following the field, and the element list of the atom-type
// dialog.
#include "editing/dialogs/changeatomtypedlg.h"
#include "editing/dialogs/changebondlengthdlg.h"

#include "analysis/tests/diststatisticsfile.h"
#include "model/base/conf.h"
#include "resources/resourceareas.h"

#include "platform/core/tests/tempfolder.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/messages.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/userinput.h"

#include <gtest/gtest.h>

namespace {

class PictureEditDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        theConf.SetDefaults();
        std::vector<StringResource> strings(resources::TypeSheetStrings().begin(), resources::TypeSheetStrings().end());
        strings.insert(strings.end(), resources::ShellStrings().begin(), resources::ShellStrings().end());
        InstallStringTable(strings);
        resources::InstallTypeSheetTables();
        HeadlessDialogs().Clear();
        HeadlessPrompt().Clear();
    }
    void TearDown() override
    {
        HeadlessDialogs().Clear();
        HeadlessPrompt().Clear();
        InstallStringTable({});
        theConf.SetDefaults();
    }
    static CString Text(const CWnd& d, int id)
    {
        CString text;
        d.GetDlgItemText(id, text);
        return text;
    }
    TempFolder m_temp;
};

// The pair's statistics fill the histogram; a marker let go writes the length into the field,
// and a length typed and left moves the marker; a length beyond 10 Å is refused.
TEST_F(PictureEditDialogTest, BondLengthFollowsTheHistogramsMarkerAndTheField)
{
    DistanceStatisticsFile file;
    file.AddPair("O", "Si", {{1, 33, {{80, 6}, {81, 3}}}});
    const std::string path = (m_temp.Path() / "stats.dst").string();
    ASSERT_TRUE(DistanceStatisticsFile::Write(path, file.Bytes()));
    theConf.DistanceStatistics.DistStatPath = path.c_str();

    CChangeBondlengthDlg dialog;
    dialog.m_length = 1.62f;
    dialog.m_symbols[0] = "Si";
    dialog.m_symbols[1] = "O";
    dialog.m_charges[0] = -999.0f;
    dialog.m_charges[1] = -999.0f;
    HeadlessDialogs().Add(IDD_CHANGE_BOND_LENGTH, [&](CDialog& d) {
        auto& shown = static_cast<CChangeBondlengthDlg&>(d);
        EXPECT_EQ(CString(path.c_str()), shown.m_statisticsPath);
        EXPECT_EQ(6, shown.m_histogram.m_statistics[80]);
        EXPECT_EQ(3, shown.m_histogram.m_statistics[81]);
        EXPECT_EQ(9, shown.m_histogram.StatisticsTotal());
        EXPECT_FLOAT_EQ(1.62f, shown.m_histogram.m_range[0]);
        EXPECT_EQ(-999.0f, shown.m_histogram.m_range[1]);
        EXPECT_EQ(CString("Si-999 .. O-999"), Text(d, IDC_BOND_PAIR));

        shown.m_histogram.m_range[0] = 1.75f;
        NMHDR note;
        note.hwndFrom = shown.m_histogram.GetSafeHwnd();
        note.idFrom = IDC_HISTOGRAM;
        note.code = HISTOGRAM_MINIMUM_CHANGED;
        d.SendMessage(WM_NOTIFY, IDC_HISTOGRAM, LPARAM(&note));
        EXPECT_EQ(CString("1.750"), Text(d, IDC_BOND_NEW_LENGTH));

        TypeText(d, IDC_BOND_NEW_LENGTH, "2.4");
        FocusControl(d, IDOK);
        EXPECT_FLOAT_EQ(2.4f, shown.m_histogram.m_range[0]);
        TypeText(d, IDC_BOND_NEW_LENGTH, "12");
        ClickButton(d, IDOK);
        ASSERT_TRUE(IsWindow(&d));
        TypeText(d, IDC_BOND_NEW_LENGTH, "2.4");
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_FLOAT_EQ(2.4f, dialog.m_length);
    ASSERT_FALSE(HeadlessPrompt().Messages().empty());
    EXPECT_EQ(CString("Enter a number between 0 and 10."), HeadlessPrompt().Messages()[0].text);
}

// Without a statistics file the histogram stays empty.
TEST_F(PictureEditDialogTest, BondLengthWithoutStatisticsShowsNoneOfThem)
{
    theConf.DistanceStatistics.DistStatPath = (m_temp.Path() / "missing.dst").c_str();
    CChangeBondlengthDlg dialog;
    dialog.m_length = 1.5f;
    HeadlessDialogs().Add(IDD_CHANGE_BOND_LENGTH, [](CDialog& d) {
        const auto& shown = static_cast<CChangeBondlengthDlg&>(d);
        EXPECT_TRUE(shown.m_statisticsPath.IsEmpty());
        EXPECT_EQ(0, shown.m_histogram.StatisticsTotal());
        ClickButton(d, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

// The element list holds the symbols of the elements 1 to 109, sorted, without the two codes that
// have none (deuterium and tritium close the table); the symbol shows as given.
TEST_F(PictureEditDialogTest, AtomTypeOffersTheElementsAndShowsTheSymbol)
{
    CChangeAtomtypeDlg dialog;
    dialog.m_element = "Fe";
    dialog.m_charge = 2.5f;
    HeadlessDialogs().Add(IDD_CHANGE_ATOM_TYPE, [](CDialog& d) {
        const auto* list = static_cast<CComboBox*>(d.GetDlgItem(IDC_CHANGE_ELEMENT));
        EXPECT_EQ(107, list->GetCount());
        EXPECT_EQ(-1, list->FindStringExact(-1, ""));
        EXPECT_NE(-1, list->FindStringExact(-1, "D"));
        EXPECT_NE(-1, list->FindStringExact(-1, "T"));
        CString first, last;
        list->GetLBText(0, first);
        list->GetLBText(list->GetCount() - 1, last);
        EXPECT_EQ(CString("Ac"), first);
        EXPECT_EQ(CString("Zr"), last);
        EXPECT_EQ(CString("Fe"), Text(d, IDC_CHANGE_ELEMENT));
        EXPECT_EQ(CString("2.5"), Text(d, IDC_CHANGE_CHARGE));
        TypeText(d, IDC_CHANGE_ELEMENT, "Mnx");
        ClickButton(d, IDOK);
        ASSERT_TRUE(IsWindow(&d));
        TypeText(d, IDC_CHANGE_ELEMENT, "Mn");
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(CString("Mn"), dialog.m_element);
    EXPECT_FLOAT_EQ(2.5f, dialog.m_charge);
}

}  // namespace
