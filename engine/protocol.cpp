/*
 * Formats the arguments straight into the protocol's stream, then runs check_protocol after each
 * write.
 */
#include "protocol.h"

#include "reporter.h"

#include <cstdarg>
#include <cstdio>

void protocol_printf(const char* format, ...)
{
    if (!protocol_file)
        return;
    std::va_list args;
    va_start(args, format);
    std::vfprintf(protocol_file, format, args);
    va_end(args);
    check_protocol();
}
