// Any bytes as a file of a text format: imported into a container (cut into structures, each read
// and settled) and exported back to the same format, or as a kplot file where the format has no
// writer. Every import ends in a structure count or a defined error code, and every structure read
// is written without a crash.
#pragma once

#include "vezavod/convert.h"
#include "vezavod/vezavoder.h"

#include "platform/ui/messagebox.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace textimport {

// Below the folder the run works in, which the fuzz script removes afterwards.
inline const std::string& WorkFolder(const char* name)
{
    static const std::string folder = (std::filesystem::current_path() / name).string();
    static const int made = ::mkdir(folder.c_str(), 0700);
    (void)made;
    return folder;
}

inline void WriteBytes(const std::string& path, const uint8_t* data, size_t size)
{
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

inline void ImportAndExport(int format, const char* folderName, const uint8_t* data, size_t size)
{
    const std::string& folder = WorkFolder(folderName);
    const std::string input = folder + "/input";
    const std::string container = folder + "/container.vsf";
    const std::string output = folder + "/output";
    WriteBytes(input, data, size);
    WriteBytes(container, nullptr, 0);
    WriteBytes(output, nullptr, 0);
    setenv("TMPDIR", folder.c_str(), 1);

    // A damaged file is reported through the headless prompt, which would keep every report.
    HeadlessPrompt().Clear();
    CVezavoder importer(format, FormatContainer, input.c_str(), container.c_str());
    const int imported = importer.ImportFile();
    if (imported < 0 && imported != ConvertNoStructure && imported != ConvertSyntaxError &&
        imported != ConvertCannotOpen && imported != ConvertReadError && imported != ConvertWriteError &&
        imported != ConvertInputNotSupported)
        __builtin_trap();
    if (imported > 0) {
        const int written = CVezavoder::CanWrite(format) ? format : FormatKPlot;
        CVezavoder exporter(FormatContainer, written, container.c_str(), output.c_str());
        const int exported = exporter.ExportFile();
        // XYZ has no form for a structure without atoms, nor SHELX for one without cell and atoms,
        // nor KPlot, which names a group by its symbol alone, for one whose group no code names:
        // such structures are left out, and an export left with none says so.
        const bool leftOut = (written == FormatXyz || written == FormatShelx || written == FormatKPlot) &&
                             (exported == ConvertNoStructure || (exported > 0 && exported < imported));
        if (exported != imported && !leftOut)
            __builtin_trap();
    }
}

}  // namespace textimport
