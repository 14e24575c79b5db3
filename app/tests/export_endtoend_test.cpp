// The bundled example from its job script out again: the document the script opens holds the
// example's configuration; its configuration as the document exports it gives the engine the
// R-factor of the example's own; its CIF, written by File > Save As through the conversion,
// opens as the same structure; and Save Diffraction Data writes the peaks it read.
#include "appfixture.h"

#include "jobs/enginerun.h"
#include "model/base/elements.h"
#include "platform/core/tests/scopedenv.h"
#include "platform/os/process.h"
#include "platform/os/system.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/userinput.h"
#include "resources/resourceids.h"
#include "vezavod/convert.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path Example = fs::path(PELORIN_SOURCE_DIR) / "examples" / "salt";

// A site of a configuration file: element, position and occupancy.
struct ConfigurationSite {
    int element;
    float xyz[3];
    float occupancy;
};

// The sites of the example's configuration, read from its text.
std::vector<ConfigurationSite> ExampleSites()
{
    std::ifstream in(Example / "salt.cfg");
    std::vector<ConfigurationSite> sites;
    std::string line;
    for (int skipped = 0; skipped < 3 && std::getline(in, line); ++skipped) {
    }
    while (std::getline(in, line)) {
        char symbol[8] = {};
        ConfigurationSite site{};
        if (std::sscanf(line.c_str(), "%7s %*f %*s %f %f %f %f", symbol, &site.xyz[0], &site.xyz[1], &site.xyz[2],
                        &site.occupancy) != 5)
            continue;
        site.element = ElementSymbolToNumber(symbol);
        sites.push_back(site);
    }
    return sites;
}

class ExportEndToEnd : public apptest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        fs::create_directories(m_temp.Path() / "tmp");
        StoreSettingsWithoutFileNew();
        ASSERT_TRUE(Start());
    }
    // The R-factor (%) the engine built beside the tests gives the configuration in the folder
    // against the example's peaks; -1 when the run gave none.
    static float EngineRFactor(const fs::path& folder, const std::string& configuration)
    {
        fs::copy_file(Example / "salt.dif", folder / "salt.dif", fs::copy_options::overwrite_existing);
        if (!RunEngine(folder, "loadcfg(" + configuration +
                                   ")\nset(2thetamax,60)\nloadpdiffexp(salt.dif)\nset(cfweight,1)\ncalccost\n"))
            return -1;
        std::ifstream result(folder / "endcheck.dat");
        std::string line;
        float rFactor = -1;
        if (std::getline(result, line))
            std::sscanf(line.c_str(), "seed = %*d  stepnumber = %*d   R-factor = %f", &rFactor);
        return rFactor;
    }
    // Runs the engine built beside the tests on the script in the folder; whether it ran to its end.
    static bool RunEngine(const fs::path& folder, const std::string& script)
    {
        std::ofstream(folder / "check.inp") << script;
        CChildProcess engine;
        ChildProcessStart start;
        start.arguments = {GetProgramFolder() + EngineProgramName, "check.inp"};
        start.folder = folder.c_str();
        start.outputFile = (folder / "engine.out").c_str();
        return engine.Start(start) && engine.Wait(300000) == WAIT_OBJECT_0;
    }
    // A save dialog answered with the type (1-based) and the name.
    static void AnswerSaveDialog(int type, const std::string& name)
    {
        HeadlessDialogs().Add([type, name](CDialog& d) {
            ChooseItem(d, cmb1, type - 1);
            TypeText(d, edt1, name.c_str());
            ClickButton(d, IDOK);
        });
    }

    ScopedEnv m_tmpdir{"TMPDIR", (m_temp.Path() / "tmp").c_str()};
};

}  // namespace

TEST_F(ExportEndToEnd, TheExampleLeavesAsAConfigurationOfTheSameRFactorAndAsACifOfTheSameStructure)
{
    CPelorinDoc* doc = OpenKnownSalt();
    ASSERT_NE(nullptr, doc);
    const CStructure& s = doc->m_structure;
    EXPECT_EQ(1400, s.symmetry.code);
    const float cell[] = {s.cell.a, s.cell.b, s.cell.c, s.cell.alpha, s.cell.beta, s.cell.gamma};
    const float exampleCell[] = {7.23f, 8.06f, 9.34f, 90.0f, 104.5f, 90.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(exampleCell[i], cell[i]) << i;
    const std::vector<ConfigurationSite> sites = ExampleSites();
    ASSERT_EQ(INT_PTR(sites.size()), s.parms.sites.GetSize());
    for (size_t i = 0; i < sites.size(); ++i) {
        const CParm& p = s.parms.sites[INT_PTR(i)];
        EXPECT_EQ(sites[i].element, p.element) << i;
        for (int j = 0; j < 3; ++j)
            EXPECT_FLOAT_EQ(sites[i].xyz[j], p.xyz[j]) << i;
    }

    // The engine's configuration as the document writes it: the same R-factor as the example's own.
    const fs::path original = m_temp.Path() / "original";
    const fs::path exported = m_temp.Path() / "exported";
    fs::create_directories(original);
    fs::create_directories(exported);
    fs::copy_file(Example / "salt.cfg", original / "salt.cfg");
    fs::copy_file(Example / "p21c.sdt", original / "p21c.sdt");
    ASSERT_TRUE(doc->ExportStructure(FormatEngineConfiguration, (exported / "salt.cfg").c_str(), FALSE));
    ASSERT_TRUE(fs::exists(exported / "salt.sdt"));
    const float expected = EngineRFactor(original, "salt.cfg");
    ASSERT_GE(expected, 0.0f);
    EXPECT_EQ(expected, EngineRFactor(exported, "salt.cfg"));

    // File > Save As in CIF, through the conversion; the document stays where it was.
    const CString path = doc->GetPathName();
    AnswerSaveDialog(4, Path("salt"));
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    ASSERT_TRUE(fs::exists(Path("salt.CIF")));
    EXPECT_EQ(path, doc->GetPathName());
    auto* cif = dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile(Path("salt.CIF").c_str()));
    ASSERT_NE(nullptr, cif);
    ASSERT_NE(doc, cif);
    const CStructure& back = cif->m_structure;
    EXPECT_EQ(s.symmetry.code, back.symmetry.code);
    const float backCell[] = {back.cell.a, back.cell.b, back.cell.c, back.cell.alpha, back.cell.beta, back.cell.gamma};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(cell[i], backCell[i], 1e-4f) << i;
    ASSERT_EQ(s.parms.sites.GetSize(), back.parms.sites.GetSize());
    for (INT_PTR i = 0; i < s.parms.sites.GetSize(); ++i) {
        const CParm& p = s.parms.sites[i];
        const CParm& q = back.parms.sites[i];
        EXPECT_EQ(p.element, q.element) << i;
        EXPECT_NEAR(p.occupancy, q.occupancy, 1e-4f) << i;
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(p.xyz[j], q.xyz[j], 1e-5f) << i;
    }
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
}

TEST_F(ExportEndToEnd, SaveDiffractionDataWritesThePeaksTheScriptRead)
{
    CPelorinDoc* doc = OpenKnownSalt();
    ASSERT_NE(nullptr, doc);
    const CArray<CPeakObs>& peaks = doc->m_structure.powder.observedPeaks;
    ASSERT_GT(peaks.GetSize(), 40);
    theConf.Files.SaveDiffFormat = 1;
    AnswerSaveDialog(1, Path("peaks"));
    Frame()->SendMessage(WM_COMMAND, ID_SAVE_DIFFRACTION_DATA);
    std::ifstream in(Path("peaks.dif"));
    INT_PTR count = 0;
    for (std::string line; std::getline(in, line); ++count) {
        float twoTheta = 0, intensity = 0;
        ASSERT_EQ(2, std::sscanf(line.c_str(), "%f %f", &twoTheta, &intensity)) << line;
        ASSERT_LT(count, peaks.GetSize());
        EXPECT_NEAR(peaks[count].twoTheta, twoTheta, 5e-4f);
        EXPECT_NEAR(peaks[count].intensity, intensity, 0.05f + 1e-6f * intensity);
    }
    EXPECT_EQ(peaks.GetSize(), count);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(ExportEndToEnd, TheEngineReadsTheMoleculeFileTheDocumentWrites)
{
    CPelorinDoc* doc = OpenKnownSalt();
    ASSERT_NE(nullptr, doc);
    const CStructure& s = doc->m_structure;
    const fs::path folder = m_temp.Path() / "molecule";
    fs::create_directories(folder);
    ASSERT_TRUE(doc->ExportStructure(FormatEngineMolecule, (folder / "mol.pmo").c_str(), FALSE));

    // The molecule placed with its first atom at the origin of a large cubic cell, unturned.
    constexpr float edge = 40.0f;
    ASSERT_TRUE(RunEngine(folder, "set(cell,40,40,40,90,90,90)\nplacerigid(mol,1,0,0,0,0)\nsavecfg(out)\n"));
    std::ifstream err(folder / "check.err");
    const std::string messages{std::istreambuf_iterator<char>(err), {}};
    EXPECT_EQ(std::string::npos, messages.find("ERROR")) << messages;

    std::vector<int> written;
    for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i) {
        const CAtom& atom = s.atoms.atoms[i];
        if (atom.code.parmIndex >= 0 && !atom.IsHidden())
            written.push_back(int(i));
    }
    ASSERT_FALSE(written.empty());
    std::ifstream out(folder / "out.cfg");
    std::string line;
    for (int skipped = 0; skipped < 3 && std::getline(out, line); ++skipped) {
    }
    const float* origin = s.atoms.atoms[written[0]].position;
    size_t count = 0;
    // Lines that start with a number are the molecule's bonds, as in the molecule file.
    const auto isBond = [](const std::string& text) {
        const size_t first = text.find_first_not_of(' ');
        return first != std::string::npos && std::isdigit(static_cast<unsigned char>(text[first]));
    };
    size_t bonds = 0;
    while (std::getline(out, line)) {
        if (isBond(line)) {
            ++bonds;
            continue;
        }
        char symbol[8] = {};
        float fractional[3];
        if (std::sscanf(line.c_str(), "%7s %*f %*s %f %f %f", symbol, &fractional[0], &fractional[1], &fractional[2]) !=
            4)
            continue;
        ASSERT_LT(count, written.size()) << line;
        const CAtom& atom = s.atoms.atoms[written[count]];
        EXPECT_EQ(s.parms.sites[atom.code.parmIndex].element, ElementSymbolToNumber(symbol)) << line;
        for (int a = 0; a < 3; ++a) {
            float expected = (atom.position[a] - origin[a]) / edge;
            expected -= std::floor(expected);
            const float apart = std::fabs(expected - fractional[a]);
            EXPECT_LT(std::min(apart, 1.0f - apart), 1e-4f) << line;
        }
        ++count;
    }
    EXPECT_EQ(written.size(), count);
    std::ifstream molecule(folder / "mol.pmo");
    size_t moleculeBonds = 0;
    for (std::getline(molecule, line); std::getline(molecule, line);)
        moleculeBonds += isBond(line) ? 1 : 0;
    EXPECT_GT(moleculeBonds, 0u);
    EXPECT_EQ(moleculeBonds, bonds);
}
