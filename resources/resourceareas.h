#pragma once
// One function per area of the program hands over that area's string table; the templates, menus
// and other tables of an area are installed by its Install function. Tests of an area install its
// tables alone; the program installs all of them through InstallProgramResources.

#include <span>

#include "platform/ui/dialogtemplate.h"
#include "platform/ui/stringtable.h"

namespace resources {

// Areas add their declarations here, for example:
//   std::span<const StringResource> ShellStrings();
//   void InstallShellTables();

// Powder diffraction (resources/powder.cpp).
std::span<const StringResource> PowderStrings();
void InstallPowderTables();

// The conversion library's dialog templates (129, its progress dialog). Like its string table
// they are the library's own: their numbers would clash with the program's, so the library builds
// its dialogs from them directly and they join no installed table.
std::span<const DialogTemplate> ConvertDialogTemplates();

// The application shell: the main frame's menus, toolbars, accelerators, status panes and
// cursors, and the prompts of every command.
std::span<const StringResource> ShellStrings();
void InstallShellTables();

// Documents: the template's string and the document view's context menu.
std::span<const StringResource> DocumentStrings();
void InstallDocumentTables();

// Opening and saving files. Beside the usual two: the dialog templates alone, and the lines the
// list-format dialog's sort combo box carries.
std::span<const StringResource> DocumentFilesStrings();
std::span<const DialogTemplate> DocumentFilesDialogs();
std::span<const char* const> DocumentFilesSortLines();
void InstallDocumentFilesTables();

// Presenting the program: the splash window and its pictures, the About box, the version
// resource and the online update's messages.
std::span<const StringResource> AboutStrings();
void InstallAboutTables();

// The progress pane of the engine runs: its hint and the status lines of a run.
std::span<const StringResource> ProgressPaneStrings();

// The structure picture: the bitmap settings dialog, the texts of the picture's export, the
// picture's small dialogs (installed with the others; PictureToolDialogs lists them alone) and
// their texts.
std::span<const StringResource> PictureStrings();
std::span<const DialogTemplate> PictureToolDialogs();
void InstallPictureTables();
// Its context menus (211, 238, 995, 996, 997) and the cursors of its modes and tools.
void InstallPictureMenus();

// Structure editing: the space-group dialog with its description texts and messages, the fill
// range.
std::span<const StringResource> EditingStrings();
void InstallEditingTables();

// Measuring the structure: the measure and object-information tools, the object information's
// property names and the distance histogram's drag cursor.
std::span<const StringResource> MeasureStrings();
void InstallMeasureTables();

// Find Symmetry: the wizard's pages, its messages and the texts of the tolerance scan.
std::span<const StringResource> FindSymmetryStrings();
void InstallFindSymmetryTables();

// Structure editing by hand: the atomic parameter sheet's pages and caption, the cell parameter
// dialog and the questions after a cell or space group that do not fit.
std::span<const StringResource> EditingSitesStrings();
void InstallEditingSitesTables();

// The representation sheet, its colour-list dialogs and the auto-format dialog; the design sheets
// of atoms, bonds and polyhedra with their pages.
std::span<const StringResource> DesignSheetStrings();
void InstallDesignSheetTables();

// Solution jobs: the messages of the job files and the short engine runs, and the dialog of a
// result configuration's comment.
std::span<const StringResource> SolutionJobsStrings();
void InstallSolutionJobsTables();

}  // namespace resources
