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
// Its context menus (211, 238, 995, 996, 997).
void InstallPictureMenus();

// Structure editing: the space-group dialog with its description texts and messages, the fill
// range.
std::span<const StringResource> EditingStrings();
void InstallEditingTables();

// Measuring the structure: the measure and object-information tools, the object information's
// property names.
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

// The editors of the atom and bond types with their pages and small dialogs, the Atom Types
// dialog, and changing an atom type or a bond length from the picture with their commands' prompts.
std::span<const StringResource> TypeSheetStrings();
void InstallTypeSheetTables();

// Solution jobs: the messages of the job files and the short engine runs, and the dialog of a
// result configuration's comment.
std::span<const StringResource> SolutionJobsStrings();
void InstallSolutionJobsTables();

// The pictures of the program's own cursors.
void InstallCursorPictures();
// The diffraction diagram: its context menu, cursors, texts and command prompts, the diagram
// settings' pages, the powder pattern settings and the dummy atoms' scattering coefficients.
std::span<const StringResource> PowderDiagramStrings();
void InstallPowderDiagramTables();
// Annotating the structure: the label dialogs, the user-text dialog and its choice of
// bibliographic texts, the cell-edge dialogs and the bibliographic data sheet's pages and caption.
std::span<const StringResource> EditingAnnotationStrings();
void InstallEditingAnnotationTables();
// The report panes: the distance and angle list and the data sheet with the results report, their
// settings dialogs, texts and the list panes' context menus (216).
std::span<const StringResource> GeometryListStrings();
std::span<const DialogTemplate> GeometryListDialogs();
void InstallGeometryListTables();
// Building the picture: the fill dialogs, adding and inserting atoms, the building filter, the
// connectivity and its settings, the automatic build's settings and the polyhedra dialogs.
std::span<const StringResource> BuildingStrings();
void InstallBuildingTables();
// Solution set-up: the structure-solution wizard's caption, buttons and summary texts; the
// advanced-settings sheet's pages (installed with the others; SolutionSetupDialogs lists them
// alone), the row texts of the expert parameters and their descriptions.
std::span<const StringResource> SolutionSetupStrings();
std::span<const DialogTemplate> SolutionSetupDialogs();
void InstallSolutionSetupTables();

// Saving and exporting a document: the question before a metafile of a rendered picture and the
// texts of inserting and writing the diffraction data.
std::span<const StringResource> DocumentExportStrings();
// Building and destroying the picture by command: the fills' and the molecule generator's progress
// texts and the prompts of the context menus' building and destroying commands.
std::span<const StringResource> BuildCommandStrings();
// Assigning peaks by hand: the assign-peaks dialog and the cursors of its diagram.
void InstallAssignPeaksTables();

// The system's note icons drawn as our own pictures: the exclamation icon.
constexpr UINT IDB_NOTE_EXCLAMATION = 32515;
void InstallNoteIconTables();
// The structure-solution wizard's pages of cell, molecules, atoms, automatic settings,
// optimisation, environment, welcome and summary, the Place Atoms and molecule placement dialogs
// and the choice among a file's molecules, with their texts and messages.
std::span<const StringResource> SolutionWizardStrings();
void InstallSolutionWizardTables();
// The list pane: its lists' titles on screen and on paper, the list format dialog, the
// configuration list's row pictures, question and command prompts.
std::span<const StringResource> ListPaneStrings();
std::span<const DialogTemplate> ListPaneDialogs();
void InstallListPaneTables();
// Engine runs while the user works: launching, resuming and taking results, the progress
// window's hint and the refinement dialog.
std::span<const StringResource> EngineJobsStrings();
void InstallEngineJobsTables();
// The list pane's diffraction exports: the prompts of its two save commands and the note on a
// file type without a format.
std::span<const StringResource> ListExportStrings();

// The structure-solution wizard's diffraction-data and potential pages, the repulsion parameter
// sheet with its reference structures, the potential page's status pictures and the
// Lennard-Jones page's formula.
constexpr UINT IDB_POTENTIAL_COMPLETE = 307;
constexpr UINT IDB_POTENTIAL_MISSING = 308;
// The Lennard-Jones page's formula of the potential, V(r) = A/r^12 - C/r^6.
constexpr UINT IDB_LENNARD_JONES_FORMULA = 316;
std::span<const StringResource> SolutionDataStrings();
void InstallSolutionDataTables();

// The wizard pages' sunken pictures: the cell, a molecule, the atoms of a cell, a pair potential,
// the optimisation (also on the automatic-settings page), and the solution from a powder pattern
// (the welcome, environment and summary pages).
constexpr UINT IDB_CELL_PAGE = 298;
constexpr UINT IDB_MOLECULES_PAGE = 299;
constexpr UINT IDB_ATOMS_PAGE = 300;
constexpr UINT IDB_POTENTIAL_PAGE = 302;
constexpr UINT IDB_OPTIMISATION_PAGE = 303;
constexpr UINT IDB_WIZARD_PAGE = 304;
void InstallWizardPictures();

// The folder-wide structure search: its modeless dialog, the criteria dialog and the texts of the
// walk and its result.
std::span<const StringResource> FileSearchStrings();
void InstallFileSearchTables();

// The online update's check of the update program it installs.
std::span<const StringResource> OnlineUpdateStrings();

// The options sheet's caption and its Desktop, Tracking and Stepping pages.
std::span<const StringResource> OptionsStrings();
void InstallOptionsTables();

// The document window: the Arrange Panes dialog, its data-pane switch and question, and the notes
// of Find Symmetry on a changed cell content.
std::span<const StringResource> DocumentWindowStrings();
void InstallDocumentWindowTables();

}  // namespace resources
