// The data files of a folder's tests (its tests/data), found through TESTDATA, which ctest sets for
// every suite. A test program run by hand without it fails with this message instead of crashing.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

inline std::filesystem::path TestData(const std::string& name = {})
{
    const char* folder = std::getenv("TESTDATA");
    if (!folder || !*folder)
        throw std::runtime_error(
            "TESTDATA is not set: run the tests through ctest, or set it to the tests/data "
            "folder beside the test's sources");
    return name.empty() ? std::filesystem::path(folder) : std::filesystem::path(folder) / name;
}
