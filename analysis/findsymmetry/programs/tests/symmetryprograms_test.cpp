// Find Symmetry with its own two programs, kplot and rgs: structures of every crystal system
// expanded to P 1 come back in their space groups; a distorted one is found by the tolerance scan;
// the programs' files as the sheet's readers take them, and how a failed run leaves its files.
#include "analysis/findsymmetry/findsymmetrysheet.h"
#include "analysis/findsymmetry/programs/tests/knownstructures.h"
#include "analysis/findsymmetry/symmetryoutput.h"

#include "model/base/conf.h"
#include "orvix/orvix.h"
#include "platform/os/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void ReadLines(const fs::path& path, CStringArray& lines)
{
    lines.RemoveAll();
    std::stringstream stream(ReadAll(path));
    for (std::string line; std::getline(stream, line);)
        lines.Add(line.c_str());
}

float Volume(const float* cell)
{
    const double r = 3.14159265358979 / 180;
    const double ca = std::cos(cell[3] * r), cb = std::cos(cell[4] * r), cg = std::cos(cell[5] * r);
    return float(cell[0] * cell[1] * cell[2] * std::sqrt(1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg));
}

class SymmetryPrograms : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::remove_all(m_top);
        fs::create_directories(m_temp);
        theConf.FindSymmetry.TempDir = m_temp.c_str();
    }
    void TearDown() override { fs::remove_all(m_top); }

    static CString ProgramFolder() { return (fs::path(KPLOT_PROGRAM).parent_path().string() + "/").c_str(); }

    // The four steps at the sheet's tolerances; the number of the first that fails, 0 when none.
    static int RunSteps(CFindSymmetrySheet& sheet)
    {
        if (sheet.RunSymmetrySearch() != 1)
            return 1;
        if (sheet.RunSpaceGroupAssignment() != 1)
            return 2;
        if (sheet.RunCellTransformation() != 1)
            return 3;
        return sheet.ReadTransformedStructure() == 1 ? 0 : 4;
    }

    // The program run on the command file in the folder, as the sheet runs it.
    static void Run(const fs::path& folder, const char* program, const std::string& commands)
    {
        std::ofstream(folder / "commands") << commands;
        ChildProcessStart start;
        start.arguments = {CString(program)};
        start.folder = folder.string().c_str();
        start.inputFile = (folder / "commands").string().c_str();
        start.errorFile = (folder / "errors").string().c_str();
        CChildProcess process;
        ASSERT_TRUE(process.Start(start)) << process.GetError().GetString();
        ASSERT_EQ(WAIT_OBJECT_0, process.Wait(INFINITE));
    }

    const fs::path m_top = fs::current_path() / "symmetryprograms";
    const fs::path m_temp = m_top / "temp";
};

TEST_F(SymmetryPrograms, AStructureExpandedToP1ComesBackInItsSpaceGroup)
{
    for (const knownstructures::KnownStructure& known : knownstructures::Table()) {
        SCOPED_TRACE(known.name);
        CStructure original, p1;
        ASSERT_TRUE(knownstructures::DefineKnown(original, known));
        ASSERT_TRUE(knownstructures::DefineInP1(p1, known));
        ASSERT_EQ(1, p1.symmetry.number);
        CFindSymmetrySheet sheet(&p1);
        sheet.m_programFolder = ProgramFolder();
        ASSERT_EQ(1, sheet.PrepareWorkFolder());
        ASSERT_EQ(0, RunSteps(sheet)) << ReadAll(fs::path(sheet.m_workFolder.GetString()) / "rgs.out");
        EXPECT_NE(-1, sheet.m_trafoPage.m_spaceGroup.Find(("(no. " + std::to_string(known.number) + ")").c_str()))
            << sheet.m_trafoPage.m_spaceGroup.GetString();

        CStructure found;
        ASSERT_TRUE(found.DefineStructure(sheet.m_newSymbol, sheet.m_newCell, sheet.m_newParms))
            << sheet.m_newSymbol.GetString();
        found.UpdateFromParameters();
        // The same group in its default setting, the same cell volume, as many sites in the
        // asymmetric unit and in the cell.
        EXPECT_EQ(OrvixCodeFromNumber(known.number), found.symmetry.code) << sheet.m_newSymbol.GetString();
        EXPECT_NEAR(Volume(known.cell), Volume(sheet.m_newCell), 0.001f * Volume(known.cell));
        EXPECT_EQ(original.parms.sites.GetSize(), found.parms.sites.GetSize());
        EXPECT_EQ(p1.atomSites.sites.GetSize(), found.atomSites.sites.GetSize());
        // Back to the cell's own axes: the new axes are whole multiples of the old ones.
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(std::round(sheet.m_trafoPage.m_trafo[i]), sheet.m_trafoPage.m_trafo[i]) << i;
    }
}

// Rutile with its atoms moved off their sites: the smallest tolerances of the scan see the
// distortion, larger ones see through it; slightly moved, it is found at the default tolerances too.
TEST_F(SymmetryPrograms, ADistortedStructureIsFoundInTheToleranceScan)
{
    const knownstructures::KnownStructure& rutile = knownstructures::Table()[3];
    ASSERT_EQ(136, rutile.number);
    for (const float shift : {0.03f, 0.1f, 0.15f}) {
        SCOPED_TRACE(shift);
        CStructure p1;
        ASSERT_TRUE(knownstructures::DefineInP1(p1, rutile, shift));
        CFindSymmetrySheet sheet(&p1);
        sheet.m_programFolder = ProgramFolder();
        ASSERT_EQ(1, sheet.PrepareWorkFolder());
        ASSERT_EQ(0, RunSteps(sheet));
        CStructure found;
        ASSERT_TRUE(found.DefineStructure(sheet.m_newSymbol, sheet.m_newCell, sheet.m_newParms));
        if (shift < 0.05f) {
            EXPECT_EQ(136, found.symmetry.number);
            EXPECT_EQ(2, found.parms.sites.GetSize());
        }

        CArray<CFindSymmetryInfo> candidates;
        ASSERT_GT(sheet.ScanTolerances(candidates), 1);
        EXPECT_LT(candidates[0].m_number, 136);
        bool rutileFound = false;
        for (INT_PTR i = 0; i < candidates.GetSize(); ++i)
            rutileFound = rutileFound || candidates[i].m_number == 136;
        EXPECT_TRUE(rutileFound);
    }
}

TEST_F(SymmetryPrograms, TheFilesAreWhatTheReadersTake)
{
    const fs::path work = m_top / "work";
    fs::create_directories(work);
    const std::string structure =
        "NDLG\nZ 5.6400 5.6400 5.6400 90.00 90.00 90.00\nSE 1\nAE 2\n"
        "ATOM A1 1 0 0 0\nATOM A1 1 0 0.5 0.5\nATOM A1 1 0.5 0 0.5\nATOM A1 1 0.5 0.5 0\n"
        "ATOM A2 1 0.5 0.5 0.5\nATOM A2 1 0.5 0 0\nATOM A2 1 0 0.5 0\nATOM A2 1 0 0 0.5\n";
    const std::string search =
        "OPEN 8 kp.out\nOPEN 7 rgs.in\nEAE * 8\nCNCL * * 1\nSSI 0.500 0.300 0.100 *\nDLG\n"
        "EAE * 6\nCLSE 8\nEND\n";
    const std::string request = "RGS,\nRTF\n,\nEND\n\n";
    struct Case {
        const char* what;
        const char* program;
        std::string commands;
        const char* output;  // the file the reader takes
        int result;  // of the reader; 0 when the file must be missing
        const char* group = "P-1 (no. 2)";  // the assignment's, when read
    };
    const std::string trafoTail = "OPEN 8 OTM.OUT\nEAE * 8\nOTM,\nEAE * 6\nCLSE 8\nPUT TRAFO.OUT\nDLG\nEND\n";
    const std::string cubic = "Z 5.0 5.0 5.0 90 90 90\nATOM A1 1 0 0 0\n";
    const Case cases[] = {
        {"the search", KPLOT_PROGRAM, structure + search, "kp.out", 1},
        {"the assignment", RGS_PROGRAM,
         "CELL 5.64 5.64 5.64 90 90 90\nTOLS 0.5\nSYMM 1 0 0 0 1 0 0 0 1 0 0 0\nSYMM -1 0 0 0 -1 0 0 0 -1 0 0 0\n" +
             request,
         "rgs.out", 1},
        // A translation two ten-thousandths off a group, within the group's tolerance but not the
        // finest the assignment tries first.
        {"operations a little off a group", RGS_PROGRAM,
         "CELL 7.23 8.06 9.34 90 104.5 90\nTOLS 0.5\nSYMM 1 0 0 0 1 0 0 0 1 0 0 0.0002\n"
         "SYMM -1 0 0 0 -1 0 0 0 1 0 0.5 0.5\n" +
             request,
         "rgs.out", 1, "P21 (no. 4)"},
        // The same in a long, skewed cell: at the only tolerance at which the operations make a
        // group, spglib cannot reduce the lattice.
        {"operations a little off a group in a cell too skewed to reduce", RGS_PROGRAM,
         "CELL 7.23 800.6 9.34 90 104.5 25\nTOLS 0.5\nSYMM 1 0 0 0 1 0 0 0 1 0 0 0.0002\n"
         "SYMM -1 0 0 0 -1 0 0 0 1 0 0.5 0.5\n" +
             request,
         "rgs.out", -5},
        {"no operations", RGS_PROGRAM, "CELL 5 5 5 90 90 90\n" + request, "rgs.out", -5},
        {"operations of no group", RGS_PROGRAM, "CELL 5 5 5 90 90 90\nSYMM 0 1 0 1 0 0 0 0 1 0.1 0 0\n" + request,
         "rgs.out", -5},
        {"no request", RGS_PROGRAM, "CELL 5 5 5 90 90 90\nSYMM 1 0 0 0 1 0 0 0 1 0 0 0\n", "rgs.out", 0},
        {"the transformation", KPLOT_PROGRAM,
         structure + "SSI 0.500 0.300 0.100 *\nRPSY * * 1.00 -1; NPZ * *\nRG 225 ( HMS: Fm-3m )\n" + trafoTail,
         "OTM.OUT", 1},
        {"a group the structure lacks", KPLOT_PROGRAM,
         structure + "SSI 0.500 0.300 0.100 *\nRPSY * * 1.00 -1; NPZ * *\nRG 221 ( HMS: Pm-3m )\n" + trafoTail,
         "OTM.OUT", 0},
        {"no group", KPLOT_PROGRAM, cubic + "RPSY * * 1.00 -1\n" + trafoTail, "OTM.OUT", 0},
        {"an unknown command", KPLOT_PROGRAM, structure + "FROB 1\n" + search, "kp.out", 0},
        {"an atom without position", KPLOT_PROGRAM, cubic + "ATOM A2 1 0.5\n" + search, "kp.out", 0},
        {"no cell", KPLOT_PROGRAM, "ATOM A1 1 0 0 0\n" + search, "kp.out", 0},
        {"no atoms", KPLOT_PROGRAM, "Z 5.0 5.0 5.0 90 90 90\n" + search, "kp.out", 0},
        {"a file outside the folder", KPLOT_PROGRAM, cubic + "OPEN 8 ../kp.out\nOPEN 7 rgs.in\nSSI 0.5 0.3 0.1 *\n",
         "rgs.in", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier run's output never passes for this run's.
        std::ofstream(work / c.output) << "left over\n";
        Run(work, c.program, c.commands);
        EXPECT_FALSE(fs::exists(m_top / "kp.out"));
        if (c.result == 0) {
            EXPECT_FALSE(fs::exists(work / c.output));
            EXPECT_NE("", ReadAll(work / "errors"));
            continue;
        }
        CStringArray lines;
        ReadLines(work / c.output, lines);
        if (std::string(c.output) == "kp.out") {
            std::vector<SymmetryElementRow> elements;
            std::vector<CentreRow> centres;
            ReadSymmetryElements(lines, elements, centres);
            // Rock salt in its cubic cell: 48 operations times the four centring translations, the
            // three translations listed apart; one centre of symmetry for each translation.
            ASSERT_EQ(size_t(192 - 3), elements.size());
            EXPECT_EQ(CString("Identity"), elements[0].type);
            EXPECT_EQ(size_t(4 + 3), centres.size());
            EXPECT_EQ(CString("T 1"), centres[4].type);
            EXPECT_EQ(CString("0.00000"), centres.back().deviation);
            CString reference;
            CStringArray candidateLines;
            ReadCandidateLines(lines, reference, candidateLines);
            EXPECT_EQ(CString("cubic, 192 operations"), reference);
            EXPECT_EQ(INT_PTR(192 + 4), candidateLines.GetSize());
            float matrix[16];
            SetIdentityMatrix(matrix);
            EXPECT_EQ(1, ReadBasisTransformation(lines, matrix));
            EXPECT_EQ(1.0f, matrix[0]);
            EXPECT_TRUE(fs::exists(work / "rgs.in"));
        } else if (std::string(c.output) == "rgs.out") {
            CString found;
            EXPECT_EQ(c.result, ReadAssignedSpaceGroup(lines, found));
            if (c.result == 1)
                EXPECT_EQ(CString(c.group), found);
        } else {
            float shift[3], elements[9], matrix[16];
            ASSERT_EQ(1, ReadCellTransformation(lines, shift, elements, matrix));
            EXPECT_EQ(1.0f, elements[0] * elements[4] * elements[8]);
            CArray<CAtomType> types;
            types.SetSize(2);
            types[0].element = 11;
            types[1].element = 17;
            CString symbol;
            float cell[6];
            CArray<CParm> sites;
            ReadLines(work / "TRAFO.OUT", lines);
            ASSERT_EQ(1, ReadTransformedStructure(lines, types, symbol, cell, sites));
            EXPECT_EQ(OrvixCodeFromNumber(225), OrvixCodeFromSymbol(symbol, 0)) << symbol.GetString();
            EXPECT_NEAR(5.64f, cell[0], 1e-4f);
            ASSERT_EQ(2, sites.GetSize());
            EXPECT_STREQ("Na1", sites[0].label);
            EXPECT_STREQ("Cl1", sites[1].label);
        }
    }
}

// Every space group's symbol as the transformed structure gives it reads back as the group's
// default setting, after the reader's upper case and moved bar.
TEST_F(SymmetryPrograms, EveryDefaultSymbolReadsBackAsItsSetting)
{
    for (int number = 1; number <= 230; ++number) {
        char record[ORVIX_RECORD_SIZE];
        const int code = OrvixCodeFromNumber(number);
        ASSERT_EQ(code, OrvixFillRecord(record, code));
        CString symbol = record + 60;
        NormaliseTransformedSymbol(symbol);
        EXPECT_EQ(code, OrvixCodeFromSymbol(symbol, 0)) << number << " " << symbol.GetString();
        EXPECT_EQ(CString(record + 44).Find(' '), -1) << number;
    }
}

}  // namespace
