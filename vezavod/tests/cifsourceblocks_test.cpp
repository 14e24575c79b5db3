/*
 * Checks how a CIF source is split into data blocks and how the text of one block is handed out in
 * pieces. Each source is written to disk, CifSourceBlocks::Find collects the block starts, and a
 * CifBlockText built on the same finder and open file yields the text until Next returns false.
 * Find has to run first, because the reader takes the finder it filled as well as a start and an
 * end. A block named data_global gets no start of its own when other blocks share its lines.
 */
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
        // A block's range runs up to the next start, so a global block between two others lies
        // inside the range of the first, and the reader itself has to leave it out.
        const ULONGLONG end = i + 1 < starts.GetSize() ? ULONGLONG(starts[i + 1]) : ULONGLONG(source.size());
        CifBlockText text(blocks, file, ULONGLONG(starts[i]), end);
        std::string whole, piece;
        // Each call replaces the piece rather than adding to it, so the parts are joined here
        // before the comparison.
        while (text.Next(piece))
            whole += piece;
        texts.push_back(whole);
    }
    return texts;
}

TEST(CifSourceBlocks, EveryDataBlockGetsTheGlobalLines)
{
    // Lines longer than a piece come in parts, cut inside tokens, white space and line ends.
    const size_t piece = CifBlockText::PieceSize;
    // Filler of a chosen length puts a cut at a chosen byte. With x(piece - 1) + "\r" the CR is
    // the last byte of a full piece, so whether it belongs to a line end depends on the next byte,
    // which comes after the cut.
    const auto x = [](size_t count) { return std::string(count, 'x'); };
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
        {"trailing white space across a cut goes, a CR before the LF with it",
         "data_a\n" + x(piece - 2) + "  \t\r\n_b 1\n",
         {"data_a\n" + x(piece - 2) + "\n_b 1\n"}},
        {"white space inside a line stays across a cut, and a token is cut",
         "data_a\n" + x(piece - 1) + " y z  \n" + x(piece + 5) + " y\n",
         {"data_a\n" + x(piece - 1) + " y z\n" + x(piece + 5) + " y\n"}},
        {"a CR before a cut stays unless the LF follows the cut",
         "data_global\n" + x(piece - 1) + "\r\r\n" + x(piece - 1) + "\r\n _a 1 \n",
         {"data_global\n" + x(piece - 1) + "\r\n" + x(piece - 1) + "\n _a 1 \n"}},
        {"a source that ends right after a cut ends the line there, its last CR dropped",
         "data_global\n" + x(piece - 1) + "\r",
         {"data_global\n" + x(piece - 1) + "\n"}},
        {"a long block line gets the global lines after its end, a long global line is left out",
         "data_x\n  _a 1\ndata_global\n_g " + x(piece) + "\ndata_b " + x(piece) + "\n  _b 2\n",
         {"data_x\n_g " + x(piece) + "\n_a 1\n", "data_b " + x(piece) + "\n_g " + x(piece) + "\n_b 2\n"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BlockTexts(c.source), c.blocks) << c.what;
}

// A block of many mebibytes comes in pieces of at most a mebibyte and a line end; a longer line is
// cut, so that no line is held whole.
TEST(CifSourceBlocks, ALargeBlockComesInPiecesOfAtMostAMebibyte)
{
    const std::string longLine = "_note " + std::string(2 * CifBlockText::PieceSize, 'x');
    std::string source = "data_global\n_journal x\ndata_big\n";
    while (source.size() < 5 * CifBlockText::PieceSize) {
        source += "  C1 0.25 0.5\n";
        // True once: the 14-byte lines cannot step over a window of 1000 bytes, and the long line
        // then lifts the size by more than two pieces, past the window for good.
        if (source.size() / 1000 == 1500)
            source += longLine + "\n";
    }
    WriteFile("source.cif", source);
    CFile file("source.cif", CFile::modeRead);
    CifSourceBlocks blocks;
    CArray<LONG> starts;
    // The global block is not counted, since data_big shares it.
    ASSERT_EQ(blocks.Find(file, starts, nullptr), 1);
    CifBlockText text(blocks, file, ULONGLONG(starts[0]), ULONGLONG(source.size()));
    std::string whole, piece;
    while (text.Next(piece)) {
        EXPECT_LE(piece.size(), CifBlockText::PieceSize + 1);
        whole += piece;
    }
    // The 9 skips data_big and its line end, so the global line lands directly after the block's
    // line.
    std::string expected = "data_big\n_journal x\n" + source.substr(source.find("data_big") + 9);
    // Blocks that share global lines lose the blanks at the start of their own lines. Dropping the
    // blanks on both sides leaves the trimming to the cases above and compares the rest.
    std::erase(expected, ' ');
    std::erase(whole, ' ');
    EXPECT_EQ(whole, expected);
}

}  // namespace
