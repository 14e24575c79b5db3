/*
 * Feeds job scripts, given as arrays of lines, to ReadJobScript and checks both the returned error
 * bits and the state left in the structure. The configuration, potential and space group texts are
 * handed over as arrays too, while molecule files are read from a folder on disk. A bad line ends
 * the reading, but what the lines before it set remains, and the closing steps that fill in
 * defaults still run. Several tests read more than once into the same structure, so later checks
 * can rest on values from an earlier read.
 */
#include "jobs/files/jobscriptreader.h"
#include "jobs/files/tests/jobfixture.h"

using namespace jobtest;

namespace {

// The texts a script can refer to. An array left empty stands for a file without lines, which is
// an error for the configuration and the potential but not for the space group.
struct ScriptFiles {
    CStringArray script, cfg, data, potential, spaceGroup;
};

// The result is 0 or an error value; folder is where the molecule files named in the script are
// looked for.
int Read(CStructure& s, ScriptFiles& f, const char* folder = "")
{
    return ReadJobScript(s, f.script, f.cfg, f.data, f.potential, f.spaceGroup, folder);
}

}  // namespace

TEST(ReadJobScriptTest, StopsAtTheFirstBadLineAndStillFinishes)
{
    CStructure s;
    ScriptFiles f;
    // A speed of 11 is refused and the old value 10 stays. The third line is no longer read, so
    // the temperature factor remains unset at -999.
    Fill(f.script, {"set(cell,5,6,7,90,90,90)", "  set(optspeed,11) # too fast", "set(tempfact,2)"});
    // The closing steps turn this narrow range into 10 to 11 in the powder data, and the code of 0
    // below into 100, which is P 1.
    s.diff42.twoThetaMin = 10, s.diff42.twoThetaMax = 10.5f;
    s.symmetry.code = 0;
    EXPECT_EQ(Read(s, f), ScriptError);
    EXPECT_FLOAT_EQ(s.cell.c, 7.0f);
    EXPECT_EQ(s.diff42.optSpeed, 10);
    EXPECT_EQ(s.diff42.tempFactor, -999.0f);
    EXPECT_EQ(s.powder.twoThetaMin, 10.0f);
    EXPECT_EQ(s.powder.twoThetaMax, 11.0f);
    EXPECT_EQ(s.symmetry.code, 100);
    EXPECT_FLOAT_EQ(s.powder.lambda1, 1.540598f);
    EXPECT_EQ(s.diff42.extraParams, nullptr);
}

TEST(ReadJobScriptTest, SetLinesByNameRangeAndArgumentCount)
{
    struct Case {
        const char* line;
        int bits;
    };
    // An unknown name is passed over without an error, while a known one is held to its range and
    // to its number of values: cell needs six and dumscatter nine. Some names, such as pdfquality
    // and writestep, may stand without a value.
    const Case cases[] = {
        {"set(pdfquality)", 0},
        {"set(optspeed)", ScriptError},
        {"set(potquality,3,4)", 0},
        {"set(writestep)", 0},
        {"set(cell,5,6,7)", ScriptError},
        {"set(background,101)", ScriptError},
        {"set(radiation,41)", ScriptError},
        {"set(radiation,32)", 0},
        {"set(2thetamin,1)", ScriptError},
        {"set(tinit,0)", ScriptError},
        {"set(seed,0)", ScriptError},
        {"set(z,0)", ScriptError},
        {"set(unknown,1)", 0},
        {"set(pottype,5)", ScriptError},
        {"set(dumscatter,1,2)", ScriptError},
    };
    for (const Case& c : cases) {
        // Each line gets a new structure, so no case depends on the settings of another.
        CStructure s;
        ScriptFiles f;
        Fill(f.script, {c.line});
        EXPECT_EQ(Read(s, f), c.bits) << c.line;
    }

    CStructure s;
    ScriptFiles f;
    // Radiation has to come before dumscatter, because the code in force decides which table takes
    // the nine values; with 12 it is the electron table. Names are read without regard to case.
    Fill(f.script, {"SET(Radiation,12)", "set(lambda,0.7)", "set(dumscatter,1,2,3,4,5,6,7,8,9)", "set(pottype,4)",
                    "set(simpreppot_uses_charges,1)", "set(cfweight,0.25)", "set(seed,5)", "set(writestep,7)",
                    "set(tinit,0.001)", "set(resolution,-1)", "set(writestep,1e20)", "set(2thetamax,70)", "set(size,3)",
                    "newatoms(Na,1,2)", "loopend(4)"});
    EXPECT_EQ(Read(s, f), ScriptError);  // the loop ends before its seed
    EXPECT_EQ(s.diff42.radiationCode, 12);
    EXPECT_EQ(s.powder.radiationCode, 12);
    EXPECT_FLOAT_EQ(s.powder.lambda1, 0.7f);
    EXPECT_EQ(s.powder.lambda2, -999.0f);
    EXPECT_EQ(s.diff42.dummyScatterElectron[8], 9.0);
    EXPECT_EQ(s.diff42.dummyScatterXray[0], 0.0);
    EXPECT_EQ(s.diff42.potentialKind, 3);
    EXPECT_EQ(s.diff42.repulsionUsesCharges, 1);
    EXPECT_FLOAT_EQ(s.diff42.cfWeight, 0.25f);
    EXPECT_EQ(s.diff42.seed, 5);
    // The line with 1e20 comes after the one with 7 and replaces it, cut down to the largest
    // 32-bit integer.
    EXPECT_EQ(s.diff42.writeStep, 2147483647);  // held to its range
    EXPECT_FLOAT_EQ(s.diff42.tInit, 0.001f);
    EXPECT_EQ(s.diff42.resolution, -1.0f);
    EXPECT_EQ(s.diff42.twoThetaMax, 70.0f);
    // "size" holds the letter z: a Z value of 3 triples the free atoms.
    EXPECT_EQ(s.diff42.zValue, 3);
    ASSERT_EQ(s.parms.sites.GetSize(), 1);
    EXPECT_EQ(s.parms.sites[0].element, 11);
    // Two atoms in the newatoms line times the Z value of 3.
    EXPECT_EQ(s.parms.sites[0].occupancy, 6.0f);
    EXPECT_STREQ(s.parms.sites[0].label, "na");
    // The refused loopend leaves the run count unset.
    EXPECT_EQ(s.diff42.runCount, -1);
}

TEST(ReadJobScriptTest, ExpertParametersStayOnlyWhenUsed)
{
    CStructure s;
    ScriptFiles f;
    Fill(f.script, {"set(EQUILSTEPS,10)", "set(cfweight,0.5)"});
    EXPECT_EQ(Read(s, f), 0);
    ASSERT_NE(s.diff42.extraParams, nullptr);
    EXPECT_EQ(s.diff42.extraParams->equilsteps, 10);

    // Without a cfweight line and without qualities the weight is one half.
    CStructure t;
    // The same structure is read twice: a script with a quality line leaves this 0.9 alone, and
    // one without such a line resets the weight.
    t.diff42.cfWeight = 0.9f;
    Fill(f.script, {"set(pdfquality,4)"});
    Read(t, f);
    EXPECT_FLOAT_EQ(t.diff42.cfWeight, 0.9f);
    Fill(f.script, {"optimize"});
    Read(t, f);
    EXPECT_FLOAT_EQ(t.diff42.cfWeight, 0.5f);
}

TEST(ReadJobScriptTest, ConfigurationPotentialAndSpaceGroupFiles)
{
    CStructure s;
    ScriptFiles f;
    Fill(f.script, {"loadcfg(job.cfg)"});
    Fill(f.cfg, {"p21c"});
    EXPECT_EQ(Read(s, f), ScriptConfigurationError);
    // The heading has both its lines now, but 99999 is not a known space group code.
    Fill(f.cfg, {"p21c", "99999 (nothing)"});
    EXPECT_EQ(Read(s, f), ScriptConfigurationError);
    // The three atom lines differ in length: the second ends after the coordinates and gets an
    // occupancy of 1. In the third, flag 3 is stored as 0x30 and body number 2 as index 1. The
    // site name 2d is split into a multiplicity and a letter.
    Fill(f.cfg, {"p21c", "1401 (P 1 21/c 1)", "  7.2300   8.0600   9.3400  90.000 104.500  90.000   1.30",
                 "  sn    0.0    2d     0.50000    0.00000    0.50000 1.00000   0   0",
                 "  cl    0.0    4e     0.28696    0.33728    0.37581", "   o   -2.0    4e  0.1 0.2 0.3 0.5 3 2",
                 "    1     2  -1  0  1   1.0"});
    EXPECT_EQ(Read(s, f), 0);
    EXPECT_EQ(s.symmetry.code, 1401);
    EXPECT_FLOAT_EQ(s.cell.beta, 104.5f);
    ASSERT_EQ(s.parms.sites.GetSize(), 3);
    const CParm& sn = s.parms.sites[0];
    EXPECT_EQ(sn.element, 50);
    EXPECT_EQ(sn.multiplicity, 2);
    EXPECT_EQ(sn.wyckoffLetter, 'd');
    EXPECT_EQ(s.parms.sites[1].occupancy, 1.0f);
    EXPECT_EQ(s.parms.sites[2].occupancy, 0.5f);
    EXPECT_EQ(s.parms.sites[2].engineFlags, 0x30);
    EXPECT_EQ(s.parms.sites[2].rigidBodyIndex, 1);
    ASSERT_EQ(s.conns.conns.GetSize(), 1);
    EXPECT_EQ(s.conns.conns[0].second.parmIndex, 1);
    EXPECT_EQ(s.conns.conns[0].second.translation[0], -1);
    EXPECT_EQ(s.conns.conns[0].value, 1.0f);

    CStructure t;
    Fill(f.script, {"loadpotdat(job.pdt)"});
    EXPECT_EQ(Read(t, f), ScriptPotentialError);
    Fill(f.potential, {"<repulsion>", "Na 1 Cl -1 2.9"});
    EXPECT_EQ(Read(t, f), 0);
    EXPECT_EQ(t.diff42.typePairs.GetSize(), 1);

    Fill(f.script, {"spacegroup(job)"});
    EXPECT_EQ(Read(t, f), 0);  // no lines: nothing happens
    // The blank first line is skipped, and the space group is taken from the code at the start of
    // the next one. A symbol without a code, as in the last case, is refused.
    Fill(f.spaceGroup, {"", "  1401 (P 1 21/c 1)", "Centering: Primitive (P)"});
    EXPECT_EQ(Read(t, f), 0);
    EXPECT_EQ(t.symmetry.code, 1401);
    EXPECT_EQ(t.diff42.useSpaceGroup, 1);
    Fill(f.spaceGroup, {"P 1 21/c 1"});
    EXPECT_EQ(Read(t, f), ScriptSpaceGroupError);
}

TEST(ReadJobScriptTest, PlacedAtomsAndRigidBodies)
{
    WriteFile("Water.pmo", "water\nO 0 0 0 0\nH 0 0.96 0 0\nH 0 -0.24 0.93 0\n1 2 1.0\n1 3 1.0\n");
    CStructure s;
    ScriptFiles f;
    // The final newrigid has no arguments and is an error, yet the atom and the bodies of the
    // earlier lines must still be there.
    Fill(f.script, {"set(cell,5,5,5,90,90,90)", "placeatom(O,-2,4e,0.1,0.2,0.3,7)", "newrigid(Water.pmo,3)",
                    "placerigid(Water.pmo,2,0.5,0.5,0.5,1)", "newrigid(missing.pmo,1)", "newrigid"});
    EXPECT_EQ(Read(s, f, "./"), ScriptError);
    ASSERT_EQ(s.diff42.rigidBodies.GetSize(), 3);
    const CDiff42Rigid& free = s.diff42.rigidBodies[0];
    EXPECT_STREQ(free.name, "water");
    EXPECT_EQ(free.copies, 3);
    EXPECT_EQ(free.atoms.GetSize(), 3);
    const CDiff42Rigid& placed = s.diff42.rigidBodies[1];
    // The script counts the anchor atom from 1, so its 2 is stored as index 1; the last argument
    // of the line becomes placeFlags.
    EXPECT_EQ(placed.anchorAtom, 1);
    EXPECT_EQ(placed.placeFlags, 1);
    EXPECT_EQ(placed.position[2], 0.5f);
    EXPECT_STREQ(s.diff42.rigidBodies[2].name, "");  // a file that cannot be read leaves the body empty
    EXPECT_EQ(s.diff42.rigidBodies[2].atoms.GetSize(), 0);
    // The placed atom, then the bodies' atoms.
    ASSERT_EQ(s.parms.sites.GetSize(), 7);
    const CParm& o = s.parms.sites[0];
    EXPECT_EQ(o.multiplicity, 4);
    EXPECT_EQ(o.wyckoffLetter, 'e');
    EXPECT_EQ(o.engineFlags >> 4, 7);
    EXPECT_EQ(o.occupancy, 1.0f);
    EXPECT_EQ(s.parms.sites[1].rigidBodyIndex, 0);
    EXPECT_EQ(s.parms.sites[1].occupancy, 3.0f);
    // The placed water's second atom, its anchor, stands where the script puts it, the oxygen
    // 0.96 A (0.192 of the cell edge) from it.
    const float anchor[3] = {0.5f, 0.5f, 0.5f};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(s.parms.sites[5].xyz[k], anchor[k], 1e-5f);
    // The anchor hydrogen lies 0.96 A beyond the oxygen along a, so the oxygen stands at 0.5 -
    // 0.96 / 5 = 0.308.
    EXPECT_NEAR(s.parms.sites[4].xyz[0], 0.308f, 1e-5f);
}
