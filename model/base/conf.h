// CConf: the program-wide settings, one object for the whole run. Every part of the program reads
// and writes the fields directly; the object is filled with defaults when built, loaded from the
// application profile once at start-up and written back once at exit.
//
// Fields are grouped by profile section, and each field bears its key's name, so that
// theConf.UndoRedo.MaxCount is the UndoRedo key MaxCount. Keys that hold several values are arrays
// or small structures in the stored order. Colours are 0x00BBGGRR; kNoColor means none of its own.
#pragma once

#include "platform/core/lists.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

// The top byte is set, which no 0x00BBGGRR colour has, so the mark cannot clash with a real one.
// It exceeds the int range and passes through int conversions as -1.
constexpr COLORREF kNoColor = 0xFFFFFFFF;

// One type for both CoordSystem and Legend, so a member added here appears in both; it is stored
// only if each gets its own record in the settings table.
struct CoordSystemSettings {
    BYTE Show = 0;
    short Type = 0;
    short Align = 0;
    short FontAttributes = 0;
    float Position[2] = {};
    float Size[2] = {};
    float Thickness = 0;
    COLORREF Color = 0;
    CString FontName;
};

// The common part of AtomLabel and BondLabel, which each add one flag of their own. Code that
// takes a LabelSettings reference can work on either.
struct LabelSettings {
    int Content = 0;
    int Format = 0;
    float Position[3] = {};
    float Size = 0;
    int Align = 0;
    short FontAttributes = 0;
    short Flags = 0;
    COLORREF Color = 0;
    CString FontName;
    int Update = 0;
};

class CConf : public CObject {
public:
    // Ends with the defaults in place, so the object is usable before the profile has been read.
    CConf();
    ~CConf() override;
    CConf(const CConf&) = delete;
    CConf& operator=(const CConf&) = delete;

    // Writes the defaults into the registered fields without reading the profile. Load hooks such
    // as the undo limit are not run, so defaults must lie within those limits themselves.
    void SetDefaults();
    // Needs a running application object. It may change the current directory of the process as a
    // side effect of reading Files.WorkingDirectory.
    void LoadFromProfile();
    // Not const, because the working folder is refreshed from the process before it is written.
    void SaveToProfile();

    // The groups are unnamed types, so functions reach them through auto references rather than by
    // a type name.
    struct {
        // Loading makes this the current directory if it exists. Saving replaces it with whatever
        // directory is then current, so a value assigned in between is lost unless the current
        // directory is changed too.
        CString WorkingDirectory;
        int OpenFormat = 0;
        int OpenDiffFormat = 0;
        int OpenMolFormat = 0;
        int OpenPotFormat = 0;
        int OpenPotRefFormat = 0;
        int SaveReflFormat = 0;
        int SavePeaksFormat = 0;
        int SaveScanFormat = 0;
        int SaveStructureFormat = 0;
        int SaveMolFormat = 0;
        int SaveGraphicsFormat = 0;
        int SaveDiffFormat = 0;
        int SaveDiagramFormat = 0;
        // Saved with two decimals; the default is 0.
        float BitmapDpi = 0;
    } Files;

    struct {
        int MaximizeChild = 0;
        // The default is six tenths of the screen width, in integer arithmetic: 1920 pixels give
        // 1152.
        int MainPaneWidth = 0;
        int PaneArrange = 0;
        // Signed on purpose: the default is -2, so do not treat this as a plain size without
        // checking the sign.
        int GraphicsPaneSize = 0;
        int FileNew = 0;
        int FileNewType = 0;
        int LaunchStructureSolutionWizard = 0;  // key "Launch Structure Solution Wizard"
    } Application;

    struct {
        int Automatic = 0;
        CString VersionFile;  // the version file's address on the update server; empty: none
    } Upwell;

    struct {
        int AtomPreview = 0;
        int BondPreview = 0;
    } Desktop;

    struct {
        int AutoSave = 0;
        int AutoSaveInterval = 0;
    } AutoSave;

    struct {
        // Loading limits this to the range 2 to 100, so a stored 1 becomes 2 and 500 becomes 100.
        // Assignments made while the program runs are not limited.
        int MaxCount = 0;
        int ToFile = 0;
    } UndoRedo;

    struct {
        int NoScreenSave = 0;
        int DoubleBuffering = 0;
        int ScreenBlackOnWhite = 0;
        int PrinterBlackOnWhite = 0;
        int PageView = 0;
        int AutoAdjust = 0;
        float AdjustBorder[2] = {};  // horizontal, vertical (cm)
        int PrinterMaxDibSize = 0;
        short Model = 0;
        struct {
            short Criterion = 0;
            short MixedSites = 0;
        } ColorDifferentiation;
        COLORREF BackgroundColor = 0;
        float OverallRadiusFactor = 0;
        struct {
            BYTE On = 0;
            float Intensity = 0;
        } DepthCueing;
        struct {
            BYTE On = 0;
            float Distance = 0;
            float Angle = 0;
        } Stereo;
        float FrontEmphasizing = 0;
        float BondTapering = 0;
        float ShadingEdge = 0;
        struct {
            BYTE On = 0;
            float Intensity = 0;
            float Source[3] = {};
        } Lighting;
        int EnhanceCellEdges = 0;
        BYTE ShowAxes = 0;
        BYTE Rendering = 0;
        struct {
            BYTE On = 0;
            float Radius = 0;
        } Sticks;
        struct {
            BYTE Mode = 0;  // 0 none, 1 transparent, 2 opaque
            float Factor = 0;
        } SuperImpose;
        struct {
            short AtomMode = 0;
            short AtomValue = 0;
            short BondMode = 0;
            short BondValue = 0;
        } Resolutions;
        float AmbientLight[3] = {};
        float DiffuseLight[3] = {};
        float SpecularLight[3] = {};
        struct {
            BYTE On = 0;
            float Probability = 0;
            short Options = 0;
            short HatchLines = 0;
            float HatchDistance = 0;
        } Ellipsoids;
        COLORREF ColorDiffOx[13] = {};
        COLORREF ColorDiffOcc[11] = {};
        // One array over four keys, so an index maps to key and place by division by 12: element
        // 12 is the first value of ColorDiffSym2.
        COLORREF ColorDiffSym[48] = {};  // keys ColorDiffSym1 to ColorDiffSym4, 12 each
        COLORREF ColorDiffBrav[4] = {};
        COLORREF ColorDiffCell[2] = {};
        // The keys differ in length, so the second begins at element 14, and 14 + 13 fills the 27
        // places.
        COLORREF ColorDiffWyck[27] = {};  // keys ColorDiffWyck1 (14) and ColorDiffWyck2 (13)
        BYTE ColorDiffCellRange[6] = {};
        int View[5] = {};
        float ClinoAngles[4] = {};
        COLORREF Histogram[6] = {};
        float HistoMaxDist = 0;
        int HistoStatistics = 0;
        struct {
            int On = 0;
            int Unit = 0;
            int Origin = 0;
            float SpacingAngstrom = 0;
            float SpacingCm = 0;
        } Grid;
    } Display;

    struct {
        int RollingAxes = 0;
        int RockingAxis = 0;
        // The conversion takes place in the list's loading and saving: 90 in the profile is 0.09
        // here, and is multiplied by 1000 when written.
        float RollingDeltas[3] = {};  // degrees per millisecond; stored per second
        float RockingAngles[2] = {};
    } RocknRoll;

    struct {
        int LastMode = 0;
        float Speeds[7] = {};
        int HideCursor = 0;
    } Tracking;

    struct {
        float Speeds[7] = {};
    } Stepping;

    struct {
        float FillEpsilon = 0;
        float CellRange[6] = {};
        float FillBox[3] = {};
        float FillSphere[2] = {};
        int SuperCellType = 0;
        int RangeCoordType = 0;
        int AutoCenter = 0;
        int AutoCell = 0;
        float FixedSphere[2] = {};
        int SphereCycles = 0;
        int MolCycles = 0;
        int MolBoundMask = 0;
        float MolBoundaries[17] = {};
        float FillAreaZ[2] = {};
        float BondSphereFactors[2] = {};
        int RotCenterCoordType = 0;
        int RotCenterWithCell = 0;
    } Build;

    struct {
        int Enable = 0;
        int AddAll = 0;
        int Fill = 0;
        int Connect = 0;
        int Spheres = 0;
        int Molecules = 0;
        int Polyhedra = 0;
        int Centering = 0;
        float CellRange[6] = {};
    } AutoBuild;

    // Sets both the array size and the upper limit of the loaded count, so the two cannot drift
    // apart.
    static constexpr int kCustomColors = 20;
    struct {
        // Has its own key and also steers how many colours are read and written. Loading cuts it
        // to 20 but sets no lower limit, so loops over the colours must cope with zero or a
        // negative count.
        int CustomColorCount = 0;
        // Entries beyond the count keep their defaults on loading and are left out on saving.
        COLORREF CustomColor[kCustomColors] = {};  // keys CustomColor0 to CustomColor19
    } Colors;

    // Adds the flag to the shared label members, which are reached directly, as in AtomLabel.Size.
    struct : LabelSettings {
        int UseAtomColor = 0;
    } AtomLabel;

    struct : LabelSettings {
        int UseBondColor = 0;
    } BondLabel;

    // Not derived from LabelSettings: the position has two coordinates instead of three, and there
    // is no Content, Format, Align or Flags.
    struct {
        float Position[2] = {};
        float Size = 0;
        short FontAttributes = 0;
        COLORREF Color = 0;
        CString FontName;
        int Update = 0;
        int AsField = 0;
    } UserText;

    struct {
        short Style = 0;
        BYTE Edge = 0;
        BYTE Fill = 0;
        COLORREF FillColor = 0;
        COLORREF EdgeColor = 0;
        COLORREF HatchColor = 0;
        float EdgeThick = 0;
        float FrontAngle = 0;
        BYTE HatchWhat = 0;
        BYTE HatchPen = 0;
        float HatchDist = 0;
        float HatchThick = 0;
        float HatchLambda = 0;
        float SpecularReflectivity[3] = {};
        float EmissiveReflectivity[3] = {};
        float Transparency = 0;
        BYTE Shininess = 0;
        int UseAtomColor = 0;
        int SphereType = 0;
        float FixedSphere[2] = {};
        float Epsilon = 0;
        int UpdateDesigns = 0;
        int BackFaceDarkening = 0;
        int ShowBonds = 0;
        float LigandFactor = 0;
    } Polyhedra;

    struct {
        int Range[6] = {};
        COLORREF Color = 0;
        int Pen = 0;
        float Thickness = 0;
    } CellEdges;

    CoordSystemSettings CoordSystem;
    CoordSystemSettings Legend;

    struct {
        int UnifyMask = 0;
        int UpdateAtoms = 0;
        int UpdateResources = 0;
    } AtomTypes;

    struct {
        int UnifyMask = 0;
        int UpdateBonds = 0;
    } BondTypes;

    struct {
        int CheckCellConstants = 0;
        int SortHMSymbols = 0;
        int CopyAtomParms = 0;
        int CopyAtomType = 0;
    } EditParms;

    // The ten list kinds, in the order of the list-format keys and of Sort.
    struct {
        int Type = 0;
        int ParmListFormat[20] = {};
        int AtomListFormat[20] = {};
        int BondListFormat[20] = {};
        int AtomTypeListFormat[20] = {};
        int BondTypeListFormat[20] = {};
        int PolyhedronListFormat[20] = {};
        int ReflectionListFormat[20] = {};
        int IntensityListFormat[20] = {};
        int PeakListFormat[20] = {};
        int ConfigurationListFormat[20] = {};
        int Sort[10] = {};
        int ExStyle = 0;
        int CfgListExStyle = 0;
    } ListView;

    struct {
        float Distances[2] = {};
        float Angles[2] = {};
        int ColumnWidths1[20] = {};
        int ColumnWidths2[20] = {};
        int ColumnWidths3[20] = {};
        int Type = 0;
        int Code = 0;
        int Unit = 0;
        int CoordCount = 0;
        int RepeatSymbol1 = 0;
        int Esd = 0;
        int ExStyle = 0;
    } DistAngView;

    struct {
        int Biblio = 0;
        int Crystal = 0;
        int Parms = 0;
        int Therms = 0;
        int SelDistAng = 0;
        int Wyckoff = 0;
        int SiteSymmetry = 0;
    } DataView;

    struct {
        POINT Position;
        int ColumnWidths1[10] = {};
        int ColumnWidths2[10] = {};
        int ColumnWidths3[10] = {};
    } MeasureDlg;

    struct {
        POINT Position;
    } ObjectInfoDlg;

    struct {
        int Columns[34] = {};
        int ColumnWidths[34] = {};
        int Sort = 0;
        int ExStyle = 0;
        RECT Position;  // an empty rectangle: none remembered
    } FileLoadDlg;

    struct {
        int ExStyle = 0;
        RECT Position;
        int SubDir = 0;
        int Foreign = 0;
        // Loading empties the list before filling it, so paths are not doubled. Two paths are
        // stored as a count of 2 with PreviousPath#0 and PreviousPath#1.
        CStringList PreviousPaths;  // keys PreviousPathCount and "PreviousPath#%d"
    } FileSearchDlg;

    struct {
        int Enable = 0;
        int TextMask = 0;
        CString TextFrag;
        int ElemMask = 0;
        CString Elements;
        CString FormulaType;
        int ElemCount[2] = {};
        int SgrMask = 0;
        int SgrNo[2] = {};
        CString HMS;
        float CVol[2] = {};
        CString Codes;
        CString Date1;
        CString Date2;
        int DateType = 0;
    } FileSearchWhatDlg;

    struct {
        int Destination = 0;
        int Update = 0;
    } AutoFormat;

    struct {
        // The name departs from the key because a C++ identifier cannot begin with a digit.
        float TwoThetaRange[2] = {};  // key 2ThetaRange
        int RadiationType = 0;
        int RadiationElement = 0;
        int RadiationWave = 0;
        float RadiationRatio = 0;
        // The Wavelength rule turns any stored value that is not above zero into this mark, so
        // test for it before calculating with the wavelength.
        float Lambda[2] = {};  // -999 for an undefined wavelength
        float TwoThetaStep = 0;  // key 2ThetaStep
        float HWB = 0;
        float BaseWidth = 0;
        int CurrentProfile = 0;
        int DefaultProfile = 0;
        float PVWeight = 0;
        float Background = 0;
        float AssignEpsilon = 0;
        float FontSize = 0;
        int BorderFrame = 0;
        COLORREF BorderColor = 0;
        COLORREF BackgroundColor = 0;
        int DrawDiff = 0;
        float DiffHeight = 0;
        int XUnit = 0;
        int Imax1000 = 0;
        int YScaling = 0;
        int IntScaling = 0;
        int IObs = 0;
        int ICalc = 0;
        int Peaks = 0;
        int Hints = 0;
        int Crosshair = 0;
        int DrawGrid = 0;
        COLORREF GridColor = 0;
        COLORREF IObsColor = 0;
        COLORREF ICalcColor = 0;
        COLORREF DiffColor = 0;
        COLORREF PeakColor = 0;
        int BorderThickness = 0;
        int ICalcThickness = 0;
        int IObsThickness = 0;
        int DiffThickness = 0;
        int PeakThickness = 0;
    } PowderPattern;

    struct {  // section Pelorin-Kernel
        int RunType = 0;
        // Has no initialiser here; the default pass in the constructor sets both coordinates to
        // -999.
        POINT ProgressDlgPosition;  // -999 for undefined
        // Defaults to the system's temporary folder, or to an empty string if that could not be
        // obtained, as do the TempDir members of ParameterFit and FindSymmetry.
        CString TempDir;
        // Stored as one comma-separated value in exactly this order, with seven decimals each.
        // Reordering the array would give existing profiles a different meaning.
        double DumScatterX[9] = {};  // a1, b1, a2, b2, a3, b3, a4, b4, c
        double DumScatterE[9] = {};
        double DumScatterN = 0;
    } PelorinKernel;

    struct {
        int Formatted = 0;
        int FontSize = 0;
    } ResultsReport;

    struct {  // section Parameter-Fit
        int SaveLJReg = 0;
        int SaveRepReg = 0;
        CString TempDir;
    } ParameterFit;

    struct {
        // This and the three tolerances below are saved with three decimals, so 0.1234 returns as
        // 0.123 in the next run.
        float TolG = 0;
        float TolS = 0;
        float TolT = 0;
        float TolRpsy = 0;
        CString TempDir;
    } FindSymmetry;

    struct {  // section Distance-Statistics; read, never written
        // After loading, an empty or missing entry has been replaced by the path of the file in
        // the program folder.
        CString DistStatPath;
    } DistanceStatistics;

    // Never stored.
    CString AtomLabelText;  // text of new atom labels
    // Emptied by LoadFromProfile together with AtomLabelText.
    CString BondLabelText;  // text of new bond labels
    // LoadFromProfile does not clear this list, unlike the two texts above.
    CStringList LabelTextHistory;  // texts entered in the label and user-text dialogs
    BYTE Perspective = 0;  // central (1) or parallel (0) projection of new pictures
    int PolyhedronOption = 0;  // building option handed to the polyhedron builder
};

// Defined in conf.cpp. The order in which static objects of different source files are built is
// not fixed, so a static constructor elsewhere must not read it.
extern CConf theConf;
