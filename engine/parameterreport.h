#pragma once

// The parameter report of the protocol.

// A pattern calculated without experimental data is scaled so that its strongest peak has this.
constexpr double report_pattern_scale = 1000;

void print_parameters();
