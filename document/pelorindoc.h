// CPelorinDoc: the document of Pelorin's one template. It holds one crystal structure and what
// the document adds around it: where the structure came from, the name of its auto-save file and
// its undo and redo steps. Its commands follow one course (documentcommand.h). Its file is the
// 12-byte document head followed by the structure's record stream. Besides the template's
// documents there are temporary ones, made from an origin to hold one structure while a dialog
// or a search reads it; they are never shown and own nothing on disk.
#pragma once

#include "documentorigin.h"
#include "model/structure.h"
#include "platform/os/ownerlock.h"
#include "platform/ui/document.h"
#include "resources/resourceids.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class CBackup;
class CBondType;
class CCmdUI;
class CDisplayStructureSheet;
class COverlayDlg;
class CDocInfo;
class CFindSymmetrySheet;
class CPolyhedronSheet;
struct AddAtomsRequest;
struct DocumentCommand;
struct FillSpheresRequest;
class CView;

// The polyhedra's command beside the designs, which no menu of the program carries.
constexpr UINT ID_POLYHEDRA = 32808;

// A new unique file in the temporary folder with the prefix; empty when none can be made.
CString NewTemporaryFile(const char* prefix);

// The view-update hint after undo and redo and after edits of the cell, the space group and the
// atomic parameters.
constexpr LPARAM HINT_STRUCTURE_CHANGED = 0x30000;
// The view-update hints after the bibliographic data changed and of Update All.
constexpr LPARAM HINT_BIBLIOGRAPHIC_DATA = 0x10000;
constexpr LPARAM HINT_UPDATE_ALL = 0xFF0000;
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
    // The structure picture through the document's structure view (FALSE without one): a VRML
    // scene; a metafile, with the writing told in the status bar; a bitmap of the kind after the
    // bitmap settings. The picture is drawn anew after a metafile or a bitmap.
    BOOL ExportVrml(const CString& path);
    BOOL ExportMetafile(const CString& path);
    BOOL ExportBitmap(int kind, const CString& path);
    // The pattern's peaks (peakList TRUE) or reflections in the diffraction format (a code of the
    // format letters, 64 '@' and on). The export options dialog asks which data and intensities
    // when the pattern holds both kinds; block intensities that are written at their mean
    // position are told. The file is replaced whole once the text is complete. FALSE when nothing
    // was written: cancelled, nothing to write in that format, or the file not made (told).
    BOOL ExportDiffractionData(BOOL peakList, int format, const CString& path);

    // Save As with the filter entry chosen (1-based) and the path: the document's own format
    // under the new path for entries 1 and 2, a structure format through ExportStructure, or the
    // picture (11 VRML, 12 metafile, 13 bitmap). A file name without a '.' gets the entry's
    // extension. A metafile of a rendered picture asks first whether the plain drawing is meant;
    // No writes nothing. FALSE when nothing was written.
    BOOL SaveAsType(int type, CString path);
    void OnFileSaveAs();

    // The Diffraction commands. Insert: a diffraction data file chosen in the open dialog is
    // imported with its own undo step; a cancelled or failed import takes the step back and leaves
    // the document unmodified. The import's result.
    BOOL InsertDiffractionData();
    void OnInsertDiffractionData();
    // Stick Pattern keeps the present profile type as the default and shows sticks; Profile
    // Pattern goes back to the default type and calculates both profiles. Each one undo step.
    void OnStickPattern();
    void OnUpdateStickPattern(CCmdUI* pCmdUI);
    void OnProfilePattern();
    void OnUpdateProfilePattern(CCmdUI* pCmdUI);
    // Save Diffraction Data: the peaks for the two peak-list types, else the reflections, in the
    // type chosen in the save dialog; no undo step and no modified flag. Enabled while the
    // pattern holds peaks or reflections.
    BOOL SaveDiffractionData();
    void OnSaveDiffractionData();
    void OnUpdateSaveDiffractionData(CCmdUI* pCmdUI);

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

    // Cell Parameters: the constants from the cell dialog with an undo step; when they no longer
    // fit the space group's crystal system the user may change the group at once (the space-group
    // command is posted). The command's result.
    int EditCell();
    void OnEditCell();
    // The space group needs a cell.
    void OnUpdateEditSpaceGroup(CCmdUI* pCmdUI);

    // Powder Pattern Settings: the dialog on the structure's powder data, one undo step; the
    // values become the program's defaults, the pattern is outdated and its R-factor unknown, and
    // a changed window or wavelength empties the observed peak list. The command's result.
    int EditPowderSettings();
    void OnPowderSettings();
    // Diagram Settings, when no diagram pane takes the command: the sheet on the structure.
    void OnDiagramSettings();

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
    // Building the picture, each with its undo step; the counts created are returned. A block of
    // whole cells of a kind 0..7 (the unit cell, doubled along x, y, z or xy, 2x2x2, 3x3x3, 4x4x4)
    // widened by epsilon on every side. The selected atoms, else all, connected by the rules;
    // nothing without created atoms. One polyhedron around the selected atoms, on the central
    // atom chosen in its dialog among the sites near their centre or on a new dummy site there
    // (TRUE when built). The edges of a range of cells (xmin, ymin, zmin, xmax, ymax, zmax) in
    // the cell-edge style of the settings, with the axes shown or not.
    int FillSuperCell(int kind, float epsilon);
    int ConnectAtoms(CArray<CBondType>* rules);
    BOOL BuildPolyhedron();
    int AddCellEdges(const int* range, BYTE showAxes);
    // Every cell edge and the axes take the cell-edge style of the settings, with the axes shown
    // or not; returns the edges restyled.
    int UpdateCellEdges(BYTE showAxes);
    // The sheet's design of polyhedra over the polyhedra of the selected central atoms, with the
    // central atom's colour when the sheet asks for it; returns the polyhedra changed.
    int ApplyPolyhedronDesign(const CPolyhedronSheet& sheet);
    // Asks to switch the Auto-Builder off before building by hand; FALSE when the user keeps it.
    BOOL MayBuildByHand();
    int AddAtoms(const AddAtomsRequest& request);
    int FillSpheres(const FillSpheresRequest& request);
    // Builds the picture anew as the structure's automatic-build settings say, when its
    // Auto-Builder is on: all atoms or the cell range, bonds, coordination spheres and polyhedra
    // around the central elements, whole molecules, the default orientation when asked for, and
    // the centring. Sets the modified flag and leaves the views to the caller. Returns the count
    // of the last step (atoms or bonds) with the molecules' atoms added; 0 when nothing was done.
    int RunAutoBuild();
    // Looks for a space group above the structure's (the tolerance scan of Find Symmetry, each
    // candidate with three merging tolerances; a trial of a lower group, of the same group and
    // cell, or of a density more than 5 % off is passed over; the main frame scores the rest by
    // their R-factor) and transforms the structure, its reflections with it, into the accepted one
    // of the highest number. The status bar tells how it goes. TRUE when transformed.
    BOOL FindSpaceGroup();
    // The symmetry search's result replaces the structure, its reflections transformed with it;
    // then the engine's configuration of it, the modified flag, the automatic build and the
    // views' updates.
    void TakeSymmetryResult(const CFindSymmetrySheet& sheet);
    void FinishSymmetryChange();
    // A structure opened from another program's file, a job or a SIF text comes without a
    // picture: its Auto-Builder is switched on with the program's automatic-build settings and
    // builds one (all atoms of a molecule without a cell). The build is part of the opening, so
    // the document stays unmodified.
    void BuildOpenedStructure();
    // The values of the display settings sheet that runs on this document into the picture's
    // display data, and as the defaults of new pictures; nothing without a sheet. The caller takes
    // the undo step and updates the views.
    void ApplyDisplaySettings();
    // While above 0 the diffraction diagram takes its ranges anew at each update.
    int m_diagramReset = 0;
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

    // The structure's data by command, each with its undo step (the hint HINT_STRUCTURE_CHANGED
    // unless told): the bibliographic data (hint HINT_BIBLIOGRAPHIC_DATA; a changed Z recomputes the
    // sum formula), the atomic parameters from the current row (applied under the wait cursor), an
    // atom inserted in the middle of two or more selected atoms, the atom types (hint 0), and the
    // transformation to P 1, which does nothing, silently, on P 1, without a cell or without a site
    // whose coordinates are all defined. Properties only shows; Update All only updates the views
    // (hint HINT_UPDATE_ALL).
    void OnBibliographicData();
    void OnAtomicParameters();
    void OnInsertAtom();
    void OnUpdateInsertAtom(CCmdUI* pCmdUI);
    void OnAtomTypes();
    void OnUpdateAtomTypes(CCmdUI* pCmdUI);
    void OnTransformToP1();
    void OnUpdateTransformToP1(CCmdUI* pCmdUI);
    void OnFileProperties();
    void OnViewUpdateAll();

    // The designs of the picture's objects (hint 0): the atom-type and bond-type sheets, the designs
    // of the selected atoms and bonds, whose sheets' Apply is a step of its own, and the two
    // entries that open the one or the other by the selection without a step of their own. Copy
    // Style keeps the style of the one selected object for the program's run; Paste Style sets it
    // on the selected objects of the same kind (atom and bond labels take each other's) with an
    // undo step, and marks the document modified only when an object took it.
    void OnAtomDesigns();
    void OnUpdateAtomDesigns(CCmdUI* pCmdUI);
    void OnBondDesigns();
    void OnUpdateBondDesigns(CCmdUI* pCmdUI);
    void OnEditAtomTypes();
    void OnEditAtomDesigns();
    void OnEditBondTypes();
    void OnEditBondDesigns();
    void OnCopyStyle();
    void OnUpdateCopyStyle(CCmdUI* pCmdUI);
    void OnPasteStyle();
    void OnUpdatePasteStyle(CCmdUI* pCmdUI);
    // Polyhedron Designs: the default design of new polyhedra, with an undo step, which existing
    // polyhedra take when the user asks (only then is the document modified); with a polyhedron
    // centre selected, the design of the selected polyhedra (ID_EDIT_POLYHEDRON_DESIGNS) instead.
    void OnPolyhedronDesigns();
    // The design of the polyhedra around the selected centres, starting from their common design;
    // the sheet's Apply is a step of its own. Enabled while a selected atom is a polyhedron centre.
    void OnEditPolyhedronDesigns();
    void OnUpdateEditPolyhedronDesigns(CCmdUI* pCmdUI);
    // Polyhedra: the design of the polyhedra when every selected atom is a centre, else Add
    // Polyhedra; no step of its own.
    void OnPolyhedra();
    // Cell Edges Design: the cell-edge settings and the axes switch from their dialog, then every
    // edge restyled (UpdateCellEdges). Enabled while the picture holds a cell corner.
    void OnCellEdgesDesign();
    void OnUpdateCellEdgesDesign(CCmdUI* pCmdUI);

    // Labels of atoms and bonds and the picture's own texts (hint 0). Atom Labels and Bond Labels
    // label the selected atoms (bonds) from the defaults, or from the selected labels' common
    // style, which also takes the result, and edit the selected labels when no atom (bond) is
    // selected; Add Labels labels both without asking. The edit dialogs' Apply is a step of its
    // own; after it, OK on the labels takes none without a change, OK on the texts one more. Text
    // edits the selected texts, or adds one; an added empty text still sets the text defaults and
    // marks the document modified.
    void OnAddLabels();
    void OnUpdateAddLabels(CCmdUI* pCmdUI);
    void OnAddAtomLabels();
    void OnAddBondLabels();
    void OnAtomLabels();
    void OnUpdateAtomLabels(CCmdUI* pCmdUI);
    void OnBondLabels();
    void OnUpdateBondLabels(CCmdUI* pCmdUI);
    void OnEditAtomLabels();
    void OnEditBondLabels();
    void OnAddText();
    void OnText();
    void OnEditText();
    // The commands on the selected objects of one kind (the designs of atoms and bonds, the labels
    // of atoms and bonds, the texts) are enabled while an object of that kind is selected.
    void OnUpdateSelectedKind(CCmdUI* pCmdUI);

    int m_temporary = 0;
    // Where the symmetry programs of the space-group search come from; empty: the program's folder.
    CString m_symmetryProgramFolder;
    DocumentOrigin m_origin;
    CString m_autoSavePath;  // empty until the first auto-save
    // Marks the auto-save file as this running program's, so that another copy of the program
    // does not take it for a leftover of one that ended.
    COwnerLock m_autoSaveOwner;
    // The atomic-parameter row the parameter editor starts on; -1 for none.
    int m_currentParameter = -1;
    // The rows the atom-type and bond-type editors start on.
    int m_currentAtomType = 0;
    int m_currentBondType = 0;
    CStructure m_structure;
    // While a running seed's intermediate results stand in the structure: the structure as it was
    // before them (a CBackup, which the run holds). A save writes that one, so that a file never
    // holds one structure beside another one's figures, with its run as one stopped there.
    std::weak_ptr<CObject> m_runSeedStart;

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
    // Auto Format: one of the prepared picture styles, chosen in its dialog, with an undo step.
    void OnAutoFormat();
    // The automatic build's settings (the picture built anew by them) and its switch, which takes
    // no undo step; the unattended space-group search after its undo step.
    void OnAutoBuildSettings();
    // Starting a solution (after asking whether to resume a stopped run), stopping it, and
    // refining: the main frame's commands run them.
    void OnSolveStructure();
    void OnUpdateSolveStructure(CCmdUI* pCmdUI);
    void OnStartStructureSolution();
    void OnUpdateStartStructureSolution(CCmdUI* pCmdUI);
    void OnStopStructureSolution();
    void OnUpdateStopStructureSolution(CCmdUI* pCmdUI);
    void OnRefine();
    void OnUpdateRefine(CCmdUI* pCmdUI);
    void OnStartRefinement();
    void OnUpdateStartRefinement(CCmdUI* pCmdUI);
    void OnAutoBuild();
    void OnUpdateAutoBuild(CCmdUI* pCmdUI);
    void OnDetermineSpaceGroup();
    // Find Symmetry: the wizard's result, when finished, replaces the structure; a changed sum
    // formula is pointed out.
    void OnFindSymmetry();
    void OnUpdateDetermineSpaceGroup(CCmdUI* pCmdUI);
    BOOL HasSiteWithCoordinates() const;

    // The Build menu's, the Build toolbar's and the picture's context menus' commands: fills and
    // additions (fillcommands.cpp), rules and what is built by them (connectivitycommands.cpp),
    // destroying (destroycommands.cpp). Each is one undo step; one update handler serves all.
    void OnFillUnitCell();
    void OnFillSuperCell();
    void OnFillCellRange();
    void OnFillBox();
    void OnFillSphere();
    void OnAddAtoms();
    void OnAddAllAtoms();
    void OnSpheres();
    void OnFixedSpheres();
    void OnCoordinationSpheres();
    void OnFillCoordinationSpheres();
    void OnMolecules();
    void OnCompleteFragments();
    void OnAddCellEdges();
    void OnAddUnitCellEdges();
    void OnFilter();
    void OnFilterOff();
    void OnMoleculeCage();
    void OnMoleculeCageOff();
    void OnConnectivity();
    void OnConnectAtoms();
    void OnInsertBond();
    void OnAddPolyhedra();
    void OnAddPolyhedraNow();
    void OnDestroyAll();
    void OnDestroyNonBondedAtoms();
    void OnDestroyAtoms();
    void OnDestroyBonds();
    void OnDestroyAtomLabels();
    void OnDestroyBondLabels();
    void OnDestroyText();
    void OnDestroyMolecules();
    void OnDestroyFragment();
    void OnDestroyCellEdges();
    void OnDestroyPolyhedra();
    void OnDeleteObjects();
    void OnUpdateBuildCommand(CCmdUI* pCmdUI);
    // Add Polyhedra of the Build menu: a picture with atoms.
    void OnUpdateAddPolyhedra(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // Writes the structure as the seed's start holds it, with the run's newest restart state and
    // the run as stopped: a seed's intermediate results are never saved.
    void StoreCutOffRun(CArchive& ar, CBackup& seedStart);
    // The structure built from the rigid body or molecule the user chooses; FALSE when the user
    // cancelled, with built FALSE when the choice was none.
    BOOL BuildFromChosenMolecule(BOOL& built);
    using BackupList = std::deque<std::unique_ptr<CBackup>>;
    // Restores the newest step of from and puts the present state at the end of to.
    void StepBack(BackupList& from, BackupList& to);
    void UpdateUndoItem(CCmdUI* pCmdUI, const BackupList& list, UINT enabledFormat, UINT disabledText) const;
    // Removes the newest undo step without restoring it, after a step whose change did not happen.
    void DropNewestUndoStep();

    BackupList m_undoList;
    BackupList m_redoList;
    int m_undoGroup = 0;

    // Whether a command of the Build menu, toolbar or context menus can run now.
    BOOL IsBuildCommandEnabled(UINT id) const;
    // Molecules and Complete Fragments under the progress text, ending with the result texts of
    // the molecule generator.
    int BuildMolecules(UINT progressText, const std::function<int(int& atoms, int& molecules)>& build);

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
