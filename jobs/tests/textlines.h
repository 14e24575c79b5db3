// The texts of a string array's lines, to compare with the lines a test expects.
#pragma once

#include "platform/core/array.h"

#include <string>
#include <vector>

namespace textlines {

inline std::vector<std::string> Texts(const CStringArray& lines)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        out.emplace_back(lines[i].GetString());
    return out;
}

}  // namespace textlines
