// Damaged molecule and kplot files: cut at every line, zero bytes, 100 KB tokens and names,
// counts beyond the lines present, bond atoms that name no atom, unclosed quotes and brackets,
// missing sections, CR LF and CR-only lines. Every import ends in a structure count or a defined
// error, never in a crash or an exception (also under the sanitizer build), and what imports
// exports as a kplot file.
#include "vezavod/convert.h"
#include "vezavod/vezavoder.h"

#include "convertfiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace convertfiles;

namespace {

std::string ReplacedOnce(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Every line end as CR LF, or as a lone CR.
std::string WithLineEnds(const std::string& text, const std::string& end)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? end : std::string(1, c);
    return out;
}

void ExpectDefinedImport(int format, const std::string& content, const std::string& what)
{
    WriteFile("variant", content);
    WriteFile("out.vsf", "");
    CVezavoder importer(format, FormatContainer, "variant", "out.vsf");
    int imported = 0;
    EXPECT_NO_THROW(imported = importer.ImportFile()) << what;
    ASSERT_TRUE(Defined(imported)) << what << ": " << imported;
    if (imported <= 0)
        return;
    CVezavoder exporter(FormatContainer, FormatKPlot, "out.vsf", "out.kpl");
    int exported = 0;
    EXPECT_NO_THROW(exported = exporter.ExportFile()) << what;
    EXPECT_EQ(exported, imported) << what;
}

TEST(MoleculeRobustness, DamagedFilesEndInDefinedResults)
{
    TempFolder temp;
    const std::string name(100 * 1024, 'N');
    const struct {
        int format;
        std::string seed;
        std::vector<std::pair<std::string, std::string>> damages;  // one replacement each
    } cases[] = {
        {FormatMdlMol,
         FixtureText("molecules.sdf"),
         {{"  3  2  0", "  9  2  0"},
          {"  4  4  0", "  4 99  0"},
          {"  1  2  4", "  0  2  4"},
          {"  1  9  1", "99999  1"},
          {"R#", name},
          {"Ethanol", name}}},
        {FormatSybylMol,
         FixtureText("handmade.mol"),
         {{"5 MOL", "50 MOL"},
          {"4 mol", "40 mol"},
          {"1 1 2 2", "1 0 2 2"},
          {"2 1 3 4", "2 -1 3 4"},
          {"3 1 4 1", "3 99999 4 1"},
          {"C1", name},
          {"handmade", name}}},
        {FormatSybylMol2,
         FixtureText("cell.mol2"),
         {{" 2 1 0 0 0", " 20 10 0 0 0"},
          {" 3 3", " 3 30"},
          {" 1 1 2 AR", " 1 0 2 AR"},
          {" 2 2 3 1", " 2 -1 3 1"},
          {" 3 3 4 2", " 3 99999 4 2"},
          {"Cl1", name},
          {"C.3", name},
          {"@<TRIPOS>ATOM\n 1", "@<TRIPOS>BOND\n 1"},
          {"@<TRIPOS>CRYSIN\n", "@<TRIPOS>CRYSIN\n1 1 1 0 0 0 1 1\n"}}},
        {FormatCssr,
         FixtureText("orthogonal.cssr"),
         {{"   3   1", "  30   1"},
          {"    2   0   3", "    0   0   3"},
          {"    1   0   0", "   -1   0   0"},
          {"    3  99", "99999  99"},
          {"Si2", name},
          {"Silicon", name},
          {"=  1 P 1         OPT = 1", "="}}},
        {FormatKPlot,
         FixtureText("dialogue.kpl"),
         {{"'Tin chloride'", "'Tin chloride"},
          {"(   3)", "(   3"},
          {"'sn  '", "'sn  "},
          {"'P -4 21 m'", "'" + name + "'"},
          {"'sn  '", "'" + name + "'"},
          {"Z   7.2300", "Z"}}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> seeds = {c.seed, WithLineEnds(c.seed, "\r\n"), WithLineEnds(c.seed, "\r"), ""};
        for (const auto& [from, to] : c.damages)
            seeds.push_back(ReplacedOnce(c.seed, from, to));
        for (const std::string& seed : seeds)
            for (const std::string& variant : Variants(seed))
                ExpectDefinedImport(c.format, variant, std::to_string(c.format) + ": " + variant.substr(0, 40));
    }
    EXPECT_TRUE(temp.IsEmpty());
}

}  // namespace
