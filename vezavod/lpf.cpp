/*
 * Fills a CVezavoder from the text of one entry. ReadLpf goes through the lines in order and lets
 * the first word of each choose what is read: cell, site or space group. Site lines go to
 * ReadSiteLine, which appends to m_aParms and has LpfElementNumber find the element. The space
 * group code is worked out last, from the symbol and number gathered on the way.
 */
#include "elementtable.h"
#include "numerictext.h"
#include "spacegroupcode.h"
#include "textfields.h"
#include "vezavoder.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The element of an element text such as "[Fe]" or "[0.5Fe+0.5Ni]": after the opening bracket
// either the word after an amount or the text up to the last ']'; -1 when it names none.
int LpfElementNumber(const char* text)
{
    // An empty text has no bracket to skip, and text + 1 would lie past its terminator.
    if (!text[0])
        return -1;
    const std::string rest(text + 1);
    std::vector<char> word(rest.size() + 1, '\0');
    float amount;
    const bool withAmount = !rest.empty() && (std::isdigit(static_cast<unsigned char>(rest[0])) || rest[0] == '.');
    // For "[0.5Fe+0.5Ni]" the amount is 0.5 and the word "Fe+0.5Ni]", which goes to the lookup
    // whole.
    if (withAmount && std::sscanf(rest.c_str(), "%f%s", &amount, word.data()) == 2)
        return LookupElementSymbol(word.data());
    // "[Fe]" gives "Fe"; without a ']' the whole rest is looked up.
    return LookupElementSymbol(rest.substr(0, rest.find_last_of(']')).c_str());
}

// The export writes some digits of symbols as the codes 162 to 166: they become 1 to 5.
char* LpfPlainDigits(char* text)
{
    for (char* c = text; *c; ++c) {
        // Where char is signed these codes are negative, so the range test needs the cast. 162 -
        // 113 is 49, the character '1', and 166 gives '5'.
        const int code = static_cast<unsigned char>(*c);
        if (code >= 162 && code <= 166)
            *c = char(code - 113);
    }
    return text;
}

void ReadSiteLine(CVezavoder& v, const std::string& line)
{
    std::vector<char> label = ScanBuffer(line), element = ScanBuffer(line), x = ScanBuffer(line), y = ScanBuffer(line),
                      z = ScanBuffer(line);
    int multiplicity = 0;
    char wyckoff = '?';
    tagPARM parm;
    InitParm(parm);
    // Coordinates are read as words because %f would take only the 1 of a fraction such as 1/3. A
    // short line leaves the later fields at the values set above.
    std::sscanf(line.c_str(), "%*s %*d %s %s %d %c %s %s %s %f", label.data(), element.data(), &multiplicity, &wyckoff,
                x.data(), y.data(), z.data(), &parm.occupancy);
    CopyField(parm.label, sizeof parm.label, label.data());
    parm.element = BYTE(LpfElementNumber(element.data()));
    parm.multiplicity = BYTE(multiplicity);
    parm.wyckoff = wyckoff;
    ParseFractionOrNumber(x.data(), &parm.x);
    ParseFractionOrNumber(y.data(), &parm.y);
    ParseFractionOrNumber(z.data(), &parm.z);
    v.m_aParms.Add(parm);
}

}  // namespace

int CVezavoder::ReadLpf(int index)
{
    if (index < 0 || index >= m_aStructureOffsets.GetSize())
        return -1;
    const std::string text = EntryText(index);
    // The lines are views, so text has to live as long as the loop.
    const std::vector<std::string_view> lines = SplitLines(text);
    m_nDatabase = 5;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line(TrimView(lines[i]));
        std::vector<char> word = ScanBuffer(line);
        std::sscanf(line.c_str(), "%s", word.data());
        const std::string first(word.data());
        if (i == 0) {
            std::vector<char> code = ScanBuffer(line);
            if (std::sscanf(line.c_str(), "%*s %s", code.data()) == 1)
                CopyField(m_szRefCode, sizeof m_szRefCode, code.data());
            continue;
        }
        if (BeginsNoCase(first, "sentry"))
            break;
        // With the length test only the whole word matches, not a longer one that begins the same.
        if (BeginsNoCase(first, "S12E213") && first.size() == 7) {
            float cell[6] = {Unset, Unset, Unset, Unset, Unset, Unset};
            std::sscanf(line.c_str(), "%*s %f %f %f %f %f %f", &cell[0], &cell[1], &cell[2], &cell[3], &cell[4],
                        &cell[5]);
            // Lengths are scaled by ten, 0.4 becoming 4, and angles are kept. Unset must stay
            // exact, since WriteKplot finds an unknown cell by comparing with it.
            for (int k = 0; k < 6; ++k)
                m_cell[k] = k < 3 && cell[k] != Unset ? cell[k] * 10 : cell[k];
        } else if (BeginsNoCase(first, "S12F21") && first.size() == 6) {
            ReadSiteLine(*this, line);
        } else if (BeginsNoCase(first, "S12B21") && first.size() == 6) {
            std::vector<char> symbol = ScanBuffer(line);
            int number;
            // "Fm-3m (225)" gives 2; a symbol alone gives 1 and leaves the number as it was.
            const int read = std::sscanf(line.c_str(), "%*s %s (%d)", symbol.data(), &number);
            if (read == 2)
                m_nSpaceGroupNumber = number;
            if (read >= 1)
                m_strHmSymbol = LpfPlainDigits(symbol.data());
        }
    }
    m_nSpaceGroupCode = SpaceGroupCodeFromNumber(m_strHmSymbol.GetString(), m_nSpaceGroupNumber);
    return 1;
}
