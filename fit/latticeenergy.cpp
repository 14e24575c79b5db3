/*
 * Computes the energy per atom of a periodic reference structure as a sum that is linear in the
 * Lennard-Jones parameters. The constructor builds Cartesian edges and positions and fixes alpha
 * and the reciprocal vectors. AddPairTerms fills one term for A and one for C of each pair, and a
 * last term for what no parameter scales; ReciprocalEnergy supplies the rest of the Coulomb sum
 * for that last term. Terms gives the sums for a strained cell, Gradient their derivatives at the
 * reference, and Combine joins terms and parameters to an energy.
 */
#include "latticeenergy.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace {

// eV Å per squared elementary charge.
constexpr double CoulombFactor = 14.39836339;
constexpr double Pi = std::numbers::pi;

Vec3 Add(const Vec3& x, const Vec3& y, double f = 1)
{
    return {x[0] + f * y[0], x[1] + f * y[1], x[2] + f * y[2]};
}

double Dot(const Vec3& x, const Vec3& y)
{
    return x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
}

Vec3 Cross(const Vec3& x, const Vec3& y)
{
    return {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
}

// The rows of the inverse of the matrix whose columns are the cell edges (a*, b*, c*), and the
// volume.
double ReciprocalRows(const std::array<Vec3, 3>& cell, std::array<Vec3, 3>& rows)
{
    // The division takes the signed volume, so the rows are the true inverse for a left-handed
    // cell too. A cube of 5 Å has the volume 125 and the first row (25, 0, 0) / 125 = (0.2, 0, 0).
    const double volume = Dot(cell[0], Cross(cell[1], cell[2]));
    rows = {Cross(cell[1], cell[2]), Cross(cell[2], cell[0]), Cross(cell[0], cell[1])};
    for (Vec3& row : rows)
        for (double& x : row)
            x /= volume;
    return std::fabs(volume);
}

// The engine's wall below 1 Å, and its derivative.
double Wall(double r, double& derivative)
{
    // p rises from 0 at r = 1 to 1 at r = 0 with flat ends, so the wall sets in without a jump in
    // energy or slope. At r = 0.5, p is 0.5 and the wall is 1000 x 4096 x 0.5 = 2048000. dp is
    // taken by u, which runs against r, hence its minus sign below.
    const double u = 1 - r;
    const double p = 6 * std::pow(u, 5) - 15 * std::pow(u, 4) + 10 * std::pow(u, 3);
    const double dp = 30 * std::pow(u, 4) - 60 * std::pow(u, 3) + 30 * u * u;
    derivative = 1000 * (-12 * std::pow(r, -13) * p - std::pow(r, -12) * dp);
    return 1000 * std::pow(r, -12) * p;
}

// The engine's real-space Coulomb factor (without charges), softened below 1 Å, and its
// derivative.
double RealTerm(double alpha, double r, double& derivative)
{
    const double e = std::erfc(alpha * r);
    double v = e / r;
    derivative = -2 * alpha / std::sqrt(Pi) * std::exp(-alpha * alpha * r * r) / r - e / (r * r);
    if (r <= 1) {
        // s goes from 0 at r = 0 to 1 at r = 1, where ds is 0, so the softened and the plain form
        // meet smoothly.
        const double s = 10 * r * r * r - 15 * r * r * r * r + 6 * std::pow(r, 5);
        const double ds = 30 * r * r - 60 * r * r * r + 30 * r * r * r * r;
        // The product rule needs v before it is multiplied by s, so this has to stay above the
        // next line.
        derivative = derivative * s + v * ds;
        v *= s;
    }
    return v;
}

}  // namespace

// pairOfAtoms is an n x n table read at i * n + j, with atoms in the order of structure.atoms. A
// negative entry gives two atoms no Lennard-Jones terms; the others index the terms and so must be
// below pairCount.
LatticeEnergy::LatticeEnergy(const ReferenceStructure& structure, std::vector<int> pairOfAtoms, int pairCount)
    : m_pairOfAtoms(std::move(pairOfAtoms)), m_pairCount(pairCount)
{
    const double a = structure.cell[0], b = structure.cell[1], c = structure.cell[2];
    const double toRadians = Pi / 180;
    const double ca = std::cos(structure.cell[3] * toRadians), cb = std::cos(structure.cell[4] * toRadians);
    const double cg = std::cos(structure.cell[5] * toRadians), sg = std::sin(structure.cell[5] * toRadians);
    // a lies along x and b in the xy plane; this is the y part of c's direction, which makes b and
    // c enclose alpha. It divides by the sine of gamma, so gamma must stay away from 0 and 180
    // degrees.
    const double cy = (ca - cb * cg) / sg;
    m_reference.cell = {Vec3{a, 0, 0}, Vec3{b * cg, b * sg, 0},
                        Vec3{c * cb, c * cy, c * std::sqrt(std::max(0.0, 1 - cb * cb - cy * cy))}};
    for (const ReferenceAtom& atom : structure.atoms) {
        Vec3 x{};
        for (int e = 0; e < 3; ++e)
            x = Add(x, m_reference.cell[e], atom.fractional[e]);
        m_reference.positions.push_back(x);
        m_charges.push_back(atom.charge);
        m_coulomb = m_coulomb || atom.charge != 0;
    }

    // The engine's convergence parameter: the real-space terms have decayed to 1e-4 at the
    // smallest distance between opposite faces, since only the neighbouring cells are summed.
    std::array<Vec3, 3> rows;
    ReciprocalRows(m_reference.cell, rows);
    double longestRow = 0;
    for (int e = 0; e < 3; ++e)
        longestRow = std::max(longestRow, std::sqrt(Dot(rows[e], rows[e])));
    // Bisection for erfc(alpha d) = 1e-4, where d = 1 / longestRow is the smallest distance
    // between faces. The solution is alpha d = 2.75, so d = 5 Å gives alpha = 0.55, and with d of
    // at least 1 Å it stays well below the upper bound of 10.
    double low = 0, high = 10;
    for (int halving = 0; halving < 50; ++halving) {
        const double middle = 0.5 * (low + high);
        const double tail = std::erfc(middle / longestRow);
        if (tail > 1e-4)
            low = middle;
        else if (tail < 1e-4)
            high = middle;
        else
            break;
    }
    m_alpha = 0.5 * (low + high);
    // At this k2 the factor exp(-pi^2 k2 / alpha^2) in ReciprocalEnergy has fallen to 1e-4, the
    // same limit as in real space.
    const double k2Max = m_alpha * m_alpha * std::log(1e4) / (Pi * Pi);
    // A vector u a* + v b* + w c* has u = k . a: each multiple is bounded by its own edge.
    int bound[3];
    for (int e = 0; e < 3; ++e)
        bound[e] = int(std::ceil(std::sqrt(k2Max * Dot(m_reference.cell[e], m_reference.cell[e]))));
    for (int u = -bound[0]; u <= bound[0]; ++u)
        for (int v = -bound[1]; v <= bound[1]; ++v)
            for (int w = -bound[2]; w <= bound[2]; ++w) {
                const Vec3 k = Add(Add(Vec3{u * rows[0][0], u * rows[0][1], u * rows[0][2]}, rows[1], v), rows[2], w);
                const double k2 = Dot(k, k);
                // The zero vector stays out because ReciprocalEnergy divides by k2. Multiples are
                // stored instead of vectors, so a strained cell is summed over the same set and
                // its energy doesn't jump. For a cube of 5 Å, k2Max is about 0.28: (2, 1, 1) has
                // k2 = 6 / 25 = 0.24 and stays, (2, 2, 0) has 0.32 and goes.
                if ((u || v || w) && k2 <= k2Max)
                    m_vectors.push_back({u, v, w});
            }
}

double LatticeEnergy::ShortestDistance(int pair) const
{
    const int n = AtomCount();
    // 0 stands for nothing found yet, and is also the result when no atoms have this pair number.
    double shortest = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (m_pairOfAtoms[std::size_t(i) * n + j] != pair)
                continue;
            const Vec3 between = Add(m_reference.positions[i], m_reference.positions[j], -1);
            for (int t = 0; t < 27; ++t) {
                // The base 3 digits of t, less 1: t = 5 gives (-1, 0, 1).
                const int t0 = t / 9 - 1, t1 = t / 3 % 3 - 1, t2 = t % 3 - 1;
                const Vec3 delta = Add(Add(Add(between, m_reference.cell[0], -t0), m_reference.cell[1], -t1),
                                       m_reference.cell[2], -t2);
                const double r = std::sqrt(Dot(delta, delta));
                if (r > 1e-6 && (shortest == 0 || r < shortest))
                    shortest = r;
            }
        }
    return shortest;
}

LatticeEnergy::Configuration LatticeEnergy::Strained(const std::array<double, 6>& e) const
{
    // The symmetric strain with e[3..5] the engineering shears yz, xz, xy.
    const double s[3][3] = {
        {1 + e[0], e[5] / 2, e[4] / 2}, {e[5] / 2, 1 + e[1], e[3] / 2}, {e[4] / 2, e[3] / 2, 1 + e[2]}};
    // Edges and positions go through the same linear map, so fractional coordinates don't change
    // and the atoms move with the cell.
    auto apply = [&](const Vec3& x) {
        return Vec3{Dot({s[0][0], s[0][1], s[0][2]}, x), Dot({s[1][0], s[1][1], s[1][2]}, x),
                    Dot({s[2][0], s[2][1], s[2][2]}, x)};
    };
    Configuration c;
    for (int i = 0; i < 3; ++i)
        c.cell[i] = apply(m_reference.cell[i]);
    for (const Vec3& x : m_reference.positions)
        c.positions.push_back(apply(x));
    return c;
}

void LatticeEnergy::AddPairTerms(const Configuration& c, std::vector<double>& terms, LatticeGradient* gradient) const
{
    const int n = AtomCount();
    // Terms are ordered A and C of pair 0, A and C of pair 1 and so on; this is the index of the
    // last one, after all pairs.
    const int rest = 2 * m_pairCount;
    auto add = [&](int term, double value, double derivative, const Vec3& delta, double r, int i, int j) {
        terms[term] += value;
        if (!gradient)
            return;
        double* row = &gradient->values[std::size_t(term) * gradient->coordinates];
        // delta points from atom j, or its image, to atom i, so i takes f delta and j the
        // opposite. For an atom and its own image the two cancel and just the strain part remains.
        const double f = derivative / r;
        for (int e = 0; e < 3; ++e) {
            row[3 * i + e] += f * delta[e];
            row[3 * j + e] -= f * delta[e];
        }
        // d r / d strain: delta_a delta_b / r, the shears once each.
        double* strain = row + 3 * n;
        strain[0] += f * delta[0] * delta[0];
        strain[1] += f * delta[1] * delta[1];
        strain[2] += f * delta[2] * delta[2];
        strain[3] += f * delta[1] * delta[2];
        strain[4] += f * delta[0] * delta[2];
        strain[5] += f * delta[0] * delta[1];
    };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int pair = m_pairOfAtoms[std::size_t(i) * n + j];
            const double qq = m_charges[i] * m_charges[j];
            const Vec3 between = Add(c.positions[i], c.positions[j], -1);
            // Every ordered pair over the 27 cells, each half counted: the engine's half set of
            // translations with weight 2 sums to the same.
            for (int t0 = -1; t0 <= 1; ++t0)
                for (int t1 = -1; t1 <= 1; ++t1)
                    for (int t2 = -1; t2 <= 1; ++t2) {
                        // An atom doesn't meet itself, but its 26 images in the neighbouring cells
                        // count.
                        if (i == j && !t0 && !t1 && !t2)
                            continue;
                        const Vec3 delta = Add(Add(Add(between, c.cell[0], -t0), c.cell[1], -t1), c.cell[2], -t2);
                        const double r = std::sqrt(Dot(delta, delta));
                        if (r <= 1e-6) {
                            // Atoms on one another: the engine's capped energy, which no
                            // parameter changes.
                            terms[rest] += 0.5e6;
                            continue;
                        }
                        if (pair >= 0) {
                            // The energy is A / r^12 - C / r^6, half of it for each order of the
                            // two atoms, and these are the factors of A and C. At r = 2 Å they are
                            // 0.5 / 4096 = 0.000122 and -0.5 / 64 = -0.0078.
                            add(2 * pair, 0.5 * std::pow(r, -12), -6 * std::pow(r, -13), delta, r, i, j);
                            add(2 * pair + 1, -0.5 * std::pow(r, -6), 3 * std::pow(r, -7), delta, r, i, j);
                            if (r <= 1) {
                                double d = 0;
                                const double w = Wall(r, d);
                                add(rest, 0.5 * w, 0.5 * d, delta, r, i, j);
                            }
                        }
                        if (m_coulomb && qq != 0) {
                            double d = 0;
                            const double v = RealTerm(m_alpha, r, d);
                            add(rest, 0.5 * CoulombFactor * qq * v, 0.5 * CoulombFactor * qq * d, delta, r, i, j);
                        }
                    }
        }
}

double LatticeEnergy::ReciprocalEnergy(const Configuration& c, std::vector<double>* positionGradient) const
{
    if (!m_coulomb)
        return 0;
    std::array<Vec3, 3> rows;
    const double volume = ReciprocalRows(c.cell, rows);
    double energy = 0;
    for (const auto& m : m_vectors) {
        const Vec3 k =
            Add(Add(Vec3{m[0] * rows[0][0], m[0] * rows[0][1], m[0] * rows[0][2]}, rows[1], m[1]), rows[2], m[2]);
        const double k2 = Dot(k, k);
        // Volume and k2 follow the strained cell, while alpha stays that of the reference, as it
        // does in the real-space terms.
        const double coefficient = std::exp(-Pi * Pi * k2 / (m_alpha * m_alpha)) / (Pi * volume * k2);
        std::complex<double> s = 0;
        for (int j = 0; j < AtomCount(); ++j)
            s += m_charges[j] * std::polar(1.0, 2 * Pi * Dot(k, c.positions[j]));
        // Each ordered pair's 0.5 x coefficient x cos(2 pi k . delta), summed: 0.5 |S(k)|^2.
        energy += 0.5 * CoulombFactor * coefficient * std::norm(s);
        if (positionGradient)
            for (int j = 0; j < AtomCount(); ++j) {
                // Follows from d|S|^2 / dx_j = -4 pi q_j k Im(conj(S) exp(2 pi i k . x_j)). The
                // result is added to the caller's vector, three entries per atom, so that has to
                // start at zero.
                const double im = std::imag(std::conj(s) * std::polar(1.0, 2 * Pi * Dot(k, c.positions[j])));
                const double f = -0.5 * CoulombFactor * coefficient * 4 * Pi * m_charges[j] * im;
                for (int e = 0; e < 3; ++e)
                    (*positionGradient)[3 * j + e] += f * k[e];
            }
    }
    return energy;
}

std::vector<double> LatticeEnergy::Terms(const std::array<double, 6>& strain) const
{
    const Configuration c = Strained(strain);
    std::vector<double> terms(2 * m_pairCount + 1, 0.0);
    AddPairTerms(c, terms, nullptr);
    terms.back() += ReciprocalEnergy(c, nullptr);
    for (double& t : terms)
        t /= AtomCount();
    return terms;
}

LatticeGradient LatticeEnergy::Gradient() const
{
    LatticeGradient g;
    g.terms = 2 * m_pairCount + 1;
    // Three coordinates per atom, then six strains. Two atoms and three pairs give 7 rows of 12
    // values, stored row by row.
    g.coordinates = 3 * AtomCount() + 6;
    g.values.assign(std::size_t(g.terms) * g.coordinates, 0.0);
    std::vector<double> terms(g.terms, 0.0);
    AddPairTerms(m_reference, terms, &g);
    double* rest = &g.values[std::size_t(g.terms - 1) * g.coordinates];
    std::vector<double> positions(3 * AtomCount(), 0.0);
    ReciprocalEnergy(m_reference, &positions);
    for (std::size_t e = 0; e < positions.size(); ++e)
        rest[e] += positions[e];
    // The reciprocal sum's strain derivative by central differences: it is smooth, and cheap next
    // to the pairs.
    constexpr double h = 1e-5;
    // Strained moves the positions along with the cell, which matches the strain derivative of the
    // pair terms in the same columns.
    for (int e = 0; e < 6; ++e) {
        std::array<double, 6> plus{}, minus{};
        plus[e] = h;
        minus[e] = -h;
        rest[3 * AtomCount() + e] +=
            (ReciprocalEnergy(Strained(plus), nullptr) - ReciprocalEnergy(Strained(minus), nullptr)) / (2 * h);
    }
    for (double& v : g.values)
        v /= AtomCount();
    return g;
}

double LatticeEnergy::Combine(const std::vector<double>& terms, const std::vector<double>& parameters)
{
    // The last term enters unscaled; parameters must follow the order of the others, A before C
    // for each pair. Terms 2, 3, 5 with parameters 10, 4 give 5 + 20 + 12 = 37.
    double energy = terms.back();
    for (std::size_t t = 0; t + 1 < terms.size(); ++t)
        energy += parameters[t] * terms[t];
    return energy;
}
