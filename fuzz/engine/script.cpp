// The script interpreter on any script. Lines that ask for unbounded work are left out (see
// runs_long); the optimisers and the restart have targets and tests of their own.
#include "engine_harness.h"

#include "interpreter.h"
#include "textinput.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

constexpr double largest_cell_volume = 20000;  // Å³
constexpr double shortest_wavelength = 0.5;  // Å
constexpr long long most_formula_units = 16;
constexpr long long most_atoms_of_a_type = 64;

// Commands whose work the script sets without bound: the optimisers, the restart and the loops
// run as long as asked; a large cell or a short wavelength asks for a reflection list of
// millions of entries, many formula units or atoms of a type for a placement quadratic in them.
bool runs_long(const std::string& line)
{
    static const char* const commands[] = {"optimize", "threshold", "quench",    "refine",
                                           "modify",   "restart",   "loopstart", "loopend"};
    std::string command;
    std::vector<std::string> arguments;
    int count = 0;
    if (!parse_script_line(line, command, arguments, count))
        return false;
    auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    command = lower(command);
    if (command == "set" && count >= 2) {
        const std::string name = lower(arguments[1]);
        if (name == "cell" && count >= 4)
            return read_real(arguments[2]) * read_real(arguments[3]) * read_real(arguments[4]) > largest_cell_volume;
        if (name == "lambda")
            return read_real(arguments[2]) < shortest_wavelength;
        if (name == "z")
            return read_integer(arguments[2]) > most_formula_units;
    }
    if (command == "newatoms")
        return read_integer(arguments[3]) > most_atoms_of_a_type;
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
    engine_harness::run(kept, "", data, 0, {"engine/tests/data/p21c.sdt", "engine/tests/data/golden/known.dif"});
    return 0;
}
