// The windowed program: the one application object, run by the framework's entry.
#include "app/pelorinapp.h"
#include "platform/ui/winmain.h"

namespace {

CPelorinApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
