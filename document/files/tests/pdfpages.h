// The number of pages of a PDF file that a print run wrote.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

// -1 when the file holds no page tree.
inline int CountPdfPages(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The page tree's count of its kids.
    const size_t pages = bytes.find("/Type /Pages");
    if (pages == std::string::npos)
        return -1;
    const size_t count = bytes.find("/Count ", pages > 200 ? pages - 200 : 0);
    return count == std::string::npos ? -1 : std::atoi(bytes.c_str() + count + 7);
}
