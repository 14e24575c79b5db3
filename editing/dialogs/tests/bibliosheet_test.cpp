// The bibliographic data sheet played by the user: its pages filled from a structure and written
// back, the crystal data's undefined values and ranges, the year, the dates and the database.
#include "editing/dialogs/bibliosheet.h"

#include "annotationfixture.h"

#include "model/structure.h"
#include "model/tests/rocksalt.h"

#include "platform/ui/tabctrl.h"

#include <cstring>

namespace {

class BiblioSheetTest : public AnnotationDialogTest {
protected:
    void SetUp() override
    {
        AnnotationDialogTest::SetUp();
        DefineRockSalt(s);
        s.UpdateFromParameters();
    }
    // Runs the sheet on the structure; after OK the pages go back into it.
    INT_PTR Edit(const std::function<void(CBiblioSheet&)>& script)
    {
        CBiblioSheet sheet;
        sheet.LoadStructure(s);
        HeadlessDialogs().Add([&](CDialog&) { script(sheet); });
        const INT_PTR result = sheet.DoModal();
        if (result == IDOK)
            sheet.StoreStructure(s);
        return result;
    }
    static void ShowPage(CBiblioSheet& sheet, int page) { sheet.GetTabControl()->SetCurFocus(page); }

    CStructure s;
};

TEST_F(BiblioSheetTest, ThePagesComeFromTheStructureAndGoBack)
{
    s.biblio.title = "Sodium chloride";
    std::strcpy(s.biblio.year, "1913a");
    std::strcpy(s.biblio.volume, "89");
    s.biblio.database = DatabaseICSD;
    s.biblio.recorded = DateStamp{1999, 5, 7};
    s.crystalData.rAll = 0.05f;
    s.crystalData.z = 4;
    const INT_PTR result = Edit([](CBiblioSheet& sheet) {
        EXPECT_STREQ("Bibliographic data", [&] {
            CString caption;
            sheet.GetWindowText(caption);
            return caption;
        }());
        ShowPage(sheet, 1);
        EXPECT_STREQ("0.05", TextOf(sheet.m_crystalData, IDC_BIBLIO_R_ALL));
        EXPECT_STREQ("", TextOf(sheet.m_crystalData, IDC_BIBLIO_DENSITY));
        TypeText(sheet.m_crystalData, IDC_BIBLIO_DENSITY, "2.16");
        ShowPage(sheet, 2);
        EXPECT_STREQ("Sodium chloride", TextOf(sheet.m_publication, IDC_BIBLIO_TITLE));
        EXPECT_STREQ("1913", TextOf(sheet.m_publication, IDC_BIBLIO_YEAR));
        TypeText(sheet.m_publication, IDC_BIBLIO_AUTHORS, "W. H. Bragg, W. L. Bragg");
        TypeText(sheet.m_publication, IDC_BIBLIO_FIRST_PAGE, "428");
        ShowPage(sheet, 3);
        EXPECT_STREQ("Inorganic Crystal Structure Database (ICSD)", TextOf(sheet.m_origin, IDC_BIBLIO_DATABASE));
        CString recorded;
        FormatDate(recorded, DateStamp{1999, 5, 7});
        EXPECT_STREQ(recorded, TextOf(sheet.m_origin, IDC_BIBLIO_RECORDED));
        ChooseItem(sheet.m_origin, IDC_BIBLIO_DATABASE, 2);
        ShowPage(sheet, 4);
        TypeText(sheet.m_comment, IDC_BIBLIO_COMMENTS, "Line one\r\nLine two");
        ClickButton(sheet, IDOK);
    });
    ASSERT_EQ(IDOK, result);
    EXPECT_STREQ("Sodium chloride", s.biblio.title);
    EXPECT_STREQ("W. H. Bragg, W. L. Bragg", s.biblio.authors);
    EXPECT_STREQ("1913", s.biblio.year);
    EXPECT_STREQ("89", s.biblio.volume);
    EXPECT_STREQ("428", s.biblio.firstPage);
    EXPECT_EQ(DatabaseCSD, s.biblio.database);
    EXPECT_EQ(1999, s.biblio.recorded.year);
    EXPECT_EQ(5, s.biblio.recorded.month);
    EXPECT_EQ(7, s.biblio.recorded.day);
    EXPECT_EQ(0, s.biblio.updated.year);
    EXPECT_FLOAT_EQ(2.16f, s.crystalData.measuredDensity);
    EXPECT_FLOAT_EQ(0.05f, s.crystalData.rAll);
    EXPECT_EQ(-999.0f, s.crystalData.meltingPoint);
    EXPECT_STREQ("Line one\r\nLine two", s.biblio.comments);
}

TEST_F(BiblioSheetTest, AnEmptyYearIsShownAndStoredAsZero)
{
    s.biblio.year[0] = 0;
    ASSERT_EQ(IDOK, Edit([](CBiblioSheet& sheet) {
                  ShowPage(sheet, 2);
                  EXPECT_STREQ("0", TextOf(sheet.m_publication, IDC_BIBLIO_YEAR));
                  ClickButton(sheet, IDOK);
              }));
    EXPECT_STREQ("0", s.biblio.year);
}

// Each refused value keeps the sheet open with the framework's message.
TEST_F(BiblioSheetTest, RefusedValuesKeepTheSheetOpen)
{
    const struct {
        int page;
        UINT field;
        const char* text;
        const char* message;
    } cases[] = {
        {1, IDC_BIBLIO_R_ALL, "1.5", "Enter a number between 0 and 1."},
        {1, IDC_BIBLIO_Z, "four", "Enter an integer."},
        {2, IDC_BIBLIO_YEAR, "2100", "Enter an integer between 0 and 2099."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        HeadlessPrompt().Clear();
        const INT_PTR result = Edit([&](CBiblioSheet& sheet) {
            ShowPage(sheet, c.page);
            TypeText(*sheet.GetActivePage(), int(c.field), c.text);
            ClickButton(sheet, IDOK);
            EXPECT_TRUE(sheet.IsRunningModal());
        });
        EXPECT_EQ(IDCANCEL, result);
        EXPECT_EQ(std::vector<CString>{c.message}, MessageTexts());
    }
}

// The fixed fields take no more than they can store.
TEST_F(BiblioSheetTest, FixedFieldsTakeNoMoreThanTheyStore)
{
    ASSERT_EQ(IDOK, Edit([](CBiblioSheet& sheet) {
                  ShowPage(sheet, 2);
                  TypeText(sheet.m_publication, IDC_BIBLIO_CODEN, "JACSAT12");
                  TypeText(sheet.m_publication, IDC_BIBLIO_LAST_PAGE, "123456789");
                  ShowPage(sheet, 3);
                  TypeText(sheet.m_origin, IDC_BIBLIO_REFERENCE, "0123456789abcdefgh");
                  ClickButton(sheet, IDOK);
              }));
    EXPECT_STREQ("JACSAT1", s.biblio.journalCode);
    EXPECT_STREQ("1234567", s.biblio.lastPage);
    EXPECT_STREQ("0123456789abcde", CString(s.biblio.referenceCode, 15));
    EXPECT_EQ(0, s.biblio.referenceCode[15]);
}

// Z: an unset Z shows empty and an emptied field stores -1; a changed Z recomputes the formula
// sum, an unchanged one leaves it.
TEST_F(BiblioSheetTest, ZIsUnsetWhenEmptyAndAChangeRecomputesTheFormulaSum)
{
    const struct {
        LONG before;
        const char* shown;
        const char* typed;  // null: left alone
        LONG after;
        bool recomputed;
    } cases[] = {
        {4, "4", "", -1, true},
        {-7, "", "4", 4, true},
        {4, "4", nullptr, 4, false},
        {-1, "", nullptr, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        s.crystalData.z = c.before;
        s.biblio.formulaSum = "stale";
        ASSERT_EQ(IDOK, Edit([&](CBiblioSheet& sheet) {
                      ShowPage(sheet, 1);
                      EXPECT_STREQ(c.shown, TextOf(sheet.m_crystalData, IDC_BIBLIO_Z));
                      if (c.typed)
                          TypeText(sheet.m_crystalData, IDC_BIBLIO_Z, c.typed);
                      ClickButton(sheet, IDOK);
                  }));
        EXPECT_EQ(c.after, s.crystalData.z);
        if (c.recomputed)
            EXPECT_STRNE("stale", s.biblio.formulaSum);
        else
            EXPECT_STREQ("stale", s.biblio.formulaSum);
    }
}

// Every code of the list has its line; a code the list lacks shows no choice and, left so, is
// kept.
TEST_F(BiblioSheetTest, TheDatabaseListAndACodeItLacks)
{
    const struct {
        LONG code;
        int index;
    } cases[] = {{DatabaseICSD, 0}, {DatabaseCRYSTMET, 1}, {DatabaseCSD, 2}, {DatabasePDB, 3}, {DatabaseNone, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.index, DatabaseIndexOfCode(c.code));
        EXPECT_EQ(c.code, DatabaseCodeOfIndex(c.index, 5));
    }
    s.biblio.database = 5;
    ASSERT_EQ(IDOK, Edit([](CBiblioSheet& sheet) {
                  ShowPage(sheet, 3);
                  EXPECT_STREQ("", TextOf(sheet.m_origin, IDC_BIBLIO_DATABASE));
                  EXPECT_EQ(5u, Lines(sheet.m_origin, IDC_BIBLIO_DATABASE).size());
                  ClickButton(sheet, IDOK);
              }));
    EXPECT_EQ(5, s.biblio.database);
    s.biblio.database = DatabaseNone;
    ASSERT_EQ(IDOK, Edit([](CBiblioSheet& sheet) {
                  ShowPage(sheet, 3);
                  EXPECT_STREQ("[No, other, or unknown database]", TextOf(sheet.m_origin, IDC_BIBLIO_DATABASE));
                  ClickButton(sheet, IDOK);
              }));
    EXPECT_EQ(DatabaseNone, s.biblio.database);
}

}  // namespace
