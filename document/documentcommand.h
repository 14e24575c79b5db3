// DocumentCommand: the course every command of a document follows, so that each family of
// commands only says what differs. In order: the guard against a running calculation, the
// question that switches the Auto-Builder off before building by hand, a silent precondition, the
// dialog (anything but OK leaves the document untouched), the undo step before anything changes,
// the dialog's values into the structure and the settings, the operation under the status-bar
// progress, the update of the picture, the modified flag and the update of all views.
#pragma once

#include "platform/core/types.h"

#include <functional>

struct CommandResult {
    int text = 0;  // the progress's result text, preset from the command
    int second = -1;  // its second number where the text has two
};

struct DocumentCommand {
    // The message shown, and nothing more done, while a calculation of this structure runs.
    UINT runningGuard = 0;
    // Building by hand: while the Auto-Builder is on, the user is asked to switch it off.
    bool manualBuilding = false;
    // False ends the command silently.
    std::function<bool()> precondition;
    // Runs the dialog; false (cancelled) ends the command with nothing changed.
    std::function<bool()> dialog;
    // For a dialog with an Apply button: true when Apply made the change already.
    std::function<bool()> applied;
    int undoCode = 0;
    // The dialog's values into the structure and the settings store.
    std::function<void()> store;
    // With a progress text the operation runs under the progress and reports its count: 0 or
    // fewer ends the command there, without the modified flag and the update. Without one, the
    // count ends the command so only when the command counts the objects it changed.
    int progressText = 0;
    bool countsChanges = false;
    int resultText = 0;
    std::function<int(CommandResult&)> operation;
    // The picture's update afterwards (CStructure::UpdateAfterChange): -1 none.
    int centring = -1;
    LPARAM hint = 0;
};

// A command of one change without a dialog: its undo step, the change, the modified flag and the
// update of the views, as the Apply buttons of dialogs take them.
DocumentCommand OneStep(int undoCode, std::function<void()> change, LPARAM hint = 0);

// The job states of a structure's engine runs (its diff42 data): a solution or a refinement
// running, or stopped early and resumable.
constexpr SHORT JobSolutionRunning = 1;
constexpr SHORT JobSolutionStopped = 2;
constexpr SHORT JobRefinementRunning = 5;
constexpr SHORT JobRefinementStopped = 6;

// Ids of the guards' messages.
constexpr UINT IDS_GUARD_DIFFRACTION_DATA = 950;
constexpr UINT IDS_GUARD_POWDER_SETTINGS = 951;
constexpr UINT IDS_GUARD_STRUCTURE = 952;
constexpr UINT IDS_GUARD_ATOM_TYPES = 953;
constexpr UINT IDS_SWITCH_OFF_AUTOBUILDER = 901;
