#include "optimizer.h"

#include "annealing.h"
#include "model.h"
#include "outputfile.h"
#include "cost.h"
#include "parameters.h"
#include "protocol.h"
#include "reporter.h"
#include "run.h"

#include <algorithm>

namespace {

constexpr int restart_open_attempts = 501;

}  // namespace

bool weighs_rfactor()
{
    return cfweight > 1e-8;
}

double full_cost()
{
    incremental_update = 0;
    double energy;
    return calc_cost(-1, energy);
}

void keep_accepted_cell()
{
    for (int i = 0; i < cell_atom_count; ++i)
        copy_atom_record(cell_atoms_saved[i], cell_atoms[i]);
    // The records after the cell's are marked unused, so that the saved cell's size stays readable
    // from the records, in a restart point too.
    for (auto i = static_cast<std::size_t>(cell_atom_count); i < cell_atoms_saved.size(); ++i) {
        if (cell_atoms_saved[i].type_index == -1)
            break;
        cell_atoms_saved[i].type_index = -1;
    }
}

bool saved_cell_has(int count)
{
    const auto size = static_cast<int>(cell_atoms_saved.size());
    return count <= size && (count == 0 || cell_atoms_saved[count - 1].type_index != -1) &&
           (count == size || cell_atoms_saved[count].type_index == -1);
}

// The file is written whole under a temporary name and then put in place, so that Pelorin never
// reads half of one and the previous restart point stands until the new one is complete.
void write_restart_file(const std::string& target, int kind, int& failed_attempts,
                        const std::function<void(std::FILE*)>& append)
{
    output_file restart(target, "rst.tmp");
    failed_attempts = 0;
    bool opened = false;
    while (!opened && failed_attempts < restart_open_attempts) {
        opened = restart.open();
        if (!opened)
            ++failed_attempts;
    }
    if (!opened) {
        warn("Could not open file '%s' for writing.\n", "rst.tmp");
        return;
    }
    restart_writer(restart.file(), kind);
    append(restart.file());
    restart.commit_in_background();
}

std::string finish_restart_name()
{
    return include_seed ? format_text("%s%d.rst", job_name.c_str(), run_number())
                        : format_text("%s.rst", job_name.c_str());
}

void print_table_title(const char* title)
{
    protocol_printf("\n");
    protocol_printf("*********************************************************");
    protocol_printf("********************\n\n");
    protocol_printf("%s", title);
}

void write_table_line(int step, int percent, double cost, double rfactor, const double* control)
{
    if (weighs_rfactor())
        protocol_printf("%8d   %8d   %14.6f      %5.1f", step, percent, cost, rfactor);
    else
        protocol_printf("%8d   %8d   %14.6f        0.0", step, percent, cost);
    if (control)
        protocol_printf("     %14.6f\n", *control);
    else
        protocol_printf("\n");
}
