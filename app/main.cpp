// The windowed program: the one application object, run on the desktop's screen; documents, web
// pages and the help file open on the desktop, and the update server is reached through the
// network.
#include "app/pelorinapp.h"
#include "platform/os/internet.h"
#include "platform/ui/htmlhelp.h"
#include "platform/wx/onscreen.h"

namespace {

CPelorinApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    CDesktopInternet internet;
    SetInternetService(&internet);
    CDesktopHelp help;
    SetHelpService(&help);
    return RunOnScreen(argc, argv);
}
