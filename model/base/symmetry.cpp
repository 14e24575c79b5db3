/*
 * Keeps the symmetry of a crystal and applies it to points, directions, matrices and reflections.
 * SetSpaceGroup is the centre: it fills the tables from the library record of the code, or settles
 * what a stream has left in them, and then derives the centrings and the integer rotations. The
 * tagged record methods only move fields, so SetSpaceGroup has to run after they have loaded; a
 * snapshot carries the derived tables too. Operators are three rows of four floats, rotation and
 * then translation, while the matrices handed out are column-major.
 */
#include "symmetry.h"

#include "crystalsystem.h"
#include "model/base/recordfields.h"
#include "model/base/valuetext.h"

#include "orvix/orvix_record.h"
#include "platform/core/archive.h"
#include "platform/ui/combobox.h"
#include "platform/ui/listbox.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

// A tagged record is the tag, the byte length of what follows the length, and then the data.
constexpr LONG CodeTag = 272;
constexpr LONG OperatorsTag = 276;
constexpr LONG CentringsTag = 277;
constexpr float Third = 1.0f / 3.0f;
constexpr float TwoThirds = 2.0f / 3.0f;

const float IdentityOperator[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

// A count held in the snapshot: a negative one means a damaged stream.
int CheckedCount(int count)
{
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    return count;
}

// A counted list of rows: the first keep rows fill the table, the rest are read and dropped, and
// the table's other rows are cleared. Returns the rows kept.
template <std::size_t Rows, std::size_t Width>
int LoadCountedRows(CArchive& ar, float (&table)[Rows][Width], int keep)
{
    const LONG count = ReadRecordCount(ar);
    std::memset(table, 0, sizeof table);
    float row[Width];
    for (LONG i = 0; i < count; ++i) {
        // Rows beyond keep are read as well, so that the archive stands behind the list for
        // whatever is read next.
        TransferField(ar, row);
        if (i < keep)
            std::copy(row, row + Width, table[i]);
    }
    return std::min(int(count), keep);
}

// Low byte first; the cast restores the sign, so bytes FF FF give -1.
int Int16At(const unsigned char* b, int at)
{
    return int(std::int16_t(b[at] | b[at + 1] << 8));
}

// Assembled byte by byte, low byte first, so the offset needs no alignment: 00 00 80 3F gives 1.0.
float FloatAt(const unsigned char* b, int at)
{
    return std::bit_cast<float>(std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
                                std::uint32_t(b[at + 3]) << 24);
}

// The text of a record field: up to its first NUL, never beyond the field.
CString TextAt(const unsigned char* b, int at, int size)
{
    const char* text = reinterpret_cast<const char*>(b + at);
    return CString(text, int(strnlen(text, size_t(size))));
}

// Counts up from the next lower whole number, so -0.25 gives 0.75 and not -0.25.
float Frac(float v)
{
    return v - std::floor(v);
}

// One centred line of the report, by lattice type.
const char* CentringName(int type)
{
    // Types start at 1, so type 1 takes names[0]; -1, the mark for no lattice type, comes out as
    // "unknown".
    static const char* const names[] = {"Primitive (P)",         "All-face-centered (F)", "Face-centered (A)",
                                        "Face-centered (B)",     "Face-centered (C)",     "Body-centered (I)",
                                        "Hexagonal obverse (R)", "Hexagonal reverse (R)"};
    return type >= 1 && type <= 8 ? names[type - 1] : "unknown";
}

// Combo and list boxes take the same lines.
template <typename Box>
void AddOperatorTexts(const CSymmetry& symmetry, Box* box)
{
    // A null box ends the loop before its first pass, and the clamp keeps the index inside the
    // table whatever the count says.
    CString text;
    for (int i = 0; box && i < std::clamp(symmetry.operatorCount, 0, int(CSymmetry::MaxOperators)); ++i)
        box->AddString(FormatSymmetryOperator(text, symmetry.operators[i]));
}

template <typename Box>
void AddCentringTexts(const CSymmetry& symmetry, Box* box)
{
    CString text;
    for (int i = 0; box && i < std::clamp(symmetry.centringCount, 0, int(CSymmetry::MaxCentrings)); ++i) {
        symmetry.FormatCentringTranslation(text, i);
        box->AddString(text);
    }
}

}  // namespace

// No usable group yet: SetSpaceGroup on this state, with code 0 and no operators, produces the
// identity.
CSymmetry::CSymmetry()
    : code(0), number(0), operators{}, wyckoff{}, operatorCount(0), wyckoffCount(0), centrings{}, centringCount(0),
      latticeType(-1), uniqueAxis(0), operatorFilter{}, centringFilter{}, integerCount(0), integerRotations{}
{
}

// Entry 0 of the centrings is the zero translation, hence a count of 1 with a cleared table. The
// lattice type -1 keeps SetSpaceGroup from replacing that table afterwards. Code, number, symbols
// and Wyckoff positions are not touched.
void CSymmetry::SetIdentityState()
{
    std::memset(operators, 0, sizeof operators);
    std::memcpy(operators[0], IdentityOperator, sizeof IdentityOperator);
    operatorCount = 1;
    centringCount = 1;
    std::memset(centrings, 0, sizeof centrings);
    latticeType = -1;
}

// Three cases: a code with a library record takes everything from that record; an unknown code, or
// code 0 without usable operators, falls back to the identity; code 0 with sound operators and
// lattice type -1 keeps them. The result is 1 in all of them.
int CSymmetry::SetSpaceGroup()
{
    OrvixRecord record;
    if (code != 0 && record.Fill(code)) {
        const unsigned char* b = record.Bytes();
        // The second number field stands in when the first is not positive.
        number = Int16At(b, 4) > 0 ? Int16At(b, 4) : Int16At(b, 6);
        hermannMauguin = TextAt(b, 60, 20);
        if (hermannMauguin.IsEmpty())
            hermannMauguin = TextAt(b, 80, 70);
        hall = TextAt(b, 8, 36);
        // Signed, so that a byte of FF reads as -1.
        latticeType = int(std::int8_t(b[150]));
        switch (std::tolower(b[151])) {
        case 'a':
            uniqueAxis = 1;
            break;
        case 'b':
            uniqueAxis = 2;
            break;
        case 'c':
            uniqueAxis = 3;
            break;
        default:
            uniqueAxis = 0;
            break;
        }
        // The record has room for 48 operators and 27 positions whatever its counts say.
        operatorCount = std::min<int>(b[182], MaxLibraryOperators);
        // An operator is twelve floats, 48 bytes, so the second one starts at 232. Room for 48 of
        // them from 184 on ends at 2488, where the positions begin.
        for (int i = 0; i < operatorCount; ++i)
            for (int k = 0; k < 12; ++k)
                operators[i][k] = FloatAt(b, 184 + 48 * i + 4 * k);
        std::memset(wyckoff, 0, sizeof wyckoff);
        wyckoffCount = std::min<int>(b[183], MaxWyckoff);
        for (int i = 0; i < wyckoffCount; ++i) {
            // A position takes 60 bytes: multiplicity, letter, site symmetry from byte 2, and
            // twelve floats from byte 12.
            const int at = 2488 + 60 * i;
            WyckoffPosition& w = wyckoff[i];
            w.multiplicity = b[at];
            w.letter = char(b[at + 1]);
            std::memcpy(w.siteSymmetry, b + at + 2, sizeof w.siteSymmetry);
            // The copied bytes need not contain a zero, and the field is later printed as a
            // string.
            w.siteSymmetry[sizeof w.siteSymmetry - 1] = 0;
            for (int k = 0; k < 12; ++k)
                w.matrix[k] = FloatAt(b, at + 12 + 4 * k);
        }
    } else if (code != 0 || operatorCount < 1 || latticeType != -1 || !HasSoundOperators()) {
        // A lattice type other than -1 together with code 0 is left over from an earlier code, so
        // operators found with it are not kept either.
        SetIdentityState();
    } else if (centringCount < 1) {
        // Code 0 with operators from the stream and no lattice of a code before: a group no code
        // names (a centred triclinic cell), which is what the stream holds.
        std::memset(centrings, 0, sizeof centrings);
        centringCount = 1;
    }
    // The record names just the lattice type; the translations are derived here. In the cases
    // without a record the type is -1 by now, and the centrings from the stream or the identity
    // stand.
    if (latticeType != -1)
        SetCentringType(latticeType);
    RebuildIntegerRotations();
    return 1;
}

// Tests for values a damaged stream can hold, NaN and infinity included. The bound also keeps the
// entries within what RebuildIntegerRotations can convert to SHORT. An empty table passes, which
// is why the caller tests the count first.
bool CSymmetry::HasSoundOperators() const
{
    // No cell of a crystal needs a matrix entry or translation anywhere near this.
    constexpr float Largest = 1000.0f;
    const int count = std::min(operatorCount, int(MaxOperators));
    for (int i = 0; i < count; ++i)
        for (float value : operators[i])
            if (!std::isfinite(value) || std::fabs(value) > Largest)
                return false;
    return true;
}

// Derives the rotations GetEquivalentReflections works with. They are stored transposed against
// the operators, because reflection indices multiply the matrix as a row vector: h' = h R00 + k
// R10 + l R20 finds its three factors side by side. Entry 0 is the identity whatever operators[0]
// holds.
void CSymmetry::RebuildIntegerRotations()
{
    std::memset(integerRotations, 0, sizeof integerRotations);
    integerRotations[0][0] = integerRotations[0][4] = integerRotations[0][8] = 1;
    integerCount = SHORT(std::clamp(operatorCount, 0, MaxLibraryOperators));
    // Adding a half before floor rounds to the nearest whole number; a plain cast would turn
    // -0.9999 into 0 instead of -1.
    for (int i = 1; i < integerCount; ++i)
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                integerRotations[i][3 * col + row] = SHORT(std::floor(operators[i][4 * row + col] + 0.5f));
}

// Clearing the operators first makes code 0 or an unknown code end in the identity; otherwise
// operators of the group before could pass as ones read from a stream.
void CSymmetry::SetCode(int newCode)
{
    code = newCode;
    operatorCount = 0;
    std::memset(operators, 0, sizeof operators);
    SetSpaceGroup();
}

// A code is 100 times the group number plus a setting, which is 1 for the listed groups: 227 gives
// 22701, 225 gives 22500. A number outside 1 to 230 gives 0, the code for no library group.
int CSymmetry::DefaultCodeForNumber(int itNumber)
{
    static const int twoOrigins[] = {48,  50,  59,  68,  70,  85,  86,  88,  125, 126, 129, 130,
                                     133, 134, 137, 138, 141, 142, 201, 203, 222, 224, 227, 228};
    if (itNumber < 1 || itNumber > 230)
        return 0;
    const bool second = std::find(std::begin(twoOrigins), std::end(twoOrigins), itNumber) != std::end(twoOrigins);
    return 100 * itNumber + (second ? 1 : 0);
}

// Returns how many entries of out are in use, the zero translation at entry 0 included, so a
// primitive lattice gives 1 and an all-face-centred one 4. Type -1 returns -1 and leaves out as it
// was.
int CSymmetry::GetCentringTranslations(int type, float out[4][3])
{
    if (type == -1)
        return -1;
    std::memset(out, 0, sizeof(float[4][3]));
    auto set = [out](int entry, float x, float y, float z) {
        out[entry][0] = x;
        out[entry][1] = y;
        out[entry][2] = z;
    };
    switch (type) {
    case 1:
        return 1;
    case 2:
        set(1, 0, 0.5f, 0.5f);
        set(2, 0.5f, 0, 0.5f);
        set(3, 0.5f, 0.5f, 0);
        return 4;
    case 3:
        set(1, 0, 0.5f, 0.5f);
        return 2;
    case 4:
        set(1, 0.5f, 0, 0.5f);
        return 2;
    case 5:
        set(1, 0.5f, 0.5f, 0);
        return 2;
    case 6:
        set(1, 0.5f, 0.5f, 0.5f);
        return 2;
    case 7:
        set(1, TwoThirds, Third, Third);
        set(2, Third, TwoThirds, TwoThirds);
        return 3;
    // The reverse setting is the obverse one with x and y exchanged.
    case 8:
        set(1, Third, TwoThirds, Third);
        set(2, TwoThirds, Third, TwoThirds);
        return 3;
    // An unknown type counts no entries, not even the zero translation, and leaves out cleared.
    default:
        return 0;
    }
}

void CSymmetry::SetCentringType(int type)
{
    if (type == -1)
        return;
    centringCount = GetCentringTranslations(type, centrings);
}

// Turns the row-wise 3 x 4 operator into a column-major 4 x 4 matrix, so m needs sixteen floats.
// The translation lands in m12 to m14.
BOOL CSymmetry::GetOperatorMatrix(int index, float* m) const
{
    if (index < 0 || index >= operatorCount)
        return FALSE;
    const float* op = operators[index];
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            m[4 * col + row] = op[4 * row + col];
        m[12 + row] = op[4 * row + 3];
        // Fills m3, m7 and m11, the bottom row without its last element.
        m[4 * row + 3] = 0;
    }
    m[15] = 1;
    return TRUE;
}

// Operator, then centring, then whole cells, added up without reduction to the unit cell: an
// operator shift of 0.5 in y with a centring of 0.5 and ty = 1 gives m13 = 2. The indices are
// checked against the table sizes and not against the counts, so the caller has to stay below the
// counts.
void CSymmetry::GetSymmetryMatrix(int index, int centring, int tx, int ty, int tz, float* m) const
{
    if (index < 0 || index >= MaxOperators || centring < 0 || centring >= MaxCentrings)
        AfxThrowInvalidArgException();
    const float* op = operators[index];
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            m[4 * col + row] = op[4 * row + col];
        m[12 + row] = op[4 * row + 3];
        m[4 * row + 3] = 0;
    }
    m[15] = 1;
    if (centring >= 1)
        for (int row = 0; row < 3; ++row)
            m[12 + row] += centrings[centring][row];
    m[12] += float(tx);
    m[13] += float(ty);
    m[14] += float(tz);
}

// For the operator -x, y+1/2, -z the point (0.1, 0.2, 0.3) becomes (-0.1, 0.7, -0.3). The result
// is not brought back into the cell.
BOOL CSymmetry::ApplyOperator(int index, const float* in, float* out) const
{
    if (index < 0 || index >= operatorCount)
        return FALSE;
    const float* op = operators[index];
    // Collected apart from out, so that out may be the same array as in; each row needs all three
    // inputs.
    float result[3];
    for (int row = 0; row < 3; ++row)
        result[row] = op[4 * row] * in[0] + op[4 * row + 1] * in[1] + op[4 * row + 2] * in[2] + op[4 * row + 3];
    std::copy(result, result + 3, out);
    return TRUE;
}

// Centring 0 copies the point unchanged. Working in place needs no buffer here, as an axis depends
// on its own input alone.
BOOL CSymmetry::AddCentringTranslation(int centring, const float* in, float* out) const
{
    if (centring < 0 || centring >= centringCount || centring >= MaxCentrings)
        return FALSE;
    for (int axis = 0; axis < 3; ++axis)
        out[axis] = in[axis] + centrings[centring][axis];
    return TRUE;
}

// Leaves out the translation, as is right for differences and directions: with -x, y+1/2, -z the
// vector (0.1, 0.2, 0.3) becomes (-0.1, 0.2, -0.3).
BOOL CSymmetry::RotateVector(int index, const float* in, float* out) const
{
    if (index < 0 || index >= operatorCount)
        return FALSE;
    const float* op = operators[index];
    float result[3];
    for (int row = 0; row < 3; ++row)
        result[row] = op[4 * row] * in[0] + op[4 * row + 1] * in[1] + op[4 * row + 2] * in[2];
    std::copy(result, result + 3, out);
    return TRUE;
}

// The reverse of GetSymmetryMatrix: finds the indices and cell shifts that rebuild m. Centring 0
// is tried with all operators before the next centring, and the first match wins. When nothing
// matches, the output arguments keep their values.
BOOL CSymmetry::FindOperation(const float* m, int& index, int& centring, int& tx, int& ty, int& tz) const
{
    const int centringsUsed = std::min(centringCount, int(MaxCentrings));
    for (int c = 0; c < centringsUsed; ++c) {
        for (int i = 0; i < operatorCount; ++i) {
            float candidate[16];
            GetSymmetryMatrix(i, c, 0, 0, 0, candidate);
            bool match = true;
            // Rotation entries must be equal bit for bit in value, so m should come from these
            // operators and not from arithmetic that rounds.
            for (int row = 0; row < 3 && match; ++row)
                for (int col = 0; col < 3 && match; ++col)
                    match = candidate[4 * col + row] == m[4 * col + row];
            // Whole cells drop out of the comparison. Adding 1000 also sheds rounding noise, since
            // floats of that size lie about 0.00006 apart: 0.3333333 and 1.3333334 end up with the
            // same fraction.
            for (int axis = 0; axis < 3 && match; ++axis)
                match = std::fabs(Frac(candidate[12 + axis] + 1000.0f) - Frac(m[12 + axis] + 1000.0f)) < 1e-6f;
            if (!match)
                continue;
            index = i;
            centring = c;
            // The difference is nearly whole but may fall just short; the factor lifts 0.9999999
            // above 1 before the cast cuts off the decimals.
            tx = int((m[12] - candidate[12]) * 1.001);
            ty = int((m[13] - candidate[13]) * 1.001);
            tz = int((m[14] - candidate[14]) * 1.001);
            return TRUE;
        }
    }
    return FALSE;
}

// Takes one reflection in hkl[0] and appends its distinct equivalents, returning the count with
// the first included. Up to 48 rotations and their negatives can give 96 rows, which the caller's
// array must hold. With the identity and a twofold rotation about y, (1, 2, 3) gives four rows,
// but (0, 2, 0) just two.
int CSymmetry::GetEquivalentReflections(SHORT (*hkl)[3]) const
{
    int count = 1;
    auto appendUnlessPresent = [&](int h, int k, int l) {
        for (int j = 0; j < count; ++j)
            if (hkl[j][0] == h && hkl[j][1] == k && hkl[j][2] == l)
                return;
        hkl[count][0] = SHORT(h);
        hkl[count][1] = SHORT(k);
        hkl[count][2] = SHORT(l);
        ++count;
    };
    const int h = hkl[0][0], k = hkl[0][1], l = hkl[0][2];
    const int covered = std::clamp<int>(integerCount, 0, MaxLibraryOperators);
    for (int i = 1; i < covered; ++i) {
        const SHORT* r = integerRotations[i];
        appendUnlessPresent(h * r[0] + k * r[1] + l * r[2], h * r[3] + k * r[4] + l * r[5],
                            h * r[6] + k * r[7] + l * r[8]);
    }
    // Fixed before the loop, because the negatives of the rows added below are already in the
    // list.
    const int generated = count;
    for (int j = 0; j < generated; ++j)
        appendUnlessPresent(-hkl[j][0], -hkl[j][1], -hkl[j][2]);
    return count;
}

// Flags beyond the present counts are ignored, so ones left from a larger group do not make the
// filter active.
BOOL CSymmetry::IsFilterActive() const
{
    for (int i = 0; i < std::min(operatorCount, int(MaxLibraryOperators)); ++i)
        if (operatorFilter[i] != 0)
            return TRUE;
    for (int i = 0; i < std::min(centringCount, int(MaxCentrings)); ++i)
        if (centringFilter[i] != 0)
            return TRUE;
    return FALSE;
}

// A null list leaves its flags alone. The number of flags copied follows the present counts, so
// the group must be set first and the arrays must be at least that long.
void CSymmetry::SetFilterFlags(const int* operatorFlags, const int* centringFlags)
{
    if (operatorFlags)
        std::copy_n(operatorFlags, std::clamp(operatorCount, 0, int(MaxLibraryOperators)), operatorFilter);
    if (centringFlags)
        std::copy_n(centringFlags, std::clamp(centringCount, 0, int(MaxCentrings)), centringFilter);
}

void CSymmetry::FormatCentringTranslation(CString& out, int centring) const
{
    if (centring < 0 || centring >= MaxCentrings)
        AfxThrowInvalidArgException();
    const float* t = centrings[centring];
    out.Format("+(%4.2f,%4.2f,%4.2f)", t[0], t[1], t[2]);
}

void CSymmetry::FillOperatorComboBox(CComboBox* combo) const
{
    AddOperatorTexts(*this, combo);
}

void CSymmetry::FillOperatorListBox(CListBox* list) const
{
    AddOperatorTexts(*this, list);
}

void CSymmetry::FillCentringComboBox(CComboBox* combo) const
{
    AddCentringTexts(*this, combo);
}

void CSymmetry::FillCentringListBox(CListBox* list) const
{
    AddCentringTexts(*this, list);
}

void CSymmetry::GetSpaceGroupText(CString& out, BOOL rich) const
{
    // The plain form reads "Fm-3m (225)". The rich form wraps the first letter in RTF italics, and
    // an empty symbol has no such letter, hence the branch between them.
    if (!rich)
        out.Format("%s (%d)", hermannMauguin, number);
    else if (hermannMauguin.IsEmpty())
        out.Format("\\i \\i0  (no. %d)", number);
    else
        out.Format("\\i %c\\i0 %s (no. %d)", hermannMauguin[0], hermannMauguin.Mid(1), number);
}

void CSymmetry::GetCrystalSystemName(CString& out) const
{
    static const char* const names[] = {"triclinic", "monoclinic", "orthorhombic", "tetragonal",
                                        "trigonal",  "hexagonal",  "cubic"};
    const int system = SpaceGroupToCrystalSystem(number);
    out = system >= 1 && system <= 7 ? names[system - 1] : "(not defined)";
}

// Finds the position by letter, ignoring case; out stays empty when there is none.
void CSymmetry::GetWyckoffText(CString& out, char letter) const
{
    out.Empty();
    for (int i = 0; i < std::min(wyckoffCount, int(MaxWyckoff)); ++i) {
        const WyckoffPosition& w = wyckoff[i];
        if (std::tolower(BYTE(w.letter)) != std::tolower(BYTE(letter)))
            continue;
        // A missing digit is made up by two blanks: 192 gets none, 48 two and 4 four. That lines
        // the letters up where a blank is half as wide as a digit.
        const int width = w.multiplicity < 10 ? 5 : w.multiplicity < 100 ? 4 : 3;
        out.Format("%*d%c: %s", width, int(w.multiplicity), w.letter, w.siteSymmetry);
        return;
    }
}

// Appends to the list without clearing it, so the returned count includes lines that were there
// before.
int CSymmetry::GetSymmetryReport(CStringList& lines) const
{
    CString line;
    line.Format("%d (%s)", code, hermannMauguin);
    lines.AddTail(line);
    line.Format("Centering: %s", CentringName(latticeType));
    lines.AddTail(line);
    lines.AddTail(CString("Symmetry Matrices:"));
    CString text;
    for (int i = 0; i < std::min(operatorCount, int(MaxOperators)); ++i) {
        line.Format("(%d) %s", i + 1, FormatSymmetryOperator(text, operators[i]));
        lines.AddTail(line);
    }
    lines.AddTail(CString("Positions:"));
    for (int i = 0; i < std::min(wyckoffCount, int(MaxWyckoff)); ++i) {
        const WyckoffPosition& w = wyckoff[i];
        line.Format("%d%c %6s %s", int(w.multiplicity), w.letter, w.siteSymmetry,
                    FormatSymmetryOperator(text, w.matrix));
        lines.AddTail(line);
    }
    return int(lines.GetCount());
}

// Picks the axis whose angle alone differs from 90 degrees by more than 0.01: (90, 105, 90) gives
// 2. No such angle, or more than one, gives 0.
int CSymmetry::GuessUniqueAxis(float alpha, float beta, float gamma)
{
    const bool a = std::fabs(alpha - 90.0f) > 0.01f;
    const bool b = std::fabs(beta - 90.0f) > 0.01f;
    const bool c = std::fabs(gamma - 90.0f) > 0.01f;
    if (a && !b && !c)
        return 1;
    if (b && !a && !c)
        return 2;
    if (c && !a && !b)
        return 3;
    return 0;
}

// Storing writes the code and nothing for the number. Loading reads the bare value, so the caller
// must have consumed the tag and the length.
void CSymmetry::SerializeCodeRecord(CArchive& ar, BOOL isNumber)
{
    if (ar.IsStoring()) {
        if (!isNumber)
            ar << CodeTag << LONG(4) << LONG(code);
        return;
    }
    LONG value;
    ar >> value;
    (isNumber ? number : code) = value;
}

void CSymmetry::LoadSymbolRecord(CArchive& ar, BOOL isHall)
{
    (isHall ? hall : hermannMauguin) = ReadCountedText(ar);
}

void CSymmetry::SerializeOperatorsRecord(CArchive& ar)
{
    if (ar.IsStoring()) {
        const int n = std::clamp(operatorCount, 0, int(MaxOperators));
        // Four operators make a length of 196: 192 bytes of floats and 4 for the count.
        ar << OperatorsTag << LONG(48 * n + 4) << LONG(n);
        for (int i = 0; i < n; ++i)
            for (float v : operators[i])
                ar << v;
        return;
    }
    // The integer rotations still belong to the operators before until SetSpaceGroup runs.
    operatorCount = LoadCountedRows(ar, operators, MaxLibraryOperators);
}

void CSymmetry::SerializeCentringRecord(CArchive& ar)
{
    if (ar.IsStoring()) {
        // A code names its centrings; a group no code names keeps its own.
        OrvixRecord record;
        const int n = std::clamp(centringCount, 0, int(MaxCentrings));
        // A lone zero translation is not worth a record either: SetSpaceGroup supplies it when the
        // count is below 1.
        if (n < 2 || (code != 0 && record.Fill(code)))
            return;
        ar << CentringsTag << LONG(12 * n + 4) << LONG(n);
        for (int i = 0; i < n; ++i)
            for (float v : centrings[i])
                ar << v;
        return;
    }
    centringCount = LoadCountedRows(ar, centrings, MaxCentrings);
}

// Untagged, so the order of the fields is the format and has to be the same in both directions.
// The tables travel whole, whatever the counts say.
void CSymmetry::SerializeSnapshot(CArchive& ar)
{
    TransferField(ar, code);
    TransferField(ar, number);
    TransferField(ar, hermannMauguin);
    TransferField(ar, hall);
    TransferField(ar, operators);
    TransferField(ar, centrings);
    // Counts and types travel as their low byte; the byte is sign-extended back so that a
    // lattice type of -1 survives.
    int* bytes[] = {&operatorCount, &centringCount, &latticeType, &uniqueAxis};
    for (int* field : bytes) {
        if (ar.IsStoring()) {
            ar << BYTE(*field);
        } else {
            BYTE b;
            ar >> b;
            *field = int(std::int8_t(b));
        }
    }
    TransferField(ar, operatorFilter);
    TransferField(ar, centringFilter);
    TransferField(ar, wyckoffCount);
    for (WyckoffPosition& w : wyckoff) {
        TransferField(ar, w.multiplicity);
        TransferField(ar, w.letter);
        TransferField(ar, w.siteSymmetry);
        TransferField(ar, w.matrix);
    }
    TransferField(ar, integerCount);
    TransferField(ar, integerRotations);
    // The counts bound later loops over the tables, so they are capped before anyone uses them; a
    // negative one raises the archive exception.
    if (ar.IsLoading()) {
        operatorCount = std::min(CheckedCount(operatorCount), int(MaxLibraryOperators));
        centringCount = std::min(CheckedCount(centringCount), int(MaxCentrings));
        wyckoffCount = std::min(CheckedCount(wyckoffCount), int(MaxWyckoff));
        integerCount = SHORT(std::min(CheckedCount(integerCount), int(MaxLibraryOperators)));
        for (WyckoffPosition& w : wyckoff)
            w.siteSymmetry[sizeof w.siteSymmetry - 1] = 0;
    }
}
