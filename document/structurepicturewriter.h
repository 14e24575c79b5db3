// CStructurePictureWriter: the structure picture's writers as the document reaches them. The
// structure view, which lives above the document, implements them; the document finds them on its
// structure view, so that Save As can write the picture without knowing the view's class.
#pragma once

#include "platform/core/cstring.h"

class CStructurePictureWriter {
public:
    // The picture as a VRML 1.0 scene; the writer's result, 0 on failure.
    virtual int SaveVrml(const CString& path) = 0;
    // The picture as a placeable metafile; 1 on success.
    virtual int SaveMetafile(const CString& path) = 0;
    // The picture as a bitmap after the bitmap settings dialog; 0 when cancelled or failed.
    virtual int SaveBitmap(int kind, const CString& path) = 0;
    // Draws the whole picture anew at once.
    virtual void Redraw() = 0;

protected:
    ~CStructurePictureWriter() = default;
};
