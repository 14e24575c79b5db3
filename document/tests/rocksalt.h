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
