// The molecule reader (".pmo") and the placement of the rigid molecule.
#include "engine_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine_harness::run("set(cell,10,10,10,90,90,90)\nnewrigid(fuzz,2)\nset(cfweight,0.5)\ncalccost\nsavecfg(out)\n",
                        "fuzz.pmo", data, size);
    return 0;
}
