// The program's version resource: one translation (language and code page) and its named texts
// (product name, product version, copyright, ...). The program's resources install it at
// start-up, tests install their own; VerQueryValue reads it by the framework's block paths.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"

#include <span>
#include <string>

struct VersionString {
    const char* name;
    const char* value;
};

struct VersionResource {
    WORD language;
    WORD codePage;
    std::span<const VersionString> strings;
};

// Replaces the installed resource (the entries are kept by reference); null removes it.
void InstallVersionResource(const VersionResource* resource);
// Null when none is installed.
const VersionResource* FindVersionResource();

// A value of the resource by its path: "\VarFileInfo\Translation" gives the translation as 4
// bytes (language, then code page, little-endian), "\StringFileInfo\<language><code page>\<name>"
// (eight hex digits) a text. The value's bytes are
// returned as they are, so a translation may hold zero bytes. FALSE when the resource or the value is missing.
BOOL VerQueryValue(const VersionResource& resource, const CString& subBlock, std::string& value);
