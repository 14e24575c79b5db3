// Fuzzes observed peak lists through the set-up wizard's automatic settings: the input's lines
// are read as a diffraction-data file in the layout detection finds and handed, as the wizard
// does, to the automatic settings of three jobs (the salt example's cell with Cu K-alpha, a cubic
// cell with Mo K-alpha, a triclinic cell with a synchrotron's 1 Å; each at most some ten thousand
// reflections up to 180 degrees, so that a run stays short). The same lines' leading number pairs
// are handed in as peaks as well, unchecked, so that the settings meet any value.

#include "jobs/diff42.h"
#include "powder/diffractiondata.h"
#include "fuzz/inputlines.h"

#include "model/base/cell.h"
#include "model/base/symmetry.h"

#include "orvix/orvix.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

struct Job {
    double cell[6];
    const char* group;
    double wavelength;
};

const Job Jobs[] = {
    {{7.23, 8.06, 9.34, 90, 104.5, 90}, "P 1 21/c 1", 1.540598},
    {{5.64, 5.64, 5.64, 90, 90, 90}, "F m -3 m", 0.7093187},
    {{9.5, 11.2, 7.3, 80, 95, 101}, "P -1", 1.0},
};

void Settle(const Job& job, const CArray<CPeakObs>& peaks)
{
    CDiff42 settings;
    const AutomaticSettingsAtom atoms[] = {{4, 2}, {4, -1}, {8, -999}};
    CArray<CDiff42Rigid> molecules;
    CStringArray messages;
    settings.SetAutomaticSettings(job.cell, OrvixCodeFromSymbol(job.group, 0), 4, molecules, atoms, peaks,
                                  job.wavelength, TRUE, messages);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CStringArray lines;
    SplitInputLines(data, size, lines);
    const int format = GetDiffractionFileFormat(lines);
    CArray<CPeakObs> raw;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        CPeakObs peak;
        if (std::sscanf(lines[i].GetString(), "%f %f", &peak.twoTheta, &peak.intensity) == 2)
            raw.Add(peak);
    }
    for (const Job& job : Jobs) {
        CCell cell;
        cell.SetParameters(float(job.cell[0]), float(job.cell[1]), float(job.cell[2]), float(job.cell[3]),
                           float(job.cell[4]), float(job.cell[5]));
        cell.ComputeMetrics();
        CSymmetry symmetry;
        symmetry.SetCode(OrvixCodeFromSymbol(job.group, 0));
        CArray<CRefl> reflections;
        CArray<CPeakObs> peaks;
        float range[2];
        ReadDiffractionFile(reflections, peaks, lines, format, &cell, &symmetry, float(job.wavelength), 0, 0, range,
                            ReadSkipUnconvertible | ReadSkipZeroIntensity, nullptr);
        Settle(job, peaks);
        Settle(job, raw);
    }
    return 0;
}
