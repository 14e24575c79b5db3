// What the library writes it recognises as the format it wrote and reads back with every site:
// each fixture is imported, its container exported through every writer, and the file written
// classified and imported again; no unset value is written as -999.
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"
#include "vezavod/vezavoder.h"

#include "convertfiles.h"

#include "platform/ui/messagebox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

using namespace convertfiles;

namespace {

// The sites of the container's first structure, as its XYZ export counts them.
int ExportedSites(const std::string& container)
{
    WriteFile("count.xyz", "");
    if (convertentry::VezavodFile(FormatContainer, FormatXyz, container.c_str(), "count.xyz") < 1)
        return -1;
    std::ifstream in("count.xyz");
    int count = -1;
    in >> count;
    return count;
}

TEST(WrittenFormats, AreRecognisedAndReadBackWithEverySite)
{
    TempFolder temp;
    HeadlessPrompt().Clear();
    const int writers[] = {FormatCrystin,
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
    // -999 as a whole value, not a coordinate such as -999.5.
    const std::regex unset("(^|[^0-9.])-999(\\.0*)?([^0-9.]|$)");
    for (const char* fixture : {"centred.cif", "refined.cif", "centred.ins", "entries.crystin", "faraway.xyz",
                                "entries.pdb", "cell.mol2", "impossiblecell.ins", "widevalues.crystin"}) {
        WriteFile("input", FixtureText(fixture));
        const int format = convertentry::GetFileFormat("input");
        ASSERT_GT(format, 0) << fixture;
        WriteFile("imported.vsf", "");
        ASSERT_GE(convertentry::VezavodFile(format, FormatContainer, "input", "imported.vsf"), 1) << fixture;
        const int sites = ExportedSites("imported.vsf");
        for (const int writer : writers) {
            WriteFile("written", "");
            if (convertentry::VezavodFile(FormatContainer, writer, "imported.vsf", "written") < 1)
                continue;
            EXPECT_EQ(convertentry::GetFileFormat("written"), writer) << fixture << " as " << writer;
            // An unset value (a charge, a cell) is written as the format's none, never as -999.
            EXPECT_FALSE(std::regex_search(ReadFile("written"), unset)) << fixture << " as " << writer;
            WriteFile("again.vsf", "");
            EXPECT_GE(convertentry::VezavodFile(writer, FormatContainer, "written", "again.vsf"), 1)
                << fixture << " as " << writer;
            if (writer == FormatXyz)
                EXPECT_EQ(ExportedSites("again.vsf"), sites) << fixture;
        }
    }
}

// A structure written where the format has no form for it would be a file that no reader takes
// for that format (the recognition takes it for another, or for none): it is refused, and an
// existing file stays as it was. XYZ has no form for a structure without a site (a count line of
// 0 and a title), SHELX none for one of neither cell nor site (TITL, LATT and END alone).
TEST(WrittenFormats, AStructureTheFormatCannotHoldIsRefused)
{
    const struct {
        bool cell;
        int format;
    } cases[] = {{true, FormatXyz}, {false, FormatXyz}, {false, FormatShelx}};
    for (const auto& c : cases) {
        TempFolder temp;
        HeadlessPrompt().Clear();
        CVezavoder empty(FormatShelx, FormatContainer, "", "");
        empty.m_strTitle = "empty";
        if (c.cell) {
            const float cell[6] = {5.64f, 5.64f, 5.64f, 90, 90, 90};
            std::copy(cell, cell + 6, empty.m_cell);
        }
        WriteBytes("imported.vsf", Container({recordbytes::Store([&](CArchive& ar) { empty.WriteRecordStream(ar); })}));
        const std::string old = "kept\n";
        WriteFile("old", old);
        EXPECT_EQ(convertentry::VezavodFile(FormatContainer, c.format, "imported.vsf", "old"), ConvertNoStructure)
            << c.cell << " " << c.format;
        EXPECT_EQ(ReadFile("old"), old);
        EXPECT_EQ(HeadlessPrompt().Messages().size(), 1u);
    }
}

}  // namespace

// A conversion's result depends on its own input alone: the same conversions run in two orders
// write the same files.
TEST(WrittenFormats, DoNotDependOnTheConversionsBefore)
{
    TempFolder temp;
    HeadlessPrompt().Clear();
    struct Conversion {
        const char* fixture;
        int writer;
    };
    const Conversion conversions[] = {
        {"centred.cif", FormatShelx}, {"entries.crystin", FormatXyz}, {"faraway.xyz", FormatCif},
        {"centred.ins", FormatPdb},   {"refined.cif", FormatCrystin}, {"entries.pdb", FormatXyz},
        {"cell.mol2", FormatCif},     {"refined.cif", FormatPdb},     {"entries.crystin", FormatKPlot},
        {"centred.cif", FormatFdat},  {"faraway.xyz", FormatShelx},   {"entries.pdb", FormatCif},
    };
    const int count = int(std::size(conversions));
    auto run = [&](int i) {
        const Conversion& c = conversions[i];
        const std::string input = "input" + std::to_string(i), container = "container" + std::to_string(i) + ".vsf";
        const std::string output = "output" + std::to_string(i);
        WriteFile(input, FixtureText(c.fixture));
        WriteFile(container, "");
        WriteFile(output, "");
        EXPECT_GE(convertentry::VezavodFile(convertentry::GetFileFormat(input.c_str()), FormatContainer, input.c_str(),
                                            container.c_str()),
                  1)
            << c.fixture;
        EXPECT_GE(convertentry::VezavodFile(FormatContainer, c.writer, container.c_str(), output.c_str()), 1)
            << c.fixture << " as " << c.writer;
        return ReadFile(container) + ReadFile(output);
    };
    std::vector<std::string> forward(count), backward(count);
    for (int i = 0; i < count; ++i)
        forward[i] = run(i);
    for (int i = count - 1; i >= 0; --i)
        backward[i] = run(i);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(forward[i], backward[i]) << conversions[i].fixture << " as " << conversions[i].writer;
}
