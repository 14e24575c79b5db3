#include "structurefactorsum.h"

#include "powder/parallelblocks.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace {

constexpr double FullTurn = 6.283185307179586;
// A gap in l, or between two rows' first l, longer than this starts anew rather than stepping
// through it.
constexpr int MostSteps = 4;
// The running phase factors and steps of a chunk (32 bytes a site) stay in the first-level cache
// while the reflections of a segment pass over them.
constexpr size_t ChunkSites = 512;
// Reflections whose factors are held at once.
constexpr size_t SegmentReflections = 32;
// Work below this many site terms per thread is summed on fewer threads.
constexpr double TermsPerThread = 4e6;

// Sites of one scatterer, one after the other inside one chunk.
struct Run {
    size_t begin, end;
    int scatterer;
};

// The sites in the order of their scatterers, cut into chunks of runs. Unless that adds more than
// an eighth to the sites, each scatterer's sites are padded with sites of weight 0 (whose phase
// factors stay 0) to a whole number of eight, so that the kernels work on whole vectors alone.
struct SortedSites {
    std::vector<double> x, y, z, weight;
    std::vector<std::vector<Run>> chunks;
};

SortedSites SortSites(const ScatteringSites& sites)
{
    std::vector<size_t> order(sites.x.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return sites.scatterer[a] < sites.scatterer[b]; });
    std::vector<size_t> groups{0};
    for (size_t j = 1; j < order.size(); ++j)
        if (sites.scatterer[order[j]] != sites.scatterer[order[j - 1]])
            groups.push_back(j);
    groups.push_back(order.size());
    size_t padding = 0;
    for (size_t g = 0; g + 1 < groups.size(); ++g)
        padding += (8 - (groups[g + 1] - groups[g]) % 8) % 8;
    const bool padded = padding * 8 <= order.size();

    SortedSites sorted;
    std::vector<int> scatterers;
    auto add = [&](double x, double y, double z, double weight, int scatterer) {
        sorted.x.push_back(x);
        sorted.y.push_back(y);
        sorted.z.push_back(z);
        sorted.weight.push_back(weight);
        scatterers.push_back(scatterer);
    };
    for (size_t g = 0; g + 1 < groups.size(); ++g) {
        for (size_t j = groups[g]; j < groups[g + 1]; ++j)
            add(sites.x[order[j]], sites.y[order[j]], sites.z[order[j]], 1, sites.scatterer[order[j]]);
        while (padded && sorted.x.size() % 8 != 0)
            add(0, 0, 0, 0, scatterers.back());
    }
    for (size_t begin = 0; begin < scatterers.size(); begin += ChunkSites) {
        std::vector<Run> runs;
        for (size_t j = begin; j < std::min(begin + ChunkSites, scatterers.size()); ++j) {
            if (runs.empty() || runs.back().scatterer != scatterers[j])
                runs.push_back({j, j + 1, scatterers[j]});
            else
                runs.back().end = j + 1;
        }
        sorted.chunks.push_back(std::move(runs));
    }
    return sorted;
}

// The kernels are compiled for the widest vectors the processor has; contraction into fused
// multiply-adds is off, so every version gives the same bits.
#define PHASE_KERNEL __attribute__((target_clones("avx512f", "avx2", "default")))

// (re + i im) *= (byRe + i sign byIm), element by element; separate arrays so that the compiler
// vectorises it.
PHASE_KERNEL void Multiply(double* __restrict re, double* __restrict im, const double* __restrict byRe,
                           const double* __restrict byIm, double sign, size_t n)
{
    for (size_t j = 0; j < n; ++j) {
        const double r = re[j] * byRe[j] - sign * im[j] * byIm[j];
        im[j] = sign * re[j] * byIm[j] + im[j] * byRe[j];
        re[j] = r;
    }
}

// The sum over runs of each run's factor times the sum of its sites' phase factors (re + i im),
// each run's in eight partial sums in a fixed order: the result does not depend on the vector
// width.
PHASE_KERNEL std::complex<double> ChunkTerms(const double* __restrict re, const double* __restrict im, const Run* runs,
                                             size_t count, const double* factors)
{
    double totalRe = 0, totalIm = 0;
    for (const Run* run = runs; run != runs + count; ++run) {
        double a[8] = {}, b[8] = {};
        size_t j = run->begin;
        for (; j + 8 <= run->end; j += 8)
            for (size_t u = 0; u < 8; ++u) {
                a[u] += re[j + u];
                b[u] += im[j + u];
            }
        for (; j < run->end; ++j) {
            a[0] += re[j];
            b[0] += im[j];
        }
        const double f = factors[size_t(run->scatterer)];
        totalRe += f * (((a[0] + a[1]) + (a[2] + a[3])) + ((a[4] + a[5]) + (a[6] + a[7])));
        totalIm += f * (((b[0] + b[1]) + (b[2] + b[3])) + ((b[4] + b[5]) + (b[6] + b[7])));
    }
    return {totalRe, totalIm};
}

// Eight doubles worked on lane by lane: one register of the widest vectors, two or four of
// narrower ones, the same values in every version.
typedef double Lanes __attribute__((vector_size(64)));

inline Lanes LoadLanes(const double* p)
{
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void StoreLanes(double* p, Lanes v)
{
    std::memcpy(p, &v, sizeof v);
}

// The sum of the lanes in a fixed order.
inline double Total(const Lanes& v)
{
    return ((v[0] + v[1]) + (v[2] + v[3])) + ((v[4] + v[5]) + (v[6] + v[7]));
}

// ChunkTerms of Count reflections one step apart along l, each after its step, (re + i im) *=
// (stepRe + i stepIm) as Multiply does: the sites are read and written once for all of them, with
// the same values and sums as one kernel after the other. Adds the sums to sums[0 .. Count).
template <int Count>
inline __attribute__((always_inline)) void SteppedTerms(double* __restrict re, double* __restrict im,
                                                        const double* __restrict stepRe,
                                                        const double* __restrict stepIm, const Run* runs, size_t count,
                                                        const double* const* factors, std::complex<double>* sums)
{
    double totalRe[Count] = {}, totalIm[Count] = {};
    for (const Run* run = runs; run != runs + count; ++run) {
        Lanes a[Count] = {}, b[Count] = {};
        size_t j = run->begin;
        for (; j + 8 <= run->end; j += 8) {
            Lanes x = LoadLanes(re + j), y = LoadLanes(im + j);
            const Lanes u = LoadLanes(stepRe + j), v = LoadLanes(stepIm + j);
            for (int s = 0; s < Count; ++s) {
                const Lanes r = x * u - y * v, i = x * v + y * u;
                x = r, y = i;
                a[s] += r;
                b[s] += i;
            }
            StoreLanes(re + j, x);
            StoreLanes(im + j, y);
        }
        for (; j < run->end; ++j)
            for (int s = 0; s < Count; ++s) {
                const double r = re[j] * stepRe[j] - im[j] * stepIm[j];
                const double i = re[j] * stepIm[j] + im[j] * stepRe[j];
                re[j] = r;
                im[j] = i;
                a[s][0] += r;
                b[s][0] += i;
            }
        for (int s = 0; s < Count; ++s) {
            const double f = factors[s][size_t(run->scatterer)];
            totalRe[s] += f * Total(a[s]);
            totalIm[s] += f * Total(b[s]);
        }
    }
    for (int s = 0; s < Count; ++s)
        sums[s] += std::complex<double>(totalRe[s], totalIm[s]);
}

// The versions for one and two reflections (more at once gain nothing further).
PHASE_KERNEL void SteppedChunkTerms(double* __restrict re, double* __restrict im, const double* __restrict stepRe,
                                    const double* __restrict stepIm, const Run* runs, size_t count, int reflections,
                                    const double* const* factors, std::complex<double>* sums)
{
    if (reflections == 2)
        SteppedTerms<2>(re, im, stepRe, stepIm, runs, count, factors, sums);
    else
        SteppedTerms<1>(re, im, stepRe, stepIm, runs, count, factors, sums);
}

// The phase factors of all sites at the current reflection of a row, and at the row's first one.
class PhaseRows {
public:
    explicit PhaseRows(const SortedSites& sites)
        : m_sites(sites), m_re(sites.z.size()), m_im(sites.z.size()), m_startRe(sites.z.size()),
          m_startIm(sites.z.size())
    {
        for (size_t j = 0; j < sites.z.size(); ++j) {
            m_stepYRe.push_back(std::cos(FullTurn * sites.y[j]));
            m_stepYIm.push_back(std::sin(FullTurn * sites.y[j]));
            m_stepZRe.push_back(std::cos(FullTurn * sites.z[j]));
            m_stepZIm.push_back(std::sin(FullTurn * sites.z[j]));
        }
    }

    // A row whose first reflection is (h, k, l), from new sines and cosines.
    void Start(int h, int k, int l)
    {
        for (size_t j = 0; j < m_re.size(); ++j) {
            const double phase = FullTurn * (h * m_sites.x[j] + k * m_sites.y[j] + l * m_sites.z[j]);
            m_startRe[j] = m_sites.weight[j] * std::cos(phase);
            m_startIm[j] = m_sites.weight[j] * std::sin(phase);
        }
        Restart();
    }

    // The row after the last one started: k one more, its first l steps away (at most MostSteps).
    void Advance(int steps)
    {
        const size_t n = m_re.size();
        Multiply(m_startRe.data(), m_startIm.data(), m_stepYRe.data(), m_stepYIm.data(), 1, n);
        for (int s = 0; s < std::abs(steps); ++s)
            Multiply(m_startRe.data(), m_startIm.data(), m_stepZRe.data(), m_stepZIm.data(), steps < 0 ? -1 : 1, n);
        Restart();
    }

    // l + 1 for the sites [begin, end).
    void Step(size_t begin, size_t end)
    {
        Multiply(m_re.data() + begin, m_im.data() + begin, m_stepZRe.data() + begin, m_stepZIm.data() + begin, 1,
                 end - begin);
    }

    // Adds to sums[0 .. reflections) the sums over the runs (which cover a chunk), each run's sites
    // times its factor, of that many reflections along l: the first after the chunk's sites have
    // stepped that many times (0 for the row's start, where one reflection is asked), each other one
    // step after the one before.
    void AddTerms(const std::vector<Run>& runs, int steps, int reflections, const double* const* factors,
                  std::complex<double>* sums)
    {
        if (steps == 0) {
            *sums += ChunkTerms(m_re.data(), m_im.data(), runs.data(), runs.size(), factors[0]);
            return;
        }
        const size_t begin = runs.front().begin, end = runs.back().end;
        for (int s = 1; s < steps; ++s)
            Step(begin, end);
        SteppedChunkTerms(m_re.data(), m_im.data(), m_stepZRe.data(), m_stepZIm.data(), runs.data(), runs.size(),
                          reflections, factors, sums);
    }

private:
    void Restart()
    {
        m_re = m_startRe;
        m_im = m_startIm;
    }

    const SortedSites& m_sites;
    std::vector<double> m_re, m_im, m_startRe, m_startIm;
    std::vector<double> m_stepYRe, m_stepYIm, m_stepZRe, m_stepZIm;
};

// Sums all reflections of one h, row by row; each thread has its own.
class BlockSums {
public:
    BlockSums(const SortedSites& sites, const LargeVector<std::array<int, 3>>& reflections,
              const LargeVector<size_t>& order, int scatterers, const ScattererFactors& factorsOf,
              LargeVector<std::complex<double>>& out)
        : m_sites(sites), m_reflections(reflections), m_order(order), m_factorsOf(factorsOf), m_out(out), m_rows(sites),
          m_factors(SegmentReflections, std::vector<double>(size_t(std::max(scatterers, 0))))
    {
    }

    // The reflections [from, to) of the order, all of one h.
    void Sum(size_t from, size_t to)
    {
        const std::array<int, 3>* started = nullptr;
        for (size_t o = from; o < to;) {
            size_t end = o + 1;
            while (end < to && Index(end)[1] == Index(end - 1)[1] && Index(end)[2] - Index(end - 1)[2] <= MostSteps)
                ++end;
            const std::array<int, 3>& first = Index(o);
            const int steps = started ? first[2] - (*started)[2] : 0;
            if (started && first[1] == (*started)[1] + 1 && std::abs(steps) <= MostSteps)
                m_rows.Advance(steps);
            else
                m_rows.Start(first[0], first[1], first[2]);
            started = &first;
            for (size_t segment = o; segment < end; segment += SegmentReflections)
                SumSegment(o, segment, std::min(segment + SegmentReflections, end));
            o = end;
        }
    }

private:
    const std::array<int, 3>& Index(size_t o) const { return m_reflections[m_order[o]]; }

    // The reflections [from, to) of the row that starts at rowStart, the sites chunk by chunk.
    void SumSegment(size_t rowStart, size_t from, size_t to)
    {
        const size_t n = to - from;
        int steps[SegmentReflections];
        std::complex<double> sums[SegmentReflections];
        for (size_t r = 0; r < n; ++r) {
            m_factorsOf(m_order[from + r], m_factors[r]);
            steps[r] = from + r == rowStart ? 0 : Index(from + r)[2] - Index(from + r - 1)[2];
            sums[r] = 0;
        }
        // Reflections one step apart go in pairs, which read the sites once.
        const double* factors[SegmentReflections];
        for (size_t r = 0; r < n; ++r)
            factors[r] = m_factors[r].data();
        for (size_t chunk = 0; chunk < m_sites.chunks.size(); ++chunk)
            for (size_t r = 0; r < n;) {
                const size_t together = steps[r] >= 1 && r + 1 < n && steps[r + 1] == 1 ? 2 : 1;
                m_rows.AddTerms(m_sites.chunks[chunk], steps[r], int(together), factors + r, sums + r);
                r += together;
            }
        for (size_t r = 0; r < n; ++r)
            m_out[m_order[from + r]] = sums[r];
    }

    const SortedSites& m_sites;
    const LargeVector<std::array<int, 3>>& m_reflections;
    const LargeVector<size_t>& m_order;
    const ScattererFactors& m_factorsOf;
    LargeVector<std::complex<double>>& m_out;
    PhaseRows m_rows;
    std::vector<std::vector<double>> m_factors;
};

}  // namespace

LargeVector<std::complex<double>> SumStructureFactors(const ScatteringSites& sites,
                                                      const LargeVector<std::array<int, 3>>& reflections,
                                                      int scatterers, const ScattererFactors& factorsOf)
{
    LargeVector<std::complex<double>> out(reflections.size());
    if (reflections.empty())
        return out;
    // The reflections by h, one block for each h, in the list's order inside a block: the thread
    // that takes a block puts it in the order of k and l.
    int lowest = reflections[0][0], highest = lowest;
    for (const std::array<int, 3>& r : reflections)
        lowest = std::min(lowest, r[0]), highest = std::max(highest, r[0]);
    std::vector<size_t> next(size_t(highest - lowest) + 2, 0);
    for (const std::array<int, 3>& r : reflections)
        ++next[size_t(r[0] - lowest) + 1];
    std::partial_sum(next.begin(), next.end(), next.begin());
    std::vector<size_t> blocks;
    for (size_t h = 0; h < next.size(); ++h)
        if (h + 1 == next.size() || next[h + 1] != next[h])
            blocks.push_back(next[h]);
    LargeVector<size_t> order(reflections.size());
    for (size_t i = 0; i < reflections.size(); ++i)
        order[next[size_t(reflections[i][0] - lowest)]++] = i;
    const SortedSites sorted = SortSites(sites);

    // Each thread takes all reflections of one h at a time, which start anew in any case: the sums
    // do not depend on the thread count.
    std::atomic<size_t> taken{0};
    const double work = double(reflections.size()) * double(sites.z.size());
    RunOnThreads(ThreadsFor(work, TermsPerThread, std::min(MostParallelThreads, blocks.size() - 1)), [&] {
        BlockSums block(sorted, reflections, order, scatterers, factorsOf, out);
        for (size_t b = taken++; b + 1 < blocks.size(); b = taken++) {
            std::sort(order.begin() + std::ptrdiff_t(blocks[b]), order.begin() + std::ptrdiff_t(blocks[b + 1]),
                      [&](size_t x, size_t y) { return reflections[x] < reflections[y]; });
            block.Sum(blocks[b], blocks[b + 1]);
        }
    });
    return out;
}
