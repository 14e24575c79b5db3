/*
 * Checks how field markers in a text are replaced by bibliographic values, and how atoms are
 * counted per type into a list control. The fixture fills the values and installs the two error
 * messages by their ids, since expansion puts these messages into the result instead of failing.
 * Each text case then goes through Expand and is compared whole.
 */
#include "model/structure.h"

#include "platform/ui/listctrl.h"
#include "platform/ui/stringtable.h"

#include <gtest/gtest.h>

namespace {

class TextFieldTest : public testing::Test {
protected:
    void SetUp() override
    {
        InstallStringTable({{535, "ERROR! TEXT FIELD NOT DEFINED!"}, {536, "{SYNTAX ERROR IN TEXT FIELD!}"}});
        s.biblio.title = "Quartz";
        s.biblio.authors = "Smith";
        s.biblio.formulaSum = "Si O2";
        s.biblio.pearsonCode = "hP9";
    }
    // The table is installed outside the fixture object, so it is emptied again and cannot carry
    // over into other tests.
    void TearDown() override { InstallStringTable({}); }
    CString Expand(const char* text)
    {
        CString out;
        return s.ExpandTextFields(out, text);
    }
    CStructure s;
};

struct FieldCase {
    const char* input;
    const char* output;
};

class TextFieldCaseTest : public TextFieldTest, public testing::WithParamInterface<FieldCase> {};

TEST_P(TextFieldCaseTest, Expands)
{
    EXPECT_EQ(Expand(GetParam().input), GetParam().output);
}

// Field names ignore case and leading blanks, but a trailing blank belongs to the name, so "TITLE
// " is unknown. A marker lacking its equals sign or closing brace loses everything from its
// opening brace on to the syntax message. A known field with an empty value, as FORMULA_TYPE here,
// expands to nothing, and other braces pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextFieldCaseTest,
    testing::Values(FieldCase{"", ""}, FieldCase{"plain = text", "plain = text"},
                    FieldCase{"Sum: {FIELD=FORMULA_SUM}", "Sum: Si O2"}, FieldCase{"{field=pearsoncode}", "hP9"},
                    FieldCase{"{FIELD=TITLE}{FIELD=AUTHORS}", "QuartzSmith"},
                    FieldCase{"{FIELD=TITLE }", "ERROR! TEXT FIELD NOT DEFINED!"},
                    FieldCase{"{FIELD=  TITLE} by {FIELDX= AUTHORS}.", "Quartz by Smith."},
                    FieldCase{"A {FIELD TITLE", "A {SYNTAX ERROR IN TEXT FIELD!}"},
                    FieldCase{"A {FIELD=TITLE", "A {SYNTAX ERROR IN TEXT FIELD!}"},
                    FieldCase{"{FIELD=TITLE} a=b {x}", "Quartz a=b {x}"},
                    FieldCase{"{FIELD=UNDEFINED} {FIELD=FORMULA_TYPE}|", "ERROR! TEXT FIELD NOT DEFINED! |"}));

TEST_F(TextFieldTest, TypeCountsCountEveryCreatedAtomButTheMarkers)
{
    CListCtrl list;
    list.InsertColumn(0, "Type");
    list.InsertColumn(1, "Count");
    EXPECT_EQ(s.FillAtomTypeCountList(&list), 0);
    EXPECT_EQ(list.GetItemCount(), 0);
    s.atomTypes.types.Add(CAtomType(11, 1.0f));
    s.atomTypes.types.Add(CAtomType(17, -1.0f));
    s.DestroyPicture();
    CAtom atom;
    atom.typeIndex = 1;
    s.atoms.atoms.Add(atom);
    // The second atom of type 1 is hidden but still counts, which makes the expected total 2.
    atom.flags |= AtomHidden;
    s.atoms.atoms.Add(atom);
    // Index 7 lies beyond the two types: this atom must be passed over, without a row or a count
    // of its own.
    atom.typeIndex = 7;
    s.atoms.atoms.Add(atom);
    EXPECT_EQ(s.FillAtomTypeCountList(&list), 2);
    ASSERT_EQ(list.GetItemCount(), 2);
    // A type that none of the added atoms uses keeps its row and shows 0.
    EXPECT_EQ(list.GetItemText(0, 1), "0");
    EXPECT_EQ(list.GetItemText(1, 0), s.atomTypes.types[1].name);
    EXPECT_EQ(list.GetItemText(1, 1), "2");
}

}  // namespace
