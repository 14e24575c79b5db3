// CPelorinDoc: the document of Pelorin's one template. It holds one crystal structure and what
// the document adds around it: where the structure came from, the name of its auto-save file and
// its undo and redo steps. Its commands follow one course (documentcommand.h). Its file is the
// 12-byte document head followed by the structure's record stream. Besides the template's
// documents there are temporary ones, made from an origin to hold one structure while a dialog
// or a search reads it; they are never shown and own nothing on disk.
#pragma once

#include "documentorigin.h"
#include "model/structure.h"
#include "platform/ui/document.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class CBackup;
class CCmdUI;
class CDisplayStructureSheet;
class COverlayDlg;
class CDocInfo;
struct AddAtomsRequest;
struct DocumentCommand;
struct FillSpheresRequest;
class CView;

constexpr UINT ID_FILE_LOAD_STRUCTURE = 32936;
// The picture's commands.
constexpr UINT ID_COORDINATE_SYSTEM = 32810;
constexpr UINT ID_LEGEND = 32811;
constexpr UINT ID_ORIENTATION = 32814;
constexpr UINT ID_REPRESENTATION = 32812;
constexpr UINT ID_ROTATE_STRUCTURE = 32816;
constexpr UINT ID_SHIFT_STRUCTURE = 32817;
constexpr UINT ID_CENTER_OF_ROTATION = 32865;
constexpr UINT ID_PICTURE_WIRE_MODEL = 32872;
constexpr UINT ID_PICTURE_BALL_AND_STICK = 32874;
constexpr UINT ID_PICTURE_SPACE_FILLING = 32875;
constexpr UINT ID_PICTURE_PERSPECTIVE = 32876;
constexpr UINT ID_PICTURE_DEPTH_CUEING = 32877;
constexpr UINT ID_PICTURE_LIGHTING = 32878;
constexpr UINT ID_PICTURE_STEREO = 32880;
constexpr UINT ID_PICTURE_ELLIPSOIDS = 32886;
constexpr UINT ID_PICTURE_RENDERING = 32892;
constexpr UINT ID_RESET_ORIENTATION = 32903;
constexpr UINT ID_CENTER_OF_ROTATION_NOW = 32993;
constexpr UINT ID_PICTURE_AXES = 33035;

// A new unique file in the temporary folder with the prefix; empty when none can be made.
CString NewTemporaryFile(const char* prefix);

// The view-update hint after undo and redo and after edits of the cell, the space group and the
// atomic parameters.
constexpr LPARAM HINT_STRUCTURE_CHANGED = 0x30000;
// The view-update hint after diffraction data or a SIF text were imported.
constexpr LPARAM HINT_DATA_IMPORTED = 0x80000;

class CPelorinDoc : public CDocument {
    DECLARE_DYNCREATE(CPelorinDoc)
public:
    CPelorinDoc();
    // A temporary document on the origin's structure; its structure starts empty.
    explicit CPelorinDoc(const DocumentOrigin& origin);
    ~CPelorinDoc() override;

    // Storing: the head, then the structure's records. Loading: a head that is not accepted
    // raises the archive's bad-schema error, so that the file fails to open instead of becoming
    // an empty document that a later save would write over; otherwise the records are read and
    // everything derived from them is built, with the steps shown in the status bar.
    void Serialize(CArchive& ar) override;
    // A non-empty title that changes (ignoring case) tells the main frame (WM_DOCUMENTNOTIFY 3).
    void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE) override;
    void DeleteContents() override;
    // A new molecule (settings FileNewType not 0) asks which rigid body or molecule of the
    // resources to start from, and is built from it; cancelling makes no document. Otherwise a
    // P 1 cell of 1 Å edges and right angles; the structure-solution wizard is scheduled when
    // the settings ask for it. FALSE when the framework or the structure update fails.
    BOOL OnNewDocument() override;
    // Deletes the temporary files of the origin and the auto-save file with its profile entry,
    // tells the main frame (WM_DOCUMENTCLOSING), then closes.
    void OnCloseDocument() override;
    // An archive error is named with its cause first; then the framework's report.
    void ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) override;

    // Saves a modified document into its auto-save file (made in the temporary folder with the
    // prefix "~VS" on the first call) and records it in the profile section "AutoSaveFiles" with
    // the document's path, or its title while it has none; the modified flag stays as it was.
    // Each save goes into a new temporary file that replaces the auto-save file once it is
    // complete, and only then is the entry written, so a failed save keeps the previous copy and
    // its entry. FALSE when the document is not modified or was not saved.
    BOOL AutoSave();
    // Saves the document into a new temporary file with the prefix "~PL", whose path the caller
    // receives and owns; the modified flag stays as it was. FALSE when the file could not be
    // made or written.
    BOOL SaveToTempFile(CString& path);

    // Imports into the document's structure, for files that become a document without
    // conversion. A job script: the files its lines load (configuration, experimental data,
    // potential parameters, space group) are read from the script's folder, and a missing one ends
    // the import with its message; problems the reading meets inside them are told one message
    // each and the import goes on. A keyword structure text (SIF): its space group, cell, sites and
    // powder lines, without a message when it cannot be opened. Diffraction data (format: the
    // layout detected, -1 for none): the import wizard confirms the layout and asks for the cell
    // of a reflection list when the structure has no real one, the radiation and what to leave
    // out, and the data are read as chosen. FALSE when nothing was imported.
    BOOL ImportJobScript(const char* path);
    BOOL ImportSifFile(const char* path);
    BOOL ImportDiffractionData(const char* path, int format);

    // Exports the structure in a foreign format (a conversion format code): Schakal, XYZ, CSSR,
    // MDL molfile and the molecule file by the structure's own writers, of the selected atoms and
    // bonds alone when selectedOnly is set; the engine configuration with its space-group file
    // (the path with the extension "sdt") beside it; every other format through the conversion
    // library from a temporary copy of the document, whose creation text names this program.
    // The document's path, title, modified flag and texts stay as they were. FALSE on failure;
    // the configuration names the file it cannot create, the conversion shows its own errors.
    BOOL ExportStructure(int code, const CString& path, BOOL selectedOnly);

    // Reads the next structure of an archive (a document head, then its records) into the
    // document's structure and describes it in the entry; 0 when the head is not accepted.
    int ReadDocumentInfo(CArchive& ar, CDocInfo& info);

    // The first view of the structure-view class among the document's views, or null.
    CView* GetStructureView() const;

    // Load Structure: back to the list of structures of the file the document came from; a file
    // that changed since (told with a warning) or a container that no longer matches is opened
    // again from the file.
    void OnLoadStructure();
    void OnUpdateLoadStructure(CCmdUI* pCmdUI);

    // Space-group: the group chosen in the space-group dialog with an undo step; a cell that no
    // longer fits may be changed at once (the cell command is posted). The command's result.
    int EditSpaceGroup();
    void OnEditSpaceGroup();

    // Records the structure as it is before a change, under the undo action code; empties the
    // redo list. Code 145 opens a group in which nothing more is recorded, code 146 closes it.
    // Returns the number of undo steps, 0 when nothing was recorded.
    int SaveUndoStep(int code);
    // Runs a command's steps (documentcommand.h); returns the operation's count, 1 for a command
    // without a counted operation, and 0 (or the count, when it is 0 or below) when it ended early.
    int RunCommand(const DocumentCommand& command);
    // A structure-solution or refinement run of this structure is active.
    BOOL IsCalculationRunning() const;
    // The indices of the selected atoms, ascending; all atoms, the four markers included, when
    // none is selected.
    std::vector<int> SelectedAtomsElseAll() const;

    // The program messages of the picture and building tools (programmessages.h), each with its
    // undo step: turning the picture about the screen axes by the angles (degrees), shifting it
    // (cm), the view direction (mode 0..8; modes above 8 do nothing and the result is always 0),
    // adding atoms and filling coordination spheres (both return the atoms created).
    int RotateStructure(const float* angles);
    int ShiftStructure(const float* shift);
    // Moving objects on the picture by a shift in cm (x to the right, y upwards; -999 leaves that
    // direction alone), each with its undo step: atom and bond labels (their offsets by the shift
    // over the enlargement), user texts, and the legend and the coordinate system, whose new
    // places become the program's defaults; other kinds are passed over. DuplicateObjects appends
    // moved copies of the listed user texts and passes over the rest.
    void ShiftObjects(const CTypedPtrList<CPtrList, CObjectInfo*>& list, const float* shift);
    void DuplicateObjects(const CTypedPtrList<CPtrList, CObjectInfo*>& list, const float* shift);
    // Fills an area dragged in the picture: box holds two corners (x, y, z each, view coordinates
    // in Å about the rotation centre's projection), whose x and y the range dialog starts from,
    // with the structure's depth range for z. After OK: the undo step, the depth range and the
    // cell-edge switch kept, the fill. Returns the atoms created; 0 when cancelled.
    int FillArea(const float* box);
    int SetViewDirection(int mode, LPARAM argument);
    int AddAtoms(const AddAtomsRequest& request);
    int FillSpheres(const FillSpheresRequest& request);
    // Builds the picture anew as the structure's automatic-build settings say, when its
    // Auto-Builder is on: all atoms or the cell range, bonds, coordination spheres and polyhedra
    // around the central elements, whole molecules, the default orientation when asked for, and
    // the centring. Sets the modified flag and leaves the views to the caller. Returns the count
    // of the last step (atoms or bonds) with the molecules' atoms added; 0 when nothing was done.
    int RunAutoBuild();
    // A structure opened from another program's file, a job or a SIF text comes without a
    // picture: its Auto-Builder is switched on with the program's automatic-build settings and
    // builds one (all atoms of a molecule without a cell). The build is part of the opening, so
    // the document stays unmodified.
    void BuildOpenedStructure();
    // The values of the display settings sheet that runs on this document into the picture's
    // display data, and as the defaults of new pictures; nothing without a sheet. The caller takes
    // the undo step and updates the views.
    void ApplyDisplaySettings();
    // The display settings sheet while it runs on this document, else null.
    CDisplayStructureSheet* m_displaySheet = nullptr;
    // The status text of the picture's state: 0 the rotation angles (with the viewing direction
    // as Miller indices when the cell is valid), 1 the shift, 2 the enlargement, 3 the viewing
    // distance; any other kind leaves the text as it is.
    void FormatViewState(CString& text, int kind) const;

    int GetUndoCount() const { return int(m_undoList.size()); }
    // The action code of the newest undo step; 0 when there is none.
    int LastUndoCode() const;
    int GetRedoCount() const { return int(m_redoList.size()); }
    BOOL IsUndoGroupOpen() const { return m_undoGroup != 0; }

    int m_temporary = 0;
    DocumentOrigin m_origin;
    CString m_autoSavePath;  // empty until the first auto-save
    // The atomic-parameter row the parameter editor starts on; -1 for none.
    int m_currentParameter = -1;
    CStructure m_structure;

protected:
    // Edit > Undo and Edit > Redo: back to the newest step of the list, whose place the present
    // state takes in the other list; the modified flag becomes the one of the step.
    void OnEditUndo();
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnEditRedo();
    void OnUpdateEditRedo(CCmdUI* pCmdUI);
    // The picture's commands, each one undo step. Orientation sets the turn and shift absolutely,
    // Reset Orientation goes back to the unturned picture; Rotate and Shift turn and move by what
    // the dialog was last given (by OK, or by Apply and then Cancel). The centre of rotation comes
    // from its dialog, or at once from the selected atoms (else the centre of gravity). Choosing the
    // present model does nothing; a model or a switch also becomes the default of new pictures.
    // The coordinate system's and the legend's Apply is a step of its own; OK after it takes no
    // second one unless something changed since.
    void OnOrientation();
    void OnResetOrientation();
    void OnCenterOfRotation();
    void OnCenterOfRotationNow();
    void OnRotateStructure();
    void OnShiftStructure();
    void OnModel(UINT id);
    void OnUpdateModel(CCmdUI* pCmdUI);
    void OnDisplaySwitch(UINT id);
    // Ellipsoids are drawn in the ball-and-stick model only.
    void OnUpdateDisplaySwitch(CCmdUI* pCmdUI);
    void OnCoordinateSystem();
    void OnLegend();
    // The legend lists atom types: without any there is nothing to set up.
    void OnUpdateLegend(CCmdUI* pCmdUI);
    // Representation: the display settings sheet, whose Apply and OK the main window hands to
    // ApplyDisplaySettings with the undo step.
    void OnRepresentation();
    DECLARE_MESSAGE_MAP()

private:
    // The structure built from the rigid body or molecule the user chooses; FALSE when the user
    // cancelled, with built FALSE when the choice was none.
    BOOL BuildFromChosenMolecule(BOOL& built);
    using BackupList = std::deque<std::unique_ptr<CBackup>>;
    // Restores the newest step of from and puts the present state at the end of to.
    void StepBack(BackupList& from, BackupList& to);
    void UpdateUndoItem(CCmdUI* pCmdUI, const BackupList& list, UINT enabledFormat, UINT disabledText) const;

    BackupList m_undoList;
    BackupList m_redoList;
    int m_undoGroup = 0;

    BOOL SaveWithoutClearingModified(LPCTSTR path);
    BOOL ExportTextFormat(int code, const CString& path, BOOL selectedOnly);
    BOOL ExportConfiguration(const CString& path);
    BOOL ExportThroughConversion(int code, const CString& path);
    void ShowViewState(int kind) const;
    // A display switch of the picture, its default for new pictures and its undo code.
    struct DisplaySwitch {
        BYTE* value;
        BYTE* setting;
        int undoCode;
    };
    DisplaySwitch SwitchOf(UINT id);
    void SetRotationCentre(DocumentCommand& command, const std::function<void(float*)>& newCentre);
    // What the legend's OK hands back besides the overlay: whether it differs, and taking it.
    struct OverlaySelection {
        std::function<bool()> pending;
        std::function<void()> take;
    };
    void RunOverlayCommand(COverlayDlg& dialog, int undoCode, const std::function<void()>& take,
                           const OverlaySelection& selection = {});
    // The main frame's status-bar text.
    static void ShowStatusText(const CString& text);
    // The status text of the format with the file's path.
    static void ShowStatus(UINT formatId, const CString& path);
    void DeleteTemporaryFiles() const;
    bool ContainerSharedWithOtherDocument() const;
};
