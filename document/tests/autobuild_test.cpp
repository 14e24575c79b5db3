// The automatic build: the picture made anew from the structure's automatic-build settings.
#include "rocksaltdocument.h"

#include "model/base/conf.h"
#include "platform/ui/progress.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace documenttest;

namespace {

// Keeps the status texts the build leaves.
class CRecordingSink : public CProgressSink {
public:
    // The text is copied into a std::string, so it stays valid after the caller's CString is gone.
    // Texts pile up over the whole test, and Shown also finds those of an earlier build.
    void SetStatusMessage(const CString& text) override { texts.emplace_back(text.GetString()); }
    std::vector<std::string> texts;
};

class AutoBuildTest : public RockSaltDocumentTest {
protected:
    void SetUp() override
    {
        RockSaltDocumentTest::SetUp();
        SetCurrentProgress(&m_progress);
        // A fatal failure in the base SetUp only leaves that function, so it is checked here
        // before m_doc is used. The progress service is already set by then, and TearDown takes it
        // back in either case.
        if (HasFatalFailure())
            return;
        CStructure& s = m_doc->m_structure;
        s.ResetAutoBuildSettings();
        // A nonzero leading switches the automatic build on. AutoCell lives in the global
        // settings, not in the structure, so it is set for each test.
        s.autoBuild.leading = 1;
        theConf.Build.AutoCell = 0;
    }
    void TearDown() override
    {
        // The current progress is a global pointer to a member of this fixture; it must be cleared
        // before the fixture is destroyed.
        SetCurrentProgress(nullptr);
        RockSaltDocumentTest::TearDown();
    }
    CStructure& S() { return m_doc->m_structure; }
    bool Shown(const std::string& text) const
    {
        return std::find(m_sink.texts.begin(), m_sink.texts.end(), text) != m_sink.texts.end();
    }

    // Declared before m_progress, which holds its address, so that it is built first and destroyed
    // last.
    CRecordingSink m_sink;
    CProgressService m_progress{&m_sink};
};

TEST_F(AutoBuildTest, NothingHappensWhileTheAutoBuilderIsOff)
{
    S().autoBuild.leading = 0;
    const std::vector<BYTE> records = rocksalt::Records(S());
    EXPECT_EQ(0, m_doc->RunAutoBuild());
    EXPECT_EQ(records, rocksalt::Records(S()));
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_TRUE(m_sink.texts.empty());
}

TEST_F(AutoBuildTest, FillsTheCellRangeAndConnects)
{
    // Something is selected beforehand, so that the empty selection afterwards shows that the
    // build clears it.
    S().SelectObject(CObjectInfo(ObjectAtom, 5), 1);
    const int bonds = m_doc->RunAutoBuild();
    // 14 sodium and 13 chlorine atoms of the filled cell, each pair 2.82 Å apart bonded.
    EXPECT_EQ(27, S().atoms.CountVisibleAtoms());
    // The 27 atoms form a 3 x 3 x 3 grid. Each axis has 2 x 9 = 18 neighbouring pairs, and three
    // axes give 54 bonds.
    EXPECT_EQ(54, bonds);
    EXPECT_TRUE(S().selection.IsEmpty());
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_TRUE(Shown("Success. 27 atoms created."));
    EXPECT_TRUE(Shown("Success. 54 bonds created."));

    S().autoBuild.connect = 0;
    // Without the connecting step the result is the number of atoms, 27, instead of the number of
    // bonds.
    EXPECT_EQ(27, m_doc->RunAutoBuild());
    EXPECT_EQ(27, S().atoms.CountVisibleAtoms());
}

TEST_F(AutoBuildTest, AddAllWithCellEdgesGivesTheUnitCellsEdges)
{
    S().autoBuild.addAll = 1;
    S().autoBuild.connect = 0;
    m_doc->RunAutoBuild();
    EXPECT_EQ(0, S().bonds.CountCellEdges());
    EXPECT_TRUE(Shown("Adding all atoms from parameter list..."));
    theConf.Build.AutoCell = 1;
    m_doc->RunAutoBuild();
    EXPECT_EQ(12, S().bonds.CountCellEdges());
}

TEST_F(AutoBuildTest, SpheresOnlyAroundCentralElementsThatHaveTypes)
{
    S().autoBuild.spheres = 1;
    S().autoBuild.polyhedra = 1;
    S().autoBuild.block[0] = 26;  // no iron in rock salt
    // With no central atom found, spheres and polyhedra add nothing and the result stays at the 54
    // bonds.
    const int withoutCentral = m_doc->RunAutoBuild();
    EXPECT_EQ(54, withoutCentral);
    EXPECT_EQ(0, int(S().polyhedra.polyhedra.GetSize()));

    // The unmatched 26 stays in the first entry, so this also shows that it does not keep the
    // sodium in the second from being used.
    S().autoBuild.block[1] = 11;
    m_doc->RunAutoBuild();
    EXPECT_GT(S().atoms.CountVisibleAtoms(), 27);
    EXPECT_GT(int(S().polyhedra.polyhedra.GetSize()), 0);
    EXPECT_TRUE(Shown("Success. " + std::to_string(S().polyhedra.polyhedra.GetSize()) + " polyhedra created."));
}

TEST_F(AutoBuildTest, TheMoleculeStepAddsItsAtomsToTheCount)
{
    S().autoBuild.molecules = 1;
    const int count = m_doc->RunAutoBuild();
    ASSERT_FALSE(m_sink.texts.empty());
    int molecules = -1;
    int atoms = -1;
    const std::string& last = m_sink.texts.back();
    // The text after the first ". " is parsed; a tail of "1 molecules, 12 atoms" would give 1 and
    // 12. Both numbers must be read, hence the 2.
    ASSERT_EQ(2, std::sscanf(last.substr(last.find(". ") + 2).c_str(), "%d molecules, %d atoms", &molecules, &atoms))
        << last;
    EXPECT_GT(atoms, 0);
    EXPECT_EQ(54 + atoms, count);
}

TEST_F(AutoBuildTest, AOneTimeOrientationRequestIsCleared)
{
    // A request of -1 holds for one build and becomes 0, while 1 stays. Both replace the turned
    // orientation.
    for (int request : {-1, 1}) {
        S().defaultOrientationRequest = request;
        const float angles[3] = {20.0f, 30.0f, 0.0f};
        S().RotateAndUpdate(7, angles);
        // The 16 values are copied because the build overwrites them in place.
        const std::vector<float> turned(S().displayData.orientation, S().displayData.orientation + 16);
        m_doc->RunAutoBuild();
        EXPECT_NE(turned, std::vector<float>(S().displayData.orientation, S().displayData.orientation + 16));
        EXPECT_EQ(request < 0 ? 0 : 1, S().defaultOrientationRequest);
    }
}

}  // namespace
