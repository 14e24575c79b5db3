// The user-text dialogs played by the user: adding and editing, the bibliographic texts of
// "Get...", Apply and the font.
#include "editing/dialogs/usertextdlg.h"

#include "annotationfixture.h"

#include "model/designs.h"
#include "model/structure.h"
#include "model/tests/rocksalt.h"
#include "model/usertexts.h"

#include "platform/ui/commondialog.h"
#include "platform/ui/listctrl.h"

#include <cstring>

namespace {

using UserTextDialogTest = AnnotationDialogTest;

// The cast result is dereferenced unchecked, so d must be a dialog that holds IDC_TEXT_GET_LIST as
// a list control, here the one of IDD_USER_TEXT_GET.
CListCtrl& ListOf(CDialog& d)
{
    return *dynamic_cast<CListCtrl*>(d.GetDlgItem(IDC_TEXT_GET_LIST));
}

// Adding: titled so, without Apply and the default check box; every field must hold a value, so
// that an empty field never becomes the "unchanged" marker of a new text.
TEST_F(UserTextDialogTest, AddingNeedsAPlaceAndASize)
{
    // Each case overwrites a single field on top of the defaults, so a refusal can only come from
    // that field. A null message marks the one accepted case: 2 lies within 0.001 to 10, while
    // 10.5 and 1000.5 lie just beyond their upper limits.
    const struct {
        int field;
        const char* text;
        const char* message;
    } cases[] = {
        {IDC_TEXT_X, "", "Enter a number."},
        {IDC_TEXT_SIZE, "", "Enter a number."},
        {IDC_TEXT_Y, "1000.5", "Enter a number between -1000 and 1000."},
        {IDC_TEXT_SIZE, "10.5", "Enter a number between 0.001 and 10."},
        {IDC_TEXT_SIZE, "2", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " '" << c.text << "'");
        // Messages pile up across dialogs, and each refused case below expects exactly one, so
        // those of the previous case must go first.
        HeadlessPrompt().Clear();
        CUserTextDlg dialog;
        // Set before the dialog opens, since the title and the hidden controls are checked as soon
        // as it is shown.
        dialog.m_addMode = 1;
        CUserText text;
        text.LoadDefaults();
        dialog.SetText(text);
        const INT_PTR result = RunDialog(dialog, IDD_USER_TEXT, [&](CDialog& d) {
            CString title;
            d.GetWindowText(title);
            EXPECT_STREQ("Add text", title);
            EXPECT_FALSE(IsShown(d, IDC_TEXT_APPLY));
            EXPECT_FALSE(IsShown(d, IDC_TEXT_DEFAULT));
            TypeText(d, IDC_TEXT_TEXT, "NaCl");
            TypeText(d, c.field, c.text);
            ClickButton(d, IDOK);
        });
        // The script clicks nothing but OK, so a result of IDCANCEL shows that OK did not accept
        // the entry.
        if (c.message) {
            EXPECT_EQ(IDCANCEL, result);
            EXPECT_EQ(std::vector<CString>{c.message}, MessageTexts());
            continue;
        }
        ASSERT_EQ(IDOK, result);
        dialog.GetText(text);
        EXPECT_STREQ("NaCl", text.text);
        EXPECT_EQ(2.0f, text.size);
        // The position was not typed in the accepted case; it must come back as the number the
        // defaults gave, not as the marker for differing values.
        EXPECT_NE(MixedValue, text.position[0]);
    }
}

// Editing two texts of different sizes shows an empty size, which comes back unchanged.
TEST_F(UserTextDialogTest, EditingKeepsWhatDiffers)
{
    CUserText a;
    a.text = "one";
    a.size = 0.4f;
    a.font.lfWeight = FW_BOLD;
    std::strcpy(a.font.lfFaceName, "Arial");
    CUserText b = a;
    b.text = "two";
    b.size = 0.9f;
    // Intersect keeps what both texts share, here the bold Arial font, and blanks what differs:
    // the size becomes MixedValue and the text empty.
    CUserText merged = a;
    merged.Intersect(b);
    CUserTextDlg dialog;
    dialog.SetText(merged);
    // SetText alone derives the bold flag from the weight FW_BOLD; the dialog has not been opened
    // yet.
    EXPECT_TRUE(dialog.m_bold);
    RunDialog(dialog, IDD_USER_TEXT, [&](CDialog& d) {
        CString title;
        d.GetWindowText(title);
        EXPECT_STREQ("Edit text", title);
        EXPECT_TRUE(IsShown(d, IDC_TEXT_APPLY));
        EXPECT_STREQ("", TextOf(d, IDC_TEXT_SIZE));
        EXPECT_STREQ("", TextOf(d, IDC_TEXT_TEXT));
        // Changes one font attribute only, so that the checks below can tell the edited underline
        // from the untouched bold weight.
        ClickButton(d, IDC_TEXT_UNDERLINE);
        ClickButton(d, IDOK);
    });
    CUserText stored;
    dialog.GetText(stored);
    // When editing, OK accepts the empty size field and reads it back as MixedValue, whereas
    // adding refuses the same empty field.
    EXPECT_EQ(MixedValue, stored.size);
    EXPECT_TRUE(stored.text.IsEmpty());
    EXPECT_EQ(FW_BOLD, stored.font.lfWeight);
    EXPECT_EQ(1, stored.font.lfUnderline);
}

// "Get..." offers the twelve texts; with "as field" it inserts the row's field code, else the
// text; no row gives the undefined field or nothing. The check box is remembered.
TEST_F(UserTextDialogTest, GetInsertsATextOrItsFieldCode)
{
    CStructure s;
    DefineRockSalt(s);
    s.biblio.title = "Rock salt";
    s.biblio.pearsonCode = "cF8";
    const struct {
        int row;  // -1 none
        bool asField;
        const char* inserted;
    } cases[] = {
        {10, true, "{FIELD=PEARSONCODE}"}, {10, false, "cF8"}, {0, false, "Rock salt"},
        {-1, true, "{FIELD=UNDEFINED}"},   {-1, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " " << c.asField);
        // Starts at the opposite of the wanted setting, because the script clicks the check box
        // once. For asField true it starts at 0 and the click makes it 1, which also proves that
        // the choice is written back to theConf.
        theConf.UserText.AsField = c.asField ? 0 : 1;
        CUserTextDlg dialog;
        dialog.m_structure = &s;
        CUserText text;
        text.text = "before";
        dialog.SetText(text);
        // Queued before the text dialog runs, because the click on "Get..." opens this second
        // dialog and the script must be waiting for it by then.
        HeadlessDialogs().Add(IDD_USER_TEXT_GET, [&](CDialog& get) {
            CListCtrl& list = ListOf(get);
            ASSERT_EQ(12, list.GetItemCount());
            for (int row = 0; row < 12; ++row)
                EXPECT_STREQ(BiblioTextRows()[row].item, list.GetItemText(row, 0));
            EXPECT_STREQ("cF8", list.GetItemText(10, 1));
            ClickButton(get, IDC_TEXT_GET_AS_FIELD);
            // Row -1 leaves the list without a selection, which leads to the undefined field or to
            // an empty text.
            if (c.row >= 0)
                list.SetItemState(c.row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            ClickButton(get, IDOK);
        });
        RunDialog(dialog, IDD_USER_TEXT, [&](CDialog& d) {
            ClickButton(d, IDC_TEXT_GET);
            // The inserted text takes the place of "before" entirely; in the last case nothing is
            // inserted and the field still ends up empty.
            EXPECT_STREQ(c.inserted, TextOf(d, IDC_TEXT_TEXT));
            ClickButton(d, IDOK);
        });
        EXPECT_STREQ(c.inserted, dialog.m_text);
        EXPECT_EQ(c.asField ? 1 : 0, theConf.UserText.AsField);
    }
    // In the order of the list's rows: index 10 is PEARSONCODE, which matches row 10 in the cases
    // above. Reordering the rows breaks both.
    const char* const fields[] = {"TITLE",
                                  "AUTHORS",
                                  "NAME_COMMON",
                                  "NAME_SYSTEMATIC",
                                  "NAME_MINERAL",
                                  "NAME_STRUCTURETYPE",
                                  "FORMULA_SUM",
                                  "FORMULA_STRUCTURAL",
                                  "FORMULA_ANALYTICAL",
                                  "FORMULA_TYPE",
                                  "PEARSONCODE",
                                  "WYCKOFFSEQUENCE"};
    for (int row = 0; row < 12; ++row)
        EXPECT_STREQ(CString("{FIELD=") + fields[row] + "}", BiblioTextRows()[row].field);
}

// The script never clicks OK, so the IDOK result comes from the double click itself. Row 1 holds
// the authors, and the result is expected as plain text, so the "as field" setting has to be off.
TEST_F(UserTextDialogTest, ADoubleClickTakesTheRow)
{
    CStructure s;
    s.biblio.authors = "Bragg";
    CUserTextGetDlg get;
    get.m_structure = &s;
    const INT_PTR result = RunDialog(get, IDD_USER_TEXT_GET, [](CDialog& d) {
        CListCtrl& list = ListOf(d);
        list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        list.DoubleClickItem(1, 0, 0, CPoint(10, 30));
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_STREQ("Bragg", get.m_result);
}

// Apply in edit mode: the values go to the opener and Apply waits for a change of a field other
// than the typed text; the default check box is no change.
TEST_F(UserTextDialogTest, ApplyWaitsForAChangeOtherThanTheText)
{
    CUserTextDlg dialog;
    CUserText text;
    dialog.SetText(text);
    int applied = 0;
    // Stands in for the opener and counts how often the dialog hands over its values.
    dialog.m_apply = [&] { ++applied; };
    RunDialog(dialog, IDD_USER_TEXT, [&](CDialog& d) {
        EXPECT_FALSE(IsEnabled(d, IDC_TEXT_APPLY));
        TypeText(d, IDC_TEXT_TEXT, "typed");
        EXPECT_FALSE(IsEnabled(d, IDC_TEXT_APPLY)) << "typing the text alone";
        TypeText(d, IDC_TEXT_X, "2");
        ASSERT_TRUE(IsEnabled(d, IDC_TEXT_APPLY));
        ClickButton(d, IDC_TEXT_APPLY);
        EXPECT_EQ(1, dialog.m_applied);
        // Apply has just been used and is disabled; the default check box must leave it so, while
        // the strike-out click after it enables Apply and resets m_applied to 0.
        ClickButton(d, IDC_TEXT_DEFAULT);
        EXPECT_FALSE(IsEnabled(d, IDC_TEXT_APPLY));
        ClickButton(d, IDC_TEXT_STRIKE_OUT);
        EXPECT_TRUE(IsEnabled(d, IDC_TEXT_APPLY));
        EXPECT_EQ(0, dialog.m_applied);
        ClickButton(d, IDOK);
    });
    // OK closes the dialog with a change still pending, yet does not call m_apply again, so the
    // count stays at the one click on Apply.
    EXPECT_EQ(1, applied);
    EXPECT_EQ(1, dialog.m_default);
    EXPECT_EQ(2.0f, dialog.m_position[0]);
}

// The font comes from the common font dialog, where cmb1 is the face, cmb2 the style and cmb3 the
// size. Its script is queued without a dialog id, before the click on the font button opens it.
TEST_F(UserTextDialogTest, TheFontNotesTheSizeInCentimetres)
{
    CUserTextDlg dialog;
    dialog.SetText(CUserText());
    HeadlessDialogs().Add([](CDialog& font) {
        TypeText(font, cmb1, "Courier New");
        // Style entry 2 is the bold, upright one, as the weight and italic checks below confirm.
        ChooseItem(font, cmb2, 2);
        TypeText(font, cmb3, "14");
        ClickButton(font, IDOK);
    });
    RunDialog(dialog, IDD_USER_TEXT, [](CDialog& d) {
        ClickButton(d, IDC_TEXT_FONT);
        ClickButton(d, IDOK);
    });
    CUserText stored;
    dialog.GetText(stored);
    EXPECT_STREQ("Courier New", stored.font.lfFaceName);
    EXPECT_EQ(FW_BOLD, stored.font.lfWeight);
    EXPECT_EQ(0, stored.font.lfItalic);
    // Exactly one message is expected for the whole run: the note that points to the Text Size
    // field for the size, although 14 was typed in the font dialog.
    const std::vector<CString> notes = MessageTexts();
    ASSERT_EQ(1u, notes.size());
    EXPECT_NE(-1, notes[0].Find("given in Centimeters in the Text Size field."));
}

}  // namespace
