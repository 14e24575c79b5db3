// The automatic space-group search with stand-ins for the two symmetry programs, which answer with
// the prepared files of Find Symmetry's tests (rock salt found in F m -3 m, a = 5.64 Å), and a main
// frame that scores each trial structure as told.
#include "rocksaltdocument.h"

#include "analysis/findsymmetry/findsymmetryinfo.h"
#include "analysis/findsymmetry/findsymmetrysheet.h"
#include "analysis/findsymmetry/tests/standinprograms.h"
#include "editing/dialogs/autobuilddlg.h"
#include "resources/resourceids.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/userinput.h"
#include "platform/core/tests/testdata.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace documenttest;

namespace {

namespace fs = std::filesystem;

class FindSpaceGroupTest : public RockSaltDocumentTest {
protected:
    void SetUp() override
    {
        RockSaltDocumentTest::SetUp();
        m_doc->m_symmetryProgramFolder = (m_programs.string() + "/").c_str();
        fs::create_directories(m_programs);
        fs::create_directories(m_temp.Path() / "symmetry");
        theConf.FindSymmetry.TempDir = (m_temp.Path() / "symmetry").c_str();
        findsymmetrytest::WriteStandInPrograms(m_programs,
                                               TestData("../../../analysis/findsymmetry/tests/data").string());
        // Every trial scores an R-factor of 12.5 unless told otherwise.
        m_frame->m_answer = [this](const Received& r) -> LRESULT {
            if (r.message != WM_CALCCANDIDATERFACTOR)
                return 0;
            reinterpret_cast<CStructure*>(r.wParam)->diff42.rFactor = 12.5f;
            return m_scored;
        };
    }
    BOOL Find() { return m_doc->FindSpaceGroup(); }
    std::string Status() const { return m_frame->MessageText().GetString(); }

    const fs::path m_programs = m_temp.Path() / "programs";
    LRESULT m_scored = 1;
};

TEST_F(FindSpaceGroupTest, RockSaltInP1IsTransformedToFm3m)
{
    CStructure& s = m_doc->m_structure;
    ASSERT_TRUE(rocksalt::DefineInP1(s, 5.64f));
    ASSERT_EQ(1, s.symmetry.number);
    EXPECT_EQ("aP8", s.biblio.pearsonCode);

    ASSERT_TRUE(Find()) << Status();
    EXPECT_EQ(225, s.symmetry.number);
    EXPECT_EQ(2, s.parms.sites.GetSize());
    EXPECT_FLOAT_EQ(5.64f, s.cell.a);
    // The crystal data describe the new group.
    EXPECT_EQ("cF8", s.biblio.pearsonCode);
    EXPECT_EQ("ba", s.biblio.wyckoffSequence);
    EXPECT_EQ("Finding space group. Structure has been transformed successfully to F 4/m -3 2/m (no. 225).", Status());
    EXPECT_TRUE(m_doc->IsModified());

    const std::vector<Received> scored = ReceivedOf(WM_CALCCANDIDATERFACTOR);
    ASSERT_FALSE(scored.empty());
    EXPECT_EQ(reinterpret_cast<LPARAM>(m_doc), scored.front().lParam);
    const std::vector<Received> cost = ReceivedOf(WM_CALCCOSTFUNCTION);
    ASSERT_EQ(1u, cost.size());
    EXPECT_EQ(2u, cost.front().wParam);
    const std::vector<LPARAM> hints(m_view.hints.end() - 2, m_view.hints.end());
    EXPECT_EQ((std::vector<LPARAM>{0, 0x40000}), hints);
}

// Each structure the programs' answer does not improve on stays as it is, with the status saying so;
// the lower group, the same group and cell, and a density 6 % off never reach the engine.
TEST_F(FindSpaceGroupTest, StructuresTheAnswerDoesNotImproveOnStayAsTheyAre)
{
    enum Start { SameGroupAndCell, HigherGroup, DensityOff, NotScored };
    for (const auto& [start, asked] : {std::tuple{SameGroupAndCell, false}, std::tuple{HigherGroup, false},
                                       std::tuple{DensityOff, false}, std::tuple{NotScored, true}}) {
        SCOPED_TRACE(start);
        CStructure& s = m_doc->m_structure;
        m_frame->m_received.clear();
        m_doc->SetModifiedFlag(FALSE);
        m_scored = start == NotScored ? 0 : 1;
        CArray<CParm> sites;
        RockSaltSites(sites);
        if (start == SameGroupAndCell)
            ASSERT_TRUE(s.DefineStructure("F m -3 m", RockSaltCell, sites));
        else if (start == HigherGroup)
            ASSERT_TRUE(s.DefineStructure("I m -3 m", RockSaltCell, sites));
        else
            ASSERT_TRUE(rocksalt::DefineInP1(s, start == DensityOff ? 5.75f : 5.64f));
        const int number = s.symmetry.number;
        const INT_PTR siteCount = s.parms.sites.GetSize();

        EXPECT_FALSE(Find());
        EXPECT_EQ(number, s.symmetry.number);
        EXPECT_EQ(siteCount, s.parms.sites.GetSize());
        EXPECT_EQ("No (other) space group found. Structure has not been transformed.", Status());
        EXPECT_EQ(asked, !ReceivedOf(WM_CALCCANDIDATERFACTOR).empty());
        EXPECT_TRUE(ReceivedOf(WM_CALCCOSTFUNCTION).empty());
        EXPECT_FALSE(m_doc->IsModified());
    }
}

// The programs answer with a group of the structure's number in its default setting, in the cell
// and with the atoms given (two general sites, sodium then chlorine).
struct SettingCase {
    const char* name;
    const char* symbol;  // the structure's setting
    float cell[6];
    int sites;  // general sites of each element in the structure (one in the answer)
    const char* found;  // the programs' answer
    const char* foundSymbol;
    float foundCell[6];
    bool transformed;
};

class FindSpaceGroupSettingTest : public FindSpaceGroupTest {
protected:
    // The programs of the fixture, answering the group and structure of the case instead.
    void AnswerWith(const SettingCase& c)
    {
        const fs::path data = m_temp.Path() / "answer";
        fs::create_directories(data);
        const fs::path prepared = TestData("../../../analysis/findsymmetry/tests/data");
        for (const char* name : {"kp.out", "rgs.in"})
            fs::copy_file(prepared / name, data / name, fs::copy_options::overwrite_existing);
        std::ofstream(data / "otm.out") << " OTM transformation\n TZUR 0.0 0.0 0.0\n TZ 1 0 0 0 1 0 0 0 1\n";
        std::ofstream(data / "rgs.out") << " RGS space group assignment\nRPSY 0.50 -1\n NORM 1\nRG " << c.found
                                        << "\n END\n";
        std::ofstream trafo(data / "trafo.out");
        trafo << " TRAFO transformed structure\n Z";
        for (const float v : c.foundCell)
            trafo << ' ' << v;
        trafo << "\n HMS '" << c.foundSymbol << "'\n ATOM (1) 'A1' '0' 0.0 0.0 0.0\n"
              << " ATOM (2) 'A2' '0' 0.5 0.5 0.5\n ATOM (3) 'A1' '1' 0.1200 0.2100 0.3300\n"
              << " ATOM (4) 'A2' '1' 0.3800 0.1400 0.1700\n END\n";
        trafo.close();
        findsymmetrytest::WriteStandInPrograms(m_programs, data.string());
    }
    // The structure of the case: sodium and chlorine on general sites.
    static bool Define(CStructure& s, const SettingCase& c)
    {
        CArray<CParm> sites;
        for (int k = 0; k < 2 * c.sites; ++k) {
            CParm site;
            const bool sodium = k < c.sites;
            site.element = BYTE(sodium ? 11 : 17);
            site.charge = sodium ? 1.0f : -1.0f;
            std::snprintf(site.label, sizeof site.label, "%s%d", sodium ? "Na" : "Cl", (k % c.sites + 1) % 10);
            const float xyz[3] = {0.06f + 0.23f * float(k), 0.11f + 0.07f * float(k), 0.17f + 0.13f * float(k)};
            std::copy_n(xyz, 3, site.xyz);
            sites.Add(site);
        }
        return s.DefineStructure(c.symbol, c.cell, sites);
    }
};

// A structure set up in a setting of its group other than the default one keeps its setting (group
// symbol, axes, coordinates) when the search finds that group again in the default setting; a
// group of the same number in a smaller cell is a real finding and is taken.
TEST_F(FindSpaceGroupSettingTest, TheSameGroupFoundInAnotherSettingLeavesTheStructureAsItIs)
{
    const SettingCase cases[] = {
        {"P 21/n as P 21/c",
         "P 1 21/n 1",
         {7.1f, 9.4f, 11.7f, 90.0f, 97.4f, 90.0f},
         1,
         "14 ( HMS: P21/c )",
         "p 1 21/c 1",
         {7.1f, 9.4f, 12.4f, 90.0f, 110.66f, 90.0f},
         false},
        {"Pbnm as Pnma",
         "P b n m",
         {5.53f, 5.57f, 7.81f, 90.0f, 90.0f, 90.0f},
         1,
         "62 ( HMS: Pnma )",
         "p n m a",
         {5.57f, 7.81f, 5.53f, 90.0f, 90.0f, 90.0f},
         false},
        {"P 21/n in half the cell",
         "P 1 21/n 1",
         {14.2f, 9.4f, 11.7f, 90.0f, 97.4f, 90.0f},
         2,
         "14 ( HMS: P21/c )",
         "p 1 21/c 1",
         {7.1f, 9.4f, 12.4f, 90.0f, 110.66f, 90.0f},
         true},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.name);
        CStructure& s = m_doc->m_structure;
        AnswerWith(c);
        ASSERT_TRUE(Define(s, c));
        const int code = s.symmetry.code;
        const float a = s.cell.a;
        const float x = s.parms.sites[1].xyz[0];
        m_doc->SetModifiedFlag(FALSE);

        EXPECT_EQ(c.transformed, Find() != FALSE) << Status();
        EXPECT_EQ(c.transformed, s.symmetry.code != code);
        EXPECT_EQ(c.transformed, s.cell.a != a);
        EXPECT_EQ(c.transformed ? 2 : 2 * c.sites, s.parms.sites.GetSize());
        if (!c.transformed) {
            EXPECT_FLOAT_EQ(x, s.parms.sites[1].xyz[0]);
            EXPECT_EQ("No (other) space group found. Structure has not been transformed.", Status());
            EXPECT_FALSE(m_doc->IsModified());
        }
    }
}

TEST(HighestGroupCandidate, TheHighestNumberWinsAndTheFirstOfEqualOnes)
{
    for (const auto& [numbers, expected] : {std::tuple{std::vector<int>{}, -1},
                                            {std::vector<int>{14, 62}, 1},
                                            {std::vector<int>{62, 14, 62}, 0},
                                            {std::vector<int>{2}, 0}}) {
        CArray<CFindSymmetryInfo> candidates;
        for (const int number : numbers) {
            CFindSymmetryInfo candidate;
            candidate.m_number = number;
            candidates.Add(candidate);
        }
        EXPECT_EQ(expected, HighestGroupCandidate(candidates)) << numbers.size();
    }
}

}  // namespace

namespace {

class SolutionCommandTest : public FindSpaceGroupTest {
protected:
    void SetUp() override
    {
        FindSpaceGroupTest::SetUp();
        resources::InstallBuildingTables();
        HeadlessDialogs().Clear();
    }
    void TearDown() override
    {
        HeadlessDialogs().Clear();
        FindSpaceGroupTest::TearDown();
    }
    void Command(UINT id) { m_doc->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    RecordedCmdUI Update(UINT id)
    {
        RecordedCmdUI ui;
        ui.m_nID = id;
        EXPECT_TRUE(ui.DoUpdate(m_doc, FALSE)) << id;
        return ui;
    }
    CStructure& S() { return m_doc->m_structure; }
    // The messages posted since, as message and first parameter.
    static std::vector<std::pair<UINT, WPARAM>> Posted()
    {
        std::vector<std::pair<UINT, WPARAM>> posted;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            posted.emplace_back(msg.message, msg.wParam);
        return posted;
    }
};

// Start Solution asks to resume a stopped run: Yes resumes the document's own run, No starts anew
// through the wizard, Cancel does nothing; without a cell nothing happens.
TEST_F(SolutionCommandTest, StartSolutionResumesOrStartsAnew)
{
    using Posts = std::vector<std::pair<UINT, WPARAM>>;
    const Posts wizard{{WM_COMMAND, ID_SOLVE_WITH_WIZARD}};
    const Posts resume{{WM_RESUMEJOB, WPARAM(-1)}};
    for (const auto& [state, valid, answer, asked, expected] :
         {std::tuple{0, 1, 0, false, wizard}, std::tuple{2, 1, int(IDYES), true, resume},
          std::tuple{6, 1, int(IDNO), true, wizard}, std::tuple{2, 1, int(IDCANCEL), true, Posts{}},
          std::tuple{0, 0, 0, false, Posts{}}}) {
        SCOPED_TRACE(state * 10 + answer);
        HeadlessPrompt().Clear();
        Posted();
        S().diff42.jobState = SHORT(state);
        S().cellValid = valid;
        if (answer)
            HeadlessPrompt().Answer({answer});
        Command(ID_SOLVE_STRUCTURE);
        EXPECT_EQ(asked ? 1u : 0u, HeadlessPrompt().Messages().size());
        EXPECT_EQ(expected, Posted());
    }
}

// While this structure's solution runs the menu entry reads Stop Solution, Start Structure
// Solution is disabled and Stop shows the running row; Refine is disabled while a solution runs.
TEST_F(SolutionCommandTest, TheSolutionCommandsFollowTheJobState)
{
    S().diff42.jobState = 1;
    RecordedCmdUI solve = Update(ID_SOLVE_STRUCTURE);
    EXPECT_TRUE(solve.enabled);
    EXPECT_EQ(CString("&Stop Solution\tShift+Ctrl+F7"), solve.text);
    EXPECT_FALSE(Update(ID_START_STRUCTURE_SOLUTION).enabled);
    EXPECT_TRUE(Update(ID_STOP_STRUCTURE_SOLUTION).enabled);
    EXPECT_FALSE(Update(ID_REFINE).enabled);
    Posted();
    Command(ID_START_STRUCTURE_SOLUTION);
    EXPECT_TRUE(Posted().empty());
    Command(ID_STOP_STRUCTURE_SOLUTION);
    EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{{WM_COMMAND, ID_SOLVE_WITH_WIZARD}}), Posted());

    S().diff42.jobState = 0;
    EXPECT_EQ(CString("&Start Solution...\tF7"), Update(ID_SOLVE_STRUCTURE).text);
    EXPECT_TRUE(Update(ID_START_STRUCTURE_SOLUTION).enabled);
    EXPECT_FALSE(Update(ID_STOP_STRUCTURE_SOLUTION).enabled);
    EXPECT_TRUE(Update(ID_REFINE).enabled);
    Command(ID_REFINE);
    EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{{WM_COMMAND, ID_REFINE_STRUCTURE}}), Posted());
}

// The command takes its undo step before the search, so Undo brings the structure in P 1 back; a
// running calculation only shows its message; without a cell the button is disabled.
TEST_F(SolutionCommandTest, DetermineSpaceGroupIsOneUndoStepAndWaitsForTheCalculation)
{
    ASSERT_TRUE(rocksalt::DefineInP1(S(), 5.64f));
    EXPECT_TRUE(Update(ID_DETERMINE_SPACE_GROUP).enabled);
    S().diff42.jobState = 1;
    Command(ID_DETERMINE_SPACE_GROUP);
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_EQ(0, m_doc->GetUndoCount());
    EXPECT_EQ(1, S().symmetry.number);

    S().diff42.jobState = 0;
    m_doc->SetModifiedFlag(FALSE);
    Command(ID_DETERMINE_SPACE_GROUP);
    EXPECT_EQ(225, S().symmetry.number);
    EXPECT_EQ(177, m_doc->LastUndoCode());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(1, S().symmetry.number);
    EXPECT_EQ(8, S().parms.sites.GetSize());

    S().cellValid = 0;
    EXPECT_FALSE(Update(ID_DETERMINE_SPACE_GROUP).enabled);
}

// The switch builds the picture when it goes on and takes no undo step; the settings' OK takes
// one, keeps the choices for the next structures and builds by them.
TEST_F(SolutionCommandTest, AutoBuildSwitchAndSettings)
{
    S().DestroyPicture();
    S().PurgeMarkedObjects();
    S().autoBuild.leading = 0;
    S().autoBuild.addAll = 1;
    EXPECT_EQ(0, Update(ID_AUTO_BUILD).checked);
    Command(ID_AUTO_BUILD);
    EXPECT_EQ(1, Update(ID_AUTO_BUILD).checked);
    EXPECT_GT(S().atoms.atoms.GetSize(), 4);
    Command(ID_AUTO_BUILD);
    EXPECT_EQ(0, S().autoBuild.leading);
    EXPECT_EQ(0, m_doc->GetUndoCount());

    S().autoBuild.leading = 1;
    HeadlessDialogs().Add(IDD_AUTO_BUILD, [](CDialog& d) { ClickButton(d, IDCANCEL); });
    Command(ID_AUTO_BUILD_SETTINGS);
    EXPECT_EQ(0, m_doc->GetUndoCount());

    // Filling the cell range instead of adding the sites' atoms is chosen in the dialog.
    const float range[6] = {-0.01f, -0.01f, -0.01f, 1.01f, 1.01f, 1.01f};
    std::copy(range, range + 6, S().autoBuild.cellRange);
    HeadlessDialogs().Add(IDD_AUTO_BUILD, [](CDialog& d) {
        ClickButton(d, IDC_AUTO_FILL);
        ClickButton(d, IDOK);
    });
    const INT_PTR sitesOnly = S().atoms.atoms.GetSize();
    Command(ID_AUTO_BUILD_SETTINGS);
    EXPECT_EQ(79, m_doc->LastUndoCode());
    EXPECT_EQ(1, S().autoBuild.fill);
    EXPECT_EQ(0, S().autoBuild.addAll);
    EXPECT_EQ(1, theConf.AutoBuild.Fill);
    EXPECT_EQ(0, theConf.AutoBuild.AddAll);
    EXPECT_EQ(sitesOnly - 2 + 27, S().atoms.atoms.GetSize());
}

// Find Symmetry runs its wizard on the structure with the stored tolerances: Finish replaces the
// structure as one undo step and points out a cell content that changed; Cancel changes nothing;
// a running calculation only shows its message.
class FindSymmetryCommandTest : public SolutionCommandTest {
protected:
    void SetUp() override
    {
        SolutionCommandTest::SetUp();
        std::vector<StringResource> strings(resources::DocumentStrings().begin(), resources::DocumentStrings().end());
        for (const auto area : {resources::FindSymmetryStrings(), resources::DocumentWindowStrings()})
            strings.insert(strings.end(), area.begin(), area.end());
        InstallStringTable(strings);
        resources::InstallFindSymmetryTables();
        theConf.FindSymmetry.TolG = 0.15f;
    }
    // Runs the command, the wizard ended by the button; returns the tolerance it started with.
    float RunWizard(int button)
    {
        float started = 0;
        HeadlessDialogs().Add([&, button](CDialog& sheet) {
            started = dynamic_cast<CFindSymmetrySheet&>(sheet).TolG();
            ClickButton(sheet, button);
        });
        Command(ID_FIND_SYMMETRY);
        return started;
    }
};

TEST_F(FindSymmetryCommandTest, FinishReplacesTheStructureAsOneStep)
{
    ASSERT_TRUE(rocksalt::DefineInP1(S(), 5.64f));
    EXPECT_TRUE(Update(ID_FIND_SYMMETRY).enabled);
    m_doc->SetModifiedFlag(FALSE);
    m_view.hints.clear();

    EXPECT_EQ(0.15f, RunWizard(IDCANCEL));
    EXPECT_EQ(1, S().symmetry.number);
    EXPECT_EQ(0, m_doc->GetUndoCount());
    EXPECT_FALSE(m_doc->IsModified());

    EXPECT_EQ(0.15f, RunWizard(ID_WIZFINISH));
    EXPECT_EQ(225, S().symmetry.number);
    EXPECT_EQ(2, S().parms.sites.GetSize());
    EXPECT_EQ(177, m_doc->LastUndoCode());
    EXPECT_EQ(1, m_doc->GetUndoCount());
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(0.15f, theConf.FindSymmetry.TolG);
    EXPECT_TRUE(HeadlessPrompt().Messages().empty()) << "the same cell content";
    EXPECT_EQ((std::vector<LPARAM>{0, 0x40000}), m_view.hints);
    const std::vector<Received> cost = ReceivedOf(WM_CALCCOSTFUNCTION);
    ASSERT_EQ(1u, cost.size());
    EXPECT_EQ(2u, cost.front().wParam);

    Command(ID_EDIT_UNDO);
    EXPECT_EQ(1, S().symmetry.number);
    EXPECT_EQ(8, S().parms.sites.GetSize());
}

TEST_F(FindSymmetryCommandTest, AChangedCellContentIsPointedOutAndARunningCalculationWaits)
{
    ASSERT_TRUE(rocksalt::DefineInP1(S(), 5.64f));
    S().diff42.jobState = 1;
    Command(ID_FIND_SYMMETRY);
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_EQ(0, HeadlessPrompt().Messages()[0].text.Find("Please note:\nStructural parameters"));
    EXPECT_TRUE(HeadlessDialogs().Runs().empty());
    EXPECT_EQ(0, m_doc->GetUndoCount());

    // Half a chlorine less in the cell before; the programs find the whole rock salt.
    S().diff42.jobState = 0;
    HeadlessPrompt().Clear();
    S().parms.sites[7].occupancy = 0.5f;
    CString before;
    S().GetFormulaSum(before);
    RunWizard(ID_WIZFINISH);
    EXPECT_EQ(225, S().symmetry.number);
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    const CScriptedPrompt::Message& note = HeadlessPrompt().Messages()[0];
    EXPECT_EQ(UINT(MB_ICONINFORMATION), note.type & MB_ICONMASK);
    CString after;
    S().GetFormulaSum(after);
    EXPECT_EQ(0, note.text.Find("Warning!\nUnit cell contents of compound after transformation (" + after +
                                ") deviate from unit cell contents before (" + before + ").\nThis may be caused"))
        << note.text;
}

}  // namespace
