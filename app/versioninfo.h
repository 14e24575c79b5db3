// The program's own version resource: product name, product version and copyright.
#pragma once

#include "platform/core/cstring.h"

// 1 with the three texts (a missing value gives an empty text); 0 when the program file, its
// version resource or the resource's translation cannot be found.
int GetVersionInfo(CString& productName, CString& productVersion, CString& copyright);
