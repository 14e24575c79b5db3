// Small structures and helpers the job-file tests share.
#pragma once

#include "model/structure.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace jobtest {

inline CParm Entry(int element, float charge, float x, float y, float z, float occupancy = 1.0f)
{
    CParm p;
    p.element = BYTE(element);
    p.charge = charge;
    p.xyz[0] = x, p.xyz[1] = y, p.xyz[2] = z;
    p.occupancy = occupancy;
    return p;
}

// A monoclinic structure in P 1 21/c 1 with the entries given.
inline void Define(CStructure& s, std::initializer_list<CParm> entries, const char* symbol = "P 1 21/c 1")
{
    CArray<CParm> list;
    for (const CParm& p : entries)
        list.Add(p);
    const float cell[6] = {7.23f, 8.06f, 9.34f, 90.0f, 104.5f, 90.0f};
    ASSERT_TRUE(s.DefineStructure(symbol, cell, list));
}

inline std::vector<std::string> Texts(const CStringArray& lines)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        out.emplace_back(lines[i].GetString());
    return out;
}

inline void Fill(CStringArray& lines, std::initializer_list<const char*> texts)
{
    lines.RemoveAll();
    for (const char* t : texts)
        lines.Add(t);
}

inline CDiff42Rigid Body(const char* name, int copies, std::initializer_list<tagDIFF42RIGIDATOM> atoms)
{
    CDiff42Rigid body;
    body.SetName(name);
    body.copies = SHORT(copies);
    for (const tagDIFF42RIGIDATOM& a : atoms)
        body.atoms.Add(a);
    return body;
}

inline tagDIFF42RIGIDATOM RigidAtom(int element, float x, float y, float z)
{
    tagDIFF42RIGIDATOM a;
    a.element = BYTE(element);
    a.x = x, a.y = y, a.z = z;
    return a;
}

// A second element (rubidium) on the position of site index, each with half of it, as a
// structure from a file with a mixed site holds them.
inline void AddMixedSite(CStructure& s, INT_PTR index)
{
    CParm rubidium = s.parms.sites[index];
    std::strncpy(rubidium.label, "Rb1", sizeof rubidium.label);
    rubidium.element = 37;
    rubidium.occupancy = s.parms.sites[index].occupancy = 0.5f;
    s.parms.sites.Add(rubidium);
    s.UpdateFromParameters();
}

using Strings = std::vector<std::string>;

inline void WriteFile(const char* path, const char* text)
{
    std::FILE* file = std::fopen(path, "w");
    ASSERT_NE(file, nullptr);
    std::fputs(text, file);
    std::fclose(file);
}

}  // namespace jobtest
