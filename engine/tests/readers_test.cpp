#include "engine_fixture.h"

#include "cellatoms.h"
#include "configuration.h"
#include "model.h"
#include "interpreter.h"
#include "run.h"
#include "platform/core/tests/testdata.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <pthread.h>

// Inputs that once crashed, hung or reached undefined behaviour in the readers and what they
// feed; each is refused or repaired where the value is read.
class ReadersTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        std::ifstream in(TestData("p21c.sdt").string());
        write_file("p21c.sdt", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }

    // Interprets script lines without the program's final reset, so the model stays to look at.
    static void run_lines(const std::string& text)
    {
        load_script(text);
        run_script();
    }
};

// Angles that cannot close a cell are refused, in the script and in a configuration, and the
// previous cell stays.
TEST_F(ReadersTest, CellThatCannotCloseIsRefused)
{
    for (const bool from_file : {false, true}) {
        reset_state();
        run_lines("set(cell,5,6,7,90,100,90)\n");
        if (from_file) {
            write_file("c.cfg", "P1\n100 (P 1)\n8 9 10 30 30 120\n");
            run_lines("loadcfg(c)\n");
        } else {
            run_lines("set(cell,8,9,10,30,30,120)\n");
        }
        EXPECT_NE(take_messages().find("!!! Warning: The cell angles 30.000, 30.000 and 120.000 do not close a cell !\n"
                                       "The previous cell is kept.\n"),
                  std::string::npos)
            << from_file;
        EXPECT_EQ(std::vector<double>(cell_parameters, cell_parameters + 6),
                  (std::vector<double>{5, 6, 7, 90, 100, 90}))
            << from_file;
    }
}

// Atoms drawn onto positions grow the atom arrays as they fill, whatever the number asked for.
TEST_F(ReadersTest, ManyNewAtomsGrowTheArrays)
{
    run_lines("set(cell,7,8,9,90,90,90)\nset(z,3)\nnewatoms(Sn,0,50)\n");
    EXPECT_EQ(atom_count, 150);
    EXPECT_EQ(take_messages(), "");
}

// Bond atom numbers are read as integers and checked against the atoms before any conversion.
TEST_F(ReadersTest, HugeBondAtomNumberIsOutOfRange)
{
    write_file("b.cfg",
               "P1\n100 (P 1)\n5 6 7 90 90 90\n"
               "   c    0.0    1a     0.10000    0.20000    0.30000 1.00000   0   1\n"
               "   c    0.0    1a     0.20000    0.20000    0.30000 1.00000   0   1\n"
               "   88888888888888888     2   0  0  0  1.0\n");
    EXPECT_EXIT(run_lines("loadcfg(b)\n"), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("!!! ERROR: Illegal atom number in bond line"), std::string::npos);
}

// A configuration's charges and occupancies are clamped to the script's ranges with its warning,
// before they name types or multiply positions; the structure file formats the charge.
TEST_F(ReadersTest, ConfigurationChargeAndOccupancyAreClamped)
{
    write_file("q.cfg",
               "P1\n100 (P 1)\n5 6 7 90 90 90\n"
               "  na    1e300  1a     0.10000    0.20000    0.30000 1e300   0   0\n"
               "  cl   -9.5    1a     0.50000    0.20000    0.30000 -3   0   0\n");
    run_lines("loadcfg(q)\nsavecifcfg(out)\n");
    const std::string messages = take_messages();
    for (const char* warning :
         {"charge 1.000000e+300 not in valid range {-4.000000e+00...8.000000e+00}!\ncharge was set to 8.000000e+00.",
          "occupancy 1.000000e+300 not in valid range {0.000000e+00...1.000000e+00}!\noccupancy was set to "
          "1.000000e+00.",
          "charge -9.500000e+00 not in valid range {-4.000000e+00...8.000000e+00}!\ncharge was set to -4.000000e+00.",
          "occupancy -3.000000e+00 not in valid range {0.000000e+00...1.000000e+00}!\noccupancy was set to "
          "0.000000e+00."})
        EXPECT_NE(messages.find(warning), std::string::npos) << warning;
    ASSERT_EQ(atom_count, 2);
    EXPECT_EQ(atom_types[atoms[0].type_index].charge, 8);
    EXPECT_EQ(atoms[0].occupancy, 1);
    EXPECT_EQ(atoms[1].occupancy, 0);
    const std::string cif = read_file("out.cif");
    EXPECT_NE(cif.find("na+8   1 a"), std::string::npos) << cif;
    EXPECT_NE(cif.find("cl-4   1 a"), std::string::npos) << cif;
}

namespace {

// Runs the action on a thread with a small stack: a walk that recursed once per atom of a long
// chain would overflow it.
void on_small_stack(void (*action)())
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 128 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* a) -> void* {
                      reinterpret_cast<void (*)()>(a)();
                      return nullptr;
                  },
                  reinterpret_cast<void*>(action)),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

}  // namespace

// The molecule walks follow a chain of bonds of any length.
TEST_F(ReadersTest, LongChainIsWalkedWithoutRecursion)
{
    constexpr int length = 20000;
    run_lines("set(cell,40,40,40,90,90,90)\nplaceatom(C,0,1a,0.25,0,0.375,0)\n");
    ensure_atom_room(length + 1);
    for (int i = 1; i < length; ++i) {
        atoms[i] = atoms[0];
        atoms[i].x = atoms[i].reference_x = (i % 100) / 100.0;
        atoms[i].y = atoms[i].reference_y = (i / 100) / 200.0;
    }
    atom_count = length;
    atom_types[0].number_of_atoms = length;
    const short none[3] = {0, 0, 0};
    for (int i = 0; i + 1 < length; ++i) {
        add_bond(i, i + 1, none, 1);
        add_bond(i + 1, i, none, 1);
    }
    on_small_stack([] {
        number_molecules(false);
        mark_molecule(0, 1);
        expand_cell();
    });
    EXPECT_EQ(std::count(molecule_index.begin(), molecule_index.begin() + length, 1), length);
    EXPECT_EQ(std::count(atom_marks.begin(), atom_marks.begin() + length, 1), length);
    EXPECT_EQ(cell_atom_count, length);
}

// A molecule file's coordinates beyond any cell stop the run; the shift into the cell could not
// be kept.
TEST_F(ReadersTest, ImplausibleMoleculeCoordinateStopsTheRun)
{
    write_file("far.pmo", "Far\nC 0.0 0.0 0.0 0.0\nC 0.0 1.5 -3e11 0.0\n1 2 1.0\n");
    EXPECT_EXIT(run_lines("set(cell,10,10,10,90,90,90)\nnewrigid(far,1)\n"), ::testing::ExitedWithCode(EXIT_FAILURE),
                "");
    EXPECT_NE(take_messages().find("!!! ERROR: Illegal coordinate -3e+11 in molecule file 'far' !"), std::string::npos);
}

// Translations of a space-group file's rows are reduced to [0, 1), so that images stay near the
// cell whatever the file gives.
TEST_F(ReadersTest, LargeTranslationsOfASpaceGroupAreReduced)
{
    write_space_group("far.sdt", "2 (P -1)", 'P', {"x, y, z", "123456789012.5-x, -y, 99999999999.75-z"},
                      {"2i      1 x, y, z", "1a      -1 4000000000000.25, 0, 0.375"});
    run_lines(
        "set(cell,5,6,7,90,90,90)\nspacegroup(far)\nplaceatom(O,0,2i,0.1,0.2,0.3,0)\nplaceatom(C,0,1a,0.25,0,0.375,0)"
        "\n");
    EXPECT_EQ(symmetry_operators[1][0].t1, 0.5);
    EXPECT_EQ(symmetry_operators[1][2].t1, 0.75);
    expand_cell();
    ASSERT_EQ(cell_atom_count, 3);
    for (int i = 0; i < cell_atom_count; ++i)
        for (const double c : {cell_atoms[i].x, cell_atoms[i].y, cell_atoms[i].z}) {
            EXPECT_GE(c, 0) << i;
            EXPECT_LT(c, 1) << i;
        }
    std::vector<double> xs;
    for (int i = 0; i < cell_atom_count; ++i)
        xs.push_back(cell_atoms[i].x);
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[0], 0.1, 1e-9);
    EXPECT_NEAR(xs[1], 0.25, 1e-9);
    EXPECT_NEAR(xs[2], 0.4, 1e-9);
}
