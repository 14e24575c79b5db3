/*
 * Entry point: hands the arguments to solvcore_main and returns its result as exit status.
 */
#include "run.h"

int main(int argc, char** argv)
{
    return solvcore_main(argc, argv);
}
