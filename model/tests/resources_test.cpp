/*
 * Checks the program-wide resources: atom types with their designs, bond lengths, the standard
 * bond design and rigid bodies. Load sets up the built-in content and lays the profile's entries
 * over it; Save writes the lists as comma-separated profile values that another CResources can
 * load. An atom type refers to its look by designIndex, and equal designs are shared, so tests go
 * from type to design through that index. The last tests cover the matching and filling of
 * atom-type pairs and profiles whose counts are damaged.
 */
#include "model/resources.h"

#include "model/rigidbodies.h"

#include "model/base/tests/profilefixture.h"

#include "platform/ui/messagebox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Load wants the path of a potential file; one that does not exist keeps the pair and covalent
// lists free of file data, so results depend on the built-in content and the profile alone.
class ResourcesTest : public ProfileTest {
protected:
    // A path where no potential file is.
    const char* NoFile() const { return "no-such-folder/pot.pdt"; }
};

TEST_F(ResourcesTest, EmptyProfileGivesTheBuiltInContent)
{
    CResources r;
    r.Load(NoFile());
    // ASSERT rather than EXPECT, because the lines below index up to 279. There are fewer designs
    // than types since types with an equal look share one.
    ASSERT_EQ(r.AtomTypes.GetSize(), 280);
    EXPECT_EQ(r.AtomDesigns.GetSize(), 162);
    EXPECT_EQ(r.BondLengths.GetSize(), 101);
    EXPECT_EQ(r.AtomTypePairs.GetSize(), 0);
    EXPECT_EQ(r.CovalentParms.GetSize(), 0);
    EXPECT_EQ(r.RigidMolecules.GetSize(), 0);
    EXPECT_EQ(r.RigidTemplates.GetSize(), 0);
    EXPECT_TRUE(r.StandardBondDesign.IsEqual(CResources().StandardBondDesign));

    EXPECT_EQ(r.AtomTypes[0].element, 1);
    EXPECT_EQ(r.AtomTypes[0].charge, -1.0f);
    EXPECT_EQ(r.AtomTypes[279].element, 109);
    EXPECT_EQ(r.AtomTypes[279].charge, 1.0f);
    // Later tests rely on Fe+3 standing at index 80, so a change in the order of the built-in
    // table breaks them as well.
    const CAtomType& fe = r.AtomTypes[80];
    EXPECT_STREQ(fe.name, "Fe+3");
    EXPECT_EQ(fe.radius, 0.49f);
    const CAtomDesign& design = r.AtomDesigns[fe.designIndex];
    EXPECT_EQ(design.ballRadius, 0.255f);
    EXPECT_EQ(design.spaceFillingRadius, 2.0f);
    EXPECT_EQ(design.interiorColour, 0x008080);
    // -1 means no colour of its own; the profile writes it as FFFFFFFF.
    EXPECT_EQ(design.edgeColour, -1);

    // D and T repeat H and share its designs; a row's own colour makes its own design.
    for (int i = 0; i < 3; ++i) {
        // The last six types are two runs of three that follow the first three. The design is
        // checked on the second run and the radius on the first.
        EXPECT_EQ(r.AtomTypes[277 + i].designIndex, r.AtomTypes[i].designIndex);
        EXPECT_EQ(r.AtomTypes[274 + i].radius, r.AtomTypes[i].radius);
    }
    const int carbon = FindAtomTypeIndex(r.AtomTypes, 6, 0.0f);
    EXPECT_EQ(r.AtomDesigns[r.AtomTypes[carbon].designIndex].interiorColour, LONG(RGB(128, 128, 128)));
    // A negative radius is a real value in this table, so a sign test cannot serve to detect an
    // unset one.
    EXPECT_EQ(r.AtomTypes[FindAtomTypeIndex(r.AtomTypes, 6, 4.0f)].radius, -0.08f);
}

TEST_F(ResourcesTest, MeanRadiusAndDefaultDesign)
{
    CResources r;
    r.InitDefaultAtomTypes();
    const BYTE elements[3] = {8, 26, 103};
    const float charges[3] = {-2.0f, 3.0f, 0.0f};
    // O-2 gives 1.21 and Fe+3 gives 0.49. Element 103 has no built-in type and counts with the
    // fallback 1.2, so the mean is 2.9 / 3, about 0.967.
    EXPECT_FLOAT_EQ(r.GetMeanRadius(3, elements, charges), (1.21f + 0.49f + 1.2f) / 3);

    const CAtomDesign* feNeutral = r.FindAtomDesign(26, 0.0f);
    ASSERT_NE(feNeutral, nullptr);
    // Fe+1 is not built in, so the search falls back to the neutral type of the same element. If
    // there is no neutral one either, the result is null, which callers have to expect.
    EXPECT_EQ(r.FindAtomDesign(26, 1.0f), feNeutral);
    EXPECT_EQ(feNeutral->ballRadius, 0.375f);
    EXPECT_EQ(r.FindAtomDesign(103, 3.0f), nullptr);
    EXPECT_EQ(r.FindAtomDesign(96, 0.0f), nullptr);  // curium is built in only as +3
}

TEST_F(ResourcesTest, SetAtomTypeReplacesInPlaceOrAppends)
{
    CResources r;
    r.InitDefaultAtomTypes();
    CAtomType fe(26, 3.0f);
    fe.radius = 0.5f;
    CAtomDesign red;
    red.interiorColour = 0x0000FF;
    // Element and charge identify a type. Fe+3 exists, so it is overwritten at 80 and the list
    // keeps its 280 entries, while the new design is appended as number 162. The design used
    // before stays in the list, since other types may share it.
    EXPECT_EQ(r.SetAtomType(fe, red), 80);
    EXPECT_EQ(r.AtomTypes.GetSize(), 280);
    EXPECT_EQ(r.AtomDesigns.GetSize(), 163);
    EXPECT_EQ(r.AtomTypes[80].designIndex, 162);
    EXPECT_EQ(r.AtomTypes[80].radius, 0.5f);

    // An equal design is shared, a new type appended.
    EXPECT_EQ(r.SetAtomType(CAtomType(26, 1.0f), red), 280);
    EXPECT_EQ(r.AtomTypes[280].designIndex, 162);
    EXPECT_EQ(r.AtomDesigns.GetSize(), 163);
}

TEST_F(ResourcesTest, StoredAtomTypesReplaceBuiltInsOrAppendAndBadEntriesAreSkipped)
{
    // The count covers entries 000 to 006. Number 000 replaces the built-in Fe+3, 001 and 006 are
    // appended, and the other four are dropped for a bad element or number: 280 + 2 = 282.
    app.WriteProfileInt("AtomTypes", "AtomTypeCount", 7);
    // Fields in order: element, charge, radius, ball and space-filling radius, style, the
    // hexadecimal interior, edge and pattern colours, brush, pen, two thickness values, three
    // specular, three emissive, shininess, opacity and noEllipsoid. Nearly every value differs
    // from its neighbours, so fields read in the wrong order show up below.
    app.WriteProfileString("AtomTypes", "AtomType#000",
                           "26,3.000,0.600,0.300,2.500,2,000000FF,00000000,FFFFFFFF,3,4,0.100,0.200,0.500,0.600,"
                           "0.700,0.010,0.020,0.030,64,0.800,1");
    app.WriteProfileString("AtomTypes", "AtomType#001", "26,1.000,0.550");
    app.WriteProfileString("AtomTypes", "AtomType#002", "0,1.000,0.550");
    // 256 would turn into 0 if it were cut to a byte before the range check.
    app.WriteProfileString("AtomTypes", "AtomType#003", "256,1.000,0.550");
    app.WriteProfileString("AtomTypes", "AtomType#004", "110,1.000,0.550");
    app.WriteProfileString("AtomTypes", "AtomType#005", "8,-2.000,1.5x0");
    app.WriteProfileString("AtomTypes", "AtomType#006", "8,-999.000,1.300,-999.000,2.000,-1");
    app.WriteProfileString("AtomTypes", "AtomType#007", "9,-1.000,1.000");  // beyond the count
    CResources r;
    r.Load(NoFile());
    ASSERT_EQ(r.AtomTypes.GetSize(), 282);
    const CAtomType& fe = r.AtomTypes[80];
    EXPECT_EQ(fe.radius, 0.6f);
    const CAtomDesign& d = r.AtomDesigns[fe.designIndex];
    EXPECT_EQ(d.ballRadius, 0.3f);
    EXPECT_EQ(d.spaceFillingRadius, 2.5f);
    EXPECT_EQ(d.style, 2);
    EXPECT_EQ(d.interiorColour, 0xFF);
    EXPECT_EQ(d.edgeColour, 0);
    EXPECT_EQ(d.patternColour, -1);
    EXPECT_EQ(d.brush, 3);
    EXPECT_EQ(d.pen, 4);
    EXPECT_EQ(d.patternThickness, 0.2f);
    EXPECT_EQ(d.specular[2], 0.7f);
    EXPECT_EQ(d.emissive[0], 0.01f);
    EXPECT_EQ(d.shininess, 64);
    EXPECT_EQ(d.opacity, 0.8f);
    EXPECT_EQ(d.noEllipsoid, 1);

    EXPECT_EQ(r.AtomTypes[280].element, 26);
    EXPECT_EQ(r.AtomTypes[280].charge, 1.0f);
    EXPECT_EQ(r.AtomTypes[280].radius, 0.55f);
    // An entry may stop after the radius; the design then keeps its defaults.
    EXPECT_TRUE(r.AtomDesigns[r.AtomTypes[280].designIndex].IsEqual(CAtomDesign()));
    // Markers keep the defaults: charge unset, ball radius 0.3, style 1.
    EXPECT_EQ(r.AtomTypes[281].element, 8);
    EXPECT_EQ(r.AtomTypes[281].charge, -999.0f);
    EXPECT_STREQ(r.AtomTypes[281].name, "O");
    EXPECT_TRUE(r.AtomDesigns[r.AtomTypes[281].designIndex].IsEqual(CAtomDesign()));
}

TEST_F(ResourcesTest, SaveWritesTheDocumentedValuesAndLoadsThemBack)
{
    CResources r;
    r.InitDefaultAtomTypes();
    // A mixed type is not written to the profile. It takes index 280 in memory and the next type
    // 281, but after saving the latter is entry 280 and the count is 281, not 282.
    CAtomType mixed(MixedElement, -999.0f);
    mixed.componentCount = 2;
    mixed.componentElements[0] = 26;
    mixed.componentElements[1] = 25;
    r.SetAtomType(mixed, CAtomDesign());
    CAtomType extra(26, 1.0f);
    extra.radius = 0.7f;
    CAtomDesign design;
    // The changed values sit at the start of the specular group and at the end of the emissive
    // one, so a shift by one field in writing or reading would be noticed.
    design.specular[0] = 0.25f;
    design.emissive[2] = 0.5f;
    design.opacity = 0.75f;
    design.shininess = 7;
    design.noEllipsoid = 1;
    r.SetAtomType(extra, design);
    // Lies just past the new count of 281. The reload below must not pick it up, which shows that
    // the count, not the presence of a key, ends the list.
    app.WriteProfileString("AtomTypes", "AtomType#281", "9,-1.000,1.000");  // stale
    r.Save();

    EXPECT_EQ(app.GetProfileInt("AtomTypes", "AtomTypeCount", 0), 281u);
    EXPECT_STREQ(app.GetProfileString("AtomTypes", "AtomType#080"),
                 "26,3.000,0.490,0.255,2.000,1,00008080,FFFFFFFF,FFFFFFFF,1,1,0.000,0.000,1.000,1.000,1.000,"
                 "0.000,0.000,0.000,128,1.000,0");
    EXPECT_STREQ(app.GetProfileString("AtomTypes", "AtomType#280"),
                 "26,1.000,0.700,0.300,2.000,1,FFFFFFFF,FFFFFFFF,FFFFFFFF,1,1,0.000,0.000,0.250,1.000,1.000,"
                 "0.000,0.000,0.500,7,0.750,1");
    EXPECT_STREQ(app.GetProfileString("BondTypes", "StandardDesign"),
                 "2,0.120,00C0C0C0,00000000,1,1,0.000,1.000,1.000,1.000,0.000,0.000,0.000,128,1.000,0");
    EXPECT_STREQ(app.GetProfileString("BondLengths", "BondLength#025"), "6,6,1.380");

    CResources back;
    back.Load(NoFile());
    ASSERT_EQ(back.AtomTypes.GetSize(), 281);
    EXPECT_EQ(back.AtomTypes[280].radius, 0.7f);
    EXPECT_TRUE(back.AtomDesigns[back.AtomTypes[280].designIndex].IsEqual(design));
    EXPECT_EQ(back.BondLengths.GetSize(), 101);
    // The 162 built-in designs plus the one of the added type. The design of the mixed type is
    // gone together with its type.
    EXPECT_EQ(back.AtomDesigns.GetSize(), 163);
}

TEST_F(ResourcesTest, StandardDesignNeedsAllSixteenFields)
{
    app.WriteProfileString("BondTypes", "StandardDesign",
                           "1,0.200,000000FF,00000000,1,3,0.500,1.000,1.000,1.000,0.000,0.000,0.000,64,0.500,2");
    CResources r;
    r.Load(NoFile());
    EXPECT_EQ(r.StandardBondDesign.style, 1);
    EXPECT_EQ(r.StandardBondDesign.radius, 0.2f);
    EXPECT_EQ(r.StandardBondDesign.interiorColour, 0xFF);
    EXPECT_EQ(r.StandardBondDesign.pen, 3);
    EXPECT_EQ(r.StandardBondDesign.fragmentation, 2);

    // Seven valid fields are not enough: the whole value is ignored and the defaults stand, unlike
    // an atom type entry, which may be short. A fresh object is loaded so that nothing from the
    // first one can hide this.
    app.WriteProfileString("BondTypes", "StandardDesign", "1,0.200,000000FF,00000000,1,3,0.500");
    CResources partial;
    partial.Load(NoFile());
    EXPECT_TRUE(partial.StandardBondDesign.IsEqual(CResources().StandardBondDesign));
}

TEST_F(ResourcesTest, RigidBodiesRoundTripAndTemplatesKeepOnlyTheirNumber)
{
    CDiff42Rigid body;
    body.SetName("Benzene");
    body.copies = 2;
    body.placeFlags = 3;
    body.anchorAtom = 1;
    body.position[0] = 0.25f;
    body.position[1] = 0.5f;
    body.position[2] = 0.75f;
    tagDIFF42RIGIDATOM c{6, 0, 1, 0.0f, 1.39f, 0.0f, 0.0f};
    tagDIFF42RIGIDATOM h{1, 0, 1, 0.0f, 2.47f, 0.0f, 0.0f};
    tagDIFF42RIGIDATOM du{0, 0, 1, -0.5f, 0.0f, 0.0f, 0.0f};
    body.atoms.Add(c);
    body.atoms.Add(h);
    body.atoms.Add(du);
    body.bonds.Add(tagDIFF42RIGIDBOND{0, 1, -1.0f});
    body.bonds.Add(tagDIFF42RIGIDBOND{1, 2, 1.0f});

    CResources r;
    // The result is 1 for a new body and 0 for a replaced one. Names are compared without regard
    // to case, so "benzene" replaces "Benzene" and brings its own spelling and copies with it.
    EXPECT_EQ(r.StoreRigidBody(body), 1);
    CDiff42Rigid renamed(body);
    renamed.SetName("benzene");
    renamed.copies = 5;
    EXPECT_EQ(r.StoreRigidBody(renamed), 0);
    ASSERT_EQ(r.RigidMolecules.GetSize(), 1);
    EXPECT_EQ(r.RigidMolecules[0].copies, 5);
    // The second argument chooses the list, 0 for molecules and 1 for templates. The result points
    // into the list itself, so it must not be kept across a change that can move the elements.
    EXPECT_EQ(r.FindRigidBody("BENZENE", 0), &r.RigidMolecules[0]);
    EXPECT_EQ(r.FindRigidBody("BENZENE", 1), nullptr);
    EXPECT_EQ(r.FindRigidBody(nullptr, 0), nullptr);
    // Templates are saved as a bare number. After loading there are three again, all without
    // content, which is why a search for the empty name finds the first.
    r.RigidTemplates.SetSize(3);
    r.Save();

    // Charges are stored with two decimals and coordinates with five, so finer differences are
    // lost in a round trip. Element 0 again appears as Du and has to be read back as 0.
    EXPECT_STREQ(app.GetProfileString("RBMolecule#0", "Atom#2"), "Du,1,-0.50,0.00000,0.00000,0.00000");
    EXPECT_STREQ(app.GetProfileString("RBMolecule#0", "Bond#0"), "0,1,-1.000");
    EXPECT_STREQ(app.GetProfileString("RBMolecule#0", "Position"), "0.25000,0.50000,0.75000");

    CResources back;
    back.Load(NoFile());
    ASSERT_EQ(back.RigidMolecules.GetSize(), 1);
    EXPECT_EQ(back.RigidTemplates.GetSize(), 3);
    EXPECT_EQ(back.FindRigidBody("", 1), &back.RigidTemplates[0]);
    const CDiff42Rigid& m = back.RigidMolecules[0];
    EXPECT_STREQ(m.name, "benzene");
    EXPECT_EQ(m.copies, 5);
    EXPECT_EQ(m.placeFlags, 3);
    EXPECT_EQ(m.anchorAtom, 1);
    EXPECT_EQ(m.position[2], 0.75f);
    ASSERT_EQ(m.atoms.GetSize(), 3);
    EXPECT_EQ(m.atoms[0].element, 6);
    EXPECT_EQ(m.atoms[1].x, 2.47f);
    EXPECT_EQ(m.atoms[2].element, 0);
    EXPECT_EQ(m.atoms[2].charge, -0.5f);
    ASSERT_EQ(m.bonds.GetSize(), 2);
    EXPECT_EQ(m.bonds[1].atom2, 2);
    EXPECT_EQ(m.bonds[1].bondValue, 1.0f);
}

TEST_F(ResourcesTest, RigidBodyReadingDropsBadAtomsAndBondsOutsideTheBody)
{
    const char* s = "RBMolecule#0";
    app.WriteProfileInt("RBSummary", "RBMoleculeCount", 1);
    app.WriteProfileString(s, "Identifier", "A name of forty characters, far too long");
    // RefAtom counts in the stored list, where number 2 is the oxygen.
    app.WriteProfileInt(s, "RefAtom", 2);
    app.WriteProfileInt(s, "AtomCount", 3);
    app.WriteProfileInt(s, "BondCount", 4);
    app.WriteProfileString(s, "Atom#0", "C,1,0.00,0.0,0.0,0.0");
    // "Carbon" is not an element symbol, so this atom is dropped and the oxygen behind it moves
    // from index 2 to 1.
    app.WriteProfileString(s, "Atom#1", "Carbon,2,0.00,1.0,0.0,0.0");
    app.WriteProfileString(s, "Atom#2", "O,1,-2.00,2.0,0.0,0.0");
    app.WriteProfileString(s, "Bond#0", "0,2,1.000");
    app.WriteProfileString(s, "Bond#1", "0,1,1.000");
    // Atom 7 lies beyond the three stored ones, and the next bond has a value that is not a
    // number; neither is kept.
    app.WriteProfileString(s, "Bond#2", "2,7,1.000");
    app.WriteProfileString(s, "Bond#3", "2,0,x");
    CResources r;
    r.Load(NoFile());
    ASSERT_EQ(r.RigidMolecules.GetSize(), 1);
    const CDiff42Rigid& m = r.RigidMolecules[0];
    // The name is cut to 31 characters, leaving room for the terminator.
    EXPECT_STREQ(m.name, "A name of forty characters, far");
    ASSERT_EQ(m.atoms.GetSize(), 2);
    EXPECT_EQ(m.atoms[1].element, 8);
    // The stored 2 would point past the two remaining atoms; the reference atom is now 1, the new
    // place of the oxygen. The remaining bond likewise joins 0 and 1, both inside the shortened
    // list.
    EXPECT_EQ(m.anchorAtom, 1);
    ASSERT_EQ(m.bonds.GetSize(), 1);
    EXPECT_EQ(m.bonds[0].atom1, 0);
    EXPECT_EQ(m.bonds[0].atom2, 1);
    // The profile holds no Position for this body, so the coordinates stay unset.
    EXPECT_EQ(m.position[0], -999.0f);
}

TEST(Diff42ParmsTest, PairsMatchWithinAHundredthInEitherOrder)
{
    CDiff42AtomTypePair a, b, c;
    a.element1 = 8;
    a.charge1 = -2.0f;
    a.element2 = 14;
    a.charge2 = 4.0f;
    // The same pair with its ends swapped and both charges off by 0.005, inside the tolerance. The
    // charge 3.98 of c is off by 0.02 and must not match; b is checked against a as well because
    // the comparison has to be symmetric.
    b.element1 = 14;
    b.charge1 = 4.005f;
    b.element2 = 8;
    b.charge2 = -1.995f;
    c = a;
    c.charge2 = 3.98f;
    EXPECT_TRUE(a.IsSamePair(b));
    EXPECT_TRUE(b.IsSamePair(a));
    EXPECT_FALSE(a.IsSamePair(c));

    c = a;
    c.ljA = 5.0;
    // values is an array member, so a copy has to bring over its elements as well as the plain
    // fields.
    c.values.Add(1.5f);
    CDiff42AtomTypePair copy(c);
    EXPECT_EQ(copy.values.GetSize(), 1);
    EXPECT_EQ(copy.ljA, 5.0);
    c.repulsionDistance = 1.0f;
    c.ljC = 2.0;
    for (double& v : c.buckingham)
        v = 3.0;
    // By now each of c's parameters is defined, so nothing can be filled and the result is false.
    // In the other direction b is still empty and takes them over.
    EXPECT_FALSE(c.FillUndefinedFrom(b));
    EXPECT_TRUE(b.FillUndefinedFrom(c));
    EXPECT_EQ(b.buckingham[3], 3.0);

    CDiff42Rigid body;
    // The result is 1 when the name had to be cut and 0 when it fitted.
    EXPECT_EQ(body.SetName("A name of forty characters, far too long"), 1);
    EXPECT_STREQ(body.name, "A name of forty characters, far");
    EXPECT_EQ(body.SetName("short"), 0);
    EXPECT_STREQ(body.name, "short");
}

// Every count of the resources is bounded by the entries the profile holds: a larger one is a
// damaged profile, the user is warned once, and the defaults stand.
TEST_F(ResourcesTest, CountsBeyondTheStoredEntriesWarnOnceAndKeepTheDefaults)
{
    struct Count {
        const char* section;
        const char* key;
    };
    const Count counts[] = {
        {"AtomTypes", "AtomTypeCount"},   {"BondLengths", "BondLengthCount"}, {"PotentialParameters", "PotParmCount"},
        {"RBSummary", "RBMoleculeCount"}, {"RBSummary", "RBTemplateCount"},   {"RBMolecule#0", "AtomCount"},
        {"RBMolecule#0", "BondCount"},
    };
    CResources defaults;
    defaults.Load(NoFile());
    // Taken after a load with an undamaged profile, so only messages caused by the damaged counts
    // are compared at the end.
    const size_t before = HeadlessPrompt().Messages().size();
    for (const Count& damaged : counts)
        for (const int value : {100000, 2147483647, -2147483647 - 1}) {
            app.GetProfileStore().DeleteSection("AtomTypes");
            // Each round first builds a valid profile with one water molecule and then spoils a
            // single count. The order matters: the damaged value has to be written last, since
            // three of the keys are also set here.
            app.WriteProfileInt("RBSummary", "RBMoleculeCount", 1);
            app.WriteProfileString("RBMolecule#0", "Identifier", "water");
            app.WriteProfileInt("RBMolecule#0", "AtomCount", 1);
            app.WriteProfileInt("RBMolecule#0", "BondCount", 0);
            app.WriteProfileString("RBMolecule#0", "Atom#0", "O,1,0.00,0.00000,0.00000,0.00000");
            app.WriteProfileInt(damaged.section, damaged.key, value);
            CResources r;
            r.Load(NoFile());
            EXPECT_EQ(r.AtomTypes.GetSize(), defaults.AtomTypes.GetSize()) << damaged.key << " " << value;
            EXPECT_EQ(r.BondLengths.GetSize(), defaults.BondLengths.GetSize()) << damaged.key << " " << value;
            EXPECT_EQ(r.AtomTypePairs.GetSize(), 0) << damaged.key << " " << value;
            EXPECT_EQ(r.RigidTemplates.GetSize(), 0) << damaged.key << " " << value;
            // Damage stays local. A bad molecule count loses the molecule, a bad atom count leaves
            // the molecule without atoms, and in the remaining cases the molecule keeps its one
            // atom.
            const bool moleculeKept = std::string(damaged.key) != "RBMoleculeCount";
            ASSERT_EQ(r.RigidMolecules.GetSize(), moleculeKept ? 1 : 0) << damaged.key << " " << value;
            if (moleculeKept) {
                EXPECT_EQ(r.RigidMolecules[0].atoms.GetSize(), std::string(damaged.key) == "AtomCount" ? 0 : 1)
                    << damaged.key << " " << value;
            }
            // Returns the count to 0 so that the next round has just one damaged value; for keys
            // not rewritten above, nothing else would undo it. A bond length count of 0 still
            // leaves the built-in lengths.
            app.WriteProfileInt(damaged.section, damaged.key, 0);
        }
    // Seven keys with three values make 21 damaged loads, each in a new CResources, yet only one
    // message is added. The mark that the user has been warned therefore has to outlive the single
    // object.
    ASSERT_EQ(HeadlessPrompt().Messages().size(), before + 1);
    EXPECT_NE(std::string(HeadlessPrompt().Messages().back().text).find("damaged"), std::string::npos);
}

}  // namespace
