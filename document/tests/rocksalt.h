// Rock salt (F m -3 m, a = 5.64 Å) as a document file: the document head and the structure's
// records, with its unit cell filled and connected, as a saved document holds it.
#pragma once

#include "document/files/documenthead.h"
#include "model/base/conf.h"
#include "model/structure.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "platform/core/memfile.h"

#include <cstring>
#include <string>
#include <vector>

namespace rocksalt {

inline void Define(CStructure& s, float cellRange)
{
    CArray<CParm> sites;
    CParm na;
    na.element = 11;
    na.charge = 1.0f;
    std::strcpy(na.label, "Na1");
    na.xyz[0] = na.xyz[1] = na.xyz[2] = 0.0f;
    sites.Add(na);
    CParm cl = na;
    cl.element = 17;
    cl.charge = -1.0f;
    std::strcpy(cl.label, "Cl1");
    cl.xyz[0] = cl.xyz[1] = cl.xyz[2] = 0.5f;
    sites.Add(cl);
    const float cell[6] = {5.64f, 5.64f, 5.64f, 90.0f, 90.0f, 90.0f};
    s.DefineStructure("F m -3 m", cell, sites);
    s.UpdateFromParameters();
    theConf.Build.AutoCell = 1;
    const float range[6] = {-0.01f, -0.01f, -0.01f, cellRange + 0.01f, cellRange + 0.01f, cellRange + 0.01f};
    s.FillStructure(1, range, 1);
    s.ConnectAtoms(0, nullptr, &s.bondTypes.bondTypes, -1, nullptr);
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
