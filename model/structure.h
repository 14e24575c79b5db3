// CStructure: one crystal structure with everything that belongs to it: its descriptive data,
// cell, space group and atomic parameter list (the master data), what is derived from them
// (sites, types), the picture built from them (atoms, bonds, designs, labels, texts, polyhedra,
// display settings), the reported geometry, the powder pattern, the solution-job data and the
// selection. It is stored as a stream of tagged records, and copied whole for undo and redo.
#pragma once

#include "atoms.h"
#include "atomsites.h"
#include "atomtypes.h"
#include "biblio.h"
#include "bonds.h"
#include "bondtypes.h"
#include "model/base/cell.h"
#include "conns.h"
#include "datestamp.h"
#include "designs.h"
#include "labels.h"
#include "objectinfo.h"
#include "parms.h"
#include "model/base/symmetry.h"
#include "usertexts.h"

#include "analysis/dist.h"
#include "analysis/geominfos.h"
#include "editing/polyhedra.h"
#include "jobs/diff42.h"
#include "picture/coordsystem.h"
#include "picture/displaydata.h"
#include "picture/legend.h"
#include "powder/powder.h"

#include "platform/core/array.h"
#include "platform/core/cstring.h"
#include "platform/core/lists.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

#include <vector>

class CArchive;
class CAtomCodeIndex;
class CDC;
class CListCtrl;
class CStdioFile;
class CPelorinDoc;

// The atoms of one walk along the bonds of the picture, in the order they were reached. Each
// walk has its own, so walks of different structures, or one inside another, never share marks.
struct FragmentWalk {
    static constexpr int MaxAtoms = 16384;  // collected atoms and depth of the walk alike
    std::vector<int> atoms;
    int deepest = 0;
    bool overflow = false;
    std::vector<bool> collected;  // by atom index
};

// Records of the structure itself.
constexpr LONG EndRecordTag = 0;
constexpr LONG TitleRecordTag = 511;
constexpr LONG DatesRecordTag = 513;
constexpr LONG AutoBuildRecordTag = 400;

// A record the reader does not know, kept as read until the structure is cleared; never written.
struct UnknownRecord {
    LONG tag = 0;
    LONG length = 0;
    std::vector<BYTE> block;  // exactly length bytes
};

// The switches of the automatic build that follows a solution run or an import, stored with the
// structure (record 400).
struct AutoBuildSettings {
    int leading = 0;  // the Auto-Builder switch: the automatic build does nothing while it is 0
    int addAll = 0;
    int fill = 0;
    int connect = 0;
    int spheres = 0;
    int molecules = 0;
    int polyhedra = 0;
    int centering = 0;
    float cellRange[6] = {};  // fractional minimum along a, b, c, then maximum
    BYTE block[20] = {};  // stored and kept as read
};

// The user's own choice of switches and cell range becomes the default of the structures made
// from now on (the settings store's AutoBuild section; the switch and the block stay out).
void StoreAutoBuildDefaults(const AutoBuildSettings& settings);

// What the building tools work from; filled from the settings store by the building code.
struct BuildSettings {
    float fillEpsilon = 0;
    CArray<int> centralTypes;  // atom types at the centres of spheres and polyhedra
    CArray<int> ligandTypes;
    float bondSearchExtents[3] = {};
    int cageMask = 0;  // 0x01 crystal, 0x02 cartesian, 0x04 spherical
    float cages[17] = {};  // crystal 6, cartesian 6, spherical centre, rmin, rmax
    int maxRecursionDepth = 0;
    float fillAreaZ[2] = {};
};

// Flags of CStructure::AutoFormat.
constexpr int AutoFormatAtomTypes = 1;
constexpr int AutoFormatBondTypes = 2;
constexpr int AutoFormatPolyhedronDefault = 4;

class CStructure : public CObject {
public:
    CStructure();
    ~CStructure() override;
    CStructure(const CStructure&) = delete;
    CStructure& operator=(const CStructure&) = delete;

    // Back to an empty structure; the title, crystal data, space group, labels, user texts,
    // polyhedra, overlays, display and job data stay as they are.
    void Clear();
    // Replaces space group, cell and parameter list; FALSE, with nothing changed, for a symbol
    // the space-group library does not know.
    bool DefineStructure(const char* symbol, const float* cellValues, const CArray<CParm>& parms);

    // Both dates become today's local date; year 0xFFFF and month and day 255 when the clock
    // cannot tell.
    void SetDatesToToday();
    int ResetAutoBuildSettings();
    // Removes and destroys every entry; returns how many there were.
    int ClearSelection();
    // After a purge: atom and bond entries take map[index] (no map: unchanged); an entry mapped
    // below 0, or outside its map, is removed. Returns the entries remapped.
    int RemapSelection(const CArray<int>* atomMap, const CArray<int>* bondMap);
    // The per-atom bond chains again from the bond list, in bond order.
    void RebuildBondLinks();

    // Positions named by symmetry codes. Without a valid cell, codes are not transformed and a
    // site's coordinates are taken as they stand.
    BOOL IsValidSymmetryCode(const SymmetryCode& code) const;
    BOOL GetFractionalPosition(const SymmetryCode& code, float* out) const;
    BOOL GetCartesianPosition(const SymmetryCode& code, float* out) const;
    // Standard uncertainties of the Cartesian position; FALSE, with -999 three times, when neither
    // the site nor the cell has any.
    BOOL GetPositionWithEsd(const SymmetryCode& code, float* out) const;
    // The caller passes a valid code. FALSE, atom untouched, for a site with an undefined
    // coordinate.
    BOOL InitAtomFromCode(CAtom& atom, const SymmetryCode& code) const;
    // Every created atom's position again from its code, then its view position.
    int UpdateAtomCoordinates();
    // The code of operation applied after the code's own; FALSE, code unchanged, when the space
    // group has no such operation or its translations do not fit a code.
    BOOL ApplyOperationToCode(SymmetryCode& code, const float* operation) const;
    // The parameter index of the first generated site at the fractional position, -1 for none.
    int SymmetryCodeFromPosition(const float* position, SymmetryCode& code) const;

    // Orientation of the picture: the rotation and rotation centre of the display data.
    // axisMask: 0x1 x, 0x2 y, 0x4 z; the turns act about the screen axes after the current one.
    void RotateStructure(int axisMask, const float* angles);
    void RotateAndUpdate(int axisMask, const float* angles);
    void ResetOrientation();
    // kind 0..2 crystal axes, 3..5 x, y, z, 6 the crystal direction given, 7 the line from the
    // first to the second selected atom. 0 when the view cannot be set.
    int SetViewAlongAxis(int kind, BOOL reverse, const float* direction = nullptr);
    int SetViewNormalToPlane(float h, float k, float l);
    // By crystal system and cell, then tilted about x and y by the two angles.
    int SetDefaultOrientation(const float* tilt);
    // The indices of the lattice plane normal to the view axis; TRUE when small integers fit.
    BOOL GetOrientationAngles(float tolerance, float* out) const;
    void GetViewTransform(float* out) const;
    BOOL GetCenterOfGravity(float* out, BOOL withCell) const;
    // Writes the structure, or its selected atoms and bonds, in one of the text formats Pelorin
    // writes itself: 9 Schakal, 13 XYZ (both always of all visible site atoms), 20 CSSR, 21 MDL
    // molfile, 35 the engine's molecule file (headed by name). Returns the written atoms plus
    // bonds; 0, nothing written, without a visible site atom or for another format.
    int WriteStructureFile(CStdioFile& file, int format, BOOL selectedOnly, const char* name) const;
    // minMax (or null) receives the smallest and largest distance from the centre. -1 for a
    // structure without atoms, else the number of selected atoms.
    int GetCenterOfSelectedAtoms(float* out, BOOL fractional, float* minMax) const;
    void GetEllipsoidTransform(const float* axes, float* out, const float* operation) const;

    // After a change of the picture: centringMode 0 keeps the rotation centre, 1 recentres when
    // the settings say so, 2 always. Returns the number of atoms transformed.
    int UpdateAfterChange(int centringMode);
    // Empties the picture and creates the four markers and three cell axes again.
    int DestroyPicture();
    int ResetBuildSettings();
    // Derives everything from the cell, space group and parameter list after they were replaced
    // wholesale: metric, symmetry tables, site analysis, sites, types, atoms and bonds. Returns 1.
    int UpdateFromParameters();

    // Edits of the parameter list: each installs the new version and brings every derived list
    // into line. The new site's index; created atoms are not touched.
    int AddParameterAtom(const char* label, const char* description, const float* position);
    // 1; 0 for an empty parameter list.
    int DeleteParameterAtoms(int count, const int* indices);
    // edited: the new list, each entry's previousIndex its old index or -1 for a new site;
    // displacements: one entry per edited site, anisotropic where all six values are defined.
    // Returns the change level: 3 sites added or deleted or element, charge, position or
    // occupancy changed; 2 order changed; 1 another value changed; 0 nothing. A previousIndex
    // outside the old list raises the invalid-argument exception before anything changes.
    int ApplyAtomParameters(const CArray<CParm>& edited, const CArray<CTherm>& displacements);
    // designs parallel to types; only the type indices of sites are read. Returns 1.
    int ApplyAtomTypes(const CArray<CAtomType>& types, const CArray<CAtomDesign>& designs, const CArray<CParm>& sites,
                       BOOL updateAtoms);
    // After the cell constants or the space group were stored. Both return 1.
    int UpdateAfterCellChange();
    int UpdateAfterSpaceGroupChange();
    // Bits a 1, b 2, c 4, alpha 8, beta 16, gamma 32 of the constants the crystal system leaves free.
    int GetFreeCellParameters() const;

    // Summaries derived from the parameter list and the space group. The formula weight per
    // formula unit and "Si O2"; -999, text untouched, when no site counts.
    float GetFormulaSum(CString& out) const;
    // Stores formula sum and weight, density, Wyckoff sequence, formula type and Pearson code.
    int UpdateCrystalData();
    // "hR6"; FALSE with an empty text without a valid cell.
    BOOL GetPearsonCode(CString& out) const;
    // "AB2X4": cations, neutral species and anions by their reduced counts.
    BOOL GetFormulaType(CString& out) const;
    // The interior, edge and pattern colours of the atom under the display's colour
    // differentiation (-1 for the two the mode does not set).
    void GetAtomDesign(const CAtom& atom, LONG* colours) const;
    // 48 slots each; the entries in use with their colours and texts. Returns their number.
    int GetColorDifferentiationLegend(int* entries, LONG* colours, CString* texts) const;
    // 8 slots each: colour and fraction of each component; returns the components.
    int GetMixedSiteComponents(int site, LONG* colours, float* fractions) const;
    // The types used by visible site atoms and listed in the legend, ascending.
    int GetLegendAtomTypes(CArray<int>& out) const;
    // Appends a pair for every two simple types (i <= j); returns the array's size.
    int BuildAtomTypePairs(CArray<CDiff42AtomTypePair>& pairs) const;
    CString& GetSymmetryOperatorText(const SymmetryCode& code, CString& out) const;
    // kind 0 fractional, 1 Cartesian, 2 view coordinates, each with its uncertainty.
    CString& FormatAtomCoordinates(int atom, int kind, CString& out) const;
    // Replaces the field placeholders ("{FIELD=PEARSONCODE}") by the structure's texts.
    CString& ExpandTextFields(CString& out, const char* input) const;
    // Rows of type name and number of created atoms; returns the number of types.
    int FillAtomTypeCountList(CListCtrl* list) const;

    // Growing the picture from existing atoms. Coordination spheres: cycles alternate the roles
    // of central and ligand types; returns the atoms created or newly bonded.
    int FillCoordinationSpheres(int centralCount, const int* centralTypes, int ligandCount, const int* ligandTypes,
                                int cycles, int brokenOff, BOOL& cancelled);
    // -1 on a user break.
    int AddCoordinationShell(int count, const int* atomIndices, int ligandCount, const int* ligandTypes, int brokenOff,
                             BOOL perAtomProgress);
    // Molecules: 0 when no atom was created, -2 after a user break, -1 when the last molecule
    // grown reached a limit (depth or a frontier of 128 atoms), else the number of molecules.
    int GenerateMolecules(int& atomCount, int& moleculeCount);
    int CompleteAllFragments(int& atomCount, int& moleculeCount);
    int CompleteSelectedFragments(int count, const int* atomIndices, int& atomCount, int& moleculeCount);
    // Grows in rounds within the molecule cages; returns the atoms added.
    int GrowMolecule(int start, BOOL& limitReached, BOOL& cancelled);
    // Depth first along visible bonds from the start atom, collecting visible site atoms into
    // walk; 1 when the start atom was collected.
    int CollectConnectedAtoms(int start, FragmentWalk& walk) const;
    // Hides the atoms connected to the atom and their polyhedra; returns the atoms hidden.
    int DestroyMolecule(int atom);
    // Appends the job data's rigid bodies, then one per molecule of the connectivity rules, sorted,
    // centred and named by its formula; returns the bodies appended. Rebuilds the picture.
    int ExtractRigidMolecules(CArray<CDiff42Rigid>& list);

    // The selection: entries are owned by the list, each object at most once through
    // SelectObject. mode 1 adds (a newer rectangle replaces the old), 0 removes, -1 toggles;
    // returns the position touched, null when the entry was removed or absent.
    POSITION SelectObject(const CObjectInfo& entry, int mode);
    // Into an empty selection: copies of all entries; else SelectObject for each, returning the
    // entries that touched a position.
    int AddToSelection(const CTypedPtrList<CPtrList, CObjectInfo*>& list, int mode);
    int ReplaceSelectionOfKind(int kind, const int* indices, int count);
    // One flag per site, type or bond type; each replaces the atom (bond) selection.
    int SelectAtomsOfParameter(int count, const BYTE* flags);
    int SelectAtomsOfType(int count, const BYTE* flags);
    int SelectBondsOfType(int count, const BYTE* flags);
    BOOL IsObjectSelected(const CObjectInfo& entry) const;
    BOOL IsTypeSelected(int kind) const;
    BOOL HasSelectedPolyhedronCenters(BOOL all) const;
    // Everything drawn last: atoms, bonds, labels and user texts with screen data.
    int SelectAll();
    int InvertSelection();
    // The whole molecules of the selected atoms and bonds.
    BOOL SelectMolecules();
    int SelectedIndicesOfType(int kind, CArray<int>& out, BOOL sorted) const;
    int CopySelectedOfType(int kind, CTypedPtrList<CPtrList, CObjectInfo*>& list) const;
    // toSelection: the selection becomes copies of list; else copies of the selection are
    // appended to list. Returns the count of the list written.
    int SetSelection(CTypedPtrList<CPtrList, CObjectInfo*>& list, BOOL toSelection);
    // Sets the entry's rectangle from its object's screen data; FALSE for an unknown kind or an index
    // its list does not hold.
    BOOL GetObjectScreenRect(CObjectInfo& entry) const;
    int GetSelectionRect();

    // Picking, front-most first along the depth order. The object under the point, by priority:
    // legend, coordinate system, bond labels, atom labels, atoms and bonds, user texts.
    BOOL HitTest(POINT point, CObjectInfo& out) const;
    // An atom or bond index, -1 for none.
    int HitTestAtomsAndBonds(POINT point, BOOL& bondHit) const;
    int HitTestAtomLabels(POINT point) const;
    int HitTestBondLabels(POINT point) const;
    int HitTestUserTexts(POINT point) const;
    // line: x0, y0, x1, y1; within tolerance pixels of the segment.
    static BOOL HitTestBondLine(const LONG* line, int tolerance, int x, int y);
    // Appends entries of the drawn objects inside rect, leaving out selected ones unless asked.
    int SelectInRect(const RECT& rect, CTypedPtrList<CPtrList, CObjectInfo*>& out, BOOL includeSelected) const;
    // XOR frames: drawing one twice removes it. offset, when given, is subtracted.
    int DrawSelectionFrame(CDC* dc, const CObjectInfo& entry, const POINT* offset, BOOL dotted) const;
    int DrawSelectionFrames(CDC* dc, const CTypedPtrList<CPtrList, CObjectInfo*>* list, const POINT* offset,
                            BOOL dotted) const;
    // Forgets where the picture drew its objects, before it draws them again.
    void ClearScreenRects();

    // Whole new parameter lists. A molecule becomes sites around their mean (labels: symbol and
    // serial number) and its bonds rules; returns the update's result.
    int CreateFromMolecule(const CDiff42Rigid& molecule);
    // Cartesian sites into a P 1 cell of the given edges, or of the molecule's extent plus 2.5 Å
    // (at least 5 Å) with the molecule moved to the origin; the coordinates become fractional.
    int PlaceMoleculeInBoxCell(const float* edges);
    // Every generated site becomes a site of its own in P 1; every stored code keeps its position.
    // Returns the new site count; -1, nothing changed, when a generated site names no site. The
    // caller runs the update chain.
    int TransformToP1();
    // A keyword structure text (SIF): "SPGR" the space group of that number in its default
    // setting, "CELL" the cell with its edges in nanometres, and each "ATOM" line one new site per
    // component of its composition; then the powder pattern reads the same lines. Only adds or
    // replaces what a line names. Returns 1.
    int ReadKeywordStructure(const CStringArray& lines);

    // Purge and compaction. Removes every hidden atom (the four markers stay) and bond and
    // renumbers bonds, polyhedra and the selection; returns the number of atoms afterwards.
    int PurgeMarkedObjects();
    // Every visible atom with a site and a type takes its type's design; returns the atoms changed.
    int ResetAtomDesignsToTypes();
    // Keep each distinct design in use once, types first; return the designs left. A design index
    // of -1 means none; one beyond the list raises the invalid-argument exception, nothing changed.
    int CompactAtomDesigns();
    int CompactBondDesigns();
    // Drop the labels no atom (bond) refers to; return the labels left.
    int CompactAtomLabels();
    int CompactBondLabels();

    // Destroy marks: the objects stay in their lists, hidden, until the next purge. The markers
    // (atoms 0-3) and the axes (bonds 0-2) are never marked. Each returns the number marked.
    // Every atom without a visible bond that is no polyhedron's centre or corner.
    int MarkNonBondedAtoms();
    // The cell edges and their corner points; returns the edges marked.
    int MarkCellEdgesDestroyed();
    // The selected bonds lose their labels; their selection entries stay for the purge.
    int MarkSelectedBonds();
    // The selected atoms with their bonds and the polyhedra around them.
    int MarkSelectedAtoms();
    // The selected atom (bond) labels leave the selection and their owners; they stay in their
    // list for the next label compaction. Returns the labels detached.
    int DetachSelectedLabels(BOOL bondLabels);
    // Removes the selected user texts and their selection entries; returns how many were selected.
    int DestroySelectedTexts();
    // The destroy commands: mark, then purge (or compact the labels). Each returns what it
    // destroyed, 0 when nothing changed.
    int DestroyEverything();
    int DestroyNonBondedAtoms();
    int DestroySelectedAtoms();
    int DestroySelectedBonds();
    int DestroySelectedLabels(BOOL bondLabels);
    int DestroySelectedMolecules();
    // With exactly two selected atoms joined by a bond: that bond, and what still hangs on the
    // second atom; the selection is cleared.
    int DestroyFragment();
    // Selected atoms, bonds, texts and labels at once.
    int DeleteSelectedObjects();
    // One of the six prepared picture styles (0 rendered, 1 light bulbs, 2 flat colours, 3 black
    // edges on white, 4 grey scale, 5 black and white); flags ask for the types' designs and the
    // default polyhedron design to follow. 1; 0, nothing changed, for another style.
    int AutoFormat(int style, int flags);

    // Designs, labels and texts of the selection. A get merges the values of the selected objects
    // of one kind, in ascending index order, into one whose differing fields are mixed; a set
    // writes the defined fields of a value into every selected object of that kind, equal designs
    // staying shared. Each returns the number of selected objects of its kind (0 at once when the
    // structure has no object of that kind); an index outside its list raises the
    // invalid-argument exception.
    int GetSelectedAtomsDesign(CAtomDesign& out) const;
    int SetSelectedAtomsDesign(const CAtomDesign& design);
    int GetSelectedBondsDesign(CBondDesign& out) const;
    int SetSelectedBondsDesign(const CBondDesign& design);
    // The three axis bonds and every cell edge take the design whole; returns their number.
    int SetCellEdgesDesign(const CBondDesign& design);
    int GetSelectedAtomLabels(CLabel& out) const;
    int SetSelectedAtomLabels(const CLabel& label);
    int GetSelectedBondLabels(CLabel& out) const;
    int SetSelectedBondLabels(const CLabel& label);
    int GetSelectedTexts(CUserText& out) const;
    int SetSelectedTexts(const CUserText& text);
    // The polyhedra around the selected atoms; with none, the default design and 0.
    int GetSelectedPolyhedraDesign(CPolyhedron& out) const;
    // The fill colour is the central atom's main colour with useAtomColour, else the design's;
    // returns the polyhedra changed.
    int SetSelectedPolyhedraDesign(const CPolyhedron& design, BOOL useAtomColour);
    int ApplyDefaultDesignToAllPolyhedra();
    // Each ordinary bond takes the design of the first bond type of its atoms' types, then the
    // bond designs are compacted; returns the bonds changed.
    int ResetBondDesignsToTypes();
    // A copy of the template for each selected atom (bond), coloured as its design with
    // colourFromObject; an existing label is overwritten only with replace. Returns the labels
    // added or replaced.
    int AddAtomLabels(const CLabel& templ, BOOL colourFromObject, BOOL replace);
    int AddBondLabels(const CLabel& templ, BOOL colourFromObject, BOOL replace);

    // Services on created atoms and bonds.
    int UpdateAtomEllipsoidFlags();
    // Hides the atom and its bonds; 0 when it was hidden already.
    int DestroyAtom(int index);
    // The bond joining the two atoms, hidden ones included; null for none.
    CBond* FindBond(int a, int b);
    // Binds an ordinary bond to the rule of its two sites, appending one when there is none, and
    // marks that rule rotatable. -1 for an axis, cell edge or hidden bond.
    int FindConnRuleForBond(int bondIndex);
    // Binds every ordinary bond to the last rule of its two sites and gives it the default bond
    // design, red for a rotatable rule. Returns the number bound.
    int MarkRotatableBonds();

    // Measures between atoms named by codes. FALSE, outputs untouched, when a code gives no
    // position; an uncertainty nothing is known about is -999.
    BOOL CalcDistance(const SymmetryCode& a, const SymmetryCode& b, float& distance, float& esd) const;
    float CalcDistanceEsd(const SymmetryCode& a, const SymmetryCode& b, const float* fa, const float* fb,
                          float distance) const;
    BOOL CalcAngle(const SymmetryCode& a, const SymmetryCode& vertex, const SymmetryCode& c, float& angle,
                   float& esd) const;
    float CalcAngleEsd(const SymmetryCode& a, const SymmetryCode& vertex, const SymmetryCode& c) const;
    BOOL CalcTorsion(const SymmetryCode& c1, const SymmetryCode& c2, const SymmetryCode& c3, const SymmetryCode& c4,
                     float& torsion, float& esd) const;
    // Recomputes the reported distances, angles and torsions, dropping those whose atoms are gone;
    // returns how many are left.
    int UpdateGeometryInfos();
    // The picked atoms (indices of created atoms in pick order) as a reported distance (kind 2),
    // angle (3) or torsion (any other kind), its codes taken about the reference atom (the
    // first, the vertex, the second) so that every image of one group gives the same entry.
    // TRUE when it was appended; FALSE when an equal entry existed. index receives its index.
    BOOL AddGeometryFromSelection(int kind, const int* atomIndices, int& index);
    // Moves the created atoms connected to the atom (bonds marked hidden are not crossed) by the
    // Cartesian shift: each parameter atom of the fragment once, through its image's operator,
    // then the sites and atoms follow. 0, nothing moved, when two images of one parameter atom
    // would need different shifts. Returns the atoms of the fragment.
    int ShiftFragment(int atom, const float* shift);
    // The picked object described in name and value rows appended to the list; FALSE, no rows,
    // for a label whose atom or bond is gone and for an unknown kind.
    BOOL GetObjectInfoText(const CObjectInfo& object, CListCtrl* list) const;

    // The data sheet's body of one section (0 bibliographic data, 1 crystal data, 2 atomic
    // coordinates, 3 anisotropic displacement parameters, 4 reported geometry with its symmetry
    // codes) appended to text as rich text, without its heading. columnFlags (section 2): bit 0
    // the Wyckoff column, bit 1 the site symmetry. Rows step the progress every fifth row from
    // progressOffset of progressTotal (none for a negative total). FALSE after a user break.
    BOOL GetDataSheetRtf(CString& text, int section, int columnFlags, int progressOffset, int progressTotal) const;

    // Neighbour searches over the lattice images of the generated sites; ranges are inclusive.
    // Around a parameter atom (its own image left out), of the types listed (all without a
    // list), appended in site and translation order: the count, -1 when the atom has no position.
    int CollectNeighbourDistances(CArray<CDist>& list, int centre, float min, float max, int typeCount,
                                  const int* types, BOOL withEsd) const;
    // The same around every parameter atom in turn, through a spatial grid of the images.
    int CollectAllNeighbourDistances(CArray<CDist>& list, float min, float max, int typeCount, const int* types,
                                     BOOL withEsd) const;
    // Around a Cartesian point, every site, sorted by distance; the list is replaced.
    int FindNeighboursInRange(CArray<CDist>& list, const float* centre, float min, float max) const;
    // Around a Cartesian point, the sites of the type types[0]; 1 at the first when stopAtFirst.
    int CollectDistancesAround(CArray<float>* out, const float* centre, float min, float max, const int* types,
                               BOOL stopAtFirst) const;
    // Around each parameter atom of the rule's first type, the rule's second type in its window.
    int CollectPairDistances(CArray<float>* out, const CBondType& rule, BOOL stopAtFirst) const;
    // Each pair's distances up to max into its own values; pairsUsed counts the pairs whose two
    // types the structure has. Returns all distances appended.
    int CollectReferenceDistances(float max, CArray<CDiff42AtomTypePair>& pairs, int& pairsUsed) const;
    // Shortest and longest distance of the vertices from the centre (999999 and -999999 without).
    void GetPolyhedronDistanceRange(const CPolyhedron& polyhedron, float* range) const;

    // The record stream: reading appends to what the structure holds, so it reads into a new or
    // cleared structure. Both return 0; reading stops at the end record.
    int LoadFromArchive(CArchive& ar);
    int StoreToArchive(CArchive& ar);
    // The whole-object form of undo and redo snapshots, for the same running program only.
    void SerializeBackup(CArchive& ar);
    void SerializeTitleRecord(CArchive& ar, LONG tag);
    // whole 0: record 513 (loading after tag and length); whole 1: the eight date bytes.
    void SerializeDatesRecord(CArchive& ar, int whole);
    // whole 0: record 400 (loading after tag and length); whole 1: its 52 data bytes.
    void SerializeAutoBuildRecord(CArchive& ar, int whole);

    // The calculated powder pattern into the powder data: 1 done, -2 a cell constant unset, -3 no
    // atom sites, -4 an element without a neutron scattering length (named in missingElement),
    // -8 user break, 0 no parameter list or atom types.
    int CalcPowderPattern(int* missingElement = nullptr);

    // Building the picture: filling space with site images, connecting atoms, cell edges and
    // coordination polyhedra. None of these removes anything, and none updates the view; the
    // command that calls them ends with UpdateAfterChange. Search boxes and translation ranges
    // beyond the -128..127 cells a symmetry code holds are refused.
    static constexpr int MaxNeighbours = 128;
    // kind 1 fractional box, 2 Cartesian box, 3 view box (x and y relative to the rotation
    // centre), 4 sphere shell (centre, rmin, rmax); boxes as minimum x, y, z, then maximum.
    // Returns the atoms added, else the cell edges added; -1 for a bad kind or region.
    int FillStructure(int kind, const float* region, int quiet);
    int FillFixedSpheres(int count, const int* atomIndices, float rmin, float rmax);
    // range: translations xmin, xmax, ymin, ymax, zmin, zmax. The building filter is not consulted.
    int AddAtomsFromParameters(int siteCount, int operatorCount, int centringCount, const int* siteIndices,
                               const int* operatorIndices, const int* centringIndices, const int* range);
    // Codes and ranges of codes ("c1-c2") separated by blanks, commas, semicolons or slashes;
    // allValid is cleared when a token is no code.
    int AddAtomFromCodeText(const char* text, int* allValid);
    // The atoms and bonds of the connectivity rules, then each site not yet in the picture.
    int AddAllAtoms();
    // The bonds of the connectivity rules between two sites as given (such as a PDB entry's CONECT
    // records) between the atoms that exist: each atom of the one site with the atom of the other
    // under the same operation and translation, whatever their distance. Returns the bonds created
    // or revived.
    int ConnectRuleAtoms();
    // Every pair of the atoms (all of them for count 0) whose bond type in the list is enabled and
    // whose distance lies in its window; without a list every pair. Returns the bonds created or
    // revived.
    int ConnectAtoms(int count, const int* atomIndices, CArray<CBondType>* bondTypeList, int ruleIndex,
                     const CBondDesign* design);
    // Creates the images of sites within bonding distance (or within window, rmin and rmax) of
    // the atom and bonds them to it; with neighbours, lists them instead of bonding. added and
    // neighbours hold up to MaxNeighbours indices; the count returned counts all.
    int AddBondedNeighbours(int centre, int* added, int cage, int ligandTypeCount, const int* ligandTypes,
                            int brokenOff, int* neighbours, const float* window);
    // The fractional half extents of the longest enabled bond; FALSE when no bond type is enabled.
    BOOL ComputeBondSearchExtent();
    // range: translations xmin, ymin, zmin, xmax, ymax, zmax. Returns the edges created.
    int AddCellEdges(const int* range, const CBondDesign& design);
    // Both return the polyhedra built, one per centre with at least three ligands.
    int AddPolyhedraAroundAtoms(int count, const int* atomIndices, const float* window, float tolerance, int replace);
    int AddPolyhedraAroundTypes(int count, const int* types, const float* window, float tolerance, int replace);
    // Returns the ligands found; a polyhedron is built from three on.
    int AddPolyhedronAroundAtom(int centre, const float* window, float tolerance);
    BOOL AddPolyhedron(int centre, int ligandCount, const int* ligands, float tolerance, int replace);
    // The convex hull of the ligands, faces within tolerance degrees of one plane merged; returns
    // the ligand count.
    int BuildPolyhedron(int centre, int ligandCount, const int* ligands, float tolerance);
    // Sorts a face's vertices around their centroid; returns those not at the centroid, which
    // come first.
    int OrderFaceVertices(int* vertices, int count, const float* normal) const;
    int DestroyPolyhedraOfAtoms(int count, const int* atomIndices);
    // Face centres and the centre and vertex flags of atoms again from the polyhedra; returns the
    // number of faces.
    int RecalculateAtomPositions();

    CPelorinDoc* document = nullptr;  // not owned
    DateStamp firstDate;
    DateStamp secondDate;
    CString title;
    CTypedPtrList<CPtrList, UnknownRecord*> unknownRecords{10};
    CBiblio biblio;
    CCrystalData crystalData;
    CCell cell;
    CSymmetry symmetry;
    CParms parms;
    CConns conns;
    CAtomSites atomSites;
    CAtomTypes atomTypes;
    CBondTypes bondTypes;
    CAtoms atoms;
    CBonds bonds;
    CAtomDesigns atomDesigns;
    CBondDesigns bondDesigns;
    CPolyhedra polyhedra;
    CLabels atomLabels;
    CLabels bondLabels;
    CUserTexts userTexts;
    CLegend legend;
    CCoordSystem coordSystem;
    CDisplayData displayData;
    CGeomInfos geomInfos;
    CPowder powder;
    CDiff42 diff42;
    CTypedPtrList<CPtrList, CObjectInfo*> selection{10};
    int cellValid = 1;
    BuildSettings build;
    AutoBuildSettings autoBuild;
    int defaultOrientationRequest = 0;  // one-shot request of the auto-build dialog
    int bestOrientation = 0;  // 0 or -1
    int jobStates[3] = {};
    int distanceListRefresh = 1;
    CArray<int> distanceAtoms;
    CArray<int> angleAtoms;
    int dataSheetRefresh = 1;
    int powderRecalculation = 1;

private:
    // The colour-table entry of a site atom under the active colour differentiation.
    int GetColourEntry(const CAtom& atom) const;
    void GetColourEntryText(int entry, CString& out) const;
    // Steps of the site rebuild after the site analysis: generated sites, atom types, bond types.
    void RebuildFromSites();
    void UpdateBondTypesFromAtomTypes();
    // Positions, ellipsoid flags, face centres and bond chains of the created atoms again, and the
    // building settings reset.
    void RefreshAtomsFromSites();
    // Created atoms, rules and reported geometry follow their sites to new indices (-1: deleted).
    void RemapSiteReferences(const std::vector<int>& newIndexOf);
    // Visits the visible site atoms from the front of the depth order with their bond chains
    // until visit returns an index of 0 or more, which is returned; -1 when none does.
    template <class Visit>
    int WalkPickableAtoms(Visit visit) const;
    // Purges the hidden objects, then compacts designs and labels.
    void PurgeAndCompact();
    // Derived data that a parameter edit makes stale: the refresh flags and calculated powder data.
    void MarkParametersChanged();
    // Building helpers. An index stays valid while atoms are only appended or revived.
    BOOL IsBuildFilterActive() const;
    bool IsSiteFiltered(const CAtomSite& site) const;
    // Type, design and flags of an atom of that parameter-list site.
    void PrepareSiteAtom(int parmIndex, CAtom& atom) const;
    static void SetSiteImageCode(const CAtomSite& site, const int* translation, CAtom& atom);
    // A valid code whose site has coordinates: the atom filled from it.
    bool ResolveCode(const SymmetryCode& code, CAtom& atom) const;
    int FillStructure(int kind, const float* region, int quiet, CAtomCodeIndex& index);
    // An image of a site within bonding distance of an atom: where it lies and what it joins with.
    struct ReachedImage {
        float position[3];
        int site;  // in atomSites
        int translation[3];
        LONG bondDesign;
    };
    // The images each atom of a list reaches within its molecule's cages, found before any is
    // created: the search reads only sites, cell and bond types, so blocks of atoms run on
    // several threads. Atoms appended later, hidden atoms and complete shells are not covered.
    class CReachedImages;
    // The images of sites within bonding distance (or within window) of the centre atom, in the
    // order they are created: site(s) before the images of each site, reached for each image in
    // reach, sites in ascending order. everySite: site(s) for every site that may bond, images
    // or not (where it does more than prepare the images). False when the atom is outside the
    // cages or reaches no code.
    template <class Site, class Reached>
    bool SearchNeighbourImages(const CAtom& centre, int cage, int ligandTypeCount, const int* ligandTypes,
                               const float* window, bool filterActive, bool everySite, std::vector<int>& candidates,
                               Site site, Reached reached);
    // filterActive: IsBuildFilterActive(), which an operation's many searches take once. known:
    // the images the atom reaches, found beforehand (cage 1, no ligand types, window or list).
    int AddBondedNeighbours(int centre, int* added, int cage, int ligandTypeCount, const int* ligandTypes,
                            int brokenOff, int* neighbours, const float* window, CAtomCodeIndex& index,
                            bool filterActive, const CReachedImages* known = nullptr);
    int AddPolyhedronAroundAtom(int centre, const float* window, float tolerance, CAtomCodeIndex& index);
    int GrowMolecule(int start, BOOL& limitReached, BOOL& cancelled, CAtomCodeIndex& index, bool filterActive,
                     const CReachedImages* known = nullptr);
    // The walk of the atom's fragment; the message is shown when it overflowed.
    void CollectFragment(int atom, FragmentWalk& walk, const char* overflowMessage) const;
    int AddPolyhedraAround(const std::vector<int>& centres, const float* window, float tolerance, int replace);
    void RemoveUnknownRecords();
    void ReadUnknownRecord(CArchive& ar, LONG tag, LONG length);
    // Keeps the indices that records carry inside the lists they point into.
    void ValidateLoadedIndices();
    // The code's operator, centring and lattice translations applied to the point p.
    void ApplyCodeOperation(const SymmetryCode& code, float* p) const;
    void TransformAtomsToView();
    // Atom indices of the selection in list order, or ascending.
    void CollectSelectedAtoms(std::vector<int>& out, bool sorted) const;
    // The merge and the apply of the selected labels of one kind (atom or bond labels).
    int GetSelectedLabels(LONG kind, const CLabels& list, CLabel& out) const;
    int SetSelectedLabels(LONG kind, CLabels& list, const CLabel& label);
    // The sections of GetDataSheetRtf.
    void AppendBiblioRtf(CString& text) const;
    void AppendCrystalDataRtf(CString& text) const;
    BOOL AppendCoordinatesRtf(CString& text, int columnFlags, int progressOffset, int progressTotal) const;
    BOOL AppendDisplacementsRtf(CString& text, int progressOffset, int progressTotal) const;
    BOOL AppendGeometryRtf(CString& text, int progressOffset, int progressTotal) const;
    // Through the cell's matrix, or unchanged without a valid cell.
    void FractionalToCartesian(const float* fractional, float* out) const;
    // Calls take(site index, fractional image, translation) for every image of every generated
    // site in the box of reach about the Cartesian centre; without a cell, every site once.
    template <class Take>
    void ForEachSiteImageAround(const float* centre, float reach, Take take) const;
    bool IsCentreImage(const CAtomSite& site, int centre, const int* t) const;
    // The length between two fractional points (plain without a cell).
    float FractionalDistance(const float* a, const float* b) const;
};

// The operation of a code without its site: operator and centring byte, then the three
// translations plus 128, a byte each from the lowest.
LONG OperationKey(const SymmetryCode& code);
// A data-sheet footnote mark: "{\super ii}" when the operation is the second of keys; FALSE, text
// empty, for the identity or an operation not listed.
BOOL FormatSymmetryFootnote(CString& out, const SymmetryCode& code, const CArray<LONG>& keys);
// The head of every data-sheet document: its fonts, and the body in Arial at 9 points.
extern const char DataSheetRtfHead[];
// Appends a stored text to rich text as it stands: backslashes and braces escaped, bytes above
// 127 as \'hh, so that no text can break the document.
void AppendRtfEscaped(CString& out, const char* text);
