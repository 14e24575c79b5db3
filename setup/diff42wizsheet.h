// CDiff42WizSheet: the structure-solution wizard, which sets up one solution run for a structure.
// The caller fills it from the structure (InitFromStructure), runs it and, after Finish or Save &&
// Quit, writes the result back at once (ApplyToStructure); nothing of the structure changes while
// it runs. The sheet owns its pages and the data several pages share, and offers the services
// the pages call: the cell-contents analysis, the atom types, bond types and potential pairs of
// the composition, the automatic settings, the summary, the peaks of the cell and the expert
// settings.
#pragma once

#include "setup/diff42wizcomp2dlg.h"
#include "setup/wizardpages.h"

#include "jobs/extraparams.h"
#include "model/atomtypes.h"
#include "model/bondtypes.h"

#include "platform/gdi/gdiobjects.h"
#include "platform/ui/button.h"
#include "platform/ui/propertysheet.h"
#include "resources/resourceids.h"

#include <memory>

constexpr UINT IDS_WIZ_CAPTION = 700;
constexpr UINT IDS_SAVE_AND_QUIT = 1070;
// The command of "Save && Quit" and the wizard's result after it.
constexpr int IDC_SAVE_AND_QUIT = 2000;

// Results of ClassifyComposition.
constexpr int CompositionAllFixed = -1;
constexpr int CompositionSiteWithoutWyckoff = -2;
constexpr int CompositionEmpty = 0;
constexpr int CompositionNothingPlaced = 1;
constexpr int CompositionIncomplete = 2;
constexpr int CompositionPlacedWithoutCoordinates = 3;
constexpr int CompositionComplete = 4;

// Why the automatic settings chose their optimisation method.
constexpr int MethodReasonNone = -1;
constexpr int MethodReasonAllPlaced = 0;
constexpr int MethodReasonNothingPlaced = 1;
constexpr int MethodReasonPartlyPlaced = 2;
constexpr int MethodReasonUserChoice = 3;

class CDiff42WizSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CDiff42WizSheet)
public:
    CDiff42WizSheet();
    ~CDiff42WizSheet() override;
    CDiff42WizSheet(const CDiff42WizSheet&) = delete;
    CDiff42WizSheet& operator=(const CDiff42WizSheet&) = delete;

    // Fills the sheet and its pages from the structure; once, before DoModal.
    void InitFromStructure(CStructure& structure);
    // Writes the wizard's result into the structure; the caller takes the undo step first.
    void ApplyToStructure(CStructure& structure);

    // Creates "Save && Quit" at the sheet's left edge, as far in as Cancel stands from the right,
    // and renames Back, Next and Cancel; 1 when it made the button, 0 when it was there.
    int SetupWizardButtons();
    // The cell page's six values; TRUE when all are above 0.
    BOOL GetCell(float* cell) const;
    // The peaks of the cell and space group within the pattern range, when the cell changed or
    // there are none: 0 nothing to do, 1 rebuilt (the assignment emptied), -1 the user broke the
    // calculation off (the assignment kept).
    int RecalcCalculatedPeaks();
    // The advanced-settings sheet on the given page, with check_peak_positions set to the value
    // given unless it is negative. TRUE after OK, the values taken back; FALSE after Cancel,
    // nothing changed.
    BOOL RunAdvancedSettings(int firstPage, int checkPeakPositions);

    // Cell-contents analysis. The formula of the cell contents ("4*(C6H6) ;  Na4 Cl4") and the
    // molar mass of the cell.
    float GetCellContentsFormula(CString& text) const;
    float GetCellVolume() const;
    // The share of the cell the atoms fill, in percent: method 0 by effective radii, 1 by 17
    // cubic Angstrom per atom heavier than hydrogen.
    float GetSpaceFilling(int method) const;
    BOOL HasOnlyUnchargedMolecules() const;
    // The page's statics 1571 and 1575: the cell's contents with the density, and the space
    // filling by the method.
    void ShowCellContents(CWnd& page, int method) const;
    // Why the cell page's six values make no cell the engine can use; empty when they make one.
    CString CellProblem() const;
    // What the engine could run but the user should look at, one line each: an overfull cell,
    // partly occupied sites, no reflections in the pattern range, pairs of atom types without
    // potential parameters.
    void ListDoubts(CStringArray& doubts) const;
    // Why the run cannot start; empty when it can.
    CString StartProblem() const;
    // The partly occupied sites of the composition, as "O1 (12k, occupancy 0.333), ..."; empty
    // for none.
    CString PartialSitesText() const;
    // Why the contents cannot be what the cell holds: they fill it beyond any crystal; else empty.
    CString FillingProblem() const;
    // Diffraction data are used but none are given.
    bool DiffractionDataMissing() const;
    // Peaks are used but the cell gives none in the pattern range.
    bool ReflectionsMissing() const;
    // Why there are none: the range, the wavelength, what to change.
    CString NoReflectionsText() const;
    // One of the Composition... codes.
    int ClassifyComposition() const;
    // The optimisation method the composition allows: local (1) only when every atom is placed,
    // then as the user last chose it; else global (0).
    int ChooseMethod() const;

    // Moves the placed atoms and molecules from the old space group into the new one: 0 nothing
    // to do, 1 done, -1 a group the library does not know, -2 done but the new group has no
    // Wyckoff positions, -3 done but the cell now holds another number of atoms.
    int TransformPlacedAtoms(int oldCode, int newCode);

    // The atom types, bond types and potential pairs of the composition again, keeping the
    // parameters of pairs that stay.
    void BuildAtomTypes();
    // Fills unset pair parameters from the program's stored pairs and defaults; returns the
    // number of pairs the stored pairs knew.
    int CompleteAtomTypePairs();

    // Runs the automatic job settings on the wizard's data and, when they succeed, writes them
    // into the pages; result receives the settings' code. 1 when applied, 0 (messages shown, pages
    // unchanged) when not.
    int ApplyAutomaticSettings(int* result);
    // The summary of the wizard's data, header 0 "Current structure parameters:", 1 "Structure
    // parameters:"; returns 1.
    int GetSummaryText(CString& text, int header) const;

    CDiff42WizWelcomeDlg m_welcomePage;
    CDiff42WizCompDlg m_cellPage;
    CDiff42WizMolDlg m_moleculePage;
    CDiff42WizComp2Dlg m_atomsPage;
    CDiff42WizDiffDlg m_diffractionPage;
    CDiff42WizAutoDlg m_automaticPage;
    CDiff42WizPotDlg m_potentialPage;
    CDiff42WizOptDlg m_optimisationPage;
    CDiff42WizEnvDlg m_environmentPage;
    CDiff42WizFinalDlg m_summaryPage;

    CButton m_saveQuitButton;
    CFont m_titleFont;
    int m_jobNumber = 0;
    CString m_jobName;
    CString m_scriptPath;
    int m_spaceGroupCode = 0;
    int m_generalMultiplicity = 1;
    int m_spaceFillingMethod = 0;
    int m_spaceFillingMethodChosen = 0;
    int m_noDiffraction = 0;
    int m_noPotential = 0;
    int m_cellChanged = 0;
    int m_noEquivalentReflections = 0;
    int m_hasDummyAtoms = 0;
    CArray<CAtomType> m_atomTypes;
    CArray<CDiff42AtomTypePair> m_atomTypePairs;
    CArray<CBondType> m_bondTypes;
    double m_tempFactor = 1.3;
    double m_tInit = 0.5;
    std::unique_ptr<CDiff42ExtraParams> m_extraParams;
    int m_previousJob = 0;  // 1 a global job set up and never run (no results), 2 such a local job
    CStringArray m_autoMessages;
    // Why the automatic settings chose their method, for the summary: a MethodReason... code.
    int m_methodReason = MethodReasonNone;

protected:
    // Reads the diffraction page's file into the pattern with the page's choices.
    void ReadExternalData(CStructure& structure);
    // Chooses the job location and the title font, then the sheet's own set-up.
    BOOL OnInitDialog() override;
    void OnSaveAndQuit();

    DECLARE_MESSAGE_MAP()
};

// A space filling as the pages show it, in whole percent, bounded so that any value shows.
int FillingPercent(float filling);

// The job script's place for a job number and name below the base folder ("/" ended):
// base + "plk0003/" + name + ".inp".
CString JobScriptPathBelow(const CString& base, int jobNumber, const CString& jobName);
