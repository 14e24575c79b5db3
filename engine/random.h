#pragma once

// The engine's only source of random numbers: a subtractive generator driven by `seed`.
double random_subtractive();
double random_unit();
