/*
 * Trims spaces and tabs, lets strtod read the rest and accepts it when no character is left over
 * and the size is within the limit; the integer reader builds on this and also demands a whole
 * value.
 */
#include "setup/typednumber.h"

#include "model/base/checkednumber.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

bool ReadTypedNumber(const char* text, double& value)
{
    if (!text)
        return false;
    std::string trimmed(text);
    const size_t first = trimmed.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    trimmed = trimmed.substr(first, trimmed.find_last_not_of(" \t") - first + 1);
    char* end = nullptr;
    const double read = std::strtod(trimmed.c_str(), &end);
    if (!end || *end != 0 || !IsWithin(read, -StructureValueLimit, StructureValueLimit))
        return false;
    value = read;
    return true;
}

bool ReadTypedInteger(const char* text, int& value)
{
    double read = 0;
    if (!ReadTypedNumber(text, read) || read != std::floor(read))
        return false;
    // The limit checked above keeps the cast inside int's range; "3.0" and "1e3" pass as whole
    // numbers.
    value = int(read);
    return true;
}
