// What the fit program writes into its folder for the Lennard-Jones page: the progress line
// (inter.dat), the parameters so far (inter.par) and the protocol (fit.pro), whose error and
// warning blocks the page shows. Each file is replaced whole, so that a poll never reads half.
#pragma once

#include "fitinput.h"

#include <string>
#include <vector>

// "stepnumber = %d costfunction = %f %d".
std::string FormatProgressLine(int step, double cost, int percent);
// One line per pair: symbols, charges, A, C.
std::vector<std::string> FormatParameterLines(const std::vector<FitPair>& pairs);
// A block the page shows: its first line holds "!!! Error" or "!!! Warning", a "******" line
// ends it.
std::vector<std::string> FormatMessageBlock(bool error, const std::vector<std::string>& lines);
// Writes the lines under a temporary name beside the file, brings them to the disk and renames
// the temporary over the file; false (and no temporary left) when any step fails.
bool ReplaceTextFile(const std::string& path, const std::vector<std::string>& lines);
