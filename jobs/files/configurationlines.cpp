/*
 * Turns single lines of configuration text into atoms, bonds and cell values, and puts a
 * space-group code into a structure. The bond and atom readers parse into locals, check the ranges
 * and only then assign, so a rejected line leaves the caller's object as it was. StartsWithDigit
 * tells bond lines from atom lines, which begin with a symbol.
 */
#include "configurationlines.h"

#include "model/base/checkednumber.h"
#include "model/structure.h"
#include "orvix/orvix_record.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool TakeSpaceGroupCode(CStructure& structure, int code)
{
    OrvixRecord record;
    if (!record.Fill(code))
        return false;
    structure.symmetry.SetCode(code);
    structure.symmetry.SetSpaceGroup();
    return true;
}

bool StartsWithDigit(const CString& line)
{
    CString text = line;
    text.TrimLeft();
    return !text.IsEmpty() && std::isdigit(static_cast<unsigned char>(text[0]));
}

void SetWyckoffFromWord(CParm& entry, const char* word)
{
    entry.multiplicity = BYTE(std::atoi(word));
    const size_t length = std::strlen(word);
    if (length > 0)
        entry.wyckoffLetter = word[length - 1];
}

bool ReadBondLine(const CString& line, CConn& conn)
{
    int first, second, t[3];
    float value;
    if (std::sscanf(line.GetString(), "%d %d %d %d %d %f", &first, &second, &t[0], &t[1], &t[2], &value) != 6)
        return false;
    // 0 stays the "no atom" index -1.
    if (first < 0 || second < 0 || !IsWithin(value, -StructureValueLimit, StructureValueLimit))
        return false;
    // Checked before the cast to signed char below, which would turn 200 into -56.
    for (const int translation : t)
        if (translation < -128 || translation > 127)
            return false;
    conn = CConn();
    // Atom 1 of the file becomes index 0, and 0 becomes -1.
    conn.first.parmIndex = first - 1;
    conn.second.parmIndex = second - 1;
    for (int k = 0; k < 3; ++k)
        conn.second.translation[k] = static_cast<signed char>(t[k]);
    conn.value = value;
    return true;
}

int ReadCellLine(const CString& line, float* values)
{
    float read[7];
    const int n = std::sscanf(line.GetString(), "%f %f %f %f %f %f %f", &read[0], &read[1], &read[2], &read[3],
                              &read[4], &read[5], &read[6]);
    int count = 0;
    // An empty line makes sscanf return -1, so nothing is read and the count is 0.
    while (count < n && IsWithin(read[count], -StructureValueLimit, StructureValueLimit)) {
        values[count] = read[count];
        ++count;
    }
    return count;
}

bool ReadConfigurationAtom(const CString& line, ConfigurationAtom& atom)
{
    ConfigurationAtom read;
    // The width 63 leaves room for the terminator in the 64-byte buffers. Fields the line leaves
    // out keep their defaults, occupancy 1 and zero flags, which pass the checks below.
    read.fields =
        std::sscanf(line.GetString(), "%63s %f %63s %f %f %f %f %d %d", read.symbol, &read.charge, read.wyckoff,
                    &read.xyz[0], &read.xyz[1], &read.xyz[2], &read.occupancy, &read.fix, &read.rigid);
    if (read.fields < 6 || !IsWithin(read.charge, -ChargeLimit, ChargeLimit) ||
        !IsWithin(read.occupancy, -StructureValueLimit, StructureValueLimit) || read.fix < 0 || read.fix > 15 ||
        read.rigid < 0 || read.rigid > 32767)
        return false;
    for (const float coordinate : read.xyz)
        if (!IsWithin(coordinate, -StructureValueLimit, StructureValueLimit))
            return false;
    atom = read;
    return true;
}
