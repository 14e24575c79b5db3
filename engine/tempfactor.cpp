#include "tempfactor.h"

#include "parameters.h"
#include "rfactor.h"

#include <algorithm>
#include <cmath>

double temperature_factor_step = 0.1;
double temperature_factor_max = 5.0;

void reset_temperature_factor_fit()
{
    temperature_factor_step = 0.1;
    temperature_factor_max = 5.0;
}

double parabola_vertex(double x1, double y1, double x2, double y2, double x3, double y3)
{
    const double d = (y2 - y3) * (x2 - x1) - (x2 - x3) * (y2 - y1);
    if (d <= 1e-8)
        return 0;
    return x2 - 0.5 * ((x2 - x1) * (x2 - x1) * (y2 - y3) - (x2 - x3) * (x2 - x3) * (y2 - y1)) / d;
}

void search_temperature_factor(int atom)
{
    const double step = temperature_factor_step;
    const double limit = temperature_factor_max;
    const double r0 = calc_cost_rfactor(atom, 1);
    double best_b = tempfact, best_r = r0;
    double low_b = tempfact, low_r = r0;
    double high_b = tempfact, high_r = r0;
    // A failed evaluation leaves nothing to walk along.
    if (!std::isnan(r0)) {
        double last_r = r0;
        for (;;) {
            const double c = tempfact;
            if (c <= 0) {
                low_b = c, low_r = last_r;
                break;
            }
            if (best_r > last_r)
                best_b = c, best_r = last_r;
            tempfact = std::max(c - step, 0.0);
            // A step too small to change a large factor would walk for ever.
            if (tempfact == c) {
                low_b = c, low_r = last_r;
                break;
            }
            last_r = calc_cost_rfactor(atom, 0);
            if (!(best_r >= last_r)) {
                low_b = tempfact, low_r = last_r;
                break;
            }
        }
        double u = tempfact = best_b;
        last_r = best_r;
        while (u < limit) {
            if (best_r > last_r) {
                low_b = best_b, low_r = best_r;
                best_b = u, best_r = last_r;
            }
            tempfact = std::min(u + step, limit);
            if (tempfact == u)
                break;
            last_r = calc_cost_rfactor(atom, 0);
            u = tempfact;
            if (!(best_r >= last_r))
                break;
        }
        high_b = u, high_r = last_r;
    }
    const double d = (best_r - high_r) * (best_b - low_b) - (best_b - high_b) * (best_r - low_r);
    double b = d > 1e-8 ? parabola_vertex(low_b, low_r, best_b, best_r, high_b, high_r) : best_b;
    b = std::clamp(b, 0.0, limit);
    tempfact = static_cast<int>(b / step + 0.5) * step;
}
