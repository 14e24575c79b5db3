// Recognising a structure file's format from its content, and the line tests that the
// recognition and the cutting of text sources into structures share.
#pragma once

#include <string>

// The format code of the file (1..36), -1 for an unknown format or an executable, -16 when the
// file cannot be opened. Reads the file's first 4 MiB at most, whatever its size.
int RecognizeFileFormat(const char* path);

// Whether the path names something other than a file: a folder, a device or a pipe, whose reading
// would fail, block or never end. False for a missing path.
bool IsOtherThanFile(const char* path);

// A line that reads as the integer 0 (leading blanks allowed, a number must be there).
bool ReadsAsZero(const char* text);
// A line of at least 2 characters: '#' and then 'A'..'Z' or '0'..'9'.
bool IsFdatMarker(const std::string& line);
// '?' and then a digit.
bool IsCrystmetMarker(const std::string& line);
// Trimmed, a word beginning "sentry" in any case and an unsigned number.
bool IsLpfMarker(const std::string& line);
// Begins with "data_" in any case after any blanks.
bool IsCifBlockLine(const std::string& line);
