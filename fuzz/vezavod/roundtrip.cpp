// The conversion library end to end: a file it recognises is imported into a container, the
// container exported through every writer, and each file written recognised and imported again.
// What the library writes it must recognise as the format it wrote and read back with every site
// (a structure of no site writes no file that could tell its format), and a structure whose values
// every format holds to its digits with its cell, group, elements, positions, occupancies and
// displacements as far as the format keeps them (writtenvalues.h). A third of the writers, chosen
// by the input's length, are taken each run, so that a run stays short. The input is imported once
// more at the end: no conversion may carry state to the next, so the container must be the same.
#include "fuzz/vezavod/importedinput.h"
#include "fuzz/vezavod/writtenvalues.h"
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"
#include "vezavod/structureboundaries.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr const char* Target = "roundtrip";

std::string Path(const char* name)
{
    return importedinput::WorkFolder("roundtrip_fuzz") + "/" + name;
}

// The sites of the container's first structure, as the count its XYZ export gives; -1 when it
// exports none.
int SiteCount(const std::string& container)
{
    const std::string xyz = Path("count.xyz");
    importedinput::Empty(xyz);
    if (convertentry::VezavodFile(FormatContainer, FormatXyz, container.c_str(), xyz.c_str()) < 1)
        return -1;
    std::ifstream in(xyz);
    int count = -1;
    in >> count;
    return count;
}

std::string Content(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Check(bool holds, const std::string& what, int writer)
{
    importedinput::Check(holds, what, Target, writer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string imported = Path("imported.vsf");
    const int format = importedinput::Import(importedinput::WorkFolder("roundtrip_fuzz"), data, size, imported);
    if (format == 0)
        return 0;
    const int sites = SiteCount(imported);
    if (sites < 1)
        return 0;
    // Values are compared where the structure holds values that every format keeps to its digits.
    std::unique_ptr<CVezavoder> read = writtenvalues::FirstStructure(imported);
    if (read && !writtenvalues::Plain(*read))
        read.reset();
    const int structures = convertentry::GetStructureCount(imported.c_str());

    static const int writers[] = {FormatCrystin,
                                  FormatFdat,
                                  FormatShelx,
                                  FormatCif,
                                  FormatPdb,
                                  FormatXyz,
                                  FormatCrystmet,
                                  FormatLpf,
                                  FormatIdf,
                                  FormatSybylMol,
                                  FormatCssr,
                                  FormatMdlMol,
                                  FormatKPlot,
                                  FormatEngineMolecule,
                                  FormatEngineConfiguration};
    for (size_t w = size % 3; w < std::size(writers); w += 3) {
        const int writer = writers[w];
        const std::string written = Path("written");
        importedinput::Empty(written);
        if (convertentry::VezavodFile(FormatContainer, writer, imported.c_str(), written.c_str()) < 1)
            continue;
        const int recognised = convertentry::GetFileFormat(written.c_str());
        Check(recognised == writer, "the written file is not recognised as its format", writer);
        const std::string again = Path("again.vsf");
        importedinput::Empty(again);
        Check(convertentry::VezavodFile(recognised, FormatContainer, written.c_str(), again.c_str()) >= 1,
              "the written file does not read back", writer);
        if (writer == FormatXyz)
            Check(SiteCount(again) == sites, "the sites read back differ in number", writer);
        // A file of a format of one structure reads back as one whatever was written into it.
        const writtenvalues::Precision* precision = writtenvalues::PrecisionOf(writer);
        if (read && precision && (structures == 1 || !HoldsOneStructure(writer))) {
            const std::unique_ptr<CVezavoder> back = writtenvalues::FirstStructure(again);
            Check(back != nullptr, "the written file holds no structure", writer);
            const std::string differences = writtenvalues::Differences(*read, *back, *precision);
            Check(differences.empty(), differences, writer);
        }
    }
    const std::string first = Content(imported);
    importedinput::Empty(imported);
    convertentry::VezavodFile(format, FormatContainer, Path("input").c_str(), imported.c_str());
    Check(Content(imported) == first, "a second import of the input differs from the first", format);
    return 0;
}
