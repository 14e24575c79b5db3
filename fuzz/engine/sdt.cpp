// The space-group reader (".sdt") and the placement on its Wyckoff positions.
#include "engine_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine_harness::run(
        "set(cell,7.23,8.06,9.34,90,104.5,90)\nset(z,2)\nspacegroup(fuzz)\nnewatoms(Sn,0,1)\n"
        "newatoms(Cl,0,2)\nloadpdiffexp(known.dif)\ncalccost\nsavecifcfg(out)\n",
        "fuzz.sdt", data, size, {"engine/tests/data/golden/known.dif"});
    return 0;
}
