#pragma once

// What the benchmarks that open PDB entries share: the program's resources, a scratch folder of
// the process's own, and an entry opened through the document as File > Open does.
#include "document/pelorindoc.h"
#include "model/filehelpers.h"
#include "model/resources.h"
#include "platform/ui/app.h"
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

inline CWinApp& App()
{
    static CWinApp app("Pelorin");
    if (theResources.AtomTypes.GetSize() == 0)
        theResources.InitDefaultAtomTypes();
    return app;
}

// A folder of this process's own, removed when it ends: runs side by side (other trees, other
// builds) must not open each other's half-written entries.
inline std::filesystem::path Folder()
{
    static const struct Scratch {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("pelorin-bench-entry-" + std::to_string(getpid()));
        Scratch() { std::filesystem::create_directories(path); }
        ~Scratch()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } scratch;
    return scratch.path;
}

// Opens the entry as the program does; the document is left to the caller. False when a step failed.
inline bool OpenThroughDocument(const std::string& source, CPelorinDoc& doc)
{
    const std::string container = (Folder() / "entry.container").string();
    // The container's file exists before the conversion fills it.
    std::fclose(std::fopen(container.c_str(), "wb"));
    char record[MAX_PATH];
    if (convertentry::VezavodFile(FormatPdb, FormatContainer, source.c_str(), container.c_str()) < 1 ||
        !CreateTempStructureFile(Folder().string().c_str(), record) ||
        convertentry::ExtractStructure(0, container.c_str(), record) < 0)
        return false;
    const bool opened = doc.OnOpenDocument(record);
    std::filesystem::remove(record);
    return opened;
}
