#include "engine_fixture.h"

#include "cellatoms.h"
#include "configuration.h"
#include "cost.h"
#include "energies.h"
#include "ewald.h"
#include "metric.h"
#include "model.h"
#include "parallel.h"
#include "parameters.h"
#include "run.h"
#include "spacegroup.h"
#include "platform/core/tests/testdata.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <numbers>

class EnergiesTest : public EngineTest {
protected:
    void expect_stop(const std::function<void()>& action, const std::string& message)
    {
        EXPECT_EXIT(action(), ::testing::ExitedWithCode(EXIT_FAILURE), "");
        EXPECT_NE(take_messages().find(message), std::string::npos) << message;
    }

    // Sets both orders of a pair's parameters.
    static void set_pair(int t, int u, double first, double second = 0)
    {
        atom_types[t].pair_parameters[0][u] = atom_types[u].pair_parameters[0][t] = first;
        atom_types[t].pair_parameters[1][u] = atom_types[u].pair_parameters[1][t] = second;
    }

    // Keeps the cell as accepted, moves the second atom by the given fractions and marks it and its
    // images as the ones the move changed, for an incremental update.
    static void move_second_atom(double dx, double dy, double dz)
    {
        std::copy_n(cell_atoms.begin(), cell_atom_count, cell_atoms_saved.begin());
        saved_atoms = atoms;
        atoms[1].x += dx;
        atoms[1].y += dy;
        atoms[1].z += dz;
        changed_atoms[0] = 1;
        changed_atom_count = 1;
        expand_cell();
        changed_cell_atom_count = 0;
        for (int i = 0; i < image_count[1]; ++i)
            changed_cell_atoms[changed_cell_atom_count++] = image_table[1][i];
        incremental_update = 1;
    }

    // The formula counts what the cell holds, so that no composition penalty enters.
    static void settle()
    {
        formula_units = 1;
        for (int t = 0; t < atom_type_count; ++t)
            atom_types[t].number_of_atoms = static_cast<short>(count_type_atoms(t));
        potentials_loaded = 1;
        expand_cell();
    }
};

// Cell atoms 0 and 1 of two sodium ions and their pair terms, in a cell too large for images.
TEST_F(EnergiesTest, PairEnergyOfEachPotential)
{
    set_cell(30, 30, 30, 90, 90, 90);
    new_atoms(11, 0, 1, 0, 0, 0, 0, 0);
    new_atoms(11, 0, 1, 0, 0.1, 0, 0, 0);
    expand_cell();
    const double a = 4, b = 2;  // sigma = (A/B)^(1/6), minimum -B²/4A at sigma 2^(1/6)
    const double minimum = std::pow(2 * a / b, 1.0 / 6);
    struct {
        const char* name;
        int pottype, uses_charges, repulsion_only;
        double first, second, r, expected;
    } cases[] = {
        {"lj minimum", 2, 0, 0, a, b, minimum, -b * b / (4 * a)},
        {"lj at 1 A adds no wall", 2, 0, 0, a, b, 1, a - b},
        {"lj wall", 2, 0, 0, 0, 0, 0.9, 1000 / std::pow(0.9, 12) * (6e-5 - 15e-4 + 10e-3)},
        {"lj wall capped", 2, 0, 0, a, b, 0.5, 1e6},
        {"overlap", 3, 0, 1, 2.5, 0, 0, 1e6},
        {"repulsion inside", 3, 0, 1, 2.5, 0, 2, 1.25 * 1.25 - 1},
        {"repulsion at contact", 3, 0, 1, 2.5, 0, 2.5, 0},
        {"repulsion beyond", 3, 0, 1, 2.5, 0, 3, 0},
        {"repulsion from below", 3, 0, 1, 2.5, 0, std::nextafter(2.5, 0), 0},
        {"full repulsion", 3, 0, 0, 2.5, 0, 5, 0.25},
        {"charged repulsion", 3, 1, 0, 2.5, 0, 5, std::pow(0.5, 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pottype = c.pottype;
        simpreppot_uses_charges = c.uses_charges;
        repulsion_only = static_cast<short>(c.repulsion_only);
        set_pair(0, 0, c.first, c.second);
        EXPECT_NEAR(pair_energy(0, 1, c.r), c.expected, 1e-12 * std::fabs(c.expected) + 1e-15);
    }
    // The minimum is one.
    pottype = 2;
    set_pair(0, 0, a, b);
    EXPECT_GT(pair_energy(0, 1, minimum - 0.01), pair_energy(0, 1, minimum));
    EXPECT_GT(pair_energy(0, 1, minimum + 0.01), pair_energy(0, 1, minimum));
    // Atoms of one type count with the product of their occupancies.
    cell_atoms[1].occupancy = 0.5;
    EXPECT_NEAR(pair_energy(0, 1, 1), 0.5 * (a - b), 1e-12);
}

// Two atoms 2 Å apart under the cut-off repulsion: only their own pair lies within the contact
// distance, counted once from each side.
TEST_F(EnergiesTest, TwoAtomsAtAKnownDistance)
{
    set_cell(10, 10, 10, 90, 90, 90);
    new_atoms(8, 0, 1, 0, 0.1, 0.1, 0.1, 0);
    new_atoms(8, 0, 1, 0, 0.3, 0.1, 0.1, 0);
    settle();
    pottype = 3;
    repulsion_only = 1;
    set_pair(0, 0, 2.5);
    EXPECT_NEAR(calc_energy(-1), (1.25 * 1.25 - 1) / 2, 1e-12);
    // A formula of three atoms where the cell holds two costs 20 per missing atom.
    atom_types[0].number_of_atoms = 3;
    EXPECT_NEAR(calc_energy(-1), (1.25 * 1.25 - 1 + 20) / 2, 1e-12);
}

// One atom in P1 meets its 26 images: 6 at a, 12 at a√2 and 8 at a√3.
TEST_F(EnergiesTest, OneAtomInP1SumsItsImages)
{
    set_cell(3, 3, 3, 90, 90, 90);
    new_atoms(18, 0, 1, 0, 0.2, 0.3, 0.4, 0);
    settle();
    pottype = 2;
    set_pair(0, 0, 1000, 30);
    auto lj = [](double r) { return 1000 / std::pow(r, 12) - 30 / std::pow(r, 6); };
    const double expected = 0.5 * (6 * lj(3) + 12 * lj(3 * std::sqrt(2.0)) + 8 * lj(3 * std::sqrt(3.0)));
    EXPECT_NEAR(calc_energy(-1), expected, 1e-12);
}

// The cut-off repulsion of one atom in P1 and its images at a, a√2 and a√3: only images within the
// contact distance count, at every contact distance between the shells.
TEST_F(EnergiesTest, RepulsionCountsTheImagesWithinContact)
{
    set_cell(3, 3, 3, 90, 90, 90);
    new_atoms(18, 0, 1, 0, 0.2, 0.3, 0.4, 0);
    settle();
    pottype = 3;
    repulsion_only = 1;
    const double shells[3][2] = {{3, 6}, {3 * std::sqrt(2.0), 12}, {3 * std::sqrt(3.0), 8}};
    for (double contact : {2.9, 3.0, 3.1, 4.3, 5.3}) {
        set_pair(0, 0, contact);
        double expected = 0;
        for (const auto& shell : shells)
            if (shell[0] < contact)
                expected += 0.5 * shell[1] * ((contact / shell[0]) * (contact / shell[0]) - 1);
        EXPECT_NEAR(calc_energy(-1), expected, 1e-12) << contact;
    }
}

// Without Coulomb terms the repulsion passes by images that the lattice planes hold beyond the
// contact; with them (here on, with no charges, so that they add nothing) every image is measured.
// Both give the same bits, in P 1 and a space group of an oblique cell, at contacts that reach
// from none to many images (and one below 0, which still meets an atom on another's place), in
// full and after a move.
TEST_F(EnergiesTest, RepulsionBoundPassesByOnlyImagesBeyondContact)
{
    std::ifstream in(TestData("p21c.sdt").string());
    write_file("p21c.sdt", std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    for (const char* group : {"", "p21c"})
        for (double contact : {-2.4, 1.5, 2.4, 3.3, 4.6}) {
            SCOPED_TRACE(std::string(group) + " " + std::to_string(contact));
            reset_state();
            set_cell(5, 6, 7, 90, 100, 90);
            if (*group)
                load_space_group(group);
            new_atoms(6, 0, 1, 0, 0.1, 0.2, 0.3, 0);
            new_atoms(7, 0, 1, 0, 0.4, 0.45, 0.2, 0);
            new_atoms(6, 0, 1, 0, 0.95, 0.8, 0.6, 0);
            // A contact below 0 counts only images at no distance: two atoms on one place.
            if (contact < 0)
                new_atoms(7, 0, 1, 0, 0.1, 0.2, 0.3, 0);
            settle();
            pottype = 3;
            repulsion_only = 1;
            for (int t = 0; t < 2; ++t)
                for (int u = 0; u < 2; ++u)
                    set_pair(t, u, contact + 0.2 * (t + u));
            const auto both = [&](int atom) {
                coulomb_on = 0;
                const double bound = calc_energy(atom);
                coulomb_on = 1;
                const double every = calc_energy(atom);
                EXPECT_EQ(bits(bound), bits(every)) << bound << " " << every;
                return bound;
            };
            const double full = both(-1);
            if (contact > 2) {
                EXPECT_GT(full, 0);
            }
            energy_current = full;
            move_second_atom(0.13, 0, -0.07);
            both(1);
        }
}

// Rock salt as eight ions in P1: the Coulomb energy per atom is half the Madelung energy of an
// ion pair, whatever the convergence parameter.
TEST_F(EnergiesTest, RockSaltGivesTheMadelungConstant)
{
    const double a = 5.64;
    set_cell(a, a, a, 90, 90, 90);
    const double corners[4][3] = {{0, 0, 0}, {0.5, 0.5, 0}, {0.5, 0, 0.5}, {0, 0.5, 0.5}};
    for (const auto& p : corners)
        new_atoms(11, 1, 1, 0, p[0], p[1], p[2], 0);
    for (const auto& p : corners)
        new_atoms(17, -1, 1, 0, p[0] + 0.5, p[1], p[2], 0);
    settle();
    pottype = 2;
    coulomb_on = 1;
    // Half the ions are sodium, half chlorine: their mean formation energy is not Coulomb energy.
    const double energy = calc_energy(-1) - 0.5 * (atom_types[0].self_term + atom_types[1].self_term);
    const double madelung = -2 * energy * (a / 2) / coulomb_factor;
    EXPECT_NEAR(madelung, 1.747565, 2e-5);
    EXPECT_NEAR(energy, -4.46136, 1e-5);
}

// Rock salt as a 2 x 2 x 2 super cell of 64 ions in P1: enough pairs for the full energy to be shared
// among threads, with the same bits on any number of them, and still the Madelung constant.
TEST_F(EnergiesTest, FullEnergyDoesNotDependOnTheThreadCount)
{
    const double a = 5.64;
    set_cell(2 * a, 2 * a, 2 * a, 90, 90, 90);
    const double corners[4][3] = {{0, 0, 0}, {0.5, 0.5, 0}, {0.5, 0, 0.5}, {0, 0.5, 0.5}};
    for (int cell = 0; cell < 8; ++cell) {
        const double shift[3] = {0.5 * (cell & 1), 0.5 * ((cell >> 1) & 1), 0.5 * ((cell >> 2) & 1)};
        for (const auto& p : corners)
            new_atoms(11, 1, 1, 0, shift[0] + p[0] / 2, shift[1] + p[1] / 2, shift[2] + p[2] / 2, 0);
        for (const auto& p : corners)
            new_atoms(17, -1, 1, 0, shift[0] + p[0] / 2 + 0.25, shift[1] + p[1] / 2, shift[2] + p[2] / 2, 0);
    }
    settle();
    ASSERT_EQ(cell_atom_count, 64);
    pottype = 2;
    coulomb_on = 1;
    engine_threads = 1;
    const double one = calc_energy(-1);
    for (int threads : {2, 3, 4}) {
        engine_threads = threads;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(calc_energy(-1)), std::bit_cast<std::uint64_t>(one)) << threads;
    }
    engine_threads = 0;
    const double energy = one - 0.5 * (atom_types[0].self_term + atom_types[1].self_term);
    EXPECT_NEAR(-2 * energy * (a / 2) / coulomb_factor, 1.747565, 2e-5);
}

TEST_F(EnergiesTest, RepulsionChargesAreScaled)
{
    set_cell(10, 10, 10, 90, 90, 90);
    new_atoms(12, 2, 1, 0, 0, 0, 0, 0);
    new_atoms(17, -1, 1, 0, 0.5, 0.5, 0.5, 0);
    pottype = 3;
    scale_repulsion_charges();
    EXPECT_DOUBLE_EQ(charge_scale, std::sqrt(1.75));
    pottype = 2;
    scale_repulsion_charges();
    EXPECT_EQ(charge_scale, 1.0);
}

TEST_F(EnergiesTest, EnergyNeedsAPotentialAndWholeSites)
{
    set_cell(10, 10, 10, 90, 90, 90);
    new_atoms(8, 0, 1, 0, 0, 0, 0, 0);
    expand_cell();
    pottype = 0;
    expect_stop([] { calc_energy(-1); }, "No potential chosen !\n");
    pottype = 2;
    potentials_loaded = 0;
    expect_stop([] { calc_energy(-1); }, "No potential parameters loaded after last creation of atoms or bonds !\n");
    potentials_loaded = 1;
    allow_molecules_on_special_pos = 0;
    cell_atoms[0].occupancy = 0.5;
    expect_stop([] { calc_energy(-1); }, "Calculation of potential energy for site occupancy factors < 1.0 !");
}

// After a move the update from the changed images equals a new full evaluation, in P1 and in a
// space group whose classes are summed once; a large energy is never updated.
TEST_F(EnergiesTest, IncrementalEnergyEqualsFullEvaluation)
{
    std::ifstream in(TestData("p21c.sdt").string());
    write_file("p21c.sdt", std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    for (const char* group : {"", "p21c"}) {
        SCOPED_TRACE(group);
        reset_state();
        set_cell(5, 6, 7, 90, 100, 90);
        if (*group)
            load_space_group(group);
        new_atoms(11, 1, 1, 0, 0.1, 0.2, 0.3, 0);
        new_atoms(17, -1, 1, 0, 0.4, 0.45, 0.2, 0);
        new_atoms(11, 1, 1, 0, 0.7, 0.8, 0.6, 0);
        new_atoms(17, -1, 1, 0, 0.2, 0.9, 0.8, 0);
        settle();
        pottype = 2;
        coulomb_on = 1;
        for (int t = 0; t < 2; ++t)
            for (int u = 0; u < 2; ++u)
                set_pair(t, u, 100 + 10 * (t + u), 2 + t * u);
        energy_current = calc_energy(-1);
        ASSERT_LT(std::fabs(energy_current), 100) << energy_current;
        move_second_atom(0.03, -0.02, 0);
        const int count_before = incremental_energy_count;
        const double updated = calc_energy(1);
        EXPECT_EQ(incremental_energy_count, count_before + 1);
        const double full = calc_energy(-1);
        EXPECT_NE(updated, energy_current);
        EXPECT_NEAR(updated, full, 1e-9 * std::fabs(full));

        energy_current = 150;
        EXPECT_NEAR(calc_energy(1), full, 1e-12 * std::fabs(full));
        EXPECT_EQ(incremental_energy_count, count_before + 1);
    }
}

namespace {

struct ion {
    int element;
    double charge;
    const char* position;  // Wyckoff code in the space group
    double x, y, z;
};

struct crystal {
    const char* name;
    double cell[6];
    const char* symbol_line;
    char centring;
    std::vector<std::string> operators;
    std::vector<std::string> positions;
    std::vector<ion> ions;
    // The Coulomb energy per cell atom in e²/Å, from an independent direct Ewald summation.
    double reference;
};

// The Coulomb energy per cell atom: the energy without pair potential, composition penalty or the
// ions' formation energies.
double coulomb_energy_per_atom()
{
    expand_cell();
    double formation = 0;
    for (int i = 0; i < cell_atom_count; ++i)
        formation += atom_types[cell_atoms[i].type_index].self_term;
    return calc_energy(-1) - formation / cell_atom_count;
}

}  // namespace

// Rock salt, rutile and barite with formal charges, in their space groups and as P 1 cells from
// other origins, against a direct Ewald summation of the same crystals.
TEST_F(EnergiesTest, CoulombEnergyAgreesWithADirectEwaldSum)
{
    const std::vector<std::string> rutile_operators = {"x, y, z",
                                                       "-x, -y, z",
                                                       "0.5-y, 0.5+x, 0.5+z",
                                                       "0.5+y, 0.5-x, 0.5+z",
                                                       "0.5-x, 0.5+y, 0.5-z",
                                                       "0.5+x, 0.5-y, 0.5-z",
                                                       "y, x, -z",
                                                       "-y, -x, -z",
                                                       "-x, -y, -z",
                                                       "x, y, -z",
                                                       "0.5+y, 0.5-x, 0.5-z",
                                                       "0.5-y, 0.5+x, 0.5-z",
                                                       "0.5+x, 0.5-y, 0.5+z",
                                                       "0.5-x, 0.5+y, 0.5+z",
                                                       "-y, -x, z",
                                                       "y, x, z"};
    const std::vector<std::string> pnma_operators = {
        "x, y, z",    "0.5-x, -y, 0.5+z", "-x, 0.5+y, -z", "0.5+x, 0.5-y, 0.5-z",
        "-x, -y, -z", "0.5+x, y, 0.5-z",  "x, 0.5-y, z",   "0.5-x, 0.5+y, 0.5+z"};
    const crystal crystals[] = {
        {"rock salt",
         {5.64, 5.64, 5.64, 90, 90, 90},
         "225 (F m -3 m)",
         'F',
         cubic_operators(),
         {"192l    1 x, y, z", "4b      m-3m 0.5, 0.5, 0.5", "4a      m-3m 0, 0, 0"},
         {{11, 1, "4a", 0, 0, 0}, {17, -1, "4b", 0.5, 0.5, 0.5}},
         -0.3098518785},
        {"rutile",
         {4.594, 4.594, 2.959, 90, 90, 90},
         "13601 (P 42/m n m)",
         'P',
         rutile_operators,
         {"16k     1 x, y, z", "4f      m.2m x, x, 0", "2a      m.mm 0, 0, 0"},
         {{22, 4, "2a", 0, 0, 0}, {8, -2, "4f", 0.3049, 0.3049, 0}},
         -3.2681098269},
        {"barite",
         {8.884, 5.457, 7.157, 90, 90, 90},
         "6201 (P n m a)",
         'P',
         pnma_operators,
         {"8d      1 x, y, z", "4c      .m. x, 0.25, z"},
         {{56, 2, "4c", 0.1846, 0.25, 0.1585},
          {16, 6, "4c", 0.0625, 0.25, 0.6911},
          {8, -2, "4c", 0.9077, 0.25, 0.5871},
          {8, -2, "4c", 0.1877, 0.25, 0.5444},
          {8, -2, "8d", 0.0815, 0.0267, 0.8108}},
         -3.9650820729},
    };
    for (const crystal& c : crystals) {
        SCOPED_TRACE(c.name);
        const double expected = c.reference * coulomb_factor;
        reset_state();
        set_cell(c.cell[0], c.cell[1], c.cell[2], c.cell[3], c.cell[4], c.cell[5]);
        write_space_group("group.sdt", c.symbol_line, c.centring, c.operators, c.positions);
        load_space_group("group");
        for (const ion& i : c.ions)
            new_atoms(i.element, i.charge, 1, lookup_wyckoff_code(i.position), i.x, i.y, i.z, 0);
        settle();
        pottype = 2;
        coulomb_on = 1;
        EXPECT_NEAR(coulomb_energy_per_atom(), expected, 1e-4 * std::fabs(expected));

        // The same crystal as the ions of the cell in P 1, from two other origins.
        std::vector<ion> cell_ions;
        for (int i = 0; i < cell_atom_count; ++i) {
            const atom_record& a = cell_atoms[i];
            const atom_type_record& type = atom_types[a.type_index];
            cell_ions.push_back({type.element, type.charge, "", a.x, a.y, a.z});
        }
        for (const double shift : {0.0, 0.3719}) {
            SCOPED_TRACE(shift);
            reset_state();
            set_cell(c.cell[0], c.cell[1], c.cell[2], c.cell[3], c.cell[4], c.cell[5]);
            for (const ion& i : cell_ions)
                new_atoms(i.element, i.charge, 1, 0, std::fmod(i.x + shift, 1.0), std::fmod(i.y + 0.5 * shift, 1.0),
                          std::fmod(i.z + 0.25 * shift, 1.0), 0);
            settle();
            pottype = 2;
            coulomb_on = 1;
            EXPECT_NEAR(coulomb_energy_per_atom(), expected, 1e-4 * std::fabs(expected));
        }
    }
}
