// Coherent neutron scattering lengths (10^-12 cm) of the elements, keyed by element code.
#pragma once

// Element 0 (the dummy atom) is 0; D and T read as H; -999 for an element the table lacks.
double NeutronScatteringLength(int element);
