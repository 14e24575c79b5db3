// The fit program's readers, its lattice energy and gradient, the fit itself and a run in a
// folder with its files and the stop request.
#include "fit/fitinput.h"
#include "fit/fitoutput.h"
#include "fit/fitrun.h"
#include "fit/latticeenergy.h"
#include "fit/parameterfit.h"

#include "platform/core/tests/tempfolder.h"
#include "platform/core/tests/testdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// EXPECT rather than ASSERT, because ASSERT needs a function returning void; after a failed read
// the caller gets whatever was filled in.
ReferenceStructure RockSalt()
{
    std::ifstream in(TestData() / "rocksalt.cfg", std::ios::binary);
    ReferenceStructure structure;
    std::string error;
    EXPECT_TRUE(ReadReferenceStructure(in, structure, error)) << error;
    return structure;
}

// Also demands a reading without warnings: a pair line left out would only warn, and the tests
// count on the pairs by index.
FitCommand SaltCommand()
{
    std::ifstream in(TestData() / "fit.fdt", std::ios::binary);
    FitCommand command;
    std::string error;
    std::vector<std::string> warnings;
    EXPECT_TRUE(ReadFitCommand(in, command, error, warnings)) << error;
    EXPECT_TRUE(warnings.empty());
    return command;
}

std::vector<std::string> Lines(const fs::path& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(FitInput, ReadsTheCommandAndTheReferenceAndRefusesWhatIsMalformed)
{
    const FitCommand command = SaltCommand();
    ASSERT_EQ(1u, command.references.size());
    EXPECT_EQ("fit1.cfg", command.references[0]);
    ASSERT_EQ(3u, command.pairs.size());
    EXPECT_EQ("Na", command.pairs[0].symbol1);
    EXPECT_DOUBLE_EQ(-1, command.pairs[0].charge2);
    EXPECT_DOUBLE_EQ(3000, command.pairs[0].a);
    EXPECT_FALSE(command.pairs[0].aFixed);
    EXPECT_TRUE(command.pairs[1].cFixed);

    const ReferenceStructure salt = RockSalt();
    ASSERT_EQ(8u, salt.atoms.size());
    EXPECT_DOUBLE_EQ(5.64, salt.cell[0]);
    EXPECT_EQ("cl", salt.atoms[4].symbol);
    EXPECT_DOUBLE_EQ(-1, salt.atoms[4].charge);
    EXPECT_DOUBLE_EQ(0.5, salt.atoms[7].fractional[2]);

    struct Case {
        const char* text;
        bool command;  // a command file, else a configuration
        const char* error;
    };
    // The expected error is only a part of the message, with lines counted from 1. Numbers must be
    // finite and angles possible: nan as an edge, 200 degrees as an angle and inf as a charge are
    // all refused.
    const Case cases[] = {
        {"", true, "no reference structure"},
        {"<files>\n../elsewhere.cfg\n", true, "line 2: a reference file must lie in the fit folder"},
        {"fit1.cfg\n", true, "line 1: text before"},
        {"p1\n100 (P 1)\n", false, "ends before its cell"},
        {"p1\n100 (P 1)\n5 5 nan 90 90 90\n na 1 1a 0 0 0\n", false, "line 3: no cell"},
        {"p1\n100 (P 1)\n5 5 5 90 90 200\n na 1 1a 0 0 0\n", false, "line 3: no cell"},
        {"p1\n100 (P 1)\n5 5 5 90 90 90\n", false, "no atom"},
        {"p1\n100 (P 1)\n5 5 5 90 90 90\n na 1 1a 0 0\n", false, "line 4: an atom needs"},
        {"p1\n100 (P 1)\n5 5 5 90 90 90\n na inf 1a 0 0 0\n", false, "line 4: an atom needs"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        std::string error;
        std::vector<std::string> warnings;
        FitCommand command;
        ReferenceStructure structure;
        EXPECT_FALSE(c.command ? ReadFitCommand(in, command, error, warnings)
                               : ReadReferenceStructure(in, structure, error))
            << c.text;
        EXPECT_NE(std::string::npos, error.find(c.error)) << error;
    }
    // A pair line that does not read is left out with a warning.
    std::istringstream in("<files>\nfit1.cfg\n<parameters>\n   0.00 O  -2.00 1 2 0 0\n");
    // The pair line lacks its first symbol; the reading still succeeds, so a caller learns of the
    // lost pair only from the warnings.
    std::string error;
    std::vector<std::string> warnings;
    FitCommand partial;
    EXPECT_TRUE(ReadFitCommand(in, partial, error, warnings));
    EXPECT_TRUE(partial.pairs.empty());
    EXPECT_EQ(1u, warnings.size());
    // An image on the cell's face counts once; the connections end the atoms.
    std::istringstream bonded(
        "p1\n100 (P 1)\n5 5 5 90 90 90\n c 0 1a 0 0 0 1 0\n C 0 1a 1.0 0 -1 1 0\n"
        " o 0 1a 0.2 0 0 1 0\n    1     2   0  0  0  -1.0\n");
    // Three atom lines leave two atoms: 1.0 0 -1 is 0 0 0 moved by whole cell edges, and C differs
    // from c only in case. The line after them, starting with 1 2, is a connection and adds none.
    ReferenceStructure molecule;
    EXPECT_TRUE(ReadReferenceStructure(bonded, molecule, error));
    EXPECT_EQ(2u, molecule.atoms.size());
}

// The energy's terms against the engine's sums done by hand, and the analytic gradient against
// differences of the energy.
TEST(LatticeEnergy, TermsAndGradientAgreeWithTheEnergy)
{
    // Two neutral atoms 3 Å apart in a cube of 20 Å: only their own pair counts within the
    // neighbouring cells' reach, besides the far images.
    ReferenceStructure two;
    two.cell = {20, 20, 20, 90, 90, 90};
    two.atoms = {{"Ar", 0, {0, 0, 0}}, {"Ar", 0, {0.15, 0, 0}}};
    // The 2 x 2 map names pair 0 throughout, the diagonal too, so each atom also acts on its own
    // images 20 Å away. One pair gives three terms: U, V and R.
    const LatticeEnergy pair(two, {0, 0, 0, 0}, 1);
    const std::vector<double> terms = pair.Terms();
    ASSERT_EQ(3u, terms.size());
    // Per atom: the pair at 3 Å shared by its two atoms; the images 17 Å and more away add under
    // 2e-7 to the term of C.
    EXPECT_NEAR(0.5 * std::pow(3.0, -12), terms[0], 1e-12);
    // Negative, because V multiplies C in A / r^12 - C / r^6: -0.5 / 729 is about -6.9e-4.
    EXPECT_NEAR(-0.5 * std::pow(3.0, -6), terms[1], 2e-7);
    EXPECT_DOUBLE_EQ(0, terms[2]);
    EXPECT_DOUBLE_EQ(3.0, pair.ShortestDistance(0));

    // Rock salt with its charges, slightly distorted so that no component vanishes by symmetry.
    ReferenceStructure salt = RockSalt();
    salt.cell = {5.64, 5.7, 5.6, 89, 91, 90.5};
    salt.atoms[1].fractional[0] += 0.02;
    salt.atoms[6].fractional[2] -= 0.015;
    // Atoms 0 to 3 are of one type and 4 to 7 of the other: unlike atoms use pair 0, two of the
    // first type pair 1 and two of the second pair 2, the order of the pairs in the command file.
    const std::vector<int> pairOf = [&] {
        std::vector<int> p(64);
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j)
                p[i * 8 + j] = (i < 4) == (j < 4) ? (i < 4 ? 1 : 2) : 0;
        return p;
    }();
    const LatticeEnergy energy(salt, pairOf, 3);
    const LatticeGradient gradient = energy.Gradient();
    // Two terms for each of three pairs and R make 7; three components for each of 8 atoms and six
    // strains make 30.
    ASSERT_EQ(7, gradient.terms);
    ASSERT_EQ(30, gradient.coordinates);
    const std::vector<double> parameters = {3000, 20, 500, 5, 80000, 100};
    // A moved atom needs a new LatticeEnergy, while the strain goes to Terms, so the object is
    // still built from the unstrained cell and keeps that cell's Ewald parameters.
    auto energyOf = [&](const ReferenceStructure& s, const std::array<double, 6>& strain) {
        return LatticeEnergy::Combine(LatticeEnergy(s, pairOf, 3).Terms(strain), parameters);
    };
    auto gradientAt = [&](int coordinate) {
        double sum = gradient.At(6, coordinate);
        for (int t = 0; t < 6; ++t)
            sum += parameters[t] * gradient.At(t, coordinate);
        return sum;
    };
    // The x of atom 1 moves along a, which lies along x.
    const double h = 1e-5;
    for (int atom : {1, 6}) {
        ReferenceStructure plus = salt, minus = salt;
        // h is in Å and the positions are fractions of the edge, hence the division by a; the
        // gradient is taken per Å.
        plus.atoms[atom].fractional[0] += h / salt.cell[0];
        minus.atoms[atom].fractional[0] -= h / salt.cell[0];
        const double difference = (energyOf(plus, {}) - energyOf(minus, {})) / (2 * h);
        // The tolerance is absolute for small derivatives and relative for large ones, so a
        // component near zero does not demand more than the difference can give.
        EXPECT_NEAR(difference, gradientAt(3 * atom), 1e-5 * (1 + std::fabs(difference))) << atom;
    }
    for (int e = 0; e < 6; ++e) {
        std::array<double, 6> plus{}, minus{};
        plus[e] = h;
        minus[e] = -h;
        const double difference = (energyOf(salt, plus) - energyOf(salt, minus)) / (2 * h);
        EXPECT_NEAR(difference, gradientAt(24 + e), 1e-5 * (1 + std::fabs(difference))) << e;
    }
}

TEST(ParameterFit, MakesTheReferenceAMinimumAndKeepsFixedParameters)
{
    // Rock salt's Na-Cl pair starts far from balance with the charges: its gradient is large.
    const FitCommand command = SaltCommand();
    std::vector<std::string> warnings;
    ParameterFit fit(command, {RockSalt()}, warnings);
    EXPECT_TRUE(warnings.empty());
    // Only A and C of pair 0 are free; the other two pairs are fixed.
    EXPECT_EQ(2, fit.FittedCount());
    const double before = fit.GradientNorm();
    const double costBefore = fit.Cost();
    int steps = 0;
    std::string message;
    ASSERT_TRUE(fit.Run(
        200,
        [&](const ParameterFit::Step& step, const std::vector<FitPair>&) {
            ++steps;
            EXPECT_EQ(steps, step.number);
            return true;
        },
        message))
        << message;
    EXPECT_GT(steps, 1);
    EXPECT_LT(fit.Cost(), costBefore / 100);
    // The cost is relative to the repulsion and could fall just because that grows, so the bare
    // gradient norm has to drop as well.
    EXPECT_LT(fit.GradientNorm(), before / 100);
    // The fixed pairs keep their values; the fitted ones stay positive.
    EXPECT_DOUBLE_EQ(500, fit.Pairs()[1].a);
    EXPECT_DOUBLE_EQ(100, fit.Pairs()[2].c);
    EXPECT_GT(fit.Pairs()[0].a, 0);
    EXPECT_GT(fit.Pairs()[0].c, 0);
}

TEST(ParameterFit, NamesTypesWithoutParametersAndPairsNoReferenceHolds)
{
    FitCommand command = SaltCommand();
    // Removing the last pair leaves the chlorine atoms without parameters between themselves, and
    // K / Br is free but absent from rock salt.
    command.pairs.erase(command.pairs.begin() + 2);
    command.pairs.push_back({"K", "Br", 1, -1, 0, 0, false, false});
    std::vector<std::string> warnings;
    ParameterFit fit(command, {RockSalt()}, warnings);
    // Four chlorine atoms form ten such combinations, yet only one warning comes of them; missing
    // types are listed before pairs that no reference holds.
    ASSERT_EQ(2u, warnings.size());
    EXPECT_NE(std::string::npos, warnings[0].find("cl(-1.00) / cl(-1.00)")) << warnings[0];
    EXPECT_NE(std::string::npos, warnings[1].find("K / Br")) << warnings[1];
    EXPECT_EQ(2, fit.FittedCount());
}

// GoogleTest builds a new fixture, and with it a new m_folder, for each test. The structure is
// copied as fit1.cfg because the command file lists it by that name.
class FitRun : public testing::Test {
protected:
    void SetUp() override
    {
        fs::copy_file(TestData() / "fit.fdt", m_folder.Path() / "fit.fdt");
        fs::copy_file(TestData() / "rocksalt.cfg", m_folder.Path() / "fit1.cfg");
    }
    std::string Folder() const { return m_folder.Path().string() + "/"; }
    TempFolder m_folder;
};

TEST_F(FitRun, WritesProgressParametersAndProtocol)
{
    ASSERT_EQ(0, RunParameterFit(Folder(), "fit.fdt"));
    const auto progress = Lines(m_folder.Path() / "inter.dat");
    // One line although several steps ran: the file holds the latest step only.
    ASSERT_EQ(1u, progress.size());
    int step = 0, percent = 0;
    float cost = 0;
    ASSERT_EQ(3, std::sscanf(progress[0].c_str(), "stepnumber = %d costfunction = %f %d", &step, &cost, &percent));
    EXPECT_GT(step, 1);
    EXPECT_EQ(100, percent);
    const auto parameters = Lines(m_folder.Path() / "inter.par");
    ASSERT_EQ(3u, parameters.size());
    // A fixed pair can be compared as text, because its values are known to the last digit; those
    // of pair 0 depend on the minimiser.
    EXPECT_EQ("Na  1.00 Na  1.00     500.000000       5.000000", parameters[1]);
    const auto protocol = Lines(m_folder.Path() / "fit.pro");
    ASSERT_GT(protocol.size(), 4u);
    for (const std::string& line : protocol)
        EXPECT_EQ(std::string::npos, line.find("!!!")) << line;
    EXPECT_FALSE(fs::exists(m_folder.Path() / "inter.dat.tmp"));
}

TEST_F(FitRun, EndsOnTheStopRequestAndReportsErrorsInItsProtocol)
{
    // The file's mere presence is the request: it is empty and there before the run, so the fit
    // ends after its first step and still returns 0.
    ASSERT_TRUE(std::ofstream(m_folder.Path() / "fitstop"));
    ASSERT_EQ(0, RunParameterFit(Folder(), "fit.fdt"));
    EXPECT_EQ("stepnumber = 1", Lines(m_folder.Path() / "inter.dat")[0].substr(0, 14));
    const auto stopped = Lines(m_folder.Path() / "fit.pro");
    EXPECT_NE(stopped.end(), std::find(stopped.begin(), stopped.end(), "Stopped on request."));

    fs::remove(m_folder.Path() / "fit1.cfg");
    EXPECT_EQ(1, RunParameterFit(Folder(), "fit.fdt"));
    auto protocol = Lines(m_folder.Path() / "fit.pro");
    // Exactly three lines also show that the protocol is written anew and the earlier run's lines
    // are gone.
    ASSERT_EQ(3u, protocol.size());
    EXPECT_EQ("!!! Error: Cannot open the reference structure fit1.cfg", protocol[1]);
    EXPECT_EQ("******", protocol[2]);
    EXPECT_EQ(1, RunParameterFit(Folder(), "../fit.fdt"));
}

}  // namespace
