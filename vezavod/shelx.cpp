#include "displacementtensor.h"
#include "elementtable.h"
#include "linereader.h"
#include "numerictext.h"
#include "operatortext.h"
#include "searchreport.h"
#include "spacegroupresolution.h"
#include "shelxsymmetry.h"
#include "symmetryoperations.h"
#include "vezavoder.h"

#include "model/base/checkednumber.h"
#include "orvix/orvix_record.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int MaxScatteringFactors = 16;
constexpr int FreeVariables = 8;
constexpr int MaxSymmOperators = 48;

enum class Instruction { Title, Cell, Zerr, Latt, Symm, Sfac, Fvar, Part, End, Skipped, Atom, None };

// The instructions that are read or skipped, in the order of comparison; everything else that
// begins with a letter is an atom.
constexpr const char* SkippedInstructions[] = {
    "    ", "UNIT", "AXIS", "ABSC", "FACE", "HKLF", "MERG", "OMIT", "EEES", "TANG", "PHIX", "L.S.", "AFLS", "BOND",
    "LIST", "FMAP", "GRID", "PLAN", "WGHT", "ILSF", "ANIS", "AFIX", "BLOC", "UNDO", "DFIX", "ACTA", "BASF", "BIND",
    "BUMP", "CGLS", "CHIV", "CONF", "CONN", "DAMP", "DEFS", "DELU", "DISP", "EADP", "EQIV", "EXTI", "EXYZ", "FEND",
    "FLAT", "FRAG", "FREE", "HFIX", "ISOR", "LAUE", "MOLE", "MORE", "MOVE", "MPLA", "REM",  "RESI", "RTAB", "SADI",
    "SAME", "SHEL", "SIMU", "SIZE", "SLIM", "SPEC", "SUMP", "SWAT", "TEMP", "TIME", "WPDB"};

bool Matches(const std::string& line, const char* name)
{
    const size_t length = std::strlen(name);
    return line.size() >= length && strncasecmp(line.c_str(), name, length) == 0;
}

Instruction Classify(const std::string& line)
{
    static constexpr std::pair<const char*, Instruction> Read[] = {
        {"TITL", Instruction::Title}, {"CELL", Instruction::Cell}, {"ZERR", Instruction::Zerr},
        {"LATT", Instruction::Latt},  {"SYMM", Instruction::Symm}, {"SFAC", Instruction::Sfac},
        {"FVAR", Instruction::Fvar},  {"PART", Instruction::Part}, {"END", Instruction::End}};
    if (line.empty())
        return Instruction::None;
    const bool blank = line[0] == ' ' || line[0] == '\t';
    if (!blank)
        for (const auto& [name, instruction] : Read)
            if (Matches(line, name))
                return instruction;
    for (const char* name : SkippedInstructions)
        if ((!blank || name[0] == ' ') && Matches(line, name))
            return Instruction::Skipped;
    return std::isalpha(static_cast<unsigned char>(line[0])) ? Instruction::Atom : Instruction::None;
}

// The text after the line's first word and the blanks and tabs that follow it.
const char* Argument(const std::string& line)
{
    size_t i = 0;
    while (i < line.size() && static_cast<unsigned char>(line[i]) > ' ')
        ++i;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    return line.c_str() + i;
}

void TrimRight(std::string& line)
{
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
}

// A parameter as written, with its free variable or fixed flag taken off: 10m + p.
float DecodeParameter(float v, const float (&fv)[FreeVariables])
{
    const float magnitude = std::fabs(v);
    if (magnitude <= 5 || (v < -5 && v >= -15))
        return v;
    if (v > 5 && v <= 15)
        return v - 10;  // fixed
    const double m = std::floor(double(magnitude) / 10 + 0.5);
    const float p = float(double(magnitude) - 10 * m);
    const bool free = m >= 1 && m <= FreeVariables;
    if (!free)
        return p;
    const float value = fv[int(m) - 1] * p;
    return v > 0 ? value : 1 - value;
}

// The atom line's parameters into a site; false when it holds fewer than x, y and z.
bool ReadAtom(const std::string& line, const std::vector<int>& factors, const float (&fv)[FreeVariables], tagPARM& parm,
              tagTHERM& therm, bool& anisotropic)
{
    int number = 0;
    float v[10];
    const int c = std::sscanf(Argument(line), "%d %f %f %f %f %f %f %f %f %f %f", &number, &v[0], &v[1], &v[2], &v[3],
                              &v[4], &v[5], &v[6], &v[7], &v[8], &v[9]);
    if (c < 4)
        return false;
    InitParm(parm);
    parm.element = number >= 1 && size_t(number) <= factors.size() ? BYTE(factors[size_t(number) - 1] & 0xFF) : 0;
    std::sscanf(line.c_str(), "%4[^ \t]", parm.label);
    float d[10];
    for (int i = 0; i < c - 1; ++i)
        d[i] = DecodeParameter(v[i], fv);
    parm.x = d[0];
    parm.y = d[1];
    parm.z = d[2];
    if (c >= 5)
        parm.occupancy = v[3] < -15 ? -d[3] : d[3];
    anisotropic = c == 11;
    if (c >= 6 && c <= 10) {
        parm.displacementKind = 4;
        parm.isotropic = d[4];
    } else if (anisotropic) {
        parm.displacementKind = 1;
        const float values[6] = {d[4], d[5], d[6], d[9], d[8], d[7]};
        std::copy(std::begin(values), std::end(values), therm.values);
        std::fill(std::begin(therm.esds), std::end(therm.esds), Unset);
    }
    return true;
}

// Uiso written from -5 to -0.5 rides on the previous non-hydrogen atom: that many times its Ueq.
constexpr float RidingLow = -5.0f, RidingHigh = -0.5f;
constexpr int Hydrogen = 1;

const float Identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

}  // namespace

int CVezavoder::ReadShelx()
{
    std::vector<int> factors;
    float parentU = Unset;  // Ueq of the last non-hydrogen atom, for riding ones
    float fv[FreeVariables];
    std::fill(std::begin(fv), std::end(fv), 1.0f);
    bool centrosymmetric = true;
    std::memcpy(m_aOperators[0], Identity, sizeof Identity);
    m_nOperators = 1;

    m_fileIn.SeekToBegin();
    // Only the first mebibyte of a line is kept, as the search for the structure keeps it: a
    // source without line ends is read past, never held whole. A line ends at a NUL byte.
    CLineReader lines(m_fileIn, 0, CSearchReport::Piece);
    const auto nextLine = [&lines](std::string& line) {
        if (!lines.Next(line))
            return false;
        line.resize(std::strlen(line.c_str()));
        TrimRight(line);
        return true;
    };
    std::string line, next;
    bool ended = false;
    int part = 0;  // the disorder group of the atoms that follow, 0 for none
    while (!ended && nextLine(line)) {
        if (!line.empty() && line.back() == '=') {
            line[line.find('=')] = ' ';
            if (nextLine(next))
                line += next;
        }
        const char* argument = Argument(line);
        switch (Classify(line)) {
        case Instruction::Title:
            m_strTitle = CString(argument).Left(76);
            m_strTitle.TrimRight();
            break;
        case Instruction::Cell:
            std::sscanf(argument, "%*f %f %f %f %f %f %f", &m_cell[0], &m_cell[1], &m_cell[2], &m_cell[3], &m_cell[4],
                        &m_cell[5]);
            break;
        case Instruction::Zerr:
            std::sscanf(argument, "%*f %f %f %f %f %f %f", &m_cell[6], &m_cell[7], &m_cell[8], &m_cell[9], &m_cell[10],
                        &m_cell[11]);
            for (int i = 6; i < 12; ++i)
                if (!(m_cell[i] > 0))
                    m_cell[i] = Unset;
            break;
        case Instruction::Latt: {
            long n = 0;
            if (std::sscanf(argument, "%ld", &n) == 1) {
                centrosymmetric = n > 0;
                if (n != 0 && n >= -7 && n <= 7)
                    m_nCentringType = LattCentrings[std::labs(n)];
            }
            break;
        }
        case Instruction::Symm:
            // A text that is no operator takes no slot.
            if (m_nOperators < MaxSymmOperators && ParseOperatorText(argument, m_aOperators[m_nOperators]))
                ++m_nOperators;
            break;
        case Instruction::Sfac: {
            char tokens[8][16] = {};
            const int n = std::sscanf(argument, "%15s %15s %15s %15s %15s %15s %15s %15s", tokens[0], tokens[1],
                                      tokens[2], tokens[3], tokens[4], tokens[5], tokens[6], tokens[7]);
            // Every name takes its number, one of no element too (the numbers of an expanded
            // entry's coefficients do not).
            for (int i = 0; i < n; ++i) {
                const bool name = std::isalpha(static_cast<unsigned char>(tokens[i][0])) || tokens[i][0] == '?';
                if (name && factors.size() < MaxScatteringFactors)
                    factors.push_back(std::max(LookupElementSymbol(tokens[i]), 0));
            }
            break;
        }
        case Instruction::Fvar:
            std::sscanf(argument, "%f %f %f %f %f %f %f %f", &fv[0], &fv[1], &fv[2], &fv[3], &fv[4], &fv[5], &fv[6],
                        &fv[7]);
            break;
        case Instruction::Part:
            // A group that does not fit the disorder record's field is none.
            if (!ReadIntegerWithin(argument, part, -999999, 999999))
                part = 0;
            break;
        case Instruction::End:
            ended = true;
            break;
        case Instruction::Atom: {
            tagPARM parm;
            tagTHERM therm{};
            bool anisotropic = false;
            if (!ReadAtom(line, factors, fv, parm, therm, anisotropic))
                break;
            if (parm.displacementKind == 4 && parm.isotropic >= RidingLow && parm.isotropic <= RidingHigh)
                parm.isotropic = parentU == Unset ? Unset : -parm.isotropic * parentU;
            else if (parm.element != Hydrogen)
                parentU = anisotropic ? EquivalentU(therm.values, m_cell) : parm.isotropic;
            if (anisotropic) {
                therm.parm = LONG(m_aParms.GetSize());
                m_aTherms.Add(therm);
            }
            if (part != 0) {
                tagDISORDER disorder{};
                disorder.parm = LONG(m_aParms.GetSize());
                std::snprintf(disorder.group, sizeof disorder.group, "%d", part);
                m_aDisorders.Add(disorder);
            }
            m_aParms.Add(parm);
            break;
        }
        case Instruction::Skipped:
        case Instruction::None:
            break;
        }
    }
    if (centrosymmetric)
        AddInvertedOperators(m_aOperators, m_nOperators, MaxOperators);
    return 1;
}

namespace {

// An atom name SHELX reads as one: at most four characters, a letter first, and no instruction's
// name.
bool LegalAtomName(const std::string& name)
{
    return !name.empty() && std::isalpha(static_cast<unsigned char>(name[0])) &&
           Classify(name + " 1 0 0 0") == Instruction::Atom;
}

// The n-th name (from 1) an element may take in place of its label: the element and n, while n fits
// the four characters; after those, the element and every string of digits and capitals that fills
// them. Empty when there are no more.
std::string NumberedName(const std::string& element, long n)
{
    const int width = 4 - int(element.size());
    long decimals = 1;
    long combinations = 1;
    for (int i = 0; i < width; ++i) {
        decimals *= 10;
        combinations *= 36;
    }
    if (n < decimals)
        return element + std::to_string(n);
    n -= decimals;
    if (n >= combinations)
        return {};
    std::string suffix(size_t(width), '0');
    for (int i = width - 1; i >= 0; --i, n /= 36)
        suffix[size_t(i)] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[n % 36];
    return element + suffix;
}

// Each placed site's name: its label without the blanks and the characters SHELX gives a meaning
// (a residue's '_', '=' and '!'), with the element symbol before a label that does not begin with a
// letter, and the element with a running number where the label is
// no name or a name already taken (names compare without case, as SHELX compares them). Each
// element's numbers go on from the last one it took, since the ones before it are all taken; once
// all its names are taken, the element's first name stands again rather than none.
std::vector<std::string> ShelxAtomNames(const CArray<tagPARM>& parms)
{
    std::vector<std::string> names(size_t(parms.GetSize()));
    std::set<std::string> taken;
    std::map<std::string, long> nextNumber;
    for (INT_PTR i = 0; i < parms.GetSize(); ++i) {
        const tagPARM& parm = parms[i];
        if (!HasPosition(parm))
            continue;
        char symbol[3];
        std::string element = ElementSymbolOf(symbol, parm.element);
        if (element.empty() || !std::isalpha(static_cast<unsigned char>(element[0])))
            element = "X";
        std::string name;
        for (const char* c = parm.label; c < parm.label + strnlen(parm.label, sizeof parm.label); ++c)
            if (std::isgraph(static_cast<unsigned char>(*c)) && !std::strchr("_=!^$", *c))
                name += *c;
        if (!name.empty() && !std::isalpha(static_cast<unsigned char>(name[0])))
            name.insert(0, element);
        name = name.substr(0, 4);
        long& n = nextNumber.try_emplace(element, 1).first->second;
        while (!LegalAtomName(name) || taken.count(UpperCase(name))) {
            name = NumberedName(element, n++);
            if (name.empty()) {
                name = NumberedName(element, 1);
                break;
            }
        }
        taken.insert(UpperCase(name));
        names[size_t(i)] = name;
    }
    return names;
}

// Each site's PART: its disorder group where that is a number, as SHELX numbers its parts (a
// negative one for a disorder about a special position), and a number of its own above those for
// each group of another name (a CIF may name its groups with letters); 0 outside a disorder.
std::vector<int> ShelxParts(const CArray<tagPARM>& parms, const CArray<tagDISORDER>& disorders)
{
    std::vector<std::string> groups(size_t(parms.GetSize()));
    for (INT_PTR i = 0; i < disorders.GetSize(); ++i) {
        const tagDISORDER& disorder = disorders[i];
        if (disorder.parm >= 0 && disorder.parm < parms.GetSize() && groups[size_t(disorder.parm)].empty())
            groups[size_t(disorder.parm)].assign(disorder.group, strnlen(disorder.group, sizeof disorder.group));
    }
    std::vector<int> parts(groups.size(), 0);
    std::vector<size_t> named;
    int highest = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].empty())
            continue;
        if (ReadIntegerWithin(groups[i].c_str(), parts[i], -999999, 999999))
            highest = std::max(highest, parts[i]);
        else
            named.push_back(i);
    }
    std::map<std::string, int> numbers;
    for (size_t i : named)
        parts[i] = numbers.try_emplace(groups[i], highest + int(numbers.size()) + 1).first->second;
    return parts;
}

// "%6.4f" and friends into a string.
std::string Formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

int CVezavoder::WriteShelx()
{
    // A structure of neither cell nor atoms has no line that shows a SHELX structure to a reader:
    // it is skipped, and a file of nothing else is refused.
    if (m_cell[0] == Unset && std::none_of(m_aParms.GetData(), m_aParms.GetData() + m_aParms.GetSize(), HasPosition))
        return 0;
    std::string out = "TITL ";
    CString title(m_szRefCode, int(strnlen(m_szRefCode, sizeof m_szRefCode)));
    for (const CString* text : {&m_strFormulaStructural, &m_strNameCommon, &m_strPublTitle, &m_strTitle})
        if (!text->IsEmpty())
            title = *text;
    out += std::string(title.Left(75).GetString()) + "\n";

    if (m_cell[0] != Unset) {
        out += "CELL 1.5418";
        for (int i = 0; i < 6; ++i)
            out += Formatted(" %6.4f", double(m_cell[i]));
        out += "\n";
    }
    if (m_cell[6] != Unset) {
        out += "ZERR 0.0000";
        for (int i = 6; i < 12; ++i)
            out += Formatted(" %6.4f", m_cell[i] != Unset ? double(m_cell[i]) : 0.0);
        out += "\n";
    }

    // The group's operations whether a code names them or the structure lists them; none is P 1,
    // which SHELX, unlike a file without LATT (P -1), must be told.
    OrvixRecord record;
    const bool known = m_nSpaceGroupCode > 0 && record.Fill(m_nSpaceGroupCode) && record.Code() == m_nSpaceGroupCode;
    if (known) {
        m_nOperators = std::min(record.OperatorCount(), int(MaxOperators));
        for (int o = 0; o < m_nOperators; ++o) {
            const OrvixRecord::Matrix op = record.Operator(o);
            std::copy(op.begin(), op.end(), m_aOperators[o]);
        }
        m_nCentringType = record.LatticeType();
        SetCentringVectors(m_nCentringType);
    } else if (m_nOperators == 0) {
        std::copy(std::begin(Identity), std::end(Identity), m_aOperators[0]);
        m_nOperators = 1;
    }
    const ShelxSymmetry symmetry = ShelxSymmetryOf(
        SymmetryOperations(m_aOperators, std::min(m_nOperators, int(MaxOperators)), m_aCentrings, m_nCentrings),
        m_aOperators, std::min(m_nOperators, int(MaxOperators)));
    out += "LATT " + std::to_string(symmetry.latt) + "\n";
    for (const std::array<float, 12>& row : symmetry.symm) {
        float op[12];
        std::copy(row.begin(), row.end(), op);
        CString text;
        out += std::string("SYMM ") + FormatOperatorText(text, op, 0).GetString() + "\n";
    }

    // The scattering factors: the atom types when each is one element and every site is of its
    // type's element, else the sites' distinct elements (a mixed site's type names several, and
    // each of its sites has its own).
    char symbol[3];
    bool typed = !m_aAtomTypes.IsEmpty();
    for (INT_PTR i = 0; i < m_aAtomTypes.GetSize() && typed; ++i)
        typed = ElementSymbolOf(symbol, m_aAtomTypes[i].Element)[0] != 0;
    for (INT_PTR i = 0; i < m_aParms.GetSize() && typed; ++i) {
        const tagPARM& p = m_aParms[i];
        typed = !HasPosition(p) || (p.atomType >= 0 && p.atomType < m_aAtomTypes.GetSize() &&
                                    m_aAtomTypes[p.atomType].Element == p.element);
    }
    std::vector<int> elements;
    if (typed) {
        out += "SFAC";
        for (INT_PTR i = 0; i < m_aAtomTypes.GetSize(); ++i)
            out += std::string(" ") + ElementSymbolOf(symbol, m_aAtomTypes[i].Element);
        out += "\n";
    } else {
        for (INT_PTR i = 0; i < m_aParms.GetSize(); ++i)
            if (HasPosition(m_aParms[i]) &&
                std::find(elements.begin(), elements.end(), m_aParms[i].element) == elements.end())
                elements.push_back(m_aParms[i].element);
        if (!elements.empty()) {
            // An element code without a symbol (no element) is named as element 0, so that it
            // keeps its number.
            out += "SFAC";
            for (int element : elements)
                out += std::string(" ") + (ElementSymbolOf(symbol, element)[0] ? symbol : ElementSymbolOf(symbol, 0));
            out += "\n";
        }
    }

    const std::vector<std::string> names = ShelxAtomNames(m_aParms);
    const std::vector<int> parts = ShelxParts(m_aParms, m_aDisorders);
    int part = 0;
    const int general = known && record.WyckoffCount() > 0 ? record.WyckoffMultiplicity(0) : 0;
    for (INT_PTR i = 0; i < m_aParms.GetSize(); ++i) {
        const tagPARM& parm = m_aParms[i];
        if (!HasPosition(parm))
            continue;
        if (parts[size_t(i)] != part) {
            part = parts[size_t(i)];
            out += "PART " + std::to_string(part) + "\n";
        }
        const long number =
            typed ? long(parm.atomType) + 1
                  : long(std::find(elements.begin(), elements.end(), parm.element) - elements.begin()) + 1;
        char head[96];
        std::snprintf(head, sizeof head, "%-4s %ld %7.5f %7.5f %7.5f", names[size_t(i)].c_str(), number, double(parm.x),
                      double(parm.y), double(parm.z));
        out += head;

        float u = Unset;
        float U[6] = {Unset, Unset, Unset, Unset, Unset, Unset};
        switch (parm.displacementKind) {
        case 4:
        case 11:
            u = parm.isotropic;
            break;
        case 5:
            u = parm.isotropic != Unset ? parm.isotropic * BToU : Unset;
            break;
        case 1:
        case 2:
        case 3:
        case 10:
            for (INT_PTR t = 0; t < m_aTherms.GetSize(); ++t)
                if (m_aTherms[t].parm == LONG(i)) {
                    if (m_aTherms[t].values[0] != Unset)
                        for (int k = 0; k < 6; ++k)
                            U[k] = m_aTherms[t].values[k] == Unset
                                       ? 0.0f
                                       : m_aTherms[t].values[k] * (parm.displacementKind == 2 ? BToU : 1.0f);
                    break;
                }
            break;
        default:
            break;
        }

        // The occupation factor relative to the site's symmetry; a site without occupancy is
        // full.
        float s = parm.occupancy;
        if (parm.multiplicity >= 1 && parm.multiplicity <= 192 && general > 0)
            s = (s == Unset ? 1.0f : s) * float(parm.multiplicity) / float(general);
        if ((s != Unset && s < 1) || u != Unset || U[0] != Unset)
            out += Formatted(" %6.4f", s >= 0 && s < 1 ? double(s) : 1.0);
        if (u != Unset) {
            out += Formatted(" %7.5f", double(u));
        } else if (U[0] != Unset) {
            out += " =\n    ";
            for (int k : {0, 1, 2, 5, 4, 3})
                out += Formatted(" %7.5f", double(U[k]));
        }
        out += "\n";
    }
    if (part != 0)
        out += "PART 0\n";
    out += "END\n";
    m_fileOut.WriteString(out.c_str());
    return 1;
}
