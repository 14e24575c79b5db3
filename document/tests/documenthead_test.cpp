/*
 * Checks the twelve bytes that open a document file by storing them in memory and reading them
 * back whole, with one byte changed, and cut short. StoredHead produces the bytes the tests start
 * from, and Accepts runs the reader on a copy.
 */
#include "document/files/documenthead.h"
#include "platform/core/archive.h"
#include "platform/core/memfile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<BYTE> StoredHead()
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        WriteDocumentHead(ar);
        // Closing flushes the archive's buffer; the file length taken below would otherwise miss
        // bytes.
        ar.Close();
    }
    std::vector<BYTE> bytes(size_t(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

bool Accepts(std::vector<BYTE> bytes)
{
    // The file works directly on the vector's memory, so the copy must outlive the archive.
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    return ReadDocumentHead(ar);
}

}  // namespace

TEST(DocumentHead, IsWrittenByteByByteAsLaidOut)
{
    const std::vector<BYTE> expected = {'V', 'S', 'F', '2', 0x1A, 0x00, 0x00, 0x02, 0x8A, 0x0F, 0x81, 0x3C};
    EXPECT_EQ(expected, StoredHead());
    EXPECT_EQ(DocumentHeadSize, expected.size());
}

TEST(DocumentHead, AcceptsTheLettersAndTheSignatureOnly)
{
    struct Case {
        size_t offset;
        BYTE value;
        bool accepted;
    };
    // Byte 7 may change from 0x02 to 0x03 and the head still passes; a change at the other listed
    // offsets refuses it.
    const Case cases[] = {
        {0, 'v', false}, {3, '1', false},  {4, 0x1B, false},  {5, 0x01, false},
        {7, 0x03, true}, {8, 0x8B, false}, {11, 0x3D, false},
    };
    EXPECT_TRUE(Accepts(StoredHead()));
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = StoredHead();
        bytes[c.offset] = c.value;
        EXPECT_EQ(c.accepted, Accepts(bytes)) << "byte " << c.offset;
    }
}

TEST(DocumentHead, AShortStreamIsAnEndOfFileError)
{
    std::vector<BYTE> bytes = StoredHead();
    // The four letters stay intact, so the error comes from the missing bytes and not from a wrong
    // one.
    bytes.resize(7);
    try {
        Accepts(bytes);
        FAIL() << "no error";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(CArchiveException::endOfFile, e.m_cause);
    }
}
