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

// The fuzz input as the lines of up to count files, cut at lines "%%" (further such lines stay
// lines of the last part); the number of parts found, at least 1.
inline size_t SplitInputParts(const uint8_t* data, size_t size, CStringArray* parts, size_t count)
{
    size_t found = 1;
    std::string line;
    for (size_t i = 0; i <= size; ++i) {
        if (i < size && data[i] != '\n') {
            line += char(data[i]);
            continue;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "%%" && found < count)
            ++found;
        else
            parts[found - 1].Add(CString(line.c_str()));
        line.clear();
    }
    return found;
}
