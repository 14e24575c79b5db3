#pragma once

#include <string>
#include <vector>

constexpr int max_arguments = 14;

// Argument slots 1..14 of the current line (slot 0 unused) and how many the line filled.
extern std::vector<std::string> script_args;
extern int arg_count;

// One script line taken apart: false for a line the interpreter skips at once (an empty line).
bool parse_script_line(const std::string& line, std::string& command, std::vector<std::string>& arguments, int& count);

// Interprets lines from script_cursor until the script ends or "exit" is met.
void run_script();
