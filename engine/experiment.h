#pragma once

#include <string>

// Experimental peak lists (".dif") and reflection lists (".hkl"), read into the reflection list
// and written back from it.

void load_pdiff_exp(const std::string& file);
void load_fhkl_exp(const std::string& file);
void save_hkl_calc(const std::string& base);
void save_hkl_exp(const std::string& base);
void save_pdiff_calc(const std::string& base);
void save_pdiff_exp(const std::string& base);
