/*
 * Chooses A and C of the free pairs so that the gradient of the references' lattice energy becomes
 * small against its repulsive part. The constructor maps atoms to pairs, stores each reference's
 * gradient as terms linear in A and C, and fills in start values. Run hands the logarithms of the
 * free parameters to GSL, whose callbacks reach Residuals through the object's pointer, and after
 * each step copies the position into m_pairs. m_free, m_start and the minimiser's vector share one
 * order; m_free indexes the flat list A0, C0, A1, C1 that Parameters builds.
 */
#include "parameterfit.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <gsl/gsl_vector.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace {

// Charges are written with one decimal in the configurations and two in the command file.
constexpr double ChargeTolerance = 0.06;
// The pull of a fitted parameter's logarithm toward its start, against residuals of order one.
constexpr double StartWeight = 1e-2;
// A pair without a start value begins with its minimum at the shortest distance it acts over,
// this deep (eV).
constexpr double StartDepth = 0.01;
// Bounds a logarithm before exp, which overflows a double just above 709: exp(600) is about 4e260
// and exp(-600) about 3e-261, so a wild trial step still gives a finite, positive parameter.
constexpr double LogLimit = 600;

// The same element with charges closer than the tolerance: 1.96 in the command file matches 2.0 in
// a configuration, as they differ by 0.04, while 1.90 does not.
bool SameType(const std::string& symbol, double charge, const std::string& otherSymbol, double otherCharge)
{
    return SameSymbol(symbol, otherSymbol) && std::fabs(charge - otherCharge) < ChargeTolerance;
}

// The first pair that matches wins, with the atoms tried in both orders, so a pair listed as Na /
// Cl also serves Cl / Na.
int PairOf(const std::vector<FitPair>& pairs, const ReferenceAtom& x, const ReferenceAtom& y)
{
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        const FitPair& pair = pairs[p];
        if ((SameType(x.symbol, x.charge, pair.symbol1, pair.charge1) &&
             SameType(y.symbol, y.charge, pair.symbol2, pair.charge2)) ||
            (SameType(y.symbol, y.charge, pair.symbol1, pair.charge1) &&
             SameType(x.symbol, x.charge, pair.symbol2, pair.charge2)))
            return int(p);
    }
    return -1;
}

std::string TypeName(const ReferenceAtom& atom)
{
    char text[48];
    std::snprintf(text, sizeof text, "%s(%+.2f)", atom.symbol.c_str(), atom.charge);
    return text;
}

int Residuals(const gsl_vector* x, void* fit, gsl_vector* f)
{
    static_cast<const ParameterFit*>(fit)->Residuals(x->data, f->data);
    return GSL_SUCCESS;
}

// The residuals' derivatives by central differences in the logarithms: each is a smooth ratio of
// sums linear in the parameters.
int Jacobian(const gsl_vector* x, void* fit, gsl_matrix* jacobian)
{
    const auto* problem = static_cast<const ParameterFit*>(fit);
    constexpr double h = 1e-6;
    std::vector<double> at(x->data, x->data + x->size), plus(jacobian->size1), minus(jacobian->size1);
    for (std::size_t k = 0; k < x->size; ++k) {
        const double x0 = at[k];
        at[k] = x0 + h;
        problem->Residuals(at.data(), plus.data());
        at[k] = x0 - h;
        problem->Residuals(at.data(), minus.data());
        // Put back from the saved value, because adding h again could leave a rounding error in
        // the later columns.
        at[k] = x0;
        for (std::size_t r = 0; r < jacobian->size1; ++r)
            gsl_matrix_set(jacobian, r, k, (plus[r] - minus[r]) / (2 * h));
    }
    return GSL_SUCCESS;
}

}  // namespace

ParameterFit::ParameterFit(const FitCommand& command, const std::vector<ReferenceStructure>& references,
                           std::vector<std::string>& warnings)
    : m_pairs(command.pairs)
{
    std::set<std::string> missing;
    for (const ReferenceStructure& structure : references) {
        const std::size_t n = structure.atoms.size();
        std::vector<int> pairOfAtoms(n * n, -1);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j) {
                // Both orders of i and j are filled, and i == j too, since an atom also meets its
                // own images in the neighbouring cells.
                pairOfAtoms[i * n + j] = PairOf(m_pairs, structure.atoms[i], structure.atoms[j]);
                if (pairOfAtoms[i * n + j] < 0 && i <= j)
                    missing.insert(TypeName(structure.atoms[i]) + " / " + TypeName(structure.atoms[j]));
            }
        LatticeEnergy energy(structure, std::move(pairOfAtoms), int(m_pairs.size()));
        LatticeGradient gradient = energy.Gradient();
        m_references.push_back({structure.name, std::move(energy), std::move(gradient)});
    }
    for (const std::string& pair : missing)
        warnings.push_back("No parameters for the atom types " + pair + ": they act by their charges only.");

    for (std::size_t p = 0; p < m_pairs.size(); ++p) {
        FitPair& pair = m_pairs[p];
        if (pair.aFixed && pair.cFixed)
            continue;
        double shortest = 0;
        for (const FitReference& reference : m_references) {
            const double r = reference.energy.ShortestDistance(int(p));
            if (r > 0 && (shortest == 0 || r < shortest))
                shortest = r;
        }
        // Without a distance the gradient does not depend on these parameters, so they stay out of
        // m_free and hold the command's values.
        if (shortest == 0) {
            warnings.push_back("No reference structure holds the pair " + pair.symbol1 + " / " + pair.symbol2 +
                               ": its parameters are not fitted.");
            continue;
        }
        if (!pair.aFixed) {
            // A = e r^12 and C = 2 e r^6 give A / r^12 - C / r^6 = -e with zero slope at r; for r
            // = 2 Å and e = 0.01 eV, A = 40.96 and C = 1.28. Zero or less counts as no start
            // value, because the logarithm is taken below.
            if (pair.a <= 0)
                pair.a = StartDepth * std::pow(shortest, 12);
            m_free.push_back(int(2 * p));
        }
        if (!pair.cFixed) {
            if (pair.c <= 0)
                pair.c = 2 * StartDepth * std::pow(shortest, 6);
            m_free.push_back(int(2 * p + 1));
        }
    }
    const std::vector<double> parameters = Parameters();
    for (int index : m_free)
        m_start.push_back(std::log(parameters[index]));
}

std::vector<double> ParameterFit::Parameters() const
{
    std::vector<double> parameters;
    for (const FitPair& pair : m_pairs) {
        parameters.push_back(pair.a);
        parameters.push_back(pair.c);
    }
    return parameters;
}

void ParameterFit::SetFree(const double* x)
{
    for (std::size_t k = 0; k < m_free.size(); ++k) {
        FitPair& pair = m_pairs[m_free[k] / 2];
        (m_free[k] % 2 ? pair.c : pair.a) = std::exp(std::clamp(x[k], -LogLimit, LogLimit));
    }
}

// One residual per gradient coordinate and one per free parameter: a reference of 8 atoms with 2
// free parameters gives 3 * 8 + 6 + 2 = 32. The second part keeps the count from falling below the
// number of parameters, which GSL demands.
int ParameterFit::ResidualCount() const
{
    int count = int(m_free.size());
    for (const FitReference& reference : m_references)
        count += reference.gradient.coordinates;
    return count;
}

void ParameterFit::Residuals(const double* x, double* residuals) const
{
    // A local copy: the minimiser tries points it may reject, and m_pairs must not follow them.
    std::vector<double> parameters = Parameters();
    for (std::size_t k = 0; k < m_free.size(); ++k)
        parameters[m_free[k]] = std::exp(std::clamp(x[k], -LogLimit, LogLimit));
    double repulsion = 0;
    double* out = residuals;
    for (const FitReference& reference : m_references) {
        const LatticeGradient& g = reference.gradient;
        for (int c = 0; c < g.coordinates; ++c) {
            // The last term is R, which no parameter multiplies; the even terms below belong to an
            // A and form the repulsive part.
            double total = g.At(g.terms - 1, c), repulsive = 0;
            for (int t = 0; t + 1 < g.terms; ++t) {
                total += parameters[t] * g.At(t, c);
                if (t % 2 == 0)
                    repulsive += parameters[t] * g.At(t, c);
            }
            *out++ = total;
            repulsion += repulsive * repulsive;
        }
    }
    // One scale for all the references together; without repulsion the gradient is left as it is
    // instead of being divided by zero.
    const double scale = repulsion > 0 ? std::sqrt(repulsion) : 1.0;
    for (double* r = residuals; r != out; ++r)
        *r /= scale;
    // Added after the scaling, so the pull keeps its own weight: a parameter grown to e times its
    // start adds a residual of 0.01.
    for (std::size_t k = 0; k < m_free.size(); ++k)
        *out++ = StartWeight * (x[k] - m_start[k]);
}

double ParameterFit::Cost() const
{
    std::vector<double> x;
    const std::vector<double> parameters = Parameters();
    for (int index : m_free)
        x.push_back(std::log(parameters[index]));
    std::vector<double> residuals(ResidualCount());
    Residuals(x.data(), residuals.data());
    double cost = 0;
    for (double r : residuals)
        cost += r * r;
    return cost;
}

double ParameterFit::GradientNorm() const
{
    const std::vector<double> parameters = Parameters();
    double sum = 0;
    int count = 0;
    for (const FitReference& reference : m_references) {
        const LatticeGradient& g = reference.gradient;
        for (int c = 0; c < g.coordinates; ++c) {
            double total = g.At(g.terms - 1, c);
            for (int t = 0; t + 1 < g.terms; ++t)
                total += parameters[t] * g.At(t, c);
            sum += total * total;
            ++count;
        }
    }
    return count ? std::sqrt(sum / count) : 0;
}

bool ParameterFit::Run(int maxSteps, const StepReport& report, std::string& message)
{
    if (m_free.empty())
        return report({1, Cost(), 100}, m_pairs), true;
    // GSL's default handler aborts the program on an error; with it off, the status codes checked
    // below come back instead. This holds for the whole process.
    gsl_set_error_handler_off();
    const std::size_t p = m_free.size(), n = std::size_t(ResidualCount());
    gsl_multifit_nlinear_fdf fdf{};
    fdf.f = ::Residuals;
    fdf.df = Jacobian;
    fdf.n = n;
    fdf.p = p;
    fdf.params = this;
    gsl_multifit_nlinear_parameters settings = gsl_multifit_nlinear_default_parameters();
    gsl_multifit_nlinear_workspace* work = gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &settings, n, p);
    gsl_vector* x = gsl_vector_alloc(p);
    if (!work || !x) {
        message = "No memory for the fit.";
        gsl_vector_free(x);
        gsl_multifit_nlinear_free(work);
        return false;
    }
    for (std::size_t k = 0; k < p; ++k)
        gsl_vector_set(x, k, m_start[k]);
    bool ok = gsl_multifit_nlinear_init(x, &fdf, work) == GSL_SUCCESS;
    if (!ok)
        message = "The fit cannot start: the criterion is not finite for the start parameters.";
    for (int step = 1; ok && step <= maxSteps; ++step) {
        const int status = gsl_multifit_nlinear_iterate(work);
        // No progress is the end of a fit whose minimum is reached within rounding.
        const bool stuck = status == GSL_ENOPROG;
        if (status != GSL_SUCCESS && !stuck) {
            message = std::string("The minimiser failed: ") + gsl_strerror(status);
            ok = false;
            break;
        }
        // Stored before the report, since both Cost and the pairs handed over read m_pairs.
        SetFree(gsl_multifit_nlinear_position(work)->data);
        int info = 0;
        // The last allowed step also counts as the end. Integer division keeps earlier steps below
        // 100 percent, so 100 marks the final one: step 50 of 200 reports 25.
        const bool converged =
            stuck || gsl_multifit_nlinear_test(1e-8, 1e-10, 0.0, &info, work) == GSL_SUCCESS || step == maxSteps;
        // A report that returns false ends the loop with ok still true: stopping is no failure,
        // and m_pairs keeps this step's parameters.
        if (!report({step, Cost(), converged ? 100 : 100 * step / maxSteps}, m_pairs) || converged)
            break;
    }
    gsl_vector_free(x);
    gsl_multifit_nlinear_free(work);
    return ok;
}
