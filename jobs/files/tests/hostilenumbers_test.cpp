// Every numeric field the job folder's readers take, fed what a damaged or hostile file may hold:
// NaN, infinities, numbers beyond any field and counts just beyond 32 bits. Each is the reader's
// own error (or, where the field holds any size, taken held to its range), never a value that a
// later conversion or index arithmetic would meet.
#include "jobs/files/jobresults.h"
#include "jobs/files/jobscript.h"
#include "jobs/files/jobscriptreader.h"
#include "jobs/files/tests/jobfixture.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

using namespace jobtest;

namespace {

// Used for fields that accept a number of any size, where only a value that is not finite has to
// be refused.
const char* const NonFinite = "nan inf -inf NAN";
// Finite as written, yet too large for the fields: 1e40 exceeds a float, 2147483648 and
// -2147483649 lie one beyond a signed 32-bit integer, and 4294967297 would wrap to a
// harmless-looking 1 if cut to 32 bits.
const char* const Huge = "1e40 -1e40 2147483648 -2147483649 4294967297";
// NonFinite and Huge together; a probe added to either has to be added here too.
const char* const Hostile = "nan inf -inf NAN 1e40 -1e40 2147483648 -2147483649 4294967297";

// Splits at white space, so a probe cannot itself contain a blank.
std::vector<std::string> Words(const char* text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The template with each "@" replaced by the probe.
std::string With(const char* text, const std::string& probe)
{
    // With "nan" as the probe, "set(radiation,@)" becomes "set(radiation,nan)". Text without an
    // "@" comes back unchanged.
    std::string out;
    for (const char* c = text; *c; ++c)
        out += *c == '@' ? probe : std::string(1, *c);
    return out;
}

// Well-formed lines that accompany the probed one, so that a refusal can only come from the probed
// field.
const char* const CellLine = "5.0 6.0 7.0 90 90 90";
const char* const AtomLine = "na 1.0 4a 0.1 0.2 0.3 1.0 0 1";

// The bits are those expected after masking with ScriptStoppingBits; 0 means that the line does
// not stop the reading.
struct ScriptCase {
    const char* line;
    const char* probes;
    int bits;
};

TEST(HostileNumbersTest, ScriptFieldsRefuseWhatNoFieldHolds)
{
    // The probe list tells what a field takes. Fields probed with NonFinite alone accept large
    // numbers, and the seed's list omits the large positive ones because the reader holds those to
    // the type's maximum. The two quality commands expect 0: even a hostile value there must not
    // stop the script.
    const ScriptCase cases[] = {
        {"set(cell,@,6,7,90,90,90)", Hostile, ScriptError},
        {"set(cell,5,6,7,90,90,@)", Hostile, ScriptError},
        {"set(radiation,@)", Hostile, ScriptError},
        {"set(lambda,@)", NonFinite, ScriptError},
        {"set(resolution,@)", NonFinite, ScriptError},
        {"set(background,@)", Hostile, ScriptError},
        {"set(tempfact,@)", Hostile, ScriptError},
        {"set(2thetamin,@)", Hostile, ScriptError},
        {"set(2thetamax,@)", Hostile, ScriptError},
        {"set(dumscatter,1,2,3,4,5,6,7,8,@)", NonFinite, ScriptError},
        {"set(pottype,@)", Hostile, ScriptError},
        {"set(simpreppot_uses_charges,@)", Hostile, ScriptError},
        {"set(cfweight,@)", Hostile, ScriptError},
        {"set(optspeed,@)", Hostile, ScriptError},
        {"set(writestep,@)", NonFinite, ScriptError},
        {"set(tinit,@)", Hostile, ScriptError},
        {"set(seed,@)", "nan inf -inf NAN -1e40 -2147483649", ScriptError},
        {"set(z,@)", NonFinite, ScriptError},
        {"set(pdfquality,@)", Hostile, 0},
        {"set(potquality,@)", Hostile, 0},
        {"loopend(@)", Hostile, ScriptError},
        {"newatoms(Na,@,2)", Hostile, ScriptError},
        {"newatoms(Na,1,@)", Hostile, ScriptError},
        {"placeatom(Na,@,4a,0.1,0.2,0.3,0)", Hostile, ScriptError},
        {"placeatom(Na,1,4a,0.1,@,0.3,0)", Hostile, ScriptError},
        {"placeatom(Na,1,4a,0.1,0.2,0.3,@)", Hostile, ScriptError},
        {"newrigid(body.pmo,@)", Huge, ScriptError},
        {"placerigid(body.pmo,@,0.1,0.2,0.3,0,0)", "-2147483648 2147483648 4294967297", ScriptError},
        {"placerigid(body.pmo,1,@,0.2,0.3,0,0)", Hostile, ScriptError},
        {"placerigid(body.pmo,1,0.1,0.2,0.3,@,0)", Huge, ScriptError},
        {"placerigid(body.pmo,1,0.1,0.2,0.3,0,@)", Huge, ScriptError},
    };
    for (const ScriptCase& c : cases)
        for (const std::string& probe : Words(c.probes)) {
            // Every probe gets a fresh structure and a script of one line, so no earlier case can
            // influence the result.
            const std::string line = With(c.line, probe);
            CStructure s;
            CStringArray script, none;
            Fill(script, {line.c_str()});
            // The mask drops the two reflection warnings. What remains must equal the expected
            // bits exactly, so a refusal under another stopping bit also fails.
            EXPECT_EQ(ReadJobScript(s, script, none, none, none, none, "") & ScriptStoppingBits, c.bits) << line;
            // Holds for accepted and refused lines alike: a site that was created before the
            // refusal must not carry a non-finite charge or occupancy either.
            for (INT_PTR i = 0; i < s.parms.sites.GetSize(); ++i)
                EXPECT_TRUE(std::isfinite(s.parms.sites[i].charge) && std::isfinite(s.parms.sites[i].occupancy))
                    << line;
        }
}

// The fields of a job's values that take any size are held to their types.
TEST(HostileNumbersTest, ScriptFieldsOfAnySizeAreHeldToTheirType)
{
    CStructure s;
    CStringArray script, none;
    Fill(script, {"set(seed,1e40)", "set(writestep,-1e40)", "set(z,1e40)", "set(resolution,1e40)"});
    // Compared without the mask, so holding a value to its range must not raise even a warning.
    EXPECT_EQ(ReadJobScript(s, script, none, none, none, none, ""), 0);
    EXPECT_EQ(s.diff42.seed, std::numeric_limits<LONG>::max());
    EXPECT_EQ(s.diff42.writeStep, std::numeric_limits<LONG>::min());
    EXPECT_EQ(s.diff42.zValue, std::numeric_limits<SHORT>::max());
    // 1e40 lies above the largest float, about 3.4e38, so a plain conversion would give infinity
    // instead of this maximum.
    EXPECT_EQ(s.diff42.resolution, std::numeric_limits<float>::max());
}

// A null bond means that the configuration has no bond line.
struct ConfigurationCase {
    const char* cell;
    const char* atom;
    const char* bond;
    const char* probes;
    bool full = false;  // the line counts only where the results are taken whole
};

// The same configuration lines read by the job script and as a run's results.
TEST(HostileNumbersTest, ConfigurationLinesRefuseWhatNoFieldHolds)
{
    // The integer probes sit at the edges of their fields: 32768 is one above a 16-bit maximum,
    // while 128 and -129 are one outside a signed 8-bit range. The bond's second atom number is
    // probed with negative values.
    const ConfigurationCase cases[] = {
        {"@ 6.0 7.0 90 90 90", AtomLine, nullptr, Hostile, true},
        {"5.0 6.0 7.0 90 @ 90", AtomLine, nullptr, Hostile, true},
        {CellLine, "na @ 4a 0.1 0.2 0.3 1.0 0 1", nullptr, Hostile},
        {CellLine, "na 1.0 4a @ 0.2 0.3 1.0 0 1", nullptr, Hostile},
        {CellLine, "na 1.0 4a 0.1 0.2 @ 1.0 0 1", nullptr, Hostile},
        {CellLine, "na 1.0 4a 0.1 0.2 0.3 @ 0 1", nullptr, Hostile},
        {CellLine, "na 1.0 4a 0.1 0.2 0.3 1.0 @ 1", nullptr, "16 -1 2147483647 -2147483648"},
        {CellLine, "na 1.0 4a 0.1 0.2 0.3 1.0 0 @", nullptr, "-1 32768 2147483647 -2147483648"},
        {CellLine, AtomLine, "1 @ 0 0 0 -1.0", "-1 -2147483648"},
        {CellLine, AtomLine, "1 1 @ 0 0 -1.0", "128 -129 2147483647 -2147483648"},
        {CellLine, AtomLine, "1 1 0 0 0 @", NonFinite},
    };
    for (const ConfigurationCase& c : cases)
        for (const std::string& probe : Words(c.probes)) {
            // Only one of the three texts holds the "@", so the other two pass through With
            // unchanged.
            const std::string cell = With(c.cell, probe), atom = With(c.atom, probe);
            const std::string bond = c.bond ? With(c.bond, probe) : std::string();
            CStringArray cfg;
            // The cell is the third line, followed by one atom and, where the case has one, a
            // bond.
            Fill(cfg, {"p1", "100", cell.c_str(), atom.c_str()});
            if (c.bond)
                cfg.Add(bond.c_str());
            const std::string what = std::string(cell).append(" | ").append(atom).append(" | ").append(bond);

            CStructure read;
            CStringArray script, none;
            // The configuration lines are read only through this command; the script holds nothing
            // else that could fail.
            Fill(script, {"loadcfg"});
            EXPECT_EQ(ReadJobScript(read, script, cfg, none, none, none, "") & ScriptStoppingBits,
                      ScriptConfigurationError)
                << what;

            CStructure taken;
            // One sodium site, to match the single "na" atom of the configuration.
            Define(taken, {Entry(11, 1, 0.1f, 0.1f, 0.1f)}, "P 1");
            for (const int mode : {ResultsFull, ResultsCoordinates, ResultsWithRigidBodies}) {
                // The same structure goes through all the modes. The cell cases skip
                // ResultsCoordinates, because a bad cell line counts only when the results are
                // taken whole.
                if (mode != ResultsCoordinates || !c.full)
                    EXPECT_EQ(ReadJobResults(taken, mode, cfg, none, none, nullptr), -1) << mode << ": " << what;
            }
            // The refused readings must leave the site's x as it was, which matters most for the
            // case that probes that very coordinate.
            EXPECT_FLOAT_EQ(taken.parms.sites[0].xyz[0], 0.1f);
        }
}

TEST(HostileNumbersTest, MoleculeFileRefusesWhatNoFieldHolds)
{
    // Three atom lines with the probe in different number fields, and a bond line with the probe
    // in its last field.
    const char* const lines[] = {"C @ 0.0 0.0 0.0", "C 0.0 @ 0.0 0.0", "C 0.0 0.0 0.0 @", "1 2 @"};
    for (const char* line : lines)
        for (const std::string& probe : Words(NonFinite)) {
            const std::string text = With(line, probe);
            CStringArray molecule;
            // Two good atoms come first, so the bond "1 2" names existing atoms and only its last
            // number can be the cause of the refusal.
            Fill(molecule, {"body", "C 0.0 0.0 0.0 0.0", "C 0.0 1.5 0.0 0.0", text.c_str()});
            CDiff42Rigid body;
            EXPECT_EQ(body.ReadMoleculeText(molecule, "body", 1, -1, nullptr, 0, 0), 0) << text;
        }
    // Atom numbers from 1 become indices only when they name an atom.
    for (const char* bond : {"-2147483648 1 1.5", "1 -2147483648 1.5", "0 1 1.5", "2147483647 1 1.5"}) {
        // The molecule has two atoms, so the valid numbers are 1 and 2. Taking 1 from 0 gives
        // index -1, and taking 1 from -2147483648 overflows a 32-bit integer, so the range has to
        // be checked before the subtraction.
        CStringArray molecule;
        Fill(molecule, {"body", "C 0.0 0.0 0.0 0.0", "C 0.0 1.5 0.0 0.0", bond});
        CDiff42Rigid body;
        EXPECT_EQ(body.ReadMoleculeText(molecule, "body", 1, -1, nullptr, 0, 0), 0) << bond;
    }
}

// A charge the engine's files may carry but no site keeps (a document reopened would drop it) is
// taken as no charge, wherever an engine's atom becomes a site: the same structure is then saved
// before and after reopening.
TEST(HostileNumbersTest, ChargesNoSiteKeepsAreTakenAsNoCharge)
{
    const char* const charges[] = {"90", "-44.85", "999"};
    for (const char* charge : charges) {
        const std::string atom = std::string("na ") + charge + " 4a 0.1 0.2 0.3 1.0 0 1";
        const std::string free = std::string("newatoms(Na,") + charge + ",2)";
        const std::string placed = std::string("placeatom(Na,") + charge + ",4a,0.1,0.2,0.3,0)";
        CStringArray cfg, script, none;
        Fill(cfg, {"p1", "100", CellLine, atom.c_str()});
        // One command for each way into the site list: a free entry, a placed atom and the
        // configuration's atom.
        Fill(script, {free.c_str(), placed.c_str(), "loadcfg"});

        CStructure read;
        EXPECT_EQ(ReadJobScript(read, script, cfg, none, none, none, "") & ScriptStoppingBits, 0) << charge;
        // One site per command: the free entry of two atoms is a single site with a count.
        ASSERT_EQ(read.parms.sites.GetSize(), 3) << charge;
        // The expected value comes from PlausibleCharge with an absurd charge, so the test does
        // not repeat the program's own mark for no charge.
        for (INT_PTR i = 0; i < read.parms.sites.GetSize(); ++i)
            EXPECT_EQ(read.parms.sites[i].charge, PlausibleCharge(1e9f)) << charge << " site " << i;

        CStructure taken;
        // The site starts with charge 1, so the final check shows that the reading replaced it
        // rather than left it alone.
        Define(taken, {Entry(11, 1, 0.1f, 0.1f, 0.1f)}, "P 1");
        ASSERT_GE(ReadJobResults(taken, ResultsFull, cfg, none, none, nullptr), 0) << charge;
        EXPECT_EQ(taken.parms.sites[0].charge, PlausibleCharge(1e9f)) << charge;
    }
}

// A structure's free entry may hold any occupancy (a document's record, a keyword structure text
// multiplying a fraction by an occupancy): the script counts it as its reader takes it.
TEST(HostileNumbersTest, FreeEntriesAreWrittenAsCountsTheReaderTakes)
{
    // 2.4 is written as the whole number 2. Anything beyond 65535 in either direction, infinity
    // included, is held to that bound with its sign, and NaN, which has no nearest count, is
    // written as -999.
    const struct {
        float occupancy;
        int count;
    } cases[] = {
        {2.4f, 2},
        {65535.0f, 65535},
        {1e30f, 65535},
        {-1e30f, -65535},
        {std::numeric_limits<float>::infinity(), 65535},
        {std::numeric_limits<float>::quiet_NaN(), -999},
    };
    for (const auto& c : cases) {
        CStructure s;
        // Coordinates of -999 leave the entry without a place, so the script writes it as newatoms
        // with a count instead of placeatom.
        Define(s, {Entry(11, 1.0f, -999, -999, -999, c.occupancy)});
        s.diff42.useSpaceGroup = 1;
        CStringArray script, none;
        ASSERT_EQ(WriteJobScript(s, "job", script, JobScriptSolution), 1) << c.occupancy;
        CString expected;
        expected.Format("newatoms(Na,1.00,%d)", c.count);
        // The entry's command is expected as the third line of the script, with the charge to two
        // decimals.
        EXPECT_EQ(Texts(script)[2], expected.GetString()) << c.occupancy;
        CStructure read;
        // Closes the round trip: each count written above, the negative ones too, must be accepted
        // when the script is read back.
        EXPECT_EQ(ReadJobScript(read, script, none, none, none, none, "") & ScriptStoppingBits, 0) << c.occupancy;
    }
}

}  // namespace
