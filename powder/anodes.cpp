/*
 * Supplies a fixed table of anode wavelengths and formats the wavelength that belongs to an
 * energy.
 */
#include "anodes.h"

#include "peakassignment.h"

namespace {

constexpr AnodeLines Anodes[] = {
    {"Cr", 2.28976, 2.293663},   {"Fe", 1.93609, 1.94003},   {"Co", 1.78901, 1.7929},
    {"Ni", 1.65795, 1.66179},    {"Cu", 1.540598, 1.544426}, {"Mo", 0.7093187, 0.713609},
    {"Ag", 0.5594214, 0.563812}, {"W", 0.2091054, 0.213833}, {"Au", 0.180199, 0.18508},
};

// Zero and negative energies fall below this bound as well and give an empty text.
constexpr double SmallestEnergy = 0.00001;

}  // namespace

std::span<const AnodeLines> AnodeTable()
{
    return Anodes;
}

CString EnergyWavelengthText(double energy)
{
    CString text;
    // The \xC5 is the angstrom letter in Windows-1252.
    if (energy >= SmallestEnergy)
        text.Format("= %lg \xC5", WavelengthFromEnergy(energy));
    return text;
}
