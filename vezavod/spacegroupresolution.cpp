#include "spacegroupresolution.h"

#include "centrings.h"
#include "descriptors.h"
#include "hallsymbol.h"
#include "removeentries.h"
#include "symmetryoperations.h"
#include "vezavoder.h"

#include "model/base/cell.h"
#include "model/base/symmetry.h"
#include "model/base/wyckoffsite.h"
#include "orvix/orvix_record.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int ShelxFormat = 7;
constexpr int PdbFormat = 12;

double Fraction(double v)
{
    const double shifted = v + 1000;
    return shifted - std::floor(shifted);
}

// Periodic distance of two fractions of a cell edge.
bool SameFraction(double a, double b, double tolerance)
{
    const double d = std::fabs(Fraction(a) - Fraction(b));
    return d <= tolerance || d >= 1 - tolerance;
}

void TrimInPlace(char* text, size_t size)
{
    CString trimmed(text);
    trimmed.Trim();
    std::snprintf(text, size, "%s", trimmed.GetString());
}

// The code's site to the multiplicity of the group's general position, for occupation factors
// that SHELX gives relative to the site's symmetry.
void ConvertShelxOccupancies(CArray<tagPARM>& parms, const OrvixRecord& record)
{
    if (record.WyckoffCount() < 1 || record.WyckoffMultiplicity(0) < 1)
        return;
    const int general = record.WyckoffMultiplicity(0);
    for (INT_PTR i = 0; i < parms.GetSize(); ++i) {
        tagPARM& p = parms[i];
        // A negative factor on the general position is completed as well (with 1 for the ratio).
        const bool onGeneral = p.multiplicity >= general;
        if (p.multiplicity < 1 || p.occupancy < -1 || (onGeneral && p.occupancy >= 0))
            continue;
        const float f = onGeneral ? 1.0f : float(general / p.multiplicity);
        p.occupancy = p.occupancy >= 0 ? p.occupancy * f : -(1 - 1 / f + p.occupancy) * f;
        if (p.occupancyEsd > 0)
            p.occupancyEsd *= f;
    }
}

// Each entry's codes through the remapping; an entry with a code that does not map goes.
template <typename T, typename Codes>
void RemapList(const CVezavoder& v, CArray<T>& list, const OrvixRecord& record, Codes codes)
{
    RemoveEntries(list, [&](T& entry) {
        for (SymmetryCode* code : codes(entry))
            if (!v.RemapSymmetryCode(*code, record))
                return true;
        return false;
    });
}

template <typename T>
std::vector<SymmetryCode*> CodesOf(T& record)
{
    std::vector<SymmetryCode*> codes;
    for (SymmetryCode& c : record.codes)
        codes.push_back(&c);
    return codes;
}

std::vector<SymmetryCode*> ConnCodes(tagCONN& conn)
{
    return {&conn.first, &conn.second};
}

// Whether a code's setting holds every listed operation: a file may list only some of its
// group's operators, but never one the group lacks.
bool HoldsOperations(int code, const SymmetryOperations& operations)
{
    OrvixRecord record;
    return record.Fill(code) && operations.Within(SymmetryOperations(record));
}

// Operators that no setting of orvix has stay as they are, with the centring vectors of their
// type; a symbol that orvix takes for another setting would describe another crystal beside them.
void KeepListedOperators(CVezavoder& v, const SymmetryOperations& listed)
{
    if (v.m_nCentrings == 0)
        v.SetCentringVectors(v.m_nCentringType);
    const int uniqueAxis = UniqueAxisOfCell(v.m_cell);
    // Each symbol is read as its tag says: "P 4 2" is P 42 as an H-M symbol, P 4 2 2 as a Hall one.
    const CString& hm = v.m_strHmSymbol;
    const int namedByHm = hm.IsEmpty() ? 0 : OrvixCodeFromSymbolEx(hm.GetString(), uniqueAxis, -1, -1);
    if (namedByHm > 0 && !HoldsOperations(namedByHm, listed))
        v.m_strHmSymbol.Empty();
    const int namedByHall = OrvixCodeFromHallSymbol(v.m_strHallSymbol.GetString());
    if (namedByHall > 0 && !HoldsOperations(namedByHall, listed))
        v.m_strHallSymbol.Empty();
    // A Hall symbol names its operators whether orvix knows it or not.
    float operators[MaxHallOperators][12];
    int lattice = -1;
    const int count =
        v.m_strHallSymbol.IsEmpty() ? 0 : OperatorsOfHallSymbol(v.m_strHallSymbol.GetString(), operators, lattice);
    float centrings[MaxCentringTranslations][3];
    const int centringCount = CentringTranslations(lattice, centrings);
    if (count > 0 && !listed.Within(SymmetryOperations(operators, count, centrings, centringCount)))
        v.m_strHallSymbol.Empty();
}

// The Hall symbol of a setting orvix lacks that differs from one it has only by its lattice letter
// (a centred triclinic cell such as A -1, C 4 2 2): the primitive setting's, with that letter;
// empty when the symbol names a setting of orvix, or no such one, or operators that make no group.
std::string CentredHallSymbol(const CString& hm, int uniqueAxis)
{
    std::string symbol = CString(hm).Trim().GetString();
    if (symbol.size() < 2 || OrvixCodeFromSymbolEx(symbol.c_str(), uniqueAxis, -1, -1) > 0)
        return {};
    const char letter = char(std::toupper(static_cast<unsigned char>(symbol[0])));
    if (std::string_view("ABCFI").find(letter) == std::string_view::npos)
        return {};
    symbol[0] = 'P';
    OrvixRecord record;
    if (!record.Fill(OrvixCodeFromSymbolEx(symbol.c_str(), uniqueAxis, -1, -1)))
        return {};
    std::string hall = record.HallSymbol();
    const size_t at = hall.find_first_not_of('-');
    if (at == std::string::npos || hall[at] != 'P')
        return {};
    hall[at] = letter;
    float operators[MaxHallOperators][12];
    int lattice = -1;
    const int count = OperatorsOfHallSymbol(hall, operators, lattice);
    float centrings[MaxCentringTranslations][3];
    const int centringCount = CentringTranslations(lattice, centrings);
    const SymmetryOperations made(operators, count, centrings, centringCount);
    return count > 0 && made.Valid() && made.IsGroup() ? hall : std::string();
}

}  // namespace

bool RhombohedralCell(const float* cell)
{
    const auto same = [](float a, float b) { return std::fabs(a - b) <= 0.01f; };
    return cell[0] > 0 && same(cell[0], cell[1]) && same(cell[0], cell[2]) && same(cell[3], cell[4]) &&
           same(cell[3], cell[5]) && !same(cell[3], 90.0f);
}

int UniqueAxisOfCell(const float* cell)
{
    auto differs = [&](int i) { return std::fabs(cell[i] - 90.0f) > 0.01f; };
    if (differs(3) && !differs(4) && !differs(5))
        return 1;
    if (!differs(3) && !differs(4) && differs(5))
        return 3;
    return 2;
}

int OriginChoiceOfSymbol(const CString& symbol)
{
    std::string copy;
    for (const char* p = symbol.GetString(); *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)))
            copy += char(std::toupper(static_cast<unsigned char>(*p)));
    if (copy.empty())
        return -1;
    const char last = copy.back();
    const int candidate = last >= '0' && last <= '9' ? last - '0' : 0;
    for (const char* keyword : {"ORIGINCHOICE", "O.C.", "OC"}) {
        const size_t at = copy.find(keyword);
        if (at != std::string::npos)
            return at > 0 ? candidate : -1;
    }
    if (copy.size() >= 3 && copy[copy.size() - 2] == 'O' && candidate >= 1)
        return candidate;
    return -1;
}

int CentrosymmetryOfOperators(const float (*operators)[12], int count)
{
    if (count < 2)
        return -1;
    for (int i = 0; i < count; ++i) {
        const float* op = operators[i];
        bool inversion = true;
        for (int k = 0; k < 12 && inversion; ++k) {
            const bool diagonal = k == 0 || k == 5 || k == 10;
            inversion = std::fabs(op[k] - (diagonal ? -1.0f : 0.0f)) <= 0.0001f;
        }
        if (inversion)
            return 1;
    }
    return 0;
}

void AddInvertedOperators(float (*operators)[12], int& count, int capacity)
{
    const int present = count;
    for (int i = 0; i < present && count < capacity; ++i, ++count)
        for (int k = 0; k < 12; ++k) {
            const float value = operators[i][k];
            if (k % 4 != 3)
                operators[count][k] = value != 0 ? -value : 0.0f;
            else
                operators[count][k] = float(std::fmod(1000.0 - double(value), 1.0));
        }
}

int CVezavoder::ResolveSpaceGroup()
{
    if (m_szRefCode[0] == 0 && !m_strTitle.IsEmpty())
        std::snprintf(m_szRefCode, sizeof m_szRefCode, "%.6s", m_strTitle.GetString());
    TrimInPlace(m_szRefCode, sizeof m_szRefCode);
    m_strCasCode.Trim();
    m_crystalData.volume = CellVolume(m_cell);

    const int uniqueAxis = UniqueAxisOfCell(m_cell);
    // A PDB file's bare symbol names origin choice 1, as PDB readers take it.
    const int origin =
        m_nFromFormat == PdbFormat && m_strHmSymbol.Find(':') < 0 ? 1 : OriginChoiceOfSymbol(m_strHmSymbol);
    // A setting a file names by its Hall symbol alone is given by the operators the symbol makes,
    // and so is one named by an H-M symbol that differs from a setting of orvix only by its lattice.
    if (m_nOperators == 0 && m_strHallSymbol.IsEmpty() && !m_strHmSymbol.IsEmpty())
        m_strHallSymbol = CentredHallSymbol(m_strHmSymbol, uniqueAxis).c_str();
    if (m_nOperators == 0 && !m_strHallSymbol.IsEmpty()) {
        int lattice = -1;
        const int made = OperatorsOfHallSymbol(m_strHallSymbol.GetString(), m_aOperators, lattice);
        if (made > 0) {
            m_nOperators = made;
            m_nCentringType = lattice;
        }
    }
    const int operators = std::clamp(m_nOperators, 0, int(MaxOperators));
    const int centro = CentrosymmetryOfOperators(m_aOperators, operators);

    int code = std::max(m_nSpaceGroupCode, 0);
    if (code == 0 && !m_strHmSymbol.IsEmpty()) {
        code = OrvixCodeFromSymbolEx(m_strHmSymbol.GetString(), uniqueAxis, centro, origin);
        // An R symbol that names no axes takes those of its cell.
        OrvixRecord record, next;
        const std::string symbol = CString(m_strHmSymbol).Trim().MakeUpper().GetString();
        if (code > 0 && symbol.starts_with("R") && symbol.find(':') == std::string::npos && RhombohedralCell(m_cell) &&
            record.Fill(code) && record.SettingText() == "H" && next.Fill(code + 1) && next.SettingText() == "R")
            code += 1;
    }
    // Listed operators that make a whole group say which crystal the sites make: a symbol or number
    // whose setting lacks one of them (another centring, origin or axes) gives way to them, and
    // operators that no setting of orvix has are kept as they are. A list of generators or of some
    // of the group's operators leaves the choice to the symbol as before.
    float centrings[MaxCentringTranslations][3];
    const int centringCount = CentringTranslations(m_nCentringType, centrings);
    const SymmetryOperations listed(m_aOperators, operators, centrings, centringCount);
    const bool byOperators = operators > 0 && listed.Valid() && listed.IsGroup();
    if (code > 0 && byOperators && !HoldsOperations(code, listed))
        code = 0;
    if (code == 0 && operators > 0)
        code = OrvixCodeFromOperators(&m_aOperators[0][0], operators, m_nCentringType);
    if (code == 0 && m_nSpaceGroupNumber > 0) {
        code = OrvixCodeFromNumber(m_nSpaceGroupNumber);
        if (byOperators && !HoldsOperations(code, listed))
            code = 0;
    }
    if (code == 0 && byOperators)
        KeepListedOperators(*this, listed);
    // Operators with the inversion at the origin want the setting whose origin is there.
    if (code > 0 && operators > 0 && !byOperators && centro == 1 && code % 100 == 0) {
        OrvixRecord record, next;
        if (record.Fill(code) && !record.OriginOnCentre() && next.Fill(code + 1) && next.OriginOnCentre())
            code += 1;
    }
    m_nSpaceGroupCode = std::max(code, 0);

    auto fillSumFormula = [this] {
        if (!m_strFormulaSum.IsEmpty() || m_aParms.IsEmpty())
            return;
        const float weight = ComputeSumFormula();
        if (weight != Unset)
            m_crystalData.formulaWeight = weight;
    };
    if (m_nSpaceGroupCode == 0) {
        fillSumFormula();
        return 0;
    }

    AssignWyckoffPositions();
    OrvixRecord record;
    const bool known = record.Fill(m_nSpaceGroupCode);
    if (known && m_nFromFormat == ShelxFormat)
        ConvertShelxOccupancies(m_aParms, record);
    // A file that states its formula weight but not Z: Z from the cell's contents, or the density
    // would be that of a single formula unit in the cell. One unit is what an unset Z stands for.
    if (m_crystalData.Z < 1)
        if (const LONG units = DeriveFormulaUnits(); units > 1)
            m_crystalData.Z = units;
    fillSumFormula();
    const tagCRYSTALDATA& d = m_crystalData;
    if (d.density == Unset && d.formulaWeight != Unset && d.volume != Unset)
        m_crystalData.density = CalculatedDensity(d.Z, d.volume, d.formulaWeight);
    FillSiteDescriptors();

    if (known && m_nFileOperators > 0) {
        RemapList(*this, m_aDistances, record, CodesOf<tagGEOMDIST>);
        RemapList(*this, m_aAngles, record, CodesOf<tagGEOMANGLE>);
        RemapList(*this, m_aTorsions, record, CodesOf<tagGEOMTORSION>);
        RemapList(*this, m_aHBonds, record, CodesOf<tagGEOMHBOND>);
        RemapList(*this, m_aConns, record, ConnCodes);
        RemapList(*this, m_aContactLinks, record, ConnCodes);
        RemapList(*this, m_aHBondLinks, record, CodesOf<tagHBONDLINK>);
    }
    return 1;
}

int CVezavoder::AssignWyckoffPositions()
{
    OrvixRecord record;
    if (!record.Fill(m_nSpaceGroupCode) || record.WyckoffCount() < 1)
        return -1;
    CSymmetry symmetry;
    symmetry.SetCode(m_nSpaceGroupCode);
    // A group whose only position is the general one places every site there, as the search would.
    if (symmetry.wyckoffCount == 1) {
        int placed = 0;
        for (INT_PTR i = 0; i < m_aParms.GetSize(); ++i) {
            tagPARM& p = m_aParms[i];
            if (!HasPosition(p))
                continue;
            p.wyckoff = char(std::tolower(static_cast<unsigned char>(symmetry.wyckoff[0].letter)));
            p.multiplicity = symmetry.wyckoff[0].multiplicity;
            ++placed;
        }
        return placed;
    }
    // The structure model's rule, so that the file and the program give a site one position.
    std::vector<PositionTriplet> positions;
    for (int w = 0; w < symmetry.wyckoffCount; ++w)
        positions.push_back(std::to_array(symmetry.wyckoff[w].matrix));
    CCell cell;
    cell.SetParameters(m_cell[0], m_cell[1], m_cell[2], m_cell[3], m_cell[4], m_cell[5]);
    const SiteMetric metric(&cell);
    const WyckoffFinder finder(symmetry, metric, positions);
    int placed = 0;
    for (INT_PTR i = 0; i < m_aParms.GetSize(); ++i) {
        tagPARM& p = m_aParms[i];
        if (!HasPosition(p))
            continue;
        const float point[3] = {p.x, p.y, p.z};
        const float esd[3] = {p.sx, p.sy, p.sz};
        const int w = finder.Find(point, esd, nullptr);
        if (w < 0)
            continue;
        p.wyckoff = char(std::tolower(static_cast<unsigned char>(symmetry.wyckoff[w].letter)));
        p.multiplicity = symmetry.wyckoff[w].multiplicity;
        ++placed;
    }
    return placed;
}

int CVezavoder::RemapSymmetryCode(SymmetryCode& code, const OrvixRecord& record) const
{
    const int fileOperator = code.opCentring;
    if (fileOperator >= m_nFileOperators || fileOperator >= MaxFileOperators)
        return 0;
    const float* file = m_aFileOperators[fileOperator];
    double fileTranslation[3];
    for (int r = 0; r < 3; ++r)
        fileTranslation[r] = double(file[4 * r + 3]) + code.translation[r];
    float centrings[MaxCentringTranslations][3];
    const int centringCount = CentringTranslations(record.LatticeType(), centrings);
    for (int c = 0; c < centringCount; ++c) {
        for (int o = 0; o < record.OperatorCount(); ++o) {
            const OrvixRecord::Matrix op = record.Operator(o);
            bool same = true;
            double translation[3];
            for (int r = 0; r < 3 && same; ++r) {
                for (int k = 0; k < 3 && same; ++k)
                    same = op[size_t(4 * r + k)] == file[4 * r + k];
                translation[r] = double(op[size_t(4 * r + 3)]) + centrings[c][r];
                same = same && SameFraction(translation[r], fileTranslation[r], 1e-6);
            }
            if (!same)
                continue;
            signed char shift[3];
            for (int r = 0; r < 3; ++r) {
                const double t = std::trunc(1.001 * (fileTranslation[r] - translation[r]));
                if (t < -128 || t > 127)
                    return 0;
                shift[r] = static_cast<signed char>(t);
            }
            std::copy(shift, shift + 3, code.translation);
            code.opCentring = BYTE(c * 64 + o);
            return 1;
        }
    }
    return 0;
}
