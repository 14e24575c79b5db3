// The program's own window messages. Modeless dialogs, views, documents and the run poller send
// or post them to the main window (a few to a view), which acts on the active document; without
// an active document a handler does nothing and returns 0.
#pragma once

#include "platform/ui/messages.h"

constexpr UINT WM_ROTATESTRUCTURE = WM_USER + 0x10;
constexpr UINT WM_SHIFTSTRUCTURE = WM_USER + 0x11;
constexpr UINT WM_SETVIEWDIRECTION = WM_USER + 0x12;
constexpr UINT WM_FILLSUPERCELL = WM_USER + 0x13;
constexpr UINT WM_ADDATOMS = WM_USER + 0x14;
constexpr UINT WM_FILLSPHERES = WM_USER + 0x15;
constexpr UINT WM_CONNECTATOMS = WM_USER + 0x16;
constexpr UINT WM_APPLYDISPLAYSETTINGS = WM_USER + 0x17;
constexpr UINT WM_APPLYDISTANGSETTINGS = WM_USER + 0x19;
constexpr UINT WM_MEASUREDLGNOTIFY = WM_USER + 0x1a;
constexpr UINT WM_OBJECTINFOCLOSED = WM_USER + 0x1c;
constexpr UINT WM_POLYHEDRAOPTIONS = WM_USER + 0x1d;
constexpr UINT WM_OPENSTRUCTURELIST = WM_USER + 0x1e;
constexpr UINT WM_RESETDIAGRAMRANGE = WM_USER + 0x20;
constexpr UINT WM_REDRAWDIAGRAM = WM_USER + 0x21;
constexpr UINT WM_LOADINTERMEDIATERESULT = WM_USER + 0x22;
constexpr UINT WM_LOADRUNRESULT = WM_USER + 0x23;
constexpr UINT WM_DOCUMENTCLOSING = WM_USER + 0x24;
constexpr UINT WM_CALCCOSTFUNCTION = WM_USER + 0x25;
constexpr UINT WM_RESUMEJOB = WM_USER + 0x26;
constexpr UINT WM_CALCRFACTOR = WM_USER + 0x27;
constexpr UINT WM_GETENGINEVERSION = WM_USER + 0x28;
constexpr UINT WM_SCHEDULEWIZARD = WM_USER + 0x29;
constexpr UINT WM_CALCCANDIDATERFACTOR = WM_USER + 0x2a;
constexpr UINT WM_JOBPROGRESS = WM_USER + 0x2b;
constexpr UINT WM_DOCUMENTNOTIFY = WM_USER + 0x2c;
constexpr UINT WM_STOPJOB = WM_USER + 0x2d;
// Posted by a worker to the diagram pane whose powder pattern it has calculated.
constexpr UINT WM_PATTERNCALCULATED = WM_USER + 0x2e;

// WM_DOCUMENTNOTIFY's wParam: a child frame of the document became active; the document was renamed.
constexpr WPARAM DOCUMENTNOTIFY_ACTIVATED = 2;
constexpr WPARAM DOCUMENTNOTIFY_RENAMED = 3;

// The request of WM_ADDATOMS: made with new by the sender, its arrays and text with new[]; the
// receiver deletes it, and with it what it holds.
struct AddAtomsRequest {
    AddAtomsRequest() = default;
    AddAtomsRequest(const AddAtomsRequest&) = delete;
    AddAtomsRequest& operator=(const AddAtomsRequest&) = delete;
    ~AddAtomsRequest()
    {
        for (int* list : indices)
            delete[] list;
        delete[] codeText;
    }

    int counts[3] = {};  // sites, symmetry operators, centring translations
    int* indices[3] = {};  // the chosen ones, null when a count is 0
    int range[6] = {};  // lattice translations xmin, xmax, ymin, ymax, zmin, zmax
    char* codeText = nullptr;  // atom codes to add as well, or null
};

// The request of WM_FILLSPHERES, on the sender's stack.
struct FillSpheresRequest {
    int centralCount = 0;
    int ligandCount = 0;
    const int* centralTypes = nullptr;
    const int* ligandTypes = nullptr;
    int cycles = 0;
    int brokenOff = 0;
};

// The values of WM_POLYHEDRAOPTIONS, on the sender's stack, in the order the message carries them.
struct PolyhedraOptionsRequest {
    LONG showBonds = 0;  // bonds inside polyhedra
    LONG darkenBackFaces = 0;
    float ligandFactor = 0;  // how much smaller the ligand atoms are drawn
};
