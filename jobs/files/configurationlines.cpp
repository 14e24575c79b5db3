#include "configurationlines.h"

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
    conn = CConn();
    conn.first.parmIndex = first - 1;
    conn.second.parmIndex = second - 1;
    for (int k = 0; k < 3; ++k)
        conn.second.translation[k] = static_cast<signed char>(t[k]);
    conn.value = value;
    return true;
}
