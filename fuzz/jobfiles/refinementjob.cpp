// The Refine command's job folder for any structure a job script can give: the input is cut at
// lines of "%%" into a job script, its configuration, its observed peaks, its space-group file and
// a molecule file. The structure read, the same with its space group's code taken away (a group
// no code names) and the same with a second element on its first site's position each either are
// refused with a reason and nothing written, or give a folder whose script, read back with the
// files written beside it, places every site at the structure's own position.
#include "fuzz/inputlines.h"
#include "jobs/files/jobscript.h"
#include "jobs/files/jobscriptreader.h"
#include "jobs/files/refinementjob.h"

#include "model/filehelpers.h"
#include "model/structure.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string Folder = "refinefuzz/";

void WriteLines(const std::string& path, const CStringArray& lines)
{
    std::ofstream file(path, std::ios::binary);
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        file << lines[i].GetString() << '\n';
}

[[noreturn]] void Fail(const char* what, const CString& detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.GetString());
    std::abort();
}

double WrappedDistance(double a, double b)
{
    const double d = std::fabs(a - b);
    const double r = d - std::floor(d);
    return std::min(r, 1.0 - r);
}

void Check(CStructure& s)
{
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directory(Folder);
    CArray<CParm> own;
    own.Copy(s.parms.sites);
    CString refusal;
    JobFileFailure failure;
    const int written = WriteRefinementJob(s, RefinementChoices(), Folder.c_str(), "job", refusal, failure);
    if (written == RefinementRefused) {
        if (refusal.IsEmpty() || !std::filesystem::is_empty(Folder))
            Fail("a refusal without reason or with files written", refusal);
        return;
    }
    if (written != RefinementWritten)
        Fail("a file could not be written", failure.path);

    CStringArray script, configuration, data, spaceGroup, none;
    ReadTextFileLines(script, (Folder + "job.inp").c_str());
    ReadTextFileLines(configuration, (Folder + "job.cfg").c_str());
    ReadTextFileLines(data, (Folder + "job.dif").c_str());
    ReadTextFileLines(spaceGroup, (Folder + "job.sdt").c_str());
    for (INT_PTR i = 0; i < script.GetSize(); ++i)
        if (script[i].Find("placeatom(") == 0 && script[i].Find('?') >= 0)
            Fail("a site placed at random", script[i]);
    CStructure again;
    ReadJobScript(again, script, configuration, data, none, spaceGroup, Folder.c_str());
    INT_PTR k = 0;
    for (INT_PTR i = 0; i < own.GetSize(); ++i) {
        const CParm& site = own[i];
        if (site.rigidBodyIndex >= 0)
            continue;
        while (k < again.parms.sites.GetSize() && again.parms.sites[k].rigidBodyIndex >= 0)
            ++k;
        if (k == again.parms.sites.GetSize())
            Fail("a site is missing from the script", CString(site.label));
        const CParm& read = again.parms.sites[k++];
        if (read.element != site.element)
            Fail("a site changed its element", CString(site.label));
        for (int c = 0; c < 3; ++c)
            if (!(WrappedDistance(read.xyz[c], site.xyz[c]) < 1e-4))
                Fail("a site is placed away from its own position", script.GetSize() ? script[0] : CString());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CStringArray parts[5];
    SplitInputParts(data, size, parts, 5);
    WriteLines("body.pmo", parts[4]);
    // As read; with its group's code taken away; with a second element on its first site's place.
    for (int variant = 0; variant < 3; ++variant) {
        CStringArray none;
        CStructure s;
        ReadJobScript(s, parts[0], parts[1], parts[2], none, parts[3], "");
        if (variant == 1)
            s.symmetry.code = 0;
        if (variant == 2 && s.parms.sites.GetSize() > 0) {
            CParm other = s.parms.sites[0];
            other.element = BYTE(other.element == 26 ? 29 : 26);
            s.parms.sites.Add(other);
        }
        Check(s);
    }
    return 0;
}
