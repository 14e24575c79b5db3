#include "checkednumber.h"

#include <cmath>
#include <cstdlib>

bool ReadNumberWithin(const char* text, double& value, double low, double high)
{
    if (!text)
        return false;
    char* end = nullptr;
    const double read = std::strtod(text, &end);
    if (end == text || !IsWithin(read, low, high))
        return false;
    value = read;
    return true;
}

bool ReadIntegerWithin(const char* text, int& value, int low, int high)
{
    // Read as a real number, so that "1e40" is a number beyond the range and not the 1 before it.
    double read;
    if (!ReadNumberWithin(text, read, low, high) || read != std::trunc(read))
        return false;
    value = int(read);
    return true;
}
