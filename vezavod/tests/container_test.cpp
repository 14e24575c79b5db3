/*
 * Checks how single records are taken out of a container and how its count is read. Container
 * assembles the file in memory: a 36-byte head with the record count at offset 28 and the table's
 * position at offset 32, then the records, then a table with four bytes for each.
 * ExtractContainerStructure copies one record to a file and returns its index, or returns -1 and
 * leaves the target alone. ReadContainerStarts reports a damaged table as -20, while
 * ReadContainerCount takes the number from the head and checks nothing behind it.
 */
#include "vezavod/container.h"
#include "vezavod/convert.h"
#include "vezavod/vezavoder.h"

#include "convertfiles.h"

#include <gtest/gtest.h>

#include <string>

using namespace convertfiles;
using recordbytes::Bytes;

namespace {

// The bytes count up from the seed, so a copy that starts one byte off or comes from another
// record differs.
Bytes Record(int seed, size_t size)
{
    Bytes record(size);
    for (size_t i = 0; i < size; ++i)
        record[i] = BYTE(seed + i);
    return record;
}

Bytes Join(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(StructureContainer, ExtractCopiesOneRecordAndFourZeroBytes)
{
    const Bytes zeros(4, 0);
    WriteBytes("one.vsf", Container({Record(1, 40)}));
    WriteFile("out", std::string(200, 'x'));  // longer than the record: the rest must go
    EXPECT_EQ(ExtractContainerStructure(0, "one.vsf", "out"), 0);
    EXPECT_EQ(ReadBytes("out"), Join(Record(1, 40), zeros));

    const Bytes three = Container({Record(1, 20), Record(2, 30), Record(3, 25)});
    EXPECT_EQ(three.size(), 36u + 75 + 12);
    WriteBytes("three.vsf", three);
    for (int index : {0, 1, 2}) {
        // The target is reused: after 34 bytes for index 1 it has to shrink to 29 for index 2.
        EXPECT_EQ(ExtractContainerStructure(index, "three.vsf", "out"), index);
        EXPECT_EQ(ReadBytes("out"), Join(Record(index + 1, size_t(20 + (index == 1   ? 10
                                                                        : index == 2 ? 5
                                                                                     : 0))),
                                         zeros));
    }
}

TEST(StructureContainer, ExtractFailsWithoutWritingAnything)
{
    WriteBytes("three.vsf", Container({Record(1, 20), Record(2, 30), Record(3, 25)}));
    WriteFile("out", "untouched");
    EXPECT_EQ(ExtractContainerStructure(3, "three.vsf", "out"), -1);
    EXPECT_EQ(ExtractContainerStructure(-1, "three.vsf", "out"), -1);
    EXPECT_EQ(ExtractContainerStructure(0, "", "out"), -1);
    EXPECT_EQ(ExtractContainerStructure(0, nullptr, "out"), -1);
    EXPECT_EQ(ExtractContainerStructure(0, "missing.vsf", "out"), -1);
    // The source and the index must be checked before the target is opened for writing, or the old
    // text would be gone.
    EXPECT_EQ(ReadFile("out"), "untouched");
    // The destination is never created.
    EXPECT_EQ(ExtractContainerStructure(0, "three.vsf", "absent"), -1);
    EXPECT_FALSE(std::filesystem::exists("absent"));
}

TEST(StructureContainer, DamagedHeadsAndTablesAreRefused)
{
    const Bytes good = Container({Record(1, 20), Record(2, 30), Record(3, 25)});
    struct Damage {
        const char* what;
        size_t offset;
        LONG value;
    };
    // The records start at 36, 56 and 86, and the table at 111 holds 12 bytes. A count of 4 would
    // need 16, and a third entry of 40 lies before the second record.
    const Damage cases[] = {
        {"huge count", 28, 0x7FFFFFFF},
        {"negative count", 28, -5},
        {"count beyond the table", 28, 4},
        {"table position -1", 32, -1},
        {"table inside the head", 32, 20},
        {"table beyond the end", 32, 1000},
        {"entry inside the head", 36 + 75, 10},
        {"entries descending", 36 + 75 + 8, 40},
        {"entry beyond the table", 36 + 75 + 8, 500},
    };
    for (const Damage& d : cases) {
        Bytes bytes = good;
        // Writes the value low byte first; the cast to DWORD keeps the sign of a negative value
        // out of the shift.
        for (int i = 0; i < 4; ++i)
            bytes[d.offset + size_t(i)] = BYTE(DWORD(d.value) >> (8 * i));
        WriteBytes("damaged.vsf", bytes);
        WriteFile("out", "untouched");
        // Index 0 is refused even when just the third entry is bad, so the whole table has to be
        // checked before a record is copied.
        for (int index : {0, 2})
            EXPECT_EQ(ExtractContainerStructure(index, "damaged.vsf", "out"), -1) << d.what;
        EXPECT_EQ(ReadFile("out"), "untouched") << d.what;
        CFile file("damaged.vsf", CFile::modeRead);
        CArray<LONG> starts;
        // A count of 0 or less holds no record to refuse.
        if (d.offset != 28 || d.value > 0) {
            EXPECT_EQ(ReadContainerStarts(file, starts), -20) << d.what;
        }
    }
}

TEST(StructureContainer, CountIsTheHeadsWhateverTheFileHolds)
{
    // The length of 4 is given because the zero bytes would otherwise end the string after the 7.
    // The word tail fills the head up to 36 bytes; the 35 bytes of short.bin are one too few.
    WriteFile("any.bin", std::string(28, 'a') + std::string("\x07\x00\x00\x00", 4) + "tail");
    EXPECT_EQ(ReadContainerCount("any.bin"), 7);
    WriteFile("short.bin", std::string(35, 'a'));
    EXPECT_EQ(ReadContainerCount("short.bin"), -1);
    EXPECT_EQ(ReadContainerCount(""), -1);
    EXPECT_EQ(ReadContainerCount("missing"), -1);
}

}  // namespace
