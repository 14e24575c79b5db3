// The potential reader (".pdt") for both tabulated potentials, and the energies it feeds.
#include "engine_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine_harness::run(
        "set(cell,5.64,5.64,5.64,90,90,90)\nplaceatom(Na,1,1a,0,0,0,0)\nplaceatom(Cl,-1,1a,0.5,0.5,0.5,0)\n"
        "set(cfweight,0)\nset(pottype,2)\nloadpotdat(fuzz.pdt)\ncalccost\nset(pottype,3)\n"
        "loadpotdat(fuzz.pdt)\ncalccost\n",
        "fuzz.pdt", data, size);
    return 0;
}
