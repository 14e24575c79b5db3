#pragma once

#include <string>

// Comparison files and the result sets that Pelorin reads back.

// The output name of a base: cut at its first "." when it holds the extension, then the run
// number while include_seed is set, then the extension.
std::string output_name(const std::string& base, const char* extension);

// "File '%s' not found.\n" as an error.
void report_file_not_found(const std::string& name);
// "Could not open file '%s' for writing.\n" as an error.
void report_cannot_write(const std::string& name);

// Calculated against experimental data: reflections or peak groups (".dff").
void save_pdifference(const std::string& base);
// Calculated against experimental profile (".epr").
void save_epr(const std::string& base);
// The final set "end" + job name and the intermediate set "inter", each ending with its
// one-line progress file.
void write_end_results(int step, double rfactor, double cost, int percent);
void write_inter_results(int step, double rfactor, double cost, int percent);
