// The label and text commands on rock salt: where each starts from, what it stores as defaults, its
// undo steps (Apply of the edit dialogs one of its own) and when it is enabled.
#include "editingcommandfixture.h"

#include "editing/dialogs/labeldlg.h"
#include "editing/dialogs/usertextdlg.h"

#include "platform/ui/userinput.h"

#include <cstring>

using namespace documenttest;

namespace {

class LabelCommandTest : public EditingCommandTest {
protected:
    void SetUp() override
    {
        EditingCommandTest::SetUp();
        RecentTexts().RemoveAll();
    }
    void TearDown() override
    {
        RecentTexts().RemoveAll();
        EditingCommandTest::TearDown();
    }
    // Labels the atoms (Add Labels), then selects their labels alone.
    void LabelAndSelectLabels(std::initializer_list<int> atoms)
    {
        S().ClearSelection();
        Select(ObjectAtom, atoms);
        Command(ID_ADD_LABELS);
        S().ClearSelection();
        for (int atom : atoms)
            Select(ObjectAtomLabel, {S().atoms.atoms[atom].labelIndex});
    }
    CLabel& LabelOf(int atom) { return S().atomLabels.labels[S().atoms.atoms[atom].labelIndex]; }
};

TEST_F(LabelCommandTest, EachCommandIsEnabledByItsSelection)
{
    struct Case {
        UINT id;
        LONG enabling[2];  // kinds of selected objects that enable it; 0 none
    };
    const Case cases[] = {
        {ID_ADD_LABELS, {ObjectAtom, ObjectBond}},       {ID_ADD_ATOM_LABELS, {ObjectAtom, 0}},
        {ID_ADD_BOND_LABELS, {ObjectBond, 0}},           {ID_ATOM_LABELS, {ObjectAtom, ObjectAtomLabel}},
        {ID_BOND_LABELS, {ObjectBond, ObjectBondLabel}}, {ID_EDIT_ATOM_LABELS, {ObjectAtomLabel, 0}},
        {ID_EDIT_BOND_LABELS, {ObjectBondLabel, 0}},     {ID_EDIT_TEXT, {ObjectUserText, 0}},
    };
    for (LONG kind = ObjectAtom; kind <= ObjectUserText; ++kind) {
        S().ClearSelection();
        Select(kind, {kind == ObjectAtom ? AtomOfSite(0) : kind == ObjectBond ? FirstRealBond : 0});
        for (const Case& c : cases)
            EXPECT_EQ(kind == c.enabling[0] || kind == c.enabling[1], Enabled(c.id)) << c.id << " kind " << kind;
    }
}

// Atom Labels starts from the defaults while no label is selected, from the selected labels'
// common style when there are, and restyles those labels too.
TEST_F(LabelCommandTest, AtomLabelsStartFromTheSelectedLabelsStyle)
{
    theConf.AtomLabel.Size = 0.7f;
    const int na = AtomOfSite(0);
    const int cl = AtomOfSite(1);
    S().ClearSelection();
    Select(ObjectAtom, {na});
    float shown = 0;
    HeadlessDialogs().Add(IDD_ADD_LABEL, [&](CDialog& d) {
        shown = static_cast<CAddLabelDlg&>(d).m_size;
        EXPECT_EQ(1, static_cast<CAddLabelDlg&>(d).m_update);
        ClickButton(d, IDOK);
    });
    Command(ID_ATOM_LABELS);
    EXPECT_FLOAT_EQ(0.7f, shown);
    EXPECT_EQ(38, m_doc->LastUndoCode());
    ASSERT_GE(S().atoms.atoms[na].labelIndex, 0);
    LabelOf(na).size = 0.3f;

    // The labelled Na and the unlabelled Cl with the Na's label.
    S().ClearSelection();
    Select(ObjectAtom, {na, cl});
    Select(ObjectAtomLabel, {S().atoms.atoms[na].labelIndex});
    HeadlessDialogs().Add(IDD_ADD_LABEL, [&](CDialog& d) {
        shown = static_cast<CAddLabelDlg&>(d).m_size;
        TypeText(d, IDC_LABEL_SIZE, "0.4");
        ClickButton(d, IDOK);
    });
    Command(ID_ATOM_LABELS);
    EXPECT_FLOAT_EQ(0.3f, shown);
    EXPECT_FLOAT_EQ(0.4f, LabelOf(na).size);
    EXPECT_FLOAT_EQ(0.4f, LabelOf(cl).size);
    EXPECT_FLOAT_EQ(0.4f, theConf.AtomLabel.Size);
}

// With no atom selected, Atom Labels edits the selected atom labels.
TEST_F(LabelCommandTest, AtomLabelsWithoutASelectedAtomEditTheLabels)
{
    LabelAndSelectLabels({AtomOfSite(0)});
    HeadlessDialogs().Add(IDD_EDIT_LABEL, [](CDialog& d) { ClickButton(d, IDOK); });
    Command(ID_ATOM_LABELS);
    EXPECT_EQ(84, m_doc->LastUndoCode());
}

TEST_F(LabelCommandTest, AddAtomLabelsWithTheUpdateSwitchOffKeepExistingLabels)
{
    const int labelled = AtomOfSite(0);
    const int bare = AtomOfSite(0, 1);
    LabelAndSelectLabels({labelled});
    LabelOf(labelled).size = 0.25f;
    S().ClearSelection();
    Select(ObjectAtom, {labelled, bare});
    theConf.AtomLabel.Update = 1;
    HeadlessDialogs().Add(IDD_ADD_LABEL, [](CDialog& d) {
        EXPECT_EQ(1, static_cast<CAddLabelDlg&>(d).m_update);
        ClickButton(d, IDC_LABEL_UPDATE);
        TypeText(d, IDC_LABEL_SIZE, "0.6");
        ClickButton(d, IDOK);
    });
    Command(ID_ADD_ATOM_LABELS);
    EXPECT_EQ(36, m_doc->LastUndoCode());
    EXPECT_FLOAT_EQ(0.25f, LabelOf(labelled).size);
    EXPECT_FLOAT_EQ(0.6f, LabelOf(bare).size);
    EXPECT_EQ(0, theConf.AtomLabel.Update);
    EXPECT_FLOAT_EQ(0.6f, theConf.AtomLabel.Size);
}

TEST_F(LabelCommandTest, AddLabelsLabelsTheSelectedAtomsAndBondsInOneStep)
{
    Select(ObjectAtom, {AtomOfSite(0)});
    Select(ObjectBond, {FirstRealBond});
    m_view.hints.clear();
    Command(ID_ADD_LABELS);
    EXPECT_EQ(1, m_doc->GetUndoCount());
    EXPECT_EQ(35, m_doc->LastUndoCode());
    EXPECT_EQ(1, S().atomLabels.labels.GetSize());
    EXPECT_EQ(1, S().bondLabels.labels.GetSize());
    EXPECT_EQ(BondLabelKind, S().bondLabels.labels[0].kind);
    EXPECT_EQ((std::vector<LPARAM>{0}), m_view.hints);
}

// Apply changes the labels at once with its own step; OK after it without a change takes none,
// and a change after Apply takes one more.
TEST_F(LabelCommandTest, EditLabelsApplyThenOkTakesOneStepUnlessChangedSince)
{
    struct Case {
        const char* changeAfterApply;
        int steps;
        float size;
    };
    for (const Case& c : {Case{nullptr, 1, 0.8f}, Case{"0.9", 2, 0.9f}}) {
        LabelAndSelectLabels({AtomOfSite(0), AtomOfSite(0, 1)});
        LabelOf(AtomOfSite(0)).size = LabelOf(AtomOfSite(0, 1)).size = 0.5f;
        const int before = m_doc->GetUndoCount();
        HeadlessDialogs().Add(IDD_EDIT_LABEL, [&](CDialog& d) {
            TypeText(d, IDC_LABEL_SIZE, "0.8");
            ClickButton(d, IDC_LABEL_APPLY);
            EXPECT_FLOAT_EQ(0.8f, LabelOf(AtomOfSite(0)).size);
            if (c.changeAfterApply)
                TypeText(d, IDC_LABEL_SIZE, c.changeAfterApply);
            ClickButton(d, IDOK);
        });
        Command(ID_EDIT_ATOM_LABELS);
        EXPECT_EQ(before + c.steps, m_doc->GetUndoCount()) << c.steps;
        EXPECT_EQ(84, m_doc->LastUndoCode());
        EXPECT_FLOAT_EQ(c.size, LabelOf(AtomOfSite(0, 1)).size);
    }
}

TEST_F(LabelCommandTest, EditedLabelsBecomeTheDefaultsOnlyWhenAsked)
{
    LabelAndSelectLabels({AtomOfSite(0)});
    const float before = theConf.AtomLabel.Size;
    for (bool asDefault : {false, true}) {
        HeadlessDialogs().Add(IDD_EDIT_LABEL, [&](CDialog& d) {
            TypeText(d, IDC_LABEL_SIZE, "1.25");
            if (asDefault)
                ClickButton(d, IDC_LABEL_DEFAULT);
            ClickButton(d, IDOK);
        });
        Command(ID_EDIT_ATOM_LABELS);
        EXPECT_FLOAT_EQ(asDefault ? 1.25f : before, theConf.AtomLabel.Size) << asDefault;
    }
}

TEST_F(LabelCommandTest, BondLabelsLabelTheSelectedBonds)
{
    Select(ObjectBond, {FirstRealBond, FirstRealBond + 1});
    HeadlessDialogs().Add(IDD_ADD_LABEL, [](CDialog& d) {
        EXPECT_EQ(1, static_cast<CAddLabelDlg&>(d).m_bond);
        ClickButton(d, IDOK);
    });
    Command(ID_BOND_LABELS);
    EXPECT_EQ(39, m_doc->LastUndoCode());
    EXPECT_EQ(2, S().bondLabels.labels.GetSize());

    S().ClearSelection();
    Select(ObjectBondLabel, {0, 1});
    HeadlessDialogs().Add(IDD_EDIT_LABEL, [](CDialog& d) { ClickButton(d, IDOK); });
    Command(ID_BOND_LABELS);
    EXPECT_EQ(85, m_doc->LastUndoCode());
}

// An empty new text adds nothing but sets the text defaults, with its step and the modified flag.
TEST_F(LabelCommandTest, AddTextWithoutTextStillSetsTheDefaults)
{
    struct Case {
        const char* text;
        INT_PTR texts;
    };
    for (const Case& c : {Case{"", 0}, Case{"Rock salt", 1}}) {
        S().userTexts.userTexts.RemoveAll();
        m_doc->SetModifiedFlag(FALSE);
        HeadlessDialogs().Add(IDD_USER_TEXT, [&](CDialog& d) {
            TypeText(d, IDC_TEXT_TEXT, c.text);
            TypeText(d, IDC_TEXT_SIZE, "0.75");
            ClickButton(d, IDOK);
        });
        Command(ID_TEXT);  // no text selected: a new one
        EXPECT_EQ(40, m_doc->LastUndoCode());
        EXPECT_EQ(c.texts, S().userTexts.userTexts.GetSize()) << c.text;
        EXPECT_FLOAT_EQ(0.75f, theConf.UserText.Size);
        EXPECT_TRUE(m_doc->IsModified());
        theConf.UserText.Size = 0.5f;
    }
}

// Two texts of different colours: the default switch cannot make their mixed style the default.
TEST_F(LabelCommandTest, EditTextKeepsTheDefaultsForAMixedStyle)
{
    for (COLORREF colour : {RGB(255, 0, 0), RGB(0, 0, 255)}) {
        CUserText text;
        text.LoadDefaults();
        text.text = "t";
        text.colour = LONG(colour);
        S().userTexts.userTexts.Add(text);
    }
    const COLORREF defaultColour = theConf.UserText.Color;
    Select(ObjectUserText, {0, 1});
    HeadlessDialogs().Add(IDD_USER_TEXT, [](CDialog& d) {
        EXPECT_EQ(0, static_cast<CUserTextDlg&>(d).m_default);
        TypeText(d, IDC_TEXT_SIZE, "0.9");
        ClickButton(d, IDC_TEXT_DEFAULT);
        ClickButton(d, IDOK);
    });
    Command(ID_TEXT);  // texts selected: they are edited
    EXPECT_EQ(86, m_doc->LastUndoCode());
    EXPECT_FLOAT_EQ(0.9f, S().userTexts.userTexts[1].size);
    EXPECT_EQ(LONG(RGB(255, 0, 0)), S().userTexts.userTexts[0].colour);
    EXPECT_EQ(defaultColour, theConf.UserText.Color);
    EXPECT_NE(0.9f, theConf.UserText.Size);

    // Both the same colour: now the style becomes the default.
    S().userTexts.userTexts[1].colour = S().userTexts.userTexts[0].colour;
    HeadlessDialogs().Add(IDD_USER_TEXT, [](CDialog& d) {
        ClickButton(d, IDC_TEXT_DEFAULT);
        ClickButton(d, IDOK);
    });
    Command(ID_EDIT_TEXT);
    EXPECT_EQ(COLORREF(RGB(255, 0, 0)), theConf.UserText.Color);
    EXPECT_FLOAT_EQ(0.9f, theConf.UserText.Size);
}

}  // namespace
