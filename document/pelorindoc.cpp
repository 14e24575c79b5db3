/*
 * Carries a structure document through creation, loading, saving, renaming and closing, and routes
 * the menu commands to their handlers. The framework has DeleteContents empty the structure before
 * it is filled from the new-document choice or from an archive; the data derived from it are built
 * afterwards. Saving writes the structure as it stands, or the one a running seed started from
 * while m_runSeedStart is alive. At closing the origin decides which files on disk are deleted,
 * and the main window learns of renaming and closing through messages that carry the document.
 */
#include "pelorindoc.h"

#include "backup.h"
#include "document/files/documenthead.h"

#include "model/base/conf.h"
#include "model/base/programmessages.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "platform/os/system.h"
#include "platform/ui/app.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/frame.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/view.h"
#include "resources/resourceids.h"
#include "vezavod/convert.h"

#include <cstring>

namespace {

constexpr UINT IDS_LOADING_DATA = 602;  // "%s :  Loading data from file..."
constexpr UINT IDS_INITIALIZING = 603;  // "%s :  Initializing..."

// Origins whose files are the user's own or none at all.
constexpr int FormatNewDocument = -1;
constexpr int FormatDocument = 33;
constexpr int FormatJobScript = 34;

// GetStructureView compares this with the runtime class name, so it must match the class's
// declared name letter for letter. In return the view's header is not needed here.
constexpr const char* StructureViewClass = "CVistrelView";

// Sends and does not post: the receiver is done with the document pointer in lParam before the
// caller goes on, which matters while the document is closing. Without a main window the result is
// 0.
LRESULT SendToMainWindow(UINT message, WPARAM wParam, CDocument* document)
{
    CWnd* main = AfxGetMainWnd();
    return main ? main->SendMessage(message, wParam, reinterpret_cast<LPARAM>(document)) : 0;
}

}  // namespace

// The cast gives null both without a main window and for one that is not a frame, and the text is
// then dropped silently. Loading can therefore report its steps without checking for a window.
void CPelorinDoc::ShowStatusText(const CString& text)
{
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
        frame->SetMessageText(text);
}

// The string behind formatId has to hold exactly one %s, which takes the path; the string-table
// text is used directly as the format.
void CPelorinDoc::ShowStatus(UINT formatId, const CString& path)
{
    CString format;
    format.LoadString(formatId);
    CString text;
    text.Format(format, path.GetString());
    ShowStatusText(text);
}

// Dynamic creation goes through the default constructor. In the map below, a range entry with the
// same ID at both ends is there because range handlers receive the command's ID and plain
// ON_COMMAND handlers do not; that lets OnModel and OnDisplaySwitch each serve several commands.
// Update handlers get the ID from the CCmdUI, so one of them, such as OnUpdateBuildCommand, can
// stand behind many entries. A new command of these families needs both of its entries.
IMPLEMENT_DYNCREATE(CPelorinDoc, CDocument)

BEGIN_MESSAGE_MAP(CPelorinDoc, CDocument)
ON_COMMAND(ID_FILE_LOAD_STRUCTURE, &CPelorinDoc::OnLoadStructure)
ON_UPDATE_COMMAND_UI(ID_FILE_LOAD_STRUCTURE, &CPelorinDoc::OnUpdateLoadStructure)
ON_COMMAND(ID_EDIT_UNDO, &CPelorinDoc::OnEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, &CPelorinDoc::OnUpdateEditUndo)
ON_COMMAND(ID_EDIT_REDO, &CPelorinDoc::OnEditRedo)
ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, &CPelorinDoc::OnUpdateEditRedo)
ON_COMMAND(ID_ORIENTATION, &CPelorinDoc::OnOrientation)
ON_COMMAND(ID_RESET_ORIENTATION, &CPelorinDoc::OnResetOrientation)
ON_COMMAND(ID_CENTER_OF_ROTATION, &CPelorinDoc::OnCenterOfRotation)
ON_COMMAND(ID_CENTER_OF_ROTATION_NOW, &CPelorinDoc::OnCenterOfRotationNow)
ON_COMMAND(ID_ROTATE_STRUCTURE, &CPelorinDoc::OnRotateStructure)
ON_COMMAND(ID_SHIFT_STRUCTURE, &CPelorinDoc::OnShiftStructure)
ON_COMMAND_RANGE(ID_PICTURE_WIRE_MODEL, ID_PICTURE_WIRE_MODEL, &CPelorinDoc::OnModel)
ON_UPDATE_COMMAND_UI(ID_PICTURE_WIRE_MODEL, &CPelorinDoc::OnUpdateModel)
ON_COMMAND_RANGE(ID_PICTURE_BALL_AND_STICK, ID_PICTURE_BALL_AND_STICK, &CPelorinDoc::OnModel)
ON_UPDATE_COMMAND_UI(ID_PICTURE_BALL_AND_STICK, &CPelorinDoc::OnUpdateModel)
ON_COMMAND_RANGE(ID_PICTURE_SPACE_FILLING, ID_PICTURE_SPACE_FILLING, &CPelorinDoc::OnModel)
ON_UPDATE_COMMAND_UI(ID_PICTURE_SPACE_FILLING, &CPelorinDoc::OnUpdateModel)
ON_COMMAND_RANGE(ID_PICTURE_PERSPECTIVE, ID_PICTURE_PERSPECTIVE, &CPelorinDoc::OnDisplaySwitch)
ON_COMMAND_RANGE(ID_PICTURE_DEPTH_CUEING, ID_PICTURE_DEPTH_CUEING, &CPelorinDoc::OnDisplaySwitch)
ON_COMMAND_RANGE(ID_PICTURE_LIGHTING, ID_PICTURE_LIGHTING, &CPelorinDoc::OnDisplaySwitch)
ON_COMMAND_RANGE(ID_PICTURE_STEREO, ID_PICTURE_STEREO, &CPelorinDoc::OnDisplaySwitch)
ON_COMMAND_RANGE(ID_PICTURE_ELLIPSOIDS, ID_PICTURE_ELLIPSOIDS, &CPelorinDoc::OnDisplaySwitch)
ON_COMMAND_RANGE(ID_PICTURE_RENDERING, ID_PICTURE_RENDERING, &CPelorinDoc::OnDisplaySwitch)
ON_COMMAND_RANGE(ID_PICTURE_AXES, ID_PICTURE_AXES, &CPelorinDoc::OnDisplaySwitch)
ON_UPDATE_COMMAND_UI(ID_PICTURE_PERSPECTIVE, &CPelorinDoc::OnUpdateDisplaySwitch)
ON_UPDATE_COMMAND_UI(ID_PICTURE_DEPTH_CUEING, &CPelorinDoc::OnUpdateDisplaySwitch)
ON_UPDATE_COMMAND_UI(ID_PICTURE_LIGHTING, &CPelorinDoc::OnUpdateDisplaySwitch)
ON_UPDATE_COMMAND_UI(ID_PICTURE_STEREO, &CPelorinDoc::OnUpdateDisplaySwitch)
ON_UPDATE_COMMAND_UI(ID_PICTURE_ELLIPSOIDS, &CPelorinDoc::OnUpdateDisplaySwitch)
ON_UPDATE_COMMAND_UI(ID_PICTURE_RENDERING, &CPelorinDoc::OnUpdateDisplaySwitch)
ON_UPDATE_COMMAND_UI(ID_PICTURE_AXES, &CPelorinDoc::OnUpdateDisplaySwitch)
ON_COMMAND(ID_COORDINATE_SYSTEM, &CPelorinDoc::OnCoordinateSystem)
ON_COMMAND(ID_LEGEND, &CPelorinDoc::OnLegend)
ON_COMMAND(ID_REPRESENTATION, &CPelorinDoc::OnRepresentation)
ON_UPDATE_COMMAND_UI(ID_LEGEND, &CPelorinDoc::OnUpdateLegend)
ON_COMMAND(ID_EDIT_SPACE_GROUP, &CPelorinDoc::OnEditSpaceGroup)
ON_UPDATE_COMMAND_UI(ID_EDIT_SPACE_GROUP, &CPelorinDoc::OnUpdateEditSpaceGroup)
ON_COMMAND(ID_EDIT_CELL, &CPelorinDoc::OnEditCell)
ON_COMMAND(ID_FILE_PROPERTIES, &CPelorinDoc::OnFileProperties)
ON_COMMAND(ID_BIBLIOGRAPHIC_DATA, &CPelorinDoc::OnBibliographicData)
ON_COMMAND(ID_ATOMIC_PARAMETERS, &CPelorinDoc::OnAtomicParameters)
ON_COMMAND(ID_INSERT_ATOM, &CPelorinDoc::OnInsertAtom)
ON_UPDATE_COMMAND_UI(ID_INSERT_ATOM, &CPelorinDoc::OnUpdateInsertAtom)
ON_COMMAND(ID_VIEW_UPDATE_ALL, &CPelorinDoc::OnViewUpdateAll)
ON_COMMAND(ID_ATOM_TYPES, &CPelorinDoc::OnAtomTypes)
ON_UPDATE_COMMAND_UI(ID_ATOM_TYPES, &CPelorinDoc::OnUpdateAtomTypes)
ON_COMMAND(ID_TRANSFORM_TO_P1, &CPelorinDoc::OnTransformToP1)
ON_UPDATE_COMMAND_UI(ID_TRANSFORM_TO_P1, &CPelorinDoc::OnUpdateTransformToP1)
ON_COMMAND(ID_ATOM_DESIGNS, &CPelorinDoc::OnAtomDesigns)
ON_UPDATE_COMMAND_UI(ID_ATOM_DESIGNS, &CPelorinDoc::OnUpdateAtomDesigns)
ON_COMMAND(ID_BOND_DESIGNS, &CPelorinDoc::OnBondDesigns)
ON_UPDATE_COMMAND_UI(ID_BOND_DESIGNS, &CPelorinDoc::OnUpdateBondDesigns)
ON_COMMAND(ID_EDIT_ATOM_TYPES, &CPelorinDoc::OnEditAtomTypes)
ON_UPDATE_COMMAND_UI(ID_EDIT_ATOM_TYPES, &CPelorinDoc::OnUpdateAtomDesigns)
ON_COMMAND(ID_EDIT_BOND_TYPES, &CPelorinDoc::OnEditBondTypes)
ON_UPDATE_COMMAND_UI(ID_EDIT_BOND_TYPES, &CPelorinDoc::OnUpdateBondDesigns)
ON_COMMAND(ID_EDIT_ATOM_DESIGNS, &CPelorinDoc::OnEditAtomDesigns)
ON_UPDATE_COMMAND_UI(ID_EDIT_ATOM_DESIGNS, &CPelorinDoc::OnUpdateSelectedKind)
ON_COMMAND(ID_EDIT_BOND_DESIGNS, &CPelorinDoc::OnEditBondDesigns)
ON_UPDATE_COMMAND_UI(ID_EDIT_BOND_DESIGNS, &CPelorinDoc::OnUpdateSelectedKind)
ON_COMMAND(ID_POLYHEDRON_DESIGNS, &CPelorinDoc::OnPolyhedronDesigns)
ON_COMMAND(ID_EDIT_POLYHEDRON_DESIGNS, &CPelorinDoc::OnEditPolyhedronDesigns)
ON_UPDATE_COMMAND_UI(ID_EDIT_POLYHEDRON_DESIGNS, &CPelorinDoc::OnUpdateEditPolyhedronDesigns)
ON_COMMAND(ID_POLYHEDRA, &CPelorinDoc::OnPolyhedra)
ON_UPDATE_COMMAND_UI(ID_POLYHEDRA, &CPelorinDoc::OnUpdateAddPolyhedra)
ON_COMMAND(ID_CELL_EDGES_DESIGN, &CPelorinDoc::OnCellEdgesDesign)
ON_UPDATE_COMMAND_UI(ID_CELL_EDGES_DESIGN, &CPelorinDoc::OnUpdateCellEdgesDesign)
ON_COMMAND(ID_COPY_STYLE, &CPelorinDoc::OnCopyStyle)
ON_UPDATE_COMMAND_UI(ID_COPY_STYLE, &CPelorinDoc::OnUpdateCopyStyle)
ON_COMMAND(ID_PASTE_STYLE, &CPelorinDoc::OnPasteStyle)
ON_UPDATE_COMMAND_UI(ID_PASTE_STYLE, &CPelorinDoc::OnUpdatePasteStyle)
ON_COMMAND(ID_ADD_LABELS, &CPelorinDoc::OnAddLabels)
ON_UPDATE_COMMAND_UI(ID_ADD_LABELS, &CPelorinDoc::OnUpdateAddLabels)
ON_COMMAND(ID_ADD_ATOM_LABELS, &CPelorinDoc::OnAddAtomLabels)
ON_UPDATE_COMMAND_UI(ID_ADD_ATOM_LABELS, &CPelorinDoc::OnUpdateSelectedKind)
ON_COMMAND(ID_ADD_BOND_LABELS, &CPelorinDoc::OnAddBondLabels)
ON_UPDATE_COMMAND_UI(ID_ADD_BOND_LABELS, &CPelorinDoc::OnUpdateSelectedKind)
ON_COMMAND(ID_ATOM_LABELS, &CPelorinDoc::OnAtomLabels)
ON_UPDATE_COMMAND_UI(ID_ATOM_LABELS, &CPelorinDoc::OnUpdateAtomLabels)
ON_COMMAND(ID_BOND_LABELS, &CPelorinDoc::OnBondLabels)
ON_UPDATE_COMMAND_UI(ID_BOND_LABELS, &CPelorinDoc::OnUpdateBondLabels)
ON_COMMAND(ID_EDIT_ATOM_LABELS, &CPelorinDoc::OnEditAtomLabels)
ON_UPDATE_COMMAND_UI(ID_EDIT_ATOM_LABELS, &CPelorinDoc::OnUpdateSelectedKind)
ON_COMMAND(ID_EDIT_BOND_LABELS, &CPelorinDoc::OnEditBondLabels)
ON_UPDATE_COMMAND_UI(ID_EDIT_BOND_LABELS, &CPelorinDoc::OnUpdateSelectedKind)
ON_COMMAND(ID_ADD_TEXT, &CPelorinDoc::OnAddText)
ON_COMMAND(ID_TEXT, &CPelorinDoc::OnText)
ON_COMMAND(ID_EDIT_TEXT, &CPelorinDoc::OnEditText)
ON_UPDATE_COMMAND_UI(ID_EDIT_TEXT, &CPelorinDoc::OnUpdateSelectedKind)
ON_COMMAND(ID_POWDER_SETTINGS, &CPelorinDoc::OnPowderSettings)
ON_COMMAND(ID_DIAGRAM_SETTINGS, &CPelorinDoc::OnDiagramSettings)
ON_COMMAND(ID_AUTO_FORMAT, &CPelorinDoc::OnAutoFormat)
ON_COMMAND(ID_AUTO_BUILD_SETTINGS, &CPelorinDoc::OnAutoBuildSettings)
ON_COMMAND(ID_AUTO_BUILD, &CPelorinDoc::OnAutoBuild)
ON_UPDATE_COMMAND_UI(ID_AUTO_BUILD, &CPelorinDoc::OnUpdateAutoBuild)
ON_COMMAND(ID_DETERMINE_SPACE_GROUP, &CPelorinDoc::OnDetermineSpaceGroup)
ON_UPDATE_COMMAND_UI(ID_DETERMINE_SPACE_GROUP, &CPelorinDoc::OnUpdateDetermineSpaceGroup)
ON_COMMAND(ID_FIND_SYMMETRY, &CPelorinDoc::OnFindSymmetry)
ON_UPDATE_COMMAND_UI(ID_FIND_SYMMETRY, &CPelorinDoc::OnUpdateDetermineSpaceGroup)
ON_COMMAND(ID_SOLVE_STRUCTURE, &CPelorinDoc::OnSolveStructure)
ON_UPDATE_COMMAND_UI(ID_SOLVE_STRUCTURE, &CPelorinDoc::OnUpdateSolveStructure)
ON_COMMAND(ID_START_STRUCTURE_SOLUTION, &CPelorinDoc::OnStartStructureSolution)
ON_UPDATE_COMMAND_UI(ID_START_STRUCTURE_SOLUTION, &CPelorinDoc::OnUpdateStartStructureSolution)
ON_COMMAND(ID_STOP_STRUCTURE_SOLUTION, &CPelorinDoc::OnStopStructureSolution)
ON_UPDATE_COMMAND_UI(ID_STOP_STRUCTURE_SOLUTION, &CPelorinDoc::OnUpdateStopStructureSolution)
ON_COMMAND(ID_REFINE, &CPelorinDoc::OnRefine)
ON_UPDATE_COMMAND_UI(ID_REFINE, &CPelorinDoc::OnUpdateRefine)
ON_COMMAND(ID_START_REFINEMENT, &CPelorinDoc::OnStartRefinement)
ON_UPDATE_COMMAND_UI(ID_START_REFINEMENT, &CPelorinDoc::OnUpdateStartRefinement)
ON_COMMAND(ID_FILE_SAVE_AS, &CPelorinDoc::OnFileSaveAs)
ON_COMMAND(ID_INSERT_DIFFRACTION_DATA, &CPelorinDoc::OnInsertDiffractionData)
ON_COMMAND(ID_SAVE_DIFFRACTION_DATA, &CPelorinDoc::OnSaveDiffractionData)
ON_UPDATE_COMMAND_UI(ID_SAVE_DIFFRACTION_DATA, &CPelorinDoc::OnUpdateSaveDiffractionData)
ON_COMMAND(ID_STICK_PATTERN, &CPelorinDoc::OnStickPattern)
ON_UPDATE_COMMAND_UI(ID_STICK_PATTERN, &CPelorinDoc::OnUpdateStickPattern)
ON_COMMAND(ID_PROFILE_PATTERN, &CPelorinDoc::OnProfilePattern)
ON_UPDATE_COMMAND_UI(ID_PROFILE_PATTERN, &CPelorinDoc::OnUpdateProfilePattern)
ON_COMMAND(ID_BUILD_FILL_UNIT_CELL, &CPelorinDoc::OnFillUnitCell)
ON_UPDATE_COMMAND_UI(ID_BUILD_FILL_UNIT_CELL, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_BUILD_FILL_SUPER_CELL, &CPelorinDoc::OnFillSuperCell)
ON_UPDATE_COMMAND_UI(ID_BUILD_FILL_SUPER_CELL, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_BUILD_FILL_CELL_RANGE, &CPelorinDoc::OnFillCellRange)
ON_UPDATE_COMMAND_UI(ID_BUILD_FILL_CELL_RANGE, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_BUILD_FILL_BOX, &CPelorinDoc::OnFillBox)
ON_UPDATE_COMMAND_UI(ID_BUILD_FILL_BOX, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_BUILD_FILL_SPHERE, &CPelorinDoc::OnFillSphere)
ON_UPDATE_COMMAND_UI(ID_BUILD_FILL_SPHERE, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_BUILD_ADD_ATOMS, &CPelorinDoc::OnAddAtoms)
ON_UPDATE_COMMAND_UI(ID_BUILD_ADD_ATOMS, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_BUILD_ADD_ALL_ATOMS, &CPelorinDoc::OnAddAllAtoms)
ON_UPDATE_COMMAND_UI(ID_BUILD_ADD_ALL_ATOMS, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_BUILD_SPHERES, &CPelorinDoc::OnSpheres)
ON_UPDATE_COMMAND_UI(ID_BUILD_SPHERES, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_BUILD_FIXED_SPHERES, &CPelorinDoc::OnFixedSpheres)
ON_UPDATE_COMMAND_UI(ID_BUILD_FIXED_SPHERES, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_BUILD_COORDINATION_SPHERES, &CPelorinDoc::OnCoordinationSpheres)
ON_UPDATE_COMMAND_UI(ID_BUILD_COORDINATION_SPHERES, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_BUILD_FILL_COORDINATION_SPHERES, &CPelorinDoc::OnFillCoordinationSpheres)
ON_UPDATE_COMMAND_UI(ID_BUILD_FILL_COORDINATION_SPHERES, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_BUILD_MOLECULES, &CPelorinDoc::OnMolecules)
ON_UPDATE_COMMAND_UI(ID_BUILD_MOLECULES, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_BUILD_COMPLETE_FRAGMENTS, &CPelorinDoc::OnCompleteFragments)
ON_UPDATE_COMMAND_UI(ID_BUILD_COMPLETE_FRAGMENTS, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_BUILD_ADD_CELL_EDGES, &CPelorinDoc::OnAddCellEdges)
ON_UPDATE_COMMAND_UI(ID_BUILD_ADD_CELL_EDGES, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_BUILD_ADD_UNIT_CELL_EDGES, &CPelorinDoc::OnAddUnitCellEdges)
ON_UPDATE_COMMAND_UI(ID_BUILD_ADD_UNIT_CELL_EDGES, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_BUILD_FILTER, &CPelorinDoc::OnFilter)
ON_UPDATE_COMMAND_UI(ID_BUILD_FILTER, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_BUILD_FILTER_OFF, &CPelorinDoc::OnFilterOff)
ON_UPDATE_COMMAND_UI(ID_BUILD_FILTER_OFF, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_BUILD_MOLECULE_CAGE, &CPelorinDoc::OnMoleculeCage)
ON_COMMAND(ID_BUILD_MOLECULE_CAGE_OFF, &CPelorinDoc::OnMoleculeCageOff)
ON_UPDATE_COMMAND_UI(ID_BUILD_MOLECULE_CAGE_OFF, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_BUILD_CONNECTIVITY, &CPelorinDoc::OnConnectivity)
ON_UPDATE_COMMAND_UI(ID_BUILD_CONNECTIVITY, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_BUILD_CONNECT_ATOMS, &CPelorinDoc::OnConnectAtoms)
ON_UPDATE_COMMAND_UI(ID_BUILD_CONNECT_ATOMS, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_BUILD_INSERT_BOND, &CPelorinDoc::OnInsertBond)
ON_UPDATE_COMMAND_UI(ID_BUILD_INSERT_BOND, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_BUILD_ADD_POLYHEDRA_SELECTED, &CPelorinDoc::OnAddPolyhedra)
ON_UPDATE_COMMAND_UI(ID_BUILD_ADD_POLYHEDRA_SELECTED, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_BUILD_ADD_POLYHEDRA, &CPelorinDoc::OnAddPolyhedra)
ON_UPDATE_COMMAND_UI(ID_BUILD_ADD_POLYHEDRA, &CPelorinDoc::OnUpdateAddPolyhedra)
ON_COMMAND(ID_BUILD_ADD_POLYHEDRA_NOW, &CPelorinDoc::OnAddPolyhedraNow)
ON_UPDATE_COMMAND_UI(ID_BUILD_ADD_POLYHEDRA_NOW, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_DESTROY_ALL, &CPelorinDoc::OnDestroyAll)
ON_UPDATE_COMMAND_UI(ID_DESTROY_ALL, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_DESTROY_NON_BONDED_ATOMS, &CPelorinDoc::OnDestroyNonBondedAtoms)
ON_UPDATE_COMMAND_UI(ID_DESTROY_NON_BONDED_ATOMS, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_DESTROY_ATOMS, &CPelorinDoc::OnDestroyAtoms)
ON_UPDATE_COMMAND_UI(ID_DESTROY_ATOMS, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_DESTROY_BONDS, &CPelorinDoc::OnDestroyBonds)
ON_UPDATE_COMMAND_UI(ID_DESTROY_BONDS, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_DESTROY_ATOM_LABELS, &CPelorinDoc::OnDestroyAtomLabels)
ON_UPDATE_COMMAND_UI(ID_DESTROY_ATOM_LABELS, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_DESTROY_BOND_LABELS, &CPelorinDoc::OnDestroyBondLabels)
ON_UPDATE_COMMAND_UI(ID_DESTROY_BOND_LABELS, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_DESTROY_TEXT, &CPelorinDoc::OnDestroyText)
ON_UPDATE_COMMAND_UI(ID_DESTROY_TEXT, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_DESTROY_MOLECULES, &CPelorinDoc::OnDestroyMolecules)
ON_UPDATE_COMMAND_UI(ID_DESTROY_MOLECULES, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_DESTROY_FRAGMENT, &CPelorinDoc::OnDestroyFragment)
ON_UPDATE_COMMAND_UI(ID_DESTROY_FRAGMENT, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_DESTROY_CELL_EDGES, &CPelorinDoc::OnDestroyCellEdges)
ON_UPDATE_COMMAND_UI(ID_DESTROY_CELL_EDGES, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_DESTROY_POLYHEDRA, &CPelorinDoc::OnDestroyPolyhedra)
ON_UPDATE_COMMAND_UI(ID_DESTROY_POLYHEDRA, &CPelorinDoc::OnUpdateBuildCommand)
ON_COMMAND(ID_DELETE_OBJECTS, &CPelorinDoc::OnDeleteObjects)
ON_UPDATE_COMMAND_UI(ID_DELETE_OBJECTS, &CPelorinDoc::OnUpdateBuildCommand)
END_MESSAGE_MAP()

CPelorinDoc::CPelorinDoc()
{
    // The structure holds a plain pointer back to its document. Both constructors set it, and it
    // stays valid because the structure is a member and ends with the document.
    m_structure.document = this;
}

// Copies the origin, so the caller's object may go away afterwards. The base class and the other
// members start as in the default constructor; no template is involved, so GetDocTemplate gives
// null unless the document is added to one later.
CPelorinDoc::CPelorinDoc(const DocumentOrigin& origin) : m_temporary(1), m_origin(origin)
{
    m_structure.document = this;
    // The framework empties a document through DeleteContents when it creates or opens one. A
    // document made directly by this constructor does not pass through that, so the structure is
    // cleared here.
    m_structure.Clear();
}

// Defined here and not in the header, because destroying the undo and redo lists deletes CBackup
// objects and needs the complete type from backup.h.
CPelorinDoc::~CPelorinDoc() = default;

// Both directions must keep the same order, head first and records after it, since an archive is
// read strictly in sequence. Errors leave this method as exceptions, which the framework hands to
// ReportSaveLoadException.
void CPelorinDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        WriteDocumentHead(ar);
        // Locking keeps the backup alive until the writing is finished, even if the run lets go of
        // it meanwhile. A pointer that was never set or has expired gives null, and the present
        // structure is written. The object must be a CBackup, as the cast to a reference throws
        // for another type.
        if (const std::shared_ptr<CObject> start = m_runSeedStart.lock())
            StoreCutOffRun(ar, dynamic_cast<CBackup&>(*start));
        else
            m_structure.StoreToArchive(ar);
        return;
    }
    // An archive need not stand on a file; the path is then empty. It serves the exception and the
    // status text only, so reading works without it.
    const CString path = ar.GetFile() ? ar.GetFile()->GetFilePath() : CString();
    // The check comes before any record is read, and the throw does not return, so m_structure is
    // not loaded from a stream whose head was refused. The cause badSchema is the one
    // ReportSaveLoadException later names.
    if (!ReadDocumentHead(ar))
        AfxThrowArchiveException(CArchiveException::badSchema, path);
    // A structure read from a temporary record is shown under the name it is opened as.
    const CString shown = GetPathName().IsEmpty() ? path : GetPathName();
    ShowStatus(IDS_LOADING_DATA, shown);
    // The status text is set before each of the two steps, so that it names the one in progress.
    // The records have to be in place before UpdateFromParameters, which works on what they
    // brought.
    m_structure.LoadFromArchive(ar);
    ShowStatus(IDS_INITIALIZING, shown);
    m_structure.UpdateFromParameters();
}

// Puts the file together in a separate structure, so the live one, with the run's intermediate
// results, is left as it is and the run can go on after the save. Serialize has already written
// the document head when this is called.
void CPelorinDoc::StoreCutOffRun(CArchive& ar, CBackup& seedStart)
{
    CStructure taken;
    // Fills the local structure with the state before the seed. The restart fields must be set
    // after this, since restoring would otherwise replace them with the older ones.
    seedStart.Restore(&taken);
    // The newest restart state stays, so that the reopened document resumes the run where it was.
    const CDiff42& job = m_structure.diff42;
    // Text and run number are taken together from the live job, as they describe the same restart
    // state.
    taken.diff42.restartText = job.restartText;
    taken.diff42.restartRunNumber = job.restartRunNumber;
    // A file cannot hold a run in progress, so the state is turned into a stopped one:
    // LocalRunning becomes LocalStopped, and whatever else the job says becomes GlobalStopped.
    taken.diff42.jobState = job.jobState == CDiff42::LocalRunning ? CDiff42::LocalStopped : CDiff42::GlobalStopped;
    taken.StoreToArchive(ar);
}

// The title is read before and after the base call, because the framework derives it from the path
// there. Moving from one\quartz to two\quartz changes the path but not the title, so no message
// goes out; neither does a change from quartz to Quartz. A document that had no title yet is being
// named for the first time, which is not a renaming.
void CPelorinDoc::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    const CString oldTitle = GetTitle();
    CDocument::SetPathName(lpszPathName, bAddToMRU);
    if (!oldTitle.IsEmpty() && oldTitle.CompareNoCase(GetTitle()) != 0)
        SendToMainWindow(WM_DOCUMENTNOTIFY, DOCUMENTNOTIFY_RENAMED, this);
}

// The framework calls this before it creates or opens a document and again when it closes one, so
// it must work on a structure that is already empty.
void CPelorinDoc::DeleteContents()
{
    m_structure.Clear();
}

BOOL CPelorinDoc::OnNewDocument()
{
    // The base call comes first because it runs DeleteContents; both branches below start from an
    // emptied structure.
    if (!CDocument::OnNewDocument())
        return FALSE;
    if (theConf.Application.FileNewType != 0) {
        BOOL built = FALSE;
        // Two results are told apart: the return value is FALSE when the dialog was cancelled,
        // which ends the creation, while built stays FALSE with a TRUE return when no molecule was
        // taken. In that second case the method goes on with the emptied structure.
        if (!BuildFromChosenMolecule(built))
            return FALSE;
        // A built molecule has had its own update with centring in BuildFromChosenMolecule, so
        // UpdateFromParameters is passed over, and the wizard with it.
        if (built)
            return TRUE;
    } else {
        const float edges[3] = {1.0f, 1.0f, 1.0f};
        m_structure.PlaceMoleculeInBoxCell(edges);
    }
    // Reached with the 1 x 1 x 1 cell or after a choice without a molecule. A failure makes the
    // framework give up the new document, so it must be tested before the wizard is scheduled.
    if (!m_structure.UpdateFromParameters())
        return FALSE;
    if (theConf.Application.LaunchStructureSolutionWizard != 0) {
        // Posted, so that the wizard is scheduled from the message loop after the framework has
        // finished creating the document and its views.
        if (CWnd* main = AfxGetMainWnd())
            main->PostMessage(WM_SCHEDULEWIZARD, 0, 0);
    }
    return TRUE;
}

// Several documents can come from one container, one per structure. With three of them open,
// closing the first and the second finds another user and keeps the file; closing the third finds
// none. The paths are compared exactly, including case. A document without a template has no list
// to search and reports false.
bool CPelorinDoc::ContainerSharedWithOtherDocument() const
{
    CDocTemplate* docTemplate = GetDocTemplate();
    if (!docTemplate)
        return false;
    for (POSITION pos = docTemplate->GetFirstDocPosition(); pos;) {
        const auto* other = dynamic_cast<const CPelorinDoc*>(docTemplate->GetNextDoc(pos));
        // The closing document is still in the template's list at this point, so it has to be left
        // out; otherwise it would find itself and the container would stay on disk for good.
        if (other && other != this && other->m_origin.containerPath == m_origin.containerPath)
            return true;
    }
    return false;
}

// Handles two files by different rules: the record belongs to this document alone and goes at
// once, while the container may serve other documents and goes with the last of them.
void CPelorinDoc::DeleteTemporaryFiles() const
{
    const int format = m_origin.formatCode;
    // For these origins the paths may name the user's own file, so this return has to stay ahead
    // of the deletions.
    if (format == FormatDocument || format == FormatJobScript || format == FormatNewDocument)
        return;
    if (!m_origin.recordPath.IsEmpty())
        DeleteFile(m_origin.recordPath);
    // With FormatContainer the container is kept, though the record above has been removed. The
    // search through the open documents comes last in the condition, so it runs only when there is
    // a file to delete.
    if (format != FormatContainer && !m_origin.containerPath.IsEmpty() && !ContainerSharedWithOtherDocument())
        DeleteFile(m_origin.containerPath);
}

// The order counts: files first, while the origin and the other documents can still be consulted,
// then the message, then the base class. The auto-save part is skipped when no auto-save was made,
// as the path is empty until then.
void CPelorinDoc::OnCloseDocument()
{
    DeleteTemporaryFiles();
    if (!m_autoSavePath.IsEmpty()) {
        // The file goes before its owner mark is released. The other way round, another running
        // copy of the program could find it unowned in between and take it for a leftover.
        DeleteFile(m_autoSavePath);
        m_autoSaveOwner.Release();
        // Writing a null value removes the entry. The file's path is the key, so m_autoSavePath
        // must still hold it here.
        AfxGetApp()->WriteProfileString("AutoSaveFiles", m_autoSavePath, nullptr);
    }
    // Sent while the document and its views still exist, so the receiver can read from them.
    SendToMainWindow(WM_DOCUMENTCLOSING, 0, this);
    // Must stay the last statement: the framework normally deletes the document in this call, and
    // no member may be used after it.
    CDocument::OnCloseDocument();
}

// An archive error brings this message first and the framework's own report after it; other
// exceptions, or a null one, fail the cast and get the framework's report alone. A refused
// document head, for example, shows the cause as CArchiveException::badSchema.
void CPelorinDoc::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault)
{
    if (const auto* archiveError = dynamic_cast<const CArchiveException*>(e)) {
        // Causes not listed in the switch keep this text, so the message still has something to
        // show for them.
        const char* cause = "{other}";
        switch (archiveError->m_cause) {
        case CArchiveException::endOfFile:
            cause = "endOfFile";
            break;
        case CArchiveException::badIndex:
            cause = "badIndex";
            break;
        case CArchiveException::badClass:
            cause = "badClass";
            break;
        case CArchiveException::badSchema:
            cause = "badSchema";
            break;
        default:
            break;
        }
        CString text;
        // Both arguments must be non-null strings for %s, hence the empty text in place of a
        // missing path.
        text.Format("CPelorinDoc::ReportSaveLoadException() called:\nFile: %s\nCause: CArchiveException::%s",
                    lpszPathName ? lpszPathName : "", cause);
        AfxMessageBox(text, MB_ICONEXCLAMATION);
    }
    CDocument::ReportSaveLoadException(lpszPathName, e, bSaving, nIDPDefault);
}

// Compares the name of the view's actual runtime class, so a view of a derived class with its own
// runtime information is not found. Callers have to expect null, as a document may have no views
// or only views of other classes.
CView* CPelorinDoc::GetStructureView() const
{
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        // GetNextView also moves pos on to the following view, or to null after the last one,
        // which ends the loop.
        CView* view = GetNextView(pos);
        if (std::strcmp(view->GetRuntimeClass()->m_lpszClassName, StructureViewClass) == 0)
            return view;
    }
    return nullptr;
}
