// The windowed program: the one application object, run on the desktop's screen.
#include "app/pelorinapp.h"
#include "platform/wx/onscreen.h"

namespace {

CPelorinApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    return RunOnScreen(argc, argv);
}
