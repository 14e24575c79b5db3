// Displacement tensors between the Cartesian frame of PDB entries and the cell frame of the
// structure (U11, U22, U33, U12, U13, U23 along the reciprocal axes): U' = B U B^T with a 3 x 3
// basis B.
#pragma once

constexpr double UToB = 78.95683960306314;  // 8 pi^2
constexpr float BToU = 0.012665147250412552f;

struct TensorBasis {
    double b[3][3];
};

// Cartesian to the cell frame from the SCALE matrix S (rows, fractions = S x Cartesian):
// B = N^-1 S with N = diag(a*, b*, c*), the lengths of S's rows.
TensorBasis BasisFromScale(const float (&scale)[3][3]);
// The cell frame to Cartesian from a cell matrix as MakeCellMatrix gives it (rows the cell
// vectors): B = A N with A's columns the cell vectors and N from the inverse.
TensorBasis BasisFromCellMatrix(const float (&cell)[16]);

// out = B in B^T; values of -999 count as 0. in and out may be the same.
void TransformTensor(const TensorBasis& basis, const float (&in)[6], float (&out)[6]);
// The standard uncertainties of that product by propagation of independent errors; values of
// -999 or below 0 count as 0.
void TransformTensorEsds(const TensorBasis& basis, const float (&in)[6], float (&out)[6]);

// The same two products with the coefficients of B U B^T in the six values worked out once, for a
// basis that transforms many tensors (an entry's displacements).
class TensorTransform {
public:
    explicit TensorTransform(const TensorBasis& basis);
    // As TransformTensor and TransformTensorEsds.
    void Apply(const float (&in)[6], float (&out)[6]) const;
    void ApplyToEsds(const float (&in)[6], float (&out)[6]) const;

private:
    double m_coefficients[6][6];  // of value k in element e at [k][e]
};

// U(eq), a third of the trace of the tensor U (U11, U22, U33, U12, U13, U23 along the reciprocal
// axes) in an orthonormal frame, for a cell a, b, c, alpha, beta, gamma; -999 without a real cell.
float EquivalentU(const float* u, const float* cell);
