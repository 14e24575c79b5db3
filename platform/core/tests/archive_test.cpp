/*
 * Pins down the bytes an archive writes, the errors it raises and the way it passes its buffer to
 * the file. The ArchiveMedia tests run once on disk and once in memory: Store returns the bytes
 * that a callback wrote, and Load feeds bytes to a callback that reads them. The plain Archive
 * tests work on a CMemFile directly, some with an override that records calls, because they look
 * at the file's position, length or writes.
 */
#include "platform/core/archive.h"
#include "platform/core/memfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

enum class Medium { Disk, Memory };

// A parameterised test's name holds a slash, as in "RawBlocksOfAnySizeKeepTheirOrder/Disk", which
// would name a directory in a path. Each test and medium gets a file name of its own.
std::string FileNameForTest()
{
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    return "archive_" + name + ".bin";
}

// Runs a store and a load through an archive on disk or in memory and hands back the bytes.
class ArchiveMedia : public ::testing::TestWithParam<Medium> {
protected:
    std::string path = FileNameForTest();

    // Runs after a failed assertion too. For the memory medium there is no file, and the failed
    // remove is ignored.
    void TearDown() override { std::remove(path.c_str()); }

    Bytes Store(const std::function<void(CArchive&)>& write, int bufferSize = 4096)
    {
        if (GetParam() == Medium::Disk) {
            {
                CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
                CArchive ar(&file, CArchive::store, bufferSize);
                write(ar);
                // The archive must hand over its buffer while the file is still open; the end of
                // this scope then closes the file before the stream below reads it back.
                ar.Close();
            }
            std::ifstream in(path, std::ios::binary);
            return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        CMemFile file(1024);
        CArchive ar(&file, CArchive::store, bufferSize);
        write(ar);
        ar.Close();
        // Taken before Detach, which resets the length to 0.
        const auto length = UINT(file.GetLength());
        BYTE* data = file.Detach();
        Bytes bytes(data, data + length);
        std::free(data);
        return bytes;
    }

    // bytes is a copy so that the memory file gets a writable buffer, which it attaches without
    // owning and which lives until read has returned.
    void Load(Bytes bytes, const std::function<void(CArchive&)>& read, int bufferSize = 4096)
    {
        if (GetParam() == Medium::Disk) {
            {
                // The scope closes the stream, and so writes out its data, before CFile opens the
                // same path.
                std::ofstream out(path, std::ios::binary | std::ios::trunc);
                out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            }
            CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
            CArchive ar(&file, CArchive::load, bufferSize);
            read(ar);
            return;
        }
        CMemFile file(bytes.data(), UINT(bytes.size()), 1024);
        CArchive ar(&file, CArchive::load, bufferSize);
        read(ar);
    }
};

INSTANTIATE_TEST_SUITE_P(Media, ArchiveMedia, ::testing::Values(Medium::Disk, Medium::Memory),
                         [](const auto& info) { return info.param == Medium::Disk ? "Disk" : "Memory"; });

TEST_P(ArchiveMedia, PrimitivesAreLittleEndianAtTheirWidth)
{
    const Bytes bytes = Store([](CArchive& ar) {
        ar << BYTE(0xA1) << char('z') << true << false << WORD(0x1234) << SHORT(-2) << LONG(-123456789)
           << DWORD(0xDEADBEEF) << int(7) << UINT(0x80000000u) << LONGLONG(-2) << ULONGLONG(0x0102030405060708ull)
           << 1.5f << -0.1;
    });
    // Negative numbers appear in two's complement: -123456789 is 0xF8A432EB and so is stored as EB
    // 32 A4 F8.
    const Bytes expected = {
        0xA1, 'z',  0x01, 0x00, 0x34, 0x12, 0xFE, 0xFF,  // BYTE char bool bool WORD SHORT
        0xEB, 0x32, 0xA4, 0xF8, 0xEF, 0xBE, 0xAD, 0xDE,  // LONG DWORD
        0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80,  // int UINT
        0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // LONGLONG
        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,  // ULONGLONG
        0x00, 0x00, 0xC0, 0x3F,  // float 1.5
        0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0xBF,  // double -0.1
    };
    EXPECT_EQ(bytes, expected);

    Load(bytes, [](CArchive& ar) {
        BYTE b;
        char c;
        bool t, f;
        WORD w;
        SHORT s;
        LONG l;
        DWORD d;
        int i;
        UINT u;
        LONGLONG ll;
        ULONGLONG ull;
        float fl;
        double db;
        ar >> b >> c >> t >> f >> w >> s >> l >> d >> i >> u >> ll >> ull >> fl >> db;
        EXPECT_EQ(b, 0xA1);
        EXPECT_EQ(c, 'z');
        EXPECT_TRUE(t);
        EXPECT_FALSE(f);
        EXPECT_EQ(w, 0x1234);
        EXPECT_EQ(s, -2);
        EXPECT_EQ(l, -123456789);
        EXPECT_EQ(d, 0xDEADBEEFu);
        EXPECT_EQ(i, 7);
        EXPECT_EQ(u, 0x80000000u);
        EXPECT_EQ(ll, -2);
        EXPECT_EQ(ull, 0x0102030405060708ull);
        EXPECT_EQ(fl, 1.5f);
        EXPECT_EQ(db, -0.1);
        // All the bytes have been consumed by now, so one more must raise; the preset value shows
        // that the failed read left its target alone.
        BYTE beyond = 0x5A;
        EXPECT_THROW(ar >> beyond, CArchiveException);
        EXPECT_EQ(beyond, 0x5A);
    });
}

struct StringCase {
    int length;
    Bytes prefix;
};

TEST_P(ArchiveMedia, StringsCarryTheLengthPrefixForTheirSize)
{
    // The lengths sit on both sides of each change of form: one byte up to 254, then 0xFF and a
    // WORD up to 65533, then 0xFF, 0xFFFF and a DWORD. 65534 cannot use the WORD form, because
    // 0xFFFE there marks a wide string. 70000 is 0x11170, stored as 70 11 01 00.
    const StringCase cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(size_t(c.length), '\0');
        for (int i = 0; i < c.length; ++i)
            text[size_t(i)] = char((i * 7 + 3) % 256);  // every byte value, NUL and 0xFF among them
        // The view carries the length. A plain char pointer would end the text at its first NUL,
        // which comes at index 219 (219 * 7 + 3 = 1536 = 6 * 256).
        const CString original{std::string_view(text)};

        // The byte after the text shows on loading that the string consumed exactly its own bytes.
        const Bytes bytes = Store([&](CArchive& ar) { ar << original << BYTE(0x5C); });
        Bytes expected = c.prefix;
        expected.insert(expected.end(), text.begin(), text.end());
        expected.push_back(0x5C);
        EXPECT_EQ(bytes, expected);

        Load(bytes, [&](CArchive& ar) {
            // Starts non-empty so that the case of length 0 has something to clear.
            CString read("previous");
            BYTE marker = 0;
            ar >> read >> marker;
            EXPECT_EQ(read, original);
            EXPECT_EQ(marker, 0x5C);
        });
    }
}

// The first string gives length 2 as a DWORD. The second fills the DWORD with 0xFF as well, which
// leads on to an eight-byte length, here 1.
TEST_P(ArchiveMedia, LongerLengthFormsAreReadToo)
{
    // Forms a writer may use for a length that fits a shorter one.
    Load({0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 'a', 'b', 0xFF, 0xFF, 0xFF, 0xFF,
          0xFF, 0xFF, 0xFF, 0x01, 0,    0,    0,    0,   0,   0,    0,    'c'},
         [](CArchive& ar) {
             CString first, second;
             ar >> first >> second;
             EXPECT_EQ(first, "ab");
             EXPECT_EQ(second, "c");
         });
}

TEST_P(ArchiveMedia, ReadingPastTheEndRaisesEndOfFileAndKeepsTheData)
{
    Load({0x01, 0x02, 0x03}, [](CArchive& ar) {
        DWORD d = 0xCAFEF00D;
        try {
            ar >> d;
            // Reached only when nothing was thrown; it records the failure and lets the test go
            // on.
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
        EXPECT_EQ(d, 0xCAFEF00Du);
        WORD w;
        BYTE b;
        ar >> w >> b;  // the three bytes are still there
        EXPECT_EQ(w, 0x0201);
        EXPECT_EQ(b, 0x03);
    });
    // A damaged length asks for more than the data holds.
    Load({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x70, 'a', 'b'}, [](CArchive& ar) {
        // The length here is 0x70000000, nearly 1.9 billion characters, with two present. The old
        // text must survive the failure.
        CString s("kept");
        try {
            ar >> s;
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
        EXPECT_EQ(s, "kept");
    });
}

TEST_P(ArchiveMedia, RawBlocksOfAnySizeKeepTheirOrder)
{
    Bytes block(10000);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = BYTE(i * 13);
    // A small buffer makes blocks both smaller and larger than it.
    const Bytes bytes = Store(
        [&](CArchive& ar) {
            ar << WORD(0xBEEF);
            ar.Write(block.data(), 100);
            ar.Write(block.data(), UINT(block.size()));
            ar << BYTE(1);
        },
        64);
    // Fatal on a mismatch, because the comparison below would otherwise run past the end of bytes.
    // Its offset of 102 is the WORD plus the first block.
    ASSERT_EQ(bytes.size(), 2 + 100 + block.size() + 1);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), bytes.begin() + 102));

    Load(
        bytes,
        [&](CArchive& ar) {
            WORD w;
            ar >> w;
            Bytes first(100), second(block.size());
            EXPECT_EQ(ar.Read(first.data(), 100), 100u);
            EXPECT_EQ(ar.Read(second.data(), UINT(second.size())), second.size());
            EXPECT_TRUE(std::equal(first.begin(), first.end(), block.begin()));
            EXPECT_EQ(second, block);
            BYTE tail[4] = {};
            EXPECT_EQ(ar.Read(tail, 4), 1u);  // Read stops at the end without raising
            EXPECT_EQ(tail[0], 1);
        },
        64);
}

TEST_P(ArchiveMedia, WrongDirectionRaisesTheDirectionCause)
{
    auto causeOf = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const CArchiveException& e) {
            return e.m_cause;
        }
        // Returned when the action raised nothing, so a missing exception shows up as a wrong
        // cause. The cast is needed because both returns of the lambda must deduce the same type.
        return int(CArchiveException::none);
    };
    Store([&](CArchive& ar) {
        EXPECT_TRUE(ar.IsStoring());
        EXPECT_FALSE(ar.IsLoading());
        BYTE b;
        CString s;
        EXPECT_EQ(causeOf([&] { ar >> b; }), CArchiveException::writeOnly);
        EXPECT_EQ(causeOf([&] { ar >> s; }), CArchiveException::writeOnly);
        EXPECT_EQ(causeOf([&] { ar.Read(&b, 1); }), CArchiveException::writeOnly);
    });
    Load({0x01, 0x02}, [&](CArchive& ar) {
        EXPECT_TRUE(ar.IsLoading());
        EXPECT_EQ(causeOf([&] { ar << BYTE(1); }), CArchiveException::readOnly);
        EXPECT_EQ(causeOf([&] { ar << CString("x"); }), CArchiveException::readOnly);
        EXPECT_EQ(causeOf([&] { ar.Write("x", 1); }), CArchiveException::readOnly);
        // The refused writes must not have consumed or changed any input.
        WORD w;
        ar >> w;
        EXPECT_EQ(w, 0x0201);
    });
}

TEST(Archive, ClosingALoadingArchiveLeavesTheFileAfterWhatWasRead)
{
    BYTE data[100];
    for (int i = 0; i < 100; ++i)
        data[i] = BYTE(i);
    CMemFile file(data, sizeof data, 0);
    CArchive ar(&file, CArchive::load);
    DWORD first;
    ar >> first;
    // The archive may have read ahead into its buffer, so closing has to bring the file back to
    // position 4. Each byte equals its index, hence the 4 read next.
    ar.Close();
    EXPECT_EQ(file.GetPosition(), 4u);
    BYTE next;
    EXPECT_EQ(file.Read(&next, 1), 1u);
    EXPECT_EQ(next, 4);
}

TEST(Archive, FlushingHandsTheBufferToTheFileWithoutForcingItToDisk)
{
    // Writers flush once per record to learn the file position; a sync each time would crawl.
    struct CountingFile : CMemFile {
        void Flush() override { ++flushes; }
        int flushes = 0;
    } file;
    CArchive ar(&file, CArchive::store);
    ar << DWORD(7) << WORD(1);
    ar.Flush();
    // Both values, 4 + 2 bytes, have reached the file, although its own Flush was not called.
    EXPECT_EQ(file.GetPosition(), 6u);
    EXPECT_EQ(file.GetLength(), 6u);
    EXPECT_EQ(file.flushes, 0);
    ar << BYTE(2);
    ar.Close();
    EXPECT_EQ(file.GetLength(), 7u);
}

TEST(Archive, TheFileGetsWholeBuffersFromTheArchivesStart)
{
    // Every write but the last begins at a multiple of the buffer and is one: a number or block
    // across the buffer's end is split there, a block of several buffers goes out whole.
    struct RecordingFile : CMemFile {
        void Write(const void* buffer, UINT count) override
        {
            // Noted before the base class writes, since that moves the position.
            writes.push_back({UINT(GetPosition()), count});
            CMemFile::Write(buffer, count);
        }
        std::vector<std::pair<UINT, UINT>> writes;  // position and size
    } file;
    Bytes block(300);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = BYTE(i * 7);
    {
        CArchive ar(&file, CArchive::store, 64);
        // Leaves two bytes free in the 64-byte buffer, so the DWORD that follows is split across
        // its end.
        ar.Write(block.data(), 62);
        ar << DWORD(0x04030201) << ULONGLONG(0x0C0B0A0908070605ull);
        ar.Write(block.data(), 30);
        ar.Write(block.data(), UINT(block.size()));
        ar << WORD(0x0E0D);
        ar.Close();
    }
    const UINT total = 62 + 4 + 8 + 30 + 300 + 2;
    ASSERT_EQ(file.GetLength(), total);
    // With a single write, the loop below would not check any size against the buffer.
    ASSERT_GE(file.writes.size(), 2u);
    UINT position = 0;
    for (size_t i = 0; i < file.writes.size(); ++i) {
        // Each write must start where the one before it ended, which rules out gaps and overlaps.
        EXPECT_EQ(file.writes[i].first, position) << i;
        if (i + 1 < file.writes.size())
            EXPECT_EQ(file.writes[i].second % 64, 0u) << i;
        position += file.writes[i].second;
    }
    // The total is 406 = 6 * 64 + 22, so the last write holds 22 bytes.
    EXPECT_EQ(file.writes.back().second, total % 64);
    file.SeekToBegin();
    Bytes bytes(total);
    ASSERT_EQ(file.Read(bytes.data(), total), total);
    // In little-endian order the DWORD and the ULONGLONG spell the bytes 1 to 12, starting at
    // offset 62. The blocks then follow at 62 + 12 = 74 and 74 + 30 = 104, and the final WORD at
    // 404.
    for (BYTE k = 0; k < 12; ++k)
        EXPECT_EQ(bytes[62 + k], k + 1) << int(k);
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + 30, bytes.begin() + 74));
    EXPECT_TRUE(std::equal(block.begin(), block.end(), bytes.begin() + 104));
    EXPECT_EQ(bytes[404], 0x0D);
    EXPECT_EQ(bytes[405], 0x0E);
}

TEST(Archive, DestructionStoresUnlessAnExceptionIsUnwinding)
{
    CMemFile kept;
    {
        CArchive ar(&kept, CArchive::store);
        ar << DWORD(1);
    }
    EXPECT_EQ(kept.GetLength(), 4u);

    CMemFile dropped;
    // The throw destroys the archive while its four bytes are still buffered; they must be
    // discarded, so that a half-finished store does not reach the file.
    try {
        CArchive ar(&dropped, CArchive::store);
        ar << DWORD(1);
        throw CArchiveException(CArchiveException::genericException);
    } catch (const CArchiveException&) {
    }
    EXPECT_EQ(dropped.GetLength(), 0u);
}

TEST(Archive, AWideStringMarkerIsRefused)
{
    // After the 0xFF comes the WORD 0xFFFE, the marker that the length forms avoid; the bytes
    // behind it would be one two-byte character.
    BYTE data[] = {0xFF, 0xFE, 0xFF, 0x01, 'a', 0x00};
    CMemFile file(data, sizeof data);
    CArchive ar(&file, CArchive::load);
    CString s;
    EXPECT_THROW(ar >> s, CArchiveException);
}

}  // namespace
