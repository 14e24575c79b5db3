#include "structurefactorsum.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <thread>

namespace {

constexpr double FullTurn = 6.283185307179586;
// A gap in l longer than this starts the row anew rather than stepping through it.
constexpr int MostSteps = 4;
// Work below this many site terms per thread is summed on fewer threads.
constexpr double TermsPerThread = 4e6;
constexpr size_t MostThreads = 8;

// The running phase factors of all sites, as separate arrays so the compiler can vectorise them.
class PhaseRow {
public:
    explicit PhaseRow(const ScatteringSites& sites) : m_sites(sites), m_re(sites.z.size()), m_im(sites.z.size())
    {
        m_stepRe.reserve(sites.z.size());
        m_stepIm.reserve(sites.z.size());
        for (double z : sites.z) {
            m_stepRe.push_back(std::cos(FullTurn * z));
            m_stepIm.push_back(std::sin(FullTurn * z));
        }
    }

    void Start(int h, int k, int l)
    {
        for (size_t j = 0; j < m_re.size(); ++j) {
            const double phase = FullTurn * (h * m_sites.x[j] + k * m_sites.y[j] + l * m_sites.z[j]);
            m_re[j] = std::cos(phase);
            m_im[j] = std::sin(phase);
        }
    }

    // l + 1.
    void Step()
    {
        const size_t n = m_re.size();
        double* re = m_re.data();
        double* im = m_im.data();
        const double* sr = m_stepRe.data();
        const double* si = m_stepIm.data();
        for (size_t j = 0; j < n; ++j) {
            const double r = re[j] * sr[j] - im[j] * si[j];
            im[j] = re[j] * si[j] + im[j] * sr[j];
            re[j] = r;
        }
    }

    std::complex<double> Sum(const std::vector<double>& factors) const
    {
        // Four partial sums in a fixed order: the result does not depend on the vector width.
        double a[4] = {}, b[4] = {};
        const size_t n = m_re.size();
        const int* scatterer = m_sites.scatterer.data();
        size_t j = 0;
        for (; j + 4 <= n; j += 4)
            for (size_t u = 0; u < 4; ++u) {
                const double f = factors[size_t(scatterer[j + u])];
                a[u] += f * m_re[j + u];
                b[u] += f * m_im[j + u];
            }
        for (; j < n; ++j) {
            const double f = factors[size_t(scatterer[j])];
            a[0] += f * m_re[j];
            b[0] += f * m_im[j];
        }
        return {(a[0] + a[1]) + (a[2] + a[3]), (b[0] + b[1]) + (b[2] + b[3])};
    }

private:
    const ScatteringSites& m_sites;
    std::vector<double> m_re, m_im, m_stepRe, m_stepIm;
};

}  // namespace

std::vector<std::complex<double>> SumStructureFactors(const ScatteringSites& sites,
                                                      const std::vector<std::array<int, 3>>& reflections,
                                                      int scatterers, const ScattererFactors& factorsOf)
{
    std::vector<std::complex<double>> out(reflections.size());
    std::vector<size_t> order(reflections.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return reflections[a] < reflections[b]; });

    // Each thread takes whole rows, which start anew in any case: the sums do not depend on the
    // thread count.
    auto sumRows = [&](size_t from, size_t to) {
        PhaseRow row(sites);
        std::vector<double> factors(size_t(std::max(scatterers, 0)));
        const std::array<int, 3>* last = nullptr;
        for (size_t o = from; o < to; ++o) {
            const size_t i = order[o];
            const std::array<int, 3>& hkl = reflections[i];
            const int steps = last && (*last)[0] == hkl[0] && (*last)[1] == hkl[1] ? hkl[2] - (*last)[2] : -1;
            if (steps < 0 || steps > MostSteps)
                row.Start(hkl[0], hkl[1], hkl[2]);
            else
                for (int s = 0; s < steps; ++s)
                    row.Step();
            last = &hkl;
            factorsOf(i, factors);
            out[i] = row.Sum(factors);
        }
    };
    const double work = double(reflections.size()) * double(sites.z.size());
    const size_t threads = std::min<size_t>(
        {std::max(1u, std::thread::hardware_concurrency()), size_t(work / TermsPerThread) + 1, MostThreads});
    std::vector<size_t> bounds{0};
    for (size_t t = 1; t < threads; ++t) {
        size_t cut = std::max(bounds.back(), order.size() * t / threads);
        // Up to the next row's start.
        while (cut > 0 && cut < order.size() && reflections[order[cut]][0] == reflections[order[cut - 1]][0] &&
               reflections[order[cut]][1] == reflections[order[cut - 1]][1])
            ++cut;
        bounds.push_back(cut);
    }
    bounds.push_back(order.size());
    std::vector<std::thread> workers;
    for (size_t t = 1; t + 1 < bounds.size(); ++t)
        workers.emplace_back(sumRows, bounds[t], bounds[t + 1]);
    sumRows(bounds[0], bounds[1]);
    for (std::thread& worker : workers)
        worker.join();
    return out;
}
