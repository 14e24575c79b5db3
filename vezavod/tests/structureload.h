// A structure of a container as the program loads it: extracted as one structure record and read
// by the structure model.
#pragma once

#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"

#include "convertfiles.h"

#include "model/structure.h"

#include <gtest/gtest.h>

#include <string>

namespace convertfiles {

inline void LoadStructure(const std::string& container, int index, CStructure& structure)
{
    WriteFile("record", "");
    ASSERT_EQ(convertentry::ExtractStructure(index, container.c_str(), "record"), index);
    const recordbytes::Bytes bytes = ReadBytes("record");
    ASSERT_GT(bytes.size(), 12u);
    EXPECT_EQ(convertentry::GetFileFormat("record"), FormatStructureRecord);
    recordbytes::Load(recordbytes::Bytes(bytes.begin() + 12, bytes.end()),
                      [&](CArchive& ar) { EXPECT_EQ(structure.LoadFromArchive(ar), 0); });
}

}  // namespace convertfiles
