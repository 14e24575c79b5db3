// The X-ray anodes a wavelength is chosen from: each element with its K-alpha1 and K-alpha2
// wavelengths (Å), in the order of the elements' atomic numbers.
#pragma once

#include "platform/core/cstring.h"

#include <span>

struct AnodeLines {
    const char* element;
    double alpha1;
    double alpha2;
};

std::span<const AnodeLines> AnodeTable();

// "= <wavelength> Å" of an X-ray energy in keV (WavelengthFromEnergy); empty for an energy too
// small to have one.
CString EnergyWavelengthText(double energy);
