// The type and design commands on rock salt: the sheet each opens by the selection, the type
// sheets' settings and undo steps, and copying one object's style onto others.
#include "editingcommandfixture.h"

#include "editing/dialogs/celledgesdlg.h"
#include "editing/dialogs/polyhedradialogs.h"
#include "picture/dialogs/atomtypesheet.h"
#include "picture/dialogs/bondtypesheet.h"
#include "picture/dialogs/editatomsheet.h"
#include "picture/dialogs/editbondsheet.h"
#include "picture/dialogs/polyhedronsheet.h"

#include "platform/ui/combobox.h"
#include "platform/ui/userinput.h"

#include <cstring>
#include <string>

using namespace documenttest;

namespace {

using DesignCommandTest = EditingCommandTest;

// The name of the sheet a run showed.
std::string SheetKind(CDialog& d)
{
    // A dynamic_cast to a class the dialog is not of gives null, so the tests are tried in turn
    // and a dialog that none of them matches ends as "other".
    if (dynamic_cast<CAtomTypeSheet*>(&d))
        return "atom types";
    if (dynamic_cast<CBondTypeSheet*>(&d))
        return "bond types";
    if (dynamic_cast<CEditAtomSheet*>(&d))
        return "atom designs";
    if (dynamic_cast<CEditBondSheet*>(&d))
        return "bond designs";
    // One class serves two commands, so its type alone cannot name the sheet. The Apply button
    // tells them apart: the sheet for selected polyhedra has it, the sheet for the default design
    // does not.
    if (auto* sheet = dynamic_cast<CPolyhedronSheet*>(&d))
        return sheet->GetDlgItem(ID_APPLY_NOW) ? "polyhedron designs" : "default polyhedron design";
    // This dialog is recognised by its template number instead of its class.
    if (d.GetTemplateID() == IDD_ADD_POLYHEDRA)
        return "add polyhedra";
    return "other";
}

// Runs both design commands with nothing, an atom and a bond selected. The sheet for single
// designs is expected just where the selected kind matches the command; in the other four cases
// the type sheet opens instead.
TEST_F(DesignCommandTest, AtomAndBondDesignsOpenTheSheetOfTheSelection)
{
    struct Case {
        UINT id;
        LONG selected;  // 0 nothing
        const char* sheet;
    };
    const Case cases[] = {
        {ID_ATOM_DESIGNS, 0, "atom types"},
        {ID_ATOM_DESIGNS, ObjectBond, "atom types"},
        {ID_ATOM_DESIGNS, ObjectAtom, "atom designs"},
        {ID_BOND_DESIGNS, 0, "bond types"},
        {ID_BOND_DESIGNS, ObjectAtom, "bond types"},
        {ID_BOND_DESIGNS, ObjectBond, "bond designs"},
    };
    for (const Case& c : cases) {
        S().ClearSelection();
        // A selection of 0 leaves the structure as ClearSelection left it. Otherwise one object is
        // picked, the first atom of site 0 or the first real bond.
        if (c.selected)
            Select(c.selected, {c.selected == ObjectAtom ? AtomOfSite(0) : FirstRealBond});
        // Stays "none" if the command shows no dialog, so the comparison fails with a clear value
        // and not with the name left from the case before.
        std::string shown = "none";
        HeadlessDialogs().Add([&](CDialog& d) { shown = SheetKind(d); });
        EXPECT_TRUE(Enabled(c.id)) << c.id;
        Command(c.id);
        EXPECT_EQ(c.sheet, shown) << c.id << " " << c.selected;
    }
    // Opening the sheets without pressing a button must leave no undo step behind, summed over the
    // six cases.
    EXPECT_EQ(0, m_doc->GetUndoCount());
    // With both type lists empty there is no row a type sheet could show, and the design commands,
    // which fall back to those sheets, are disabled along with them.
    S().atomTypes.types.RemoveAll();
    S().bondTypes.RemoveAll();
    for (UINT id : {ID_ATOM_DESIGNS, ID_BOND_DESIGNS, ID_EDIT_ATOM_TYPES, ID_EDIT_BOND_TYPES})
        EXPECT_FALSE(Enabled(id)) << id;
}

// Unlike the two commands above, these have no type sheet to fall back to, so an empty selection
// or one of the other kind disables them.
TEST_F(DesignCommandTest, TheDesignsOfTheSelectionNeedASelectedObjectOfTheirKind)
{
    S().ClearSelection();
    EXPECT_FALSE(Enabled(ID_EDIT_ATOM_DESIGNS));
    EXPECT_FALSE(Enabled(ID_EDIT_BOND_DESIGNS));
    Select(ObjectAtom, {AtomOfSite(0)});
    EXPECT_TRUE(Enabled(ID_EDIT_ATOM_DESIGNS));
    EXPECT_FALSE(Enabled(ID_EDIT_BOND_DESIGNS));
    // Select adds to the selection, so the atom chosen before is still selected. One bond among
    // other objects is enough for the bond command.
    Select(ObjectBond, {FirstRealBond});
    EXPECT_TRUE(Enabled(ID_EDIT_BOND_DESIGNS));
}

// The atom-type sheet starts on the document's row with the settings' switches and gives both
// back after OK, with undo step 80.
TEST_F(DesignCommandTest, TheAtomTypeSheetKeepsItsRowAndSwitches)
{
    m_doc->m_currentAtomType = 1;
    // The two switches start with opposite values and each is clicked once, so 0 becomes 1 and 1
    // becomes 0. If loading or storing exchanged them, one of the checks would fail.
    theConf.AtomTypes.UpdateAtoms = 0;
    theConf.AtomTypes.UpdateResources = 1;
    HeadlessDialogs().Add([](CDialog& d) {
        auto& sheet = static_cast<CAtomTypeSheet&>(d);
        EXPECT_EQ(1, sheet.m_current);
        EXPECT_FALSE(sheet.m_updateAtoms);
        EXPECT_TRUE(sheet.m_updateResources);
        ClickButton(d, IDC_TYPE_UPDATE);
        ClickButton(d, IDC_TYPE_UPDATE_RESOURCES);
        ClickButton(d, IDOK);
    });
    // Emptied just before the command, so that the single hint 0 expected afterwards is the update
    // made by this command.
    m_view.hints.clear();
    Command(ID_EDIT_ATOM_TYPES);
    EXPECT_EQ(80, m_doc->LastUndoCode());
    EXPECT_EQ(1, theConf.AtomTypes.UpdateAtoms);
    EXPECT_EQ(0, theConf.AtomTypes.UpdateResources);
    EXPECT_EQ((std::vector<LPARAM>{0}), m_view.hints);

    m_doc->m_currentAtomType = 99;  // out of range: the first row
    int row = -1;
    // This handler presses nothing and just notes the row on which the sheet starts; 99 has to
    // arrive there as 0.
    HeadlessDialogs().Add([&](CDialog& d) { row = static_cast<CAtomTypeSheet&>(d).m_current; });
    Command(ID_EDIT_ATOM_TYPES);
    EXPECT_EQ(0, row);
}

// Bond types accepted unchanged: no new bond design, every atom keeps its connected mark.
TEST_F(DesignCommandTest, BondTypesAcceptedUnchangedAddNoDesignAndKeepTheConnections)
{
    const INT_PTR designs = S().bondDesigns.bondDesigns.GetSize();
    // The mark is set by hand on the atoms from FirstRealAtom up. A mark that was clear from the
    // start could not show that the command had removed it.
    for (INT_PTR i = FirstRealAtom; i < S().atoms.atoms.GetSize(); ++i)
        S().atoms.atoms[i].flags |= AtomShellComplete;
    // The switch starts on and the handler clicks it off, so OK is pressed with the update of the
    // bonds turned off and the setting ends at 0.
    theConf.BondTypes.UpdateBonds = 1;
    HeadlessDialogs().Add([](CDialog& d) {
        auto& sheet = static_cast<CBondTypeSheet&>(d);
        EXPECT_TRUE(sheet.m_updateBonds);
        ClickButton(d, IDC_TYPE_UPDATE);
        ClickButton(d, IDOK);
    });
    Command(ID_EDIT_BOND_TYPES);
    EXPECT_EQ(82, m_doc->LastUndoCode());
    EXPECT_EQ(0, theConf.BondTypes.UpdateBonds);
    EXPECT_EQ(designs, S().bondDesigns.bondDesigns.GetSize());
    for (INT_PTR i = FirstRealAtom; i < S().atoms.atoms.GetSize(); ++i)
        EXPECT_NE(0, S().atoms.atoms[i].flags & AtomShellComplete) << i;
}

// Goes through none, one and two selected objects, then through one object of a kind whose style
// cannot be copied.
TEST_F(DesignCommandTest, CopyStyleWantsExactlyOneObject)
{
    S().ClearSelection();
    EXPECT_FALSE(Enabled(ID_COPY_STYLE));
    Select(ObjectAtom, {AtomOfSite(0)});
    EXPECT_TRUE(Enabled(ID_COPY_STYLE));
    // This atom joins the one already selected, which makes two objects.
    Select(ObjectAtom, {AtomOfSite(1)});
    EXPECT_FALSE(Enabled(ID_COPY_STYLE));
    S().ClearSelection();
    // The count is right here, a single object, but a legend still leaves the command disabled.
    S().SelectObject(CObjectInfo(ObjectLegend, 0), 1);
    EXPECT_FALSE(Enabled(ID_COPY_STYLE));
}

// Paste Style is enabled where the copied kind meets a selected object that takes it; atom and
// bond labels take each other's style.
TEST_F(DesignCommandTest, PasteStyleIsEnabledForTheKindsThatTakeTheCopiedStyle)
{
    // A labelled atom and bond, and a user text.
    Select(ObjectAtom, {AtomOfSite(0)});
    // The atom selected above stays selected, so one Add Labels command labels both objects.
    Select(ObjectBond, {FirstRealBond});
    Command(ID_ADD_LABELS);
    CUserText text;
    text.LoadDefaults();
    text.text = "NaCl";
    // The text goes straight into the list without a command. The table below refers to it as
    // entry 0, which presumes that the structure had no user text before.
    S().userTexts.userTexts.Add(text);
    const int atomLabel = S().atoms.atoms[AtomOfSite(0)].labelIndex;
    const int bondLabel = S().bonds.bonds[FirstRealBond].labelIndex;
    // The indices are used below to select the labels, so a negative one, for an object without a
    // label, has to end the test here.
    ASSERT_GE(atomLabel, 0);
    ASSERT_GE(bondLabel, 0);
    struct Object {
        LONG kind;
        int index;
    };
    const Object objects[] = {{ObjectAtom, AtomOfSite(0)},
                              {ObjectBond, FirstRealBond},
                              {ObjectAtomLabel, atomLabel},
                              {ObjectBondLabel, bondLabel},
                              {ObjectUserText, 0}};
    // enabled[copied][selected]
    const bool enabled[5][5] = {
        {true, false, false, false, false}, {false, true, false, false, false}, {false, false, true, true, false},
        {false, false, true, true, false},  {false, false, false, false, true},
    };
    // For example, copied 2 and selected 3 is an atom label's style onto a bond label,
    // enabled[2][3], which is true; copied 0 and selected 1 is an atom's style onto a bond, which
    // is false.
    for (int copied = 0; copied < 5; ++copied) {
        // Copy Style needs exactly one selected object, so whatever the previous round left
        // selected has to go first.
        S().ClearSelection();
        Select(objects[copied].kind, {objects[copied].index});
        Command(ID_COPY_STYLE);
        for (int selected = 0; selected < 5; ++selected) {
            // The copied style outlives a change of selection, so one copy serves the five targets
            // of the inner loop.
            S().ClearSelection();
            Select(objects[selected].kind, {objects[selected].index});
            EXPECT_EQ(enabled[copied][selected], Enabled(ID_PASTE_STYLE)) << copied << " onto " << selected;
        }
    }
}

// A label's style pasted onto other labels: its font, size and colour, their own texts and places.
TEST_F(DesignCommandTest, ALabelStyleKeepsTheTargetsTextsAndPlaces)
{
    // The first three atoms, all of site 0, carry the target labels; the fourth, of site 1,
    // carries the label whose style is copied.
    const int atoms[] = {AtomOfSite(0), AtomOfSite(0, 1), AtomOfSite(0, 2), AtomOfSite(1)};
    for (int atom : atoms)
        Select(ObjectAtom, {atom});
    Command(ID_ADD_LABELS);
    CArray<CLabel>& labels = S().atomLabels.labels;
    // Looks the label up through the atom's labelIndex on each call, so the same helper prepares
    // the labels before the paste and finds them again after it.
    const auto labelOf = [&](int atom) -> CLabel& { return labels[S().atoms.atoms[atom].labelIndex]; };
    CLabel& model = labelOf(atoms[3]);
    model.size = 0.9f;
    model.colour = RGB(0, 128, 0);
    std::strcpy(model.fontName, "Courier New");
    model.fontAttributes = 1;
    // The targets get offsets 0.1, 0.2 and 0.3 and texts "own 0" to "own 2", values that differ
    // from one another, so a place or text carried over from another label would show.
    for (int i = 0; i < 3; ++i) {
        labelOf(atoms[i]).offset[0] = 0.1f * float(i + 1);
        labelOf(atoms[i]).text.Format("own %d", i);
    }
    S().ClearSelection();
    Select(ObjectAtomLabel, {S().atoms.atoms[atoms[3]].labelIndex});
    Command(ID_COPY_STYLE);
    EXPECT_EQ(1, m_doc->GetUndoCount());  // Add Labels only

    S().ClearSelection();
    for (int i = 0; i < 3; ++i)
        Select(ObjectAtomLabel, {S().atoms.atoms[atoms[i]].labelIndex});
    ASSERT_TRUE(Enabled(ID_PASTE_STYLE));
    m_view.hints.clear();
    Command(ID_PASTE_STYLE);
    EXPECT_EQ(90, m_doc->LastUndoCode());
    EXPECT_EQ((std::vector<LPARAM>{0}), m_view.hints);
    // For i = 1 the size 0.9, colour and font must come from the model, while the offset 0.2 and
    // the text "own 1" must still be the label's own.
    for (int i = 0; i < 3; ++i) {
        const CLabel& label = labelOf(atoms[i]);
        EXPECT_FLOAT_EQ(0.9f, label.size) << i;
        EXPECT_EQ(LONG(RGB(0, 128, 0)), label.colour) << i;
        EXPECT_STREQ("Courier New", label.fontName) << i;
        EXPECT_EQ(1, label.fontAttributes) << i;
        EXPECT_FLOAT_EQ(0.1f * float(i + 1), label.offset[0]) << i;
        CString own;
        own.Format("own %d", i);
        EXPECT_EQ(own, label.text) << i;
    }
}

// A copied atom-label style while only bond labels are selected: enabled, a step, no change.
TEST_F(DesignCommandTest, PastingOntoNothingThatTakesItTakesAStepAndChangesNothing)
{
    Select(ObjectAtom, {AtomOfSite(0)});
    Select(ObjectBond, {FirstRealBond});
    Command(ID_ADD_LABELS);
    // Cleared after the labels are added, so that the flag checked at the end tells about the
    // paste alone.
    m_doc->SetModifiedFlag(FALSE);
    S().ClearSelection();
    Select(ObjectAtomLabel, {S().atoms.atoms[AtomOfSite(0)].labelIndex});
    Command(ID_COPY_STYLE);
    S().ClearSelection();
    Select(ObjectBondLabel, {S().bonds.bonds[FirstRealBond].labelIndex});
    // Taken after the selection is changed, since the later comparison covers the paste and
    // nothing before it.
    const std::vector<BYTE> before = rocksalt::Records(S());
    ASSERT_TRUE(Enabled(ID_PASTE_STYLE));
    m_view.hints.clear();
    Command(ID_PASTE_STYLE);
    // One step is Add Labels and the other is the paste; Copy Style adds none.
    EXPECT_EQ(2, m_doc->GetUndoCount());
    EXPECT_EQ(90, m_doc->LastUndoCode());
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_TRUE(m_view.hints.empty());
    EXPECT_EQ(before, rocksalt::Records(S()));
}

// Polyhedron Designs without a selected centre edit the default design of new polyhedra, with an
// undo step; existing polyhedra take it only with "Update existing polyhedra", and only then is
// the document modified.
TEST_F(DesignCommandTest, PolyhedronDesignsSetTheDefaultAndUpdateExistingPolyhedraOnRequest)
{
    struct Case {
        const char* name;
        bool withPolyhedra;
        bool update;
        bool modified;
    };
    const Case cases[] = {
        {"no polyhedra", false, true, false},
        {"polyhedra kept", true, false, false},
        {"polyhedra updated", true, true, true},
    };
    // Each case adds 0.25 before use, giving 0.50, 0.75 and 1.00. The default thus changes in
    // every case, and these values are exact both as floats and with two decimals, which the
    // comparison by == below relies on.
    float thickness = 0.25f;
    for (const Case& c : cases) {
        thickness += 0.25f;
        // Each case starts without polyhedra, so those built next do not yet have the thickness
        // about to be typed.
        S().polyhedra.RemoveAll();
        if (c.withPolyhedra) {
            const int types[] = {0, 1};
            ASSERT_GT(S().AddPolyhedraAroundTypes(2, types, nullptr, 1.0f, 0), 0) << c.name;
        }
        m_doc->SetModifiedFlag(FALSE);
        // The first case has the switch on but nothing to update: the sheet must show it on yet
        // disabled, and the document must stay unmodified.
        theConf.Polyhedra.UpdateDesigns = c.update;
        const int steps = m_doc->GetUndoCount();
        CString typed;
        typed.Format("%.2f", double(thickness));
        HeadlessDialogs().Add([&](CDialog& d) {
            auto& sheet = static_cast<CPolyhedronSheet&>(d);
            EXPECT_EQ(c.update, sheet.m_update != FALSE) << c.name;
            EXPECT_EQ(!c.withPolyhedra, sheet.m_updateDisabled != FALSE) << c.name;
            TypeText(*sheet.GetActivePage(), IDC_DESIGN_EDGE_THICKNESS, typed);
            ClickButton(d, IDOK);
        });
        Command(ID_POLYHEDRON_DESIGNS);
        EXPECT_EQ(steps + 1, m_doc->GetUndoCount()) << c.name;
        EXPECT_EQ(91, m_doc->LastUndoCode());
        // A new polyhedron that loads the default design shows what the command stored, whether or
        // not the picture has polyhedra.
        CPolyhedron fresh;
        fresh.LoadDefaultDesign();
        EXPECT_FLOAT_EQ(thickness, fresh.EdgeThick) << c.name;
        EXPECT_EQ(c.modified, m_doc->IsModified() != FALSE) << c.name;
        // Checks both directions: with the update on, the polyhedra must have the typed thickness,
        // with it off they must not. Without polyhedra the loop has nothing to check.
        for (INT_PTR i = 0; i < S().polyhedra.polyhedra.GetSize(); ++i)
            EXPECT_EQ(c.update, S().polyhedra.polyhedra[i].EdgeThick == thickness) << c.name;
    }
}

// Polyhedra around both kinds of ion; the indices of the central atoms.
std::vector<int> BuildPolyhedra(CStructure& s)
{
    // The polyhedra are added directly to the structure and not by a command, so no undo step is
    // recorded; a test below counts on finding 0 steps.
    const int types[] = {0, 1};
    EXPECT_GT(s.AddPolyhedraAroundTypes(2, types, nullptr, 1.0f, 0), 0);
    std::vector<int> centres;
    // The centres are recognised by their flag and collected in ascending order of atom index.
    for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i)
        if (s.atoms.atoms[i].flags & AtomPolyhedronCentre)
            centres.push_back(int(i));
    return centres;
}

// Polyhedra and Polyhedron Designs choose the sheet of the selected polyhedra when their rule
// holds; they take no step of their own.
TEST_F(DesignCommandTest, PolyhedraCommandsChooseByTheSelectedCentres)
{
    const std::vector<int> centres = BuildPolyhedra(S());
    ASSERT_GE(centres.size(), 2u);
    int plain = -1;
    // Finds the first visible site atom that is no polyhedron centre; the search ends as soon as
    // plain is set. Without such an atom the mixed selections below could not be formed, so the
    // test stops.
    for (INT_PTR i = FirstRealAtom; i < S().atoms.atoms.GetSize() && plain < 0; ++i)
        if (!(S().atoms.atoms[i].flags & AtomPolyhedronCentre) && !S().atoms.atoms[i].IsHidden() &&
            S().atoms.atoms[i].kind == AtomKindSite)
            plain = int(i);
    ASSERT_GE(plain, 0);
    struct Case {
        UINT id;
        std::vector<int> selected;
        const char* sheet;
        bool editEnabled;
    };
    // The pair of a centre and a plain atom separates the two rules: Polyhedra opens the design
    // sheet just when the selected atoms are all centres, while for Polyhedron Designs one centre
    // among them is enough.
    const Case cases[] = {
        {ID_POLYHEDRA, {centres[0], centres[1]}, "polyhedron designs", true},
        {ID_POLYHEDRA, {centres[0], plain}, "add polyhedra", true},
        {ID_POLYHEDRA, {plain}, "add polyhedra", false},
        {ID_POLYHEDRON_DESIGNS, {centres[0], plain}, "polyhedron designs", true},
        {ID_POLYHEDRON_DESIGNS, {plain}, "default polyhedron design", false},
        {ID_POLYHEDRON_DESIGNS, {}, "default polyhedron design", false},
    };
    for (const Case& c : cases) {
        S().ClearSelection();
        for (int atom : c.selected)
            S().SelectObject(CObjectInfo(ObjectAtom, atom), 1);
        EXPECT_EQ(c.editEnabled, Enabled(ID_EDIT_POLYHEDRON_DESIGNS)) << c.id << " " << c.sheet;
        std::string shown = "none";
        HeadlessDialogs().Add([&](CDialog& d) {
            shown = SheetKind(d);
            // Closing by cancel keeps the sheets from storing anything, as the undo count of 0
            // after the loop requires.
            d.EndDialog(IDCANCEL);
        });
        Command(c.id);
        EXPECT_EQ(c.sheet, shown) << c.id << " " << c.selected.size();
    }
    EXPECT_EQ(0, m_doc->GetUndoCount());
    // The last case selected nothing, so Polyhedra does not depend on a selection. What disables
    // it is the emptying of the picture that follows.
    EXPECT_TRUE(Enabled(ID_POLYHEDRA));
    S().DestroyPicture();
    S().PurgeMarkedObjects();
    EXPECT_FALSE(Enabled(ID_POLYHEDRA));
}

// The design sheet of the selected polyhedra starts from their common design; Apply and OK each
// take a step of their own; the design becomes the default only when asked and fully defined.
TEST_F(DesignCommandTest, EditPolyhedronDesignsSetsTheSelectedPolyhedra)
{
    const std::vector<int> centres = BuildPolyhedra(S());
    ASSERT_GE(centres.size(), 3u);
    CPolyhedra& list = S().polyhedra;
    // Finds the polyhedron by its central atom on each call instead of keeping a reference across
    // the commands. The atom must be a centre, since the index found is used unchecked.
    const auto polyhedronOf = [&](int atom) -> CPolyhedron& { return list.polyhedra[list.FindByCentralAtom(atom)]; };
    // Two selected polyhedra share their edge thickness but not their fill colour.
    polyhedronOf(centres[0]).FillColor = 0x0000FF;
    polyhedronOf(centres[1]).FillColor = 0x00FF00;
    // The third polyhedron is not selected; its own thickness of 0.1 must survive both passes.
    polyhedronOf(centres[2]).EdgeThick = 0.1f;
    Select(ObjectAtom, {centres[0], centres[1]});
    CPolyhedron defaults;
    defaults.LoadDefaultDesign();

    for (const bool saveAsDefault : {false, true}) {
        SCOPED_TRACE(saveAsDefault);
        // The first pass leaves 0.45 behind, so the common starting value of 0.3 is set again for
        // the second.
        polyhedronOf(centres[0]).EdgeThick = 0.3f;
        polyhedronOf(centres[1]).EdgeThick = 0.3f;
        // OK stores the switch as 1, so it is reset for each pass.
        theConf.Polyhedra.UseAtomColor = 0;
        const int steps = m_doc->GetUndoCount();
        m_doc->SetModifiedFlag(FALSE);
        float applied = 0;
        HeadlessDialogs().Add([&](CDialog& d) {
            auto& sheet = static_cast<CPolyhedronSheet&>(d);
            // A value shared by the selected polyhedra appears as it is, while the differing fill
            // colours appear as the mixed value.
            EXPECT_FLOAT_EQ(0.3f, sheet.m_designPage.m_edgeThickness);
            EXPECT_EQ(MixedColour, sheet.m_designPage.m_interior);
            EXPECT_FALSE(sheet.m_saveAsDefault);
            EXPECT_EQ(0, sheet.m_designPage.m_useAtomColour);
            TypeText(*sheet.GetActivePage(), IDC_DESIGN_EDGE_THICKNESS, "0.45");
            ClickButton(d, ID_APPLY_NOW);
            // Read while the sheet is still open, which proves that Apply itself changed the
            // polyhedron and did not leave it to OK.
            applied = polyhedronOf(centres[0]).EdgeThick;
            EXPECT_EQ(steps + 1, m_doc->GetUndoCount());
            // The colour left mixed stays each polyhedron's own.
            EXPECT_EQ(0x0000FF, polyhedronOf(centres[0]).FillColor);
            EXPECT_EQ(0x00FF00, polyhedronOf(centres[1]).FillColor);
            // Gives OK a change of its own after Apply. Together they make the two steps counted
            // below.
            ClickButton(*sheet.GetActivePage(), IDC_POLYHEDRON_USE_ATOM_COLOR);
            if (saveAsDefault)
                ClickButton(d, IDC_POLYHEDRON_SAVE_DEFAULT);
            ClickButton(d, IDOK);
        });
        Command(ID_EDIT_POLYHEDRON_DESIGNS);
        EXPECT_FLOAT_EQ(0.45f, applied);
        EXPECT_EQ(steps + 2, m_doc->GetUndoCount());
        EXPECT_EQ(91, m_doc->LastUndoCode());
        EXPECT_TRUE(m_doc->IsModified());
        EXPECT_FLOAT_EQ(0.45f, polyhedronOf(centres[1]).EdgeThick);
        EXPECT_FLOAT_EQ(0.1f, polyhedronOf(centres[2]).EdgeThick);
        EXPECT_EQ(1, theConf.Polyhedra.UseAtomColor);
        // Puts the two different colours back, so that the next pass again starts from a mixed
        // fill colour whatever the atom colour switch did to them.
        polyhedronOf(centres[0]).FillColor = 0x0000FF;
        polyhedronOf(centres[1]).FillColor = 0x00FF00;
        // The mixed fill colour keeps the design from becoming the default.
        CPolyhedron after;
        after.LoadDefaultDesign();
        EXPECT_FLOAT_EQ(defaults.EdgeThick, after.EdgeThick);
    }

    // With one polyhedron selected the design is whole, and Save as default takes it.
    S().ClearSelection();
    // This polyhedron still has thickness 0.1; with just one selected, no value can be mixed.
    Select(ObjectAtom, {centres[2]});
    HeadlessDialogs().Add([&](CDialog& d) {
        TypeText(*static_cast<CPropertySheet&>(d).GetActivePage(), IDC_DESIGN_EDGE_THICKNESS, "0.55");
        ClickButton(d, IDC_POLYHEDRON_SAVE_DEFAULT);
        ClickButton(d, IDOK);
    });
    Command(ID_EDIT_POLYHEDRON_DESIGNS);
    CPolyhedron saved;
    saved.LoadDefaultDesign();
    EXPECT_FLOAT_EQ(0.55f, saved.EdgeThick);

    // Cancel changes nothing.
    const int steps = m_doc->GetUndoCount();
    // The centre is still selected, so the command opens the same sheet again.
    HeadlessDialogs().Add([](CDialog& d) { ClickButton(d, IDCANCEL); });
    Command(ID_EDIT_POLYHEDRON_DESIGNS);
    EXPECT_EQ(steps, m_doc->GetUndoCount());
}

// Cell Edges Design: the dialog starts from the settings and the picture's axes switch, stores
// its values, and restyles every edge in one undo step; it needs a cell corner in the picture.
TEST_F(DesignCommandTest, CellEdgesDesignRestylesEveryEdge)
{
    S().DestroyPicture();
    S().PurgeMarkedObjects();
    EXPECT_FALSE(Enabled(ID_CELL_EDGES_DESIGN));
    // The range spans two cells along the first axis and one along the others, 3 x 2 x 2 corners.
    // That gives 2 x 2 x 2 = 8 edges along the first axis and 3 x 2 = 6 along each of the others,
    // the 20 counted below.
    const int range[6] = {0, 0, 0, 2, 1, 1};
    ASSERT_GT(m_doc->AddCellEdges(range, 0), 0);
    EXPECT_TRUE(Enabled(ID_CELL_EDGES_DESIGN));
    theConf.CellEdges.Pen = 2;  // shown as "Solid"
    theConf.CellEdges.Thickness = 0.1f;
    theConf.Display.ShowAxes = 0;
    // The setting and the picture keep separate axes switches. Both start at 0, and one click in
    // the dialog has to turn both on.
    S().displayData.axesShown = 0;
    // Counted after the edges are added, so a step taken by adding them does not enter the
    // comparison.
    const int steps = m_doc->GetUndoCount();
    m_doc->SetModifiedFlag(FALSE);

    HeadlessDialogs().Add(IDD_CELL_EDGES_DESIGN, [](CDialog& d) {
        auto& dialog = static_cast<CCellEdgesDesignDlg&>(d);
        EXPECT_EQ(0, dialog.m_pen);
        EXPECT_EQ(0, dialog.m_showAxes);
        // The dialog works with list positions, not pen numbers: pen 2 appeared as position 0, and
        // position 2 is stored as pen 4.
        static_cast<CComboBox*>(d.GetDlgItem(IDC_EDGES_PEN))->SetCurSel(2);
        TypeText(d, IDC_EDGES_THICKNESS, "0.4");
        ClickButton(d, IDC_EDGES_SHOW_AXES);
        ClickButton(d, IDOK);
    });
    Command(ID_CELL_EDGES_DESIGN);
    EXPECT_EQ(4, theConf.CellEdges.Pen);
    EXPECT_FLOAT_EQ(0.4f, theConf.CellEdges.Thickness);
    EXPECT_EQ(1, theConf.Display.ShowAxes);
    EXPECT_EQ(1, S().displayData.axesShown);
    EXPECT_EQ(steps + 1, m_doc->GetUndoCount());
    EXPECT_EQ(46, m_doc->LastUndoCode());
    EXPECT_TRUE(m_doc->IsModified());
    int edges = 0;
    for (INT_PTR i = FirstRealBond; i < S().bonds.bonds.GetSize(); ++i) {
        const CBond& bond = S().bonds.bonds[i];
        // Cell edges are kept in the same list as the bonds, so they are picked out by kind, and
        // their thickness and pen are read through the design each one refers to.
        if (bond.kind != BondKindCellEdge)
            continue;
        ++edges;
        const CBondDesign& design = S().bondDesigns.bondDesigns[bond.designIndex];
        EXPECT_FLOAT_EQ(0.4f, design.edgeThickness) << i;
        EXPECT_EQ(4, design.pen) << i;
    }
    EXPECT_EQ(20, edges);

    // Cancel keeps the settings and the picture.
    HeadlessDialogs().Add(IDD_CELL_EDGES_DESIGN, [](CDialog& d) {
        // A value is typed before Cancel, so that the check below shows it was dropped and not
        // merely left unchanged.
        TypeText(d, IDC_EDGES_THICKNESS, "0.2");
        ClickButton(d, IDCANCEL);
    });
    Command(ID_CELL_EDGES_DESIGN);
    EXPECT_FLOAT_EQ(0.4f, theConf.CellEdges.Thickness);
    EXPECT_EQ(steps + 1, m_doc->GetUndoCount());
    // The cancelled dialog added no step, so this undoes the restyling, and the picture's axes
    // switch goes back to 0 with it.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(0, S().displayData.axesShown);
}

}  // namespace
