// Conversions between the diffraction angle 2Theta (degrees), sin^2(Theta) and the lattice
// spacing d, with the program's fixed single-precision angle constants.
#pragma once

constexpr double DegreesPerRadian = 57.2957763671875;  // 180/pi in single precision
constexpr double RadiansPerDegree = 0.01745329238474369;
constexpr double TwoPi = 6.2831854820251465;

double SinSquaredTheta(double twoTheta);
double TwoThetaFromSinSquared(double sinSquared);
// Undefined (NaN) when lambda / 2d lies outside [-1, 1].
double TwoThetaFromD(double d, double lambda);
// The Lorentz-polarisation factor of Bragg angle theta (radians) for a mode (the tens digit of
// the radiation code): 0 both, 1 Lorentz only, 2 polarisation only, any other neither.
double LorentzPolarisation(double theta, int mode);
