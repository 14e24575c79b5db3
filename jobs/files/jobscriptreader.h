// A job script read back into a structure and its job data, with the lines of the files it
// names (configuration, experimental data, potential parameters, space group) and the folder of
// its molecule files.
#pragma once

#include "platform/core/array.h"

class CStructure;

// Result bits of ReadJobScript. All but the last two stop the reading.
constexpr int ScriptError = 0x002;
constexpr int ScriptConfigurationError = 0x004;
constexpr int ScriptPatternError = 0x008;
constexpr int ScriptPotentialError = 0x010;
constexpr int ScriptSpaceGroupError = 0x020;
constexpr int ScriptMoleculeError = 0x040;  // reported by the document, never set here
constexpr int ScriptReflectionError = 0x080;
constexpr int ScriptRedundantReflections = 0x100;
constexpr int ScriptZeroIntensities = 0x200;
constexpr int ScriptStoppingBits = ScriptError | ScriptConfigurationError | ScriptPatternError | ScriptPotentialError |
                                   ScriptSpaceGroupError | ScriptReflectionError;

// Fills the structure from the script's commands (an empty array for a file that was not
// found), stopping at the first line that sets a stopping bit; the pattern's window, the space
// group, the atoms and the rigid bodies' atoms are completed afterwards either way. Returns the
// bits of the problems met.
int ReadJobScript(CStructure& structure, const CStringArray& script, const CStringArray& configuration,
                  const CStringArray& data, const CStringArray& potential, const CStringArray& spaceGroup,
                  const char* moleculeFolder);
