// The label dialogs played by the user: the lists of each mode, a label loaded and stored, mixed
// fields, the ranges of editing and adding, Apply, the font and the recent texts.
#include "editing/dialogs/labeldlg.h"
#include "editing/dialogs/usertextdlg.h"

#include "annotationfixture.h"

#include "model/designs.h"
#include "model/labels.h"
#include "model/usertexts.h"

#include "platform/ui/commondialog.h"

#include <cstring>
#include <functional>

namespace {

using LabelDialogTest = AnnotationDialogTest;

// Runs the edit and add dialogs for atoms and for bonds through one table and reads back what each
// shows. The callback presses no button, since only the initial contents matter here.
TEST_F(LabelDialogTest, EachModeHasItsTitleContentsAndAlignments)
{
    // contents and alignments are line counts, while individual is the expected last line of the
    // content list. Atoms have 3 alignments ending in "Left"; bonds have a fourth, "Parallel", at
    // the end.
    const struct {
        bool add;
        int bond;
        const char* title;
        size_t contents;
        const char* individual;
        size_t alignments;
    } cases[] = {
        {false, 0, "Edit atom label(s)", 6, "(Individual text)", 3},
        {false, 1, "Edit bond label(s)", 3, "(Individual)", 4},
        {true, 0, "Add atom label(s)", 6, "(Individual text)", 3},
        {true, 1, "Add bond label(s)", 3, "(Individual)", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        CLabelDlg edit;
        CAddLabelDlg add;
        // The cast gives both branches of the conditional the base class as common type, so the
        // reference binds to the chosen dialog itself and m_bond is set on the one that runs.
        CLabelDialogBase& dialog = c.add ? static_cast<CLabelDialogBase&>(add) : edit;
        // This must be set before the dialog runs, because the title and lists checked inside the
        // callback depend on it.
        dialog.m_bond = c.bond;
        RunDialog(dialog, c.add ? IDD_ADD_LABEL : IDD_EDIT_LABEL, [&](CDialog& d) {
            CString title;
            d.GetWindowText(title);
            EXPECT_STREQ(c.title, title);
            const std::vector<CString> contents = Lines(d, IDC_LABEL_CONTENT);
            // Stops the callback on a wrong count, so that back() below is never called on an
            // empty vector.
            ASSERT_EQ(c.contents, contents.size());
            EXPECT_STREQ(c.individual, contents.back());
            const std::vector<CString> alignments = Lines(d, IDC_LABEL_ALIGNMENT);
            ASSERT_EQ(c.alignments, alignments.size());
            EXPECT_STREQ(c.bond ? "Parallel" : "Left", alignments.back());
            if (c.add) {
                EXPECT_STREQ(c.bond ? "Use &bond's main color" : "Use &atom's main color",
                             TextOf(d, IDC_LABEL_USE_COLOR));
            }
        });
    }
}

// Loading takes an individual text as the individual content; storing keeps the label's own
// content and format beside it, and empties the text for any other content.
TEST_F(LabelDialogTest, ALabelIsLoadedAndStoredWithItsTextAndBits)
{
    // The label has both a text and a content with a format, so the checks can tell which of them
    // the dialog shows.
    CLabel label;
    label.kind = AtomLabelKind;
    label.content = LabelSiteLabel;
    label.format = 2;
    label.text = "Na+";
    // Bit 1 is bold, 2 italic and 4 underline, as the checks below show, so this label loads as
    // bold and underlined but not italic.
    label.fontAttributes = 1 | 4;
    label.flags = LabelOpaque;
    std::strcpy(label.fontName, "Courier New");
    CLabelDlg dialog;
    dialog.SetLabel(label);
    EXPECT_EQ(LabelAtomIndividual, dialog.m_content);
    // With an individual text no format applies, so none is selected, although the label itself
    // holds format 2.
    EXPECT_EQ(-1, dialog.m_format);
    EXPECT_STREQ("Na+", dialog.m_text);
    EXPECT_TRUE(dialog.m_bold);
    EXPECT_FALSE(dialog.m_italic);
    EXPECT_EQ(1, dialog.m_underline);
    EXPECT_EQ(0, dialog.m_strikeOut);
    EXPECT_EQ(1, dialog.m_opaque);
    EXPECT_STREQ("Courier New", dialog.m_fontName);

    dialog.m_text = "Cl-";
    dialog.m_bold = FALSE;
    dialog.m_italic = TRUE;
    dialog.m_opaque = 0;
    // GetLabel writes into an existing label. Starting from a copy of the loaded one lets the
    // checks see which fields it leaves untouched, here content and format.
    CLabel stored = label;
    dialog.GetLabel(stored);
    EXPECT_STREQ("Cl-", stored.text);
    EXPECT_EQ(LabelSiteLabel, stored.content) << "kept beside the individual text";
    EXPECT_EQ(2, stored.format);
    // The attributes go from 1 | 4 to 2 | 4: bold was cleared and italic set, while underline was
    // not touched and has to survive.
    EXPECT_EQ(2 | 4, stored.fontAttributes);
    EXPECT_EQ(0, stored.flags);

    // The dialog still holds "Cl-" in m_text, but with a content other than the individual one the
    // stored text must end up empty, or it would override the content on the next load.
    dialog.m_content = LabelElementCharge;
    dialog.m_format = 3;
    dialog.m_fontName = "A face name that is far longer than thirty-one characters";
    dialog.GetLabel(stored);
    EXPECT_TRUE(stored.text.IsEmpty());
    EXPECT_EQ(LabelElementCharge, stored.content);
    EXPECT_EQ(3, stored.format);
    // The longer face name is cut to 31 characters and still terminated, which leaves room for the
    // null in a Windows face name of 32 characters.
    EXPECT_EQ(31u, std::strlen(stored.fontName));
}

// Follows the content list as it switches the other fields: the individual content enables the
// text and empties the formats, while another content disables the text and refills the formats
// with its own examples.
TEST_F(LabelDialogTest, TheContentChoosesTheTextOrTheFormats)
{
    CLabel label;
    CLabelDlg dialog;
    dialog.SetLabel(label);
    RunDialog(dialog, IDD_EDIT_LABEL, [&](CDialog& d) {
        EXPECT_FALSE(IsEnabled(d, IDC_LABEL_TEXT));
        EXPECT_EQ((std::vector<CString>{"Fe", "FE"}), Lines(d, IDC_LABEL_FORMAT));
        // The content constant doubles as the line index in the list, so the order of the lines
        // has to match the constants' values.
        ChooseItem(d, IDC_LABEL_CONTENT, LabelAtomIndividual);
        EXPECT_TRUE(IsEnabled(d, IDC_LABEL_TEXT));
        EXPECT_FALSE(IsEnabled(d, IDC_LABEL_FORMAT));
        EXPECT_TRUE(Lines(d, IDC_LABEL_FORMAT).empty());
        ChooseItem(d, IDC_LABEL_CONTENT, LabelElementCharge);
        EXPECT_FALSE(IsEnabled(d, IDC_LABEL_TEXT));
        EXPECT_EQ(7u, Lines(d, IDC_LABEL_FORMAT).size());
        EXPECT_STREQ("Fe+2", TextOf(d, IDC_LABEL_FORMAT)) << "the first format chosen";
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(LabelElementCharge, dialog.m_content);
    EXPECT_EQ(0, dialog.m_format);

    CLabelDlg bonds;
    bonds.m_bond = 1;
    CLabel lengths;
    lengths.kind = BondLabelKind;
    bonds.SetLabel(lengths);
    RunDialog(bonds, IDD_EDIT_LABEL, [&](CDialog& d) {
        EXPECT_EQ(8u, Lines(d, IDC_LABEL_FORMAT).size());
        ChooseItem(d, IDC_LABEL_CONTENT, LabelBondIdentifier);
        // Bond contents have format lists of their own: the initial one offers 8 lines, the
        // identifier a single one.
        EXPECT_EQ((std::vector<CString>{"BOND #"}), Lines(d, IDC_LABEL_FORMAT));
    });
}

// A merged label: differing fields are mixed, shown empty or unchosen, and come back mixed.
TEST_F(LabelDialogTest, MixedFieldsStayMixed)
{
    CLabel a;
    CLabel b;
    b.size = 0.8f;
    b.offset[1] = 1.0f;
    b.alignment = LabelLeft;
    b.colour = LONG(RGB(255, 0, 0));
    b.content = LabelCharge;
    CLabel merged = a;
    // Intersect keeps the fields on which both labels agree and marks the others as mixed. Offsets
    // are compared per axis: x stays 0 while y, 0 against 1, becomes mixed.
    merged.Intersect(b);
    CLabelDlg dialog;
    dialog.SetLabel(merged);
    RunDialog(dialog, IDD_EDIT_LABEL, [&](CDialog& d) {
        EXPECT_STREQ("", TextOf(d, IDC_LABEL_SIZE));
        EXPECT_STREQ("", TextOf(d, IDC_LABEL_Y));
        EXPECT_STREQ("0", TextOf(d, IDC_LABEL_X));
        EXPECT_STREQ("", TextOf(d, IDC_LABEL_ALIGNMENT));
        EXPECT_STREQ("", TextOf(d, IDC_LABEL_CONTENT));
        // A mixed content is neither individual nor a definite other one, so the text and the
        // formats are both disabled.
        EXPECT_FALSE(IsEnabled(d, IDC_LABEL_FORMAT));
        EXPECT_FALSE(IsEnabled(d, IDC_LABEL_TEXT));
        TypeText(d, IDC_LABEL_X, "0.5");
        ClickButton(d, IDOK);
    });
    CLabel stored = merged;
    dialog.GetLabel(stored);
    // The empty fields must return as the mixed markers and not as 0, because ApplyDefined relies
    // on the markers to know what to skip.
    EXPECT_EQ(MixedValue, stored.size);
    EXPECT_EQ(MixedValue, stored.offset[1]);
    EXPECT_EQ(0.5f, stored.offset[0]);
    EXPECT_EQ(MixedShort, stored.alignment);
    EXPECT_EQ(MixedShort, stored.content);
    EXPECT_EQ(MixedColour, stored.colour);
    CLabel target = b;
    // Applying the result to b changes just what is defined: x becomes the typed 0.5, while b
    // keeps its size of 0.8 and its own content.
    target.ApplyDefined(stored);
    EXPECT_EQ(0.8f, target.size);
    EXPECT_EQ(LabelCharge, target.content);
    EXPECT_EQ(0.5f, target.offset[0]);
}

// Editing leaves an empty field alone within -10..10 and 0.001..10; adding needs numbers within
// -5..5 and 0.001..5.
TEST_F(LabelDialogTest, EditingAndAddingHaveTheirOwnRanges)
{
    // The same input can differ by dialog: 7 for x is accepted when editing but refused when
    // adding. The accepted -5 shows that the limit itself is allowed, and a size of 0 fails
    // because the range starts at 0.001.
    const struct {
        bool add;
        int field;
        const char* text;
        const char* message;  // null: accepted
    } cases[] = {
        {false, IDC_LABEL_X, "7", nullptr},
        {false, IDC_LABEL_Z, "-10.5", "Enter a number between -10 and 10."},
        {false, IDC_LABEL_SIZE, "", nullptr},
        {false, IDC_LABEL_SIZE, "0", "Enter a number between 0.001 and 10."},
        {true, IDC_LABEL_X, "7", "Enter a number between -5 and 5."},
        {true, IDC_LABEL_Y, "-5", nullptr},
        {true, IDC_LABEL_SIZE, "5.5", "Enter a number between 0.001 and 5."},
        {true, IDC_LABEL_Y, "", "Enter a number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.add << " " << c.field << " '" << c.text << "'");
        // The messages are compared as a whole list below, so those of the previous case must be
        // gone first.
        HeadlessPrompt().Clear();
        CLabelDlg edit;
        CAddLabelDlg add;
        CLabelDialogBase& dialog = c.add ? static_cast<CLabelDialogBase&>(add) : edit;
        dialog.SetLabel(CLabel());
        const INT_PTR result = RunDialog(dialog, c.add ? IDD_ADD_LABEL : IDD_EDIT_LABEL, [&](CDialog& d) {
            TypeText(d, c.field, c.text);
            ClickButton(d, IDOK);
        });
        if (c.message) {
            // A refused OK leaves the dialog open and the callback then returns without another
            // click, so the run ends as cancelled.
            EXPECT_EQ(IDCANCEL, result);
            EXPECT_EQ(std::vector<CString>{c.message}, MessageTexts());
        } else {
            EXPECT_EQ(IDOK, result);
            EXPECT_TRUE(MessageTexts().empty());
        }
    }
}

// Apply hands the values over and waits for the next change; the default check box is no
// change; OK after Apply finds the applied flag set.
TEST_F(LabelDialogTest, ApplyWaitsForTheNextChangeButNotForTheDefaultCheckBox)
{
    CLabelDlg dialog;
    dialog.SetLabel(CLabel());
    std::vector<float> applied;
    // Records the size that the dialog would hand over at each Apply, so the vector shows both how
    // often and with which values it was called.
    dialog.m_apply = [&] {
        CLabel label;
        dialog.GetLabel(label);
        applied.push_back(label.size);
    };
    const INT_PTR result = RunDialog(dialog, IDD_EDIT_LABEL, [&](CDialog& d) {
        EXPECT_FALSE(IsEnabled(d, IDC_LABEL_APPLY));
        TypeText(d, IDC_LABEL_SIZE, "0.7");
        ASSERT_TRUE(IsEnabled(d, IDC_LABEL_APPLY));
        ClickButton(d, IDC_LABEL_APPLY);
        EXPECT_FALSE(IsEnabled(d, IDC_LABEL_APPLY));
        EXPECT_EQ(1, dialog.m_applied);
        ClickButton(d, IDC_LABEL_DEFAULT);
        EXPECT_FALSE(IsEnabled(d, IDC_LABEL_APPLY)) << "the default check box changes nothing to apply";
        EXPECT_EQ(1, dialog.m_applied);
        // 20 lies above the editing limit of 10. Typing it enables Apply again, but the click is
        // refused, clears m_applied and adds no entry to the vector.
        TypeText(d, IDC_LABEL_SIZE, "20");
        ClickButton(d, IDC_LABEL_APPLY);
        EXPECT_EQ(0, dialog.m_applied) << "refused: nothing applied";
        TypeText(d, IDC_LABEL_SIZE, "0.9");
        ChooseItem(d, IDC_LABEL_ALIGNMENT, LabelRight);
        ClickButton(d, IDC_LABEL_APPLY);
        // Unlike the default check box, underline is part of the label, so toggling it enables
        // Apply again and resets the applied flag.
        ClickButton(d, IDC_LABEL_UNDERLINE);
        EXPECT_TRUE(IsEnabled(d, IDC_LABEL_APPLY));
        EXPECT_EQ(0, dialog.m_applied);
        ClickButton(d, IDC_LABEL_APPLY);
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    // The entries are 0.7, then 0.9 with the alignment, then 0.9 again with the underline. The
    // refused 20 is missing, and OK right after Apply adds no fourth one.
    EXPECT_EQ((std::vector<float>{0.7f, 0.9f, 0.9f}), applied);
    EXPECT_EQ(1, dialog.m_applied);
    EXPECT_EQ(1, dialog.m_default);
}

// The font dialog starts from face, bold and italic and gives them back; a size other than 10
// points brings the note on the Angstrom size.
TEST_F(LabelDialogTest, TheFontGivesFaceBoldAndItalicAndNotesTheSize)
{
    const struct {
        const char* size;
        bool note;
    } cases[] = {{"12", true}, {"10", false}};
    for (const auto& c : cases) {
        HeadlessPrompt().Clear();
        CLabel label;
        std::strcpy(label.fontName, "Arial");
        CAddLabelDlg dialog;
        dialog.SetLabel(label);
        // The font dialog opens inside the click on the font button below, so its handler has to
        // be registered before the label dialog runs.
        HeadlessDialogs().Add([&](CDialog& font) {
            EXPECT_STREQ("Arial", TextOf(font, cmb1));
            EXPECT_STREQ("Regular", TextOf(font, cmb2));
            TypeText(font, cmb1, "Times New Roman");
            ChooseItem(font, cmb2, 3);
            TypeText(font, cmb3, c.size);
            ClickButton(font, IDOK);
        });
        RunDialog(dialog, IDD_ADD_LABEL, [](CDialog& d) {
            ClickButton(d, IDC_LABEL_FONT);
            ClickButton(d, IDOK);
        });
        CLabel stored;
        dialog.GetLabel(stored);
        EXPECT_STREQ("Times New Roman", stored.fontName);
        EXPECT_EQ(1 | 2, stored.fontAttributes & 3);
        const std::vector<CString> notes = MessageTexts();
        // Also guards notes[0] below, which exists only when the size differs from 10.
        ASSERT_EQ(c.note ? 1u : 0u, notes.size());
        if (c.note) {
            EXPECT_NE(-1, notes[0].Find("given in Angstroem in the Text Size field."));
        }
    }
}

// An individual text typed into one dialog is offered by the next label and text dialogs.
TEST_F(LabelDialogTest, TypedTextsAreOfferedByTheNextDialogs)
{
    CLabelDlg first;
    CLabel individual;
    individual.text = "old";
    first.SetLabel(individual);
    RunDialog(first, IDD_EDIT_LABEL, [](CDialog& d) {
        TypeText(d, IDC_LABEL_TEXT, "Apex");
        FocusControl(d, IDC_LABEL_SIZE);
        TypeText(d, IDC_LABEL_TEXT, "Apex");
        FocusControl(d, IDC_LABEL_SIZE);
        ClickButton(d, IDOK);
    });
    // "Apex" was typed and left twice, yet it is listed once, and the loaded "old" is not listed
    // at all.
    ASSERT_EQ(1, RecentTexts().GetSize());
    CAddLabelDlg second;
    second.SetLabel(CLabel());
    RunDialog(second, IDD_ADD_LABEL, [](CDialog& d) {
        EXPECT_EQ(std::vector<CString>{"Apex"}, Lines(d, IDC_LABEL_TEXT));
        // Using the atom's main colour makes an own colour pointless, so the colour button is
        // disabled until the box is cleared again.
        ClickButton(d, IDC_LABEL_USE_COLOR);
        EXPECT_FALSE(IsEnabled(d, IDC_LABEL_COLOR));
        ClickButton(d, IDC_LABEL_USE_COLOR);
        EXPECT_TRUE(IsEnabled(d, IDC_LABEL_COLOR));
    });
    // A mixed individual text stays empty beside the recent texts and comes back empty.
    CLabelDlg mixed;
    CLabel label;
    // An individual content without a text stands for labels whose texts differ. Preselecting the
    // recent "Apex" here would overwrite them all on OK.
    label.content = LabelAtomIndividual;
    mixed.SetLabel(label);
    RunDialog(mixed, IDD_EDIT_LABEL, [](CDialog& d) {
        EXPECT_STREQ("", TextOf(d, IDC_LABEL_TEXT));
        ClickButton(d, IDOK);
    });
    EXPECT_TRUE(mixed.m_text.IsEmpty());
    CUserTextDlg text;
    text.SetText(CUserText());
    RunDialog(text, IDD_USER_TEXT, [](CDialog& d) {
        // The text dialog draws on the same recent texts as the label dialogs, but merely offers
        // them: its own field stays empty and OK returns it empty.
        EXPECT_EQ(std::vector<CString>{"Apex"}, Lines(d, IDC_TEXT_TEXT));
        EXPECT_STREQ("", TextOf(d, IDC_TEXT_TEXT));
        ClickButton(d, IDOK);
    });
    EXPECT_TRUE(text.m_text.IsEmpty());
}

}  // namespace
