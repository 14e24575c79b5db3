// The Refine command's job folder for structures of every kind a user can hold: the known salt
// structure with the pattern calculated from it, as atoms and with a molecule, each refined by the
// engine built here from its own positions; and the structures the engine cannot be given, each
// refused with its reason before anything is written.
#include "jobs/files/jobresults.h"
#include "jobs/files/jobscript.h"
#include "jobs/files/jobscriptreader.h"
#include "jobs/files/refinementjob.h"
#include "jobs/files/tests/jobfixture.h"
#include "model/filehelpers.h"

#include "platform/os/process.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

using namespace jobtest;

namespace {

const std::string Example = std::string(PELORIN_SOURCE_DIR) + "/examples/salt/";

// The known salt structure (Sn, K, Cl and two O in P 1 21/c 1) with the peaks the engine
// calculated from it, not yet listed for the engine (a refinement assigns them first).
void DefineKnownSalt(CStructure& s)
{
    CStringArray configuration, data, spaceGroup, none, script;
    ReadTextFileLines(configuration, (Example + "salt.cfg").c_str());
    ReadTextFileLines(data, (Example + "salt.dif").c_str());
    ReadTextFileLines(spaceGroup, (Example + "p21c.sdt").c_str());
    Fill(script, {"loadcfg(salt.cfg)", "loadpdiffexp(salt.dif)", "set(optspeed,10)"});
    ASSERT_EQ(ReadJobScript(s, script, configuration, data, none, spaceGroup, Example.c_str()), 0);
    ASSERT_EQ(s.parms.sites.GetSize(), 5);
    ASSERT_GT(s.powder.observedPeaks.GetSize(), 40);
    s.diff42.writeStep = 100;
}

// The chlorine and the first oxygen become one molecule, placed where the two atoms stand.
void MakeMolecule(CStructure& s)
{
    const CParm chlorine = s.parms.sites[2];
    const CParm oxygen = s.parms.sites[3];
    float cl[3], o[3];
    s.cell.VezavodCoordinates(chlorine.xyz, cl, 1);
    s.cell.VezavodCoordinates(oxygen.xyz, o, 1);
    CDiff42Rigid body =
        Body("ClO", 1, {RigidAtom(17, 0, 0, 0), RigidAtom(8, o[0] - cl[0], o[1] - cl[1], o[2] - cl[2])});
    body.anchorAtom = 0;
    std::copy_n(chlorine.xyz, 3, body.position);
    s.diff42.rigidBodies.Add(body);
    s.parms.sites.RemoveAt(2, 2);
    ASSERT_EQ(AddRigidBodyParms(s), 2);
}

double WrappedDistance(float a, float b)
{
    const double d = std::fabs(double(a) - double(b));
    const double r = d - std::floor(d);
    return std::min(r, 1.0 - r);
}

// Each atom of the run's end configuration stands near a site of the same element that the
// structure had when the run started: the engine refined the structure's own positions.
void ExpectNearStart(const CStructure& start, const CStringArray& end)
{
    CStructure result;
    ASSERT_EQ(ReadJobResults(result, ResultsFull, end, CStringArray(), CStringArray(), ""), 0);
    ASSERT_EQ(result.parms.sites.GetSize(), start.parms.sites.GetSize());
    for (INT_PTR i = 0; i < result.parms.sites.GetSize(); ++i) {
        const CParm& refined = result.parms.sites[i];
        double nearest = 1;
        for (INT_PTR k = 0; k < start.parms.sites.GetSize(); ++k) {
            const CParm& own = start.parms.sites[k];
            if (own.element != refined.element)
                continue;
            double d = 0;
            for (int c = 0; c < 3; ++c)
                d = std::max(d, WrappedDistance(own.xyz[c], refined.xyz[c]));
            nearest = std::min(nearest, d);
        }
        EXPECT_LT(nearest, 0.02) << "atom " << i << " of element " << int(refined.element) << " at " << refined.xyz[0]
                                 << ", " << refined.xyz[1] << ", " << refined.xyz[2];
    }
}

struct RefinementCase {
    const char* name;
    std::function<void(CStructure&)> change;
    const char* refusal;  // a part of the reason; null for a structure that is refined
};

}  // namespace

TEST(RefinementJobTest, EveryKindOfStructureRefinesFromItsOwnPositionsOrIsRefused)
{
    const RefinementCase cases[] = {
        {"atoms", [](CStructure&) {}, nullptr},
        {"molecule", MakeMolecule, nullptr},
        {"mixed site", [](CStructure& s) { AddMixedSite(s, 1); }, "share one position"},
        {"group no code names", [](CStructure& s) { s.symmetry.code = 0; }, "given by its operators only"},
        {"no data", [](CStructure& s) { s.powder.observedPeaks.RemoveAll(); }, "no diffraction data"},
        {"no cell", [](CStructure& s) { s.cell.SetParameters(0, 0, 0, 90, 90, 90); }, "no cell"},
        {"site without position", [](CStructure& s) { s.parms.sites[4].xyz[1] = -999; }, "has no position"},
        {"site off the group's positions", [](CStructure& s) { s.parms.sites[0].wyckoffLetter = '?'; },
         "no Wyckoff position"},
        {"molecule without position",
         [](CStructure& s) {
             MakeMolecule(s);
             s.diff42.rigidBodies[0].anchorAtom = -1;
         },
         "The molecule ClO has no position"},
    };
    int number = 0;
    for (const RefinementCase& c : cases) {
        SCOPED_TRACE(c.name);
        CStructure s;
        DefineKnownSalt(s);
        c.change(s);
        const std::string folder = std::filesystem::absolute("refinejob" + std::to_string(++number)).string() + "/";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);

        RefinementChoices choices;
        choices.writeStep = 100;
        CString refusal;
        JobFileFailure failure;
        const int written = WriteRefinementJob(s, choices, folder.c_str(), "refine", refusal, failure);
        if (c.refusal) {
            EXPECT_EQ(written, RefinementRefused);
            EXPECT_NE(refusal.Find(c.refusal), -1) << refusal.GetString();
            EXPECT_TRUE(std::filesystem::is_empty(folder));
            continue;
        }
        if (written != RefinementWritten) {
            ADD_FAILURE() << "not written: " << refusal.GetString() << failure.path.GetString();
            continue;
        }
        EXPECT_TRUE(refusal.IsEmpty());

        CChildProcess engine;
        ChildProcessStart start;
        start.arguments = {SOLVCORE_PROGRAM, "refine.inp"};
        start.folder = folder.c_str();
        start.outputFile = (folder + "engine.out").c_str();
        ASSERT_TRUE(engine.Start(start)) << engine.GetError().GetString();
        ASSERT_EQ(engine.Wait(300000), WAIT_OBJECT_0);
        CStringArray end, errors;
        ReadTextFileLines(end, (folder + "endrefine.cfg").c_str());
        ReadTextFileLines(errors, (folder + "refine.err").c_str());
        if (end.GetSize() <= 3) {
            ADD_FAILURE() << (errors.GetSize() ? errors[0].GetString() : "no end configuration");
            continue;
        }
        ExpectNearStart(s, end);
    }
}
