// The file types that File > Open offers: every structure format the program and the conversion
// library read, each with its extensions, after one entry that takes them all.
#pragma once

#include "platform/core/cstring.h"

// The open dialog's filter in the framework's "name|patterns|...||" form: "All structure files"
// first, then one entry per format, then "All Files". Each extension is offered in lower and upper
// case, since names on this system are compared with case.
CString StructureOpenFilter();
