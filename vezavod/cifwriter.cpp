#include "centrings.h"
#include "ciftext.h"
#include "convertstrings.h"
#include "displacementtensor.h"
#include "elementtable.h"
#include "numerictext.h"
#include "operatortext.h"
#include "settingsymbols.h"
#include "vezavoder.h"

#include "model/base/valuetext.h"
#include "orvix/orvix_record.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The fewest decimals each kind of number is written with; its s.u. may ask for more, and a
// number without one gets as many as read back as itself.
constexpr int LengthDecimals = 4;  // cell edges
constexpr int CellAngleDecimals = 3;
constexpr int VolumeDecimals = 1;
constexpr int CoordinateDecimals = 4;
constexpr int OccupancyDecimals = 2;
constexpr int DisplacementDecimals = 3;
constexpr int BDisplacementDecimals = 1;  // a B is 8 pi^2 times its U
constexpr int DistanceDecimals = 2;
constexpr int AngleDecimals = 1;

// Whether a value reads back as itself without quotes: one word (the blanks that align numbers
// before it) that begins with nothing CIF gives a meaning to and is no reserved word, or the marks
// of an unknown ('?') and an inapplicable ('.') value, which the numbers use.
bool BareWord(std::string value)
{
    value.erase(0, std::min(value.size(), value.find_first_not_of(' ')));
    if (value == "?" || value == ".")
        return true;
    if (value.empty() || std::strchr("_#$'\";[]", value[0]))
        return false;
    if (value.find_first_of(" \t\r\n") != std::string::npos)
        return false;
    std::string lower = value;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* reserved : {"data_", "loop_", "save_", "global_", "stop_"})
        if (lower.starts_with(reserved))
            return false;
    return true;
}

// A value as CIF reads it back whole: in apostrophes, in double quotes when it holds an
// apostrophe, else (a line end or both quotes) as a text field after the name.
std::string Item(const char* name, const char* separator, const std::string& value)
{
    const bool lineEnd = value.find_first_of("\r\n") != std::string::npos;
    if (!lineEnd && value.find('\'') == std::string::npos)
        return std::string(name) + separator + "'" + value + "'\n";
    if (!lineEnd && value.find('"') == std::string::npos)
        return std::string(name) + separator + "\"" + value + "\"\n";
    std::string lines;
    size_t start = 0;
    while (start <= value.size()) {
        size_t end = value.find('\n', start);
        if (end == std::string::npos)
            end = value.size();
        std::string line = value.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A line that begins with ';' would end the field.
        lines += (line.starts_with(";") ? " " : "") + line + "\n";
        start = end + 1;
    }
    while (lines.size() > 1 && lines.ends_with("\n\n"))
        lines.pop_back();
    return std::string(name) + "\n;\n" + lines + ";\n";
}

// A one-line value of a loop row as CIF reads it back whole: bare where it can be, else quoted;
// "." for none.
std::string LoopValue(const std::string& value)
{
    if (value.empty())
        return ".";
    if (BareWord(value))
        return value;
    return value.find('\'') == std::string::npos ? "'" + value + "'" : "\"" + value + "\"";
}

// The text of a fixed field, up to its first zero byte.
template <size_t N>
std::string FieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

// One label per site, as the loops that name sites need: the site's label without blanks (a
// label too long for the site record is kept whole beside it), or its element and number when it
// has none; a label that an earlier site already has (readers compare labels without case) is
// followed by "_2", "_3", ..., the first such name that no site has.
std::vector<std::string> SiteLabels(const CArray<tagPARM>& parms, const CArray<tagTEXTCHUNK>& longLabels)
{
    std::vector<std::string> labels(size_t(parms.GetSize()));
    for (INT_PTR i = 0; i < longLabels.GetSize(); ++i)
        if (longLabels[i].parm >= 0 && longLabels[i].parm < parms.GetSize())
            labels[size_t(longLabels[i].parm)] = longLabels[i].text.GetString();
    for (INT_PTR i = 0; i < parms.GetSize(); ++i) {
        const tagPARM& parm = parms[i];
        std::string& label = labels[size_t(i)];
        label = RemoveBlanks(label.empty() ? FieldText(parm.label).c_str() : label.c_str());
        if (label.empty()) {
            char symbol[3];
            label = std::string(ElementSymbolOf(symbol, parm.element)) + std::to_string(i + 1);
        }
    }
    std::set<std::string> given;
    for (const std::string& label : labels)
        given.insert(UpperCase(label));
    std::set<std::string> taken;
    std::map<std::string, int> nextNumber;
    for (std::string& label : labels) {
        if (taken.insert(UpperCase(label)).second)
            continue;
        int& n = nextNumber.try_emplace(UpperCase(label), 2).first->second;
        std::string renamed;
        do
            renamed = label + "_" + std::to_string(n++);
        while (given.count(UpperCase(renamed)) || taken.count(UpperCase(renamed)));
        taken.insert(UpperCase(renamed));
        label = renamed;
    }
    return labels;
}

// A text field of the encoded text.
std::string TextField(const char* name, const CString& text)
{
    return Item(name, "", EncodeCifText(std::string(text.GetString())) + "\n");
}

std::string Fixed(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%5.3f", double(value));
    return text;
}

}  // namespace

int CVezavoder::WriteCif()
{
    std::string out;
    const auto line = [&out](const char* name, const std::string& value) {
        if (!BareWord(value)) {
            out += Item(name, "\t", value);
            return;
        }
        out += name;
        out += '\t';
        out += value;
        out += '\n';
    };

    // Block name.
    std::string name(m_szRefCode, strnlen(m_szRefCode, sizeof m_szRefCode));
    for (const CString* text : {&m_strTitle, &m_strPublTitle, &m_strNameCommon, &m_strFormulaStructural})
        if (name.empty())
            name = std::string(text->GetString()).substr(0, 75);
    if (name.empty())
        name = "XXXX";
    for (char& c : name)
        if (std::isspace(static_cast<unsigned char>(c)))
            c = '_';
    out += "data_" + name + "\n";

    if (m_strCreationMethod.IsEmpty())
        out += ConvertString(11);
    else
        out += Item("_audit_creation_method", " ", m_strCreationMethod.GetString());
    char date[32];
    if (m_dateCreated.year != 0) {
        std::snprintf(date, sizeof date, "%4.4d-%2.2d-%2.2d", m_dateCreated.year, m_dateCreated.month,
                      m_dateCreated.day);
        line("_audit_creation_date", date);
    }
    if (m_dateUpdated.year != 0) {
        std::snprintf(date, sizeof date, "%4.4d-%2.2d-%2.2d", m_dateUpdated.year, m_dateUpdated.month,
                      m_dateUpdated.day);
        line("_audit_update_record", date);
    }
    const char* databases[] = {"_database_code_ICSD", "_database_code_MDF", "_database_code_CSD"};
    if (m_nDatabase >= 1 && m_nDatabase <= 3 && m_szRefCode[0])
        line(databases[m_nDatabase - 1], std::string(m_szRefCode, strnlen(m_szRefCode, sizeof m_szRefCode)));
    if (!m_strCasCode.IsEmpty())
        line("_database_code_CAS", m_strCasCode.GetString());
    const struct {
        const char* name;
        const char* field;
    } journal[] = {{"_journal_coden_ASTM", m_szCoden},
                   {"_journal_year", m_szYear},
                   {"_journal_volume", m_szVolume},
                   {"_journal_page_first", m_szFirstPage},
                   {"_journal_page_last", m_szLastPage}};
    for (const auto& field : journal)
        if (field.field[0])
            line(field.name, std::string(field.field, strnlen(field.field, JournalFieldSize)));

    const std::string authors = m_strAuthors.GetString();
    if (authors.find(';') != std::string::npos) {
        out += "loop_\n_publ_author_name\n";
        size_t start = 0;
        while (start <= authors.size()) {
            size_t end = authors.find(';', start);
            if (end == std::string::npos)
                end = authors.size();
            out += Item("", "", FormatAuthorName(authors.substr(start, end - start).c_str()));
            start = end + 1;
        }
        out += "\n";
    } else if (!authors.empty()) {
        out += Item("_publ_author_name", "\t", FormatAuthorName(authors.c_str()));
    }

    if (!m_strPublTitle.IsEmpty())
        out += TextField("_publ_section_title", m_strPublTitle);
    if (!m_strPublComment.IsEmpty())
        out += TextField("_publ_section_comment", m_strPublComment);
    const struct {
        const char* name;
        const CString* text;
    } formulas[] = {{"_chemical_formula_sum", &m_strFormulaSum},
                    {"_chemical_formula_structural", &m_strFormulaStructural},
                    {"_chemical_formula_analytical", &m_strFormulaAnalytical}};
    for (const auto& formula : formulas) {
        if (formula.text->IsEmpty())
            continue;
        if (formula.text->GetLength() > 40)
            out += TextField(formula.name, *formula.text);
        else
            out += Item(formula.name, "\t", EncodeCifText(formula.text->GetString()));
    }
    const struct {
        const char* name;
        const CString* text;
    } names[] = {{"_chemical_name_common", &m_strNameCommon},
                 {"_chemical_name_systematic", &m_strNameSystematic},
                 {"_chemical_name_structure_type", &m_strStructureType},
                 {"_chemical_name_mineral", &m_strMineralName},
                 {"_chemical_compound_source", &m_strCompoundSource}};
    for (const auto& text : names)
        if (!text.text->IsEmpty())
            out += TextField(text.name, *text.text);

    const struct {
        const char* name;
        float value;
    } numbers[] = {{"_chemical_formula_weight", m_crystalData.formulaWeight},
                   {"_chemical_formula_weight_meas", m_crystalData.measuredFormulaWeight},
                   {"_chemical_melting_point", m_crystalData.meltingPoint},
                   {"_refine_ls_R_factor_all", m_crystalData.rAll},
                   {"_refine_ls_R_factor_obs", m_crystalData.rObserved}};
    for (const auto& number : numbers)
        if (number.value != Unset)
            line(number.name, Fixed(number.value));

    const char* cellNames[] = {"_cell_length_a",    "_cell_length_b",   "_cell_length_c",
                               "_cell_angle_alpha", "_cell_angle_beta", "_cell_angle_gamma"};
    for (int k = 0; k < 6; ++k)
        if (m_cell[k] != Unset)
            line(cellNames[k], FormatValueSu(m_cell[k], m_cell[6 + k], k < 3 ? LengthDecimals : CellAngleDecimals));
    if (m_crystalData.volume != Unset)
        line("_cell_volume", FormatValueSu(m_crystalData.volume, m_crystalData.volumeEsd, VolumeDecimals));
    if (m_crystalData.Z > 0)
        line("_cell_formula_units_Z", std::to_string(m_crystalData.Z));
    if (m_crystalData.measuredDensity != Unset)
        line("_exptl_crystal_density_meas", Fixed(m_crystalData.measuredDensity));

    OrvixRecord record;
    if (record.Fill(m_nSpaceGroupCode) && record.Code() == m_nSpaceGroupCode) {
        m_nSpaceGroupNumber = record.Number() != -1 ? record.Number() : record.EquivalentNumber();
        // A symbol that readers take for this setting, or none: the Hall symbol and the operators
        // below name it whatever a symbol would.
        m_strHmSymbol = CifSettingSymbol(m_nSpaceGroupCode, m_cell).c_str();
        if (!record.HallSymbol().empty())
            m_strHallSymbol = record.HallSymbol().c_str();
        // A record with a code stores no operators: the code's own are listed, in the numbering
        // the symmetry codes of the geometry lists use.
        if (m_nOperators == 0) {
            m_nOperators = std::min(record.OperatorCount(), int(MaxOperators));
            for (int o = 0; o < m_nOperators; ++o) {
                const OrvixRecord::Matrix op = record.Operator(o);
                std::copy(op.begin(), op.end(), m_aOperators[o]);
            }
            m_nCentrings = CentringTranslations(record.LatticeType(), m_aCentrings);
        }
        // A record with a code stores its operators without the centrings the code implies.
        if (m_nCentrings == 0)
            m_nCentrings = CentringTranslations(record.LatticeType(), m_aCentrings);
    }
    if (m_nSpaceGroupNumber > 0)
        line("_symmetry_int_tables_number", std::to_string(m_nSpaceGroupNumber));
    if (!m_strHmSymbol.IsEmpty())
        out += Item("_symmetry_space_group_name_H-M", "\t", m_strHmSymbol.GetString());
    if (!m_strHallSymbol.IsEmpty())
        out += Item("_symmetry_space_group_name_Hall", "\t", m_strHallSymbol.GetString());

    // The whole lattice translations taken off each written operator row (a centring added may
    // carry a translation to 1 or beyond, which is no triplet other readers take); the geometry
    // codes that name the row get them back.
    std::vector<std::array<int, 3>> rowShifts;
    if (m_nOperators > 0) {
        out += "\nloop_\n_symmetry_equiv_pos_site_id\n_symmetry_equiv_pos_as_xyz\n";
        const int centrings = std::max(m_nCentrings, 1);
        for (int c = 0; c < centrings; ++c)
            for (int i = 0; i < m_nOperators && i < MaxOperators; ++i) {
                float op[12];
                std::memcpy(op, m_aOperators[i], sizeof op);
                std::array<int, 3> shift{};
                for (int r = 0; r < 3; ++r) {
                    if (c > 0)
                        op[4 * r + 3] += m_aCentrings[c][r];
                    const float t = op[4 * r + 3];
                    shift[size_t(r)] = int(std::trunc(t + (t > 0 ? 1e-4f : -1e-4f)));
                    op[4 * r + 3] = t - float(shift[size_t(r)]);
                }
                rowShifts.push_back(shift);
                CString text;
                FormatOperatorText(text, op, 1);
                out += std::to_string(m_nOperators * c + i + 1) + " " + StripWhiteSpace(text) + "\n";
            }
    }

    if (!m_aAtomTypes.IsEmpty()) {
        out += "\nloop_\n_atom_type_symbol\n_atom_type_oxidation_number\n_atom_type_radius_bond\n";
        for (INT_PTR i = 0; i < m_aAtomTypes.GetSize(); ++i) {
            const tagATOMTYPE& type = m_aAtomTypes[i];
            out += FormatTypeSymbol(type.Element, type.Charge) + "\t" +
                   (type.Charge != Unset ? Fixed(type.Charge) : "?") + "\t" +
                   (type.EffectiveRadius != Unset ? Fixed(type.EffectiveRadius) : "?") + "\n";
        }
        out += "\n";
    }

    const std::vector<std::string> labels = SiteLabels(m_aParms, m_aLongLabels);
    const auto siteLabel = [&labels](LONG index) {
        return index >= 0 && size_t(index) < labels.size() ? labels[size_t(index)] : std::string("?");
    };
    // The first disorder record of each site, where the structure has any.
    std::vector<const tagDISORDER*> disorders(size_t(m_aParms.GetSize()));
    for (INT_PTR i = 0; i < m_aDisorders.GetSize(); ++i) {
        const tagDISORDER& disorder = m_aDisorders[i];
        if (disorder.parm >= 0 && disorder.parm < m_aParms.GetSize() && !disorders[size_t(disorder.parm)])
            disorders[size_t(disorder.parm)] = &disorder;
    }
    const bool disordered = std::any_of(disorders.begin(), disorders.end(), [](const auto* d) { return d; });
    // An anisotropic site without its equivalent value gets it from its tensor (a U(eq) from U
    // values, a B(eq) from B values), so that the iso_or_equiv column says it.
    std::vector<float> equivalent(size_t(m_aParms.GetSize()), Unset);
    for (INT_PTR i = 0; i < m_aTherms.GetSize(); ++i) {
        const tagTHERM& therm = m_aTherms[i];
        if (therm.parm < 0 || therm.parm >= m_aParms.GetSize())
            continue;
        const BYTE kind = m_aParms[therm.parm].displacementKind;
        if ((kind == 1 || kind == 2) &&
            std::none_of(std::begin(therm.values), std::end(therm.values), [](float u) { return u == Unset; }))
            equivalent[size_t(therm.parm)] = EquivalentU(therm.values, m_cell);
    }
    // Every reader takes _atom_site_U_iso_or_equiv for a U: where a site has B values, its B stands
    // in a column of its own and its U beside it, and a U site gives its B too. A reader takes the
    // column it knows; ours the one of the site's kind.
    const bool bColumn = std::any_of(m_aParms.GetData(), m_aParms.GetData() + m_aParms.GetSize(), HasBValues);
    if (!m_aParms.IsEmpty()) {
        out +=
            "\nloop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
            "_atom_site_fract_z\n_atom_site_occupancy\n_atom_site_symmetry_multiplicity\n"
            "_atom_site_Wyckoff_symbol\n_atom_site_attached_hydrogens\n_atom_site_calc_flag\n"
            "_atom_site_thermal_displace_type\n_atom_site_u_iso_or_equiv\n";
        if (bColumn)
            out += "_atom_site_B_iso_or_equiv\n";
        if (disordered)
            out += "_atom_site_disorder_assembly\n_atom_site_disorder_group\n";
        const char* kinds[] = {"?", "Uani", "Bani", "?", "Uiso", "Biso"};
        for (INT_PTR i = 0; i < m_aParms.GetSize(); ++i) {
            const tagPARM& parm = m_aParms[i];
            const bool letter = std::isalpha(static_cast<unsigned char>(parm.wyckoff)) || parm.wyckoff == '@';
            const bool derived = parm.isotropic == Unset;
            const float value = derived ? equivalent[size_t(i)] : parm.isotropic;
            const float su = derived ? Unset : parm.isotropicEsd;
            const auto scaled = [](float number, double factor) {
                return number == Unset ? Unset : float(number * factor);
            };
            const bool b = HasBValues(parm);
            std::string isotropic = b ? FormatValueSu(scaled(value, BToU), scaled(su, BToU), DisplacementDecimals)
                                      : FormatValueSu(value, su, DisplacementDecimals);
            if (bColumn) {
                const bool u = parm.displacementKind == 1 || parm.displacementKind == 4;
                isotropic += " " + (b   ? FormatValueSu(value, su, BDisplacementDecimals)
                                    : u ? FormatValueSu(scaled(value, UToB), scaled(su, UToB), BDisplacementDecimals)
                                        : std::string("?"));
            }
            out += siteLabel(LONG(i)) + " " + FormatTypeSymbol(parm.element, parm.charge) + " " +
                   FormatValueSu(parm.x, parm.sx, CoordinateDecimals) + " " +
                   FormatValueSu(parm.y, parm.sy, CoordinateDecimals) + " " +
                   FormatValueSu(parm.z, parm.sz, CoordinateDecimals) + " " +
                   FormatValueSu(parm.occupancy, parm.occupancyEsd, OccupancyDecimals) + " " +
                   (parm.multiplicity == 0 || parm.multiplicity > 192 ? std::string("?")
                                                                      : std::to_string(parm.multiplicity)) +
                   " " + (letter ? std::string(1, parm.wyckoff) : std::string("?")) + " " +
                   (parm.hydrogens < 1 ? std::string("?") : std::to_string(parm.hydrogens)) + " " +
                   (parm.flags == 1   ? "calc"
                    : parm.flags == 2 ? "dum"
                                      : "d") +
                   " " + (parm.displacementKind <= 5 ? kinds[parm.displacementKind] : "?") + " " + isotropic;
            if (disordered) {
                const tagDISORDER* disorder = disorders[size_t(i)];
                out += " " + LoopValue(disorder ? FieldText(disorder->assembly) : "") + " " +
                       LoopValue(disorder ? FieldText(disorder->group) : "");
            }
            out += "\n";
        }
        out += "\n";
    }

    // Displacement: U values, then B values under their own names.
    for (const char* kind : {"U", "B"}) {
        std::string rows;
        for (INT_PTR i = 0; i < m_aTherms.GetSize(); ++i) {
            const tagTHERM& therm = m_aTherms[i];
            if (therm.parm < 0 || therm.parm >= m_aParms.GetSize() || therm.values[0] == Unset)
                continue;
            const bool b = m_aParms[therm.parm].displacementKind == 2;
            if (b != (kind[0] == 'B'))
                continue;
            rows += siteLabel(therm.parm);
            for (int k = 0; k < 6; ++k)
                rows += " " + FormatValueSu(therm.values[k], therm.esds[k], DisplacementDecimals);
            rows += "\n";
        }
        if (rows.empty())
            continue;
        out += "\nloop_\n_atom_site_aniso_label\n";
        for (const char* index : {"11", "22", "33", "12", "13", "23"})
            out += std::string("_atom_site_aniso_") + kind + "_" + index + "\n";
        out += rows;
    }

    const auto codeText = [this, &siteLabel, &rowShifts](const SymmetryCode& code, bool label) {
        if (label)
            return siteLabel(code.parmIndex);
        SymmetryCode written = code;
        const size_t row = size_t(m_nOperators * code.Centring() + code.Operator());
        if (row < rowShifts.size())
            for (int r = 0; r < 3; ++r)
                written.translation[r] = static_cast<signed char>(written.translation[r] + rowShifts[row][size_t(r)]);
        return FormatSiteSymmetry(written, m_nOperators);
    };
    for (const char* kind : {"contact", "bond"}) {
        std::string rows;
        for (INT_PTR i = 0; i < m_aDistances.GetSize(); ++i) {
            const tagGEOMDIST& d = m_aDistances[i];
            if ((d.bond != 0) != (kind[0] == 'b'))
                continue;
            rows += codeText(d.codes[0], true) + " " + codeText(d.codes[1], true) + " " + codeText(d.codes[0], false) +
                    " " + codeText(d.codes[1], false) + " " + FormatValueSu(d.distance, d.esd, DistanceDecimals) + " " +
                    (d.publish ? "yes" : "no") + "\n";
        }
        if (rows.empty())
            continue;
        out += "\nloop_\n";
        for (const char* column :
             {"atom_site_label_1", "atom_site_label_2", "site_symmetry_1", "site_symmetry_2", "distance", "publ_flag"})
            out += std::string("_geom_") + kind + "_" + column + "\n";
        out += rows;
    }
    // A geometry loop: its names, then per record the labels and codes of its sites, its values
    // and the publish flag.
    const auto geometryLoop = [&out, &codeText](const auto& list, const char* names, const auto& values) {
        if (list.IsEmpty())
            return;
        out += names;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            for (bool label : {true, false})
                for (const SymmetryCode& code : list[i].codes)
                    out += codeText(code, label) + " ";
            out += values(list[i]) + (list[i].publish ? "yes" : "no") + "\n";
        }
    };
    geometryLoop(
        m_aAngles,
        "\nloop_\n_geom_angle_atom_site_label_1\n_geom_angle_atom_site_label_2\n_geom_angle_atom_site_label_3\n"
        "_geom_angle_site_symmetry_1\n_geom_angle_site_symmetry_2\n_geom_angle_site_symmetry_3\n"
        "_geom_angle\n_geom_angle_publ_flag\n",
        [](const tagGEOMANGLE& a) { return FormatValueSu(a.angle, a.esd, AngleDecimals) + " "; });
    geometryLoop(m_aTorsions,
                 "\nloop_\n_geom_torsion_atom_site_label_1\n_geom_torsion_atom_site_label_2\n"
                 "_geom_torsion_atom_site_label_3\n_geom_torsion_atom_site_label_4\n_geom_torsion_site_symmetry_1\n"
                 "_geom_torsion_site_symmetry_2\n_geom_torsion_site_symmetry_3\n_geom_torsion_site_symmetry_4\n"
                 "_geom_torsion\n_geom_torsion_publ_flag\n",
                 [](const tagGEOMTORSION& t) { return FormatValueSu(t.angle, t.esd, AngleDecimals) + " "; });
    geometryLoop(
        m_aHBonds,
        "\nloop_\n_geom_hbond_atom_site_label_D\n_geom_hbond_atom_site_label_H\n_geom_hbond_atom_site_label_A\n"
        "_geom_hbond_site_symmetry_D\n_geom_hbond_site_symmetry_H\n_geom_hbond_site_symmetry_A\n"
        "_geom_hbond_distance_DH\n_geom_hbond_distance_HA\n_geom_hbond_distance_DA\n"
        "_geom_hbond_angle_DHA\n_geom_hbond_publ_flag\n",
        [](const tagGEOMHBOND& h) {
            std::string text;
            for (int k = 0; k < 4; ++k)
                text +=
                    FormatValueSu(h.values[2 * k], h.values[2 * k + 1], k < 3 ? DistanceDecimals : AngleDecimals) + " ";
            return text;
        });
    m_fileOut.WriteString(out.c_str());
    return 1;
}
