#include "reporter.h"

#include "jobstate.h"
#include "outputfile.h"

#include <cstdarg>
#include <cstdlib>
#include <vector>

std::FILE* protocol_file = nullptr;

namespace {

// A protocol that could not be written is not created again: that would empty it.
bool protocol_lost = false;
// Set once a message could not be written to the message log, where the program looks for it: the
// exit status then tells of the failure instead.
bool message_lost = false;
// Set once a message stopped the run, so that a caller that knows nothing of the message log (a
// script, a shell) sees the failure too.
bool stopped_on_error = false;

std::tm local_clock()
{
    std::time_t now = std::time(nullptr);
    std::tm result{};
    localtime_r(&now, &result);
    return result;
}

const std::string stars(77, '*');

std::string vformat(const char* format, std::va_list args)
{
    std::va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0)
        return {};
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// day.month.year, hour:minute:second with two-digit fields.
std::string date_and_time(const std::tm& t)
{
    return format_text("%02d.%02d.%d, %02d:%02d:%02d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_hour, t.tm_min,
                       t.tm_sec);
}

// Creates the protocol and writes its header; false when the file cannot be created.
bool create_protocol()
{
    std::string name = protocol_name();
    protocol_file = std::fopen(name.c_str(), "w");
    if (!protocol_file)
        return false;
    std::fprintf(protocol_file, "%s\n\n", stars.c_str());
    std::fprintf(protocol_file, "%s ", "PELORIN Kernel");
    std::fprintf(protocol_file, "Version %1d.%1d%c %s (Build %d, created %s, %s h)\n\n", version_major, version_minor,
                 version_letter, "", version_build, build_date, build_time);
    std::fprintf(protocol_file, "%s\n\n", contact_text);
    std::fprintf(protocol_file, "%s\n\n", stars.c_str());
    std::fprintf(protocol_file, "Calculation started %s\n\n", date_and_time(protocol_clock()).c_str());
    return true;
}

void write_both(std::FILE* log, const char* text)
{
    if (protocol_file)
        std::fputs(text, protocol_file);
    if (log)
        std::fputs(text, log);
}

// Writes the message to the protocol and the message log; true when the run must stop.
bool write_message(Severity severity, const std::string& message)
{
    std::string log_name = job_name + ".err";
    std::FILE* log = std::fopen(log_name.c_str(), "a");
    bool protocol_failed = !protocol_file && (protocol_lost || !create_protocol());
    std::string heading = severity == Severity::warning ? "\n!!! Warning: " : "\n!!! ERROR: ";

    write_both(log, heading.c_str());
    write_both(log, (message + "\n\n").c_str());
    if (severity == Severity::fatal) {
        write_both(log, "Please contact:\n\n");
        write_both(log, (std::string(contact_text) + "\n").c_str());
    }
    // Without both files the run cannot report properly: it stops, rather than report the failure
    // through this same function again.
    bool log_written = log && std::fflush(log) == 0;
    bool stops = severity != Severity::warning || !log_written || protocol_failed;
    if (stops)
        write_both(log, "Kernel calculation stopped.\n");
    log_written = log && close_checked(log) && log_written;

    // What did not reach its file goes to standard error.
    std::string failure;
    if (!log)
        failure = format_text("Could not open file '%s' for writing.\n", log_name.c_str());
    else if (!log_written)
        failure = write_failure_text(log_name);
    else if (protocol_failed && protocol_lost)
        failure = write_failure_text(protocol_name());
    else if (protocol_failed)
        failure = format_text("Could not open file '%s' for writing.\n", protocol_name().c_str());
    if (!failure.empty())
        std::fprintf(stderr, "%s%s\n\n%s", heading.c_str(), message.c_str(), failure.c_str());
    message_lost = message_lost || !log_written;
    stopped_on_error = stopped_on_error || stops;
    return stops || !log_written;
}

// Closes the protocol; false when any of its writes failed.
bool close_protocol()
{
    const bool written = close_checked(protocol_file);
    protocol_file = nullptr;
    return written;
}

[[noreturn]] void report_lost_protocol()
{
    protocol_lost = true;
    report_write_failure(protocol_name());
}

void exit_process()
{
    std::exit(engine_exit_status());
}

}  // namespace

std::tm (*protocol_clock)() = local_clock;
void (*process_end)() = exit_process;

const char* const contact_text =
    "Ostrand Scientific Software\n"
    "E-mail: support@ostrand.example\n"
    "Internet: https://www.ostrand.example/pelorin\n"
    "Fax: +49 000 0000000";
const char* build_date = __DATE__;
const char* build_time = __TIME__;

std::string format_text(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::string result = vformat(format, args);
    va_end(args);
    return result;
}

std::string protocol_name()
{
    if (include_seed > 0)
        return format_text("%s%d.pro", job_name.c_str(), run_number());
    return job_name + ".pro";
}

void warn(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::string message = vformat(format, args);
    va_end(args);
    if (write_message(Severity::warning, message))
        end_process();
}

void stop(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::string message = vformat(format, args);
    va_end(args);
    write_message(Severity::error, message);
    end_process();
}

void stop_fatal(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::string message = vformat(format, args);
    va_end(args);
    write_message(Severity::fatal, message);
    end_process();
}

void open_protocol()
{
    finish_run();
    protocol_lost = false;
    if (!create_protocol())
        stop("Could not open file '%s' for writing.\n", protocol_name().c_str());
}

void finish_run()
{
    // A failure of the last restart point is told before the run ends.
    settle_background_commit();
    if (!protocol_file)
        return;
    std::fprintf(protocol_file, "\n%s\n\n", stars.c_str());
    std::fprintf(protocol_file, "Calculation finished %s\n", date_and_time(protocol_clock()).c_str());
    std::fprintf(protocol_file, "\n%s\n", stars.c_str());
    if (!close_protocol())
        report_lost_protocol();
}

void check_protocol()
{
    if (protocol_file && std::ferror(protocol_file)) {
        close_protocol();
        report_lost_protocol();
    }
}

void end_process()
{
    // The last message went to the protocol too; the log has it when the protocol lost it.
    if (protocol_file && !close_protocol())
        std::fputs(write_failure_text(protocol_name()).c_str(), stderr);
    process_end();
    std::exit(engine_exit_status());
}

void clear_exit_status()
{
    message_lost = false;
    stopped_on_error = false;
}

int engine_exit_status()
{
    return message_lost || stopped_on_error ? EXIT_FAILURE : EXIT_SUCCESS;
}
