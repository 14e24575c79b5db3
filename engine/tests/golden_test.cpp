#include "engine_fixture.h"
#include "platform/core/tests/testdata.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// A short annealing run with a fixed seed against a committed job folder (data/golden/job.inp and
// its pattern): its protocol and final result set must equal the committed files byte for byte.
//
// The files change only with a deliberate change of the engine's arithmetic or output (another
// order of floating-point operations, another use of the random sequence, a new text or format).
// Then rewrite them on purpose with
//     UPDATE_GOLDEN=1 ctest --test-dir <build folder> -R engine_tests
// and read the difference before committing it: it must be the change intended, and the protocol
// must still follow the engine's documented formats.
TEST_F(EngineTest, FixedSeedReproducesTheGoldenProtocolAndResults)
{
    const std::filesystem::path data = TestData();
    const std::filesystem::path golden = data / "golden";
    std::filesystem::copy_file(data / "p21c.sdt", "p21c.sdt");
    std::filesystem::copy_file(golden / "job.inp", "job.inp");
    std::filesystem::copy_file(golden / "known.dif", "known.dif");
    run_engine({"job"});
    EXPECT_EQ(take_messages(), "");

    const char* const update = std::getenv("UPDATE_GOLDEN");
    const bool updating = update && std::string(update) == "1";
    for (const char* name : {"job.pro", "endjob.cfg", "endjob.rgs", "endjob.kpl", "endjob.cif", "endjob.dif",
                             "endjob.dff", "endjob.dat"}) {
        const std::string produced = read_file(name);
        ASSERT_FALSE(produced.empty()) << name;
        if (updating)
            write_file((golden / name).string(), produced);
        else
            EXPECT_EQ(produced, read_file((golden / name).string())) << name << " differs from the golden file";
    }
    if (updating)
        GTEST_SKIP() << "golden files rewritten in " << golden.string();
}
