/*
 * Changes what the picture shows: turning and shifting the view, moving and copying drawn objects,
 * and adding atoms in an area, from parameters or in coordination spheres. The commands fill a
 * DocumentCommand with an undo code and an operation, some also with a dialog, a store step and
 * message texts, and hand it to RunCommand. The callbacks capture locals and parameters by
 * reference, so they must not be called after the function that built them has returned. Commands
 * that alter the view write its new state to the status text as the last step of their operation.
 */
#include "pelorindoc.h"

#include "documentcommand.h"

#include "editing/fillrangedlg.h"
#include "model/base/conf.h"
#include "model/base/matrix.h"
#include "model/base/programmessages.h"
#include "platform/ui/stringtable.h"
#include "resources/resourceids.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT IDS_VIEW_ANGLES = 343;  // "Current angles of rotation are (deg): ..."
constexpr UINT IDS_VIEW_SHIFT = 344;
constexpr UINT IDS_VIEW_ENLARGEMENT = 345;
constexpr UINT IDS_VIEW_DISTANCE = 346;
constexpr UINT IDS_FILLING_AREA = 317;
constexpr UINT IDS_ADDING_ATOMS = 319;

constexpr int UndoRotate = 11;
constexpr int UndoShift = 12;
constexpr int UndoView = 16;
constexpr int UndoFillArea = 56;
constexpr int UndoShiftObjects = 88;
constexpr int UndoDuplicateObjects = 89;
// A shift component that leaves its direction alone.
constexpr float NoShift = -999.0f;
constexpr int UndoAddAtoms = 57;
constexpr int UndoFillSpheres = 60;

// SetViewDirection treats these three modes specially and passes 0 to 5 on with a flag.
// ViewNormalToPlane is also its upper bound, so a mode added above it would be refused there.
constexpr int ViewAlongDirection = 6;
constexpr int ViewAlongSelectedAtoms = 7;
constexpr int ViewNormalToPlane = 8;
constexpr float HklTolerance = 0.01f;

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// Moves x and y only. The sentinel is compared exactly and before the division, so NoShift must be
// passed unscaled: a shift of {-999, 10} with divisor 2 leaves x alone and adds 5 to y. The
// divisor must not be zero.
void MoveBy(float* position, const float* shift, float divisor)
{
    for (int i = 0; i < 2; ++i)
        if (shift[i] != NoShift)
            position[i] += shift[i] / divisor;
}

// The comparison has no tolerance: 2.0 passes, 1.99 does not, so nearly whole values must be
// rounded beforehand. A NaN is unequal to itself and gives false.
bool IsIntegral(const float* v)
{
    for (int i = 0; i < 3; ++i)
        if (std::nearbyint(v[i]) != v[i])
            return false;
    return true;
}

}  // namespace

// An unknown kind leaves the text as the caller passed it. The loaded strings serve as format
// strings, so their placeholders must match the number and type of the floats given here.
void CPelorinDoc::FormatViewState(CString& text, int kind) const
{
    const CDisplayData& display = m_structure.displayData;
    switch (kind) {
    case 0: {
        float angles[3];
        MatToEulerAngles(display.orientation, angles);
        text.Format(LoadText(IDS_VIEW_ANGLES), angles[0], angles[1], angles[2]);
        float hkl[3];
        if (m_structure.cellValid) {
            // The call fills hkl and so has to come before the values are tested or printed.
            // Indices 1, 0, 0 appear without decimals when the call succeeds and all three are
            // whole; otherwise they are shown with two decimals, as in 1.50, 0.00, 0.25.
            const BOOL integral = m_structure.GetOrientationAngles(HklTolerance, hkl) && IsIntegral(hkl);
            CString suffix;
            suffix.Format(integral ? " (hkl = %.f, %.f, %.f)" : " (hkl = %5.2f,%5.2f,%5.2f)", hkl[0], hkl[1], hkl[2]);
            text += suffix;
        }
        break;
    }
    case 1:
        text.Format(LoadText(IDS_VIEW_SHIFT), display.shift[0], display.shift[1]);
        break;
    case 2:
        text.Format(LoadText(IDS_VIEW_ENLARGEMENT), display.enlargement);
        break;
    case 3:
        text.Format(LoadText(IDS_VIEW_DISTANCE), display.cameraDistance);
        break;
    default:
        break;
    }
}

void CPelorinDoc::ShowViewState(int kind) const
{
    CString text;
    FormatViewState(text, kind);
    ShowStatusText(text);
}

int CPelorinDoc::RotateStructure(const float* angles)
{
    DocumentCommand command;
    command.undoCode = UndoRotate;
    command.operation = [&](CommandResult&) {
        m_structure.RotateAndUpdate(7, angles);
        // Shown after the rotation, because the text is computed from the orientation stored in
        // the structure.
        ShowViewState(0);
        return 1;
    };
    return RunCommand(command);
}

// Both components are added as they are. NoShift has no special meaning here, unlike in
// ShiftObjects, so the caller must pass 0 for a direction that stays.
int CPelorinDoc::ShiftStructure(const float* shift)
{
    DocumentCommand command;
    command.undoCode = UndoShift;
    command.operation = [&](CommandResult&) {
        m_structure.displayData.shift[0] += shift[0];
        m_structure.displayData.shift[1] += shift[1];
        ShowViewState(1);
        return 1;
    };
    return RunCommand(command);
}

// Handles atom and bond labels, user texts, the legend and the coordinate system; entries of other
// kinds, or labels and texts with an index outside their array, are skipped. The operation reports
// 1 even if nothing moved.
void CPelorinDoc::ShiftObjects(const CTypedPtrList<CPtrList, CObjectInfo*>& list, const float* shift)
{
    DocumentCommand command;
    command.undoCode = UndoShiftObjects;
    command.operation = [&](CommandResult&) {
        CStructure& s = m_structure;
        POSITION pos = list.GetHeadPosition();
        while (pos) {
            const CObjectInfo& entry = *list.GetNext(pos);
            CLabels* labels = entry.kind == ObjectAtomLabel   ? &s.atomLabels
                              : entry.kind == ObjectBondLabel ? &s.bondLabels
                                                              : nullptr;
            if (labels && entry.index >= 0 && entry.index < labels->labels.GetSize()) {
                // Label offsets are kept without the enlargement, so a shift of 10 at enlargement
                // 2 adds 5. Texts and overlays take the shift undivided.
                MoveBy(labels->labels[entry.index].offset, shift, s.displayData.enlargement);
            } else if (entry.kind == ObjectUserText && entry.index >= 0 &&
                       entry.index < s.userTexts.userTexts.GetSize()) {
                MoveBy(s.userTexts.userTexts[entry.index].position, shift, 1);
            } else if (entry.kind == ObjectLegend || entry.kind == ObjectCoordinateSystem) {
                OverlaySettings& overlay = entry.kind == ObjectLegend ? static_cast<OverlaySettings&>(s.legend)
                                                                      : static_cast<OverlaySettings&>(s.coordSystem);
                CoordSystemSettings& defaults = entry.kind == ObjectLegend ? theConf.Legend : theConf.CoordSystem;
                MoveBy(overlay.position, shift, 1);
                // The new place also becomes the program-wide default for this overlay, not just a
                // property of this structure.
                std::copy_n(overlay.position, 2, defaults.Position);
            }
        }
        return 1;
    };
    RunCommand(command);
}

// Only elements 0, 1, 3 and 4 of the box are read, the x and y limits; the depth comes from the
// limits kept in the structure.
int CPelorinDoc::FillArea(const float* box)
{
    constexpr int ViewCoordinates = 2;
    constexpr int ViewRange = 3;
    CFillRangeDlg dialog;
    dialog.m_areaMode = 1;
    dialog.m_coordType = ViewCoordinates;
    dialog.m_autoCell = theConf.Build.AutoCell;
    const float* depth = m_structure.build.fillAreaZ;
    // Lower limits come first, then upper ones: a box from (1, 2) to (5, 6) with kept depth -3 to
    // 3 becomes {1, 2, -3, 5, 6, 3}.
    const float range[6] = {box[0], box[1], depth[0], box[3], box[4], depth[1]};
    std::copy_n(range, 6, dialog.m_range);
    DocumentCommand command;
    command.dialog = [&dialog] { return dialog.DoModal() == IDOK; };
    command.undoCode = UndoFillArea;
    command.store = [&] {
        float* kept = m_structure.build.fillAreaZ;
        // Elements 2 and 5 are the depth limits placed there above. They go to both the structure
        // and the configuration, while the x and y limits are not kept.
        kept[0] = theConf.Build.FillAreaZ[0] = dialog.m_range[2];
        kept[1] = theConf.Build.FillAreaZ[1] = dialog.m_range[5];
        theConf.Build.AutoCell = dialog.m_autoCell;
    };
    command.progressText = IDS_FILLING_AREA;
    command.resultText = IDS_SUCCESS_ATOMS;
    command.operation = [&](CommandResult&) { return m_structure.FillStructure(ViewRange, dialog.m_range, 0); };
    command.centring = 1;
    // Callers get a count that is never negative; a negative result of the command becomes 0.
    return std::max(RunCommand(command), 0);
}

void CPelorinDoc::DuplicateObjects(const CTypedPtrList<CPtrList, CObjectInfo*>& list, const float* shift)
{
    DocumentCommand command;
    command.undoCode = UndoDuplicateObjects;
    command.operation = [&](CommandResult&) {
        CArray<CUserText>& texts = m_structure.userTexts.userTexts;
        // Taken before the loop, so the copies appended below do not widen the range of valid
        // indices.
        const INT_PTR count = texts.GetSize();
        POSITION pos = list.GetHeadPosition();
        while (pos) {
            const CObjectInfo& entry = *list.GetNext(pos);
            if (entry.kind != ObjectUserText || entry.index < 0 || entry.index >= count)
                continue;
            // A separate copy keeps the original in place and avoids handing Add a reference into
            // the array that it may reallocate.
            CUserText copy = texts[entry.index];
            MoveBy(copy.position, shift, 1);
            texts.Add(copy);
        }
        return 1;
    };
    RunCommand(command);
}

// The meaning of the argument depends on the mode: a pointer to floats for ViewAlongDirection and
// ViewNormalToPlane, unused for ViewAlongSelectedAtoms, and a flag for modes 0 to 5. Pointed-to
// values must outlive the call. The result is 0 whether or not the view was changed.
int CPelorinDoc::SetViewDirection(int mode, LPARAM argument)
{
    if (mode < 0 || mode > ViewNormalToPlane)
        return 0;
    DocumentCommand command;
    command.undoCode = UndoView;
    command.operation = [&](CommandResult&) {
        // For the flag modes this is no real address, so it may be dereferenced only in the
        // branches that expect floats.
        const auto* values = reinterpret_cast<const float*>(argument);
        if (mode == ViewNormalToPlane)
            m_structure.SetViewNormalToPlane(values[0], values[1], values[2]);
        else if (mode == ViewAlongDirection)
            m_structure.SetViewAlongAxis(mode, FALSE, values);
        else if (mode == ViewAlongSelectedAtoms)
            m_structure.SetViewAlongAxis(mode, FALSE);
        else
            m_structure.SetViewAlongAxis(mode, argument != 0);
        ShowViewState(0);
        return 1;
    };
    RunCommand(command);
    return 0;
}

int CPelorinDoc::AddAtoms(const AddAtomsRequest& request)
{
    DocumentCommand command;
    command.undoCode = UndoAddAtoms;
    command.progressText = IDS_ADDING_ATOMS;
    command.resultText = IDS_SUCCESS_ATOMS;
    command.operation = [&](CommandResult&) {
        int created = m_structure.AddAtomsFromParameters(request.counts[0], request.counts[1], request.counts[2],
                                                         request.indices[0], request.indices[1], request.indices[2],
                                                         request.range);
        // The code text is optional; its atoms are added to those from the parameters, so 4 and 2
        // report 6.
        if (request.codeText) {
            int allValid = 1;
            created += m_structure.AddAtomFromCodeText(request.codeText, &allValid);
        }
        return created;
    };
    command.centring = 1;
    return RunCommand(command);
}

int CPelorinDoc::FillSpheres(const FillSpheresRequest& request)
{
    DocumentCommand command;
    command.undoCode = UndoFillSpheres;
    command.progressText = IDS_FILLING_SPHERE_CYCLES;
    command.resultText = IDS_SUCCESS_ATOMS;
    command.operation = [&](CommandResult& result) {
        BOOL cancelled = FALSE;
        const int created =
            m_structure.FillCoordinationSpheres(request.centralCount, request.centralTypes, request.ligandCount,
                                                request.ligandTypes, request.cycles, request.brokenOff, cancelled);
        // A cancelled run replaces the message but still returns the number of atoms created up to
        // then.
        if (cancelled)
            result.text = IDS_USER_BREAK_ATOMS;
        return created;
    };
    command.centring = 1;
    return RunCommand(command);
}
