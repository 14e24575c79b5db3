// A structure file opened as the program opens it (converted into a container, opened by a
// document and built) and saved from the document in a format that carries symmetry reads back
// as the crystal the conversion read: the same cell, and the same atoms of a whole cell, each site
// expanded with the symmetry read, with their elements and positions up to an origin shift. Half
// of the formats that describe any group (CIF, SHELX, PDB, CRYSTIN), chosen by the input's length,
// are taken each run. Inputs whose values the
// formats do not hold to their written digits (long or odd cells, far positions), whose operators
// make no group (no crystal), whose cell holds many atoms or atoms of one element closer than the
// formats' digits tell apart are passed over.
#include "document/pelorindoc.h"
#include "fuzz/vezavod/importedinput.h"
#include "model/filehelpers.h"
#include "vezavod/container.h"
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"

#include "vezavod/tests/cellatoms.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

namespace {

std::string Path(const char* name)
{
    return importedinput::WorkFolder("exportreadback_fuzz") + "/" + name;
}

// The first structure of a container, null when there is none.
std::unique_ptr<CVezavoder> FirstStructure(const std::string& container)
{
    CArray<LONG> starts;
    CFile file;
    if (!file.Open(container.c_str(), CFile::modeRead | CFile::typeBinary))
        return nullptr;
    const int count = ReadContainerStarts(file, starts);
    file.Close();
    if (count < 1)
        return nullptr;
    auto v = std::make_unique<CVezavoder>(FormatContainer, FormatCif, container.c_str(), "");
    if (!v->m_fileIn.Open(container.c_str(), CFile::modeRead | CFile::typeBinary))
        return nullptr;
    v->m_aStructureOffsets.Copy(starts);
    v->Reset();
    return v->ReadStructureRecord(0) == 1 ? std::move(v) : nullptr;
}

// Cells, positions and cell sizes that every format writes to its digits.
bool Plain(const CVezavoder& v)
{
    for (int k = 0; k < 3; ++k)
        if (!(v.m_cell[k] >= 2 && v.m_cell[k] <= 60 && v.m_cell[k + 3] >= 60 && v.m_cell[k + 3] <= 120))
            return false;
    int placed = 0;
    for (INT_PTR i = 0; i < v.m_aParms.GetSize(); ++i) {
        const tagPARM& p = v.m_aParms[i];
        if (!HasPosition(p))
            continue;
        ++placed;
        for (const float x : {p.x, p.y, p.z})
            if (!(std::fabs(x) <= 2))
                return false;
    }
    const SymmetryOperations operations = cellatoms::OperationsOf(v);
    return placed > 0 && operations.Valid() && operations.IsGroup() && placed * operations.Operations().size() <= 400;
}

// Each element code of no element as one: readers give a symbol they do not know 255 or 0.
std::vector<cellatoms::CellAtom> AtomsOf(const CVezavoder& v, double tolerance)
{
    std::vector<cellatoms::CellAtom> atoms = cellatoms::CellAtoms(v, tolerance);
    for (cellatoms::CellAtom& atom : atoms)
        atom.element = atom.element == 255 ? 0 : atom.element;
    return atoms;
}

// Whether two atoms of one element lie within the tolerance of each other: the formats' digits
// would not tell them apart (atoms of two elements that share a site are told apart).
bool Crowded(const std::vector<cellatoms::CellAtom>& atoms, double tolerance)
{
    for (size_t i = 0; i < atoms.size(); ++i)
        for (size_t j = i + 1; j < atoms.size(); ++j)
            if (atoms[i].element == atoms[j].element && cellatoms::SamePoint(atoms[i].xyz, atoms[j].xyz, tolerance))
                return true;
    return false;
}

void Check(bool holds, const std::string& what, int writer)
{
    importedinput::Check(holds, what, "exportreadback", writer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string container = Path("source.vsf");
    if (importedinput::Import(importedinput::WorkFolder("exportreadback_fuzz"), data, size, container) == 0)
        return 0;
    const std::unique_ptr<CVezavoder> read = FirstStructure(container);
    if (!read || !Plain(*read))
        return 0;
    const std::string record = Path("source.vsr");
    importedinput::Empty(record);
    if (convertentry::ExtractStructure(0, container.c_str(), record.c_str()) < 0)
        return 0;
    CPelorinDoc doc;
    if (!doc.OnOpenDocument(record.c_str()))
        return 0;
    doc.BuildOpenedStructure();
    const std::vector<cellatoms::CellAtom> expected = AtomsOf(*read, 1e-4);
    if (Crowded(expected, 2e-3))
        return 0;

    static const struct {
        int format;
        double tolerance;
    } writers[] = {{FormatCif, 2e-4}, {FormatShelx, 2e-4}, {FormatPdb, 2e-3}, {FormatCrystin, 2e-4}};
    for (size_t w = size % 2; w < std::size(writers); w += 2) {
        const int writer = writers[w].format;
        const std::string written = Path("written");
        importedinput::Empty(written);
        if (!doc.ExportStructure(writer, written.c_str(), FALSE))
            continue;
        const std::string back = Path("back.vsf");
        importedinput::Empty(back);
        Check(convertentry::VezavodFile(writer, FormatContainer, written.c_str(), back.c_str()) >= 1,
              "the written file does not read back", writer);
        const std::unique_ptr<CVezavoder> again = FirstStructure(back);
        Check(again != nullptr, "the written file holds no structure", writer);
        for (int k = 0; k < 6; ++k)
            Check(std::fabs(again->m_cell[k] - read->m_cell[k]) <= 1e-3f * std::max(1.0f, read->m_cell[k]),
                  "the cell differs", writer);
        const std::string differences =
            cellatoms::Differences(expected, AtomsOf(*again, writers[w].tolerance), writers[w].tolerance);
        Check(differences.empty(), differences, writer);
    }
    return 0;
}
