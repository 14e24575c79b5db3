#pragma once

#include "outputfile.h"

#include <cstdio>
#include <string>

// Comparison files and the result sets that Pelorin reads back.

// The base of an output file: cut at its first "." when it holds the extension, then the run
// number while include_seed is set.
std::string output_stem(const std::string& base, const char* extension);
// The output stem followed by the extension.
std::string output_name(const std::string& base, const char* extension);

// Opens a pattern or comparison file for writing and returns it; one that cannot be created stops
// the run.
std::FILE* create_output(output_file& out);
// Opens a structure or progress file for writing; one that cannot be created is only a warning,
// which still tells Pelorin that the results on disk are stale; null then.
std::FILE* create_result_file(output_file& out);
// Calculated to experimental intensities; the experimental sum falls back to the calculated one
// when it is zero. 0 when nothing was calculated.
double comparison_scale();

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
