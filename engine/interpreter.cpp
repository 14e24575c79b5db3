/*
 * Runs a job script line by line. run_script splits each line with parse_script_line into
 * script_args and arg_count, looks the command up in a table and calls its handler, which takes
 * its input from those two globals. Many handlers only convert their arguments and pass them on to
 * the engine. The loop commands steer the run itself by moving script_cursor, so that the loop's
 * body repeats with another seed and a newly opened protocol.
 */
#include "interpreter.h"

#include "annealing.h"
#include "configuration.h"
#include "cost.h"
#include "diffraction.h"
#include "elements.h"
#include "experiment.h"
#include "model.h"
#include "modification.h"
#include "molecule.h"
#include "parameterreport.h"
#include "parameters.h"
#include "potentials.h"
#include "protocol.h"
#include "refinement.h"
#include "reporter.h"
#include "restart.h"
#include "results.h"
#include "run.h"
#include "spacegroup.h"
#include "textinput.h"
#include "threshold.h"
#include "writers.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

// Arguments are numbered from 1 as in the script, hence the extra element; index 0 stays empty.
std::vector<std::string> script_args(max_arguments + 1);
int arg_count = 0;

namespace {

bool strings_equal(const std::string& a, const char* b)
{
    return a == b;
}

// The run whose number a "loopend" last left behind; a loop whose run number does not advance
// past it (a "seed" set inside the body) would never end.
int last_loop_run = 0;

void do_loopstart()
{
    // run_script has already moved the cursor on, so this is the line after "loopstart", or -1
    // when nothing follows.
    loop_start_line = script_cursor;
    // Set before the protocol is opened, because it shapes the protocol's name.
    include_seed = 1;
    last_loop_run = 0;
    if (!protocol_file)
        open_protocol();
}

void do_loopend()
{
    // A "loopend" without an open loop does nothing; the exits below set -1 again so that a
    // finished loop counts as closed.
    if (loop_start_line < 0)
        return;
    long long last_run = std::min<long long>(read_integer(script_args[1]), largest_run_number);
    // The argument is the number of the last run, not a count of passes: with loopend(5), a loop
    // entered at run 3 makes runs 3, 4 and 5.
    if (run_number() >= last_run) {
        loop_start_line = -1;
        return;
    }
    if (run_number() <= last_loop_run) {
        warn("Run number %d does not advance in the loop (is the seed set inside the loop ?).\nLoop ended.",
             run_number());
        loop_start_line = -1;
        return;
    }
    last_loop_run = run_number();
    finish_run();
    reset_state();
    // Goes on after "loopstart" and not on it, so that last_loop_run is not cleared on each pass
    // and the check above keeps working.
    script_cursor = loop_start_line;
    random_call_count = 0;
    // The magnitude grows by one and the sign becomes negative: 3 and -3 both give -4. This has to
    // come before open_protocol, as the seed can enter the protocol's name.
    seed = -(std::abs(seed) + 1);
    open_protocol();
}

void do_includeseed()
{
    include_seed = 1;
}

void do_no_includeseed()
{
    include_seed = 0;
}

void set_fix_masks(const char* command, int mask)
{
    // Without atoms the range 1 to atom_count used below would be empty.
    if (atom_count == 0) {
        warn("%s: no atoms present, command ignored.", command);
        return;
    }
    int first = parse_int_in_range(script_args[1], 1, atom_count, "Atom number");
    long long written_first = read_integer(script_args[1]);
    // The last number is read again for every atom, as its range follows the first as written;
    // atoms beyond the count are never touched, whatever that range gives.
    for (int i = first; i <= parse_int_in_range(script_args[2], written_first, atom_count, "Atom number"); ++i) {
        if (i > atom_count)
            break;
        fix_mask[i - 1] = mask;
    }
}

void do_fixatom()
{
    set_fix_masks("fixatom", 15);
}

void do_releaseatom()
{
    set_fix_masks("releaseatom", 0);
}

bool exit_requested = false;

void do_exit()
{
    exit_requested = true;
}

void do_set()
{
    set_parameter(script_args);
}

// Atom numbers and counts stay below this, so that every atom's images can be counted.
int largest_atom_number()
{
    // The division keeps atoms times operators times centrings within an int: 8 operators and 4
    // centrings allow 67108863 atoms. The limit depends on the space group in force when the
    // command runs.
    return 2147483647 / (symmetry_operator_count * centring_count);
}

void do_loadcfg()
{
    load_cfg(script_args[1]);
}

void do_loadpotdat()
{
    load_pot_dat(script_args[1]);
}

void do_newrigid()
{
    // These two counters rise once per command, however many copies it makes; molecule_count and
    // molecule_names grow with each copy.
    ++free_molecule_count;
    ++molecule_command_count;
    const long long copies = read_integer(script_args[2]);
    for (long long copy = 1; copy <= copies; ++copy) {
        molecule_names.emplace_back();
        ++molecule_count;
        // The molecule's size shows only in the growth of atom_count. With 10 atoms before and 30
        // after the first of 5 copies, room is made for 30 + 4 * 20 + 1 = 111.
        const int before = atom_count;
        new_rigid(script_args[1], 1, 0, random_placement, 0, 0, 0, 0);
        // Room for the other copies at once, now that the molecule's size is known.
        if (copy == 1 && copies > 1)
            ensure_atom_room(static_cast<int>(std::min<long long>(atom_count + (copies - 1) * (atom_count - before) + 1,
                                                                  std::numeric_limits<int>::max())));
    }
}

void do_placerigid()
{
    ++molecule_command_count;
    molecule_names.emplace_back();
    ++molecule_count;
    // A molecule with no fixed coordinate counts as free, like those of "newrigid".
    if (read_integer(script_args[6]) == 0)
        ++free_molecule_count;
    // The rotation argument may be left out; with exactly six arguments it is taken as 0.
    int rotation = arg_count == 6 ? 0 : parse_int_in_range(script_args[7], 0, 1, "allow rotation");
    int fix = parse_int_in_range(script_args[6], 0, 15, "pos. fix");
    double z = parse_double_in_range(script_args[5], -999999, 999999, "z coordinate");
    double y = parse_double_in_range(script_args[4], -999999, 999999, "y coordinate");
    double x = parse_double_in_range(script_args[3], -999999, 999999, "x coordinate");
    // The script numbers atoms from 1, new_rigid is given an index from 0.
    int atom = parse_int_in_range(script_args[2], 1, largest_atom_number(), "Atom number") - 1;
    new_rigid(script_args[1], 1, atom, x, y, z, fix, rotation);
}

void do_spacegroup()
{
    load_space_group(script_args[1]);
}

void do_savecfg()
{
    save_cfg(script_args[1]);
}

void do_savergscfg()
{
    save_rgs_cfg(script_args[1]);
}

void do_savekplcfg()
{
    save_kpl_cfg(script_args[1]);
}

void do_savecifcfg()
{
    save_cif_cfg(script_args[1]);
}

int element_argument()
{
    return clamp_int_in_range(find_element(script_args[1]), 0, 200, "ordinal number");
}

void do_newatoms()
{
    int number = parse_int_in_range(script_args[3], 1, largest_atom_number(), "number of atoms");
    double charge = parse_double_in_range(script_args[2], -4, 8, "charge");
    new_atoms(element_argument(), charge, number, -1, 0, 0, 0, 0);
}

void do_placeatom()
{
    // Stays -1, the value "newatoms" passes too, when the code contains a '?' or no Wyckoff
    // positions are loaded; the code is then not looked up.
    int position = -1;
    if (script_args[3].find('?') == std::string::npos && wyckoff_count > 0)
        position = lookup_wyckoff_code(script_args[3]);
    int fix = parse_int_in_range(script_args[7], 0, 15, "pos. fix");
    double z = parse_double_in_range(script_args[6], -999999, 999999, "z coordinate");
    double y = parse_double_in_range(script_args[5], -999999, 999999, "y coordinate");
    double x = parse_double_in_range(script_args[4], -999999, 999999, "x coordinate");
    double charge = parse_double_in_range(script_args[2], -4, 8, "charge");
    new_atoms(element_argument(), charge, 1, position, x, y, z, fix);
}

void do_newbond()
{
    // Both atoms must exist before the bond is made, since their numbers are bounded by the
    // current atom_count.
    double order = parse_double_in_range(script_args[3], 0.5, 4, "bond order");
    int second = parse_int_in_range(script_args[2], 1, atom_count, "atom number (bond)");
    int first = parse_int_in_range(script_args[1], 1, atom_count, "atom number (bond)");
    new_bond(first, second, order);
}

void do_printcost()
{
    print_cost();
}

void do_savepdifference()
{
    save_pdifference(script_args[1]);
}

void do_savehklcalc()
{
    save_hkl_calc(script_args[1]);
}

void do_savehklexp()
{
    save_hkl_exp(script_args[1]);
}

void do_savepdiffcalc()
{
    save_pdiff_calc(script_args[1]);
}

void do_savepdiffexp()
{
    save_pdiff_exp(script_args[1]);
}

void do_loadpdiffexp()
{
    load_pdiff_exp(script_args[1]);
}

void do_loadfhklexp()
{
    load_fhkl_exp(script_args[1]);
    // Loading a reflection list switches these settings for the whole run, so a "set" that is to
    // change one of them has to follow this command.
    fit_temperature_factor = 0;
    exp_is_fhkl = 1;
    peak_triangles = 0;
    // The mode is read only when exactly two arguments are given; otherwise it is 0.
    fhkl_mode = arg_count == 2 ? parse_int_in_range(script_args[2], 0, 2, script_args[1]) : 0;
}

void do_printparameters()
{
    // The report goes to the protocol alone, so without one there is nothing to do.
    if (!protocol_file)
        return;
    protocol_printf("Current variables and parameter settings: \n\n");
    setup_cost(1);
    print_parameters();
}

void do_restart()
{
    restart_run(script_args[1]);
}

void do_optimize()
{
    run_optimize(maxnumsteps, 0);
}

void do_threshold()
{
    run_threshold(parse_int_in_range(script_args[1], 1, 10000000, "numsteps"));
}

void do_quench()
{
    run_quench(parse_int_in_range(script_args[1], 1, 10000000, "numsteps"));
}

void do_refine()
{
    run_refine(1000, 0.001, 0);
}

void do_modify()
{
    modify_pattern(parse_double_in_range(script_args[1], 0, 100, "Target R-factor"));
}

void do_calccost()
{
    calc_cost_report();
}

// Ties a command's name to its handler. Handlers take no parameters, so a new one reads
// script_args and arg_count and needs only an entry in the table below.
struct command_entry {
    const char* name;
    void (*action)();
};

// In the order of the tests.
const command_entry commands[] = {
    {"restart", do_restart},
    {"loadcfg", do_loadcfg},
    {"newrigid", do_newrigid},
    {"placerigid", do_placerigid},
    {"loadpotdat", do_loadpotdat},
    {"spacegroup", do_spacegroup},
    {"savecfg", do_savecfg},
    {"savergscfg", do_savergscfg},
    {"savekplcfg", do_savekplcfg},
    {"savecifcfg", do_savecifcfg},
    {"loopstart", do_loopstart},
    {"loopend", do_loopend},
    {"printcost", do_printcost},
    {"savepdifference", do_savepdifference},
    {"savehklcalc", do_savehklcalc},
    {"savehklexp", do_savehklexp},
    {"savepdiffcalc", do_savepdiffcalc},
    {"savepdiffexp", do_savepdiffexp},
    {"loadpdiffexp", do_loadpdiffexp},
    {"loadfhklexp", do_loadfhklexp},
    {"includeseed", do_includeseed},
    {"no_includeseed", do_no_includeseed},
    {"fixatom", do_fixatom},
    {"releaseatom", do_releaseatom},
    {"set", do_set},
    {"newatoms", do_newatoms},
    {"placeatom", do_placeatom},
    {"newbond", do_newbond},
    {"printparameters", do_printparameters},
    {"optimize", do_optimize},
    {"threshold", do_threshold},
    {"quench", do_quench},
    {"refine", do_refine},
    {"modify", do_modify},
    {"calccost", do_calccost},
    {"exit", do_exit},
};

// These may stand before the protocol opens, so that they still shape its name.
bool opens_protocol(const std::string& command)
{
    // Looks at script_args as well as the name, so the line must have been parsed already.
    if (strings_equal(command, "set") && arg_count > 0 && strings_equal(script_args[1], "seed"))
        return false;
    return !strings_equal(command, "includeseed") && !strings_equal(command, "no_includeseed");
}

}  // namespace

// Splits "name(a,b)" into the command and its arguments, returning false for a line with nothing
// but line ends and tabs. Spaces are kept: "set(seed, 5)" gives "set", "seed" and " 5". Both
// "exit" and "exit()" give a count of 0, while "f(a,)" gives 2, the second being empty.
bool parse_script_line(const std::string& line, std::string& command, std::vector<std::string>& arguments, int& count)
{
    std::string text;
    for (char c : line)
        if (c != '\r' && c != '\t')
            text += c;
    std::size_t begin = text.find_first_not_of('\n');
    if (begin == std::string::npos)
        return false;
    text = text.substr(begin, text.find('\n', begin) - begin);

    // Clearing every element lets a handler read an argument that was left out as an empty string
    // instead of one from an earlier line.
    arguments.assign(max_arguments + 1, std::string());
    count = 0;
    std::size_t open = text.find('(');
    command = text.substr(0, open);
    if (open == std::string::npos)
        return true;

    std::size_t position = open + 1;
    if (position >= text.size() || text[position] == ')')
        return true;
    // Arguments past max_arguments are dropped without a message.
    while (count < max_arguments) {
        std::size_t comma = text.find(',', position);
        std::size_t close = text.find(')', position);
        // A comma separates arguments only before the first closing parenthesis; whatever follows
        // that parenthesis is ignored. Without one, the last argument runs to the end of the line.
        if (comma != std::string::npos && (close == std::string::npos || comma < close)) {
            arguments[++count] = text.substr(position, comma - position);
            position = comma + 1;
        } else {
            arguments[++count] =
                text.substr(position, close == std::string::npos ? std::string::npos : close - position);
            break;
        }
    }
    return true;
}

void run_script()
{
    std::string command;
    exit_requested = false;
    while (!exit_requested && script_cursor >= 0 && script_cursor < static_cast<int>(script_lines.size())) {
        const std::string& line = script_lines[script_cursor];
        // The cursor moves on before the command runs, so that "loopstart" can record the next
        // line and "loopend" can send the cursor back. After the last line it becomes -1, which
        // ends the loop here.
        script_cursor = script_cursor + 1 < static_cast<int>(script_lines.size()) ? script_cursor + 1 : -1;
        if (!parse_script_line(line, command, script_args, arg_count))
            continue;

        // A script with a loop leaves the opening to "loopstart". In others the first line that is
        // not blank and not one of the exceptions opens the protocol, even a comment line, so a
        // seed meant for its name has to stand above that.
        if (!script_has_loop && !protocol_file && opens_protocol(command))
            open_protocol();
        test_stop_requests();

        const command_entry* entry =
            std::find_if(std::begin(commands), std::end(commands),
                         [&](const command_entry& c) { return strings_equal(command, c.name); });
        // A '#' anywhere before the first parenthesis marks an unmatched line as a comment, which
        // is passed over without a warning.
        if (entry != std::end(commands))
            entry->action();
        else if (command.find('#') == std::string::npos)
            warn("Unknown command: %s", command.c_str());
    }
}
