/*
 * Runs the two programs on files in a temporary folder and reads back what they write.
 * PrepareWorkFolder comes first; then kp.in yields kp.out and rgs.in, the completed rgs.in yields
 * rgs.out, and trafo.in, built from the lines of rgs.out, yields OTM.OUT and TRAFO.OUT. The sheet
 * keeps the lines of kp.out and rgs.out and the matrix between the steps, so no step may run
 * before the one it reads from. Tolerances, space group and transformation live in the page
 * objects, even for the unattended sheet that shows no page.
 */
#include "analysis/findsymmetry/findsymmetrysheet.h"

#include "analysis/findsymmetry/symmetryoutput.h"

#include "model/base/conf.h"
#include "model/filehelpers.h"
#include "model/structure.h"
#include "resources/resourceids.h"

#include "platform/os/process.h"
#include "platform/os/system.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/progress.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <strings.h>

namespace {

constexpr const char* KplotProgram = "kplot";
constexpr const char* RgsProgram = "rgs";
constexpr DWORD PollMilliseconds = 100;

// Every line followed by "\n"; FALSE when the file cannot be written whole.
BOOL WriteLines(const CString& path, const CStringArray& lines)
{
    std::FILE* file = std::fopen(path.GetString(), "wb");
    if (!file)
        return FALSE;
    bool written = true;
    for (int i = 0; i < lines.GetSize() && written; ++i)
        written = std::fputs(lines[i].GetString(), file) >= 0 && std::fputc('\n', file) != EOF;
    // The file is closed whatever happened before, and the result of closing counts, since
    // buffered text may fail to reach the disk only then.
    return std::fclose(file) == 0 && written;
}

// The lines of a text file with LF or CR LF ends; FALSE when it cannot be read.
BOOL ReadLines(const CString& path, CStringArray& lines)
{
    lines.RemoveAll();
    std::ifstream file(path.GetString(), std::ios::binary);
    if (!file)
        return FALSE;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.Add(CString(line.c_str()));
    }
    // Reaching the end of the file sets the fail bit too, so only the bad bit tells a read error.
    // An empty file gives TRUE and no lines.
    return !file.bad();
}

CString Line(const char* format, auto... values)
{
    CString text;
    text.Format(format, values...);
    return text;
}

}  // namespace

IMPLEMENT_DYNAMIC(CFindSymmetrySheet, CPropertySheet)

CFindSymmetrySheet::CFindSymmetrySheet(CWnd* pParentWnd) : CPropertySheet(IDS_FINDSYMMETRY_CAPTION, pParentWnd)
{
    m_psh.dwFlags &= ~PSH_HASHELP;
    m_psh.dwFlags |= PSH_WIZARDHASFINISH;
    AddPage(&m_startPage);
    AddPage(&m_listPage);
    AddPage(&m_trafoPage);
    m_programFolder = GetProgramFolder();
    // Cell and matrix have no initial values in the class, so both constructors must set them.
    // ReadTransformedStructure puts the same -999 back when there is no result.
    std::fill_n(m_newCell, 6, -999.0f);
    SetIdentityMatrix(m_matrix);
}

CFindSymmetrySheet::CFindSymmetrySheet(CStructure* structure) : m_structure(structure)
{
    m_programFolder = GetProgramFolder();
    std::fill_n(m_newCell, 6, -999.0f);
    SetIdentityMatrix(m_matrix);
}

CFindSymmetrySheet::~CFindSymmetrySheet()
{
    RemoveWorkFolder();
}

void CFindSymmetrySheet::RemoveWorkFolder()
{
    if (m_workFolder.IsEmpty())
        return;
    // RemoveDirectory takes only an empty folder, so the files go first.
    DeleteFilesInFolder(m_workFolder);
    RemoveDirectory(m_workFolder);
    m_workFolder.Empty();
}

BOOL CFindSymmetrySheet::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    // Back, Next and Finish show together, in the program's own words.
    static const std::pair<int, UINT> texts[] = {{ID_WIZBACK, IDS_WIZARD_BACK},
                                                 {ID_WIZNEXT, IDS_WIZARD_NEXT},
                                                 {IDCANCEL, IDS_WIZARD_CANCEL},
                                                 {ID_WIZFINISH, IDS_WIZARD_FINISH}};
    for (const auto& [id, text] : texts) {
        CString caption;
        if (CWnd* button = GetDlgItem(id); button && caption.LoadString(text))
            button->SetWindowText(caption);
    }
    return TRUE;
}

int CFindSymmetrySheet::PrepareWorkFolder()
{
    if (!m_workFolder.IsEmpty()) {
        DeleteFilesInFolder(m_workFolder);
    } else {
        CString base = theConf.FindSymmetry.TempDir;
        // The setting counts only when it names an existing folder; otherwise the system's
        // temporary folder serves.
        const DWORD attributes = base.IsEmpty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributes(base);
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            char temp[MAX_PATH] = {};
            GetTempPath(MAX_PATH, temp);
            base = temp;
        }
        if (!base.IsEmpty() && base[base.GetLength() - 1] != '/')
            base += '/';
        // mkdtemp replaces the six X in place and creates the folder under that unused name, so
        // two sheets never share one. "/tmp" leads to "/tmp/kpl" and six more characters.
        std::string pattern = std::string(base.GetString()) + "kplXXXXXX";
        if (!mkdtemp(pattern.data())) {
            // m_workFolder stays empty here, which the run steps test before they do anything with
            // files.
            m_kplotPath.Empty();
            m_rgsPath.Empty();
            return -1;
        }
        m_workFolder = CString(pattern.c_str()) + "/";
    }
    // A program that cannot be copied is not there to run: its run fails as not started.
    m_kplotPath = m_workFolder + KplotProgram;
    m_rgsPath = m_workFolder + RgsProgram;
    CopyFile(m_programFolder + KplotProgram, m_kplotPath, FALSE);
    CopyFile(m_programFolder + RgsProgram, m_rgsPath, FALSE);
    return 1;
}

CString CFindSymmetrySheet::WorkFile(const char* name) const
{
    // With the error code, a folder that cannot be opened gives an empty loop, and the name comes
    // back as given. Where two names differ only in case, the order of the directory decides.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_workFolder.GetString(), error))
        if (strcasecmp(entry.path().filename().c_str(), name) == 0)
            return m_workFolder + entry.path().filename().c_str();
    return m_workFolder + name;
}

BOOL CFindSymmetrySheet::AppendStructureLines(CStringArray& lines) const
{
    if (!m_structure)
        return FALSE;
    const CStructure& s = *m_structure;
    const CArray<CParm>& parms = s.parms.sites;
    const CArray<CAtomSite>& sites = s.atomSites.sites;
    // All sites are checked before the first line is added, so FALSE leaves the caller's lines as
    // they were.
    for (int i = 0; i < sites.GetSize(); ++i) {
        const int parm = sites[i].parmIndex;
        if (parm < 0 || parm >= parms.GetSize() || parms[parm].typeIndex < 0 ||
            parms[parm].typeIndex >= s.atomTypes.types.GetSize())
            return FALSE;
    }
    const CCell& c = s.cell;
    lines.Add("NDLG");
    lines.Add(Line("Z %9.4f %9.4f %9.4f %9.2f %9.2f %9.2f", c.a, c.b, c.c, c.alpha, c.beta, c.gamma));
    lines.Add("SE 1");
    lines.Add("AE 2");
    for (int i = 0; i < sites.GetSize(); ++i) {
        const CAtomSite& site = sites[i];
        // Type indices count from 0, the names in the file from 1: index 0 is written as A1, and
        // ReadKplotCommands refuses numbers below 1. Sites of one type share a name.
        lines.Add(Line("ATOM A%d 1 %9.5f %9.5f %9.5f", parms[site.parmIndex].typeIndex + 1, site.xyz[0], site.xyz[1],
                       site.xyz[2]));
    }
    return TRUE;
}

CString CFindSymmetrySheet::ToleranceLine() const
{
    const CFindSymmetryStartDlg& t = m_startPage;
    // The order is S, T, G, unlike that of SymmetryTolerances or CFindSymmetryInfo. The defaults
    // give "SSI 0.500 0.300 0.100 *".
    return Line("SSI %5.3f %5.3f %5.3f *", t.m_tolS, t.m_tolT, t.m_tolG);
}

CFindSymmetrySheet::ProgramRun CFindSymmetrySheet::RunProgram(const CString& program, const char* commandFile) const
{
    ChildProcessStart start;
    start.arguments = {program};
    start.folder = m_workFolder;
    start.inputFile = m_workFolder + commandFile;
    CChildProcess child;
    if (m_workFolder.IsEmpty() || !child.Start(start))
        return ProgramRun::NotStarted;
    // Waiting in slices of 100 ms lets a user break be noticed in between. Ended says nothing of
    // the exit code; the callers go by the files the run left.
    while (child.Wait(PollMilliseconds) == WAIT_TIMEOUT) {
        if (CurrentProgress().StepProgressQuiet(0, 1)) {
            child.Terminate(1);
            return ProgramRun::BrokenOff;
        }
    }
    return ProgramRun::Ended;
}

int CFindSymmetrySheet::RunSymmetrySearch()
{
    CStringArray lines;
    if (m_workFolder.IsEmpty() || !AppendStructureLines(lines))
        return -1;
    // Unit 8 takes the report read below, unit 7 the rgs.in that RunSpaceGroupAssignment
    // completes.
    for (const char* line : {"OPEN 8 kp.out", "OPEN 7 rgs.in", "EAE * 8", "CNCL * * 1"})
        lines.Add(line);
    lines.Add(ToleranceLine());
    for (const char* line : {"DLG", "EAE * 6", "CLSE 8", "END"})
        lines.Add(line);
    if (!WriteLines(m_workFolder + "kp.in", lines))
        return -1;
    if (RunProgram(m_kplotPath, "kp.in") != ProgramRun::Ended)
        return -2;
    if (!ReadLines(WorkFile("kp.out"), m_kpOut))
        return -3;
    // RunCellTransformation hands this matrix on to ReadCellTransformation, so both must belong to
    // the same search.
    ReadBasisTransformation(m_kpOut, m_matrix);
    return 1;
}

int CFindSymmetrySheet::RunSpaceGroupAssignment()
{
    CStringArray lines;
    const CString input = WorkFile("rgs.in");
    if (m_workFolder.IsEmpty() || !ReadLines(input, lines))
        return -1;
    // These lines complete the rgs.in of the search, which is then overwritten. Running the step
    // again without a new search appends them once more; ReadRgsCommands accepts the repeats, as
    // "RGS," only sets a flag.
    for (const char* line : {"RGS,", "RTF", ",", "END", ""})
        lines.Add(line);
    if (!WriteLines(input, lines))
        return -2;
    // RunProgram puts the folder in front itself, so it gets the bare file name, in the case in
    // which WorkFile found it.
    if (const ProgramRun run = RunProgram(m_rgsPath, input.Mid(m_workFolder.GetLength())); run != ProgramRun::Ended) {
        if (run == ProgramRun::NotStarted)
            AfxMessageBox("Fatal Error:\nCannot execute RGS.EXE", MB_OK);
        return -3;
    }
    if (!ReadLines(WorkFile("rgs.out"), m_rgsOut))
        return -4;
    return ReadAssignedSpaceGroup(m_rgsOut, m_trafoPage.m_spaceGroup);
}

int CFindSymmetrySheet::RunCellTransformation()
{
    CStringArray lines;
    if (m_workFolder.IsEmpty() || !AppendStructureLines(lines))
        return -1;
    lines.Add(ToleranceLine());
    // The first and last lines of rgs.out are left out: of five lines the middle three are copied,
    // of two none. A line with RPSY is replaced by one with the start page's tolRpsy; its
    // semicolon makes it two commands.
    for (int i = 1; i + 1 < m_rgsOut.GetSize(); ++i)
        lines.Add(m_rgsOut[i].Find("RPSY") >= 0 ? Line("RPSY * * %4.2f -1; NPZ * *", m_startPage.m_tolRpsy)
                                                : m_rgsOut[i]);
    // OTM.OUT is read at the end of this step, TRAFO.OUT only by ReadTransformedStructure.
    for (const char* line : {"OPEN 8 OTM.OUT", "EAE * 8", "OTM,", "EAE * 6", "CLSE 8", "PUT TRAFO.OUT", "DLG", "END"})
        lines.Add(line);
    if (!WriteLines(m_workFolder + "trafo.in", lines))
        return -1;
    if (const ProgramRun run = RunProgram(m_kplotPath, "trafo.in"); run != ProgramRun::Ended) {
        if (run == ProgramRun::NotStarted)
            AfxMessageBox("Fatal Error:\nCannot execute KPLOT.EXE", MB_OK);
        return -2;
    }
    CStringArray otm;
    if (!ReadLines(WorkFile("OTM.OUT"), otm))
        return -3;
    return ReadCellTransformation(otm, m_trafoPage.m_originShift, m_trafoPage.m_trafo, m_matrix);
}

int CFindSymmetrySheet::ReadTransformedStructure()
{
    CStringArray lines;
    if (m_workFolder.IsEmpty() || !m_structure || !ReadLines(WorkFile("TRAFO.OUT"), lines)) {
        // The old result is cleared so that it cannot pass for that of the failed read.
        std::fill_n(m_newCell, 6, -999.0f);
        m_newSymbol.Empty();
        m_newParms.RemoveAll();
        return -3;
    }
    // The leading :: picks the free function; without it the name would mean this member.
    return ::ReadTransformedStructure(lines, m_structure->atomTypes.types, m_newSymbol, m_newCell, m_newParms);
}

int CFindSymmetrySheet::ScanTolerances(CArray<CFindSymmetryInfo>& candidates)
{
    candidates.RemoveAll();
    CProgressService& progress = CurrentProgress();
    progress.BeginProgress(IDS_FINDSYMMETRY_SCANNING);
    for (int k = 0; k < 10; ++k) {
        // A user break ends the progress display, not the scan.
        progress.StepProgress(k, 10, int(candidates.GetSize()));
        // Step k uses the tolerances of slider position 10 - k: step 0 has 0.06, 0.02 and 0.1,
        // step 9 has 0.6, 0.2 and 1.0. The limits below lie just above these, so float rounding
        // cannot cut off the last step.
        const float tolT = 0.06f * float(k) + 0.06f;
        const float tolG = 0.02f * float(k) + 0.02f;
        const float tolS = 0.1f * float(k) + 0.1f;
        if (tolT > 0.606f || tolG > 0.202f || tolS > 1.01f)
            break;
        TolT() = tolT;
        TolG() = tolG;
        TolS() = tolS;
        TolRpsy() = 1.0f;
        RunSymmetrySearch();
        CFindSymmetryInfo candidate(tolT, tolS, tolG, 1.0f);
        ReadCandidateLines(m_kpOut, candidate.m_reference, candidate.m_elementLines);
        bool known = false;
        // Symbol and number of the new candidate are not set yet, so the element lines decide. A
        // known set saves the run of the assignment.
        for (INT_PTR i = candidates.GetSize() - 1; i >= 0 && !known; --i)
            known = candidate.IsSameResult(candidates[i]) != 0;
        if (known)
            continue;
        // The group of this set alone, never one an earlier set was given.
        m_trafoPage.m_spaceGroup.Empty();
        RunSpaceGroupAssignment();
        const CString& found = m_trafoPage.m_spaceGroup;
        const int bracket = found.Find('(');
        // "P m (no. 6)" gives the symbol "P m", trimmed below, and the number 6, once blanks,
        // brackets and the characters of "no." are stripped from both ends. Without a bracket the
        // whole text is the symbol and the number stays 0.
        if (bracket > 0) {
            candidate.m_symbol = found.Left(bracket);
            CString number = found.Mid(bracket + 1);
            while (!number.IsEmpty() && std::strchr(" ()no.", number[0]))
                number = number.Mid(1);
            while (!number.IsEmpty() && std::strchr(" ()no.", number[number.GetLength() - 1]))
                number = number.Left(number.GetLength() - 1);
            candidate.m_number = std::atoi(number);
            // There are 230 space groups; a larger number loses its last two digits, so 1401
            // becomes 14.
            if (candidate.m_number > 230)
                candidate.m_number /= 100;
        } else {
            candidate.m_symbol = found;
        }
        candidate.m_symbol.Trim();
        // Twice the mean of the three tolerances, each relative to its highest value: 0.1, 0.3 and
        // 0.5 are each half of theirs and give 1.0.
        candidate.m_tolRpsy = 2.0f * (tolG / 0.2f + tolT / 0.6f + tolS) * 0.33333334f;
        candidates.Add(candidate);
    }
    progress.EndProgress(IDS_FINDSYMMETRY_SCANNED, int(candidates.GetSize()));
    return int(candidates.GetSize());
}
