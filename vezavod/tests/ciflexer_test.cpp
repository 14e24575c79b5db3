#include "vezavod/ciflexer.h"

#include <gtest/gtest.h>

#include <string>

// The lines of a loop's values ahead, counted before the loop is read: comments and blank lines
// are not counted, a data name, "loop_" or "data_" in any case ends the loop, and line ends of
// either kind count once.
TEST(CifLexer, CountsTheLinesOfValuesUpToWhatEndsTheLoop)
{
    struct Case {
        const char* text;
        size_t lines;
    };
    for (const Case& c : {
             Case{"", 0},
             Case{"C1 0.1 0.2\nC2 0.3 0.4\n", 2},
             Case{"C1 0.1\r\nC2 0.3\r\nC3 0.5", 3},
             Case{"C1 0.1\n\n  # a remark\n\t\nC2 0.3\n", 2},
             Case{"C1 0.1\nC2 0.3\n_cell_length_a 5\nC3 0.5\n", 2},
             Case{"C1 0.1\n  LOOP_\n_x\n1\n", 1},
             Case{"C1 0.1\nC2 0.3\nData_next\nC3\n", 2},
             Case{"C1\n;\nlong text\n;\n", 4},
         }) {
        const CifLexer lexer(c.text);
        EXPECT_EQ(c.lines, lexer.CountValueLines()) << c.text;
    }
}

// Counting leaves the lexer where it stood.
TEST(CifLexer, CountingReadsNothing)
{
    CifLexer lexer("loop_\n_atom_site_label\nC1\nC2\n");
    std::string word;
    EXPECT_EQ(CifLexer::Loop, lexer.ReadToken(word));
    EXPECT_EQ(CifLexer::Name, lexer.ReadToken(word));
    EXPECT_EQ(2u, lexer.CountValueLines());
    EXPECT_EQ(CifLexer::Value, lexer.ReadValue(word));
    EXPECT_EQ("C1", word);
}
