// Fuzzes the diffraction-data reader: the input becomes a file, whose lines are detected and read
// in every layout, with and without a cell and a space group, and loaded into a pattern. The
// pattern's lists are then exported in every layout (the list, calculated or observed and absolute
// or relative intensities chosen by the input's first byte) and each export loaded again.

#include "powder/diffractiondata.h"
#include "powder/powder.h"

#include "model/base/cell.h"
#include "model/base/symmetry.h"

#include "orvix/orvix.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct Context {
    CCell cell;
    CSymmetry symmetry;
    Context()
    {
        cell.SetParameters(7.23f, 8.06f, 9.34f, 90, 104.5f, 90);
        cell.ComputeMetrics();
        symmetry.SetCode(OrvixCodeFromSymbol("P 1 21/c 1", 0));
    }
};

// The caller's side: the file's lines, without their line breaks.
bool ReadFileLines(const std::string& path, CStringArray& lines)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.Add(CString(line.c_str()));
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Context context;
    char path[] = "/tmp/diffractiondata-fuzz-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    const bool written = write(fd, data, size) == ssize_t(size);
    close(fd);
    CStringArray lines;
    const bool read = written && ReadFileLines(path, lines);
    std::remove(path);
    if (!read)
        return 0;

    DetectDiffractionFormat(lines);
    const int detected = GetDiffractionFileFormat(lines);
    static const int codes[] = {17, 37, 64, 65, 66, 67, 68, 69, 70, 72, 73, 74, 80, 81, 82};
    for (int code : codes) {
        CArray<CRefl> reflections;
        CArray<CPeakObs> peaks;
        CArray<CPeakD2ThInt> imported;
        float range[2];
        ReadDiffractionFile(reflections, peaks, lines, code, nullptr, nullptr, 1.540598f, 0, 0, range, 15, &imported);
        ReadDiffractionFile(reflections, peaks, lines, code, &context.cell, &context.symmetry, 1.540598f, 0, 1, range,
                            10, nullptr);
    }
    CPowder powder;
    powder.profileType = 3;
    powder.LoadDiffractionData(lines, -1, &context.cell, &context.symmetry, 1.540598f, TRUE, 1, 0);
    powder.LoadDiffractionData(lines, detected, nullptr, nullptr, 0.0251f, TRUE, 0, 15);

    const int choice = size > 0 ? data[0] : 0;
    for (const int format : {'@', 'F', 'A', 'B', 'C', 'E', 'G', 'H', 'I', 'J'}) {
        CStringArray exported, notes;
        if (powder.WriteDiffractionData(choice & 1, (choice >> 1) & 1, (choice >> 2) & 1, format, exported, "fuzz",
                                        &context.cell, notes) == 0)
            continue;
        CPowder again;
        again.LoadDiffractionData(exported, -1, &context.cell, &context.symmetry, 1.540598f, TRUE, 0, 0);
    }
    return 0;
}
