// Structures ready for the building operations: a space group, a cell, sites with their atom
// types and bond types, and the reserved markers of an empty picture. Also a progress service
// whose clock always makes a step due, with the user break switched by the test.
#pragma once

#include "model/structure.h"

#include "platform/os/system.h"
#include "platform/ui/progress.h"

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

inline CParm BuildSite(int element, float charge, float x, float y, float z)
{
    CParm site;
    site.element = BYTE(element);
    site.charge = charge;
    std::strcpy(site.label, "X");
    site.xyz[0] = x, site.xyz[1] = y, site.xyz[2] = z;
    return site;
}

inline CParm CarbonSite(const char* label, float x, float y, float z)
{
    CParm site;
    site.element = 6;
    std::strcpy(site.label, label);
    site.xyz[0] = x, site.xyz[1] = y, site.xyz[2] = z;
    return site;
}

inline void PrepareStructure(CStructure& s, int groupCode, float a, float b, float c, float beta,
                             std::initializer_list<CParm> sites)
{
    s.symmetry.SetCode(groupCode);
    s.cell.SetParameters(a, b, c, 90.0f, beta, 90.0f);
    s.cell.ComputeMetrics();
    s.cellValid = 1;
    for (const CParm& site : sites)
        s.parms.sites.Add(site);
    s.atomSites.Generate(&s.parms, &s.symmetry);
    s.atomTypes.Build(&s.parms, s.atomDesigns);
    s.bondTypes.Build(s.atomTypes, s.bondDesigns);
    s.DestroyPicture();
}

// Only the pair of types t1, t2 is bonded, within min..max.
inline void OnlyBond(CStructure& s, int t1, int t2, float min, float max)
{
    for (INT_PTR i = 0; i < s.bondTypes.bondTypes.GetSize(); ++i) {
        CBondType& bondType = s.bondTypes.bondTypes[i];
        bondType.enabled = bondType.Joins(t1, t2) ? 1 : 0;
        bondType.minDistance = min;
        bondType.maxDistance = max;
    }
}

inline SymmetryCode MakeCode(int parm, int tx = 0, int ty = 0, int tz = 0, int op = 0, int centring = 0)
{
    SymmetryCode code;
    code.parmIndex = parm;
    code.translation[0] = static_cast<signed char>(tx);
    code.translation[1] = static_cast<signed char>(ty);
    code.translation[2] = static_cast<signed char>(tz);
    code.SetOperation(op, centring);
    return code;
}

// The index of the atom of the code, added when it is not there yet.
inline int PlaceAtom(CStructure& s, const SymmetryCode& code)
{
    CAtom atom;
    s.InitAtomFromCode(atom, code);
    int index = -1;
    s.atoms.AddAtom(atom, &index);
    return index;
}

class ScriptedProgress {
public:
    ScriptedProgress()
    {
        m_previousClock = SetTickSource([this] { return m_ticks += 1000; });
        m_service.SetBreakKeyTest([this] { return ++steps > breakAfter; });
        SetCurrentProgress(&m_service);
        m_service.BeginProgress(-1);
    }
    ~ScriptedProgress()
    {
        SetCurrentProgress(nullptr);
        SetTickSource(m_previousClock);
    }

    int breakAfter = 1 << 30;  // steps before the user breaks
    int steps = 0;

private:
    CProgressService m_service;
    TickSource m_previousClock;
    DWORD m_ticks = 0;
};

// The selection as (kind, index) pairs in list order.
inline std::vector<std::pair<LONG, LONG>> SelectionPairs(const CStructure& s)
{
    std::vector<std::pair<LONG, LONG>> out;
    POSITION pos = s.selection.GetHeadPosition();
    while (pos != nullptr) {
        const CObjectInfo* entry = s.selection.GetNext(pos);
        out.emplace_back(entry->kind, entry->index);
    }
    return out;
}
