// Conversions through the drivers for the round-trip tests: a fixture's path, one conversion
// call, and the structures of a container read back each into a converter of its own.
#pragma once

#include "vezavod/container.h"
#include "vezavod/convert.h"
#include "vezavod/vezavoder.h"

#include "convertfiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace roundtrip {

inline std::string Fixture(const std::string& name)
{
    return std::string(std::getenv("TESTDATA")) + "/" + name;
}

inline int Convert(int from, int to, const std::string& source, const std::string& destination)
{
    if (to == FormatContainer || to == FormatCif)
        convertfiles::WriteFile(destination, "");
    CVezavoder v(from, to, source.c_str(), destination.c_str());
    return from == FormatContainer ? v.ExportFile() : v.ImportFile();
}

// Every structure of a container, each in a converter of its own.
inline std::vector<std::unique_ptr<CVezavoder>> Structures(const std::string& container)
{
    std::vector<std::unique_ptr<CVezavoder>> structures;
    CArray<LONG> starts;
    CFile file;
    EXPECT_TRUE(file.Open(container.c_str(), CFile::modeRead | CFile::typeBinary));
    const int count = ReadContainerStarts(file, starts);
    file.Close();
    for (int i = 0; i < count; ++i) {
        auto v = std::make_unique<CVezavoder>(FormatContainer, FormatCif, container.c_str(), "");
        EXPECT_TRUE(v->m_fileIn.Open(container.c_str(), CFile::modeRead | CFile::typeBinary));
        v->m_aStructureOffsets.Copy(starts);
        v->Reset();
        EXPECT_EQ(v->ReadStructureRecord(i), 1);
        structures.push_back(std::move(v));
    }
    return structures;
}

}  // namespace roundtrip
