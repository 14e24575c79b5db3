// The measure and object-information tools on rock salt: their columns and rows, selection,
// copying, deleting through the owner, their places on the screen, and the rows of every kind
// of picked object.
#include "analysis/dialogs/measuredlg.h"
#include "analysis/dialogs/objectinfodlg.h"
#include "analysis/dialogs/toolwindow.h"

#include "model/base/conf.h"
#include "model/base/programmessages.h"
#include "model/tests/rocksalt.h"
#include "platform/os/globalmemory.h"
#include "platform/ui/app.h"
#include "platform/ui/button.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/frame.h"
#include "platform/ui/metrics.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/stringtable.h"
#include "resources/resourceareas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The view's part: notes the tools' notifications.
class CNotedOwner : public CWnd {
public:
    // Messages and their wParam values in order of arrival. The tests index into it, so a
    // notification too many shows up as a wrong size.
    std::vector<std::pair<UINT, WPARAM>> received;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The two notifications end here. Everything else must reach CWnd, which handles the
        // window's own creation and destruction.
        if (message == WM_MEASUREDLGNOTIFY || message == WM_OBJECTINFOCLOSED) {
            received.emplace_back(message, wParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Takes the clipboard's text and empties the clipboard, so a later call cannot read an earlier
// copy. "?" means it did not open and "<nothing>" that it held no text, which keeps both apart
// from a copied empty text.
std::string MeasureClipboardText()
{
    if (!OpenClipboard(nullptr))
        return "?";
    std::string text = "<nothing>";
    if (auto block = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT))) {
        // The text is copied into the string while the block is locked. The block belongs to the
        // clipboard, so it is not freed here, and it is gone once the clipboard is emptied.
        text = static_cast<const char*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    EmptyClipboard();
    CloseClipboard();
    return text;
}

// Each test gets a fresh fixture, so it may change the structure freely. The settings, string
// table and message queue are shared by the whole process, and TearDown has to put those back.
class MeasureTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        theConf.SetDefaults();
        // A copy, because one more string is appended. The object-information test expects it as
        // the name of an atom's fourth row.
        std::vector<StringResource> strings(resources::MeasureStrings().begin(), resources::MeasureStrings().end());
        strings.push_back({471, "Atom type"});
        InstallStringTable(strings);
        resources::InstallMeasureTables();
        m_app = std::make_unique<CWinApp>("Pelorin");
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Pelorin"));
        // Away from the screen's origin, so client and screen coordinates differ and a forgotten
        // conversion would fail the placement test.
        m_frame->MoveWindow(100, 50, 800, 600);
        // AfxGetMainWnd returns this window, and the tools' stored places are converted through
        // it.
        m_app->m_pMainWnd = m_frame;
        ASSERT_TRUE(m_owner.Create(nullptr, "view", 0, CRect(0, 0, 10, 10), nullptr, 0));

        DefineRockSalt(s);
        // The bond length in the object-information test gets its "(1)" from these uncertainties.
        s.cell.esdA = s.cell.esdB = s.cell.esdC = 0.001f;
        // The range reaches 0.01 beyond the cell on either side, so atoms lying exactly at 0 or 1
        // are not lost to rounding.
        const float range[6] = {-0.01f, -0.01f, -0.01f, 1.01f, 1.01f, 1.01f};
        s.FillStructure(1, range, 1);
        // Bonds join atoms that already exist, so this follows the filling. The object-information
        // test needs at least one bond.
        s.ConnectAtoms(0, nullptr, &s.bondTypes.bondTypes, -1, nullptr);
        s.UpdateAfterChange(0);
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion in SetUp has failed, so either window may not have
        // been created.
        if (IsWindow(&m_owner))
            m_owner.DestroyWindow();
        if (IsWindow(m_frame))
            m_frame->DestroyWindow();
        m_app.reset();
        // Messages left in the queue would be seen by the next test, and one of the tests searches
        // the queue for a notification.
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        InstallDialogTemplates({});
        InstallStringTable({});
        theConf.SetDefaults();
    }
    // The first created atom with the code.
    int AtomWith(const SymmetryCode& code) const
    {
        for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i)
            if (s.atoms.atoms[i].code == code)
                return int(i);
        return -1;
    }
    // The first cells of a row as strings, so that a whole row is compared in one expectation.
    static std::vector<std::string> Row(const CListCtrl& list, int row, int columns)
    {
        std::vector<std::string> texts;
        for (int c = 0; c < columns; ++c)
            texts.emplace_back(list.GetItemText(row, c).GetString());
        return texts;
    }
    // Reads columns until GetColumn fails, so comparing the result also checks the number of
    // columns. The buffer is reused for each column, and its text is copied out before the next
    // call.
    static std::vector<std::string> Headers(const CListCtrl& list)
    {
        std::vector<std::string> headers;
        char text[64];
        LVCOLUMN column;
        column.mask = LVCF_TEXT;
        column.pszText = text;
        column.cchTextMax = sizeof text;
        for (int c = 0; list.GetColumn(c, &column); ++c)
            headers.emplace_back(text);
        return headers;
    }

    std::unique_ptr<CWinApp> m_app;
    CFrameWnd* m_frame = nullptr;
    // The owner handed to the tools; it records what they report.
    CNotedOwner m_owner;
    CStructure s;
};

// Fills the structure with two distances and one angle, then opens the tool once for each kind. No
// torsion is added, so the last case checks the columns of an empty list.
TEST_F(MeasureTools, EachKindShowsItsColumnsAndItsReportedValues)
{
    // Na1 to the Cl1 image at a cell's distance along -x, with and without an uncertainty.
    CGeomDist d;
    // The index selects the site: 0 is Na1 and 1 is Cl1. The translation of -1 along x is what
    // makes the code read "-1+x, y, z".
    d.codes[0].parmIndex = 0;
    d.codes[1].parmIndex = 1;
    d.codes[1].translation[0] = -1;
    d.distance = 2.82f;
    // Half a unit of the third decimal, which the row is expected to show rounded up, as 2.820(1).
    d.esd = 0.0005f;
    s.geomInfos.AddDistance(d);
    d.codes[1].translation[0] = 0;
    // -999 stands for a value that was not computed; the row must show "?" and no number.
    d.esd = -999.0f;
    d.distance = -999.0f;
    s.geomInfos.AddDistance(d);
    // Cl1 - Na1 - Cl1 with the sodium at the vertex. The columns give a symmetry code for the two
    // outer atoms only, which is why the second chlorine gets an operation of its own.
    CGeomAngle a;
    a.codes[0].parmIndex = 1;
    a.codes[1].parmIndex = 0;
    a.codes[2].parmIndex = 1;
    a.codes[2].SetOperation(1, 0);
    a.angle = 90.0f;
    a.esd = 0.01f;
    s.geomInfos.AddAngle(a);

    // What one kind must show. The value column is counted from 0 and is the last one in each
    // case.
    struct Case {
        int kind;
        const char* caption;
        std::vector<std::string> headers;
        int valueColumn;
        std::vector<std::vector<std::string>> rows;
    };
    // The operation's text is asked of the structure, so the expected row does not depend on how
    // the operations are numbered.
    CString opText;
    s.GetSymmetryOperatorText(a.codes[2], opText);
    // \xc5 and \xb0 are the single-byte codes of the angstrom and degree signs. The closing
    // bracket is no hexadecimal digit, so it ends the escape.
    const std::vector<Case> cases = {
        {1,
         "Distances",
         {"Atom #1", "Atom #2", "SymmCode", "Dist. [\xc5]"},
         3,
         {{"Na1", "Cl1", "-1+x, y, z", "2.820(1)"}, {"Na1", "Cl1", "x, y, z", "?"}}},
        {2,
         "Angles",
         {"Atom #1", "SymmCode", "Atom #2", "Atom #3", "SymmCode", "Angle [\xb0]"},
         5,
         {{"Cl1", "x, y, z", "Na1", "Cl1", opText.GetString(), "90.00(1)"}}},
        {3, "Torsion angles", {"Atom #1", "Atom #2", "Atom #3", "Atom #4", "Angle [\xb0]"}, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Set before every opening, since a tool writes its column widths back to the settings
        // when it closes. Only the angles, kind 2, are expected to use this array.
        theConf.MeasureDlg.ColumnWidths2[1] = 120;
        CMeasureDlg tool(&s, &m_owner);
        ASSERT_TRUE(tool.Open(c.kind));
        CString caption;
        tool.GetWindowText(caption);
        EXPECT_STREQ(c.caption, caption);
        EXPECT_EQ(c.headers, Headers(tool.m_list));
        // A stored width wider than its header stands; no column is narrower than its header.
        if (c.kind == 2)
            EXPECT_EQ(120, tool.m_list.GetColumnWidth(1));
        for (int column = 0; column < int(c.headers.size()); ++column)
            EXPECT_GT(tool.m_list.GetColumnWidth(column), tool.m_list.GetStringWidth(c.headers[size_t(column)].c_str()))
                << c.headers[size_t(column)];
        LVCOLUMN format;
        format.mask = LVCF_FMT;
        ASSERT_TRUE(tool.m_list.GetColumn(c.valueColumn, &format));
        // The mask leaves just the alignment bit, so other format flags do not disturb the
        // comparison.
        EXPECT_EQ(LVCFMT_RIGHT, format.fmt & LVCFMT_RIGHT);
        // An assertion, as the loop below reads rows by index.
        ASSERT_EQ(int(c.rows.size()), tool.m_list.GetItemCount());
        for (size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(c.rows[r], Row(tool.m_list, int(r), int(c.headers.size())));
        tool.DestroyWindow();
    }
}

// Follows one open tool through copying, selecting, inserting, deleting and closing, so each step
// builds on the selection left by the one before.
TEST_F(MeasureTools, RowsAreSelectedCopiedAndDeletedThroughTheOwner)
{
    // Three distances of 2.82, 3.82 and 4.82, with y translations of 0, 1 and 2, so every row has
    // a text of its own.
    for (int t = 0; t < 3; ++t) {
        CGeomDist d;
        d.codes[0].parmIndex = 0;
        d.codes[1].parmIndex = 1;
        d.codes[1].translation[1] = static_cast<signed char>(t);
        d.distance = 2.82f + float(t);
        s.geomInfos.AddDistance(d);
    }
    CMeasureDlg tool(&s, &m_owner);
    ASSERT_TRUE(tool.Open(MeasureDistances));
    // The helper returns "<nothing>" when there is no text, so the empty string proves that the
    // command did put a text on the clipboard.
    tool.SendMessage(WM_COMMAND, IDC_MEASURE_COPY);
    EXPECT_EQ("", MeasureClipboardText()) << "nothing selected: an empty text";

    tool.SelectEntry(2);
    tool.SelectEntry(1);
    EXPECT_EQ(std::vector<int>{1}, tool.SelectedRows()) << "a selected row stands alone";
    // Set on the list itself, because SelectEntry would drop row 1 from the selection.
    tool.m_list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    tool.SendMessage(WM_COMMAND, IDC_MEASURE_COPY);
    // Tabs separate the cells and each row ends with CR LF, the last one included. The rows come
    // in list order.
    EXPECT_EQ("Na1\tCl1\tx, 1+y, z\t3.820\r\nNa1\tCl1\tx, 2+y, z\t4.820\r\n", MeasureClipboardText());

    // A new entry is inserted at its index and selected.
    CGeomDist added;
    added.codes[1].parmIndex = 0;
    added.distance = 0;
    s.geomInfos.AddDistance(added);
    // The structure has to hold the entry first, since InsertEntry receives only an index. Entries
    // 0 to 2 exist, so the new one is 3.
    tool.InsertEntry(3);
    EXPECT_EQ(4, tool.m_list.GetItemCount());
    EXPECT_EQ(std::vector<int>{3}, tool.SelectedRows());

    // The tool asks its owner to delete, with a wParam of 1; closing is reported with 0. The
    // message is looked for without emptying the queue, so it must arrive directly. The count of
    // one also shows that copying and inserting reported nothing.
    tool.SendMessage(WM_COMMAND, IDC_MEASURE_DELETE);
    ASSERT_EQ(1u, m_owner.received.size());
    EXPECT_EQ(WM_MEASUREDLGNOTIFY, m_owner.received[0].first);
    EXPECT_EQ(1u, m_owner.received[0].second);
    tool.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_FALSE(IsWindow(&tool)) << "Done closes the tool";
    ASSERT_EQ(2u, m_owner.received.size());
    EXPECT_EQ(0u, m_owner.received[1].second);
}

// Checks the clamping by itself, then the whole way from a stored client point to the screen and
// back into the settings on closing.
TEST_F(MeasureTools, ToolsOpenInsideTheScreenAndKeepTheirPlaceAndWidths)
{
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        CPoint screen;
        CPoint clamped;
    };
    // -33 lies just beyond the limit and becomes 32, while -32 is still allowed and stays. The
    // screen's far corner comes back by 200 and 160, and a point well inside is untouched.
    for (const Case& c : {Case{{-33, -5}, {32, 0}}, Case{{-32, 10}, {-32, 10}}, Case{{w, h}, {w - 200, h - 160}},
                          Case{{40, 30}, {40, 30}}}) {
        const CPoint p = ClampToolPosition(c.screen, w, h);
        EXPECT_EQ(c.clamped.x, p.x) << c.screen.x;
        EXPECT_EQ(c.clamped.y, p.y) << c.screen.y;
    }

    // A place stored left of the main window's client area, and still on the screen's edge.
    theConf.MeasureDlg.Position = POINT{-120, 20};
    CMeasureDlg tool(&s, &m_owner);
    ASSERT_TRUE(tool.Open(MeasureTorsions));
    CRect window;
    tool.GetWindowRect(&window);
    // The frame stands at 100, so -120 in its client area falls near -20 on the screen. That is
    // not below -32, and the clamping leaves it alone.
    CPoint expected(-120, 20);
    m_frame->ClientToScreen(&expected);
    EXPECT_EQ(expected.x, window.left);
    EXPECT_EQ(expected.y, window.top);
    tool.MoveWindow(300, 250, window.Width(), window.Height());
    tool.m_list.SetColumnWidth(4, 90);
    // Closing is what stores the place and the widths, so the settings are read only after this.
    tool.DestroyWindow();
    CPoint client(300, 250);
    m_frame->ScreenToClient(&client);
    EXPECT_EQ(client.x, theConf.MeasureDlg.Position.x);
    EXPECT_EQ(client.y, theConf.MeasureDlg.Position.y);
    // The torsions' widths go to their own array. The distances' array keeps its default of 50.
    EXPECT_EQ(90, theConf.MeasureDlg.ColumnWidths3[4]);
    EXPECT_EQ(50, theConf.MeasureDlg.ColumnWidths1[4]);

    // Never placed: in the corner of the main window's client area, off the picture's middle.
    theConf.ObjectInfoDlg.Position = POINT{0, 0};
    {
        // The main window is a plain frame without a documents' area, so PlaceToolWindow takes the
        // corner of the frame's own client area.
        CObjectInfoDlg cornered(&s, &m_owner);
        ASSERT_TRUE(cornered.Open());
        CPoint corner(0, 0);
        m_frame->ClientToScreen(&corner);
        cornered.GetWindowRect(&window);
        EXPECT_EQ(corner.x, window.left);
        EXPECT_EQ(corner.y, window.top);
        cornered.DestroyWindow();
    }

    // Even with the frame's offset added, both coordinates stay far below the limits, so the
    // clamping gives 32 and 0. Closing then stores that corrected place and not the -500.
    theConf.ObjectInfoDlg.Position = POINT{-500, -500};
    CObjectInfoDlg info(&s, &m_owner);
    ASSERT_TRUE(info.Open());
    info.GetWindowRect(&window);
    EXPECT_EQ(32, window.left);
    EXPECT_EQ(0, window.top);
    info.DestroyWindow();
    CPoint stored(32, 0);
    m_frame->ScreenToClient(&stored);
    EXPECT_EQ(stored.x, theConf.ObjectInfoDlg.Position.x);
    MSG msg;
    bool closed = false;
    // This tool's closing message waits in the queue, so it is looked for there and not in the
    // owner's record, which is filled only when a message is delivered. The loop goes on after a
    // match and leaves the queue empty.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        closed = closed || (msg.hwnd == &m_owner && msg.message == WM_OBJECTINFOCLOSED);
    EXPECT_TRUE(closed);
}

}  // namespace

namespace {

// The rows of the object, as property and value.
std::vector<std::pair<std::string, std::string>> InfoRows(CObjectInfoDlg& tool, const CObjectInfo* object, int& result)
{
    // Every call fills the list anew, so the same picked object can be shown again after the
    // structure has changed.
    result = tool.ShowObjectInfo(object);
    std::vector<std::pair<std::string, std::string>> rows;
    for (int r = 0; r < tool.m_list.GetItemCount(); ++r)
        rows.emplace_back(tool.m_list.GetItemText(r, 0).GetString(), tool.m_list.GetItemText(r, 1).GetString());
    return rows;
}

// One tool shows all the objects in turn. The exact row counts therefore also prove that the rows
// of the previous object are cleared.
TEST_F(MeasureTools, ObjectInfoListsEveryKindOfPickedObject)
{
    CObjectInfoDlg tool(&s, &m_owner);
    ASSERT_TRUE(tool.Open());
    int result = -1;

    // A chlorine atom made by symmetry: its operation and crystal coordinates are its own.
    int image = -1;
    // Site 1 is the chlorine. A nonzero operation is required, because the original atom could not
    // show whether the image's own coordinates are used.
    for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize() && image < 0; ++i)
        if (s.atoms.atoms[i].code.parmIndex == 1 && s.atoms.atoms[i].code.opCentring != 0)
            image = int(i);
    ASSERT_GE(image, 0);
    // The reference stays valid because nothing is added to the atoms in this test; the labels go
    // into arrays of their own.
    const CAtom& atom = s.atoms.atoms[image];
    char code[AtomCodeTextSize];
    CString operation, crystal;
    s.GetSymmetryOperatorText(atom.code, operation);
    s.FormatAtomCoordinates(image, 0, crystal);
    CObjectInfo picked(ObjectAtom, image);
    auto rows = InfoRows(tool, &picked, result);
    EXPECT_EQ(1, result);
    // Nine rows are asserted before any is read by index. Composition, reference and view
    // coordinates are checked by name only.
    ASSERT_EQ(9u, rows.size());
    const std::vector<std::string> names = {"Atom no.",
                                            "Symbol",
                                            "Chemical composition",
                                            "Atom type",
                                            "Original coordinates",
                                            "Atom code (no., symmetry)",
                                            "Crystal coordinates",
                                            "Reference coordinates",
                                            "View coordinates"};
    for (size_t r = 0; r < names.size(); ++r)
        EXPECT_EQ(names[r], rows[r].first);
    EXPECT_EQ("#" + std::to_string(image), rows[0].second);
    EXPECT_EQ("\"Cl1\"", rows[1].second);
    EXPECT_EQ(s.atomTypes.types[s.parms.sites[1].typeIndex].name.GetString(), rows[3].second);
    // The original coordinates are the site's and print as fractions, while the crystal
    // coordinates below must be those of the image.
    EXPECT_EQ("1/2,1/2,1/2", rows[4].second);
    EXPECT_EQ(std::string(atom.FormatCode(code)) + " (#1; " + operation.GetString() + ")", rows[5].second);
    EXPECT_NE("x,y,z", std::string(operation.GetString()));
    EXPECT_EQ(crystal.GetString(), rows[6].second);
    EXPECT_EQ(std::string::npos, rows[6].second.find("0.50000, 0.50000, 0.50000"));
    // The type is taken away for one call and put back, so the later steps see the structure
    // unchanged. With an index of -1 the row stays, with an empty value.
    const LONG type = s.parms.sites[1].typeIndex;
    s.parms.sites[1].typeIndex = -1;
    EXPECT_EQ("", InfoRows(tool, &picked, result)[3].second) << "a site without a type";
    s.parms.sites[1].typeIndex = type;

    // A bond, with its length and the uncertainty the cell gives it.
    int bondIndex = -1;
    for (INT_PTR b = FirstRealBond; b < s.bonds.bonds.GetSize() && bondIndex < 0; ++b)
        if (s.bonds.bonds[b].kind == 0)
            bondIndex = int(b);
    ASSERT_GE(bondIndex, 0);
    CBond& bond = s.bonds.bonds[bondIndex];
    CObjectInfo pickedBond(ObjectBond, bondIndex);
    rows = InfoRows(tool, &pickedBond, result);
    ASSERT_EQ(5u, rows.size());
    EXPECT_EQ("Bond no.", rows[0].first);
    EXPECT_EQ("Atom symbol(s)", rows[1].first);
    // A bond may run in either direction, so the expected order of the symbols follows its first
    // atom.
    const bool sodiumFirst = s.atoms.atoms[bond.atom1].code.parmIndex == 0;
    EXPECT_EQ(sodiumFirst ? "\"Na1\" --- \"Cl1\"" : "\"Cl1\" --- \"Na1\"", rows[1].second);
    EXPECT_EQ("Bond length", rows[4].first);
    // The bond is half a cell edge long, so 0.001 on the edge becomes 0.0005 on the bond, shown as
    // (1).
    EXPECT_EQ("2.820(1) \xc5", rows[4].second);

    // Labels: their texts and places, and nothing once no atom or bond carries them.
    CLabel atomLabel;
    atomLabel.kind = AtomLabelKind;
    atomLabel.text = "Salt";
    atomLabel.size = 0.5f;
    atomLabel.offset[0] = 1.25f;
    s.atomLabels.labels.Add(atomLabel);
    // The label does not name its atom; the atom points to the label. Index 0 is right because
    // this is the first label added.
    s.atoms.atoms[image].labelIndex = 0;
    CObjectInfo pickedLabel(ObjectAtomLabel, 0);
    rows = InfoRows(tool, &pickedLabel, result);
    ASSERT_EQ(6u, rows.size());
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"Atom label no.", "#0"},
                                                                {"Label text", "Salt"},
                                                                {"Label size", "0.50 \xc5"},
                                                                {"Label position (x, y, z)", "1.25, 0.00, 0.00 [\xc5]"},
                                                                {"Atom no.", "#" + std::to_string(image)},
                                                                {"Symbol", "Cl1"}}),
              rows);
    // The label itself remains in its array, but with no atom pointing to it the tool has nothing
    // to list.
    s.atoms.atoms[image].labelIndex = -1;
    EXPECT_TRUE(InfoRows(tool, &pickedLabel, result).empty()) << "its atom is gone";

    CLabel bondLabel;
    bondLabel.kind = BondLabelKind;
    // This label gets no text of its own; its content is the bond length, so the shown text has to
    // contain 2.82.
    bondLabel.content = LabelBondLength;
    bondLabel.size = 0.3f;
    s.bondLabels.labels.Add(bondLabel);
    bond.labelIndex = 0;
    CObjectInfo pickedBondLabel(ObjectBondLabel, 0);
    rows = InfoRows(tool, &pickedBondLabel, result);
    ASSERT_EQ(6u, rows.size());
    EXPECT_NE(std::string::npos, rows[1].second.find("2.82")) << rows[1].second;
    EXPECT_EQ("#" + std::to_string(bondIndex), rows[4].second);
    // Unlike the rows of a picked atom or bond, those of a label give the symbols without
    // quotation marks.
    EXPECT_EQ(sodiumFirst ? "Na1 --- Cl1" : "Cl1 --- Na1", rows[5].second);

    // User texts are measured in centimetres and have two coordinates, where atom labels use
    // angstroms and three.
    CUserText note;
    note.text = "NaCl";
    note.size = 0.8f;
    note.position[0] = 1.5f;
    note.position[1] = -2.0f;
    s.userTexts.userTexts.Add(note);
    CObjectInfo pickedText(ObjectUserText, 0);
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"User-defined text no.", "#0"},
                                                                {"Content", "NaCl"},
                                                                {"Text size", "0.80 cm"},
                                                                {"Text position", "1.50, -2.00 [cm]"}}),
              InfoRows(tool, &pickedText, result));

    // The overlays, each by its own anchor.
    s.legend.alignment = 1;
    s.legend.position[0] = 0.5f;
    s.legend.position[1] = 0.0f;
    s.coordSystem.alignment = 2;
    // There is one legend and one coordinate system, yet both are given index 0, since a negative
    // index counts as no object.
    CObjectInfo pickedLegend(ObjectLegend, 0), pickedAxes(ObjectCoordinateSystem, 0);
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{
                  {"Legend", ""}, {"Position", "0.50, 0.00 [cm]"}, {"Relative to", "Top left"}}),
              InfoRows(tool, &pickedLegend, result));
    EXPECT_EQ("Top right", InfoRows(tool, &pickedAxes, result)[2].second);
    EXPECT_EQ("Coordinate system", InfoRows(tool, &pickedAxes, result)[0].first);

    // Nothing picked, or an object without an index.
    rows = InfoRows(tool, nullptr, result);
    EXPECT_EQ(0, result);
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"", "No object selected..."}}), rows);
    CObjectInfo noIndex(ObjectAtom, -1);
    EXPECT_EQ("No info available...", InfoRows(tool, &noIndex, result)[0].second);

    tool.DestroyWindow();
}

}  // namespace
