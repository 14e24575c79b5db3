/*
 * Checks CProfileStore against real files in a temporary folder: typed values keep their kind, INI
 * files hold plain text, and a write either replaces the whole file or leaves it as it was. A
 * second store on the same path is the usual probe, as it can only know what the first put on
 * disk. Where a test forks, the child reports through its exit code and leaves by _exit, so that
 * the rest of the test run happens in the parent alone. The last tests cover number parsing, the
 * private profile functions and the choice of paths.
 */
#include "platform/os/profile.h"
#include "platform/core/tests/scopedenv.h"
#include "platform/core/tests/tempfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives each test its own folder and a profile path one level below it. That "sub" folder does not
// exist at first, so in tests that do not call WriteFile the store's first write has to make it.
class ProfileStoreTest : public ::testing::Test {
protected:
    void WriteFile(const std::string& content) const
    {
        // Puts content on disk past the store, byte for byte, so that tests can plant damage and
        // foreign line ends.
        fs::create_directories(fs::path(m_path).parent_path());
        std::ofstream(m_path, std::ios::binary) << content;
    }
    std::string ReadFile() const
    {
        std::ifstream in(m_path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The order of these members matters: each initializer uses the member before it, and members
    // are built in the order of declaration.
    TempFolder m_temp;
    fs::path m_folder = m_temp.Path();
    std::string m_path = (m_folder / "sub" / "profile.ini").string();
};

TEST_F(ProfileStoreTest, KeepsNumbersTextsAndBinaryApart)
{
    CProfileStore store(m_path, CProfileStore::Typed);
    const BYTE blob[] = {1, 2, 3};
    // Version and Name both hold 384, once as a number and once as text. Reading either as the
    // other kind fails; nothing is converted.
    ASSERT_TRUE(store.WriteNumber("Application", "Version", 384));
    ASSERT_TRUE(store.WriteText("Application", "Name", "384"));
    ASSERT_TRUE(store.WriteBinary("Application", "Blob", blob, sizeof blob));

    CProfileStore again(m_path, CProfileStore::Typed);
    DWORD number = 7;
    CString text = "unchanged";
    std::vector<BYTE> bytes;
    EXPECT_TRUE(again.ReadNumber("Application", "Version", number));
    EXPECT_EQ(384u, number);
    EXPECT_FALSE(again.ReadText("Application", "Version", text));
    EXPECT_FALSE(again.ReadBinary("Application", "Version", bytes));
    EXPECT_FALSE(again.ReadNumber("Application", "Name", number));
    EXPECT_TRUE(again.ReadText("Application", "Name", text));
    EXPECT_STREQ("384", text);
    EXPECT_FALSE(again.ReadText("Application", "Blob", text));
    EXPECT_TRUE(again.ReadBinary("Application", "Blob", bytes));
    EXPECT_EQ(std::vector<BYTE>(blob, blob + 3), bytes);

    // Rewriting a value may change its kind; names compare without case.
    ASSERT_TRUE(again.WriteText("APPLICATION", "version", "text now"));
    // The change was made through the other store, so this one must look at the file again and not
    // answer from what it wrote earlier.
    EXPECT_FALSE(store.ReadNumber("Application", "Version", number));
    EXPECT_TRUE(store.ReadText("application", "VERSION", text));
    EXPECT_STREQ("text now", text);
    EXPECT_FALSE(store.ReadText("Application", "Missing", text));
    EXPECT_FALSE(store.ReadText("Missing", "Version", text));
}

TEST_F(ProfileStoreTest, AnyByteStringRoundTrips)
{
    // All 256 byte values, the zero byte included. The texts are therefore compared below as
    // std::string, by length, since a C string comparison would end at the first byte.
    std::string every;
    for (int c = 0; c < 256; ++c)
        every += char(c);
    // Name and section contain the characters that give a line its structure: the equals sign,
    // brackets, quotes, the backslash and line breaks. Written unescaped they would split the line
    // or end the header early.
    const CString name("odd=name [x]; \"q\" \\ \xC5\n");
    const CString section("Sec]tion\r\n[2]");
    {
        CProfileStore store(m_path, CProfileStore::Typed);
        ASSERT_TRUE(store.WriteText(section, name, CString(every)));
        // An empty name with an empty text is a value like others and must read back as present,
        // not as missing. The same goes for the binary value of no bytes, for which a null pointer
        // is passed.
        ASSERT_TRUE(store.WriteText(section, "", ""));
        ASSERT_TRUE(store.WriteBinary(section, "bin", reinterpret_cast<const BYTE*>(every.data()), every.size()));
        ASSERT_TRUE(store.WriteBinary(section, "empty", nullptr, 0));
        ASSERT_TRUE(store.WriteNumber(section, "max", 0xFFFFFFFFu));
    }
    CProfileStore store(m_path, CProfileStore::Typed);
    CString text;
    EXPECT_TRUE(store.ReadText(section, name, text));
    EXPECT_EQ(every, text.str());
    EXPECT_TRUE(store.ReadText(section, "", text));
    EXPECT_TRUE(text.IsEmpty());
    std::vector<BYTE> bytes;
    EXPECT_TRUE(store.ReadBinary(section, "bin", bytes));
    EXPECT_EQ(every, std::string(bytes.begin(), bytes.end()));
    EXPECT_TRUE(store.ReadBinary(section, "empty", bytes));
    EXPECT_TRUE(bytes.empty());
    DWORD number = 0;
    EXPECT_TRUE(store.ReadNumber(section, "max", number));
    EXPECT_EQ(0xFFFFFFFFu, number);

    // The file itself stays printable ASCII, one value a line.
    for (const char c : ReadFile())
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c <= 0x7E)) << int(static_cast<unsigned char>(c));
}

TEST_F(ProfileStoreTest, DamagedLinesReadAsMissingAndSpareTheRest)
{
    // Sound and damaged lines mixed. A number needs exactly eight hex digits, so "2a" is too short
    // and "0000002a0" too long; a text needs its closing quote and complete escapes, and binary
    // data an even count of digits. Section Good appears twice, and the last line stops in the
    // middle of its number with no line end.
    WriteFile(
        "; header\n"
        "stray=dword:00000001\n"
        "[Good]\n"
        "a=dword:0000002a\n"
        "b=sz:\"caf\\xe9\"\n"
        "c=hex:0102\n"
        "garbage line without equals\n"
        "short=dword:2a\n"
        "long=dword:0000002a0\n"
        "nothex=dword:0000002g\n"
        "noquote=sz:\"open\n"
        "badescape=sz:\"a\\q\"\n"
        "cutescape=sz:\"a\\x4\"\n"
        "rawquote=sz:\"a\"b\"\n"
        "raw\xe9=sz:\"x\"\n"
        "oddhex=hex:010\n"
        "unknown=qword:1\n"
        "[Bro\\x]\n"
        "lost=dword:00000001\n"
        "[Good]\n"
        "d=sz:\"later\"\n"
        "cut=dword:0000");
    CProfileStore store(m_path, CProfileStore::Typed);
    DWORD number = 0;
    CString text;
    std::vector<BYTE> bytes;
    EXPECT_TRUE(store.ReadNumber("Good", "a", number));
    EXPECT_EQ(42u, number);
    EXPECT_TRUE(store.ReadText("Good", "b", text));
    // The file holds the four characters \xe9, which read back as the single byte E9. The same
    // byte standing raw in a name makes the line damaged.
    EXPECT_STREQ("caf\xe9", text);
    EXPECT_TRUE(store.ReadBinary("Good", "c", bytes));
    EXPECT_EQ((std::vector<BYTE>{1, 2}), bytes);
    EXPECT_TRUE(store.ReadText("Good", "d", text));
    EXPECT_STREQ("later", text);

    for (const char* name : {"short", "long", "nothex", "cut"})
        EXPECT_FALSE(store.ReadNumber("Good", name, number)) << name;
    for (const char* name : {"noquote", "badescape", "cutescape", "rawquote", "raw\xe9", "unknown"})
        EXPECT_FALSE(store.ReadText("Good", name, text)) << name;
    EXPECT_FALSE(store.ReadBinary("Good", "oddhex", bytes));
    // This line stands before the first header and so belongs to no section.
    EXPECT_FALSE(store.ReadNumber("Good", "stray", number));
    // Its header [Bro\x] has a broken escape. The values below such a header are dropped; they
    // must not fall to Good, the section before it.
    EXPECT_FALSE(store.ReadNumber("Good", "lost", number));
    // Just a, b, c and d: the second [Good] adds to the first and does not replace it.
    EXPECT_EQ(4u, store.EnumValues("Good").size());

    // A write keeps every sound value and drops the damage.
    ASSERT_TRUE(store.WriteNumber("Good", "e", 5));
    CProfileStore again(m_path, CProfileStore::Typed);
    // The four sound values and the new e.
    EXPECT_EQ(5u, again.EnumValues("Good").size());
    EXPECT_TRUE(again.ReadText("Good", "b", text));
    EXPECT_STREQ("caf\xe9", text);
}

TEST_F(ProfileStoreTest, EmptyOrBinaryGarbageFileReadsAsEmpty)
{
    // The second content starts with a zero byte, so its length of 7 is given explicitly;
    // otherwise the string would be empty. Its lines are an unclosed header and an equals sign
    // with nothing around it, and neither may give a value with an empty name.
    for (const std::string& content : {std::string(), std::string("\0\xff\x01[\n=\n", 7)}) {
        WriteFile(content);
        CProfileStore store(m_path, CProfileStore::Typed);
        EXPECT_TRUE(store.EnumValues("").empty());
        DWORD number;
        EXPECT_FALSE(store.ReadNumber("", "", number));
    }
}

TEST_F(ProfileStoreTest, EnumeratesInWriteOrderAndDeletes)
{
    CProfileStore store(m_path, CProfileStore::Typed);
    ASSERT_TRUE(store.WriteText("AutoSaveFiles", "/tmp/c", "doc c"));
    ASSERT_TRUE(store.WriteNumber("AutoSaveFiles", "/tmp/a", 1));
    ASSERT_TRUE(store.WriteBinary("AutoSaveFiles", "/tmp/b", nullptr, 0));
    ASSERT_TRUE(store.WriteText("Other", "x", "y"));
    // Differs from the second value only in case, so it replaces that one: the value keeps its
    // place and the spelling "/tmp/a", while its kind turns from number to text.
    ASSERT_TRUE(store.WriteText("AutoSaveFiles", "/TMP/A", "rewritten in place"));

    CProfileStore reader(m_path, CProfileStore::Typed);
    const auto values = reader.EnumValues("autosavefiles");
    ASSERT_EQ(3u, values.size());
    EXPECT_STREQ("/tmp/c", values[0].name);
    EXPECT_EQ(ProfileKind::Text, values[0].kind);
    EXPECT_STREQ("/tmp/a", values[1].name);
    EXPECT_EQ(ProfileKind::Text, values[1].kind);
    EXPECT_STREQ("/tmp/b", values[2].name);
    EXPECT_EQ(ProfileKind::Binary, values[2].kind);

    EXPECT_TRUE(reader.DeleteValue("AutoSaveFiles", "/tmp/C"));
    // FALSE because the line before has deleted this value under another spelling; deleting what
    // is not there is reported.
    EXPECT_FALSE(reader.DeleteValue("AutoSaveFiles", "/tmp/c"));
    EXPECT_EQ(2u, store.EnumValues("AutoSaveFiles").size());
    EXPECT_TRUE(store.DeleteSection("AUTOSAVEFILES"));
    EXPECT_FALSE(store.DeleteSection("AutoSaveFiles"));
    EXPECT_TRUE(reader.EnumValues("AutoSaveFiles").empty());
    EXPECT_EQ(1u, reader.EnumValues("Other").size());
}

TEST_F(ProfileStoreTest, SeesWritesOfOtherStoresOnTheSameFile)
{
    CProfileStore first(m_path, CProfileStore::Typed);
    CProfileStore second(m_path, CProfileStore::Typed);
    ASSERT_TRUE(first.WriteText("S", "one", "1"));
    ASSERT_TRUE(second.WriteText("S", "two", "2"));
    // First has not seen "two" through any call of its own. Were it to write back only what it
    // knew, "two" would be lost, so a write has to start from the file's present content.
    ASSERT_TRUE(first.WriteText("S", "three", "3"));
    EXPECT_EQ(3u, second.EnumValues("S").size());
}

// Each write replaces the file by a new one made while the old one still exists, so the file's
// inode tells whether a write touched it.
TEST_F(ProfileStoreTest, RewritingAValueWithWhatItHoldsLeavesTheFileAlone)
{
    CProfileStore store(m_path, CProfileStore::Typed);
    const BYTE bytes[] = {1, 2, 3};
    ASSERT_TRUE(store.WriteNumber("S", "number", 7));
    ASSERT_TRUE(store.WriteText("S", "text", "7"));
    ASSERT_TRUE(store.WriteBinary("S", "binary", bytes, sizeof bytes));
    const auto inode = [&] {
        struct stat st {};
        return stat(m_path.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const auto before = inode();
    EXPECT_TRUE(store.WriteNumber("S", "number", 7));
    // Names that differ only in case mean the same value, so this too changes nothing, not even
    // the spelling in the file.
    EXPECT_TRUE(store.WriteText("s", "TEXT", "7"));
    EXPECT_TRUE(store.WriteBinary("S", "binary", bytes, sizeof bytes));
    EXPECT_EQ(before, inode());

    struct Change {
        const char* what;
        std::function<BOOL()> write;
    };
    // The rows build on each other. The first turns 7 into 8, the second stores the same digit as
    // text so that only the kind differs, and the third keeps the first two of the three bytes.
    const Change changes[] = {
        {"new number", [&] { return store.WriteNumber("S", "number", 8); }},
        {"number as text", [&] { return store.WriteText("S", "number", "8"); }},
        {"new binary", [&] { return store.WriteBinary("S", "binary", bytes, 2); }},
    };
    for (const auto& change : changes) {
        const auto old = inode();
        EXPECT_TRUE(change.write()) << change.what;
        EXPECT_NE(old, inode()) << change.what;
    }
    CProfileStore reader(m_path, CProfileStore::Typed);
    CString text;
    std::vector<BYTE> binary;
    EXPECT_TRUE(reader.ReadText("S", "number", text));
    EXPECT_EQ(CString("8"), text);
    EXPECT_TRUE(reader.ReadBinary("S", "binary", binary));
    EXPECT_EQ(2u, binary.size());
}

// Ends the process at the last moment before the new file takes the old one's place. Being _exit,
// it runs no destructors, so the temporary file stays behind as after a kill; the code 0 tells the
// parent that the hook was reached.
void StopBeforeReplace(const std::string&)
{
    _exit(0);
}

TEST_F(ProfileStoreTest, AWriteKilledBeforeTheReplaceLeavesTheOldFileWhole)
{
    CProfileStore store(m_path, CProfileStore::Typed);
    ASSERT_TRUE(store.WriteText("S", "kept", "old"));
    const std::string before = ReadFile();

    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        // Set after the fork, so the hook exists only in the child and the parent's later writes
        // go through.
        CProfileStore::SetBeforeReplaceHook(StopBeforeReplace);
        store.WriteText("S", "kept", CString(std::string(100000, 'n')));
        _exit(1);  // not reached when the hook stops the write
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(0, WEXITSTATUS(status));

    // The child left its complete temporary file behind and the profile untouched.
    int leftovers = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(m_path).parent_path()))
        leftovers += entry.path().filename().string().starts_with("profile.ini.~pl") ? 1 : 0;
    EXPECT_EQ(1, leftovers);
    EXPECT_EQ(before, ReadFile());
    CString text;
    CProfileStore reader(m_path, CProfileStore::Typed);
    EXPECT_TRUE(reader.ReadText("S", "kept", text));
    EXPECT_STREQ("old", text);

    // The child died in the middle of a write. That this one succeeds shows that neither its
    // leftover file nor anything it held stands in the way.
    ASSERT_TRUE(reader.WriteText("S", "next", "written"));
    EXPECT_TRUE(store.ReadText("S", "kept", text));
    EXPECT_STREQ("old", text);
}

// Two programs writing the same profile at once, each its own values: every value of both is
// there afterwards. Each writer starts once both are ready, so their writes overlap.
TEST_F(ProfileStoreTest, TwoProgramsWritingAtOnceKeepEachOthersValues)
{
    ASSERT_TRUE(CProfileStore(m_path, CProfileStore::Typed).WriteText("S", "first", "kept"));
    constexpr int ValuesEach = 60;
    // Two pipes form the starting gate. Each writer sends one byte through ready; nothing is ever
    // sent through go, whose reading end simply reports the end of input once all its writing ends
    // are closed.
    int ready[2], go[2];
    ASSERT_EQ(0, pipe(ready));
    ASSERT_EQ(0, pipe(go));
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        ASSERT_NE(-1, writers[w]);
        if (writers[w] == 0) {
            // The writer must give up its own copy of the writing end, or its read below would
            // wait for itself and never return.
            close(go[1]);
            CProfileStore store(m_path, CProfileStore::Typed);
            char byte = 0;
            // A result of 0 from read is the starting signal here, not a failure. Exit code 2
            // means that the gate failed, 1 that a write did.
            if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 0)
                _exit(2);
            for (int i = 0; i < ValuesEach; ++i)
                if (!store.WriteNumber("S", ("w" + std::to_string(w) + "_" + std::to_string(i)).c_str(), DWORD(i)))
                    _exit(1);
            _exit(0);
        }
    }
    char byte = 0;
    // Takes one byte per writer, so that the gate opens only when both have their store and are
    // about to wait.
    for (int w = 0; w < 2; ++w)
        ASSERT_EQ(1, read(ready[0], &byte, 1));
    close(go[1]);  // both writers go
    for (const pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(writer, waitpid(writer, &status, 0));
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(0, WEXITSTATUS(status));
    }
    close(go[0]);
    close(ready[0]);
    close(ready[1]);

    CProfileStore reader(m_path, CProfileStore::Typed);
    int missing = 0;
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < ValuesEach; ++i) {
            DWORD value = 0;
            const bool read =
                reader.ReadNumber("S", ("w" + std::to_string(w) + "_" + std::to_string(i)).c_str(), value);
            // The read has to succeed as well: for i = 0 the expected value equals the initial 0,
            // and a lost value would otherwise pass unnoticed.
            missing += read && value == DWORD(i) ? 0 : 1;
        }
    EXPECT_EQ(0, missing) << "values of " << 2 * ValuesEach << " lost";
    CString text;
    EXPECT_TRUE(reader.ReadText("S", "first", text));
    EXPECT_STREQ("kept", text);
}

TEST_F(ProfileStoreTest, AFailedWriteReportsFalseAndLeavesNoTemporaryFile)
{
    // A folder where the file should be cannot be replaced, whatever the user's rights.
    fs::create_directories(m_path);
    CProfileStore store(m_path, CProfileStore::Typed);
    EXPECT_FALSE(store.WriteNumber("S", "n", 2));
    DWORD number = 0;
    EXPECT_FALSE(store.ReadNumber("S", "n", number));
    // The folder in the file's place and the writers' lock file, nothing else.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(m_path).parent_path()))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"profile.ini", "profile.ini.lock"}), names);
}

TEST_F(ProfileStoreTest, AProfileThatCannotBeReadIsNeverReplaced)
{
    ASSERT_TRUE(CProfileStore(m_path, CProfileStore::Typed).WriteText("S", "kept", "old"));
    const std::string before = ReadFile();
    // Only the file is closed to reading; the folders are opened to everyone. Replacing a file
    // needs rights on its folder, not on the file, so the system would allow it and the store
    // itself has to refuse.
    fs::permissions(m_path, fs::perms::none);
    for (const fs::path& folder : {m_folder, m_folder / "sub"})
        fs::permissions(folder, fs::perms::all);

    // Root reads every file, so the store is tried in a child that first gives root up.
    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        // The group goes first, because a process that has given up root may no longer change it.
        // Code 3 makes the parent skip the test.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        CProfileStore store(m_path, CProfileStore::Typed);
        CString text;
        if (store.ReadText("S", "kept", text))
            _exit(4);
        // Both calls have to fail for a 0. Had the store taken the unreadable file for an empty
        // one, either could have replaced it and lost "kept".
        _exit(store.WriteText("S", "new", "x") || store.DeleteSection("S") ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    // Gives the rights back so that the parent can read the file even when it is not root.
    fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "cannot give up root here";
    EXPECT_EQ(0, WEXITSTATUS(status)) << "1: written over, 4: read";
    EXPECT_EQ(before, ReadFile());
}

TEST_F(ProfileStoreTest, IniFilesHoldTextOnly)
{
    // Contains what other programs write: carriage returns, blanks around names and values, a
    // quoted value whose inner blanks count, and a last line without a line end.
    WriteFile(
        "; written elsewhere\r\n"
        "[Application]\r\n"
        "  Version = 300  \r\n"
        "Title=\"  quoted  \"\r\n"
        "[Files]\r\n"
        "WorkingDirectory=C:\\Pelorin\\Samples");
    CProfileStore ini(m_path, CProfileStore::Ini);
    CString text;
    DWORD number = 0;
    EXPECT_TRUE(ini.ReadText("application", "version", text));
    EXPECT_STREQ("300", text);
    // The value looks like a number but an INI file records no kinds, so it can only be read as
    // text.
    EXPECT_FALSE(ini.ReadNumber("Application", "Version", number));
    EXPECT_TRUE(ini.ReadText("Application", "Title", text));
    EXPECT_STREQ("  quoted  ", text);
    EXPECT_TRUE(ini.ReadText("Files", "WorkingDirectory", text));
    EXPECT_STREQ("C:\\Pelorin\\Samples", text);

    // Numbers are written as signed: DWORD(-5) is 4294967291 and appears in the file as -5.
    ASSERT_TRUE(ini.WriteNumber("Application", "Version", DWORD(-5)));
    const BYTE blob[] = {0xAB, 0x01};
    ASSERT_TRUE(ini.WriteBinary("Application", "Blob", blob, 2));
    // Without escapes in this format, a line break in a value or an equals sign in a name would
    // read back as something else, so such writes are refused.
    EXPECT_FALSE(ini.WriteText("Application", "Bad", "two\nlines"));
    EXPECT_FALSE(ini.WriteText("Application", "a=b", "x"));
    const std::string file = ReadFile();
    EXPECT_NE(std::string::npos, file.find("Version=-5\n"));
    EXPECT_NE(std::string::npos, file.find("Blob=ab01\n"));
    EXPECT_NE(std::string::npos, file.find("WorkingDirectory=C:\\Pelorin\\Samples\n"));
    std::vector<BYTE> bytes;
    // The hex digits ab01 turn back into the two bytes because the caller asks for binary; the
    // file itself only holds text.
    EXPECT_TRUE(ini.ReadBinary("Application", "Blob", bytes));
    EXPECT_EQ((std::vector<BYTE>{0xAB, 0x01}), bytes);
}

TEST(ParseProfileInt, ReadsAsAnIniFileNumber)
{
    // The default of 77 is used only for an empty text; "abc" gives 0. Leading blanks are skipped
    // and reading stops at the first character that does not fit, so "  12 apples" gives 12.
    // 4294967295 is the largest 32-bit number, and one more gives 0.
    const struct {
        const char* text;
        UINT expected;
    } cases[] = {
        {"", 77u},     {"12", 12u}, {"  12 apples", 12u},        {"-5", UINT(-5)},   {"+7x", 7u},
        {"0x1F", 31u}, {"abc", 0u}, {"4294967295", 0xFFFFFFFFu}, {"4294967296", 0u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ParseProfileInt(c.text, 77)) << c.text;
}

TEST_F(ProfileStoreTest, PrivateProfileFunctionsReadAndRewriteIniFiles)
{
    const std::string ini = (m_folder / "Pelorin.ini").string();
    std::ofstream(ini, std::ios::binary) << "[Application]\r\nVersion=300\r\n[Files]\r\nWorkingDirectory=C:\\Old\r\n";
    EXPECT_EQ(300u, GetPrivateProfileInt("Application", "Version", 0, ini.c_str()));
    EXPECT_EQ(9u, GetPrivateProfileInt("Application", "Missing", 9, ini.c_str()));
    char buffer[8];
    // The count leaves out the terminator: C:\Old has 6 characters.
    EXPECT_EQ(6u, GetPrivateProfileString("Files", "WorkingDirectory", "", buffer, sizeof buffer, ini.c_str()));
    EXPECT_STREQ("C:\\Old", buffer);
    // Defaults are cut like values: a size of 4 leaves room for "abc" and the terminator, and 3 is
    // returned.
    EXPECT_EQ(3u, GetPrivateProfileString("Files", "Missing", "abcdefghij", buffer, 4, ini.c_str()));
    EXPECT_STREQ("abc", buffer);

    EXPECT_TRUE(WritePrivateProfileString("Application", "Version", "384", ini.c_str()));
    EXPECT_EQ(384u, GetPrivateProfileInt("Application", "Version", 0, ini.c_str()));
    // A null value deletes the entry. Doing it again still succeeds, unlike DeleteValue, which
    // returns FALSE for a missing value.
    EXPECT_TRUE(WritePrivateProfileString("Files", "WorkingDirectory", nullptr, ini.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("Files", "WorkingDirectory", nullptr, ini.c_str()));
    EXPECT_EQ(0u, GetPrivateProfileString("Files", "WorkingDirectory", "", buffer, sizeof buffer, ini.c_str()));
    // A null name deletes the whole section.
    EXPECT_TRUE(WritePrivateProfileString("Application", nullptr, nullptr, ini.c_str()));
    EXPECT_EQ(0u, GetPrivateProfileInt("Application", "Version", 0, ini.c_str()));
}

TEST(ProfilePaths, FollowTheEnvironment)
{
    {
        // While PELORIN_PROFILE is set, it names the user profile outright, and a bare INI name is
        // placed in the same folder. An absolute INI path is kept as it is.
        ScopedEnv profile("PELORIN_PROFILE", "/some/where/mine.ini");
        EXPECT_EQ("/some/where/mine.ini", CProfileStore::UserProfilePath("Ostrand", "Pelorin"));
        EXPECT_EQ("/some/where/Pelorin.ini", CProfileStore::IniPath("Pelorin.ini"));
        EXPECT_EQ("/abs/Old.ini", CProfileStore::IniPath("/abs/Old.ini"));
    }
    // With no profile named, both paths start from XDG_CONFIG_HOME: the user profile two folders
    // down, the INI file directly in it.
    ScopedEnv profile("PELORIN_PROFILE", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ("/cfg/Ostrand/Pelorin/profile.ini", CProfileStore::UserProfilePath("Ostrand", "Pelorin"));
    EXPECT_EQ("/cfg/Pelorin.ini", CProfileStore::IniPath("Pelorin.ini"));
}

}  // namespace
