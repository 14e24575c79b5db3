#pragma once

// Hand-made reflection lists whose calculated intensities follow from their Lorentz-polarisation
// values alone: one oxygen atom at the origin of a cubic P1 cell of 6 Å under neutrons, without
// temperature factor, so that the scaled calculated intensity of a record is its lp share of the
// observed sum.

// Six peak-list records (2theta, group, lp, observed):
//   0: 10, 0, 2, 30   1: 10, 0, 2, 0   2: 14, 1, 1, 40   3: 17, 2, 3, 30   4: 17, 2, 2, 0
//   5: 20, 3, 5, 0 (beyond the range)
// Range 0..4, observed sum 100, so the calculated records scale by 10. The peak starts and ends
// (theta_peak) of the first two groups lie 0.1 degrees 2theta outside their records.
void make_peak_list();

// The peak list with peak triangles on a grid of eight points (2theta 9.95, 10, 10.1, 14, 14.3,
// 16.9, 17, 17.5) and its experimental profile.
void make_profile();

// Four reflection-list records, values |F|² x multiplicity (fhkl_mode 2):
//   1 0 0, multiplicity 6, observed 10   1 1 0, 12, 30   1 1 1, 8, excluded   2 0 0, 6, 20
// Observed sum 60 over 24 calculated, so the included records scale by 2.5.
void make_reflection_list();
