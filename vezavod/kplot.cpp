#include "kplot.h"

#include "elementtable.h"
#include "symmetryoperations.h"
#include "vezavoder.h"

#include "orvix/orvix_record.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace {

bool IsBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The file writes a bar after its digit (4- for -4): the first minus, when a digit follows it,
// swaps with that digit. False when there is no such minus.
bool MoveBarBehindDigit(std::string& symbol)
{
    const size_t minus = symbol.find('-');
    if (minus == std::string::npos || minus + 1 >= symbol.size() || !IsDigit(symbol[minus + 1]))
        return false;
    std::swap(symbol[minus], symbol[minus + 1]);
    return true;
}

// The reverse for writing: the first minus that follows a digit moves before it.
void MoveBarBeforeDigit(std::string& symbol)
{
    for (size_t i = 1; i < symbol.size(); ++i)
        if (symbol[i] == '-' && IsDigit(symbol[i - 1])) {
            std::swap(symbol[i - 1], symbol[i]);
            return;
        }
}

float NumberOrUnset(const CString& token)
{
    float value = Unset;
    std::sscanf(token, "%f", &value);
    return value;
}

}  // namespace

int SplitKplotTokens(const char* line, CStringArray& tokens)
{
    tokens.RemoveAll();
    if (!line)
        return 0;
    const char* p = line;
    for (;;) {
        while (*p && IsBlank(*p))
            ++p;
        if (!*p)
            break;
        char close = 0;
        if (!tokens.IsEmpty() && (*p == '\'' || *p == '('))
            close = *p++ == '\'' ? '\'' : ')';
        const char* start = p;
        while (*p && (close ? *p != close : !IsBlank(*p)))
            ++p;
        tokens.Add(CString(std::string_view(start, size_t(p - start))));
        if (close && *p)
            ++p;
    }
    return int(tokens.GetSize());
}

int CVezavoder::ReadKplot()
{
    m_fileIn.SeekToBegin();
    CString line;
    CStringArray tokens;
    while (m_fileIn.ReadString(line)) {
        line.Trim();
        if (SplitKplotTokens(line, tokens) < 2)
            continue;
        const CString& key = tokens[0];
        // A file holds one structure: the first dialogue's, whose end is not followed into the next
        // dialogue's title, cell and atoms.
        if (key.CompareNoCase("DLG") == 0 && tokens.GetSize() >= 3 && tokens[1] == "/" &&
            tokens[2].CompareNoCase("END") == 0)
            break;
        if (key.CompareNoCase("T") == 0) {
            m_strTitle = tokens[1];
        } else if (key.CompareNoCase("Z") == 0) {
            float cell[6];
            if (std::sscanf(line, "%*s %f %f %f %f %f %f", &cell[0], &cell[1], &cell[2], &cell[3], &cell[4],
                            &cell[5]) != 6)
                return -22;
            std::memcpy(m_cell, cell, sizeof cell);
        } else if (key.CompareNoCase("HMS") == 0) {
            m_strHmSymbol = tokens[1];
            m_strHmSymbol.Trim();
        } else if (key.CompareNoCase("ATOM") == 0) {
            if (tokens.GetSize() < 7)
                return -22;
            const int number = std::atoi(tokens[1]);
            if (number < 1)
                return -22;
            if (number <= 2)
                continue;  // the two reference points
            tagPARM parm;
            InitParm(parm);
            const int element = LookupElementSymbol(tokens[2]);
            parm.element = BYTE(element < 0 ? 0 : element);
            std::strncpy(parm.label, tokens[2] + tokens[3], sizeof parm.label - 1);
            parm.x = NumberOrUnset(tokens[4]);
            parm.y = NumberOrUnset(tokens[5]);
            parm.z = NumberOrUnset(tokens[6]);
            parm.charge = 0;
            parm.occupancy = 1;
            m_aParms.Add(parm);
        }
    }
    std::string symbol(m_strHmSymbol.GetString());
    for (char& c : symbol)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    if (MoveBarBehindDigit(symbol))
        m_strHmSymbol = symbol.c_str();
    return 1;
}

int CVezavoder::WriteKplot()
{
    OrvixRecord record;
    const bool named = m_nSpaceGroupCode > 0 && record.Fill(m_nSpaceGroupCode) && record.Code() == m_nSpaceGroupCode;
    // A group no code names has no symbol here: written without one it would read back as P 1, so
    // the structure is left out.
    const SymmetryOperations operations(m_aOperators, std::min(m_nOperators, int(MaxOperators)), m_aCentrings,
                                        m_nCentrings);
    if (!named && operations.Valid() && operations.Operations().size() > 1)
        return 0;
    CString text = " NDLG\n", line;
    if (!m_strTitle.IsEmpty()) {
        line.Format(" T '%s'\n", m_strTitle.GetString());
        text += line;
    }
    // A cell not known is no Z line, never one of -999s that would read back as that cell.
    if (std::none_of(m_cell, m_cell + 6, [](float value) { return value == Unset; })) {
        line.Format(" Z %9.5f %9.5f %9.5f %9.4f %9.4f %9.4f\n", m_cell[0], m_cell[1], m_cell[2], m_cell[3], m_cell[4],
                    m_cell[5]);
        text += line;
    }
    if (named) {
        std::string symbol = record.ExtendedSymbol();
        MoveBarBeforeDigit(symbol);
        line.Format(" HMS '%s'\n", symbol.c_str());
        text += line;
    }
    text +=
        " ATOM (   1) 'ORGN'     '1   '      0.500000  0.500000  0.500000    0.0100    1\n"
        " ATOM (   2) 'NULL'     '1   '      0.000000  0.000000  0.000000    0.1000    1\n";
    int written = 0;
    for (INT_PTR i = 0; i < m_aParms.GetSize(); ++i) {
        const tagPARM& parm = m_aParms[i];
        if (!HasPosition(parm))
            continue;
        char symbol[3];
        ElementSymbolOf(symbol, parm.element);
        ++written;
        line.Format(" ATOM (%4d) '%-4.4s'     '%-4.4s'     %9.6f %9.6f %9.6f %9.4f %4d\n", written + 2,
                    symbol[0] ? symbol : "unk", std::to_string(written).c_str(), parm.x, parm.y, parm.z, 0.3, 1);
        text += line;
    }
    text +=
        " ATF  1      15    3   15    0   15    3 1000    0\n"
        " DLG / END\n";
    m_fileOut.WriteString(text);
    return 1;
}
