// Numbers read from outside the program: files, scripts, the profile. A reader takes a number only
// when it is finite and lies in the range of the field it goes to, so that no conversion or
// arithmetic after the reading meets NaN, an infinity or an overflow; any other value is the
// reader's own syntax or range error.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

// |charge| of an atom or ion; the unset mark -999 lies within.
constexpr double ChargeLimit = 999;
// |value| of a coordinate, cell parameter, occupancy or bond length a structure file may give.
constexpr double StructureValueLimit = 1e6;

// True for a finite value within [low, high]. Inline: readers test every number of a file with it.
inline bool IsWithin(double value, double low, double high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

// The leading number of the text, as strtod reads it, when it is finite and within [low, high];
// false, value untouched, otherwise.
bool ReadNumberWithin(const char* text, double& value, double low, double high);
// The leading number of the text when it is a whole number within [low, high]; false, value
// untouched, otherwise.
bool ReadIntegerWithin(const char* text, int& value, int low, int high);

// The value in T (toward zero for an integral T) when it is within [low, high] and T's range;
// false, out untouched, otherwise.
template <class T>
bool TakeWithin(double value, T& out, double low = double(std::numeric_limits<T>::lowest()),
                double high = double(std::numeric_limits<T>::max()))
{
    // A 64-bit integer's bounds do not convert to double exactly.
    static_assert(std::is_floating_point_v<T> || sizeof(T) <= 4);
    if (!IsWithin(value, std::max(low, double(std::numeric_limits<T>::lowest())),
                  std::min(high, double(std::numeric_limits<T>::max()))))
        return false;
    out = static_cast<T>(value);
    return true;
}
