// The progress pane of the engine runs: its hint without entries and the status lines of a run.
#include "resources/resourceareas.h"

namespace resources {

namespace {

const StringResource Strings[] = {
    {1156,
     "There are no structure solution progress graphs available.|There are no structure solution progress graphs "
     "available for this document."},
    {2450, "Preparing optimization..."},
    {2451, "Optimization is being finished..."},
    {2452, "Optimization stopped."},
    {2453, "Optimization finished."},
    {2454, "Error in optimization!"},
};

}  // namespace

std::span<const StringResource> ProgressPaneStrings()
{
    return Strings;
}

}  // namespace resources
