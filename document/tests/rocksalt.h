// Rock salt (F m -3 m, a = 5.64 Å) as a document file: the document head and the structure's
// records, with its unit cell filled and connected, as a saved document holds it.
#pragma once

#include "document/files/documenthead.h"
#include "model/base/conf.h"
#include "model/structure.h"
#include "model/tests/rocksalt.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "platform/core/memfile.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace rocksalt {

inline void Define(CStructure& s, float cellRange)
{
    DefineRockSalt(s);
    s.UpdateFromParameters();
    theConf.Build.AutoCell = 1;
    const float range[6] = {-0.01f, -0.01f, -0.01f, cellRange + 0.01f, cellRange + 0.01f, cellRange + 0.01f};
    s.FillStructure(1, range, 1);
    s.ConnectAtoms(0, nullptr, &s.bondTypes.bondTypes, -1, nullptr);
}

// Rock salt described in P 1 with a cell edge of a: the four sodium and the four chlorine
// positions of the cell. FALSE when the structure could not be defined.
inline bool DefineInP1(CStructure& s, float a)
{
    static const float corners[4][3] = {{0, 0, 0}, {0, 0.5f, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0.5f, 0}};
    CArray<CParm> sites;
    for (int k = 0; k < 8; ++k) {
        CParm site;
        const bool sodium = k < 4;
        site.element = BYTE(sodium ? 11 : 17);
        site.charge = sodium ? 1.0f : -1.0f;
        std::snprintf(site.label, sizeof site.label, "%s%d", sodium ? "Na" : "Cl", k % 4 + 1);
        for (int axis = 0; axis < 3; ++axis)
            site.xyz[axis] = sodium ? corners[k][axis] : std::fmod(corners[k % 4][axis] + 0.5f, 1.0f);
        sites.Add(site);
    }
    const float cell[6] = {a, a, a, 90.0f, 90.0f, 90.0f};
    return s.DefineStructure("P 1", cell, sites) != FALSE;
}

// The structure's record stream alone.
inline std::vector<BYTE> Records(CStructure& s)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        s.StoreToArchive(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(size_t(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

// Writes a document file of the structure: the head, then its records.
inline void WriteStructureDocument(const std::string& path, CStructure& s)
{
    CFile file;
    file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    WriteDocumentHead(ar);
    s.StoreToArchive(ar);
    ar.Close();
    file.Close();
}

// Writes the document file of rock salt filled over cells x cells x cells unit cells.
inline void WriteDocument(const std::string& path, float cells = 1.0f)
{
    CStructure s;
    Define(s, cells);
    WriteStructureDocument(path, s);
}

}  // namespace rocksalt
