#include "vezavod/cifsourceblocks.h"

#include "convertfiles.h"

#include "platform/core/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace convertfiles;

namespace {

// The text the reader gets of each block of the source.
std::vector<std::string> BlockTexts(const std::string& source)
{
    WriteFile("source.cif", source);
    CFile file("source.cif", CFile::modeRead);
    CifSourceBlocks blocks;
    CArray<LONG> starts;
    const int count = blocks.Find(file, starts, nullptr);
    EXPECT_EQ(count, starts.GetSize());
    std::vector<std::string> texts;
    for (int i = 0; i < starts.GetSize(); ++i) {
        const ULONGLONG end = i + 1 < starts.GetSize() ? ULONGLONG(starts[i + 1]) : ULONGLONG(source.size());
        CifBlockText text(blocks, file, ULONGLONG(starts[i]), end);
        std::string whole, piece;
        while (text.Next(piece))
            whole += piece;
        texts.push_back(whole);
    }
    return texts;
}

TEST(CifSourceBlocks, EveryDataBlockGetsTheGlobalLines)
{
    const struct {
        const char* what;
        std::string source;
        std::vector<std::string> blocks;
    } cases[] = {
        {"a global block shared: lines trimmed on the left, the global one's after each block's line",
         "#\\#CIF_1.1\ndata_early\n_a 0\n  data_GLOBAL\n_journal x\n  _year 1999\n"
         "data_one\n_cell 1  \ndata_two\ndata_three\n_cell 3\n",
         {"data_early\n_journal x\n_year 1999\n_a 0\n", "data_one\n_journal x\n_year 1999\n_cell 1  \n",
          "data_two\n_journal x\n_year 1999\n", "data_three\n_journal x\n_year 1999\n_cell 3\n"}},
        {"a global block between two blocks is left out of the first",
         "data_a\n_x 1\ndata_global\n_g 2\r\ndata_b\n",
         {"data_a\n_g 2\n_x 1\n", "data_b\n_g 2\n"}},
        {"without a global block lines lose their trailing blanks", "data_a  \r\n  _b 1 \t\n", {"data_a\n  _b 1\n"}},
        {"the last line needs no line end, a CR alone ends no line, a blank line stays empty",
         "data_a\r_c 2 \r\n \t\n_b 1\r",
         {"data_a\r_c 2\n\n_b 1\n"}},
        {"a global block with no block to share it is kept as it is", "data_global\n_a 1 \n", {"data_global\n_a 1 \n"}},
        {"a global block without lines is a block of its own",
         "data_global\ndata_a \n_b 1 \n",
         {"data_global\n", "data_a \n_b 1 \n"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BlockTexts(c.source), c.blocks) << c.what;
}

// A block of many mebibytes comes in pieces of whole lines of at most a mebibyte; a longer line
// is a piece of its own.
TEST(CifSourceBlocks, ALargeBlockComesInPiecesOfWholeLines)
{
    const std::string longLine = "_note " + std::string(2 * CifBlockText::PieceSize, 'x');
    std::string source = "data_global\n_journal x\ndata_big\n";
    while (source.size() < 5 * CifBlockText::PieceSize) {
        source += "  C1 0.25 0.5\n";
        if (source.size() / 1000 == 1500)
            source += longLine + "\n";
    }
    WriteFile("source.cif", source);
    CFile file("source.cif", CFile::modeRead);
    CifSourceBlocks blocks;
    CArray<LONG> starts;
    ASSERT_EQ(blocks.Find(file, starts, nullptr), 1);
    CifBlockText text(blocks, file, ULONGLONG(starts[0]), ULONGLONG(source.size()));
    std::string whole, piece;
    size_t longPieces = 0;
    while (text.Next(piece)) {
        if (piece.size() > CifBlockText::PieceSize) {
            ++longPieces;
            EXPECT_EQ(piece, longLine + "\n");
        }
        EXPECT_EQ(piece.back(), '\n');
        whole += piece;
    }
    EXPECT_EQ(longPieces, 1u);
    std::string expected = "data_big\n_journal x\n" + source.substr(source.find("data_big") + 9);
    std::erase(expected, ' ');
    std::erase(whole, ' ');
    EXPECT_EQ(whole, expected);
}

}  // namespace
