#pragma once

#include <cstdio>
#include <ctime>
#include <string>

// How a message ends: a warning lets the run go on, an error stops it, a fatal error stops it
// asking the user to contact support.
enum class Severity { warning, error, fatal };

extern std::FILE* protocol_file;  // the open protocol, or null

// Local time for the protocol's header and trailer; tests substitute a fixed clock.
extern std::tm (*protocol_clock)();

// printf-style formatting into a string of any length.
std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));

// printf-style messages to the protocol and the message log. A warning returns, unless one of
// them cannot be written; stop and stop_fatal end the run.
void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void stop(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void stop_fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));

void open_protocol();
// Writes the trailer and closes the protocol; a protocol whose writes failed stops the run.
void finish_run();
// Stops the run when a write to the protocol failed.
void check_protocol();

// Closes the protocol without trailer and ends the process. The exit code is EXIT_FAILURE after an
// error stopped the run (the message log says why) or when a message could not be written to that
// log (a disk too full even for it); 0 otherwise, also after a stop or finish request. A harness
// that runs the engine many times in one process sets process_end to a function that unwinds to it
// instead.
[[noreturn]] void end_process();
extern void (*process_end)();
// The exit status end_process gives, and its start for a run of the engine.
int engine_exit_status();
void clear_exit_status();

// Name of the protocol the next open_protocol creates.
std::string protocol_name();

// Texts shared by the header and the tests.
extern const char* const contact_text;
// The build stamp of the header: the compiler's date and time; tests substitute a fixed one.
extern const char* build_date;
extern const char* build_time;
