#pragma once

#include <istream>
#include <string>

// Reading the engine's text input: lines of scripts and data files, and their numbers.

// One line of a text file written on Linux or Windows, without its line end; false at the end.
bool read_line(std::istream& in, std::string& line);

// Lenient number reading: leading blanks and sign, stops at the first character that does not
// fit, no number reads as 0.
long long read_integer(const std::string& text);
double read_real(const std::string& text);
// read_real, false when the text does not begin with a number. Only decimal forms are numbers; one
// beyond the range of a double reads as the largest.
bool scan_real(const std::string& text, double& value);

// Reads a number and clamps it to [min, max], warning with the name when it was outside.
int parse_int_in_range(const std::string& text, long long min, long long max, const std::string& name);
double parse_double_in_range(const std::string& text, double min, double max, const std::string& name);
// The same for a value already read.
int clamp_int_in_range(long long value, long long min, long long max, const std::string& name);
double clamp_double_in_range(double value, double min, double max, const std::string& name);
