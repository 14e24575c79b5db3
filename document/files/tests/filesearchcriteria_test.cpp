// The search criteria: each criterion against an entry, the text rules, and the settings they
// are kept in.
#include "document/files/docinfo.h"
#include "document/files/filesearchcriteria.h"
#include "model/base/conf.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Quartz as a database entry describes it.
CDocInfo Quartz()
{
    // The expectations in the tests below are tied to these values, so a change here can flip
    // cases that seem unrelated. Fields not set here, such as the structural formula, keep their
    // defaults.
    CDocInfo e;
    e.authors = "Levien, L.; Prewitt, C.T.";
    e.title = "High-pressure crystal structure of alpha-quartz";
    e.journal = "AMMIA,65,920-930";
    e.mineralName = "Quartz low";
    e.structureType = "Quartz-alpha";
    // The underscore matters: the case that looks for "sample" as a word relies on it.
    e.comments = "sample_from Brazil";
    e.formulaSum = "O2 Si1";
    e.formulaType = "AX2";
    e.number = 154;
    e.symbol = "P 32 2 1";
    e.volume = 113.0f;
    e.code = "16331";
    // Compared when dateKind is 0; entryUpdated below is compared when it is 1.
    e.recorded = {1995, 6, 1};
    e.entryUpdated = {2003, 4, 1};
    return e;
}

// One row of the table: set switches on what the row is about in otherwise default criteria, and
// matches is the answer expected for Quartz().
struct Case {
    const char* what;
    std::function<void(FileSearchCriteria&)> set;
    bool matches;
};

TEST(FileSearchCriteria, EachCriterionAcceptsOrRejectsTheEntry)
{
    // Returns a function that turns on the text criterion for a single field. It keeps only the
    // pointer t, which is fine because the rows pass string literals.
    const auto text = [](const char* t, int field) {
        return [t, field](FileSearchCriteria& c) {
            c.byText = TRUE;
            c.text = t;
            c.fields[field] = TRUE;
        };
    };
    const auto elements = [](const char* list, bool orConnection) {
        return [list, orConnection](FileSearchCriteria& c) {
            c.byComposition = TRUE;
            c.elements = list;
            c.orConnection = orConnection;
        };
    };
    // Partial dates are widened to whole periods: a from-date starts at the first day of its year
    // or month, a to-date ends at the last. So "1995-05" to "1995-06" runs from May 1 to June 30
    // and takes in June 1, 1995.
    const auto dates = [](const char* from, const char* to, int kind) {
        return [from, to, kind](FileSearchCriteria& c) {
            c.byDate = TRUE;
            c.dateFrom = from;
            c.dateTo = to;
            c.dateKind = kind;
        };
    };
    const Case cases[] = {
        {"nothing on", [](FileSearchCriteria&) {}, true},
        {"text on without a field",
         [](FileSearchCriteria& c) {
             // The text occurs nowhere in the entry, yet the entry matches: with no field chosen,
             // the text criterion excludes nothing.
             c.byText = TRUE;
             c.text = "zzz";
         },
         true},
        {"title holds it", text("CRYSTAL", SearchTitle), true},
        {"only the title is searched", text("Levien", SearchTitle), false},
        {"authors", text("prewitt", SearchAuthors), true},
        {"comment", text("brazil", SearchComment), true},
        {"empty text never found", text("", SearchTitle), false},
        {"case sensitive misses",
         [&](FileSearchCriteria& c) {
             // Builds the setter and calls it at once, then adds the option on top.
             text("CRYSTAL", SearchTitle)(c);
             c.caseSensitive = TRUE;
         },
         false},
        {"case sensitive hits",
         [&](FileSearchCriteria& c) {
             text("crystal", SearchTitle)(c);
             c.caseSensitive = TRUE;
         },
         true},
        {"as word: inside a word",
         [&](FileSearchCriteria& c) {
             // In "High-pressure" the hyphen before "press" is a word boundary, but the "u" after
             // it is not, so both ends must be free.
             text("press", SearchTitle)(c);
             c.asWord = TRUE;
         },
         false},
        {"as word: after a hyphen",
         [&](FileSearchCriteria& c) {
             // The hit is the end of "alpha-quartz": a hyphen on the left, the end of the text on
             // the right.
             text("quartz", SearchTitle)(c);
             c.asWord = TRUE;
         },
         true},
        {"as word: '_' joins words",
         [&](FileSearchCriteria& c) {
             text("sample", SearchComment)(c);
             c.asWord = TRUE;
         },
         false},
        {"elements all there", elements("Si, O", false), true},
        {"elements one missing", elements("Si;Al", false), false},
        {"elements or", elements("Al Si", true), true},
        {"elements or none", elements("Al Fe", true), false},
        {"formula type",
         [](FileSearchCriteria& c) {
             c.byComposition = TRUE;
             // Blanks around the typed type and its case are ignored, so this equals "AX2".
             c.formulaType = " ax2 ";
         },
         true},
        {"formula type differs",
         [](FileSearchCriteria& c) {
             c.byComposition = TRUE;
             c.formulaType = "ABX3";
         },
         false},
        {"two elements in 2..2",
         [](FileSearchCriteria& c) {
             c.byComposition = TRUE;
             // "O2 Si1" has two different elements; the atom counts of 2 and 1 play no part. Both
             // limits belong to the range.
             c.elementCountFrom = 2;
             c.elementCountTo = 2;
         },
         true},
        {"two elements not in 3..5",
         [](FileSearchCriteria& c) {
             c.byComposition = TRUE;
             c.elementCountFrom = 3;
             c.elementCountTo = 5;
         },
         false},
        {"number range",
         [](FileSearchCriteria& c) {
             c.bySpaceGroup = TRUE;
             c.numberFrom = 150;
             // The entry's number is 154, so this row also shows that the upper limit is included.
             c.numberTo = 154;
         },
         true},
        {"number outside",
         [](FileSearchCriteria& c) {
             c.bySpaceGroup = TRUE;
             c.numberFrom = 155;
             c.numberTo = 230;
         },
         false},
        {"symbol in any case",
         [](FileSearchCriteria& c) {
             c.bySpaceGroup = TRUE;
             // Mode 1 compares the symbol; the two rows above leave the mode at its default, where
             // the number range decides.
             c.spaceGroupMode = 1;
             c.symbol = " p 32 2 1 ";
         },
         true},
        {"other symbol",
         [](FileSearchCriteria& c) {
             c.bySpaceGroup = TRUE;
             c.spaceGroupMode = 1;
             c.symbol = "P 31 2 1";
         },
         false},
        {"volume inside",
         [](FileSearchCriteria& c) {
             c.byVolume = TRUE;
             // Equal to the entry's volume of 113, so the lower limit is included.
             c.volumeFrom = 113;
             c.volumeTo = 120;
         },
         true},
        {"volume below",
         [](FileSearchCriteria& c) {
             c.byVolume = TRUE;
             c.volumeFrom = 114;
         },
         false},
        {"a code of several",
         [](FileSearchCriteria& c) {
             c.byCodes = TRUE;
             // Semicolon, tab, comma and blank all separate codes, and one equal code is enough.
             c.codes = "100;\t16331, 7";
         },
         true},
        {"no such code",
         [](FileSearchCriteria& c) {
             c.byCodes = TRUE;
             // The beginning of "16331": codes are compared whole, not as parts.
             c.codes = "1633";
         },
         false},
        {"codes without a code",
         [](FileSearchCriteria& c) {
             c.byCodes = TRUE;
             // Separators alone give an empty list, which rejects the entry, unlike a text search
             // without a field.
             c.codes = " ,; ";
         },
         false},
        {"recorded in 1990..1995", dates("1990", "1995", 0), true},
        {"recorded before 1995", dates("", "1994", 0), false},
        {"updated in 2003", dates("2003", "2003", 1), true},
        {"a month without a day ends on its last day", dates("1995-05", "1995-06", 0), true},
        {"a to-date in June ends with June 30", dates("1995-05-31", "1995-6", 0), true},
        {"no years", dates("", "", 0), false},
        {"a day that does not exist", dates("1995-02-30", "1996", 0), false},
    };
    const CDocInfo quartz = Quartz();
    for (const Case& c : cases) {
        // New criteria for each row, so that no setting carries over from the row before.
        FileSearchCriteria criteria;
        c.set(criteria);
        EXPECT_EQ(c.matches, criteria.Matches(quartz)) << c.what;
    }
}

// Unlike the number and volume ranges, the date range leaves out its own ends. "1990" to "1995"
// becomes January 1, 1990 to December 31, 1995, so January 2, 1990 is the first day that matches.
TEST(FileSearchCriteria, DatesMustLieStrictlyInsideTheRange)
{
    FileSearchCriteria criteria;
    criteria.byDate = TRUE;
    criteria.dateFrom = "1990";
    criteria.dateTo = "1995";
    CDocInfo entry = Quartz();
    const struct {
        DateStamp recorded;
        bool matches;
    } cases[] = {
        {{1995, 6, 1}, true},    {{1990, 1, 1}, false},  // the from date itself
        {{1995, 12, 31}, false},  // the to date itself
        {{1990, 1, 2}, true},    {{1993, 0, 0}, true},  // an unknown month and day count as mid-year
        {{1900, 6, 1}, false},  // no year after 1900
    };
    for (const auto& c : cases) {
        entry.recorded = c.recorded;
        EXPECT_EQ(c.matches, criteria.Matches(entry)) << c.recorded.year << '-' << int(c.recorded.month);
    }
}

TEST(FileSearchCriteria, CompositionComesFromTheFormulaSumOrTheStructuralFormula)
{
    FileSearchCriteria criteria;
    criteria.byComposition = TRUE;
    criteria.elements = "Na";
    CDocInfo entry;
    EXPECT_FALSE(criteria.Matches(entry)) << "no formula at all";
    // With the formula sum still empty, the elements are read from here.
    entry.structuralFormula = " Na Cl ";
    EXPECT_TRUE(criteria.Matches(entry));
    // The structural formula still names Na, but a formula sum that is filled in decides alone,
    // and this one has only K and Cl.
    entry.formulaSum = "K1 Cl1";
    EXPECT_FALSE(criteria.Matches(entry)) << "the sum comes first";
}

TEST(FileSearchCriteria, TheWordRuleLooksAtEveryOccurrence)
{
    // The last two arguments are case sensitivity and the word rule. The first hit lies in "Salts"
    // and fails because of the "s" after it; the search has to go on to the last word.
    EXPECT_TRUE(ContainsSearchText("Salts and salt", "salt", false, true));
    EXPECT_FALSE(ContainsSearchText("Salts, salty", "salt", false, true));
    EXPECT_TRUE(ContainsSearchText("(salt)", "SALT", false, true));
    // The word rule is off here, so case alone causes the miss.
    EXPECT_FALSE(ContainsSearchText("(salt)", "SALT", true, false));
    EXPECT_FALSE(ContainsSearchText("", "salt", false, false));
}

TEST(FileSearchCriteria, TheSettingsKeepEveryCriterion)
{
    // Load() reads the shared theConf, so it is reset first; otherwise values left by other code
    // would show up as defaults.
    theConf.SetDefaults();
    FileSearchCriteria defaults;
    defaults.Load();
    EXPECT_FALSE(defaults.byText);
    EXPECT_EQ(99, defaults.elementCountTo);
    EXPECT_EQ(230, defaults.numberTo);
    EXPECT_FLOAT_EQ(999999.0f, defaults.volumeTo);

    FileSearchCriteria c;
    c.byText = c.asWord = c.caseSensitive = TRUE;
    // Two fields only, so that the check of the stored mask also shows that no other field's bit
    // gets in.
    c.fields[SearchTitle] = c.fields[SearchRemarks] = TRUE;
    c.text = "quartz";
    c.byComposition = c.orConnection = TRUE;
    c.elements = "Si O";
    c.formulaType = "AX2";
    c.elementCountFrom = 2;
    c.elementCountTo = 3;
    c.bySpaceGroup = TRUE;
    c.spaceGroupMode = 1;
    c.numberFrom = 150;
    c.numberTo = 160;
    c.symbol = "P 32 2 1";
    c.byDate = TRUE;
    c.dateFrom = "1990";
    c.dateTo = "1995-06";
    c.dateKind = 1;
    c.Store();
    // An exact comparison: the volume and code criteria were left off, and their bits must be
    // absent.
    EXPECT_EQ(SearchByText | SearchByComposition | SearchBySpaceGroup | SearchByDate, theConf.FileSearchWhatDlg.Enable);
    // The options and the chosen fields share one mask. 2 and 2048 are the bits of the two fields
    // set above, written as numbers so that a changed bit value is noticed here.
    EXPECT_EQ(SearchAsWord | SearchCaseSensitive | 2 | 2048, theConf.FileSearchWhatDlg.TextMask);
    EXPECT_EQ(1, theConf.FileSearchWhatDlg.ElemMask);

    // A second object, so that whatever it holds can only have come through theConf.
    FileSearchCriteria back;
    back.Load();
    EXPECT_TRUE(back.asWord && back.caseSensitive && back.orConnection && back.byDate && !back.byVolume);
    EXPECT_TRUE(back.fields[SearchTitle] && back.fields[SearchRemarks] && !back.fields[SearchAuthors]);
    EXPECT_STREQ("quartz", back.text);
    EXPECT_STREQ("AX2", back.formulaType);
    EXPECT_EQ(3, back.elementCountTo);
    EXPECT_EQ(1, back.spaceGroupMode);
    // Differs from the default of 230 checked above, so an upper limit that was not stored would
    // fail here.
    EXPECT_EQ(160, back.numberTo);
    // The date comes back as it was typed, not widened to June 30.
    EXPECT_STREQ("1995-06", back.dateTo);
    EXPECT_EQ(1, back.dateKind);
}

}  // namespace
