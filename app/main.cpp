// The windowed program: the one application object, run by the framework's entry; documents and
// web pages and the help file open on the desktop, and the update server is reached through the
// network.
#include "app/pelorinapp.h"
#include "platform/os/internet.h"
#include "platform/os/shell.h"
#include "platform/ui/htmlhelp.h"
#include "platform/ui/winmain.h"

namespace {

CPelorinApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    CDesktopShell desktop;
    SetShellService(&desktop);
    CDesktopInternet internet;
    SetInternetService(&internet);
    CDesktopHelp help;
    SetHelpService(&help);
    return AfxWinMain(argc, argv);
}
