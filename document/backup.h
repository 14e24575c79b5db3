// CBackup: one undo or redo step of a document, the structure as it was before a change. Steps
// of picture-only changes (undo action codes 1..30 and 32..34) keep a copy of the display data,
// the coordinate system and the legend; every other step keeps the whole structure in its undo
// form. Both kinds keep the selection and the building state.
#pragma once

#include "model/structure.h"

#include <vector>

// Undo action codes that open and close a group of changes recorded as one step: a
// structure-solution run with all the results it writes.
constexpr int UndoStartStructureSolution = 145;
constexpr int UndoEndGroup = 146;

class CBackup : public CObject {
public:
    // Takes the snapshot of the structure; modified is the document's modified flag now.
    CBackup(int code, CStructure* structure, BOOL modified);
    ~CBackup() override;
    CBackup(const CBackup&) = delete;
    CBackup& operator=(const CBackup&) = delete;

    // Writes the snapshot back into the structure; TRUE on success.
    BOOL Restore(CStructure* structure);

    // Codes 1..30 and 32..34 change the picture only.
    static bool IsDisplayOnly(int code);
    // The text that names the code's step in the Undo and Redo items ("Center && Adjust", which
    // a menu shows with one "&"); "Not possible" for a code without a text of its own.
    static CString LoadActionText(int code);

    int m_code;
    CStructure* m_structure;  // not owned
    CString m_actionText;
    int m_displayOnly;
    int m_modified;
    std::vector<BYTE> m_snapshot;  // empty for a picture-only step
    CLegend m_legend;
    CCoordSystem m_coordSystem;
    CDisplayData m_displayData;
    // Which atom types the legend leaves out, which a picture-only step changes too.
    std::vector<LONG> m_legendExclusions;
    CTypedPtrList<CPtrList, CObjectInfo*> m_selection{10};
    BuildSettings m_build;
    // What the structure keeps beside its automatic-build settings.
    int m_orientationRequest = 0;
    int m_bestOrientation = 0;

private:
    // Everything of the building state but the fill-area depth range.
    static void CopyBuildSettings(const BuildSettings& from, BuildSettings& to);
};
