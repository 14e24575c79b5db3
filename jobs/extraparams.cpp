/*
 * Keeps the engine's expert parameters and turns them into an archive record, job script lines and
 * a readable listing. One table drives all of this: each row ties a field to its keyword, default
 * and description, and the methods loop over the rows instead of naming the fields. The table
 * order is the stored order, while scripts and listings use orders of their own built from row
 * indices. Adding or moving a row therefore affects the file format and the index constants below
 * the table.
 */
#include "extraparams.h"

#include "model/base/arguments.h"
#include "model/base/recordfields.h"

#include "platform/core/array.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

IMPLEMENT_SERIAL(CDiff42ExtraParams, CObject, 0)

namespace {

constexpr LONG ExtraParamsTag = 389;
// 4 bytes of version, 376 of values and 216 reserved: 4 + 376 + 216 = 596. The values are 18
// integers of 4 bytes and 38 doubles of 8, so 72 + 304 = 376.
constexpr LONG ExtraParamsLength = 596;
constexpr LONG RecordVersion = 1;
constexpr UINT ReservedBytes = 216;

// One parameter: an int32 or a double field, with its engine keyword, its default and the item
// of the changed-settings listing that describes it ('A'..'D' and the entry's index).
struct Parameter {
    const char* keyword;
    // Exactly one of the two member pointers is set in a row; the null one tells the methods which
    // type the field has.
    LONG CDiff42ExtraParams::*integer;
    double CDiff42ExtraParams::*real;
    double defaultValue;
    char group;
    int item;
};

using P = CDiff42ExtraParams;

// The keyword is the field's own name turned into a string, so renaming a field also changes the
// word written to and read from job scripts.
#define INT_PARAMETER(field, value, group, item)       \
    {                                                  \
#field, &P::field, nullptr, value, group, item \
    }
#define REAL_PARAMETER(field, value, group, item)      \
    {                                                  \
#field, nullptr, &P::field, value, group, item \
    }

// In the order of the stored value block.
const Parameter Parameters[] = {
    INT_PARAMETER(molecules_flexible, 0, 'A', 1),
    REAL_PARAMETER(molecule_stiffness, 400, 'A', 2),
    REAL_PARAMETER(molecule_distortion_weight, 1, 'A', 3),
    REAL_PARAMETER(mol_move_max_0, 3, 'A', 5),
    REAL_PARAMETER(mol_move_max_1, 3, 'A', 6),
    REAL_PARAMETER(mol_move_max_2, 3, 'A', 7),
    REAL_PARAMETER(mol_move_max_3, 0.5, 'A', 8),
    REAL_PARAMETER(mol_rot_max_0, 270, 'A', 10),
    REAL_PARAMETER(mol_rot_max_1, 180, 'A', 11),
    REAL_PARAMETER(mol_rot_max_2, 90, 'A', 12),
    REAL_PARAMETER(mol_rot_max_3, 25, 'A', 13),
    REAL_PARAMETER(mol_part_rot_max, 270, 'A', 15),
    REAL_PARAMETER(mol_move_max_quench, 3, 'A', 16),
    REAL_PARAMETER(mol_rot_max_quench, 90, 'A', 17),
    REAL_PARAMETER(mol_part_rot_max_quench, 90, 'A', 18),
    REAL_PARAMETER(mol_move_max_ref_1, 0.1, 'A', 20),
    REAL_PARAMETER(mol_move_max_ref_2, 0.1, 'A', 21),
    REAL_PARAMETER(mol_rot_max_ref_1, 0.5, 'A', 22),
    REAL_PARAMETER(mol_rot_max_ref_2, 0.5, 'A', 23),
    REAL_PARAMETER(mol_part_rot_max_ref_1, 270, 'A', 24),
    REAL_PARAMETER(mol_part_rot_max_ref_2, 270, 'A', 25),
    REAL_PARAMETER(atom_move_max_0, 1.5, 'B', 1),
    REAL_PARAMETER(atom_move_max_1, 0.9, 'B', 2),
    REAL_PARAMETER(atom_move_max_2, 0.5, 'B', 3),
    REAL_PARAMETER(atom_move_max_3, 0.3, 'B', 4),
    REAL_PARAMETER(at_move_max_ref_1, 2.7, 'B', 6),
    REAL_PARAMETER(at_move_max_ref_2, 0.8, 'B', 7),
    INT_PARAMETER(smooth_rfactors, 0, 'C', 1),
    REAL_PARAMETER(smooth_parameter, 3, 'C', 2),
    INT_PARAMETER(check_peak_positions, 1, 'C', 6),
    REAL_PARAMETER(max_average_peak_dev, 0.05, 'C', 7),
    INT_PARAMETER(peak_triangles, 0, 'C', 9),
    REAL_PARAMETER(step_size, 0.1, 'C', 10),
    REAL_PARAMETER(triangle_base_width, 0.15, 'C', 11),
    INT_PARAMETER(increase_large_2theta_contribution, 0, 'C', 12),
    REAL_PARAMETER(point_of_inflection, 25, 'C', 13),
    REAL_PARAMETER(max_weight, 10, 'C', 14),
    INT_PARAMETER(find_tinit_automatically, 0, 'D', 1),
    INT_PARAMETER(min_start_acc_rate, 75, 'D', 2),
    REAL_PARAMETER(max_start_temperature, 10000, 'D', 3),
    INT_PARAMETER(intermediate_quenches, 0, 'D', 5),
    INT_PARAMETER(min_num_relaxsteps, 10, 'D', 6),
    REAL_PARAMETER(t_ref_phase_1, 0.0001, 'D', 8),
    REAL_PARAMETER(t_ref_phase_2, 0.00001, 'D', 9),
    INT_PARAMETER(min_num_tsteps_0, 10, 'D', 11),
    INT_PARAMETER(min_num_tsteps_1, 10, 'D', 12),
    INT_PARAMETER(min_num_tsteps_2, 10, 'D', 13),
    INT_PARAMETER(min_num_tsteps_3, 10, 'D', 14),
    REAL_PARAMETER(tparam, 0.9, 'D', 17),
    REAL_PARAMETER(tlimit, 0.001, 'D', 18),
    INT_PARAMETER(equilsteps, 300, 'D', 19),
    INT_PARAMETER(merge_reflections_Fhkl, 0, 'C', 16),
    INT_PARAMETER(smooth_Fhkl_comparison, 0, 'C', 18),
    INT_PARAMETER(use_precession_geometry, 0, 'C', 20),
    REAL_PARAMETER(precession_angle_alpha, 0, 'C', 21),
    INT_PARAMETER(allow_molecules_on_special_pos, 1, 'A', 27),
};

#undef INT_PARAMETER
#undef REAL_PARAMETER

constexpr int ParameterCount = int(std::size(Parameters));
// Relies on the placement switch being the last row of the table; a row added after it would take
// over its special treatment.
constexpr int AllowOnSpecialPositions = ParameterCount - 1;
// This index and the next are counted by hand, from 0. A row inserted before either one shifts it,
// and both the script order and the listing would then split the table in the wrong place.
constexpr int FirstDiffractionAddition = 51;  // merge_reflections_Fhkl
constexpr int FirstOptimisation = 37;  // find_tinit_automatically

// The parameters in the order of the field table, which the job script follows: the placement
// switch first, then the value block, with the four diffraction additions before the
// optimisation parameters.
std::vector<int> TableOrder()
{
    // The resulting indices are 55, then 0 to 36, 51 to 54 and 37 to 50, which takes in each of
    // the 56 rows once.
    std::vector<int> order{AllowOnSpecialPositions};
    for (int i = 0; i < FirstOptimisation; ++i)
        order.push_back(i);
    for (int i = FirstDiffractionAddition; i < AllowOnSpecialPositions; ++i)
        order.push_back(i);
    for (int i = FirstOptimisation; i < FirstDiffractionAddition; ++i)
        order.push_back(i);
    return order;
}

double ValueOf(const CDiff42ExtraParams& params, const Parameter& p)
{
    return p.integer ? double(params.*p.integer) : params.*p.real;
}

// The comparison is case-sensitive, unlike the one in ReadSetLine. The result is -1 for an unknown
// keyword.
int FindParameter(const char* keyword)
{
    for (int i = 0; i < ParameterCount; ++i)
        if (std::strcmp(Parameters[i].keyword, keyword) == 0)
            return i;
    return -1;
}

// The description strings of the four groups: their string ids and separators.
struct DescriptionSource {
    UINT id;
    char separator;
};
// The strings of a group are joined into one list, and the item numbers in the parameter table
// count through that list from 0. Changing the number of entries in one string shifts the items of
// the strings after it.
const std::vector<DescriptionSource> DescriptionGroups[] = {
    {{985, '|'}, {991, '|'}, {1158, '|'}},
    {{992, '|'}},
    {{993, '|'}, {1110, ';'}},
    {{994, '|'}, {995, '|'}},
};

std::vector<CString> LoadDescriptionEntries(char group)
{
    std::vector<CString> entries;
    for (const DescriptionSource& source : DescriptionGroups[group - 'A']) {
        CString text;
        text.LoadString(source.id);
        int start = 0;
        // The test includes the end position, so a separator at the very end yields one more,
        // empty entry. Empty entries are kept, since dropping one would shift the item numbers
        // behind it.
        while (start <= text.GetLength()) {
            int end = text.Find(source.separator, start);
            if (end < 0)
                end = text.GetLength();
            CString entry = text.Mid(start, end - start);
            entries.push_back(entry.Trim());
            start = end + 1;
        }
    }
    return entries;
}

// The item's text; an item beginning with "..." continues the heading above it.
CString DescriptionOf(const std::vector<CString>& entries, int item)
{
    if (item < 0 || item >= int(entries.size()))
        return CString();
    // Each entry starts with a two-character mark that is not shown; "$$" marks a heading. With
    // "$$Rotation" above it, an entry whose text after the mark is "...phase 1" becomes "Rotation
    // phase 1". Without a heading above, the continuation stands alone.
    CString text = entries[item].Mid(2);
    if (text.Left(3) != "...")
        return text;
    text = text.Mid(3);
    for (int i = item - 1; i >= 0; --i)
        if (entries[i].Left(2) == "$$")
            return entries[i].Mid(2) + " " + text;
    return text;
}

}  // namespace

CDiff42ExtraParams::CDiff42ExtraParams()
{
    SetDefaults();
}

void CDiff42ExtraParams::SetDefaults()
{
    for (const Parameter& p : Parameters) {
        if (p.integer)
            this->*p.integer = LONG(p.defaultValue);
        else
            this->*p.real = p.defaultValue;
    }
}

void CDiff42ExtraParams::SerializeRecord(CArchive& ar, BOOL wholeObject)
{
    if (!wholeObject) {
        if (ar.IsStoring()) {
            ar << ExtraParamsTag << ExtraParamsLength << RecordVersion;
        } else {
            LONG version;
            ar >> version;
        }
    }
    // The bytes follow the table, not the order of declaration in the class, so rows must not be
    // reordered once records have been stored.
    for (const Parameter& p : Parameters) {
        if (p.integer)
            TransferField(ar, this->*p.integer);
        else
            TransferField(ar, this->*p.real);
    }
    if (wholeObject)
        return;
    // The undo form has returned by now. On load these bytes are read only to reach the end of the
    // record, and their content is dropped.
    BYTE reserved[ReservedBytes] = {};
    if (ar.IsStoring())
        ar.Write(reserved, ReservedBytes);
    else if (ar.Read(reserved, ReservedBytes) != ReservedBytes)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

int CDiff42ExtraParams::WriteSetLines(CStringArray& lines) const
{
    int count = 0;
    CString line;
    for (int index : TableOrder()) {
        const Parameter& p = Parameters[index];
        const double value = ValueOf(*this, p);
        // The placement switch has a default of 1 but is written whenever it is not 0, so a job
        // with nothing but defaults still gives one line, "set(allow_molecules_on_special_pos,1)".
        // Switched off, it writes nothing.
        const bool write = index == AllowOnSpecialPositions ? value != 0 : value != p.defaultValue;
        if (!write)
            continue;
        // Doubles are written with six significant digits, so 0.12345678 goes out as 0.123457 and
        // does not come back exactly through ReadSetLine.
        if (p.integer)
            line.Format("set(%s,%ld)", p.keyword, this->*p.integer);
        else
            line.Format("set(%s,%lg)", p.keyword, this->*p.real);
        lines.Add(line);
        ++count;
    }
    return count;
}

BOOL CDiff42ExtraParams::ReadSetLine(const char* text)
{
    CStringArray arguments;
    if (SplitArgumentList(text, arguments, FALSE) != 2)
        return FALSE;
    CString name = arguments[0];
    // Both sides are lowered because some keywords contain capitals, such as
    // merge_reflections_Fhkl.
    name.MakeLower();
    for (const Parameter& p : Parameters) {
        CString keyword(p.keyword);
        if (keyword.MakeLower() != name)
            continue;
        // Integers are read up to the first character that is not a digit, so "3.7" gives 3. Text
        // that does not start with a number gives 0, and the line still counts as taken.
        if (p.integer)
            this->*p.integer = LONG(std::strtol(arguments[1].GetString(), nullptr, 10));
        else
            this->*p.real = std::strtod(arguments[1].GetString(), nullptr);
        return TRUE;
    }
    return FALSE;
}

int CDiff42ExtraParams::ListChangedSettings(CStringArray& lines, double tempFactor, double tInit) const
{
    std::vector<CString> entries[4];
    for (char group = 'A'; group <= 'D'; ++group)
        entries[group - 'A'] = LoadDescriptionEntries(group);
    int count = 0;
    auto add = [&](char group, int item, bool integer, double value) {
        CString line;
        // An item outside the list gives an empty description, but the line with its value is
        // still added.
        const CString text = DescriptionOf(entries[group - 'A'], item);
        if (integer)
            line.Format("> %s = %ld\r\n", text.GetString(), LONG(value));
        else if (value == -999.0)
            line.Format("> %s = *\r\n", text.GetString());
        else
            line.Format("> %s = %lg\r\n", text.GetString(), value);
        lines.Add(line);
        ++count;
    };
    // Applies the same test as WriteSetLines, so the listing and the script agree on which
    // parameters count as changed.
    auto addChanged = [&](int index) {
        const Parameter& p = Parameters[index];
        const double value = ValueOf(*this, p);
        if (index == AllowOnSpecialPositions ? value != 0 : value != p.defaultValue)
            add(p.group, p.item, p.integer != nullptr, value);
    };
    // The index is used unchecked, so a keyword passed here must be spelled exactly as in the
    // table.
    auto addByKeyword = [&](const char* keyword) { addChanged(FindParameter(keyword)); };

    // Groups A and B in the order of the field table.
    addChanged(AllowOnSpecialPositions);
    // Stops at the first row of group C, index 27; groups A and B must therefore stay together at
    // the start of the table.
    for (int i = 0; i < FirstOptimisation && Parameters[i].group <= 'B'; ++i)
        addChanged(i);
    // Group C: reflection merging and geometry first, then smoothing, B0 and the peak checks.
    if (merge_reflections_Fhkl & 1)
        add('C', 16, true, 1);
    // The two bits are listed as separate items, so a value of 3 gives two lines, each ending in
    // "= 1".
    if (merge_reflections_Fhkl & 2)
        add('C', 17, true, 1);
    for (const char* keyword : {"use_precession_geometry", "precession_angle_alpha", "smooth_rfactors",
                                "smooth_parameter", "smooth_Fhkl_comparison"})
        addByKeyword(keyword);
    if (tempFactor >= 0)
        add('C', 4, false, tempFactor);
    for (const char* keyword :
         {"check_peak_positions", "max_average_peak_dev", "peak_triangles", "step_size", "triangle_base_width",
          "increase_large_2theta_contribution", "point_of_inflection", "max_weight"})
        addByKeyword(keyword);
    // Group D, with the initial annealing parameter in its place.
    for (int i = FirstOptimisation; i < FirstDiffractionAddition; ++i) {
        // Placed before the row with item 17, tparam, whether or not that row is itself listed.
        // The comparison with 0.5 also holds for a value that comes from a float, because 0.5 is
        // exact in both types.
        if (Parameters[i].item == 17 && tInit != 0.5)
            add('D', 16, false, tInit);
        addChanged(i);
    }
    return count;
}
