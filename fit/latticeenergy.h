// The lattice energy of a reference structure as the engine reckons it for a configuration in
// space group P 1 under the Lennard-Jones potential: per atom of the cell, the pairs' A / r^12 -
// C / r^6 with the wall below 1 Å, over the atom's partners in its own and the 26 neighbouring
// cells, plus the Coulomb energy of the charges by the engine's Ewald split (its convergence
// parameter and reciprocal vectors, fixed for the cell as a run fixes them). The energy is
// linear in every pair's A and C, so it is held as terms: E = sum_p (A_p U_p + C_p V_p) + R, and
// so is its gradient with respect to the atoms' Cartesian positions and the cell's strain.
#pragma once

#include "fitinput.h"

#include <array>
#include <vector>

using Vec3 = std::array<double, 3>;

// The coordinates the gradient is taken in: three Cartesian components (Å) per atom of the cell,
// then the six components of a symmetric strain of cell and atoms together (xx, yy, zz, yz, xz,
// xy; dimensionless).
struct LatticeGradient {
    int terms = 0;  // 2 per pair (U, V), then the rest R
    int coordinates = 0;  // 3 per atom + 6
    std::vector<double> values;  // terms x coordinates, row by row: d term / d coordinate
    double At(int term, int coordinate) const { return values[std::size_t(term) * coordinates + coordinate]; }
};

class LatticeEnergy {
public:
    // pairOfAtoms[i * atoms + j] is the pair whose parameters act between atoms i and j, or -1.
    LatticeEnergy(const ReferenceStructure& structure, std::vector<int> pairOfAtoms, int pairCount);

    int AtomCount() const { return int(m_charges.size()); }
    // The shortest distance between two atoms that the pair acts between; 0 when it acts nowhere.
    double ShortestDistance(int pair) const;
    // The terms per atom of the cell at the reference configuration, strained by strain (Voigt).
    std::vector<double> Terms(const std::array<double, 6>& strain = {}) const;
    // The terms' derivatives per atom of the cell at the reference configuration.
    LatticeGradient Gradient() const;
    // The energy per atom for one set of parameters (A and C of each pair, in pair order).
    static double Combine(const std::vector<double>& terms, const std::vector<double>& parameters);

private:
    struct Configuration {
        std::array<Vec3, 3> cell;  // the columns a, b, c in Cartesian coordinates
        std::vector<Vec3> positions;
    };
    Configuration Strained(const std::array<double, 6>& strain) const;
    // The real-space terms and, when gradient is given, their derivatives.
    void AddPairTerms(const Configuration& c, std::vector<double>& terms, LatticeGradient* gradient) const;
    double ReciprocalEnergy(const Configuration& c, std::vector<double>* positionGradient) const;

    Configuration m_reference;
    std::vector<double> m_charges;
    std::vector<int> m_pairOfAtoms;
    int m_pairCount;
    bool m_coulomb = false;
    double m_alpha = 0;
    std::vector<std::array<int, 3>> m_vectors;  // the reciprocal vectors as multiples of a*, b*, c*
};
