#pragma once

// The overall temperature factor fitted to the cost's R-factor.

extern double temperature_factor_step;  // the grid of the fit
extern double temperature_factor_max;  // the upper limit of B; the lower is 0

// Restores the step and the limit of a fresh run.
void reset_temperature_factor_fit();
// Leaves in tempfact the grid value of B with the smallest R-factor near the current one, the
// calculated intensities at that value, and returns the cost R-factor there.
double search_temperature_factor(int atom);
// Abscissa of the vertex of the parabola through three points; 0 when their shape has none.
double parabola_vertex(double x1, double y1, double x2, double y2, double x3, double y3);
