// Any file the conversion library may meet: recognised, cut into structures as each format would
// cut it, counted, read as a container, and imported as the formats that have readers. Every
// call must end in a defined result; no exception may leave the library's functions.
#include "vezavod/container.h"
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"
#include "vezavod/formatrecognition.h"
#include "vezavod/structureboundaries.h"
#include "vezavod/vezavoder.h"

#include "platform/core/file.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Zero and above pass as they are, while negative results pass only if listed: -3 is accepted, -2
// stops the run. A new negative code in the library has to be added here too.
bool Defined(int result)
{
    switch (result) {
    case -1:
    case -3:
    case -16:
    case -17:
    case -18:
    case -20:
    case -21:
    case -22:
    case -23:
    case -32:
        return true;
    default:
        return result >= 0;
    }
}

// Traps rather than asserts, so the check also holds in builds with NDEBUG.
void Check(bool defined)
{
    if (!defined)
        __builtin_trap();
}

// The process id keeps fuzzers running side by side out of each other's files. Both statics are
// set on the first call only, the name before the mkdir that needs it.
const std::string& WorkFolder()
{
    static const std::string folder = "/tmp/conversion_fuzz_" + std::to_string(getpid());
    static const int made = ::mkdir(folder.c_str(), 0700);
    (void)made;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = WorkFolder() + "/input";
    const std::string output = WorkFolder() + "/output";
    if (FILE* file = std::fopen(input.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    setenv("TMPDIR", WorkFolder().c_str(), 1);

    const int format = convertentry::GetFileFormat(input.c_str());
    // Narrower than Defined: 0 or -3 would pass there but stops the run here.
    Check(format == -1 || format == -16 || (format >= 1 && format <= 36));
    // The file is opened anew for each format, so no scan starts at the position where the one
    // before it ended.
    for (int source : {1, 2, 3, 5, 6, 11, 12, 15, 16, 17, 21, 32}) {
        CFile file;
        if (!file.Open(input.c_str(), CFile::modeRead))
            return 0;
        CArray<LONG> starts;
        try {
            // A file exception counts as a defined end; an exception of another type leaves the
            // target and ends the run. The trap is no exception, so this catch cannot hide a
            // failed check.
            Check(Defined(FindStructureStarts(file, source, starts, nullptr)));
        } catch (const CFileException&) {
        }
    }
    // The recognised format may be -1 or -16 here, so the importer must also give a defined result
    // for a source that is no format.
    for (int source : {format, int(FormatXyz), int(FormatEngineMolecule), int(FormatEngineConfiguration)}) {
        // Empties the output, so no import meets what the previous one wrote.
        if (FILE* file = std::fopen(output.c_str(), "wb"))
            std::fclose(file);
        CVezavoder importer(source, FormatContainer, input.c_str(), output.c_str());
        Check(Defined(importer.ImportFile()));
    }
    // The raw input is taken as the container here and in the export below, not the output of the
    // imports.
    Check(Defined(convertentry::ExtractStructure(1, input.c_str(), output.c_str())));
    CVezavoder exporter(FormatContainer, FormatXyz, input.c_str(), output.c_str());
    Check(Defined(exporter.ExportFile()));
    return 0;
}
