#include "vezavod/linereader.h"

#include "convertfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

using namespace convertfiles;

namespace {

// A long line comes whole, in pieces, or cut to what is kept with the rest read past; the next
// line keeps its position in the file either way.
TEST(LineReader, LongLinesWholeInPiecesOrCut)
{
    const size_t Long = 3u << 20;
    const std::string line(Long, 'x');
    // Three mebibytes: in the temporary folder, wherever the test runs, and removed at the end.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("pelorin-lines-" + std::to_string(::getpid()))).string();
    WriteFile(path, line + "\r\ndata_a\n");
    const struct {
        size_t pieceLimit, keptLimit;
        std::vector<std::pair<size_t, ULONGLONG>> lines;  // each line's length and position
    } cases[] = {
        {0, 0, {{Long, 0}, {6, Long + 2}}},
        {Long / 2, 0, {{Long / 2, 0}, {Long / 2, Long / 2}, {0, Long}, {6, Long + 2}}},
        {0, 1u << 20, {{1u << 20, 0}, {6, Long + 2}}},
    };
    for (const auto& c : cases) {
        CFile file(path.c_str(), CFile::modeRead);
        CLineReader reader(file, c.pieceLimit, c.keptLimit);
        std::vector<std::pair<size_t, ULONGLONG>> lines;
        std::string text;
        while (reader.Next(text))
            lines.emplace_back(text.size(), reader.LinePosition());
        EXPECT_EQ(lines, c.lines) << c.pieceLimit << " " << c.keptLimit;
    }
    std::filesystem::remove(path);
}

}  // namespace
