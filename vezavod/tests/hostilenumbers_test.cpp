// The numeric fields of the engine's files and of a CIF's atom types, fed what a damaged or
// hostile file may hold: NaN, infinities, numbers beyond any field and atom numbers at the ends of
// 32 bits. Each is the reader's syntax error (or, in a CIF, a value left out), never a value that
// the site analysis of the import would convert or a writer would write as no reader takes it.
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"
#include "vezavod/vezavoder.h"

#include "convertfiles.h"
#include "vezavodfixture.h"

#include "platform/ui/messagebox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace convertfiles;
using namespace vezavodtest;

namespace {

const char* const Hostile = "nan inf -inf NAN 1e40 -1e40";

std::vector<std::string> Probes(const char* text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The text with each "@" replaced by the probe, right-aligned in width characters where it fits
// (the fields of the formats read by columns).
std::string Probed(const char* text, const std::string& probe, size_t width = 0)
{
    const std::string field = probe.size() < width ? std::string(width - probe.size(), ' ') + probe : probe;
    std::string out;
    for (const char* c = text; *c; ++c)
        out += *c == '@' ? field : std::string(1, *c);
    return out;
}

struct EngineCase {
    const char* text;
    const char* probes;
    int (CVezavoder::*reader)();
};

TEST(HostileNumbers, EngineFilesRefuseWhatNoFieldHolds)
{
    const auto configuration = &CVezavoder::ReadEngineConfiguration;
    const auto molecule = &CVezavoder::ReadEngineMolecule;
    const EngineCase cases[] = {
        {"t\n1\n@ 2 3 90 90 90\nO1 0 1a 0 0 0\n", Hostile, configuration},
        {"t\n1\n1 2 3 90 90 90 @\nO1 0 1a 0 0 0\n", Hostile, configuration},
        {"t\n1\n1 2 3 90 90 90\nO1 @ 1a 0 0 0\n", Hostile, configuration},
        {"t\n1\n1 2 3 90 90 90\nO1 0 1a 0 @ 0\n", Hostile, configuration},
        {"t\n1\n1 2 3 90 90 90\nO1 0 1a 0 0 0 @\n", Hostile, configuration},
        {"t\n1\n1 2 3 90 90 90\nO1 0 1a 0 0 0 1 @\n", "2147483647 -2147483648 134217728 16", configuration},
        {"O @ 0 0 0\n", Hostile, molecule},
        {"O 0 0 @ 0\n", Hostile, molecule},
    };
    CVezavoder v(36, 32, "", "");
    for (const EngineCase& c : cases)
        for (const std::string& probe : Probes(c.probes)) {
            const std::string text = Probed(c.text, probe);
            EXPECT_EQ(ReadText(v, text, c.reader), -22) << text;
        }
}

// Atom numbers below 1 name no site: the bond is dropped, not its index wrapped.
TEST(HostileNumbers, BondsToNoSiteAreDropped)
{
    CVezavoder v(36, 32, "", "");
    for (const char* bond : {"-2147483648 1 0 0 0 1.0", "1 -2147483648 0 0 0 1.0"}) {
        const std::string text = std::string("t\n1\n1 2 3 90 90 90\nO1 0 1a 0 0 0\nO2 0 1a 0.5 0 0\n") + bond + "\n";
        ASSERT_EQ(ReadText(v, text, &CVezavoder::ReadEngineConfiguration), 1) << bond;
        EXPECT_EQ(v.m_aConns.GetSize(), 0) << bond;
    }
}

// An oxidation number no ion has is left out of the atom type; the import goes on.
TEST(HostileNumbers, CifOxidationNumbersOutOfRangeAreLeftOut)
{
    TempFolder temp;
    for (const std::string& probe : Probes(Hostile)) {
        WriteFile("in.cif",
                  "data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n"
                  "_symmetry_space_group_name_H-M 'P 1'\nloop_\n_atom_type_symbol\n"
                  "_atom_type_oxidation_number\nNa1+ " +
                      probe +
                      "\nloop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
                      "_atom_site_fract_y\n_atom_site_fract_z\nNa1 Na1+ 0 0 0\n");
        WriteFile("out.vsf", "");
        ASSERT_EQ(CVezavoder(FormatCif, FormatContainer, "in.cif", "out.vsf").ImportFile(), 1) << probe;
        WriteFile("back.cif", "");
        ASSERT_EQ(CVezavoder(FormatContainer, FormatCif, "out.vsf", "back.cif").ExportFile(), 1) << probe;
        const std::string back = ReadFile("back.cif");
        EXPECT_NE(back.find("_atom_type_radius_bond\nNa+1\t1.000\t"), std::string::npos) << probe << "\n" << back;
    }
}

struct FieldCase {
    const char* fixture;
    const char* field;  // its first occurrence in the fixture is probed
    const char* probed;  // what takes its place, "@" standing for the probe
    size_t width = 0;
};

// A cell constant, coordinate, occupancy or charge no structure holds is the text reader's syntax
// error, so that no file the library then writes holds a number its own readers refuse.
TEST(HostileNumbers, TextFormatsRefuseSiteAndCellNumbersNoStructureHolds)
{
    const FieldCase cases[] = {
        {"centred.ins", "9.2220", "@"},
        {"centred.ins", "0.17012", "@"},
        {"centred.ins", "10.50000", "@"},
        {"centred.cif", "5.6402(1)", "@"},
        {"centred.cif", "Na1 Na1+ 0 0 0", "Na1 Na1+ @ 0 0"},
        {"cell.mol2", "1.0000    2.0000", "@    2.0000"},
        {"cell.mol2", "   10.0000   20.0000", "   @   20.0000"},
        {"handmade.mol", "1 33 0.0 0.0 0.0", "1 33 @ 0.0 0.0"},
        {"notitle.cssr", "5.6402", "@", 6},
        {"notitle.cssr", "0.50000", "@", 7},
        {"dialogue.kpl", "7.2300", "@"},
        {"dialogue.kpl", "0.500000  0.000000", "@  0.000000"},
        {"entries.pdb", "  10.000", "@", 8},
        {"entries.crystin", "5.64000", "@", 7},
        {"entries.crystin", "0.00000-1.00000", "@-1.00000", 7},
        {"entries.crystin", "1 1.000  4a", "1 @  4a", 5},
        {"entries.crystmet", "a=3.615(1)", "a=@"},
        {"entries.crystmet", "Cu1 4a m-3m 0 0 0", "Cu1 4a m-3m @ 0 0"},
        {"entries.lpf", "S12E213 0.5431", "S12E213 @"},
        {"entries.lpf", "[Si] 8 a 1/8", "[Si] 8 a @"},
        {"entries.idf", "[CELLA]\n5.431", "[CELLA]\n@"},
        {"entries.idf", "[X]\n0.125", "[X]\n@"},
        {"faraway.xyz", "-150.25000", "@"},
    };
    TempFolder temp;
    HeadlessPrompt().Clear();
    for (const FieldCase& c : cases) {
        const std::string text = FixtureText(c.fixture);
        const size_t at = text.find(c.field);
        ASSERT_NE(at, std::string::npos) << c.fixture << ": " << c.field;
        for (const std::string& probe : Probes(Hostile)) {
            const std::string probed =
                text.substr(0, at) + Probed(c.probed, probe, c.width) + text.substr(at + std::strlen(c.field));
            WriteFile("input", probed);
            const int format = convertentry::GetFileFormat("input");
            WriteFile("out.vsf", "");
            EXPECT_EQ(CVezavoder(format, FormatContainer, "input", "out.vsf").ImportFile(), ConvertSyntaxError)
                << c.fixture << " as " << format << ": " << Probed(c.probed, probe, c.width);
        }
    }
}

// A charge in a CIF's type symbol beyond any ion's is left out of the site; the import goes on.
TEST(HostileNumbers, CifTypeSymbolChargesOutOfRangeAreLeftOut)
{
    TempFolder temp;
    for (const char* probe : {"1e30", "1e40", "99999999999999999999999999999999999999999"}) {
        WriteFile("in.cif", std::string("data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n"
                                        "_symmetry_space_group_name_H-M 'P 1'\nloop_\n_atom_site_label\n"
                                        "_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
                                        "_atom_site_fract_z\nNa1 Na") +
                                probe + "+ 0 0 0\nCl1 Cl1- 0.5 0.5 0.5\n");
        WriteFile("out.vsf", "");
        ASSERT_EQ(CVezavoder(FormatCif, FormatContainer, "in.cif", "out.vsf").ImportFile(), 1) << probe;
        WriteFile("back.cif", "");
        ASSERT_EQ(CVezavoder(FormatContainer, FormatCif, "out.vsf", "back.cif").ExportFile(), 1) << probe;
        const std::string back = ReadFile("back.cif");
        EXPECT_NE(back.find("\nNa1 Na "), std::string::npos) << probe << "\n" << back;
        EXPECT_NE(back.find("\nCl1 Cl-1 "), std::string::npos) << probe << "\n" << back;
    }
}

// A container's site or cell holding a number no structure holds is a damaged record: the export
// refuses it instead of writing what no reader takes.
TEST(HostileNumbers, ContainerRecordsRefuseWhatNoStructureHolds)
{
    TempFolder temp;
    HeadlessPrompt().Clear();
    WriteFile("in.cif",
              "data_x\n_cell_length_a 5.4321\n_cell_length_b 6\n_cell_length_c 7\n"
              "_symmetry_space_group_name_H-M 'P 1'\nloop_\n_atom_site_label\n_atom_site_type_symbol\n"
              "_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n_atom_site_occupancy\n"
              "Na1 Na1+ 0.1234 0.25 0.5 0.875\n");
    WriteFile("in.vsf", "");
    ASSERT_EQ(CVezavoder(FormatCif, FormatContainer, "in.cif", "in.vsf").ImportFile(), 1);
    const std::string container = ReadFile("in.vsf");
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const float field : {5.4321f, 0.1234f, 0.875f, 1.0f}) {
        for (const float probe : {nan, inf, -inf, 1e30f}) {
            std::string damaged = container;
            const std::string bytes(reinterpret_cast<const char*>(&field), sizeof field);
            const size_t at = damaged.find(bytes);
            ASSERT_NE(at, std::string::npos) << field;
            damaged.replace(at, sizeof probe, reinterpret_cast<const char*>(&probe), sizeof probe);
            WriteFile("damaged.vsf", damaged);
            for (const int writer : {FormatCif, FormatXyz, FormatShelx, FormatCrystin}) {
                WriteFile("out", "");
                EXPECT_EQ(CVezavoder(FormatContainer, writer, "damaged.vsf", "out").ExportFile(), RecordSyntaxError)
                    << field << " as " << probe << " to " << writer;
            }
        }
    }
}

// A cell near its limit carries fractional positions to Cartesian ones beyond any a reader takes:
// the XYZ export, which writes Cartesian positions, refuses that structure as its reading would
// and leaves the file it was to replace as it was, while a position within reach is written.
TEST(HostileNumbers, XyzExportRefusesPositionsNoReaderTakes)
{
    TempFolder temp;
    HeadlessPrompt().Clear();
    const struct {
        const char* x;
        int result;
    } cases[] = {{"0.5", 1}, {"5", ConvertSyntaxError}, {"-5", ConvertSyntaxError}};
    for (const auto& c : cases) {
        WriteFile(
            "in.cif",
            std::string("data_x\n_cell_length_a 900000\n_cell_length_b 6\n_cell_length_c 7\n_cell_angle_alpha 90\n"
                        "_cell_angle_beta 90\n_cell_angle_gamma 90\n"
                        "_symmetry_space_group_name_H-M 'P 1'\nloop_\n_atom_site_label\n"
                        "_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\nNa1 ") +
                c.x + " 0.25 0.5\n");
        WriteFile("in.vsf", "");
        ASSERT_EQ(CVezavoder(FormatCif, FormatContainer, "in.cif", "in.vsf").ImportFile(), 1) << c.x;
        WriteFile("out.xyz", "kept");
        EXPECT_EQ(CVezavoder(FormatContainer, FormatXyz, "in.vsf", "out.xyz").ExportFile(), c.result) << c.x;
        if (c.result < 0) {
            EXPECT_EQ(ReadFile("out.xyz"), "kept") << c.x;
            continue;
        }
        WriteFile("back.vsf", "");
        EXPECT_EQ(convertentry::VezavodFile(FormatXyz, FormatContainer, "out.xyz", "back.vsf"), 1) << c.x;
    }
}

// The XYZ reader refuses a position beyond the limit the export keeps, with a lattice or without:
// a site it took there would be one the export then refused, the file read but not written back.
TEST(HostileNumbers, XyzImportRefusesPositionsTheExportWouldNot)
{
    TempFolder temp;
    HeadlessPrompt().Clear();
    const struct {
        const char* comment;
        const char* y;
        int result;
    } cases[] = {
        {"plain", "999999.5", 1},
        {"plain", "1111111", ConvertSyntaxError},
        {"plain", "-1000001", ConvertSyntaxError},
        {"Lattice=\"4.0 0.0 0.0 0.0 5.0 0.0 1.0 0.0 6.0\" Properties=species:S:1:pos:R:3", "1111111",
         ConvertSyntaxError},
        {"Lattice=\"4.0 0.0 0.0 0.0 5.0 0.0 1.0 0.0 6.0\" Properties=species:S:1:pos:R:3", "2.5", 1},
    };
    for (const auto& c : cases) {
        WriteFile("in.xyz", std::string("2\n") + c.comment + "\nLa 1.0 1.25 3.0\nN 0.5 " + c.y + " 0.0\n");
        WriteFile("in.vsf", "");
        ASSERT_EQ(CVezavoder(FormatXyz, FormatContainer, "in.xyz", "in.vsf").ImportFile(), c.result) << c.y;
        if (c.result < 0)
            continue;
        WriteFile("out.xyz", "");
        EXPECT_EQ(CVezavoder(FormatContainer, FormatXyz, "in.vsf", "out.xyz").ExportFile(), 1) << c.y;
    }
}

}  // namespace
