// The structure text formats Pelorin writes itself: Schakal, XYZ, CSSR, MDL molfile and the
// engine's molecule file. Everything else goes out through the conversion library.
#include "structure.h"

#include "vezavod/convert.h"

#include "platform/core/file.h"

#include <algorithm>
#include <vector>

namespace {

constexpr float Unset = -999.0f;

// The atoms and bonds a write lists, and each listed atom's number in the file (1, 2, ...;
// 0 for an atom not listed).
struct WrittenLists {
    std::vector<int> atoms;
    std::vector<int> bonds;
    std::vector<int> numbers;
};

bool IsWrittenAtom(const CStructure& s, const CAtom& atom)
{
    return atom.code.parmIndex >= 0 && atom.code.parmIndex < s.parms.sites.GetSize() && !atom.IsHidden();
}

bool IsWrittenBond(const CBond& bond)
{
    return bond.kind == BondKindOrdinary && !bond.IsHidden();
}

// The candidates of one kind in ascending order: the selected ones, or all from first on.
std::vector<int> Candidates(const CStructure& s, BOOL selectedOnly, int kind, INT_PTR first, INT_PTR count)
{
    std::vector<int> out;
    if (selectedOnly) {
        CArray<int> selected;
        s.SelectedIndicesOfType(kind, selected, TRUE);
        out.assign(selected.GetData(), selected.GetData() + selected.GetSize());
    } else {
        for (INT_PTR i = first; i < count; ++i)
            out.push_back(int(i));
    }
    std::erase_if(out, [first, count](int i) { return i < first || i >= count; });
    return out;
}

// Without selection every visible site atom and ordinary bond; with it the selected ones. A
// selected entry that is no such atom or bond, or a bond whose atoms are not both written, is
// left out, so that every bond line names two written atoms.
WrittenLists ListWrittenObjects(const CStructure& s, BOOL selectedOnly)
{
    WrittenLists lists;
    const CArray<CAtom>& atoms = s.atoms.atoms;
    const CArray<CBond>& bonds = s.bonds.bonds;
    lists.numbers.assign(size_t(atoms.GetSize()), 0);
    for (const int i : Candidates(s, selectedOnly, ObjectAtom, FirstRealAtom, atoms.GetSize()))
        if (IsWrittenAtom(s, atoms[i]) && lists.numbers[size_t(i)] == 0) {
            lists.atoms.push_back(i);
            lists.numbers[size_t(i)] = int(lists.atoms.size());
        }
    for (const int i : Candidates(s, selectedOnly, ObjectBond, FirstRealBond, bonds.GetSize())) {
        const CBond& bond = bonds[i];
        if (IsWrittenBond(bond) && lists.numbers[size_t(bond.atom1)] > 0 && lists.numbers[size_t(bond.atom2)] > 0)
            lists.bonds.push_back(i);
    }
    return lists;
}

const CParm& SiteOf(const CStructure& s, int atom)
{
    return s.parms.sites[s.atoms.atoms[atom].code.parmIndex];
}

// The element symbol, empty for codes above the element table.
CString Symbol(int element)
{
    return element < 110 ? ElementSymbolText(element) : CString();
}

// The name an atom line gives its site: the element symbol, "Du" for a site of no element (code 0,
// or one without a symbol), which the readers take back as none where a blank would leave the line
// without its atom.
CString AtomName(int element)
{
    CString symbol = Symbol(element);
    symbol.Trim();
    return symbol.IsEmpty() || symbol == "?" ? CString("Du") : symbol;
}

float ChargeOrZero(const CParm& site)
{
    return site.charge == Unset ? 0.0f : site.charge;
}

void Put(CStdioFile& file, const CString& text)
{
    file.WriteString(text);
}

template <class... Args>
void PutFormat(CStdioFile& file, const char* format, Args... args)
{
    CString line;
    line.Format(format, args...);
    file.WriteString(line);
}

// The element of an atom type; a mixed type counts as its first component.
int TypeElement(const CStructure& s, LONG type)
{
    if (type < 0 || type >= s.atomTypes.types.GetSize())
        return 0;
    const CAtomType& t = s.atomTypes.types[type];
    return t.element == 255 ? t.componentElements[0] : t.element;
}

void WriteSchakal(const CStructure& s, CStdioFile& file)
{
    CString title;
    for (const CString* text : {&s.title, &s.biblio.title, &s.biblio.structuralFormula, &s.biblio.formulaSum})
        if (!text->IsEmpty()) {
            title = text->Left(64);
            break;
        }
    PutFormat(file, "TITL %-64s\n", title.GetString());
    Put(file, "CELL\n");
    const float* centre = s.displayData.rotationCentre;
    for (INT_PTR i = 0; i < s.atoms.atoms.GetSize(); ++i) {
        const CAtom& atom = s.atoms.atoms[i];
        if (!IsWrittenAtom(s, atom))
            continue;
        CString label = SiteOf(s, int(i)).label;
        label.Remove(' ');
        PutFormat(file, "ATOM %-8s %8.4f %8.4f %8.4f\n", label.GetString(), double(atom.position[0] - centre[0]),
                  double(atom.position[1] - centre[1]), double(atom.position[2] - centre[2]));
    }
    // One line per ordered element pair, with the largest maximum length of its bond types.
    struct Pair {
        int first, second;
        float length;
    };
    std::vector<Pair> pairs;
    const CArray<CBondType>& types = s.bondTypes.bondTypes;
    for (INT_PTR i = 0; i < types.GetSize(); ++i) {
        if (!types[i].enabled)
            continue;
        const Pair pair{TypeElement(s, types[i].atomType1), TypeElement(s, types[i].atomType2), types[i].maxDistance};
        auto found = std::find_if(pairs.begin(), pairs.end(),
                                  [&pair](const Pair& p) { return p.first == pair.first && p.second == pair.second; });
        if (found == pairs.end())
            pairs.push_back(pair);
        else
            found->length = std::max(found->length, pair.length);
    }
    for (const Pair& pair : pairs)
        PutFormat(file, "DIST %6.3f %-2.2s %-2.2s\n", double(pair.length), Symbol(pair.first).GetString(),
                  Symbol(pair.second).GetString());
    Put(file, "END\n");
}

void WriteXyz(const CStructure& s, CStdioFile& file)
{
    std::vector<int> atoms;
    for (INT_PTR i = 0; i < s.atoms.atoms.GetSize(); ++i)
        if (IsWrittenAtom(s, s.atoms.atoms[i]))
            atoms.push_back(int(i));
    PutFormat(file, "%d\n", int(atoms.size()));
    const char* code = s.biblio.referenceCode;
    CString comment(code, int(std::find(code, code + sizeof s.biblio.referenceCode, '\0') - code));
    if (!comment.IsEmpty() && !s.title.IsEmpty())
        comment += "; " + s.title.Left(72);
    Put(file, comment + "\n");
    for (const int i : atoms) {
        const float* p = s.atoms.atoms[i].position;
        PutFormat(file, "%2s %10.5f %10.5f %10.5f\n", AtomName(SiteOf(s, i).element).GetString(), double(p[0]),
                  double(p[1]), double(p[2]));
    }
}

bool CellIsSet(const CCell& cell)
{
    const float values[] = {cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma};
    return std::none_of(std::begin(values), std::end(values), [](float v) { return v == Unset; });
}

void WriteCssr(const CStructure& s, const WrittenLists& lists, CStdioFile& file)
{
    const CCell& cell = s.cell;
    if (CellIsSet(cell)) {
        PutFormat(file, "%46.3f%8.3f%8.3f\n", double(cell.a), double(cell.b), double(cell.c));
        PutFormat(file, "%29.3f%8.3f%8.3f    SPGR=%3d %11s\n", double(cell.alpha), double(cell.beta),
                  double(cell.gamma), s.symmetry.number, s.symmetry.hermannMauguin.GetString());
    } else {
        Put(file, "                                      ************************\n");
        Put(file, "                     ************************    SPGR=*** ***********\n");
    }
    PutFormat(file, "%4d%4d %-60s\n", int(lists.atoms.size()), 1, s.title.Left(60).GetString());
    Put(file, "                                                     \n");
    std::vector<int> neighbours;
    for (const int i : lists.atoms) {
        const CAtom& atom = s.atoms.atoms[i];
        const CParm& site = SiteOf(s, i);
        s.bonds.GetNeighbours(i, atom, neighbours);
        int numbers[8] = {};
        for (size_t k = 0; k < std::min<size_t>(8, neighbours.size()); ++k) {
            const int n = neighbours[k];
            numbers[k] = n >= 0 && size_t(n) < lists.numbers.size() && lists.numbers[size_t(n)] > 0
                             ? lists.numbers[size_t(n)]
                             : -1;
        }
        const CString label = CString(site.label).Left(4);
        PutFormat(file, "%4d %-4s  %9.5f %9.5f %9.5f %4d%4d%4d%4d%4d%4d%4d%4d %7.3f\n", lists.numbers[size_t(i)],
                  label.GetString(), double(atom.position[0]), double(atom.position[1]), double(atom.position[2]),
                  numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5], numbers[6], numbers[7],
                  double(ChargeOrZero(site)));
    }
}

// The molfile's charge column: 4 minus the charge for charges -3 to +3 but 0, else 0.
int MolChargeCode(float charge)
{
    if (charge == Unset || charge == 0 || charge > 3 || charge < -3)
        return 0;
    return int(4.0f - charge);
}

// The molfile's bond type from the rule's bond order: 2, 3, 4 for aromatic 1.5, else 1.
int MolBondType(const CStructure& s, const CBond& bond)
{
    if (bond.ruleIndex < 0 || bond.ruleIndex >= s.conns.conns.GetSize())
        return 1;
    const float order = s.conns.conns[bond.ruleIndex].value;
    if (order == 2.0f)
        return 2;
    if (order == 3.0f)
        return 3;
    return order == 1.5f ? 4 : 1;
}

// A text line of exactly 80 characters, or an empty line.
void PutMolfileText(CStdioFile& file, const CString& text)
{
    if (text.IsEmpty())
        Put(file, "\n");
    else
        PutFormat(file, "%-80.80s\n", text.GetString());
}

void WriteMdlMolfile(const CStructure& s, const WrittenLists& lists, CStdioFile& file)
{
    PutMolfileText(file, s.title);
    Put(file, "  PPPPPPPP          3D                              \n");
    PutMolfileText(file, s.biblio.comments);
    PutFormat(file, "%3d%3d  0  0  0  0  0  0  0  0  0     \n", int(lists.atoms.size()), int(lists.bonds.size()));
    for (const int i : lists.atoms) {
        const float* p = s.atoms.atoms[i].position;
        const CParm& site = SiteOf(s, i);
        const CString symbol = site.element >= 1 && site.element <= 110 ? Symbol(site.element) : CString("*");
        PutFormat(file, "%10.4f%10.4f%10.4f %-3.3s 0%3d  0%3d\n", double(p[0]), double(p[1]), double(p[2]),
                  symbol.GetString(), MolChargeCode(site.charge), site.hydrogens < 0 ? 0 : site.hydrogens + 1);
    }
    for (const int i : lists.bonds) {
        const CBond& bond = s.bonds.bonds[i];
        PutFormat(file, "%3d%3d%3d  0  0  0  0\n", lists.numbers[size_t(bond.atom1)], lists.numbers[size_t(bond.atom2)],
                  MolBondType(s, bond));
    }
    Put(file, "M  END\n");
}

void WriteEngineMolecule(const CStructure& s, const WrittenLists& lists, const char* name, CStdioFile& file)
{
    Put(file, CString(name ? name : "") + "\n");
    for (const int i : lists.atoms) {
        const float* p = s.atoms.atoms[i].position;
        const CParm& site = SiteOf(s, i);
        PutFormat(file, "%-2s %4.1f %8.5f %8.5f %8.5f\n", AtomName(site.element).GetString(),
                  double(ChargeOrZero(site)), double(p[0]), double(p[1]), double(p[2]));
    }
    for (const int i : lists.bonds) {
        const CBond& bond = s.bonds.bonds[i];
        const bool rotatable = bond.ruleIndex >= 0 && bond.ruleIndex < s.conns.conns.GetSize() &&
                               s.conns.conns[bond.ruleIndex].IsRotatable();
        PutFormat(file, "%d %d %4.1f\n", lists.numbers[size_t(bond.atom1)], lists.numbers[size_t(bond.atom2)],
                  rotatable ? 1.0 : -1.0);
    }
}

}  // namespace

int CStructure::WriteStructureFile(CStdioFile& file, int format, BOOL selectedOnly, const char* name) const
{
    if (atoms.CountVisibleAtoms() == 0)
        return 0;
    const WrittenLists lists = ListWrittenObjects(*this, selectedOnly);
    switch (format) {
    case FormatSchakal:
        WriteSchakal(*this, file);
        break;
    case FormatXyz:
        WriteXyz(*this, file);
        break;
    case FormatCssr:
        WriteCssr(*this, lists, file);
        break;
    case FormatMdlMol:
        WriteMdlMolfile(*this, lists, file);
        break;
    case FormatEngineMolecule:
        WriteEngineMolecule(*this, lists, name, file);
        break;
    default:
        return 0;
    }
    return int(lists.atoms.size() + lists.bonds.size());
}
