/*
 * Runs the file, folder, time and tick functions of the system layer against the real file system
 * and clocks. The SystemTest cases work in a temporary folder of their own and check results both
 * through the functions under test and through the standard library or POSIX calls. The System
 * cases need no such folder; they compare the program folder, tick count and local time with
 * independent readings, and one replaces the tick source to reach the 32-bit wrap. Tests that
 * change process-wide state, such as the current folder or TMPDIR, put it back.
 */
#include "platform/os/system.h"
#include "platform/os/tests/manualclock.h"
#include "platform/core/tests/scopedenv.h"
#include "platform/core/tests/tempfolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SystemTest : public ::testing::Test {
protected:
    // Only joins the names; nothing is created, so it also serves for paths that must be missing.
    std::string Path(const std::string& name) const { return m_folder + "/" + name; }
    static void Write(const std::string& path, const std::string& text)
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next call. An existing file is truncated but keeps its mode.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const std::string& path)
    {
        // A file that cannot be opened also reads as an empty text, so comparing with "" would not
        // prove that it exists.
        std::ostringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        return text.str();
    }

    TempFolder m_temp;
    // Initialized from m_temp, which must therefore stay declared before it.
    std::string m_folder = m_temp.Path().string();
};

TEST_F(SystemTest, TempFileNamesAreUniqueCreatedAndCarryThePrefix)
{
    std::set<std::string> names;
    for (int i = 0; i < 40; ++i) {
        char name[MAX_PATH] = {};
        // Half the calls pass the folder with a trailing slash; the expected name has a single
        // separator either way.
        const std::string folder = i % 2 ? m_folder : m_folder + "/";
        // Only three characters of the prefix are used, so "~VSX" gives "~VS". Number 0 asks for a
        // free number and creates the empty file; the return value is the number in the name, such
        // as 0x1C for ~VS001C.TMP.
        const UINT number = GetTempFileName(folder.c_str(), "~VSX", 0, name);
        ASSERT_NE(0u, number);
        char expected[16];
        std::snprintf(expected, sizeof expected, "/~VS%04X.TMP", number);
        EXPECT_EQ(m_folder + expected, name);
        EXPECT_EQ(FILE_ATTRIBUTE_NORMAL, GetFileAttributes(name));
        EXPECT_EQ(0u, fs::file_size(name));
        names.insert(name);
    }
    EXPECT_EQ(40u, names.size());

    char name[MAX_PATH] = {};
    EXPECT_EQ(0x1Cu, GetTempFileName(m_folder.c_str(), "ab", 0x1C, name));
    EXPECT_EQ(m_folder + "/ab001C.TMP", name);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributes(name));  // a given number creates nothing
    EXPECT_EQ(0u, GetTempFileName(Path("missing").c_str(), "~VS", 0, name));
    // 300 characters do not fit a MAX_PATH name, so the call fails with 0.
    EXPECT_EQ(0u, GetTempFileName(std::string(300, 'x').c_str(), "~VS", 0, name));
}

TEST_F(SystemTest, TempPathEndsWithSeparator)
{
    char buffer[MAX_PATH];
    {
        ScopedEnv tmpdir("TMPDIR", m_folder.c_str());
        // On success the count leaves out the terminator: the folder plus its added slash.
        EXPECT_EQ(m_folder.size() + 1, GetTempPath(MAX_PATH, buffer));
        EXPECT_EQ(m_folder + "/", buffer);
        char small[4] = "abc";
        // When the buffer is too small the result is the size needed, terminator included, hence
        // one more than above, and the buffer keeps its old text.
        EXPECT_EQ(m_folder.size() + 2, GetTempPath(sizeof small, small));
        EXPECT_STREQ("abc", small);
    }
    {
        // A slash that is already there is not doubled.
        ScopedEnv tmpdir("TMPDIR", (m_folder + "/").c_str());
        GetTempPath(MAX_PATH, buffer);
        EXPECT_EQ(m_folder + "/", buffer);
    }
    ScopedEnv tmpdir("TMPDIR", nullptr);
    EXPECT_EQ(5u, GetTempPath(MAX_PATH, buffer));
    EXPECT_STREQ("/tmp/", buffer);
}

TEST_F(SystemTest, CurrentFolderFollowsSetCurrentDirectory)
{
    // The current folder belongs to the whole process, so it is saved here and put back at the end
    // for the tests that follow.
    char before[4096];
    ASSERT_NE(0u, GetCurrentDirectory(sizeof before, before));
    ASSERT_TRUE(SetCurrentDirectory(m_folder.c_str()));
    char now[4096];
    EXPECT_EQ(m_folder.size(), GetCurrentDirectory(sizeof now, now));
    EXPECT_EQ(m_folder, now);
    // A relative name opened by the standard library must land in the new folder, which shows that
    // the process really moved and not just a stored path.
    Write("here.txt", "x");
    EXPECT_EQ(FILE_ATTRIBUTE_NORMAL, GetFileAttributes(Path("here.txt").c_str()));
    EXPECT_FALSE(SetCurrentDirectory(Path("missing").c_str()));
    EXPECT_TRUE(SetCurrentDirectory(before));
}

TEST_F(SystemTest, FoldersAreCreatedAndRemoved)
{
    const std::string sub = Path("plk0001");
    EXPECT_TRUE(CreateDirectory(sub.c_str()));
    EXPECT_FALSE(CreateDirectory(sub.c_str()));
    // The parent "no" is missing, and parents are not created along the way.
    EXPECT_FALSE(CreateDirectory(Path("no/such").c_str()));
    EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, GetFileAttributes(sub.c_str()));

    Write(sub + "/job.inp", "x");
    EXPECT_FALSE(RemoveDirectory(sub.c_str()));  // not empty
    EXPECT_FALSE(DeleteFile(sub.c_str()));  // a folder is no file
    EXPECT_TRUE(DeleteFile((sub + "/job.inp").c_str()));
    EXPECT_FALSE(DeleteFile((sub + "/job.inp").c_str()));
    EXPECT_TRUE(RemoveDirectory(sub.c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributes(sub.c_str()));
}

TEST_F(SystemTest, FileInfoGivesAttributesSizeAndWriteTime)
{
    const std::string file = Path("a.cfg");
    Write(file, "12345");
    // The first entry is the access time and the second the write time. They differ only in
    // nanoseconds, so reading the wrong one, or losing precision, would show.
    const timespec times[2] = {{1700000000, 0}, {1700000000, 123456789}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, file.c_str(), times, 0));
    FileInfo info;
    ASSERT_TRUE(GetFileInfo(file.c_str(), info));
    EXPECT_EQ(FILE_ATTRIBUTE_NORMAL, info.attributes);
    EXPECT_EQ(5u, info.size);
    // Nanoseconds since 1970: 1700000000 * 1000000000 + 123456789.
    EXPECT_EQ(1700000000123456789LL, info.lastWriteTime);

    ASSERT_EQ(0, chmod(file.c_str(), 0444));
    // READONLY takes the place of NORMAL for a file, while for a folder it is added to DIRECTORY.
    EXPECT_EQ(FILE_ATTRIBUTE_READONLY, GetFileAttributes(file.c_str()));
    ASSERT_EQ(0, chmod(m_folder.c_str(), 0555));
    EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY, GetFileAttributes(m_folder.c_str()));
    // The folder must be writable again before its files can be removed.
    ASSERT_EQ(0, chmod(m_folder.c_str(), 0755));

    EXPECT_FALSE(GetFileInfo(Path("missing").c_str(), info));
}

TEST_F(SystemTest, FilesAreCopiedAndMovedWithoutLosingData)
{
    const std::string a = Path("a"), b = Path("b"), c = Path("c");
    Write(a, "first");
    ASSERT_EQ(0, chmod(a.c_str(), 0755));
    // TRUE as the last argument refuses to replace an existing file. Here b does not exist yet, so
    // the copy succeeds and takes over the mode 0755.
    EXPECT_TRUE(CopyFile(a.c_str(), b.c_str(), TRUE));
    EXPECT_EQ("first", Read(b));
    EXPECT_EQ(fs::perms(0755), fs::status(b).permissions() & fs::perms::mask);

    Write(b, "second");
    EXPECT_FALSE(CopyFile(a.c_str(), b.c_str(), TRUE));
    EXPECT_EQ("second", Read(b));
    EXPECT_TRUE(CopyFile(a.c_str(), b.c_str(), FALSE));
    EXPECT_EQ("first", Read(b));
    // Opening the target for writing would empty the source when both are the same file, so the
    // copy must fail and leave the text alone.
    EXPECT_FALSE(CopyFile(a.c_str(), a.c_str(), FALSE));
    EXPECT_EQ("first", Read(a));
    EXPECT_FALSE(CopyFile(Path("missing").c_str(), c.c_str(), FALSE));

    Write(b, "second");
    // A move never replaces an existing target, and after the refusal both files keep their text.
    EXPECT_FALSE(MoveFile(a.c_str(), b.c_str()));
    EXPECT_EQ("first", Read(a));
    EXPECT_EQ("second", Read(b));
    EXPECT_TRUE(MoveFile(a.c_str(), c.c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributes(a.c_str()));
    EXPECT_EQ("first", Read(c));
}

TEST(System, ProgramFolderHoldsTheRunningProgram)
{
    const CString folder = GetProgramFolder();
    ASSERT_FALSE(folder.IsEmpty());
    // The trailing slash lets callers append a file name directly, as the next check does.
    EXPECT_EQ('/', folder[folder.GetLength() - 1]);
    EXPECT_EQ(FILE_ATTRIBUTE_NORMAL, GetFileAttributes(folder + "platform_os_tests"));
}

TEST(System, TicksFollowTheMonotonicClockIn32Bits)
{
    using namespace std::chrono;
    auto steadyMs = [] { return DWORD(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()); };
    const DWORD before = steadyMs();
    DWORD previous = GetTickCount();
    const DWORD after = steadyMs();
    // Differences are taken modulo 2^32, so the check holds even if the count wraps between the
    // readings.
    EXPECT_LE(DWORD(previous - before), DWORD(after - before));
    for (int i = 0; i < 100000; ++i) {
        const DWORD now = GetTickCount();
        // A step back by 1 ms would give 0xFFFFFFFF, so differences in the upper half of the range
        // count as backwards.
        EXPECT_LT(DWORD(now - previous), 0x80000000u) << "went backwards";
        previous = now;
    }
}

TEST(System, LocalTimeIsNow)
{
    // The bounds come from the clock the local time reads: std::time may run on the kernel's
    // coarse clock, a few milliseconds behind it.
    const std::time_t before = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::time_t after = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, while SYSTEMTIME holds the plain year and
    // months from 1.
    local.tm_year = now.wYear - 1900;
    local.tm_mon = now.wMonth - 1;
    local.tm_mday = now.wDay;
    local.tm_hour = now.wHour;
    local.tm_min = now.wMinute;
    local.tm_sec = now.wSecond;
    // A negative value lets mktime work out whether daylight saving time applies.
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    EXPECT_LE(before, when);
    EXPECT_GE(after, when);
    // mktime has filled in tm_wday from the date, which gives an independent value for the
    // weekday.
    EXPECT_EQ(local.tm_wday, now.wDayOfWeek);
    EXPECT_LT(now.wMilliseconds, 1000);
}

}  // namespace

TEST(System, AnInstalledTickSourceServesTheClockUntilTheMonotonicOneIsPutBack)
{
    {
        // 0xFFFFFF00 + 0x200 is 0x100000100, whose low 32 bits are 0x100. The clock serves only
        // inside this block.
        ManualClock clock(0xFFFFFF00u);
        EXPECT_EQ(0xFFFFFF00u, GetTickCount());
        clock.Advance(0x200);
        EXPECT_EQ(0x100u, GetTickCount()) << "wraps as the 32-bit count does";
    }
    const DWORD before = GetTickCount();
    EXPECT_LT(DWORD(GetTickCount() - before), 1000u) << "the monotonic clock again";
    EXPECT_FALSE(SetTickSource({})) << "none was installed";
}
