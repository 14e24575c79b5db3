// The peak-list reader (".dif") and the cost that compares the pattern.
#include "engine_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine_harness::run(
        "set(cell,7.23,8.06,9.34,90,104.5,90)\nset(z,2)\nspacegroup(p21c)\nplaceatom(Sn,0,2d,0.5,0,0.5,0)\n"
        "placeatom(Cl,0,4e,0.29,0.34,0.38,0)\nloadpdiffexp(fuzz.dif)\ncalccost\nsavepdiffexp(out)\n",
        "fuzz.dif", data, size, {"engine/tests/data/p21c.sdt"});
    return 0;
}
