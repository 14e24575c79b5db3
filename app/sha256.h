// SHA-256 (FIPS 180-4), with which the online update checks the update program it is about to
// install against the digest the version file names.
#pragma once

#include <cstddef>
#include <string>

// The digest of the bytes as 64 lower-case hexadecimal digits.
std::string Sha256Hex(const void* data, size_t size);
// The digest of the file's contents; empty when the file cannot be read.
std::string Sha256HexOfFile(const char* path);
