// One run of the fit program in its folder: reads the command file and the reference structures
// it names, fits, and writes the progress, the parameters and the protocol as it goes. A request
// file "fitstop" in the folder ends the fit after the step under way, with the parameters so far.
#pragma once

#include <string>

// The folder's path ends with '/' (or is empty: the current folder). Returns the program's exit
// code: 0 when the fit ran (to its end or its stop), 1 when it could not.
int RunParameterFit(const std::string& folder, const std::string& commandFile, int maxSteps = 200);
