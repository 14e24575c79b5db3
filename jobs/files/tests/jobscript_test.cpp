/*
 * Compares the text written for the engine, line by line, with what a given structure should
 * produce, and checks how rigid bodies become site entries. Each writing test sets up a
 * CStructure, appends to a string array through WriteJobScript or WriteJobConfig and compares
 * whole texts or single lines by index, so a line added early in the output moves the later
 * indices. The writers append, hence the RemoveAll before an array is used again. One structure
 * often serves several runs within a test, and settings made for one run stay in force for the
 * next unless they are reset.
 */
#include "jobs/files/jobscript.h"
#include "jobs/files/tests/jobfixture.h"

#include <algorithm>
#include <cctype>
#include <tuple>
#include <utility>
#include <vector>

using namespace jobtest;

namespace {

// The documented example: a solution job in P 1 21/c 1 with benzene placed four times at random,
// two free sodium atoms, the simple repulsion potential and X-ray peaks.
void DefineExample(CStructure& s)
{
    // Coordinates of -999 mean that the atom has no position yet. It is then written as newatoms,
    // with the occupancy of 2 as the number of atoms to place.
    Define(s, {Entry(11, 1.0f, -999, -999, -999, 2.0f)});
    CDiff42& job = s.diff42;
    job.useSpaceGroup = 1;
    job.rigidBodies.Add(Body("benzene", 4, {RigidAtom(6, 0, 0, 0), RigidAtom(6, 1.39f, 0, 0)}));
    // The stored kind and the engine's number differ: kind 0 is written as pottype 3, and kind 3
    // further down as pottype 4.
    job.potentialKind = 0;
    CDiff42AtomTypePair pair;
    pair.element1 = 11, pair.element2 = 6;
    // Potential lines depend on this list. With no pair in it the script has no pottype line at
    // all, whatever potentialKind says.
    job.typePairs.Add(pair);
    job.dataKind = 0;
    job.radiationCode = 0;
    s.powder.radiationCode = 0;
    s.powder.lambda1 = 1.540598f;
}

}  // namespace

TEST(WriteJobScriptTest, DocumentedSolutionExample)
{
    CStructure s;
    DefineExample(s);
    EXPECT_EQ(AddRigidBodyParms(s), 2);  // rigid-body entries are not written as atoms
    CStringArray lines;
    // With both a potential and peaks, and no weight set, the cost weight is written as 0.50. Runs
    // without a potential get 1.00 and energy-only runs 0.00.
    EXPECT_EQ(WriteJobScript(s, "name", lines, JobScriptSolution), 1);
    EXPECT_EQ(Texts(lines), (Strings{"set(cell,7.2300,8.0600,9.3400,90.000,104.500,90.000)", "spacegroup(name)",
                                     "newrigid(benzene.pmo,4)", "newatoms(Na,1.00,2)", "set(pottype,3)",
                                     "set(simpreppot_uses_charges,0)", "loadpotdat(name.pdt)", "set(radiation,0)",
                                     "set(lambda,1.540598)", "set(resolution,0.01000)", "set(background,0.10)",
                                     "loadpdiffexp(name.dif)", "set(cfweight,0.50)", "set(writestep,100)",
                                     "set(optspeed,10)", "optimize"}));

    // Expert parameters at their defaults, a seed loop, a refinement.
    s.diff42.extraParams = std::make_unique<CDiff42ExtraParams>();
    // A run count of 10 encloses the job in loopstart and loopend(10), and the seed has to be set
    // ahead of the loop.
    s.diff42.runCount = 10;
    s.diff42.seed = 5;
    lines.RemoveAll();
    WriteJobScript(s, "name", lines, JobScriptRefinement);
    const Strings texts = Texts(lines);
    EXPECT_EQ(Strings(texts.begin(), texts.begin() + 3),
              (Strings{"set(seed,5)", "loopstart", "set(cell,7.2300,8.0600,9.3400,90.000,104.500,90.000)"}));
    // The seed and loopstart lines push everything down by two, so loadpotdat moves from index 6
    // to 8. The expert parameters follow directly after it.
    EXPECT_EQ(texts[8], "loadpotdat(name.pdt)");
    EXPECT_EQ(texts[9], "set(allow_molecules_on_special_pos,1)");
    EXPECT_EQ(Strings(texts.end() - 2, texts.end()), (Strings{"refine", "loopend(10)"}));

    // A refinement without loop has neither seed nor loop lines; the Refine command's refinement
    // has none whatever seeds the job has.
    for (const auto& [kind, runCount, seed] :
         {std::tuple{JobScriptRefinement, -1, 1}, {JobScriptRefinementOnce, 10, 5}}) {
        // In the second case the loop count and seed are set on purpose, to show that this kind of
        // script ignores them: the cell line must still be the first.
        s.diff42.runCount = runCount;
        s.diff42.seed = seed;
        lines.RemoveAll();
        WriteJobScript(s, "name", lines, kind);
        EXPECT_EQ(lines[0], "set(cell,7.2300,8.0600,9.3400,90.000,104.500,90.000)") << kind;
        EXPECT_EQ(lines[lines.GetSize() - 1], "refine") << kind;
    }
}

TEST(WriteJobScriptTest, PlacedEntriesWrapAndDummiesScatter)
{
    CStructure s;
    // Element 0 is written as Du. The unset charge and coordinates come out as zeros, and the
    // flags make this a placeatom line where an entry without position or flags would give
    // newatoms.
    CParm fixedOnly = Entry(0, -999, -999, -999, -999);
    fixedOnly.engineFlags = 0x20;
    // Coordinates are wrapped into the cell when written: -0.25 becomes 0.75 and 1.25 becomes
    // 0.25. The flags 0x70 appear as 7, the value of the upper four bits.
    CParm placed = Entry(8, -2.0f, -0.25f, 1.25f, 0.5f);
    placed.engineFlags = 0x70;
    Define(s, {placed, fixedOnly});
    // A multiplicity of 0 is left out of the site name, so the first entry is written as 4e and
    // the second as a alone.
    s.parms.sites[0].multiplicity = 4, s.parms.sites[0].wyckoffLetter = 'e';
    s.parms.sites[1].multiplicity = 0, s.parms.sites[1].wyckoffLetter = 'a';
    CDiff42& job = s.diff42;
    job.potentialKind = 2;
    job.radiationCode = 1;
    // The radiation code selects which dummy scattering values are written. Code 1 takes this
    // single neutron value and fills the other eight places with 0.0.
    job.dummyScatterNeutron = 0.25;
    job.tempFactor = 1.5f;
    job.dataKind = 1;
    job.twoThetaMin = 5, job.twoThetaMax = 60;
    job.tInit = 0.125f;
    s.powder.radiationCode = 1;
    // An unset wavelength gives no lambda line, so dumscatter follows radiation directly.
    s.powder.lambda1 = -999;
    // The format decides the second argument of loadfhklexp: J gives 2, and C, further down, gives
    // 0.
    s.powder.dataFormat = 'J';
    CStringArray lines;
    WriteJobScript(s, "job", lines, JobScriptSolution);
    EXPECT_EQ(
        Texts(lines),
        (Strings{"set(cell,7.2300,8.0600,9.3400,90.000,104.500,90.000)",
                 "placeatom(O,-2.00,4e,0.75000,0.25000,0.50000,7)", "placeatom(Du,0.00,a,0.00000,0.00000,0.00000,2)",
                 "set(radiation,1)", "set(dumscatter,0.2500000,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0)",
                 "set(resolution,0.01000)", "set(background,0.10)", "set(tempfact,1.500)", "loadfhklexp(job.hkl,2)",
                 "set(2thetamin,5.000)", "set(2thetamax,60.000)", "set(tinit,0.1250000)", "set(cfweight,1.00)",
                 "set(writestep,100)", "set(optspeed,10)", "optimize"}));
    s.powder.dataFormat = 'C';  // |F| are written, and announced as such
    lines.RemoveAll();
    WriteJobScript(s, "job", lines, JobScriptSolution);
    EXPECT_EQ(lines[8], "loadfhklexp(job.hkl,0)");

    job.radiationCode = 0;
    // With radiation code 0 all nine X-ray values are written, in order; distinct values from 0 to
    // 8 would reveal a wrong order or a missing one.
    for (int i = 0; i < 9; ++i)
        job.dummyScatterXray[i] = i;
    lines.RemoveAll();
    WriteJobScript(s, "job", lines, JobScriptSolution);
    EXPECT_EQ(
        lines[4],
        "set(dumscatter,0.0000000,1.0000000,2.0000000,3.0000000,4.0000000,5.0000000,6.0000000,7.0000000,8.0000000)");
}

TEST(WriteJobScriptTest, EnergyOnlyAndCostRuns)
{
    CStructure s;
    DefineExample(s);
    s.diff42.energyOnly = 1;
    CStringArray lines;
    WriteJobScript(s, "name", lines, JobScriptSolution);
    const Strings energyOnly = Texts(lines);
    // The first seven lines, up to loadpotdat, are those of the full example. After them the
    // radiation, profile and data lines are all missing, and the weight of 0.00 leaves the
    // potential alone to count.
    EXPECT_EQ(Strings(energyOnly.begin() + 7, energyOnly.end()),
              (Strings{"set(cfweight,0.00)", "set(writestep,100)", "set(optspeed,10)", "optimize"}));

    s.diff42.energyOnly = 0;
    s.diff42.seed = 9;  // no seed for a cost run
    lines.RemoveAll();
    // A cost run starts from a finished configuration, so loadcfg stands in place of the cell,
    // space group and atom lines. For the R factor the potential is left out as well and the data
    // get the full weight.
    WriteJobScript(s, "name", lines, JobScriptRFactor);
    EXPECT_EQ(Texts(lines), (Strings{"loadcfg(name.cfg)", "set(radiation,0)", "set(lambda,1.540598)",
                                     "set(resolution,0.01000)", "set(background,0.10)", "loadpdiffexp(name.dif)",
                                     "set(cfweight,1.00)", "set(writestep,100)", "set(optspeed,10)", "calccost"}));
    lines.RemoveAll();
    WriteJobScript(s, "name", lines, JobScriptCostOnly);
    // The plain cost run keeps the potential, which here follows directly after loadcfg.
    EXPECT_EQ(lines[1], "set(pottype,3)");
    EXPECT_EQ(lines[3], "loadpotdat(name.pdt)");

    // Without a potential, and with the Hofmann potential.
    s.diff42.typePairs.RemoveAll();
    lines.RemoveAll();
    WriteJobScript(s, "name", lines, JobScriptSolution);
    // The last four lines are cfweight, writestep, optspeed and the command, so the weight is
    // found by counting from the end.
    EXPECT_EQ(lines[lines.GetSize() - 4], "set(cfweight,1.00)");
    CDiff42AtomTypePair pair;
    s.diff42.typePairs.Add(pair);
    s.diff42.potentialKind = 3;
    lines.RemoveAll();
    WriteJobScript(s, "name", lines, JobScriptSolution);
    // The seed of 9 is still set and a solution job writes it, which puts one line before the cell
    // and moves pottype from index 4 to 5. The next line is already the radiation, so this
    // potential has neither a charges line nor a file to load.
    EXPECT_EQ(lines[5], "set(pottype,4)");
    EXPECT_EQ(lines[6], "set(radiation,0)");
}

TEST(WriteJobScriptTest, MoleculeFileNamesAreSafeAndDistinct)
{
    CStructure s;
    Define(s, {});
    // This name and h2o differ in case only and would share one file where file names ignore case.
    // Both therefore get their body's number, counted from 1, as a suffix.
    CDiff42Rigid placed = Body("H2O", 1, {RigidAtom(8, 0, 0, 0)});
    placed.anchorAtom = 0;
    // The two bits of placeFlags are written as separate arguments, lowest first, so 2 becomes
    // 0,1. The argument after the file name is the anchor atom counted from 1.
    placed.placeFlags = 2;
    placed.position[0] = 0.25f, placed.position[1] = 0.5f, placed.position[2] = 0.125f;
    s.diff42.rigidBodies.Add(Body("h2o", 3, {RigidAtom(8, 0, 0, 0)}));
    s.diff42.rigidBodies.Add(placed);
    CStringArray lines;
    WriteJobScript(s, "j", lines, JobScriptSolution);
    // The placed body comes first in the script although it is second in the list.
    EXPECT_EQ(lines[1], "placerigid(H2O_2.pmo,1,0.25000,0.50000,0.12500,0,1)");
    EXPECT_EQ(lines[2], "newrigid(h2o_1.pmo,3)");

    // Blanks, brackets, commas and slashes are each replaced by an underscore, since a comma or
    // bracket would upset the argument list of the script line. With the clash gone, H2O loses its
    // suffix.
    s.diff42.rigidBodies[0].SetName("my mol (1),/x");
    lines.RemoveAll();
    WriteJobScript(s, "j", lines, JobScriptSolution);
    EXPECT_EQ(lines[1], "placerigid(H2O.pmo,1,0.25000,0.50000,0.12500,0,1)");
    EXPECT_EQ(lines[2], "newrigid(my_mol__1___x.pmo,3)");
}

TEST(WriteJobConfigTest, NamedAndUnnamedConfigurations)
{
    CStructure s;
    // The unset charge of -999 is written as 0.0. The multiplicity and letter are not given
    // either, yet the line shows 2d for this position.
    CParm fixed = Entry(50, -999, 0.5f, 0, 0.5f, 0.5f);
    fixed.engineFlags = 0x10;
    // The oxygen has no position and so gets no atom line in the configuration.
    Define(s, {fixed, Entry(17, -1.0f, 0.28696f, 0.33728f, 0.37581f), Entry(8, 0, -999, -999, -999, 4)});
    // Body indices count from 0 here and from 1 in the file, where 0 stands for no body, so this 1
    // is written as 2.
    s.parms.sites[1].rigidBodyIndex = 1;
    CConn conn;
    conn.first.parmIndex = 0;
    conn.second.parmIndex = 1;
    conn.second.translation[0] = -1;
    conn.second.translation[2] = 1;
    // The rotatable flag gives the last column of a bond line the value 1.0, and without it the
    // column is -1.0. The same connection is added twice to show both.
    conn.flags[1] = ConnRotatable;
    s.conns.conns.Add(conn);
    conn.flags[1] = 0;
    s.conns.conns.Add(conn);
    s.symmetry.SetCode(1401);
    CStringArray lines;
    // The temperature factor has not been set yet, so the cell line ends in the default 1.30.
    EXPECT_EQ(WriteJobConfig(s, "p21c", lines, TRUE), 2);
    EXPECT_EQ(Texts(lines), (Strings{"p21c", "1401 (p21c)", "  7.2300   8.0600   9.3400  90.000 104.500  90.000   1.30",
                                     "  Sn    0.0    2d     0.50000    0.00000    0.50000 0.50000   1   0",
                                     "  Cl   -1.0    4e     0.28696    0.33728    0.37581 1.00000   0   2",
                                     "    1     2  -1  0  1   1.0", "    1     2  -1  0  1  -1.0"}));
    lines.RemoveAll();
    s.diff42.tempFactor = 2.5f;
    EXPECT_EQ(WriteJobConfig(s, "p21c", lines, FALSE), 1);
    EXPECT_EQ(lines[2], "  7.2300   8.0600   9.3400  90.000 104.500  90.000   2.50");

    // Without a name: one line per created site atom, wrapped into the cell.
    s.AddAllAtoms();
    lines.RemoveAll();
    WriteJobConfig(s, nullptr, lines, TRUE);
    const Strings texts = Texts(lines);
    EXPECT_EQ(texts[0], "p1");
    EXPECT_EQ(texts[1], "100 (P 1)");
    int atomLines = 0;
    // Only visible atoms that come from a site are counted, because the file is expected to hold
    // one line for each of those.
    for (INT_PTR i = 0; i < s.atoms.atoms.GetSize(); ++i)
        atomLines += s.atoms.atoms[i].kind == AtomKindSite && !s.atoms.atoms[i].IsHidden();
    EXPECT_GE(atomLines, 2);
    // Three heading lines come before the atoms, and two bond lines after them.
    ASSERT_EQ(int(texts.size()), 3 + atomLines + 2);
    for (int i = 3; i < 3 + atomLines; ++i) {
        EXPECT_EQ(texts[i].substr(12, 6), "   1a ") << texts[i];
        // Offset 20 lies in the blanks before the x column, past the element, charge and site
        // name.
        float x, y, z;
        ASSERT_EQ(std::sscanf(texts[i].c_str() + 20, "%f %f %f", &x, &y, &z), 3);
        for (float v : {x, y, z}) {
            EXPECT_GE(v, 0.0f);
            // The upper bound is exclusive: a coordinate of exactly 1 has to be written as 0.
            EXPECT_LT(v, 1.0f);
        }
    }
}

// A bond line names the atom lines of its two atoms, and a bond to an atom written without a line,
// or to no site, is left out (the engine refuses a bond line naming an atom it was not given). With
// a name the lines are the sites with a position, so sites without one make the lines after them
// count fewer; without a name they are the atoms of the filled cell, several a site outside P 1,
// each wrapped into the cell, and the translation is the one between the two lines' atoms.
TEST(WriteJobConfigTest, BondLinesNameTheAtomLinesWritten)
{
    // A bond to set up: two site indices counted from 0, the symmetry operator applied to the
    // second site, and the cell translation of that end.
    struct Rule {
        LONG first, second;
        int op;
        signed char translation[3];
    };
    // Site 7 does not exist among the four, so the rule 3 to 7 may not give a line in any case.
    const std::vector<Rule> betweenSites = {
        {0, 1, 0, {}}, {2, 3, 0, {}}, {1, 3, 0, {}}, {3, 7, 0, {}}, {0, 2, 0, {-1, 0, 1}}};
    std::vector<Rule> withImage = betweenSites;
    withImage.push_back({1, 2, 1, {}});
    struct Case {
        const char* what;
        const char* name;  // none: the atoms of the filled cell
        const char* group;
        std::vector<bool> placed;  // of four sites
        int deleted;  // the site whose atoms are deleted, -1 for none
        // A reference to one of the two lists above, which therefore have to outlive the cases.
        const std::vector<Rule>& rules;
        Strings bonds;
    };
    const Case cases[] = {
        {"named, every site placed",
         "p1",
         "P 1",
         {true, true, true, true},
         -1,
         betweenSites,
         {"    1     2   0  0  0  -1.0", "    3     4   0  0  0  -1.0", "    2     4   0  0  0  -1.0",
          "    1     3  -1  0  1  -1.0"}},
        {"named, the first site without a position",
         "p1",
         "P 1",
         {false, true, true, true},
         -1,
         betweenSites,
         {"    2     3   0  0  0  -1.0", "    1     3   0  0  0  -1.0"}},
        {"named, no site placed", "p1", "P 1", {false, false, false, false}, -1, betweenSites, {}},
        {"unnamed in P 1, every site placed",
         nullptr,
         "P 1",
         {true, true, true, true},
         -1,
         betweenSites,
         {"    1     2   0  0  0  -1.0", "    3     4   0  0  0  -1.0", "    2     4   0  0  0  -1.0",
          "    1     3  -1  0  1  -1.0"}},
        {"unnamed in P 1, the first site without a position",
         nullptr,
         "P 1",
         {false, true, true, true},
         -1,
         betweenSites,
         {"    2     3   0  0  0  -1.0", "    1     3   0  0  0  -1.0"}},
        {"unnamed in P 1, the second site's atom deleted",
         nullptr,
         "P 1",
         {true, true, true, true},
         1,
         betweenSites,
         {"    2     3   0  0  0  -1.0", "    1     2  -1  0  1  -1.0"}},
        {"unnamed in P 1, no site placed", nullptr, "P 1", {false, false, false, false}, -1, betweenSites, {}},
        // Four atoms a site, by operator; the second site's atoms start at line 5. The image of the
        // third site under the second operator, (-x, y+1/2, -z+1/2), stands a cell below its line.
        {"unnamed in P 1 21/c 1, every site placed",
         nullptr,
         "P 1 21/c 1",
         {true, true, true, true},
         -1,
         withImage,
         {"    1     5   0  0  0  -1.0", "    9    13   0  0  0  -1.0", "    5    13   0  0  0  -1.0",
          "    1     9  -1  0  1  -1.0", "    5    10  -1  0  0  -1.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CStructure s;
        const auto site = [&](size_t i) {
            // Apart and off the cell's faces, so that no two atoms fall together.
            const float x = 0.1f + 0.2f * float(i);
            // The x values are 0.1, 0.3, 0.5 and 0.7, which keeps each site clear of the others
            // and of their images.
            return c.placed[i] ? Entry(6, 0, x, 0.2f, 0.3f) : Entry(6, 0, -999, -999, -999, 1);
        };
        Define(s, {site(0), site(1), site(2), site(3)}, c.group);
        for (const Rule& rule : c.rules) {
            CConn conn;
            conn.first.parmIndex = rule.first;
            conn.second.parmIndex = rule.second;
            conn.second.SetOperation(rule.op, 0);
            std::copy_n(rule.translation, 3, conn.second.translation);
            s.conns.conns.Add(conn);
        }
        // Without a name the lines are taken from created atoms, so the cell has to be filled
        // first. The box reaches a little beyond 0 and 1 on each side so that rounding does not
        // lose atoms at its faces.
        if (!c.name) {
            const float e = s.build.fillEpsilon;
            const float cell[6] = {-e, -e, -e, 1 + e, 1 + e, 1 + e};
            s.FillStructure(1, cell, 1);
            for (INT_PTR i = 0; i < s.atoms.atoms.GetSize(); ++i)
                if (s.atoms.atoms[i].kind == AtomKindSite && s.atoms.atoms[i].code.parmIndex == c.deleted)
                    s.DestroyAtom(int(i));
        }
        CStringArray lines;
        WriteJobConfig(s, c.name, lines, FALSE);
        const Strings texts = Texts(lines);
        // Atom lines begin with an element symbol and bond lines with a number, so the first line
        // after the heading that starts with a digit is where the bonds begin. If there is none,
        // the search ends at the end of the text and the bond list is empty.
        const auto bonds = std::find_if(texts.begin() + 3, texts.end(), [](const std::string& t) {
            return std::isdigit(static_cast<unsigned char>(t[t.find_first_not_of(' ')]));
        });
        // A case that deletes a site's atom must name a placed site, since one is taken off the
        // count here.
        const auto placed = std::count(c.placed.begin(), c.placed.end(), true) - (c.deleted >= 0);
        EXPECT_EQ(bonds - texts.begin() - 3, placed * (std::string(c.group) == "P 1" ? 1 : 4));
        EXPECT_EQ(Strings(bonds, texts.end()), c.bonds);
    }
}

TEST(AddRigidBodyParmsTest, PlacedBodiesGoThroughTheCell)
{
    CStructure s;
    Define(s, {Entry(6, 0, 0.1f, 0.1f, 0.1f)}, "P 1");
    // With C1 already taken, the carbons added from the bodies must be numbered on as C2 and C3.
    s.parms.sites[0].label[0] = 'C', s.parms.sites[0].label[1] = '1';
    // The second atom lies 7.23 A along a, exactly one cell edge, so its fraction is 1.0. That
    // value is expected as it stands and not wrapped to 0.
    CDiff42Rigid placed = Body("m", 1, {RigidAtom(6, 0, 0, 0), RigidAtom(8, 7.23f, 0, 0)});
    placed.anchorAtom = 0;
    // This body has no anchor atom, so its atom gets no position, and the three copies become the
    // occupancy.
    s.diff42.rigidBodies.Add(Body("free", 3, {RigidAtom(6, 1, 1, 1)}));
    s.diff42.rigidBodies.Add(placed);
    EXPECT_EQ(AddRigidBodyParms(s), 3);
    const CArray<CParm>& sites = s.parms.sites;
    ASSERT_EQ(sites.GetSize(), 4);
    EXPECT_STREQ(sites[1].label, "C2");
    EXPECT_EQ(sites[1].occupancy, 3.0f);
    EXPECT_EQ(sites[1].xyz[0], -999.0f);
    EXPECT_EQ(sites[1].rigidBodyIndex, 0);
    EXPECT_STREQ(sites[2].label, "C3");
    EXPECT_EQ(sites[3].rigidBodyIndex, 1);
    EXPECT_NEAR(sites[3].xyz[0], 1.0f, 1e-5f);
    EXPECT_NEAR(sites[3].xyz[2], 0.0f, 1e-5f);

    // A body at a position, as a solution leaves it: its anchor atom there, the other atom half a
    // cell edge (3.615 A along a) beyond it.
    CDiff42Rigid solved = Body("solved", 1, {RigidAtom(8, 3.615f, 1, 1), RigidAtom(6, 0, 1, 1)});
    solved.anchorAtom = 1;
    const float position[3] = {0.25f, 0.5f, 0.125f};
    std::copy_n(position, 3, solved.position);
    s.diff42.rigidBodies.RemoveAll();
    s.diff42.rigidBodies.Add(solved);
    // The sites reference above still refers to this list, which is emptied here so that the two
    // new entries start at index 0.
    s.parms.RemoveAll();
    EXPECT_EQ(AddRigidBodyParms(s), 2);
    const float expected[2][3] = {{0.75f, 0.5f, 0.125f}, {0.25f, 0.5f, 0.125f}};
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(sites[i].xyz[k], expected[i][k], 1e-5f) << i << " " << k;
}
