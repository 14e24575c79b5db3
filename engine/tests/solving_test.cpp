#include "engine_fixture.h"
#include "platform/core/tests/testdata.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

// Lead sulphate solved from a measured X-ray pattern: the job as the wizard writes it for a peak
// list taken from the measured scan of the lead sulphate round robin (data/pbso4: script, space
// group, potential and peaks; bench/fox-time-to-solution makes such jobs), its cooling one speed
// step faster than the wizard's (optspeed 9 for 8) so that a run is short, from three seeds. Every
// run must end on the published structure, every atom within 0.5 Å. A change of the search that loses one of these seeds fails here; the
// benchmark bench/fox-time-to-solution measures how often and how fast the whole runs succeed.

namespace {

struct Site {
    std::string element;
    std::array<double, 3> xyz;
};

constexpr std::array<double, 3> cell = {8.482, 5.398, 6.959};

// The published structure (anglesite, P n m a).
const std::vector<Site> published = {{"pb", {0.1879, 0.25, 0.1672}},
                                     {"s", {0.0633, 0.25, 0.6842}},
                                     {"o", {0.9077, 0.25, 0.5951}},
                                     {"o", {0.1935, 0.25, 0.5429}},
                                     {"o", {0.0811, 0.0268, 0.8094}}};

// The eight operators of P n m a as signs and translations.
std::array<double, 3> image(const std::array<double, 3>& p, int op)
{
    static const int sign[8][3] = {{1, 1, 1},    {-1, -1, 1}, {-1, 1, -1}, {1, -1, -1},
                                   {-1, -1, -1}, {1, 1, -1},  {1, -1, 1},  {-1, 1, 1}};
    static const double shift[8][3] = {{0, 0, 0}, {0.5, 0, 0.5}, {0, 0.5, 0}, {0.5, 0.5, 0.5},
                                       {0, 0, 0}, {0.5, 0, 0.5}, {0, 0.5, 0}, {0.5, 0.5, 0.5}};
    std::array<double, 3> out;
    for (int a = 0; a < 3; ++a)
        out[a] = sign[op][a] * p[a] + shift[op][a];
    return out;
}

double distance(const std::array<double, 3>& p, const std::array<double, 3>& q)
{
    double sum = 0;
    for (int a = 0; a < 3; ++a) {
        double d = p[a] - q[a];
        d -= std::round(d);
        sum += d * d * cell[a] * cell[a];
    }
    return std::sqrt(sum);
}

std::vector<Site> expand(const std::vector<Site>& sites, const std::array<double, 3>& origin)
{
    std::vector<Site> out;
    for (const Site& s : sites)
        for (int op = 0; op < 8; ++op) {
            std::array<double, 3> p = image(s.xyz, op);
            for (int a = 0; a < 3; ++a)
                p[a] += origin[a];
            const bool known = std::any_of(out.begin(), out.end(), [&](const Site& o) {
                return o.element == s.element && distance(o.xyz, p) < 1e-3;
            });
            if (!known)
                out.push_back({s.element, p});
        }
    return out;
}

// The largest distance (Å) of an atom of one cell from the nearest atom of its element in the
// other, both ways, at the best of the group's eight origins.
double worst_distance(const std::vector<Site>& found)
{
    const std::vector<Site> reference = expand(published, {0, 0, 0});
    double best = std::numeric_limits<double>::infinity();
    for (int o = 0; o < 8; ++o) {
        const std::vector<Site> cell_atoms = expand(found, {0.5 * (o & 1), 0.5 * ((o >> 1) & 1), 0.5 * (o >> 2)});
        auto nearest = [](const Site& s, const std::vector<Site>& others) {
            double d = std::numeric_limits<double>::infinity();
            for (const Site& t : others)
                if (t.element == s.element)
                    d = std::min(d, distance(s.xyz, t.xyz));
            return d;
        };
        double worst = 0;
        for (const Site& s : cell_atoms)
            worst = std::max(worst, nearest(s, reference));
        for (const Site& s : reference)
            worst = std::max(worst, nearest(s, cell_atoms));
        best = std::min(best, worst);
    }
    return best;
}

std::vector<Site> read_configuration(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    std::vector<Site> sites;
    for (int n = 0; std::getline(lines, line); ++n) {
        std::istringstream words(line);
        Site s;
        std::string charge, position;
        if (n >= 3 && words >> s.element >> charge >> position >> s.xyz[0] >> s.xyz[1] >> s.xyz[2])
            sites.push_back(s);
    }
    return sites;
}

}  // namespace

TEST_F(EngineTest, ShortRunsFromThreeSeedsSolveLeadSulphateFromItsMeasuredPattern)
{
    const std::filesystem::path data = TestData("pbso4");
    for (const char* name : {"pbso4.sdt", "pbso4.dif", "pbso4.pdt"})
        std::filesystem::copy_file(data / name, name);
    const std::string script = read_file((data / "pbso4.inp").string());
    // Seed 1's run ends 0.502 Å off when its second cycle reheats from the first end instead of
    // starting afresh.
    for (int seed : {1, 7, 9}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        write_file("pbso4.inp", "set(seed," + std::to_string(seed) + ")\n" + script);
        ASSERT_EQ(run_engine({"pbso4"}), 0);
        const std::vector<Site> found = read_configuration(read_file("endpbso4.cfg"));
        ASSERT_FALSE(found.empty());
        EXPECT_LE(worst_distance(found), 0.5);
    }
}
