// The fuzz input as the lines of a text file: split at LF, a CR before it dropped.
#pragma once

#include "platform/core/array.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline void SplitInputLines(const uint8_t* data, size_t size, CStringArray& lines)
{
    std::string line;
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.Add(CString(line.c_str()));
            line.clear();
        } else {
            line += char(data[i]);
        }
    }
}
