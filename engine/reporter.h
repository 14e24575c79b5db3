#pragma once

#include <cstdio>
#include <ctime>
#include <string>

// Severities of report_message.
constexpr int severity_warning = 0;
constexpr int severity_error = 1;
constexpr int severity_fatal = 2;

extern std::string message_text;  // the text report_message writes
extern std::FILE* protocol_file;   // the open protocol, or null

// Local time for the protocol's header and trailer; tests substitute a fixed clock.
extern std::tm (*protocol_clock)();

// printf-style formatting into a string of any length.
std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes message_text to the protocol and the message log; returns only for warnings.
void report_message(int severity);
// Formats message_text and reports it.
void report(int severity, const char* format, ...) __attribute__((format(printf, 2, 3)));

void open_protocol();
void finish_run();

// Closes the protocol without trailer and ends the process; the caller learns of failures from
// the message log, so the exit code is always 0.
[[noreturn]] void end_process();

// Name of the protocol the next open_protocol creates.
std::string protocol_name();

// Texts shared by the header and the tests.
extern const char* const contact_text;
// The build stamp of the header: the compiler's date and time; tests substitute a fixed one.
extern const char* build_date;
extern const char* build_time;
