#pragma once

#include "jobstate.h"

#include <cstdio>
#include <string>
#include <vector>

// Run state: the script and the position in it, the loop.
extern std::vector<std::string> script_lines;
extern int script_cursor;  // index of the next line to interpret; -1 when exhausted
extern int loop_start_line;  // index of the line after "loopstart"; -1 when no loop is active
extern short script_has_loop;

// Script lines are read in pieces of at most this many characters; a longer line continues in
// the next piece, which is interpreted as a line of its own.
constexpr std::size_t script_line_length = 159;
// The longest answer read at the "Scriptfile: " prompt; the rest of a longer answer is read next.
constexpr std::size_t prompt_line_length = 499;
// The largest run number whose stored seed -(n + 11) fits a 32-bit integer.
constexpr int largest_run_number = 2147483647 - 11;

// Where the prompt reads its answer; tests substitute a file.
extern std::FILE* prompt_input;

void init_globals();
void reset_state();

// Splits a script text into its lines as the interpreter sees them; CR LF reads as LF.
std::vector<std::string> split_script(const std::string& text);
void load_script(const std::string& text);

// Ends the run when "plstop" or "plfinish" exists in the current folder.
void test_stop_requests();
// Whether a file of that name exists; the request files are found this way.
bool file_exists(const char* name);

// The whole program: job name, script, interpretation, end. Returns the exit code, 0.
int solvcore_main(int argc, char** argv);
