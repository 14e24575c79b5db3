// One run of a database-export reader on any bytes: the bytes imported as the format into a
// container, which must end in a structure count or a defined error code, and every structure
// read written again as CRYSTIN and FDAT, which must write them all and read back the first one
// with the values each keeps (writtenvalues.h).
#pragma once

#include "fuzz/vezavod/importedinput.h"
#include "fuzz/vezavod/writtenvalues.h"
#include "vezavod/convert.h"
#include "vezavod/fdat.h"
#include "vezavod/vezavoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace databasefuzz {

inline void WriteBytes(const std::string& path, const uint8_t* data, size_t size)
{
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

// The bytes as the source; with journal the same bytes also as the journal file beside it.
inline int ImportAndWriteAgain(const uint8_t* data, size_t size, int format, const char* name, bool journal = false)
{
    // Below the folder the run works in, which the fuzz script removes afterwards.
    const std::string folder = (std::filesystem::current_path() / name).string();
    ::mkdir(folder.c_str(), 0700);
    const std::string input = folder + "/input.dat";
    const std::string container = folder + "/container.vsf";
    WriteBytes(input, data, size);
    if (journal)
        WriteBytes(FdatJournalPath(input.c_str()).GetString(), data, size);
    WriteBytes(container, nullptr, 0);
    setenv("TMPDIR", folder.c_str(), 1);

    CVezavoder importer(format, FormatContainer, input.c_str(), container.c_str());
    const int imported = importer.ImportFile();
    if (imported < 0 && imported != ConvertSyntaxError && imported != ConvertNoStructure &&
        imported != ConvertCannotOpen && imported != ConvertReadError && imported != ConvertWriteError)
        __builtin_trap();
    if (imported <= 0)
        return 0;
    std::unique_ptr<CVezavoder> read = writtenvalues::FirstStructure(container);
    if (read && !writtenvalues::Plain(*read))
        read.reset();
    for (int to : {int(FormatCrystin), int(FormatFdat)}) {
        const std::string output = folder + "/output.dat";
        CVezavoder exporter(FormatContainer, to, container.c_str(), output.c_str());
        if (exporter.ExportFile() != imported)
            __builtin_trap();
        if (!read)
            continue;
        const std::string back = folder + "/back.vsf";
        WriteBytes(back, nullptr, 0);
        CVezavoder again(to, FormatContainer, output.c_str(), back.c_str());
        importedinput::Check(again.ImportFile() >= 1, "the written file does not read back", name, to);
        const std::unique_ptr<CVezavoder> written = writtenvalues::FirstStructure(back);
        importedinput::Check(written != nullptr, "the written file holds no structure", name, to);
        const std::string differences = writtenvalues::Differences(*read, *written, *writtenvalues::PrecisionOf(to));
        importedinput::Check(differences.empty(), differences, name, to);
    }
    return 0;
}

}  // namespace databasefuzz
