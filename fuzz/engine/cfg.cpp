// The configuration reader (".cfg") and what the loaded model feeds: the cost and the writers.
#include "engine_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine_harness::run("loadcfg(fuzz)\nloadpdiffexp(known.dif)\ncalccost\nsavecfg(out)\nsavecifcfg(out)\n", "fuzz.cfg",
                        data, size, {"engine/tests/data/p21c.sdt", "engine/tests/data/golden/known.dif"});
    return 0;
}
