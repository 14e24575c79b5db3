// The system's print spooler: a finished PDF goes to a printer through lp (cups-client), run with
// an argument vector ("lp", "-d", printer, "-t", title, "--", file), never through a shell, and
// waited for. A printer name is taken only as the spooler names printers: 1 to 127 printable
// characters without blanks, '/', '\', '#', quotes, and not starting with '-', so that no name
// can reach lp as an option.
#pragma once

#include "platform/core/cstring.h"

BOOL IsValidPrinterName(const CString& name);

// Hands the file to the printer as a job with the title. FALSE, with lp's reason (or why it could
// not run) in error, when the job was not accepted; the file is left to the caller.
BOOL SpoolToPrinter(const CString& printer, const CString& file, const CString& title, CString& error);
