// A structure file opened as the program opens it (converted into a container, opened by a
// document and built) and saved from the document in a format that carries symmetry reads back
// as the crystal the conversion read: the same cell, and the same atoms of a whole cell, each site
// expanded with the symmetry read, with their elements and positions up to an origin shift, and
// each site's occupancy and displacement where the format keeps them (writtenvalues.h). Half
// of the formats that describe any group (CIF, SHELX, PDB, CRYSTIN), chosen by the input's length,
// are taken each run. Inputs whose values the
// formats do not hold to their written digits (long or odd cells, far positions), whose operators
// make no group (no crystal), whose cell holds many atoms or atoms of one element closer than the
// formats' digits tell apart are passed over.
#include "document/pelorindoc.h"
#include "fuzz/vezavod/importedinput.h"
#include "fuzz/vezavod/writtenvalues.h"
#include "model/filehelpers.h"
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"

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
    const std::unique_ptr<CVezavoder> read = writtenvalues::FirstStructure(container);
    if (!read || !writtenvalues::Plain(*read))
        return 0;
    const std::string record = Path("source.vsr");
    importedinput::Empty(record);
    if (convertentry::ExtractStructure(0, container.c_str(), record.c_str()) < 0)
        return 0;
    CPelorinDoc doc;
    if (!doc.OnOpenDocument(record.c_str()))
        return 0;
    doc.BuildOpenedStructure();

    static const int writers[] = {FormatCif, FormatShelx, FormatPdb, FormatCrystin};
    for (size_t w = size % 2; w < std::size(writers); w += 2) {
        const int writer = writers[w];
        const std::string written = Path("written");
        importedinput::Empty(written);
        if (!doc.ExportStructure(writer, written.c_str(), FALSE))
            continue;
        const std::string back = Path("back.vsf");
        importedinput::Empty(back);
        Check(convertentry::VezavodFile(writer, FormatContainer, written.c_str(), back.c_str()) >= 1,
              "the written file does not read back", writer);
        const std::unique_ptr<CVezavoder> again = writtenvalues::FirstStructure(back);
        Check(again != nullptr, "the written file holds no structure", writer);
        const std::string differences = writtenvalues::Differences(*read, *again, *writtenvalues::PrecisionOf(writer));
        Check(differences.empty(), differences, writer);
    }
    return 0;
}
