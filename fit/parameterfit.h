// The fit of the Lennard-Jones parameters: A and C of the pairs not fixed are chosen so that the
// reference structures come out as energy minima. The criterion is least squares on the energy's
// gradient with respect to every atom's position and the cell's strain, summed over the
// references, each gradient taken relative to the size of the repulsive part of the gradient: the
// net force on the atoms and cell as a fraction of the forces the repulsion alone exerts, which
// no common scale of A and C can shrink. A weak pull of each fitted parameter's logarithm toward
// its start keeps the directions the references cannot see where they were. A and C stay
// positive (the fit varies their logarithms). The minimiser is the GNU Scientific Library's
// trust-region Levenberg-Marquardt.
#pragma once

#include "fitinput.h"
#include "latticeenergy.h"

#include <functional>
#include <string>
#include <vector>

struct FitReference {
    std::string name;
    LatticeEnergy energy;
    LatticeGradient gradient;
};

class ParameterFit {
public:
    // Maps the references' atoms to the command's pairs; warnings name the atom-type pairs of the
    // references without parameters and the fitted pairs no reference holds (those stay fixed).
    ParameterFit(const FitCommand& command, const std::vector<ReferenceStructure>& references,
                 std::vector<std::string>& warnings);

    struct Step {
        int number;
        double cost;  // the sum of squares the fit makes small
        int percent;
    };
    // After each step of the minimiser, with the parameters so far; false stops the fit.
    using StepReport = std::function<bool(const Step&, const std::vector<FitPair>&)>;
    // Runs at most maxSteps steps; false with a message when the minimiser fails.
    bool Run(int maxSteps, const StepReport& report, std::string& message);

    const std::vector<FitPair>& Pairs() const { return m_pairs; }
    int FittedCount() const { return int(m_free.size()); }
    // The root mean square of the gradient's components over all references, per atom of the
    // cell (eV/Å for positions, eV for strain), with the current parameters.
    double GradientNorm() const;
    // The sum of squares of the criterion with the current parameters.
    double Cost() const;

    // Residuals for the parameters' logarithms x (one per fitted parameter); internal to the
    // minimiser's callback.
    void Residuals(const double* x, double* residuals) const;
    int ResidualCount() const;

private:
    std::vector<double> Parameters() const;
    void SetFree(const double* x);

    std::vector<FitPair> m_pairs;
    std::vector<FitReference> m_references;
    std::vector<int> m_free;  // indices into the parameters (2 per pair: A, C)
    std::vector<double> m_start;  // the fitted parameters' logarithms at the start
};
