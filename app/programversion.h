// The version of the running program and the version file on the maker's update server: reading
// both, and which is newer.
#pragma once

#include "model/base/programversiontext.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

#include <functional>

struct ProgramVersion {
    CString product;  // the product word
    UINT major = 0;
    UINT minor = 0;
    CString suffix;  // a blank when the version has none
    CString changes;  // the version file's change lines, each followed by "\n"
    // The SHA-256 of the update program that goes with the version, in 64 lower-case hexadecimal
    // digits; empty when the version file names none.
    CString updateDigest;
};

// The product word, major, minor and suffix of a version text ("Pelorin Version 1.8a").
ProgramVersion ParseVersionText(const CString& text);

// Reads a version file line by line through readLine (FALSE at the end): product word, major,
// minor, suffix, the number of change lines and the change lines, then a line "SHA256 <digest>"
// that names the update program's digest (another line names none). Reading stops at a missing
// line, a product word other than the running one's (compared without case) or a field that is
// no number; what was not read stays 0 or empty.
ProgramVersion ReadVersionFile(const CString& runningProduct, const std::function<BOOL(CString&)>& readLine);

// Whether the server's version is newer than the running one: a greater major, an equal major
// and a greater minor, or both equal and the running suffix below the server's without case.
bool IsNewerVersion(const ProgramVersion& running, const ProgramVersion& server);
