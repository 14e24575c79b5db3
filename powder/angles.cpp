/*
 * Applies Bragg's law, lambda = 2d sin(Theta), halving 2Theta before the sine and doubling after
 * the arcsine; LorentzPolarisation alone takes Theta itself, in radians.
 */
#include "angles.h"

#include <cmath>

double SinSquaredTheta(double twoTheta)
{
    // A 2Theta of 60 degrees gives sin(30) = 0.5 and so returns about 0.25.
    const double s = std::sin(twoTheta * 0.5 * RadiansPerDegree);
    return s * s;
}

double TwoThetaFromSinSquared(double sinSquared)
{
    return 2 * std::asin(std::sqrt(sinSquared)) * DegreesPerRadian;
}

double TwoThetaFromD(double d, double lambda)
{
    return 2 * std::asin(lambda / (2 * d)) * DegreesPerRadian;
}

double LorentzPolarisation(double theta, int mode)
{
    // Modes 0 and 1 divide by s and c, so they grow without bound as theta nears 0 or 90 degrees.
    const double s = std::sin(theta), c = std::cos(theta), c2 = std::cos(2 * theta);
    switch (mode) {
    case 0:
        return (1 + c2 * c2) / (2 * s * s * c);
    case 1:
        return 1 / (s * s * c);
    case 2:
        return (1 + c2 * c2) / 2;
    default:
        return 1;
    }
}
