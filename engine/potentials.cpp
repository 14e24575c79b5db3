/*
 * Fills the pair tables of the current atom types from a tagged text file, read word by word, and
 * stops the run when a needed pair is absent. load_default_potentials decides whether loading is
 * due; load_pot_dat clears the tables, scans for the section that pottype selects, stores each
 * record and then checks the pairs. The atom types must be set up first, since records are matched
 * to them.
 */
#include "potentials.h"

#include "elements.h"
#include "jobfolder.h"
#include "model.h"
#include "parameters.h"
#include "reporter.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace {

// The intermolecular potential takes its parameters from its own table, so it reads no section.
bool reads_section(const std::string& tag)
{
    return (pottype == 2 && tag == "lennard-jones") || (pottype == 3 && tag == "repulsion");
}

// The text between the first '<' and the following '>', or no tag at all.
bool tag_of(const std::string& word, std::string& tag)
{
    const std::size_t open = word.find('<');
    if (open == std::string::npos)
        return false;
    const std::size_t close = word.find('>', open + 1);
    // A word whose only '>' stands before its '<' gets an empty tag, which reads_section matches
    // to no section.
    if (word.find('>') == std::string::npos)
        return false;
    tag = close == std::string::npos ? std::string() : word.substr(open + 1, close - open - 1);
    return true;
}

// The type of an (element, charge) pair, with the charge compared exactly as the file gives it.
int type_of(std::string symbol, double charge)
{
    const int element = find_element(symbol);
    for (int t = 0; t < atom_type_count; ++t)
        if (atom_types[t].element == element && atom_types[t].charge == charge)
            return t;
    return -1;
}

double number_of(const std::string& word)
{
    return std::atof(word.c_str());
}

}  // namespace

void load_pot_dat(const std::string& file_name)
{
    if (atom_type_count == 0 || atom_count == 0)
        stop("No atoms loaded or generated !");
    if (pottype == 0)
        pottype = 3;
    // Kept apart from the tables, so that a parameter of 0 in the file still counts as found.
    bool found[max_atom_types][max_atom_types] = {};
    for (int t = 0; t < atom_type_count; ++t)
        for (auto& table : atom_types[t].pair_parameters)
            for (int u = 0; u < atom_type_count; ++u)
                table[u] = 0;

    std::ifstream in;
    if (open_job_file(in, file_name, nullptr).empty())
        stop("File '%s' not found.\n", file_name.c_str());
    const int parameter_count = pottype == 2 ? 2 : 1;
    std::string word, tag;
    bool have_word = static_cast<bool>(in >> word);
    while (have_word) {
        if (!(tag_of(word, tag) && reads_section(tag))) {
            have_word = static_cast<bool>(in >> word);
            continue;
        }
        // Records follow until a word with '<' stands where a record begins.
        while ((have_word = static_cast<bool>(in >> word)) && word.find('<') == std::string::npos) {
            std::string symbol_2, charge_1, charge_2, parameters[2];
            // A record cut short by the file's end leaves a word without a tag, so the outer
            // loop's next read fails and ends the scan.
            if (!(in >> charge_1 >> symbol_2 >> charge_2))
                break;
            // Read before the types are looked up, so that skipping a record of absent types
            // leaves the stream at the next record.
            for (int p = 0; p < parameter_count; ++p)
                in >> parameters[p];
            const int t = type_of(word, number_of(charge_1));
            const int u = type_of(symbol_2, number_of(charge_2));
            if (t < 0 || u < 0)
                continue;
            // Stored in both orders, so lookups need not sort the pair; a later record for the
            // same pair overwrites this one.
            for (int p = 0; p < parameter_count; ++p) {
                atom_types[t].pair_parameters[p][u] = number_of(parameters[p]);
                atom_types[u].pair_parameters[p][t] = number_of(parameters[p]);
            }
            found[t][u] = found[u][t] = true;
        }
    }
    in.close();

    for (int t = 0; t < atom_type_count; ++t)
        for (int u = 0; u < atom_type_count; ++u) {
            // With pottype 2, charges +2 and +4 may lack a record and keep their zeros, while +2
            // and -2 may not.
            const bool cations = atom_types[t].charge > 0 && atom_types[u].charge > 0;
            const bool required = !cations || (pottype == 3 && simpreppot_uses_charges == 0);
            if (!found[t][u] && required)
                stop("No parameters for the interaction  %2s(%4.1f) - %2s(%4.1f) found in %s.",
                     element_symbols[atom_types[t].element], atom_types[t].charge,
                     element_symbols[atom_types[u].element], atom_types[u].charge, file_name.c_str());
        }
    potentials_loaded = 1;
}

void load_default_potentials()
{
    // A cfweight of 0.9 differs from 1 by 0.1 and loads the file; exactly 1 does not.
    if (potentials_loaded == 0 && pottype != 4 && std::fabs(1 - cfweight) > 1e-8)
        load_pot_dat("pot.pdt");
}
