// Any bytes as a CIF: merged with its global block, cut into data blocks, each read, settled
// and written back as CIF. Every import ends in a structure count or a defined error code, and
// every structure read is written without a crash.
#include "vezavod/convert.h"
#include "vezavod/vezavoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string& WorkFolder()
{
    // Below the folder the run works in, which the fuzz script removes afterwards.
    static const std::string folder = (std::filesystem::current_path() / "cif_fuzz").string();
    static const int made = ::mkdir(folder.c_str(), 0700);
    (void)made;
    return folder;
}

void WriteBytes(const std::string& path, const uint8_t* data, size_t size)
{
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = WorkFolder() + "/input.cif";
    const std::string container = WorkFolder() + "/container.vsf";
    const std::string output = WorkFolder() + "/output.cif";
    WriteBytes(input, data, size);
    WriteBytes(container, nullptr, 0);
    WriteBytes(output, nullptr, 0);
    setenv("TMPDIR", WorkFolder().c_str(), 1);

    CVezavoder importer(FormatCif, FormatContainer, input.c_str(), container.c_str());
    const int imported = importer.ImportFile();
    if (imported < 0 && imported != ConvertNoStructure && imported != ConvertCannotOpen &&
        imported != ConvertReadError && imported != ConvertWriteError)
        __builtin_trap();
    if (imported > 0) {
        CVezavoder exporter(FormatContainer, FormatCif, container.c_str(), output.c_str());
        if (exporter.ExportFile() != imported)
            __builtin_trap();
    }
    return 0;
}
