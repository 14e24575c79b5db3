#pragma once

#include <array>
#include <string>

constexpr int element_symbol_count = 201;

// Lower-case symbols by atomic number; 0 is the dummy scatterer "du", 104..199 are empty and 200 is
// deuterium "d".
extern const std::array<const char*, element_symbol_count> element_symbols;

// Lower-cases the symbol in place and returns its element number; an unknown symbol stops the run.
int find_element(std::string& symbol);
