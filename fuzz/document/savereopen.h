// A document through save and reopen, for the targets that keep what they read: saved, opened
// again and saved once more, it must open and give the same bytes with the same results, molecules
// and sites; anything else stops the fuzzer.
#pragma once

#include "document/pelorindoc.h"
#include "model/structure.h"

#include "platform/core/archive.h"
#include "platform/core/exceptions.h"
#include "platform/core/memfile.h"

#include <cstdlib>
#include <vector>

inline std::vector<BYTE> SavedDocument(CPelorinDoc& doc)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        doc.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(size_t(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

// Raises the archive's exceptions of bytes that do not open.
inline void OpenDocument(CPelorinDoc& doc, std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    doc.Serialize(ar);
}

inline void RequireSameAfterReopen(CPelorinDoc& doc)
{
    const std::vector<BYTE> first = SavedDocument(doc);
    CPelorinDoc reopened;
    try {
        OpenDocument(reopened, first);
    } catch (const CException&) {
        std::abort();
    }
    const CStructure& was = doc.m_structure;
    const CStructure& is = reopened.m_structure;
    if (is.diff42.results.GetSize() != was.diff42.results.GetSize() ||
        is.diff42.rigidBodies.GetSize() != was.diff42.rigidBodies.GetSize() ||
        is.parms.sites.GetSize() != was.parms.sites.GetSize() || SavedDocument(reopened) != first)
        std::abort();
}
