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
// SHELX: "CELL" in any case and a first number other than 0; "SFAC" in any case.
bool IsShelxCell(const std::string& line);
bool IsShelxSfac(const std::string& line);
// MOL2: holds "@<TRIPOS>" in any case.
bool IsTriposLine(const std::string& line);
// kplot: a word, then a number in brackets before the first ')', with "ATOM" in any case on the line.
bool IsKplotAtom(std::string line);
// The engine's molecule file: an element symbol, the charge and x, y, z (of the line's first 254
// characters).
bool IsEngineMoleculeAtom(const std::string& line);
