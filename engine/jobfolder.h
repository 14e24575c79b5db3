#pragma once

#include <fstream>
#include <string>

// The engine works in its job folder: a name from a script or a restart file that would leave it
// (an absolute path, a ".." component) names no file the engine reads or writes.

bool within_job_folder(const std::string& name);

// Whether name is a plain file: a pipe or a device would block a reader or never end.
bool is_plain_file(const std::string& name);

// Opens name, or name + extension when that is given and name does not open, for reading; returns
// the name opened, or nothing when neither is a plain file that opens or the name leaves the job
// folder.
std::string open_job_file(std::ifstream& in, const std::string& name, const char* extension,
                          std::ios::openmode mode = std::ios::in);
