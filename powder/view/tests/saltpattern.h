// The bundled example as the diagram's tests and its on-screen check use it: the known structure
// of the salt with the peaks the engine computed from it.
#pragma once

#include "powder/tests/powderfixture.h"

#include "model/structure.h"
#include "powder/powder.h"

#include <fstream>
#include <string>

namespace diagramtest {

inline CParm SaltAtom(int element, float x, float y, float z)
{
    CParm p = powdertest::Atom(element, x, y, z);
    p.charge = 0;
    p.displacementKind = 5;
    p.isoDisplacement = 1.3f;
    return p;
}

// The example's known structure, without data; a chlorine moved along a by the shift
// (fractional) makes the calculated pattern differ from the observed.
inline void DefineSalt(CStructure& s, float chlorineShift = 0)
{
    powdertest::Define(
        s, "P 1 21/c 1", {7.23f, 8.06f, 9.34f, 90, 104.5f, 90},
        {SaltAtom(50, 0, 0, 0), SaltAtom(19, 0.5f, 0, 0.5f), SaltAtom(17, 0.2135f + chlorineShift, 0.3382f, 0.1207f),
         SaltAtom(8, 0.6241f, 0.1847f, 0.3126f), SaltAtom(8, 0.1532f, 0.0718f, 0.3865f)},
        5, 60);
}

// The example's known structure with its observed peaks (2Theta 5 to 60 degrees).
inline void BuildSalt(CStructure& s, float chlorineShift = 0,
                      const std::string& peakFile = PELORIN_SOURCE_DIR "/examples/salt/salt.dif")
{
    DefineSalt(s, chlorineShift);
    CStringArray lines;
    std::ifstream file(peakFile);
    for (std::string line; std::getline(file, line);)
        lines.Add(CString(line.c_str()));
    CPowder& p = s.powder;
    p.LoadDiffractionData(lines, -1, &s.cell, &s.symmetry, p.lambda1, FALSE, 0, 0);
    p.twoThetaMin = 5;
    p.twoThetaMax = 60;
    s.powderRecalculation = 1;
}

}  // namespace diagramtest
