/*
 * Fills the converter's structure from one CIF data block. ReadCif takes the block's name from its
 * first piece, hands the text to a lexer and lets a CifBlockReader go through the items; names
 * become numbers by table look-up, and one large switch stores each value. Records such as sites,
 * distances or displacements are opened by one column and filled by the following ones through
 * indices kept in the reader. What needs the whole block, such as centring, late label matches, B
 * and U values and geometry without a site, waits for a closing pass whose steps depend on their
 * order.
 */
#include "ciflexer.h"
#include "ciftext.h"
#include "convert.h"
#include "convertstrings.h"
#include "displacementtensor.h"
#include "numerictext.h"
#include "operatortext.h"
#include "removeentries.h"
#include "spacegroupcode.h"
#include "textfields.h"
#include "vezavoder.h"

#include "model/base/checkednumber.h"

#include "platform/ui/messagebox.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <strings.h>
#include <unordered_map>
#include <vector>

namespace {

// The data names the reader knows, in the order of their handling numbers.
constexpr std::array<std::string_view, 132> CifDataNames = {"_audit_creation_date",
                                                            "_audit_update_record",
                                                            "_database_code_icsd",
                                                            "_database_code_csd",
                                                            "_database_code_mdf",
                                                            "_database_code_cas",
                                                            "_journal_coden_astm",
                                                            "_journal_year",
                                                            "_journal_volume",
                                                            "_journal_page_first",
                                                            "_journal_page_last",
                                                            "_publ_author_name",
                                                            "_publ_section_title",
                                                            "_publ_section_comment",
                                                            "_chemical_formula_sum",
                                                            "_chemical_formula_structural",
                                                            "_chemical_formula_analytical",
                                                            "_chemical_name_common",
                                                            "_chemical_name_systematic",
                                                            "_chemical_name_structure_type",
                                                            "_chemical_name_mineral",
                                                            "_chemical_compound_source",
                                                            "_chemical_formula_weight",
                                                            "_chemical_formula_weight_meas",
                                                            "_chemical_melting_point",
                                                            "_refine_ls_r_factor_all",
                                                            "_refine_ls_r_factor_obs",
                                                            "_cell_length_a",
                                                            "_cell_length_b",
                                                            "_cell_length_c",
                                                            "_cell_angle_alpha",
                                                            "_cell_angle_beta",
                                                            "_cell_angle_gamma",
                                                            "_cell_volume",
                                                            "_cell_formula_units_Z",
                                                            "_exptl_crystal_density_meas",
                                                            "_symmetry_int_tables_number",
                                                            "_symmetry_space_group_name_H-M",
                                                            "_symmetry_space_group_name_Hall",
                                                            "_symmetry_equiv_pos_as_xyz",
                                                            "_atom_type_symbol",
                                                            "_atom_type_oxidation_number",
                                                            "_atom_type_number_in_cell",
                                                            "_atom_type_radius_bond",
                                                            "_atom_site_label",
                                                            "_atom_site_type_symbol",
                                                            "_atom_site_fract_x",
                                                            "_atom_site_fract_y",
                                                            "_atom_site_fract_z",
                                                            "_atom_site_cartn_x",
                                                            "_atom_site_cartn_y",
                                                            "_atom_site_cartn_z",
                                                            "_atom_site_occupancy",
                                                            "_atom_site_symmetry_multiplicity",
                                                            "_atom_site_Wyckoff_symbol",
                                                            "_atom_site_attached_hydrogens",
                                                            "_atom_site_calc_flag",
                                                            "_atom_site_thermal_displace_type",
                                                            "_atom_site_u_iso_or_equiv",
                                                            "_atom_site_aniso_label",
                                                            "_atom_site_aniso_U_11",
                                                            "_atom_site_aniso_U_22",
                                                            "_atom_site_aniso_U_33",
                                                            "_atom_site_aniso_U_12",
                                                            "_atom_site_aniso_U_13",
                                                            "_atom_site_aniso_U_23",
                                                            "_symmetry_cell_setting",
                                                            "_atom_site_aniso_B_11",
                                                            "_atom_site_aniso_B_22",
                                                            "_atom_site_aniso_B_33",
                                                            "_atom_site_aniso_B_12",
                                                            "_atom_site_aniso_B_13",
                                                            "_atom_site_aniso_B_23",
                                                            "_audit_creation_method",
                                                            "_geom_contact_atom_site_label_1",
                                                            "_geom_contact_atom_site_label_2",
                                                            "_geom_contact_site_symmetry_1",
                                                            "_geom_contact_site_symmetry_2",
                                                            "_geom_contact_distance",
                                                            "_geom_contact_publ_flag",
                                                            "_geom_bond_atom_site_label_1",
                                                            "_geom_bond_atom_site_label_2",
                                                            "_geom_bond_site_symmetry_1",
                                                            "_geom_bond_site_symmetry_2",
                                                            "_geom_bond_distance",
                                                            "_geom_bond_publ_flag",
                                                            "_geom_angle_atom_site_label_1",
                                                            "_geom_angle_atom_site_label_2",
                                                            "_geom_angle_atom_site_label_3",
                                                            "_geom_angle_site_symmetry_1",
                                                            "_geom_angle_site_symmetry_2",
                                                            "_geom_angle_site_symmetry_3",
                                                            "_geom_angle",
                                                            "_geom_angle_publ_flag",
                                                            "_geom_torsion_atom_site_label_1",
                                                            "_geom_torsion_atom_site_label_2",
                                                            "_geom_torsion_atom_site_label_3",
                                                            "_geom_torsion_atom_site_label_4",
                                                            "_geom_torsion_site_symmetry_1",
                                                            "_geom_torsion_site_symmetry_2",
                                                            "_geom_torsion_site_symmetry_3",
                                                            "_geom_torsion_site_symmetry_4",
                                                            "_geom_torsion",
                                                            "_geom_torsion_publ_flag",
                                                            "_atom_site_adp_type",
                                                            "_geom_hbond_atom_site_label_D",
                                                            "_geom_hbond_atom_site_label_H",
                                                            "_geom_hbond_atom_site_label_A",
                                                            "_geom_hbond_site_symmetry_D",
                                                            "_geom_hbond_site_symmetry_H",
                                                            "_geom_hbond_site_symmetry_A",
                                                            "_geom_hbond_distance_DH",
                                                            "_geom_hbond_distance_HA",
                                                            "_geom_hbond_distance_DA",
                                                            "_geom_hbond_angle_DHA",
                                                            "_geom_hbond_publ_flag",
                                                            "_symmetry_equiv_pos_site_id",
                                                            "_space_group_symop_id",
                                                            "_space_group_symop_operation_xyz",
                                                            "_cod_database_code",
                                                            "_cod_depositor_comments",
                                                            "_[local]_cod_depositor_comments",
                                                            "_atom_site_disorder_assembly",
                                                            "_atom_site_disorder_group",
                                                            "_journal_name_full",
                                                            "_atom_site_description",
                                                            "_atom_site_calc_attached_atom",
                                                            "_space_group_crystal_system",
                                                            "_space_group_IT_number",
                                                            "_space_group_name_H-M_alt",
                                                            "_space_group_name_Hall",
                                                            "_atom_site_B_iso_or_equiv"};

// Folds A to Z only and does not ask the locale, so data names compare alike wherever the program
// runs, and the function can also be used at compile time.
constexpr char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The lengths are compared first, so a name that only begins like another, such as _geom_angle and
// _geom_angle_publ_flag, is not taken for it.
constexpr bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// The handling number of a data name; -1 for a name the reader does not know.
constexpr int DataNameIndex(std::string_view name)
{
    for (size_t i = 0; i < CifDataNames.size(); ++i)
        if (SameName(CifDataNames[i], name))
            return int(i);
    return -1;
}

// A handling number as a case label, checked when compiled.
consteval int N(std::string_view name)
{
    const int index = DataNameIndex(name);
    // Reaching a throw makes the constant evaluation fail, so a misspelt name in a case label
    // stops the build instead of quietly becoming -1.
    if (index < 0)
        throw "unknown data name";
    return index;
}

// DataNameIndex for the names read from a file: one hash look-up instead of a table scan.
int LookupDataName(const std::string& name)
{
    // Built on the first call and shared by the later ones. The table holds names in mixed case,
    // such as _cell_formula_units_Z, so its keys are folded to lower case, just as the name is
    // before the look-up.
    static const std::unordered_map<std::string, int> indices = [] {
        std::unordered_map<std::string, int> map;
        for (size_t i = 0; i < CifDataNames.size(); ++i) {
            std::string lower(CifDataNames[i]);
            for (char& c : lower)
                c = Lower(c);
            map.emplace(lower, int(i));
        }
        return map;
    }();
    std::string lower = name;
    for (char& c : lower)
        c = Lower(c);
    const auto found = indices.find(lower);
    return found == indices.end() ? -1 : found->second;
}

// An operator as the file lists it: three rows of four numbers, with row r's rotation part in
// elements 4r to 4r + 2 and its translation in 4r + 3. The id is the file's own number for the
// operator, or 0 where none was given.
struct FileOperator {
    float matrix[12];
    int id;
};

// One data block into the converter's structure.
class CifBlockReader {
public:
    // The reader writes straight into the converter's lists, so the converter must outlive it. Its
    // own side lists count records from 0, which only fits when the converter's lists are empty at
    // the start.
    CifBlockReader(CVezavoder& v, int index) : m_v(v), m_index(index) {}

    void Read(CifLexer& lexer, const std::string& blockName);
    // Whether the block lists its atoms only as the macromolecular form does, which is not read.
    bool IsMacromolecular() const { return m_macromolecularSites && m_v.m_aParms.IsEmpty(); }

private:
    // The handling number of a data name read, noting the macromolecular form's site names.
    int ColumnOf(const std::string& name);
    void Process(int name, std::string& value, bool inLoop, int column);
    void StartSite();
    // Room at once for the rows of the loop ahead in the lists they fill, for the loops that
    // grow large: the sites and their displacements. The rows are counted as the loop's lines.
    void ReserveRows(const CifLexer& lexer, const std::vector<int>& columns, bool sitesLoop);
    void SetLabel(const std::string& value);
    void SetTypeSymbol(const std::string& value);
    void SetText(CString& field, std::string value);
    void SetCoordinate(const std::string& value, float& coordinate, float& su);
    // The site of a label (whole, without regard to case); -1 when none has it.
    LONG SiteOfLabel(const std::string& label) const;
    void SetSiteSymmetry(SymmetryCode& code, const std::string& value);
    void AddOperator(const std::string& value);
    void SetOperatorId(const std::string& value, bool inLoop, int column);
    void SetAniso(int k, const std::string& value, BYTE kind);
    void Finish();
    void CompleteCell();
    void FindCentring();
    void TieAnisoRecords();
    void SetIsotropicKinds();
    void DropUnmatchedGeometry();

    CVezavoder& m_v;
    // Counted from 0; the messages show it plus one.
    int m_index;
    std::string m_blockName;

    // The record of the current site, or null before the first one. The pointer holds only until
    // the next Add to the list, which may move the records, so Process fetches it anew for each
    // value.
    tagPARM* Site() { return m_site < 0 ? nullptr : &m_v.m_aParms[m_site]; }
    // An index rather than a pointer, because the list grows while it is being read. The same goes
    // for the other record indices below; -1 means that no record has been opened yet.
    INT_PTR m_site = -1;
    // The current site's entry in the disorder list. It stays at -1 for a site without disorder
    // values, which then takes up no entry.
    INT_PTR m_disorder = -1;
    // What the site's type symbol gave, which its label, in whichever column, does not replace.
    bool m_siteTyped = false;
    // Kept apart from m_siteTyped, since a type symbol can name an element without stating a
    // charge, and the label may then still supply one.
    bool m_siteCharged = false;
    // The atom type opened last, which takes the oxidation number and the radius of its row.
    INT_PTR m_type = -1;
    INT_PTR m_therm = -1;
    // Shared by bonds and contacts, which stand together in one list of distances.
    INT_PTR m_distance = -1;
    INT_PTR m_angle = -1;
    INT_PTR m_torsion = -1;
    INT_PTR m_hbond = -1;
    // Tells where the connection made together with a distance stands: link is an index into the
    // bond list when bond is true, and into the contact list otherwise.
    struct DistanceLink {
        bool bond;
        INT_PTR link;
    };
    // Runs in step with the converter's distances: entry i belongs to distance i.
    std::vector<DistanceLink> m_distanceLinks;
    std::vector<std::string> m_typeSymbols;
    // From the upper-case type symbol to the index in the converter's atom types, so that a site
    // can take over the data of a listed type.
    std::unordered_map<std::string, INT_PTR> m_typeOfSymbol;
    // The label of each displacement record, in step with that list. It is needed again for
    // records whose site had not been read when they were opened.
    std::vector<std::string> m_thermLabels;
    // From the upper-case label to the site's index; where a label occurs twice, the first site
    // keeps it.
    std::unordered_map<std::string, LONG> m_siteOfLabel;
    std::vector<FileOperator> m_operators;
    // The ids of m_operators once more, in the same order, because the parser of site symmetries
    // takes a plain array of ids.
    std::vector<int> m_operatorIds;
    // An id read before its operator, waiting for AddOperator to use it.
    int m_currentId = 0;
    // 1 triclinic, 2 monoclinic, 3 orthorhombic, 4 tetragonal, 5 trigonal, 6 hexagonal, 7 cubic;
    // -1 while the block has not stated one. CompleteCell draws on it.
    int m_crystalSystem = -1;
    // The kind of the anisotropic value read last, 1 for U and 2 for B. TieAnisoRecords passes it
    // on to sites that are matched late.
    BYTE m_anisoKind = 0;
    // The values of the B column by site, which Finish sets as the sites' kinds ask.
    struct IsotropicB {
        float value, su;
    };
    std::unordered_map<INT_PTR, IsotropicB> m_isotropicB;
    bool m_macromolecularSites = false;
};

// A name of the macromolecular form, such as _atom_site.Cartn_x, is not in the table and gives -1,
// so its values are read past. The flag alone does not reject the block: IsMacromolecular also
// asks that no site was read in the ordinary form.
int CifBlockReader::ColumnOf(const std::string& name)
{
    const int index = LookupDataName(name);
    constexpr std::string_view Sites = "_atom_site.";
    if (index < 0 && name.size() > Sites.size() && SameName(std::string_view(name).substr(0, Sites.size()), Sites))
        m_macromolecularSites = true;
    return index;
}

// Takes items and loops in turn until the lexer reports the end of the block, then finishes the
// records. A loop ends at the first thing that is not a value, which the lexer leaves unread for
// the next turn.
void CifBlockReader::Read(CifLexer& lexer, const std::string& blockName)
{
    m_blockName = blockName;
    std::string name;
    std::string value;
    std::vector<int> columns;
    bool incompleteRow = false;
    for (;;) {
        const int token = lexer.ReadToken(name);
        if (token == CifLexer::End)
            break;
        if (token == CifLexer::Stray) {
            // The lexer left the stray value unread, so it is fetched here for the message.
            // Reading stops at this point, but Finish still completes what came before it.
            lexer.ReadValue(value);
            CString text;
            text.Format(ConvertString(10), m_v.m_strSource.GetString(), m_index + 1, blockName.c_str(), value.c_str(),
                        m_index + 1);
            GetPromptService().MessageBox(text, "convert", MB_OK);
            break;
        }
        columns.clear();
        if (token == CifLexer::Name) {
            columns.push_back(ColumnOf(name));
            // When another name or a loop follows instead of a value, nothing is stored and that
            // item is read on the next turn. An empty value is dropped as well.
            const int result = lexer.ReadValue(value);
            if (result == CifLexer::End)
                break;
            if (result == CifLexer::Value)
                Process(columns[0], value, false, 0);
            continue;
        }
        // A loop: its names, then its values row by row.
        int result;
        // The first value after the names comes back as Stray and stays unread, so the row loop
        // below starts with it.
        while (columns.size() < 256 && (result = lexer.ReadToken(name)) == CifLexer::Name)
            columns.push_back(ColumnOf(name));
        // A loop_ without names has no rows to read; whatever follows it is judged afresh by the
        // next ReadToken.
        if (columns.empty())
            continue;
        // The first column decides whether the rows open sites. A loop that begins with
        // _atom_site_aniso_label opens none, and its values go to displacement records instead.
        const bool sitesLoop = columns[0] == N("_atom_site_label") || columns[0] == N("_atom_site_type_symbol");
        ReserveRows(lexer, columns, sitesLoop);
        // A row counts once it is whole: the last row of a file cut short is left out.
        std::vector<std::pair<int, std::string>> row;
        for (;;) {
            result = lexer.ReadValue(value);
            if (result != CifLexer::Value && result != CifLexer::Empty)
                break;
            // Empty values are kept in the row too, since a value's column follows from its place:
            // an empty second value must not move the third one into column 1. The string can be
            // moved out because ReadValue clears it before filling it again.
            row.emplace_back(result, std::move(value));
            if (row.size() < columns.size())
                continue;
            // The record has to exist before the row's values are processed, since Process writes
            // them to the current site.
            if (sitesLoop && row[0].first == CifLexer::Value)
                StartSite();
            // The columns are handled from left to right. Records rely on this: the column that
            // opens one has to come before the columns that fill it.
            for (size_t column = 0; column < row.size(); ++column)
                if (row[column].first == CifLexer::Value)
                    Process(columns[column], row[column].second, true, int(column));
            row.clear();
        }
        // Values left over after the last whole row are remembered for the warning below. With 4
        // columns and 10 values, two rows are stored and two values remain.
        incompleteRow = incompleteRow || !row.empty();
        if (result == CifLexer::End)
            break;
    }
    Finish();
    // The records read so far stay in place; this only tells the user that the block ended in the
    // middle of a row or a text field.
    if (incompleteRow || lexer.TextFieldUnclosed()) {
        CString text;
        text.Format(ConvertString(15), m_v.m_strSource.GetString(), m_index + 1, blockName.c_str());
        GetPromptService().MessageBox(text, "convert", MB_OK | MB_ICONWARNING);
    }
}

// Appends a site with the defaults of InitParm and makes it the current one. The flags are cleared
// so that the type found for the previous site does not keep this one from using its label.
void CifBlockReader::StartSite()
{
    tagPARM parm;
    InitParm(parm);
    m_site = m_v.m_aParms.Add(parm);
    m_disorder = -1;  // made by the site's first disorder value
    m_siteTyped = m_siteCharged = false;
}

void CifBlockReader::ReserveRows(const CifLexer& lexer, const std::vector<int>& columns, bool sitesLoop)
{
    // Looked for in any column, because the displacements may stand in the same loop as the sites,
    // and then both groups of lists get their room.
    const bool anisoLoop = std::find(columns.begin(), columns.end(), N("_atom_site_aniso_label")) != columns.end();
    if (!sitesLoop && !anisoLoop)
        return;
    // The number is only a hint. A row spread over two lines or a loop that runs on into the next
    // piece makes it differ from the true number of rows, and the lists then simply grow as they
    // are filled.
    const size_t rows = lexer.CountValueLines();
    if (sitesLoop) {
        m_v.m_aParms.Reserve(m_v.m_aParms.GetSize() + INT_PTR(rows));
        m_v.m_aDisorders.Reserve(m_v.m_aDisorders.GetSize() + INT_PTR(rows));
        m_siteOfLabel.reserve(m_siteOfLabel.size() + rows);
    }
    if (anisoLoop) {
        m_v.m_aTherms.Reserve(m_v.m_aTherms.GetSize() + INT_PTR(rows));
        m_thermLabels.reserve(m_thermLabels.size() + rows);
    }
}

// Labels are compared in upper case, so C1A and c1a name the same site. As it is called while the
// block is being read, it knows only the sites that came before.
LONG CifBlockReader::SiteOfLabel(const std::string& label) const
{
    const auto found = m_siteOfLabel.find(UpperCase(label));
    return found == m_siteOfLabel.end() ? -1 : found->second;
}

// Stores the label and takes from it what the type symbol has not settled. SetTypeSymbol
// overwrites the element and sets the flags, while this method gives way to them, so it does not
// matter which of the two columns comes first.
void CifBlockReader::SetLabel(const std::string& value)
{
    tagPARM& parm = *Site();
    CopyField(parm.label, sizeof parm.label, value);
    // A label of more than seven characters, such as C123A_45 with its eight, is also kept whole
    // in a list of its own together with the site's index. TieAnisoRecords reads it back from
    // there.
    if (value.size() > 7) {
        tagTEXTCHUNK chunk;
        chunk.text = value.c_str();
        chunk.tag = 295;
        chunk.parm = LONG(m_site);
        m_v.m_aLongLabels.Add(chunk);
    }
    // emplace leaves an existing entry alone, so with a repeated label the geometry refers to the
    // first site that bears it.
    m_siteOfLabel.emplace(UpperCase(value), LONG(m_site));
    int element, hydrogens;
    float charge;
    if (ParseElementSymbol(value.c_str(), &element, &charge, &hydrogens)) {
        if (!m_siteTyped)
            parm.element = BYTE(element);
        if (!m_siteCharged)
            parm.charge = charge;
        parm.hydrogens = static_cast<signed char>(hydrogens);
    }
}

// A symbol listed among the block's atom types gives the site that type's element and charge,
// including an oxidation number stated there. This works when the type loop stands before the
// sites; otherwise the symbol itself is parsed.
void CifBlockReader::SetTypeSymbol(const std::string& value)
{
    tagPARM& parm = *Site();
    const auto type = m_typeOfSymbol.find(UpperCase(value));
    if (type != m_typeOfSymbol.end()) {
        parm.element = BYTE(m_v.m_aAtomTypes[type->second].Element);
        parm.charge = m_v.m_aAtomTypes[type->second].Charge;
        // The listed type settles both, even if its charge is unset, so the label no longer
        // changes either of them.
        m_siteTyped = m_siteCharged = true;
        return;
    }
    // An unknown type ('?', as sites of no element are written) is no element, whatever the label.
    if (value == "?" || value == ".") {
        parm.element = 0;
        // The charge flag stays clear, so a charge stated in the label is still taken.
        m_siteTyped = true;
        return;
    }
    int element, hydrogens;
    float charge;
    if (ParseElementSymbol(value.c_str(), &element, &charge, &hydrogens)) {
        parm.element = BYTE(element);
        m_siteTyped = true;
        // Without a charge in the symbol the site keeps the one its label gave, or may still get
        // it from a label in a later column.
        if (charge != Unset) {
            parm.charge = charge;
            m_siteCharged = true;
        }
    }
}

// Takes its own copy because the text is decoded in place. Leading blanks go before the test for
// the question mark, so a value of two blanks and a ? also counts as unknown and leaves the field
// empty.
void CifBlockReader::SetText(CString& field, std::string value)
{
    DecodeCifText(value);
    const size_t start = value.find_first_not_of(' ');
    value.erase(0, start == std::string::npos ? value.size() : start);
    field = !value.empty() && value[0] == '?' ? "" : value.c_str();
}

// Accepts a decimal number with its su or a fraction. 1/3 is split at the slash into 1 and 3 and
// stored as 0.33333334; a fraction leaves the su as the site was set up with.
void CifBlockReader::SetCoordinate(const std::string& value, float& coordinate, float& su)
{
    const size_t slash = value.find('/');
    if (slash == std::string::npos) {
        ParseValueSu(value.c_str(), &coordinate, &su);
        return;
    }
    const double numerator = std::strtod(value.substr(0, slash).c_str(), nullptr);
    double denominator = std::strtod(value.c_str() + slash + 1, nullptr);
    // strtod gives 0 for a missing or unreadable denominator. Taking 1 instead avoids a division
    // by zero, so "1/" is read as 1.
    if (denominator == 0)
        denominator = 1;
    coordinate = float(numerator / denominator);
}

// The parser sees the ids of the operators read so far, so the symmetry loop has to stand before
// the geometry that refers to its ids.
void CifBlockReader::SetSiteSymmetry(SymmetryCode& code, const std::string& value)
{
    ParseSiteSymmetry(code, value.c_str(), m_operatorIds.data(), int(m_operatorIds.size()));
}

// Nothing is added once MaxFileOperators is reached or when the text cannot be parsed. An accepted
// operator goes into both lists, so that m_operators[i] and m_operatorIds[i] stay a pair.
void CifBlockReader::AddOperator(const std::string& value)
{
    FileOperator op{};
    if (m_operators.size() >= size_t(CVezavoder::MaxFileOperators) || !ParseOperatorText(value.c_str(), op.matrix))
        return;
    op.id = m_currentId;
    m_operators.push_back(op);
    m_operatorIds.push_back(op.id);
}

// The id may stand before or after its operator. In the row "3 -x,-y,z" the 3 is read first and
// waits in m_currentId for AddOperator; in "-x,-y,z 3" it comes in column 1 and is written to the
// operator just added.
void CifBlockReader::SetOperatorId(const std::string& value, bool inLoop, int column)
{
    int id;
    // An id that is not a number counts as none, which is 0.
    if (std::sscanf(value.c_str(), "%d", &id) != 1) {
        m_currentId = 0;
        return;
    }
    if (inLoop && column == 1) {
        // Both copies of the id are changed together, since the site symmetries are parsed with
        // m_operatorIds and not with m_operators.
        if (!m_operators.empty())
            m_operators.back().id = m_operatorIds.back() = id;
        m_currentId = 0;
    } else {
        m_currentId = id;
    }
}

// k counts the components in the order 11, 22, 33, 12, 13, 23. The value goes to the record opened
// last by an aniso label and is dropped when there is none. A record that already knows its site
// passes the kind on at once, in place of what the site's type column said.
void CifBlockReader::SetAniso(int k, const std::string& value, BYTE kind)
{
    m_anisoKind = kind;
    if (m_therm < 0)
        return;
    tagTHERM& therm = m_v.m_aTherms[m_therm];
    ParseValueSu(value.c_str(), &therm.values[k], &therm.esds[k]);
    if (therm.parm >= 0)
        m_v.m_aParms[therm.parm].displacementKind = kind;
}

// Stores one value under its handling number; an unknown name arrives as -1, reaches the default
// case and is dropped. Read passes on only values that are not empty. The column is the value's
// place in its row, 0 outside a loop, and matters for operator ids and hydrogen bonds.
void CifBlockReader::Process(int name, std::string& value, bool inLoop, int column)
{
    // Takes the su of quantities for which the structure keeps the value alone.
    float dropped;
    tagPARM* site = Site();
    CVezavoder& v = m_v;
    switch (name) {
    case N("_audit_creation_date"):
    case N("_audit_update_record"): {
        // Parts that cannot be read stay 0: 2004-05 gives year 2004, month 5 and day 0. Only the
        // start of the value is read, so an update record may go on with text after its date.
        int year = 0, month = 0, day = 0;
        std::sscanf(value.c_str(), "%d-%d-%d", &year, &month, &day);
        VezavodDate& date = name == N("_audit_creation_date") ? v.m_dateCreated : v.m_dateUpdated;
        date = {WORD(ExpandTwoDigitYear(year)), BYTE(month), BYTE(day)};
        break;
    }
    case N("_database_code_icsd"):
    case N("_database_code_mdf"):
    case N("_database_code_csd"):
    case N("_cod_database_code"):
        // The number tells which database the reference code belongs to. If a block gives codes of
        // several databases, the one read last stays, with its number.
        v.m_nDatabase = name == N("_database_code_icsd")  ? 1
                        : name == N("_database_code_mdf") ? 2
                        : name == N("_database_code_csd") ? 3
                                                          : 7;
        CopyField(v.m_szRefCode, sizeof v.m_szRefCode, value);
        break;
    case N("_database_code_cas"):
        v.m_strCasCode = value.c_str();
        break;
    case N("_journal_coden_astm"):
        CopyField(v.m_szCoden, sizeof v.m_szCoden, value);
        break;
    case N("_journal_volume"):
        CopyField(v.m_szVolume, sizeof v.m_szVolume, value);
        break;
    case N("_journal_page_first"):
        CopyField(v.m_szFirstPage, sizeof v.m_szFirstPage, value);
        break;
    case N("_journal_page_last"):
        CopyField(v.m_szLastPage, sizeof v.m_szLastPage, value);
        break;
    case N("_journal_year"): {
        int year;
        // The bounds hold the parsed number to seven characters, as in -999999 or 9999999. A value
        // that is not a number leaves the field alone.
        if (std::sscanf(value.c_str(), "%d", &year) == 1 && year > -1000000 && year < 10000000)
            std::snprintf(v.m_szYear, sizeof v.m_szYear, "%d", ExpandTwoDigitYear(year));
        break;
    }
    case N("_publ_section_title"):
        SetText(v.m_strPublTitle, value);
        break;
    case N("_publ_section_comment"):
        SetText(v.m_strPublComment, value);
        break;
    case N("_chemical_formula_sum"):
        SetText(v.m_strFormulaSum, value);
        break;
    case N("_chemical_formula_structural"):
        SetText(v.m_strFormulaStructural, value);
        break;
    case N("_chemical_formula_analytical"):
        SetText(v.m_strFormulaAnalytical, value);
        break;
    case N("_chemical_name_common"):
        SetText(v.m_strNameCommon, value);
        break;
    case N("_chemical_name_systematic"):
        SetText(v.m_strNameSystematic, value);
        break;
    case N("_chemical_name_structure_type"):
        SetText(v.m_strStructureType, value);
        break;
    case N("_chemical_name_mineral"):
        SetText(v.m_strMineralName, value);
        break;
    case N("_chemical_compound_source"):
        SetText(v.m_strCompoundSource, value);
        break;
    case N("_audit_creation_method"):
        SetText(v.m_strCreationMethod, value);
        break;
    case N("_journal_name_full"):
        SetText(v.m_strJournalName, value);
        break;
    // A loop of authors comes here once for each name. The names are joined in file order, so the
    // rows A and B become "A; B".
    case N("_publ_author_name"): {
        DecodeCifText(value);
        if (v.m_strAuthors.IsEmpty())
            v.m_strAuthors = value.c_str();
        else
            v.m_strAuthors += CString("; ") + value.c_str();
        break;
    }
    case N("_chemical_formula_weight"):
        ParseValueSu(value.c_str(), &v.m_crystalData.formulaWeight, &dropped);
        break;
    case N("_chemical_formula_weight_meas"):
        ParseValueSu(value.c_str(), &v.m_crystalData.measuredFormulaWeight, &dropped);
        break;
    case N("_chemical_melting_point"):
        ParseValueSu(value.c_str(), &v.m_crystalData.meltingPoint, &dropped);
        break;
    case N("_refine_ls_r_factor_all"):
        ParseValueSu(value.c_str(), &v.m_crystalData.rAll, &dropped);
        break;
    case N("_refine_ls_r_factor_obs"):
        ParseValueSu(value.c_str(), &v.m_crystalData.rObserved, &dropped);
        break;
    case N("_exptl_crystal_density_meas"):
        ParseValueSu(value.c_str(), &v.m_crystalData.measuredDensity, &dropped);
        break;
    case N("_cell_length_a"):
    case N("_cell_length_b"):
    case N("_cell_length_c"):
    case N("_cell_angle_alpha"):
    case N("_cell_angle_beta"):
    case N("_cell_angle_gamma"): {
        // The six names follow each other in the table, so the difference runs from 0 for a to 5
        // for gamma. The su goes six places further: beta has k = 4 and fills m_cell[4] and
        // m_cell[10]. Reordering these names in the table would break this.
        const int k = name - N("_cell_length_a");
        ParseValueSu(value.c_str(), &v.m_cell[k], &v.m_cell[6 + k]);
        break;
    }
    case N("_cell_volume"):
        ParseValueSu(value.c_str(), &v.m_crystalData.volume, &v.m_crystalData.volumeEsd);
        break;
    case N("_cell_formula_units_Z"): {
        unsigned int z;
        if (std::sscanf(value.c_str(), "%u", &z) == 1)
            v.m_crystalData.Z = LONG(z);
        break;
    }
    // The older and the newer dictionary name of the same item share a case, here and for the
    // symbols below. When a block gives both, the one read later stays.
    case N("_symmetry_int_tables_number"):
    case N("_space_group_IT_number"): {
        unsigned int number;
        if (std::sscanf(value.c_str(), "%u", &number) == 1)
            v.m_nSpaceGroupNumber = int(number);
        break;
    }
    case N("_symmetry_space_group_name_H-M"):
    case N("_space_group_name_H-M_alt"):
        // A ? means that the symbol is not known, and it must not wipe out one already read under
        // the other name.
        if (value[0] != '?')
            v.m_strHmSymbol = value.c_str();
        break;
    case N("_symmetry_space_group_name_Hall"):
    case N("_space_group_name_Hall"):
        if (value[0] != '?')
            v.m_strHallSymbol = value.c_str();
        break;
    case N("_symmetry_cell_setting"):
    case N("_space_group_crystal_system"): {
        const std::string lower = [&value] {
            std::string l = value;
            for (char& c : l)
                c = Lower(c);
            return l;
        }();
        // Only as many letters are compared as tell the words apart, so shortened words pass too.
        // The systems with t need more than one: te is enough for tetragonal, while trigonal and
        // triclinic differ only in the fourth letter. A word that fits none leaves the system as
        // it was.
        if (lower.starts_with("cu"))
            m_crystalSystem = 7;
        else if (lower.starts_with("te"))
            m_crystalSystem = 4;
        else if (lower[0] == 'o')
            m_crystalSystem = 3;
        else if (lower[0] == 'h')
            m_crystalSystem = 6;
        else if (lower.starts_with("trig"))
            m_crystalSystem = 5;
        else if (lower[0] == 'm')
            m_crystalSystem = 2;
        else if (lower.starts_with("tric"))
            m_crystalSystem = 1;
        break;
    }
    case N("_symmetry_equiv_pos_as_xyz"):
    case N("_space_group_symop_operation_xyz"):
        AddOperator(value);
        break;
    case N("_symmetry_equiv_pos_site_id"):
    case N("_space_group_symop_id"):
        SetOperatorId(value, inLoop, column);
        break;
    case N("_atom_type_symbol"): {
        int element, hydrogens;
        float charge;
        if (!ParseElementSymbol(value.c_str(), &element, &charge, &hydrogens))
            break;
        tagATOMTYPE type;
        InitAtomTypeRecord(type);
        type.Element = SHORT(element);
        type.Charge = charge;
        // The new type becomes the current one for the other columns of its row and is filed under
        // its upper-case symbol for the sites. If a symbol is listed twice, sites use the first
        // entry.
        m_type = v.m_aAtomTypes.Add(type);
        m_typeSymbols.push_back(value);
        m_typeOfSymbol.emplace(UpperCase(value), m_type);
        break;
    }
    case N("_atom_type_oxidation_number"):
    case N("_atom_type_radius_bond"): {
        float number;
        // Both columns need an open type and pass the same range test; a value that fails it
        // leaves the record unchanged. An accepted oxidation number replaces the charge that came
        // from the symbol.
        if (m_type >= 0 && std::sscanf(value.c_str(), "%f", &number) == 1 &&
            IsWithin(number, -ChargeLimit, ChargeLimit))
            (name == N("_atom_type_radius_bond") ? v.m_aAtomTypes[m_type].EffectiveRadius
                                                 : v.m_aAtomTypes[m_type].Charge) = number;
        break;
    }
    case N("_atom_site_label"):
        // Before the first site there is nowhere to store the value. The same test guards the
        // other site columns.
        if (site)
            SetLabel(value);
        break;
    case N("_atom_site_type_symbol"):
        if (site)
            SetTypeSymbol(value);
        break;
    case N("_atom_site_fract_x"):
        if (site)
            SetCoordinate(value, site->x, site->sx);
        break;
    case N("_atom_site_fract_y"):
        if (site)
            SetCoordinate(value, site->y, site->sy);
        break;
    case N("_atom_site_fract_z"):
        if (site)
            SetCoordinate(value, site->z, site->sz);
        break;
    case N("_atom_site_occupancy"):
        if (site)
            ParseValueSu(value.c_str(), &site->occupancy, &site->occupancyEsd);
        break;
    case N("_atom_site_symmetry_multiplicity"):
        // strpbrk finds the first digit, which must stand at the start or right after a sign; ?
        // and x4 fail this and leave the multiplicity alone. 48 is then stored as it is, while 0,
        // a negative number or one above 192, the largest multiplicity in any space group, becomes
        // 255.
        if (site && std::strpbrk(value.c_str(), "0123456789") == value.c_str() + (value[0] == '-' || value[0] == '+')) {
            const long multiplicity = std::strtol(value.c_str(), nullptr, 10);
            site->multiplicity = multiplicity <= 0 || multiplicity > 192 ? 255 : BYTE(multiplicity);
        }
        break;
    case N("_atom_site_Wyckoff_symbol"):
        if (site) {
            const char c = value[0];
            // A letter is stored in lower case and @ is kept. A value that begins with something
            // else, such as 4a, becomes ?, the mark of a site without a known position.
            site->wyckoff = std::isalpha(static_cast<unsigned char>(c)) ? Lower(c) : c == '@' ? '@' : '?';
        }
        break;
    case N("_atom_site_attached_hydrogens"):
        // Only the first character counts: 1 to 4 give that number, and a 0, a ? or a dot gives 0.
        if (site)
            site->hydrogens = static_cast<signed char>(value[0] >= '1' && value[0] <= '4' ? value[0] - '0' : 0);
        break;
    case N("_atom_site_calc_flag"):
        if (!site)
            break;
        // The whole value must be d here, because dum begins with the same letter and means
        // something else. For the other two a beginning is enough, so both c and calc give 1.
        if (SameName(value, "d")) {
            site->flags = 0;
        } else if (Lower(value[0]) == 'c') {
            site->flags = 1;
        } else if (Lower(value[0]) == 'd' && Lower(value[1]) == 'u') {
            site->flags = 2;
            // A dummy site has no position of its own, so the coordinates that earlier columns of
            // the row gave are cleared.
            site->x = site->y = site->z = site->sx = site->sy = site->sz = Unset;
        }
        break;
    case N("_atom_site_thermal_displace_type"):
    case N("_atom_site_adp_type"):
        if (site) {
            const char first = char(std::toupper(static_cast<unsigned char>(value[0])));
            const char second = value.size() > 1 ? Lower(value[1]) : '\0';
            // 1 is anisotropic U, 2 anisotropic B, 4 isotropic U and 5 isotropic B. The first two
            // letters decide in either case, so Uani and UANI both give 1. Another word, such as
            // Uovl, gives 0, which SetIsotropicKinds later treats as no kind stated.
            site->displacementKind = first == 'B' && second == 'a'   ? 2
                                     : first == 'B' && second == 'i' ? 5
                                     : first == 'U' && second == 'a' ? 1
                                     : first == 'U' && second == 'i' ? 4
                                                                     : 0;
        }
        break;
    case N("_atom_site_u_iso_or_equiv"):
        if (site)
            ParseValueSu(value.c_str(), &site->isotropic, &site->isotropicEsd);
        break;
    case N("_atom_site_B_iso_or_equiv"):
        if (site) {
            // The B is put aside because the column with the site's kind may still follow. A value
            // that cannot be parsed makes no entry, so a site found in the map does have a B.
            IsotropicB b{Unset, Unset};
            if (ParseValueSu(value.c_str(), &b.value, &b.su))
                m_isotropicB[m_site] = b;
        }
        break;
    case N("_atom_site_disorder_assembly"):
    case N("_atom_site_disorder_group"):
        // A dot says that the site is not disordered and makes no entry. The first other value
        // opens the entry, and the second of the two columns then fills the same one.
        if (m_site >= 0 && value != ".") {
            if (m_disorder < 0) {
                tagDISORDER entry{};
                entry.parm = LONG(m_site);
                m_disorder = v.m_aDisorders.Add(entry);
            }
            tagDISORDER& disorder = v.m_aDisorders[m_disorder];
            if (name == N("_atom_site_disorder_assembly"))
                CopyField(disorder.assembly, sizeof disorder.assembly, value);
            else
                CopyField(disorder.group, sizeof disorder.group, value);
        }
        break;
    case N("_atom_site_description"):
        // A dot stands for no text. The text goes into a list of its own with the index of its
        // site, much as SetLabel does with long labels.
        if (site && value != ".") {
            tagTEXTCHUNK chunk;
            chunk.text = value.c_str();
            chunk.tag = 290;
            chunk.parm = LONG(m_site);
            v.m_aSiteTexts.Add(chunk);
        }
        break;
    case N("_atom_site_calc_attached_atom"):
        // A dot or a ? leaves the field as InitParm set it; a label is replaced by the index of
        // its site.
        if (site && value != "." && value != "?")
            site->attachedTo = SiteOfLabel(value);
        break;
    case N("_atom_site_aniso_label"): {
        // Opens the record that the tensor columns after it fill. If the site has not been read
        // yet, parm is -1 and the label stored below lets TieAnisoRecords find it later. Starting
        // from Unset keeps a component the file leaves out apart from one that is 0.
        tagTHERM therm{};
        therm.parm = SiteOfLabel(value);
        for (int k = 0; k < 6; ++k)
            therm.values[k] = therm.esds[k] = Unset;
        m_therm = v.m_aTherms.Add(therm);
        m_thermLabels.push_back(value);
        break;
    }
    case N("_atom_site_aniso_U_11"):
        SetAniso(0, value, 1);
        break;
    case N("_atom_site_aniso_U_22"):
        SetAniso(1, value, 1);
        break;
    case N("_atom_site_aniso_U_33"):
        SetAniso(2, value, 1);
        break;
    case N("_atom_site_aniso_U_12"):
        SetAniso(3, value, 1);
        break;
    case N("_atom_site_aniso_U_13"):
        SetAniso(4, value, 1);
        break;
    case N("_atom_site_aniso_U_23"):
        SetAniso(5, value, 1);
        break;
    case N("_atom_site_aniso_B_11"):
        SetAniso(0, value, 2);
        break;
    case N("_atom_site_aniso_B_22"):
        SetAniso(1, value, 2);
        break;
    case N("_atom_site_aniso_B_33"):
        SetAniso(2, value, 2);
        break;
    case N("_atom_site_aniso_B_12"):
        SetAniso(3, value, 2);
        break;
    case N("_atom_site_aniso_B_13"):
        SetAniso(4, value, 2);
        break;
    case N("_atom_site_aniso_B_23"):
        SetAniso(5, value, 2);
        break;
    case N("_geom_contact_atom_site_label_1"):
    case N("_geom_bond_atom_site_label_1"): {
        // The first label opens two records, the distance and a connection between the same sites,
        // the latter in the bond or in the contact list. The second site starts at -1, so a row
        // that does not name it is dropped by DropUnmatchedGeometry.
        const bool bond = name == N("_geom_bond_atom_site_label_1");
        tagGEOMDIST distance{};
        distance.codes[0].parmIndex = SiteOfLabel(value);
        distance.codes[1].parmIndex = -1;
        distance.distance = distance.esd = Unset;
        distance.bond = bond ? 1 : 0;
        tagCONN conn;
        InitConnEntry(conn);
        conn.first.parmIndex = distance.codes[0].parmIndex;
        conn.second.parmIndex = -1;
        m_distance = v.m_aDistances.Add(distance);
        // Added right after the distance, which keeps the two indices equal; later columns and the
        // removal at the end find the connection this way.
        m_distanceLinks.push_back({bond, (bond ? v.m_aConns : v.m_aContactLinks).Add(conn)});
        break;
    }
    case N("_geom_contact_atom_site_label_2"):
    case N("_geom_bond_atom_site_label_2"):
    case N("_geom_contact_site_symmetry_1"):
    case N("_geom_contact_site_symmetry_2"):
    case N("_geom_bond_site_symmetry_1"):
    case N("_geom_bond_site_symmetry_2"):
    case N("_geom_contact_distance"):
    case N("_geom_bond_distance"):
    case N("_geom_contact_publ_flag"):
    case N("_geom_bond_publ_flag"): {
        // The column with the first label opens the record, so it has to stand before these.
        if (m_distance < 0)
            break;
        tagGEOMDIST& distance = v.m_aDistances[m_distance];
        const DistanceLink& link = m_distanceLinks[size_t(m_distance)];
        tagCONN& conn = (link.bond ? v.m_aConns : v.m_aContactLinks)[link.link];
        // Sites and symmetries go to both records, the length and the publication flag to the
        // distance alone.
        if (name == N("_geom_contact_atom_site_label_2") || name == N("_geom_bond_atom_site_label_2")) {
            distance.codes[1].parmIndex = conn.second.parmIndex = SiteOfLabel(value);
        } else if (name == N("_geom_contact_site_symmetry_1") || name == N("_geom_bond_site_symmetry_1")) {
            SetSiteSymmetry(distance.codes[0], value);
            SetSiteSymmetry(conn.first, value);
        } else if (name == N("_geom_contact_site_symmetry_2") || name == N("_geom_bond_site_symmetry_2")) {
            SetSiteSymmetry(distance.codes[1], value);
            SetSiteSymmetry(conn.second, value);
        } else if (name == N("_geom_contact_distance") || name == N("_geom_bond_distance")) {
            ParseValueSu(value.c_str(), &distance.distance, &distance.esd);
        } else if (Lower(value[0]) == 'y') {
            // A word beginning with y in either case counts as yes; otherwise the flag keeps the 0
            // it was opened with.
            distance.publish = 1;
        }
        break;
    }
    case N("_geom_angle_atom_site_label_1"): {
        tagGEOMANGLE angle{};
        // With -1 in all three codes, a row that lacks a label is recognised as unmatched and
        // dropped at the end, instead of pointing to site 0.
        for (SymmetryCode& code : angle.codes)
            code.parmIndex = -1;
        angle.codes[0].parmIndex = SiteOfLabel(value);
        angle.angle = angle.esd = Unset;
        m_angle = v.m_aAngles.Add(angle);
        break;
    }
    case N("_geom_angle_atom_site_label_2"):
    case N("_geom_angle_atom_site_label_3"):
        // The label names follow each other in the table, so the distance from label_1 is the
        // place in codes: label_3 goes to codes[2]. The site symmetries below are placed in the
        // same way.
        if (m_angle >= 0)
            v.m_aAngles[m_angle].codes[name - N("_geom_angle_atom_site_label_1")].parmIndex = SiteOfLabel(value);
        break;
    case N("_geom_angle_site_symmetry_1"):
    case N("_geom_angle_site_symmetry_2"):
    case N("_geom_angle_site_symmetry_3"):
        if (m_angle >= 0)
            SetSiteSymmetry(v.m_aAngles[m_angle].codes[name - N("_geom_angle_site_symmetry_1")], value);
        break;
    case N("_geom_angle"):
        if (m_angle >= 0)
            ParseValueSu(value.c_str(), &v.m_aAngles[m_angle].angle, &v.m_aAngles[m_angle].esd);
        break;
    case N("_geom_angle_publ_flag"):
        if (m_angle >= 0 && Lower(value[0]) == 'y')
            v.m_aAngles[m_angle].publish = 1;
        break;
    case N("_geom_torsion_atom_site_label_1"): {
        // Works like the angle with four sites: the first label opens the record, and the codes
        // not yet filled stay at -1.
        tagGEOMTORSION torsion{};
        for (SymmetryCode& code : torsion.codes)
            code.parmIndex = -1;
        torsion.codes[0].parmIndex = SiteOfLabel(value);
        torsion.angle = torsion.esd = Unset;
        m_torsion = v.m_aTorsions.Add(torsion);
        break;
    }
    case N("_geom_torsion_atom_site_label_2"):
    case N("_geom_torsion_atom_site_label_3"):
    case N("_geom_torsion_atom_site_label_4"):
        if (m_torsion >= 0)
            v.m_aTorsions[m_torsion].codes[name - N("_geom_torsion_atom_site_label_1")].parmIndex = SiteOfLabel(value);
        break;
    case N("_geom_torsion_site_symmetry_1"):
    case N("_geom_torsion_site_symmetry_2"):
    case N("_geom_torsion_site_symmetry_3"):
    case N("_geom_torsion_site_symmetry_4"):
        if (m_torsion >= 0)
            SetSiteSymmetry(v.m_aTorsions[m_torsion].codes[name - N("_geom_torsion_site_symmetry_1")], value);
        break;
    case N("_geom_torsion"):
        if (m_torsion >= 0)
            ParseValueSu(value.c_str(), &v.m_aTorsions[m_torsion].angle, &v.m_aTorsions[m_torsion].esd);
        break;
    case N("_geom_torsion_publ_flag"):
        if (m_torsion >= 0 && Lower(value[0]) == 'y')
            v.m_aTorsions[m_torsion].publish = 1;
        break;
    case N("_geom_hbond_atom_site_label_D"):
    case N("_geom_hbond_atom_site_label_H"):
    case N("_geom_hbond_atom_site_label_A"): {
        // D, H and A stand in this order in the table and give the places 0, 1 and 2.
        const int place = name - N("_geom_hbond_atom_site_label_D");
        // Whichever of the three labels stands in the first column opens the record, so a loop in
        // the order H, D, A works as well as one in the order D, H, A.
        if (column == 0) {
            tagGEOMHBOND hbond{};
            tagHBONDLINK link{};
            for (int p = 0; p < 3; ++p)
                hbond.codes[p].parmIndex = link.codes[p].parmIndex = -1;
            for (float& value8 : hbond.values)
                value8 = Unset;
            // Both lists get one entry here, so m_hbond is an index into either of them.
            m_hbond = v.m_aHBonds.Add(hbond);
            v.m_aHBondLinks.Add(link);
        }
        if (m_hbond >= 0)
            v.m_aHBonds[m_hbond].codes[place].parmIndex = v.m_aHBondLinks[m_hbond].codes[place].parmIndex =
                SiteOfLabel(value);
        break;
    }
    case N("_geom_hbond_site_symmetry_D"):
    case N("_geom_hbond_site_symmetry_H"):
    case N("_geom_hbond_site_symmetry_A"):
        if (m_hbond >= 0) {
            const int place = name - N("_geom_hbond_site_symmetry_D");
            SetSiteSymmetry(v.m_aHBonds[m_hbond].codes[place], value);
            SetSiteSymmetry(v.m_aHBondLinks[m_hbond].codes[place], value);
        }
        break;
    case N("_geom_hbond_distance_DH"):
    case N("_geom_hbond_distance_HA"):
    case N("_geom_hbond_distance_DA"):
    case N("_geom_hbond_angle_DHA"):
        if (m_hbond >= 0) {
            // The values lie in pairs of quantity and su: DH at 0 and 1, HA at 2 and 3, DA at 4
            // and 5, the angle at 6 and 7. This needs the angle's name to follow the three
            // distances directly in the table.
            const int k = 2 * (name - N("_geom_hbond_distance_DH"));
            ParseValueSu(value.c_str(), &v.m_aHBonds[m_hbond].values[k], &v.m_aHBonds[m_hbond].values[k + 1]);
        }
        break;
    case N("_geom_hbond_publ_flag"):
        if (m_hbond >= 0 && Lower(value[0]) == 'y')
            v.m_aHBonds[m_hbond].publish = 1;
        break;
    default:
        break;
    }
}

// Fills in the cell constants that the crystal system fixes and the file left out; those it gave
// are kept. It has to wait for the whole block, because the system may be stated after the cell.
void CifBlockReader::CompleteCell()
{
    float* cell = m_v.m_cell;
    const int system = m_crystalSystem;
    // From tetragonal to cubic b equals a, and in the cubic system c does too. The su is copied
    // along with the length. A cubic block that gives only a = 5.43 ends up with all three lengths
    // 5.43 and, from the loop below, all angles 90.
    if (system >= 4 && system <= 7) {
        if (cell[1] == Unset) {
            cell[1] = cell[0];
            cell[7] = cell[6];
        }
        if (system == 7 && cell[2] == Unset) {
            cell[2] = cell[0];
            cell[8] = cell[6];
        }
    }
    // A monoclinic cell gets its missing angles only if at least one was given: beta = 101 alone
    // leaves alpha and gamma to become 90. With none given, the unique angle is unknown and all
    // three stay unset.
    const bool allUnset = cell[3] == Unset && cell[4] == Unset && cell[5] == Unset;
    for (int k = 3; k < 6; ++k) {
        if (cell[k] != Unset)
            continue;
        // Stays Unset for a triclinic or unstated system, which fixes no angle. For trigonal and
        // hexagonal cells gamma, at k = 5, becomes 120 and the others 90.
        float angle = Unset;
        if ((system == 2 && !allUnset) || system == 3 || system == 4 || system == 7)
            angle = 90;
        else if (system == 5 || system == 6)
            angle = k == 5 ? 120 : 90;
        if (angle != Unset) {
            cell[k] = angle;
            // An angle that follows from symmetry has no su.
            cell[6 + k] = Unset;
        }
    }
}

// Reduces the file's operators to a lattice type and the operators left once the centring copies
// are struck out. Each candidate lattice is tried on a copy of the list, in which an operator that
// equals another one plus a centring translation is set to zero. The candidate is taken when as
// many operators remain as its number of translations leads one to expect.
void CifBlockReader::FindCentring()
{
    // The type numbers are those of CentringTranslations. Only translations other than zero are
    // listed, so count is one less than there: F has 3 here and 4 there.
    struct Candidate {
        int type;
        int count;
        float t[3][3];
    };
    // The thirds are written as the nearest floats because the translations are compared exactly.
    const float third = 0.33333334f;
    const float twoThirds = 0.6666667f;
    const Candidate candidates[] = {
        {3, 1, {{0, 0.5f, 0.5f}}},
        {4, 1, {{0.5f, 0, 0.5f}}},
        {5, 1, {{0.5f, 0.5f, 0}}},
        {2, 3, {{0, 0.5f, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0.5f, 0}}},
        {6, 1, {{0.5f, 0.5f, 0.5f}}},
        {7, 2, {{twoThirds, third, third}, {third, twoThirds, twoThirds}}},
        {8, 2, {{third, twoThirds, third}, {twoThirds, third, twoThirds}}},
    };
    const int u = int(m_operators.size());
    // Brings a translation into the range from 0 to 1. -0.5 becomes 999.5 - 999 = 0.5, so a shift
    // below zero equals its counterpart one cell further. Both sides of the comparison pass
    // through here, so they are rounded alike.
    const auto fraction = [](double t) { return (t + 1000.0) - std::floor(t + 1000.0); };
    // Zeros throughout mark an operator that has been struck out; a symmetry operator has a
    // rotation part that is not zero.
    const auto isZero = [](const float* op) {
        for (int e = 0; e < 12; ++e)
            if (op[e] != 0)
                return false;
        return true;
    };
    // A single operator gives no centring: every candidate's count would be 0.
    for (const Candidate& candidate : candidates) {
        if (u < 2)
            break;
        // Each candidate starts from the full list again, since a trial zeroes part of its copy.
        std::vector<FileOperator> work = m_operators;
        for (int i = 0; i < u; ++i)
            for (int j = i; j < u; ++j)
                for (int t = 0; t < candidate.count; ++t) {
                    // The operator comes from the untouched list and the target from the copy. A
                    // target already struck out is all zeros, matches no rotation part and so
                    // strikes out nothing further.
                    const float* op = m_operators[size_t(j)].matrix;
                    const float* target = work[size_t(i)].matrix;
                    bool same = true;
                    for (int r = 0; r < 3 && same; ++r) {
                        for (int c = 0; c < 3; ++c)
                            same = same && op[4 * r + c] == target[4 * r + c];
                        // Takes the centring translation off the operator; if the target remains,
                        // the operator is only its centred copy.
                        const float shifted = op[4 * r + 3] - candidate.t[t][r];
                        same = same && fraction(double(shifted)) == fraction(double(target[4 * r + 3]));
                    }
                    if (same)
                        std::fill(std::begin(work[size_t(j)].matrix), std::end(work[size_t(j)].matrix), 0.0f);
                }
        int kept = 0;
        for (const FileOperator& op : work)
            kept += isZero(op.matrix) ? 0 : 1;
        if (kept != u / (candidate.count + 1))
            continue;
        // The operators that remain are packed together in the order of the file.
        m_v.m_nOperators = 0;
        for (const FileOperator& op : work)
            if (!isZero(op.matrix))
                std::copy(std::begin(op.matrix), std::end(op.matrix), m_v.m_aOperators[m_v.m_nOperators++]);
        m_v.m_nCentringType = candidate.type;
        return;
    }
    // No candidate fitted: the operators are passed on in full, and the centring type is left as
    // it was.
    m_v.m_nOperators = u;
    for (int i = 0; i < u; ++i)
        std::copy(std::begin(m_operators[size_t(i)].matrix), std::end(m_operators[size_t(i)].matrix),
                  m_v.m_aOperators[i]);
}

// Looks once more for the sites of displacement records that were read before their sites. Unlike
// SiteOfLabel, it compares the labels in their exact case.
void CifBlockReader::TieAnisoRecords()
{
    // Most aniso records found their site as they were read: the labels are only gathered for
    // the others.
    bool untied = false;
    for (INT_PTR i = 0; i < m_v.m_aTherms.GetSize() && !untied; ++i)
        untied = m_v.m_aTherms[i].parm < 0;
    if (!untied)
        return;
    std::unordered_map<std::string, LONG> exact;
    // Going backwards lets an earlier site overwrite a later one with the same label, so the first
    // one wins, as it does in m_siteOfLabel.
    for (INT_PTR i = m_v.m_aParms.GetSize() - 1; i >= 0; --i)
        exact[m_v.m_aParms[i].label] = LONG(i);
    // The long labels are entered in full as well, so that a record can be matched by its whole
    // label.
    for (INT_PTR i = m_v.m_aLongLabels.GetSize() - 1; i >= 0; --i)
        exact[std::string(m_v.m_aLongLabels[i].text)] = m_v.m_aLongLabels[i].parm;
    for (INT_PTR i = m_v.m_aTherms.GetSize() - 1; i >= 0; --i) {
        tagTHERM& therm = m_v.m_aTherms[i];
        if (therm.parm < 0) {
            // The labels run in step with the records, so none may be removed from the list until
            // this loop is done.
            const auto found = exact.find(m_thermLabels[size_t(i)]);
            if (found != exact.end()) {
                therm.parm = found->second;
                tagPARM& parm = m_v.m_aParms[therm.parm];
                // Only a site without a stated kind takes that of the tensor. This has to come
                // before SetIsotropicKinds, which would otherwise make an isotropic site of one
                // that also has an isotropic value.
                if ((m_anisoKind == 1 || m_anisoKind == 2) && parm.displacementKind == 0)
                    parm.displacementKind = m_anisoKind;
            }
        }
    }
    // An aniso record of no site has nowhere to go.
    RemoveEntries(m_v.m_aTherms, [](const tagTHERM& therm) { return therm.parm < 0; });
}

// Removes geometry that names a site not found or an operator beyond the file's list. Finish must
// have added the identity before, since u counts it: with u = 0 even operator 0 would be out of
// range. The lists are walked backwards so that a removal does not move the entries still to be
// checked.
void CifBlockReader::DropUnmatchedGeometry()
{
    const int u = int(m_operators.size());
    const auto bad = [u](const SymmetryCode& code) { return code.parmIndex < 0 || code.opCentring >= u; };
    const auto anyBad = [&bad](const auto& codes) { return std::any_of(std::begin(codes), std::end(codes), bad); };
    for (INT_PTR i = m_v.m_aDistances.GetSize() - 1; i >= 0; --i) {
        if (!anyBad(m_v.m_aDistances[i].codes))
            continue;
        // The connection goes together with its distance. Links were numbered as they were added,
        // so walking backwards takes out the higher indices first, and the stored indices of the
        // remaining ones stay right.
        const DistanceLink& link = m_distanceLinks[size_t(i)];
        (link.bond ? m_v.m_aConns : m_v.m_aContactLinks).RemoveAt(link.link);
        m_v.m_aDistances.RemoveAt(i);
    }
    for (INT_PTR i = m_v.m_aAngles.GetSize() - 1; i >= 0; --i)
        if (anyBad(m_v.m_aAngles[i].codes))
            m_v.m_aAngles.RemoveAt(i);
    for (INT_PTR i = m_v.m_aTorsions.GetSize() - 1; i >= 0; --i)
        if (anyBad(m_v.m_aTorsions[i].codes))
            m_v.m_aTorsions.RemoveAt(i);
    for (INT_PTR i = m_v.m_aHBonds.GetSize() - 1; i >= 0; --i)
        if (anyBad(m_v.m_aHBonds[i].codes)) {
            // Both lists are indexed alike, so the entry has to leave both of them.
            m_v.m_aHBonds.RemoveAt(i);
            m_v.m_aHBondLinks.RemoveAt(i);
        }
}

// Completes the structure once all values of the block are in. Displacements are tied to their
// sites before the kinds of the sites are settled, and the geometry is checked after the operators
// are final.
void CifBlockReader::Finish()
{
    CompleteCell();
    // This has to run before the identity is added below. In a block without operators
    // m_nOperators then stays 0, and the added identity shows up only among the file operators.
    FindCentring();
    // Geometry codes name the block's operators; a block that lists none has the identity, which
    // names the codes' operator and leaves the group to the block's symbols.
    const bool geometry = !m_v.m_aDistances.IsEmpty() || !m_v.m_aAngles.IsEmpty() || !m_v.m_aTorsions.IsEmpty() ||
                          !m_v.m_aHBonds.IsEmpty();
    if (m_operators.empty() && geometry) {
        FileOperator identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, 0};
        m_operators.push_back(identity);
        m_operatorIds.push_back(0);
    }
    // The whole list is kept in file order beside the reduced one from FindCentring, as the
    // operator numbers in the geometry are checked against its length.
    m_v.m_nFileOperators = int(m_operators.size());
    for (size_t i = 0; i < m_operators.size(); ++i)
        std::copy(std::begin(m_operators[i].matrix), std::end(m_operators[i].matrix), m_v.m_aFileOperators[i]);
    // The group's code is set here only when the creation method contains SIMILAR and the
    // systematic name begins with (*); it is then worked out from the symbol and the number.
    if (!m_v.m_strCreationMethod.IsEmpty() && !m_v.m_strNameSystematic.IsEmpty() &&
        std::strstr(m_v.m_strCreationMethod.GetString(), "SIMILAR") &&
        std::strncmp(m_v.m_strNameSystematic.GetString(), "(*)", 3) == 0)
        m_v.m_nSpaceGroupCode = SpaceGroupCodeFromNumber(m_v.m_strHmSymbol.GetString(), m_v.m_nSpaceGroupNumber);
    // An entry whose two fields are both empty says nothing about its site.
    RemoveEntries(m_v.m_aDisorders, [](const tagDISORDER& d) { return !d.assembly[0] && !d.group[0]; });
    TieAnisoRecords();
    SetIsotropicKinds();
    DropUnmatchedGeometry();
}

void CifBlockReader::SetIsotropicKinds()
{
    // _atom_site_U_iso_or_equiv holds a U and _atom_site_B_iso_or_equiv a B whatever the type
    // column says: a site keeps the value of its kind, converted where the file gives the other,
    // and a site of no kind takes the kind of its value, so that the writers convert it.
    for (INT_PTR i = 0; i < m_v.m_aParms.GetSize(); ++i) {
        tagPARM& parm = m_v.m_aParms[i];
        const auto found = m_isotropicB.find(i);
        const IsotropicB* b = found == m_isotropicB.end() ? nullptr : &found->second;
        // Converts the value and its su by the same factor. An su that is not positive is left as
        // it is.
        const auto scale = [&parm](double factor) {
            parm.isotropic = float(parm.isotropic * factor);
            if (parm.isotropicEsd > 0)
                parm.isotropicEsd = float(parm.isotropicEsd * factor);
        };
        // For a site without a kind, a B alone gives kind 5, while a U gives kind 4 even if there
        // is a B as well; the U is then kept and the B not used.
        if (parm.displacementKind == 0 && parm.isotropic == Unset && b)
            parm.displacementKind = 5;
        else if (parm.displacementKind == 0 && parm.isotropic != Unset)
            parm.displacementKind = 4;
        // The file's own B comes first, together with its su. The U is converted only when the
        // site has no B.
        if (HasBValues(parm) && b) {
            parm.isotropic = b->value;
            parm.isotropicEsd = b->su;
        } else if (HasBValues(parm) && parm.isotropic != Unset) {
            scale(UToB);
        } else if (!HasBValues(parm) && parm.isotropic == Unset && b) {
            // The B is copied into the record before the call, since scale works on the record's
            // own fields.
            parm.isotropic = b->value;
            parm.isotropicEsd = b->su;
            scale(double(BToU));
        }
    }
}

}  // namespace

// Reads the block with the given index, counted from 0. Returns 1 when it was read, -1 for an
// index out of range and ConvertInputNotSupported for a block that has its atoms only in the
// macromolecular form.
int CVezavoder::ReadCif(int index)
{
    if (index < 0 || index >= m_nStructures || index >= m_aStructureOffsets.GetSize())
        return -1;
    // The block's text a piece at a time: a block of any size is never held whole.
    CifBlockText source(m_cifBlocks, m_fileIn, ULONGLONG(m_aStructureOffsets[index]), EntryEnd(index));
    std::string text;
    source.Next(text);

    // The block's name: its first line after "data_", to a line end or a comment.
    const size_t lineEnd = std::min(text.find_first_of("\r\n"), text.size());
    // The name is worked out in steps: the line is cut to 83 characters, leading blanks go, then
    // the five characters of data_, then a comment, then trailing blanks. "data_NaCl # salt"
    // becomes NaCl.
    std::string name = text.substr(0, std::min<size_t>(lineEnd, 83));
    name.erase(0, std::min(name.find_first_not_of(" \t\f\v"), name.size()));
    name.erase(0, std::min<size_t>(5, name.size()));
    name = name.substr(0, name.find_first_of('#'));
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
        name.pop_back();
    // A file's only block, when it is named global, takes the name of the file without its
    // extension instead: quartz.cif gives quartz.
    if (m_nStructures == 1 && SameName(name, "global"))
        name = std::filesystem::path(m_strSource.GetString()).stem().string();
    m_strTitle = name.c_str();
    // A first choice only: a database code found in the block replaces it while the block is read.
    CopyField(m_szRefCode, sizeof m_szRefCode, name);

    // The lexer begins at the end of the block's line, which may lie in a later piece.
    CifLexer lexer(std::move(text), [&source](std::string& piece) { return source.Next(piece); });
    // Without this step ReadToken would meet the block's own data_ at once and report the end. The
    // lexer refers to source for its later pieces, so source has to stay alive until reading is
    // done.
    lexer.SkipToLineEnd();
    CifBlockReader reader(*this, index);
    reader.Read(lexer, name);
    // Asked only after Read, because the answer depends on whether any site was stored. A block
    // that has ordinary sites besides the macromolecular names counts as read.
    if (!reader.IsMacromolecular())
        return 1;
    m_nFailureText = 18;
    return ConvertInputNotSupported;
}
