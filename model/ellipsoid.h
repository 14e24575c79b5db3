// The small eigen and linear solvers behind the displacement ellipsoids of the parameter list
// (CParms::ComputeDisplacementEllipsoids). The eigen solver works on a 3 x 3 matrix held in rows
// and columns 1..3 of a 4 x 4 array, as the ellipsoid code hands it over.
#pragma once

// For a matrix with real eigenvalues: values[1..3] ascending, vectors[i][1..3] the unit
// eigenvector of values[i]. Status 0 three distinct eigenvalues, -2 values 1 and 2 equal, -4
// values 2 and 3 equal, -6 all equal (vectors of equal values are left zero); 6 for a zero
// matrix or a root that cannot be bracketed (values untouched), 7 when an eigenvector could not
// be formed.
int SolveEigen3(const float a[4][4], float values[4], float vectors[4][4]);

// Gaussian elimination with partial pivoting; nearly singular systems stay solvable, as inverse
// iteration needs. Returns x.
double* SolveLinear3(const double a[3][3], const double b[3], double x[3]);
