// The start that the targets taking any bytes as a structure file share: a folder of the run's own,
// the bytes written there as the input, recognised by the conversion library and imported into a
// container; and the stop that says which check failed for which writer.
#pragma once

#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"

#include "platform/ui/messagebox.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace importedinput {

// The program's folder below /tmp, named after the target and the process; made on the first call.
inline const std::string& WorkFolder(const char* target)
{
    static const std::string folder = "/tmp/" + std::string(target) + "_" + std::to_string(getpid());
    static const int made = ::mkdir(folder.c_str(), 0700);
    (void)made;
    return folder;
}

inline void Empty(const std::string& path)
{
    if (FILE* file = std::fopen(path.c_str(), "wb"))
        std::fclose(file);
}

// Writes the bytes as the folder's input, makes the folder the temporary one and clears the
// prompt's reports, and imports the input into the container when the library recognises it as a
// structure file of another program: its format, or 0 when the library recognises none or the
// import holds no structure.
inline int Import(const std::string& folder, const uint8_t* data, size_t size, const std::string& container)
{
    setenv("TMPDIR", folder.c_str(), 1);
    HeadlessPrompt().Clear();
    const std::string input = folder + "/input";
    if (FILE* file = std::fopen(input.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    const int format = convertentry::GetFileFormat(input.c_str());
    if (format < 1 || format == FormatContainer || format == FormatStructureRecord)
        return 0;
    Empty(container);
    return convertentry::VezavodFile(format, FormatContainer, input.c_str(), container.c_str()) < 1 ? 0 : format;
}

// Stops the run with what failed, so that a finding says which writer and step it is about.
inline void Check(bool holds, const std::string& what, const char* target, int writer)
{
    if (holds)
        return;
    std::fprintf(stderr, "%s: %s (writer format %d)\n", target, what.c_str(), writer);
    __builtin_trap();
}

}  // namespace importedinput
