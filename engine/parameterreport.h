#pragma once

// The parameter report of the protocol.
void print_parameters();
