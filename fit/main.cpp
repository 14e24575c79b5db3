#include "fitrun.h"

// fit <command file>: run in the fit folder, which holds the command file and the references.
int main(int argc, char** argv)
{
    return RunParameterFit("", argc > 1 ? argv[1] : "fit.fdt");
}
