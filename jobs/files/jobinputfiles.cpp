/*
 * Formats parts of a structure as text and writes them as the files of a job. The writers pass
 * through WriteText, which fills the failure record, and they stop at the first file that fails.
 * BuildEnginePeakList fills the pattern's peak list, which the ".dif" branch of WriteObservedData
 * formats, so it has to run before that file is written.
 */
#include "jobinputfiles.h"

#include "enginecell.h"

#include "jobs/jobnames.h"
#include "model/base/conf.h"
#include "model/structure.h"
#include "powder/peakassignment.h"
#include "powder/reflectionlist.h"
#include "resources/resourceids.h"

#include "platform/core/lists.h"
#include "platform/os/replacefile.h"
#include "platform/ui/progress.h"

namespace {

BOOL WriteText(const CString& path, const CString& text, UINT message, JobFileFailure& failure)
{
    if (ReplaceFileContent(path, text.GetString(), size_t(text.GetLength())))
        return TRUE;
    failure.message = message;
    failure.path = path;
    return FALSE;
}

CString Joined(const CStringArray& lines)
{
    CString text;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        text += lines[i] + "\n";
    return text;
}

}  // namespace

BOOL WriteJobTextFile(const CString& path, const CStringArray& lines, UINT message, JobFileFailure& failure)
{
    return WriteText(path, Joined(lines), message, failure);
}

void AppendSymmetryLines(const CSymmetry& symmetry, CStringArray& lines)
{
    CStringList report;
    symmetry.GetSymmetryReport(report);
    for (POSITION p = report.GetHeadPosition(); p;)
        lines.Add(report.GetNext(p));
}

BOOL WritePotentialAndSymmetry(const CStructure& s, const CString& stem, JobFileFailure& failure)
{
    const CDiff42& job = s.diff42;
    CStringArray lines;
    // FormatPotentialFile runs only for kinds 0 and 1 and fills the lines as a side effect. A
    // count of 0 writes no file and is no failure; the symmetry file still gets its turn.
    if ((job.potentialKind == 0 || job.potentialKind == 1) && job.FormatPotentialFile(lines) > 0 &&
        !WriteJobTextFile(stem + ".pdt", lines, IDS_POTENTIAL_FILE, failure))
        return FALSE;
    if (job.useSpaceGroup <= 0)
        return TRUE;
    lines.RemoveAll();
    AppendSymmetryLines(s.symmetry, lines);
    return WriteJobTextFile(stem + ".sdt", lines, IDS_SPACEGROUP_FILE, failure);
}

BOOL WriteObservedData(const CStructure& s, const CString& stem, JobFileFailure& failure, CStringArray* written)
{
    CStringArray own;
    // Binds to the caller's array or to the local one, so both branches fill the same name;
    // whatever the caller's array held is cleared first.
    CStringArray& lines = written ? *written : own;
    lines.RemoveAll();
    if (s.diff42.dataKind == 1) {
        s.powder.FormatReflectionLines(lines);
        return WriteJobTextFile(stem + ".hkl", lines, IDS_REFLECTION_FILE, failure);
    }
    FormatEnginePeakLines(s, lines);
    return WriteJobTextFile(stem + ".dif", lines, IDS_PEAK_FILE, failure);
}

BOOL WriteMoleculeFiles(CStructure& s, const CString& folder, JobFileFailure& failure)
{
    CDiff42& job = s.diff42;
    CStringArray names;
    GetMoleculeFileNames(job.rigidBodies, names);
    job.moleculeFiles.SetSize(job.rigidBodies.GetSize());
    for (INT_PTR i = 0; i < job.rigidBodies.GetSize(); ++i) {
        CStringArray lines;
        CString name = names[i];
        // Drops the four characters of the extension, so the name inside the molecule text is the
        // file name without ".pmo".
        name.Delete(name.GetLength() - 4, 4);
        job.rigidBodies[i].FormatMoleculeText(lines, name);
        // Kept before the write, so the job holds the text even of the file that fails; the bodies
        // after it are not formatted any more.
        job.moleculeFiles[i] = Joined(lines);
        if (!WriteText(folder + names[i], job.moleculeFiles[i], IDS_MOLECULE_FILE, failure))
            return FALSE;
    }
    return TRUE;
}

int BuildEnginePeakList(CStructure& s)
{
    CPowder& pattern = s.powder;
    const float window[2] = {pattern.twoThetaMin, pattern.twoThetaMax};
    const float cell[6] = {s.cell.a, s.cell.b, s.cell.c, s.cell.alpha, s.cell.beta, s.cell.gamma};
    CArray<CPeak> positions;
    // A window the pattern has not set yet holds no reflection.
    const bool windowSet = window[0] >= 0 && window[1] > window[0] && window[1] < 180 && pattern.lambda1 > 0;
    const int found = windowSet ? BuildReflectionList(window, cell, s.symmetry.code, pattern.lambda1, positions) : 0;
    // Runs before any return below, so a broken or empty enumeration ends the progress display
    // too.
    CurrentProgress().EndProgress(0);
    if (found == -8)
        return PeakListBroken;
    if (found <= 0)
        return PeakListNoReflections;
    // Only kind 0 compares peaks and needs the assignment; other kinds take every position. On
    // each error return the old peak list stays.
    if (s.diff42.dataKind != 0) {
        pattern.peakList.Copy(positions);
        return 0;
    }
    CArray<CPeak> assigned;
    if (AssignPeaks(pattern.observedPeaks, positions, theConf.PowderPattern.AssignEpsilon, assigned, FALSE) <= 0)
        return PeakListNoneAssigned;
    pattern.peakList.Copy(assigned);
    return 0;
}
