#include "model/structurefactorsum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Each reflection's sum written out with its own sine and cosine per site.
std::complex<double> DirectSum(const ScatteringSites& sites, const std::array<int, 3>& hkl,
                               const std::vector<double>& factors)
{
    std::complex<double> f;
    for (size_t j = 0; j < sites.x.size(); ++j) {
        const double phase = 2 * M_PI * (hkl[0] * sites.x[j] + hkl[1] * sites.y[j] + hkl[2] * sites.z[j]);
        f += factors[size_t(sites.scatterer[j])] * std::polar(1.0, phase);
    }
    return f;
}

// Rows with neighbouring l, short and long gaps, a repeated reflection and negative indices, in
// a scrambled order, each row's first l a few below or above the previous row's (k one less), so
// that rows start from the one before in both directions and anew; a factor per scatterer that
// changes with each reflection. The large case is shared among threads and crosses chunks of
// sites within a scatterer's sites.
TEST(SumStructureFactorsTest, AgreesWithTheDirectSumOverEveryRowShape)
{
    struct Case {
        int sites, scatterers, rows;
    };
    for (const Case c : {Case{7, 3, 5}, Case{2000, 40, 350}}) {
        std::mt19937 generator(2024);
        auto random = [&generator] { return double(generator()) / 4294967296.0; };
        ScatteringSites sites;
        for (int j = 0; j < c.sites; ++j) {
            sites.x.push_back(random());
            sites.y.push_back(random());
            sites.z.push_back(random());
            sites.scatterer.push_back(j % c.scatterers);
        }
        LargeVector<std::array<int, 3>> reflections;
        for (int row = 0; row < c.rows; ++row) {
            const int h = row % 23 - 11, k = row / 23 - 15, shift = (k * k) % 7 - 3;
            // Every other row ends without the long gaps, so that the next row can start from it.
            for (int l : {-3, -2, -1, 0, 1, 4, 5, 12, 12, 40})
                if (row % 2 == 0 || l < 12)
                    reflections.push_back({h, k, l + shift});
        }
        for (size_t i = 0; i + 1 < reflections.size(); i += 2)
            std::swap(reflections[i], reflections[(i * 7919) % reflections.size()]);
        auto factorsOf = [&](size_t i, std::vector<double>& f) {
            for (size_t s = 0; s < f.size(); ++s)
                f[s] = 1 + double(s) + 0.01 * double(reflections[i][2] * reflections[i][2]);
        };
        const auto sums = SumStructureFactors(sites, reflections, c.scatterers, factorsOf);
        ASSERT_EQ(sums.size(), reflections.size());
        for (size_t i = 0; i < reflections.size(); ++i) {
            std::vector<double> f(size_t(c.scatterers));
            factorsOf(i, f);
            double scale = 0;
            for (int s : sites.scatterer)
                scale += f[size_t(s)];
            const std::complex<double> expected = DirectSum(sites, reflections[i], f);
            ASSERT_LE(std::abs(sums[i] - expected), 1e-10 * scale)
                << c.sites << " sites, " << reflections[i][0] << " " << reflections[i][1] << " " << reflections[i][2];
        }
    }
}

}  // namespace
