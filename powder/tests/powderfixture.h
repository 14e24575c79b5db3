// Small structures and services the powder tests share.
#pragma once

#include "model/base/symmetry.h"
#include "model/structure.h"

#include "orvix/orvix.h"

#include "platform/os/system.h"
#include "platform/ui/progress.h"

#include <cstring>
#include <initializer_list>

namespace powdertest {

constexpr float CuKa1 = 1.540598f;

inline CParm Atom(int element, float x, float y, float z, const char* label = "X1")
{
    CParm p;
    p.element = BYTE(element);
    std::strncpy(p.label, label, sizeof p.label - 1);
    p.xyz[0] = x, p.xyz[1] = y, p.xyz[2] = z;
    p.occupancy = 1.0f;
    return p;
}

// The symmetry of the space group written as symbol.
inline void UseGroup(CSymmetry& symmetry, const char* symbol)
{
    symmetry.SetCode(OrvixCodeFromSymbol(symbol, 0));
}

// The structure with a plain X-ray stick pattern set up for Cu K-alpha1 over the window.
inline void Define(CStructure& s, const char* symbol, std::initializer_list<float> cell,
                   std::initializer_list<CParm> atoms, float twoThetaMin = 5, float twoThetaMax = 60)
{
    CArray<CParm> list;
    for (const CParm& p : atoms)
        list.Add(p);
    float values[6];
    std::copy(cell.begin(), cell.end(), values);
    s.DefineStructure(symbol, values, list);
    CPowder& p = s.powder;
    p.lambda1 = CuKa1;
    p.radiationCode = 0;
    p.twoThetaMin = twoThetaMin;
    p.twoThetaMax = twoThetaMax;
    p.fwhm = 0.1f;
}

// A progress service whose clock runs a second per call and whose user presses Ctrl+Break.
class BreakingProgress {
public:
    BreakingProgress()
    {
        m_previousClock = SetTickSource([this] { return m_ticks += 1000; });
        m_service.SetBreakKeyTest([] { return true; });
        SetCurrentProgress(&m_service);
    }
    ~BreakingProgress()
    {
        SetCurrentProgress(nullptr);
        SetTickSource(m_previousClock);
    }

private:
    CProgressService m_service;
    DWORD m_ticks = 0;
    TickSource m_previousClock;
};

}  // namespace powdertest
