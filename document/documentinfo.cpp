/*
 * Loads a document's structure from an archive and fills its info, returning 0 when the head is
 * refused.
 */
#include "document/files/docinfo.h"
#include "document/files/documenthead.h"
#include "pelorindoc.h"

int CPelorinDoc::ReadDocumentInfo(CArchive& ar, CDocInfo& info)
{
    if (!ReadDocumentHead(ar))
        return 0;
    m_structure.LoadFromArchive(ar);
    info.FillFromStructure(m_structure, m_origin.sourcePath, m_origin.structureIndex);
    return 1;
}
