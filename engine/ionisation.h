#pragma once

// The ions' formation energies: a built-in table of ionisation and electron-attachment energies
// and the rule that turns it into an energy for any charge, fractional ones included.

struct ionisation_energy_row {
    short element;  // element index; 200 is deuterium, 999 ends the table
    short charge;  // never 0; an element's rows rise in charge
    double energy;  // eV
};

constexpr int ionisation_energy_row_count = 316;
extern const ionisation_energy_row ionisation_energies[ionisation_energy_row_count];

// Energy in eV that turns the neutral atom into the ion of the given charge; 0 for an element
// the table lacks.
double ion_self_energy(int element, double charge);
