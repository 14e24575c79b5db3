#include "resources/programresources.h"

#include <vector>

#include "resources/resourceareas.h"

namespace resources {

void InstallProgramResources()
{
    // The string tables of all areas; their ids do not overlap.
    // clang-format off
    const std::vector<std::span<const StringResource>> areas = {
        PowderStrings(),
        ShellStrings(),
        DocumentStrings(),
        DocumentFilesStrings(),
        AboutStrings(),
        ProgressPaneStrings(),
        PictureStrings(),
        EditingStrings(),
        MeasureStrings(),
        FindSymmetryStrings(),
        EditingSitesStrings(),
        DesignSheetStrings(),
        SolutionJobsStrings(),
    };
    // clang-format on
    std::vector<StringResource> strings;
    for (std::span<const StringResource> area : areas) {
        strings.insert(strings.end(), area.begin(), area.end());
    }
    InstallStringTable(strings);
    InstallPowderTables();
    InstallShellTables();
    InstallDocumentTables();
    InstallDocumentFilesTables();
    InstallAboutTables();
    InstallPictureTables();
    InstallPictureMenus();
    InstallEditingTables();
    InstallMeasureTables();
    InstallFindSymmetryTables();
    InstallEditingSitesTables();
    InstallDesignSheetTables();
    InstallSolutionJobsTables();
}

}  // namespace resources
