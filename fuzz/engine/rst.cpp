// The restart reader (".rst"). The continued run finishes at its first report, as when the user
// asks it to finish, so that a stored run of any length ends soon.
#include "engine_harness.h"

#include "reporter.h"
#include "restart.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine_harness::run_action(
        [] {
            open_protocol();
            std::fclose(std::fopen("plfinish", "w"));
            restart_run("fuzz.rst");
        },
        "fuzz.rst", data, size, {"engine/tests/data/p21c.sdt", "engine/tests/data/golden/known.dif"});
    return 0;
}
