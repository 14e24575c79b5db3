#include "engine_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The known structure against its own pattern; the peaks as loaded are saved as "loaded.dif".
const std::string exact =
    "set(cell,7.23,8.06,9.34,90,104.5,90)\nspacegroup(p21c)\nplaceatom(Sn,0,2a,0,0,0,0)\n"
    "placeatom(Cl,0,4e,0.2135,0.3382,0.1207,0)\nloadpdiffexp(known.dif)\nset(cfweight,1)\n"
    "set(writestep,5)\nsavepdiffexp(loaded)\n";

struct peak {
    double two_theta;
    double intensity;
};

std::vector<peak> peaks_of(const std::string& text)
{
    std::vector<peak> peaks;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        peak p{};
        if (std::sscanf(line.c_str(), "%lf %lf", &p.two_theta, &p.intensity) == 2)
            peaks.push_back(p);
    }
    return peaks;
}

double closing_rfactor(const std::string& protocol)
{
    const char* const closing = "\nModification of exp. powder diffraction pattern finished. R-factor: ";
    const std::size_t at = protocol.find(closing);
    double r = -1;
    if (at != std::string::npos)
        std::sscanf(protocol.c_str() + at + std::string(closing).size(), "%lf", &r);
    return r;
}

}  // namespace

class ModificationTest : public KnownPatternTest {};

TEST_F(ModificationTest, NoiseRaisesTheRFactorToTheTargetAndIsSaved)
{
    run_job(exact + "modify(25.5)\nsavepdiffexp(after)\n");
    EXPECT_EQ(take_messages(), "");
    const std::string protocol = read_file("job.pro");
    EXPECT_NE(protocol.find("*****************************************************************************\n\n"
                            "Experimental Diffraction Pattern Modification (Target:  25.5%) :\n\n"
                            "   Steps    R-factor [%]\n"),
              std::string::npos);
    const double r = closing_rfactor(protocol);
    EXPECT_GE(r, 25.5);
    EXPECT_LT(r, 35.0);  // each step changes one intensity by at most 5
    // Progress lines every writestep steps.
    EXPECT_NE(protocol.find("\n       5   "), std::string::npos);
    EXPECT_EQ(protocol.find("\n       4   "), std::string::npos);

    // The file is named after the whole part of the target, and the changes stay in memory.
    ASSERT_TRUE(exists("job25.dif"));
    EXPECT_EQ(read_file("job25.dif"), read_file("after.dif"));
    std::map<std::string, double> loaded;
    for (const peak& p : peaks_of(read_file("loaded.dif")))
        loaded[std::to_string(p.two_theta)] = p.intensity;
    ASSERT_FALSE(loaded.empty());
    // Peaks at the background before may be written now, and those that fell to it no longer are.
    int changed = 0;
    for (const peak& p : peaks_of(read_file("job25.dif"))) {
        const auto before = loaded.find(std::to_string(p.two_theta));
        changed += before == loaded.end() || before->second != p.intensity;
        EXPECT_GE(p.intensity, 0.0);
    }
    EXPECT_GT(changed, 1);
}

TEST_F(ModificationTest, TargetAlreadyReachedChangesNothing)
{
    run_job(exact + "modify(0)\n");
    EXPECT_EQ(take_messages(), "");
    EXPECT_EQ(read_file("job0.dif"), read_file("loaded.dif"));
    EXPECT_NE(
        read_file("job.pro").find("\nModification of exp. powder diffraction pattern finished. R-factor:   0.0%\n\n"),
        std::string::npos);
}

TEST_F(ModificationTest, TargetIsClampedWithItsName)
{
    run_job(exact + "modify(-3)\n");
    EXPECT_EQ(take_messages(),
              "\n!!! Warning: Target R-factor -3.000000e+00 not in valid range {0.000000e+00...1.000000e+02}!\n"
              "Target R-factor was set to 0.000000e+00.\n\n");
    EXPECT_TRUE(exists("job0.dif"));
}

// With peak triangles the profile compared follows the changed intensities, so the target is met;
// a target that noise cannot reach ends the steps with a warning.
TEST_F(ModificationTest, PeakTrianglesReachTheTargetAndTheStepsAreBounded)
{
    run_job("set(peak_triangles,1)\n" + exact + "modify(25.5)\n");
    EXPECT_EQ(take_messages(), "");
    EXPECT_GE(closing_rfactor(read_file("job.pro")), 25.5);

    run_job(exact + "set(writestep,0)\nmodify(100)\n");
    EXPECT_EQ(take_messages(),
              "\n!!! Warning: Target R-factor 100.0% not reached after 100000 modification steps.\n\n");
    EXPECT_LT(closing_rfactor(read_file("job.pro")), 100);
}
