#pragma once

// Pattern modification ("modify"): degrades the experimental intensities with random noise until
// the R-factor against the current structure reaches a target, to make test data of known quality.

// target: the R-factor in percent. Writes the modified peaks as "<job><target>.dif".
void modify_pattern(double target);
