/*
 * Runs CFile and CStdioFile against real files in a temporary folder, and CMemFile against memory.
 * Put and Get go around the classes under test with standard streams, so file contents are set up
 * and checked independently. Failures are compared by portable cause, and by system error number
 * where two ways of opening must agree. The memory file tests go through the same seek, read and
 * write calls, and add the question of who owns the buffer.
 */
#include "platform/core/file.h"
#include "platform/core/memfile.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class FileTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return (folder / name).string(); }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // can be reopened at once. Binary mode keeps line ends as given.
    void Put(const char* name, const std::string& bytes) const { std::ofstream(Path(name), std::ios::binary) << bytes; }
    std::string Get(const char* name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Must stay declared before folder, whose initialiser calls it: members are initialised in the
    // order of declaration.
    TempFolder m_temp;
    fs::path folder = m_temp.Path();
};

struct OpenFailure {
    const char* what;
    std::string path;
    UINT flags;
    int cause;
};

TEST_F(FileTest, OpenFailuresReportTheirCause)
{
    Put("plain", "x");
    // Only a missing last part of the path counts as fileNotFound. A missing folder, or a plain
    // file where a folder should be, gives badPath, and opening a folder itself gives accessDenied
    // in each mode.
    const OpenFailure cases[] = {
        {"missing file", Path("missing"), CFile::modeRead, CFileException::fileNotFound},
        {"missing folder", Path("nowhere/file"), CFile::modeCreate | CFile::modeWrite, CFileException::badPath},
        {"file used as folder", Path("plain/file"), CFile::modeRead, CFileException::badPath},
        {"folder", folder.string(), CFile::modeRead, CFileException::accessDenied},
        {"folder for writing", folder.string(), CFile::modeWrite, CFileException::accessDenied},
        {"folder for reading and writing", folder.string(), CFile::modeReadWrite, CFileException::accessDenied},
    };
    for (const OpenFailure& c : cases) {
        SCOPED_TRACE(c.what);
        CFile file;
        CFileException error;
        // The same failure is checked in three ways: Open with an error object, Open with none,
        // which must still just return false, and the constructor, which throws.
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error));
        EXPECT_EQ(error.m_cause, c.cause) << CFileException::CauseName(error.m_cause);
        EXPECT_STREQ(error.m_strFileName, c.path.c_str());
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);

        CStdioFile text;
        EXPECT_FALSE(text.Open(c.path.c_str(), c.flags | CFile::typeText, nullptr));
        try {
            CFile thrown(c.path.c_str(), c.flags);
            ADD_FAILURE() << "constructor did not throw";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
            // The constructor must report the same system error as Open, not only the same cause.
            EXPECT_EQ(e.m_lOsError, error.m_lOsError);
        }
    }
}

TEST_F(FileTest, ReadsWritesSeeksAndSizes)
{
    const std::string path = Path("data.bin");
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyWrite);
    EXPECT_EQ(file.GetFilePath(), path.c_str());
    EXPECT_EQ(file.GetFileName(), "data.bin");
    file.Write("abcdef", 6);
    EXPECT_EQ(file.GetPosition(), 6u);
    EXPECT_EQ(file.GetLength(), 6u);
    // Four back from the end of six is 2. Reading "cd" moves to 4, and one further is 5, which
    // leaves only the "f" to read.
    EXPECT_EQ(file.Seek(-4, CFile::end), 2u);
    char two[2];
    EXPECT_EQ(file.Read(two, 2), 2u);
    EXPECT_EQ(std::string(two, 2), "cd");
    EXPECT_EQ(file.Seek(1, CFile::current), 5u);
    char rest[8];
    EXPECT_EQ(file.Read(rest, 8), 1u);  // short only at the end
    // At the end, Read returns 0 and does not throw, so callers can use the count to stop.
    EXPECT_EQ(file.Read(rest, 8), 0u);
    file.SetLength(3);
    EXPECT_EQ(file.SeekToEnd(), 3u);
    file.SeekToBegin();
    EXPECT_EQ(file.GetPosition(), 0u);
    try {
        // A position before the start is refused with badSeek.
        file.Seek(-1, CFile::begin);
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::badSeek);
    }
    file.Flush();
    file.Close();
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    EXPECT_NO_THROW(file.Close());  // a closed file closes again quietly
    EXPECT_EQ(Get("data.bin"), "abc");

    // Without modeNoTruncate, modeCreate empties an existing file.
    CFile keep(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    // modeNoTruncate has kept "abc", so the write must go to the end to give "abcd" and not
    // overwrite the "a".
    keep.SeekToEnd();
    keep.Write("d", 1);
    keep.Close();
    EXPECT_EQ(Get("data.bin"), "abcd");
    CFile(path.c_str(), CFile::modeCreate | CFile::modeWrite).Close();
    EXPECT_EQ(Get("data.bin"), "");
}

TEST_F(FileTest, ReadingAWriteOnlyFileRaises)
{
    CFile file(Path("out").c_str(), CFile::modeCreate | CFile::modeWrite);
    char c;
    // The read has to throw, because a count of 0 would look like an ordinary end of file.
    EXPECT_THROW(file.Read(&c, 1), CFileException);
}

TEST_F(FileTest, RemoveAndRename)
{
    Put("a", "1");
    CFile::Rename(Path("a").c_str(), Path("b").c_str());
    EXPECT_FALSE(fs::exists(Path("a")));
    EXPECT_EQ(Get("b"), "1");
    CFile::Remove(Path("b").c_str());
    EXPECT_FALSE(fs::exists(Path("b")));
    try {
        // The file is already gone, so this shows that Remove reports a missing file and names its
        // path.
        CFile::Remove(Path("b").c_str());
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_STREQ(e.m_strFileName, Path("b").c_str());
    }
    EXPECT_THROW(CFile::Rename(Path("b").c_str(), Path("c").c_str()), CFileException);
}

struct LinesCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST_F(FileTest, ReadStringStripsLfAndCrLf)
{
    // A line feed ends a line, and a carriage return is dropped only directly before one. The
    // final line needs no line feed, and a file ending in one yields no extra empty line.
    const LinesCase cases[] = {
        {"LF", "one\ntwo\n\nfour\n", {"one", "two", "", "four"}},
        {"CR LF", "one\r\ntwo\r\n\r\nfour\r\n", {"one", "two", "", "four"}},
        {"mixed, last line open", "a\r\nb\nc", {"a", "b", "c"}},
        {"a lone CR stays", "a\rb\r\n", {"a\rb"}},
        {"empty file", "", {}},
        {"one empty line", "\n", {""}},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.what);
        Put("lines.txt", c.bytes);
        CStdioFile file(Path("lines.txt").c_str(), CFile::modeRead | CFile::shareDenyWrite | CFile::typeText);
        std::vector<std::string> lines;
        // Starts with text so that the empty file case proves something: the first ReadString
        // fails there and must still clear the string.
        CString line("junk");
        // The return value ends the loop, not the text, since an empty line is a valid result.
        while (file.ReadString(line))
            lines.emplace_back(line.GetString(), size_t(line.GetLength()));
        EXPECT_EQ(lines, c.lines);
        EXPECT_TRUE(line.IsEmpty());
        EXPECT_FALSE(file.ReadString(line));
    }
}

TEST_F(FileTest, WriteStringWritesLf)
{
    {
        CStdioFile file(Path("out.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        file.WriteString("first\n");
        file.WriteString("second\nthird");
        // 6 bytes for "first\n" and 12 for "second\nthird" make 18, so no carriage returns were
        // added, despite typeText.
        EXPECT_EQ(file.GetLength(), 18u);
        file.Close();
    }
    EXPECT_EQ(Get("out.txt"), "first\nsecond\nthird");

    CStdioFile file(Path("out.txt").c_str(), CFile::modeRead);
    file.Seek(6, CFile::begin);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "second");
    char raw[3];
    // Read must go on exactly where ReadString stopped. The line took bytes 6 to 12 including its
    // line feed, and three more bytes bring the position to 16. Any bytes read ahead by ReadString
    // must not show here.
    EXPECT_EQ(file.Read(raw, 3), 3u);
    EXPECT_EQ(std::string(raw, 3), "thi");
    EXPECT_EQ(file.GetPosition(), 16u);
}

TEST(MemFile, GrowsAndReadsBack)
{
    CMemFile file(16);
    std::string text(100, '\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char('a' + i % 26);
    // 100 bytes are far more than the growth step of 16, so one write has to grow the memory by
    // several steps.
    file.Write(text.data(), UINT(text.size()));
    EXPECT_EQ(file.GetLength(), 100u);
    file.Seek(10, CFile::end);  // beyond the end: the gap reads as zeros
    // The position is 110, ten past the end, so this single byte makes the length 111.
    file.Write("!", 1);
    EXPECT_EQ(file.GetLength(), 111u);
    file.SeekToBegin();
    std::string back(200, 'x');
    EXPECT_EQ(file.Read(back.data(), 200), 111u);
    back.resize(111);
    EXPECT_EQ(back, text + std::string(10, '\0') + "!");
    EXPECT_THROW(file.Seek(-1, CFile::begin), CFileException);
    file.SetLength(5);
    EXPECT_EQ(file.GetLength(), 5u);
}

TEST(MemFile, AttachedBytesAreTheContentAndStayTheCallers)
{
    BYTE data[4] = {1, 2, 3, 4};
    CMemFile file;
    // The third argument is a growth step. It lets the file outgrow the four attached bytes, which
    // a file without one may not do.
    file.Attach(data, 4, 1024);
    EXPECT_EQ(file.GetLength(), 4u);
    file.Seek(2, CFile::begin);
    file.Write("\x09", 1);  // inside the buffer: written in place
    EXPECT_EQ(data[2], 9);
    file.SeekToEnd();
    file.Write("\x05\x06", 2);  // beyond it: moved to the file's own memory
    EXPECT_EQ(file.GetLength(), 6u);
    // The caller's array keeps its last content, because the longer data now lives in a separate
    // block.
    EXPECT_EQ(data[3], 4);

    // Detach hands the block to the caller, who must release it with free, and leaves the file
    // empty. The assertion below stops the test before free could be given the local array.
    BYTE* detached = file.Detach();
    ASSERT_NE(detached, data);
    EXPECT_EQ(std::memcmp(detached, "\x01\x02\x09\x04\x05\x06", 6), 0);
    std::free(detached);
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(MemFile, AFixedBufferDoesNotGrow)
{
    BYTE data[2] = {7, 8};
    CMemFile file(data, 2);
    BYTE read[2];
    EXPECT_EQ(file.Read(read, 2), 2u);
    EXPECT_EQ(read[1], 8);
    // Reading both bytes left the position at the end, and with no growth step there is no room
    // for another byte.
    EXPECT_THROW(file.Write("x", 1), CMemoryException);
    EXPECT_THROW(file.Attach(nullptr, 1), CInvalidArgException);
}

}  // namespace
