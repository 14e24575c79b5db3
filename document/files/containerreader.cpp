/*
 * Builds a function that hands out a container's structures one per call. The open file and its
 * archive are shared by all copies of that function, so the position carries over from call to
 * call and the index argument is ignored. Once a head or a record fails, every later call returns
 * FALSE.
 */
#include "document/files/containerreader.h"

#include "document/files/documenthead.h"
#include "document/files/filekind.h"
#include "model/structure.h"

#include "platform/core/archive.h"
#include "platform/core/file.h"

#include <memory>

namespace {

constexpr UINT ContainerHeadBytes = 36;
constexpr UINT RecordHeadBytes = 12;

// The archive points to the file, so it is declared after it and therefore destroyed before it.
struct SequentialReader {
    CFile file;
    std::unique_ptr<CArchive> archive;
    bool failed = false;
};

}  // namespace

StructureReader ReadContainerInSequence(const char* container, bool containerHead)
{
    auto reader = std::make_shared<SequentialReader>();
    if (reader->file.Open(container, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
        reader->archive = std::make_unique<CArchive>(&reader->file, CArchive::load, 4096);
        BYTE head[ContainerHeadBytes];
        reader->failed = containerHead && reader->archive->Read(head, ContainerHeadBytes) != ContainerHeadBytes;
    } else {
        reader->failed = true;
    }
    return [reader](int, CStructure& structure) -> BOOL {
        if (reader->failed)
            return FALSE;
        BYTE head[RecordHeadBytes];
        // A damaged record leaves the archive anywhere: nothing after it can be found.
        reader->failed = true;
        if (reader->archive->Read(head, RecordHeadBytes) != RecordHeadBytes || !IsAcceptedDocumentHead(head))
            return FALSE;
        structure.LoadFromArchive(*reader->archive);
        // Reached only when the load returned normally; an exception leaves the flag set and so
        // ends the run.
        reader->failed = false;
        return TRUE;
    };
}
