// The main frame's short engine runs: the cost function and the R-factor of a document's
// structure and the R-factor of a candidate structure, in the calculation folder, and the
// engine's version line. Each runs the engine copied from the program's folder to its end while
// the program waits (Ctrl+Break ends the wait and the engine), then reads what it wrote.
#include "mainframe.h"

#include "document/pelorindoc.h"
#include "jobs/enginerun.h"
#include "jobs/files/enginecell.h"
#include "jobs/files/jobinputfiles.h"
#include "jobs/files/jobscript.h"
#include "jobs/jobnames.h"
#include "model/base/conf.h"
#include "model/filehelpers.h"

#include "platform/core/file.h"
#include "platform/os/system.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"
#include "resources/resourceids.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr UINT IDS_CANNOT_RUN_COST = 875;
constexpr UINT IDS_CANNOT_OPEN_PROTOCOL = 876;
constexpr UINT IDS_CANNOT_RUN_RFACTOR = 905;
constexpr UINT IDS_CANNOT_READ_RFACTOR = 906;
constexpr UINT IDS_OCCUPANCY_IGNORED = 909;
constexpr UINT IDS_COST_PEAKS_BROKEN = 963;
constexpr UINT IDS_RFACTOR_PEAKS_BROKEN = 964;
constexpr UINT IDS_RFACTOR_NO_REFLECTIONS = 966;
constexpr UINT IDS_COST_NO_REFLECTIONS = 967;
constexpr UINT IDS_RFACTOR_NONE_ASSIGNED = 968;
constexpr UINT IDS_COST_NONE_ASSIGNED = 969;

// The trailing slash lets file names be appended directly; it is cut off again where the folder
// itself is created or checked.
constexpr const char* CalculationFolderName = "plkcc/";
// Stem of both the script written for the version query and the protocol the engine writes for it,
// so the two must stay the same name.
constexpr const char* VersionScriptName = "rqxt4385";
// Marks a coordinate, an occupancy or an R-factor that is not set. It is compared for exact
// equality, so unset values must be assigned exactly this number.
constexpr float NoValue = -999.0f;

// The kinds of short run.
enum class Calculation { Cost, RFactor, Candidate };

bool HasStructure(const CStructure& s)
{
    // The cost and R-factor handlers return 0 without a message when this fails: a run needs a
    // valid, complete cell and at least one site.
    return s.cellValid && s.cell.IsComplete() && s.parms.sites.GetSize() > 0;
}

// The engine's peak list (BuildEnginePeakList); 0, or the negative result after the message of
// the table for it.
int PreparePeakList(CStructure& s, const UINT messages[3])
{
    // The messages are taken in a fixed order: broken list, no reflections, none assigned. Callers
    // pass a negative result on as their own return value.
    const int built = BuildEnginePeakList(s);
    if (built == PeakListBroken)
        AfxMessageBox(messages[0], MB_ICONINFORMATION);
    else if (built == PeakListNoReflections)
        AfxMessageBox(messages[1], MB_ICONINFORMATION);
    else if (built == PeakListNoneAssigned)
        AfxMessageBox(messages[2], MB_ICONINFORMATION);
    return built;
}

void ReadLines(const CString& path, CStringArray& lines, BOOL& opened)
{
    CStdioFile file;
    // Success is reported apart from the lines, so that a caller can tell an empty file (opened,
    // no lines) from one that cannot be read.
    opened = file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText);
    if (!opened)
        return;
    ReadTextLines(lines, file);
}

// The R-factor of the engine's last progress line: "seed = %d  stepnumber = %d   R-factor = %f";
// -999 when the line does not give it. FALSE, after message 906, when the file cannot be read.
BOOL ReadProgressRFactor(const CString& path, float& rFactor)
{
    CStringArray lines;
    BOOL opened;
    ReadLines(path, lines, opened);
    if (!opened) {
        AfxMessageBox(FormatMessageText(IDS_CANNOT_READ_RFACTOR, path.GetString()), MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Set before the scan, so that an empty file or a line of another form yields -999 and not the
    // caller's earlier value; both cases still return TRUE.
    rFactor = NoValue;
    // Only the first line counts. With "seed = 3  stepnumber = 1200   R-factor = 0.0875" the two
    // integers are matched but not stored, and rFactor becomes 0.0875.
    if (!lines.IsEmpty())
        ScanFormat(lines[0].GetString(), "seed = %*d  stepnumber = %*d   R-factor = %f", &rFactor);
    return TRUE;
}

// A file that cannot be written is reported with its message, and the run goes on.
void WriteLines(const CStringArray& lines, const CString& folder, const CString& job, const char* extension, UINT error)
{
    try {
        WriteTextLinesToFile(lines, folder, job, extension, error);
    } catch (const CFileException&) {
        AfxMessageBox(FormatMessageText(error, (folder + job + extension).GetString()));
    }
}

// The job script of the kind and the structure's configuration.
void WriteScriptAndConfiguration(const CStructure& s, const CString& folder, const CString& jobName, int kind,
                                 BOOL withOccupancy)
{
    CStringArray lines;
    WriteJobScript(s, jobName, lines, kind);
    WriteLines(lines, folder, jobName, ".inp", IDS_SCRIPT_FILE);
    // One array serves both files, so the script's lines are cleared before the configuration is
    // built.
    lines.RemoveAll();
    WriteJobConfig(s, jobName, lines, withOccupancy);
    WriteLines(lines, folder, jobName, ".cfg", IDS_CONFIGURATION_FILE);
}

// A placed site of the parameter list with an occupancy of at least 0 and below 0.999.
bool HasPartialSite(const CStructure& s)
{
    for (INT_PTR i = 0; i < s.parms.sites.GetSize(); ++i) {
        const CParm& p = s.parms.sites[i];
        // One unset coordinate is enough for the site to count as not placed.
        const bool placed = p.xyz[0] != NoValue && p.xyz[1] != NoValue && p.xyz[2] != NoValue;
        // An occupancy of 0.5 or 0 makes the site partial; 0.9995 counts as whole, which leaves
        // room for rounding.
        if (placed && p.occupancy != NoValue && p.occupancy >= 0 && p.occupancy < 0.999f)
            return true;
    }
    return false;
}

// The observed data the engine compares with, as the document holds them.
void WriteObservedData(const CStructure& s, const CString& folder, const CString& job)
{
    CStringArray lines;
    // Kind 1 goes out as reflections (.hkl), any other kind as the peak list (.dif). The cost run
    // calls this for kinds 0 and 1 only, the R-factor run for whatever kind the document has.
    if (s.diff42.dataKind == 1) {
        s.powder.FormatReflectionLines(lines);
        WriteLines(lines, folder, job, ".hkl", IDS_REFLECTION_FILE);
    } else {
        FormatEnginePeakLines(s, lines);
        WriteLines(lines, folder, job, ".dif", IDS_PEAK_FILE);
    }
}

// The protocol and the last progress line of a finished short run taken into the structure.
int ReadCalculationResults(CStructure& s, const CString& folder, const CString& jobName, Calculation calculation,
                           int kind)
{
    // Returns 1 on success, -1 when the progress file cannot be read, -3 when the protocol cannot
    // be opened and -4 when the protocol reports an engine error. The kind matters only to a cost
    // run, which needs it to read the protocol.
    float rFactor = NoValue;
    // The engine writes its last progress line as "end" + job name + ".dat" for every run.
    if (calculation == Calculation::Candidate) {
        // A candidate run takes the R-factor alone; its protocol is not looked at.
        if (!ReadProgressRFactor(folder + "end" + jobName + ".dat", rFactor))
            return -1;
        s.powder.rFactor = rFactor;
        s.diff42.rFactor = rFactor;
        return 1;
    }
    const CString protocolPath = folder + jobName + ".pro";
    CStringArray protocol;
    BOOL opened;
    ReadLines(protocolPath, protocol, opened);
    if (!opened) {
        AfxMessageBox(FormatMessageText(IDS_CANNOT_OPEN_PROTOCOL, protocolPath.GetString()), MB_ICONEXCLAMATION);
        return -3;
    }
    // Checked before any R-factor is stored, so that a run the engine ended with an error leaves
    // the structure's values as they were on entry.
    if (ReportEngineError(protocol, protocolPath))
        return -4;
    if (!ReadProgressRFactor(folder + "end" + jobName + ".dat", rFactor))
        return -1;
    s.powder.rFactor = rFactor;
    if (calculation == Calculation::RFactor) {
        s.diff42.rFactor = rFactor;
        return 1;
    }
    // Only a cost run becomes a result of the job. The configuration now shown is recorded as its
    // start, the protocol is read in, and ranking comes last so that it covers the new entry.
    s.diff42.startConfiguration = s.diff42.shownConfiguration;
    s.diff42.ReadProtocol(protocol, kind);
    s.diff42.RankResults();
    return 1;
}

}  // namespace

CString CMainFrame::GetEngineProgram() const
{
    // The engine's name is appended without a separator, so m_engineFolder must end with a slash
    // when it is set; when it is empty the program's own folder is used.
    return (m_engineFolder.IsEmpty() ? GetProgramFolder() : m_engineFolder) + EngineProgramName;
}

// Returns FALSE with the reason in error; the callers show it in their own message. The folder has
// a fixed name shared by the cost, R-factor and candidate runs, so each run removes the files of
// the one before.
int CMainFrame::PrepareCalculationFolder(CString& folder, CString& error) const
{
    const CString base = GetJobBaseFolder(error);
    if (base.IsEmpty())
        return FALSE;
    folder = base + CalculationFolderName;
    const DWORD attributes = GetFileAttributes(folder);
    // An existing folder is emptied so that results left by an earlier run cannot be read as those
    // of this one.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        DeleteFilesInFolder(folder);
    else if (!CreateDirectory(folder.Left(folder.GetLength() - 1))) {
        error.Format("Cannot create the folder %s.", folder.GetString());
        return FALSE;
    }
    // Applies to a folder that was already there as well as to a new one, and comes before the
    // engine is copied in to be run.
    if (!IsPrivateFolder(folder.Left(folder.GetLength() - 1))) {
        error.Format("%s is not a private folder of this user.", folder.GetString());
        return FALSE;
    }
    const CString engine = folder + EngineProgramName;
    // FALSE allows an existing copy to be overwritten.
    if (!CopyFile(GetEngineProgram(), engine, FALSE)) {
        error.Format("Cannot copy %s to %s.", GetEngineProgram().GetString(), engine.GetString());
        return FALSE;
    }
    return TRUE;
}

int CMainFrame::RunCalculationEngine(const CString& folder, const CString& job, CString& error)
{
    return RunEngineAndWait(folder + EngineProgramName, folder, job + ".inp", error);
}

CPelorinDoc* CMainFrame::CalculationDocument(LPARAM lParam)
{
    // A nonzero lParam is taken as a CPelorinDoc pointer without a check, so senders must pass a
    // live document or 0 for the active one. The result is null when there is neither.
    return lParam ? reinterpret_cast<CPelorinDoc*>(lParam) : GetActivePelorinDoc();
}

LRESULT CMainFrame::OnCalcCostFunction(WPARAM wParam, LPARAM lParam)
{
    // wParam is the script kind: it selects the job script written here and later the way the
    // protocol is read.
    CPelorinDoc* doc = CalculationDocument(lParam);
    if (!doc)
        return -1;
    CStructure& s = doc->m_structure;
    CDiff42& job = s.diff42;
    // With no type pairs and no data of kind 0 or 1, the cost function would have nothing to be
    // calculated from.
    if (job.typePairs.IsEmpty() && job.dataKind != 0 && job.dataKind != 1) {
        AfxMessageBox(IDS_RESULT_NOT_LISTED, MB_ICONINFORMATION);
        return -5;
    }
    if (!HasStructure(s))
        return 0;
    // Peaks as data need their list as much as a potential does: the engine refuses an empty one.
    const bool needsPeaks = job.dataKind == 0 || (!job.typePairs.IsEmpty() && job.dataKind != 1);
    // Kind 0 needs the list even without type pairs; a kind other than 0 and 1 has type pairs by
    // this point and needs it too; kind 1 does not. A list already present is used as it is.
    if (needsPeaks && s.powder.peakList.IsEmpty()) {
        static const UINT messages[3] = {IDS_COST_PEAKS_BROKEN, IDS_COST_NO_REFLECTIONS, IDS_COST_NONE_ASSIGNED};
        if (const int prepared = PreparePeakList(s, messages); prepared < 0)
            return prepared;
    }

    CString folder, error;
    const CString jobName = MakeCalculationJobName(doc->GetTitle());
    // Stays at this value when the folder cannot be prepared, so that failure and an engine that
    // does not start share one message.
    int started = EngineNotStarted;
    if (PrepareCalculationFolder(folder, error)) {
        WriteScriptAndConfiguration(s, folder, jobName, int(wParam), FALSE);
        // The configuration is written with whole sites; the user learns of those that are not.
        if (HasPartialSite(s))
            AfxMessageBox(IDS_OCCUPANCY_IGNORED, MB_ICONINFORMATION);
        CStringArray lines;
        if (!job.typePairs.IsEmpty() && job.FormatPotentialFile(lines) > 0)
            WriteLines(lines, folder, jobName, ".pdt", IDS_POTENTIAL_FILE);
        // The potential's lines may still be in the array, and the symmetry lines are appended to
        // what it holds.
        lines.RemoveAll();
        AppendSymmetryLines(s.symmetry, lines);
        WriteLines(lines, folder, jobName, ".sdt", IDS_SPACEGROUP_FILE);
        if (job.dataKind == 0 || job.dataKind == 1)
            WriteObservedData(s, folder, jobName);
        started = RunCalculationEngine(folder, jobName, error);
    }
    if (started == EngineRunBroken)
        return -1;
    if (started == EngineNotStarted)
        AfxMessageBox(FormatMessageText(IDS_CANNOT_RUN_COST, error.GetString()), MB_ICONEXCLAMATION);
    // Without a calculation folder there is nothing of this run to read.
    if (folder.IsEmpty())
        return -1;
    return ReadCalculationResults(s, folder, jobName, Calculation::Cost, int(wParam));
}

LRESULT CMainFrame::OnCalcRFactor(WPARAM, LPARAM lParam)
{
    CPelorinDoc* doc = CalculationDocument(lParam);
    if (!doc)
        return -1;
    CStructure& s = doc->m_structure;
    CPowder& pattern = s.powder;
    // An R-factor of 0 or more is taken as current and not calculated again; whoever changes the
    // structure or the pattern must make it negative first to get a new one.
    if (pattern.rFactor >= 0 || !HasStructure(s))
        return 0;
    pattern.rFactor = NoValue;
    if (pattern.observedPeaks.IsEmpty())
        return 0;
    // Kind 1 is compared through its reflections, so only the other kinds need the peak list.
    if (s.diff42.dataKind != 1 && pattern.peakList.IsEmpty()) {
        static const UINT messages[3] = {IDS_RFACTOR_PEAKS_BROKEN, IDS_RFACTOR_NO_REFLECTIONS,
                                         IDS_RFACTOR_NONE_ASSIGNED};
        if (const int prepared = PreparePeakList(s, messages); prepared < 0)
            return prepared;
    }

    CString folder, error;
    const CString jobName = MakeCalculationJobName(doc->GetTitle());
    int started = EngineNotStarted;
    if (PrepareCalculationFolder(folder, error)) {
        // Unlike the cost run, this one writes the sites' occupancies into the configuration, so
        // no notice about partial sites is needed.
        WriteScriptAndConfiguration(s, folder, jobName, JobScriptRFactor, TRUE);
        CStringArray lines;
        AppendSymmetryLines(s.symmetry, lines);
        WriteLines(lines, folder, jobName, ".sdt", IDS_SPACEGROUP_FILE);
        WriteObservedData(s, folder, jobName);
        started = RunCalculationEngine(folder, jobName, error);
    }
    // Results are read only after a run that ended by itself; of the other outcomes, only an
    // engine that did not start gets a message here.
    if (started != EngineRunEnded) {
        if (started == EngineNotStarted)
            AfxMessageBox(FormatMessageText(IDS_CANNOT_RUN_RFACTOR, error.GetString()), MB_ICONEXCLAMATION);
        return -1;
    }
    return ReadCalculationResults(s, folder, jobName, Calculation::RFactor, 0);
}

LRESULT CMainFrame::OnCalcCandidateRFactor(WPARAM wParam, LPARAM lParam)
{
    // The candidate stays the caller's and receives the R-factor. The document supplies the
    // observed data, the wavelength and the cell for the data file, and is itself left unchanged.
    auto* candidate = reinterpret_cast<CStructure*>(wParam);
    if (!GetActiveFrame() || !candidate)
        return -1;
    CPelorinDoc* doc = CalculationDocument(lParam);
    if (!doc)
        return -1;
    const CStructure& s = doc->m_structure;
    const bool reflections = s.diff42.dataKind == 1;

    CString folder, error;
    const CString jobName = MakeCalculationJobName(doc->GetTitle());
    int started = EngineNotStarted;
    if (PrepareCalculationFolder(folder, error)) {
        CStringArray lines;
        CString line;
        // The script is put together here rather than by WriteJobScript: it loads the
        // configuration, sets the wavelength and loads the data, and calccost comes last to work
        // on what was loaded. For a job named salt it begins with loadcfg(salt.cfg).
        line.Format("loadcfg(%s.cfg)", jobName.GetString());
        lines.Add(line);
        line.Format("set(lambda,%8.6f)", s.powder.lambda1);
        lines.Add(line);
        // The data file written below holds |F| whatever the document's data were.
        line.Format(reflections ? "loadfhklexp(%s.hkl,0)" : "loadpdiffexp(%s.dif)", jobName.GetString());
        lines.Add(line);
        lines.Add("set(cfweight,1)");
        lines.Add("calccost");
        WriteLines(lines, folder, jobName, ".inp", IDS_SCRIPT_FILE);
        lines.RemoveAll();
        WriteJobConfig(*candidate, jobName, lines, FALSE);
        WriteLines(lines, folder, jobName, ".cfg", IDS_CONFIGURATION_FILE);
        lines.RemoveAll();
        // The symmetry is the candidate's own, so that a candidate in another space group than the
        // document's is calculated in that group.
        AppendSymmetryLines(candidate->symmetry, lines);
        WriteLines(lines, folder, jobName, ".sdt", IDS_SPACEGROUP_FILE);
        lines.RemoveAll();
        CStringArray notes;
        // The same reflections flag chose the load command above and chooses the extension below;
        // the three must agree or the engine would look for a file that was not written.
        s.powder.WriteDiffractionData(reflections ? 0 : 1, 1, 1, reflections ? 'E' : '@', lines, jobName, &s.cell,
                                      notes);
        WriteLines(lines, folder, jobName, reflections ? ".hkl" : ".dif",
                   reflections ? IDS_REFLECTION_FILE : IDS_PEAK_FILE);
        started = RunCalculationEngine(folder, jobName, error);
    }
    if (started != EngineRunEnded) {
        if (started == EngineNotStarted)
            AfxMessageBox(FormatMessageText(IDS_CANNOT_RUN_RFACTOR, error.GetString()), MB_ICONEXCLAMATION);
        return -1;
    }
    return ReadCalculationResults(*candidate, folder, jobName, Calculation::Candidate, 0);
}

LRESULT CMainFrame::OnGetEngineVersion(WPARAM, LPARAM lParam)
{
    // Returns 1 with a strdup copy of the version line stored through lParam, which the caller
    // must release with free. On 0 nothing is stored; that is also the result when lParam is null.
    CString error;
    const CString base = GetJobBaseFolder(error);
    if (base.IsEmpty())
        return 0;
    // A folder of its own, so that two programs asking at once do not share their files.
    std::string unique = std::string(base.GetString()) + "version.XXXXXX";
    // mkdtemp replaces the six X characters in place and creates the folder for this user only,
    // hence the writable std::string buffer.
    if (!mkdtemp(unique.data()))
        return 0;
    const CString folder = CString(unique.c_str()) + "/";
    const CString engine = folder + EngineProgramName;
    const CString script = CString(VersionScriptName) + ".inp";
    const CString protocolPath = folder + VersionScriptName + ".pro";
    // From here on each failure falls through to the clean-up at the end, so the temporary folder
    // is not left behind by an early return.
    LRESULT found = 0;
    if (CopyFile(GetEngineProgram(), engine, FALSE)) {
        CStdioFile file;
        bool written = false;
        try {
            if (file.Open(folder + script, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
                file.WriteString("set(optspeed,10)\n");
                // Closed inside the try, because buffered text may fail to be written only now;
                // written is set once that has succeeded.
                file.Close();
                written = true;
            }
        } catch (const CFileException&) {
            file.Abort();
        }
        if (written && RunEngineAndWait(engine, folder, script, error) == EngineRunEnded) {
            CStringArray lines;
            BOOL opened;
            ReadLines(protocolPath, lines, opened);
            // The version is the protocol's third line, so a shorter protocol counts as not found.
            if (opened && lines.GetSize() >= 3 && lParam) {
                *reinterpret_cast<char**>(lParam) = strdup(lines[2].GetString());
                found = 1;
            }
        }
    }
    // The files go first, since RemoveDirectory removes only an empty folder.
    DeleteFilesInFolder(folder);
    RemoveDirectory(unique.c_str());
    return found;
}
