// The windowed program: the one application object, run on the desktop's screen, where documents,
// web pages and the help file open; the update server is reached through the network.
#include "app/pelorinapp.h"
#include "platform/os/internet.h"
#include "platform/wx/onscreen.h"

namespace {

CPelorinApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    CDesktopInternet internet;
    SetInternetService(&internet);
    return RunOnScreen(argc, argv);
}
