/*
 * Gathers what the areas provide and installs it for the whole program. Strings are pulled: each
 * area returns a view, and the views are copied into one list that is installed in a single call.
 * Other resources are pushed by one install call per area. The two lists differ, since some areas
 * have only strings and others only tables, so a new area needs an entry wherever it has something
 * to give.
 */
#include "resources/programresources.h"

#include <vector>

#include "resources/resourceareas.h"

namespace resources {

// Builds a new list on each call and leaves installing it to the caller.
std::vector<StringResource> ProgramStrings()
{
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
        TypeSheetStrings(),
        SolutionJobsStrings(),
        PowderDiagramStrings(),
        EditingAnnotationStrings(),
        GeometryListStrings(),
        BuildingStrings(),
        SolutionSetupStrings(),
        DocumentExportStrings(),
        BuildCommandStrings(),
        SolutionWizardStrings(),
        ListPaneStrings(),
        EngineJobsStrings(),
        ListExportStrings(),
        SolutionDataStrings(),
        FileSearchStrings(),
        OnlineUpdateStrings(),
        OptionsStrings(),
        DocumentWindowStrings(),
    };
    // clang-format on
    std::vector<StringResource> strings;
    for (std::span<const StringResource> area : areas) {
        // Appending keeps the order of the areas; an empty area adds nothing, and a repeated id
        // would stay in twice.
        strings.insert(strings.end(), area.begin(), area.end());
    }
    return strings;
}

void InstallProgramResources()
{
    // Covers the strings of all areas at once; the calls below bring the remaining resources.
    InstallStringTable(ProgramStrings());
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
    InstallTypeSheetTables();
    InstallSolutionJobsTables();
    InstallCursorPictures();
    InstallPowderDiagramTables();
    InstallEditingAnnotationTables();
    InstallGeometryListTables();
    InstallBuildingTables();
    InstallSolutionSetupTables();
    InstallAssignPeaksTables();
    InstallNoteIconTables();
    InstallSolutionWizardTables();
    InstallListPaneTables();
    InstallEngineJobsTables();
    InstallSolutionDataTables();
    InstallWizardPictures();
    InstallFileSearchTables();
    InstallOptionsTables();
    InstallDocumentWindowTables();
}

}  // namespace resources
