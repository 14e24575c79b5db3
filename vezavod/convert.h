// The conversion library's interface for the program: the five functions libconvert.so exports
// (C linkage), the format codes they name files by, and the error codes they return. Paths are
// 8-bit strings; no memory crosses the boundary.
#pragma once

class CWnd;

// Format codes.
constexpr int FormatAutomatic = 0;
constexpr int FormatOldBinary = 1;  // "Vistrel 1.x"
constexpr int FormatZStructure = 2;  // a structure file of another program (recognised only)
constexpr int FormatZPicture = 3;  // a picture file of the same program (recognised only)
constexpr int FormatZText = 4;  // a text file of the same program (recognised only)
constexpr int FormatCrystin = 5;
constexpr int FormatFdat = 6;
constexpr int FormatShelx = 7;
constexpr int FormatSchakal = 9;
constexpr int FormatOrtep = 10;
constexpr int FormatCif = 11;
constexpr int FormatPdb = 12;
constexpr int FormatXyz = 13;
constexpr int FormatTypix = 14;
constexpr int FormatCrystmet = 15;
constexpr int FormatLpf = 16;
constexpr int FormatIdf = 17;
constexpr int FormatSybylMol = 18;
constexpr int FormatSybylMol2 = 19;
constexpr int FormatCssr = 20;
constexpr int FormatMdlMol = 21;
constexpr int FormatKPlot = 22;
constexpr int FormatContainer = 32;  // "Vistrel 2.x or Pelorin 1.x"
constexpr int FormatStructureRecord = 33;  // one structure record without a container head
constexpr int FormatEngineScript = 34;  // classified by the program only
constexpr int FormatEngineMolecule = 35;  // ".pmo"
constexpr int FormatEngineConfiguration = 36;  // ".cfg"

// Error codes.
constexpr int ConvertUnknown = -1;  // unknown format; a failed extract or count
constexpr int ConvertBadIndex = -3;
constexpr int ConvertCannotOpen = -16;
constexpr int ConvertInputNotSupported = -17;
constexpr int ConvertOutputNotSupported = -18;
constexpr int ConvertReadError = -20;
constexpr int ConvertWriteError = -21;
constexpr int ConvertSyntaxError = -22;
constexpr int ConvertNoStructure = -23;
constexpr int ConvertNoContainerSide = -24;
constexpr int ConvertBothContainers = -25;
constexpr int ConvertUserBreak = -32;

extern "C" {

// The format code of the file by its content, -1 for an unknown format or an executable,
// -16 when it cannot be opened.
int GetFileFormat(const char* path);
// Converts a foreign file into a structure container (toFormat 32; the destination must exist)
// or a container or structure record into a foreign file (fromFormat 32). Returns the number of
// structures or an error code; a failure of the conversion itself is also shown in a box.
int VezavodFile(int fromFormat, int toFormat, const char* source, const char* destination);
// Copies structure index of a container into the existing destination as one structure record:
// index, or -1.
int ExtractStructure(int index, const char* container, const char* destination);
// The count in a container's head; -1 when there is none.
int GetStructureCount(const char* container);
// Counts the structures of a file of that format without converting it; the running count is
// written into counter when it is given.
int GetStructureCountEx(const char* path, int format, CWnd* counter);
}
