// The automatic space-group search with stand-ins for the two symmetry programs, which answer with
// the prepared files of Find Symmetry's tests (rock salt found in F m -3 m, a = 5.64 Å), and a main
// frame that scores each trial structure as told.
#include "rocksaltdocument.h"

#include "analysis/findsymmetry/findsymmetryinfo.h"
#include "analysis/findsymmetry/findsymmetrysheet.h"
#include "analysis/findsymmetry/tests/standinprograms.h"
#include "editing/dialogs/autobuilddlg.h"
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

constexpr UINT ID_DETERMINE_SPACE_GROUP = 33062;
constexpr UINT ID_FIND_SYMMETRY = 33063;
constexpr UINT ID_AUTO_BUILD_SETTINGS = 33052;
constexpr UINT ID_AUTO_BUILD = 33053;
constexpr UINT ID_SOLVE_STRUCTURE = 33066;
constexpr UINT ID_START_STRUCTURE_SOLUTION = 33089;
constexpr UINT ID_STOP_STRUCTURE_SOLUTION = 33088;
constexpr UINT ID_REFINE = 33075;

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
    const Posts wizard{{WM_COMMAND, 33049}};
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
    EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{{WM_COMMAND, 33049}}), Posted());

    S().diff42.jobState = 0;
    EXPECT_EQ(CString("&Start Solution...\tF7"), Update(ID_SOLVE_STRUCTURE).text);
    EXPECT_TRUE(Update(ID_START_STRUCTURE_SOLUTION).enabled);
    EXPECT_FALSE(Update(ID_STOP_STRUCTURE_SOLUTION).enabled);
    EXPECT_TRUE(Update(ID_REFINE).enabled);
    Command(ID_REFINE);
    EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{{WM_COMMAND, 33076}}), Posted());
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
