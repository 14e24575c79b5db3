// CFindSymmetrySheet: Find Symmetry, which has two outside programs look for the symmetry a
// structure has beyond its space group and transform it into the group they find. The sheet
// owns a work folder of its own under the "FindSymmetry"/"TempDir" setting, copies the programs
// ("kplot" and "rgs") into it from the program's folder, writes their command files, runs them
// there (an argument vector, the command file as standard input, never a shell) and reads their
// output. The interactive sheet is the three-page wizard (findsymmetrypages.h); the unattended one
// serves the tolerance scan and is never shown. The work folder goes with the sheet.
#pragma once

#include "analysis/findsymmetry/findsymmetryinfo.h"
#include "analysis/findsymmetry/findsymmetrypages.h"

#include "model/parms.h"

#include "platform/ui/propertysheet.h"

class CStructure;

constexpr UINT IDS_FINDSYMMETRY_CAPTION = 748;
constexpr UINT IDS_FINDSYMMETRY_SCANNING = 1091;
constexpr UINT IDS_FINDSYMMETRY_SCANNED = 1092;

class CFindSymmetrySheet : public CPropertySheet {
    DECLARE_DYNAMIC(CFindSymmetrySheet)
public:
    // The wizard with its three pages; the caller sets the structure and the tolerances.
    explicit CFindSymmetrySheet(CWnd* pParentWnd = nullptr);
    // The unattended sheet of the structure, without pages.
    explicit CFindSymmetrySheet(CStructure* structure);
    // Deletes the work folder with its files.
    ~CFindSymmetrySheet() override;

    // A new work folder of this sheet's (its files deleted when it has one already), with the
    // programs copied into it. 1; -1 when no folder could be made (the first run then fails).
    int PrepareWorkFolder();
    // The search for symmetry elements: 1, or -1 kp.in not written or a site without atom type,
    // -2 the program not run or broken off by the user, -3 kp.out not read.
    int RunSymmetrySearch();
    // The assignment of a space group: 1 when it found one, -1 rgs.in not read, -2 rgs.in not
    // written, -3 the program not run, -4 rgs.out not read, -5 its last assignment unreadable, -6
    // no assignment at all.
    int RunSpaceGroupAssignment();
    // The transformation into the group found: 1, or -1 trafo.in not written or a site without
    // atom type, -2 the program not run, -3 the transformation not read.
    int RunCellTransformation();
    // The new symbol, cell and sites: 1, or -3 the file not read or naming a type the structure
    // lacks.
    int ReadTransformedStructure();
    // The ten tolerance sets of the automatic space-group search, each distinct set of symmetry
    // elements a candidate with the group assigned to it; returns their number. Needs the work
    // folder prepared; changes the tolerances.
    int ScanTolerances(CArray<CFindSymmetryInfo>& candidates);

    // The tolerances: the start page's.
    float& TolG() { return m_startPage.m_tolG; }
    float& TolS() { return m_startPage.m_tolS; }
    float& TolT() { return m_startPage.m_tolT; }
    float& TolRpsy() { return m_startPage.m_tolRpsy; }

    CFindSymmetryStartDlg m_startPage;
    CFindSymmetryListDlg m_listPage;
    CFindSymmetryTrafoDlg m_trafoPage;  // the space group found, origin shift, transformation
    CStructure* m_structure = nullptr;  // not owned
    CString m_programFolder;  // where the programs are copied from: the program's own folder
    CString m_workFolder;  // with its trailing separator
    CString m_kplotPath;
    CString m_rgsPath;
    CStringArray m_kpOut;
    CStringArray m_rgsOut;
    // The result.
    CString m_newSymbol;
    float m_newCell[6];
    CArray<CParm> m_newParms;
    float m_matrix[16];  // column order

protected:
    BOOL OnInitDialog() override;

private:
    // Head and atom lines of kp.in and trafo.in; FALSE for a site without atom type.
    BOOL AppendStructureLines(CStringArray& lines) const;
    CString ToleranceLine() const;
    // How a run of a program went.
    enum class ProgramRun { Ended, NotStarted, BrokenOff };
    // Runs the program on the command file in the work folder and waits; a user break ends the
    // program.
    ProgramRun RunProgram(const CString& program, const char* commandFile) const;
    // The work folder's file of that name in any case; the name as given when there is none.
    CString WorkFile(const char* name) const;
    void RemoveWorkFolder();
};
