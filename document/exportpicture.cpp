// The structure picture written by the document's structure view: the view draws, the document
// tells the user how the writing went.
#include "pelorindoc.h"

#include "structurepicturewriter.h"

#include "platform/ui/progress.h"
#include "platform/ui/view.h"
#include "resources/resourceids.h"

namespace {

CStructurePictureWriter* PictureWriterOf(const CPelorinDoc& doc)
{
    // The cast gives null both for a missing view and for a view that cannot write pictures, so
    // each caller tests the result first.
    return dynamic_cast<CStructurePictureWriter*>(doc.GetStructureView());
}

CString LoadedText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

BOOL CPelorinDoc::ExportVrml(const CString& path)
{
    CStructurePictureWriter* writer = PictureWriterOf(*this);
    return writer && writer->SaveVrml(path);
}

BOOL CPelorinDoc::ExportMetafile(const CString& path)
{
    CStructurePictureWriter* writer = PictureWriterOf(*this);
    if (!writer)
        return FALSE;
    // Begun only once a writer is known, so the early return above leaves no progress open.
    CurrentProgress().BeginProgress(-1);
    ShowStatusText(LoadedText(IDS_WRITING_METAFILE));
    const int result = writer->SaveMetafile(path);
    CurrentProgress().EndProgress(0, 0, -1);
    // The final text replaces the writing notice whether or not the file was written.
    ShowStatusText(LoadedText(result ? IDS_SUCCESS : IDS_METAFILE_FAILED));
    writer->Redraw();
    return result != 0;
}

BOOL CPelorinDoc::ExportBitmap(int kind, const CString& path)
{
    CStructurePictureWriter* writer = PictureWriterOf(*this);
    if (!writer)
        return FALSE;
    const int result = writer->SaveBitmap(kind, path);
    // The view is redrawn after a failed write too; the failure itself reaches the caller only
    // through the return value.
    writer->Redraw();
    return result != 0;
}
