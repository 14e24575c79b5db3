// The script interpreter on any script. The optimisers, the restart and the loops are left out:
// they run as long as the script asks, and have targets and tests of their own.
#include "engine_harness.h"

#include "interpreter.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

namespace {

bool runs_long(const std::string& line)
{
    static const char* const commands[] = {"optimize", "threshold", "quench", "refine", "modify",
                                           "restart",  "loopstart", "loopend"};
    std::string command;
    std::vector<std::string> arguments;
    int count = 0;
    if (!parse_script_line(line, command, arguments, count))
        return false;
    std::transform(command.begin(), command.end(), command.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(std::begin(commands), std::end(commands), command) != std::end(commands);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string script(reinterpret_cast<const char*>(data), size);
    if (!engine_harness::stays_in_folder(script))
        return 0;
    std::string kept;
    for (const std::string& line : split_script(script))
        if (!runs_long(line))
            kept += line;
    engine_harness::run(kept, "", data, 0,
                        {"engine/tests/data/p21c.sdt", "engine/tests/data/golden/known.dif"});
    return 0;
}
