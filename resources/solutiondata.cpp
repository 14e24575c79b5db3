// The structure-solution wizard's diffraction-data and potential pages, the repulsion parameter
// sheet with its reference-structure page, their texts and messages, and the potential page's two
// status pictures. Radio groups run from a button with WS_GROUP to the next control with it.
#include "resources/pixelart.h"
#include "resources/resourceareas.h"
#include "resources/wizardpictures.h"

#include "platform/gdi/memdc.h"
#include "platform/ui/bitmaptable.h"
#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/edit.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/static.h"

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace resources {

namespace {

// Supplies the dialog templates, message texts and small pictures by which the structure-solution
// wizard asks for diffraction data and potential parameters. Each page function describes one
// dialog as a list of controls and passes it through Page, which adds the common style and font.
// InstallSolutionDataTables registers those templates, then the two status pictures and the
// formula bitmap, which is drawn at run time. The texts take another way: SolutionDataStrings only
// hands out a view of this table, so its caller has to register them.
const StringResource Strings[] = {
    {724, "Cannot load diffraction data from input file %1!"},
    {733, "(No external file defined)"},
    {759, "Cannot save potential parameters to file\n%1 !"},
    {761, "Potential Parameter File (*.PDT;*.POT)|*.PDT;*.POT|All files (*.*)|*.*||"},
    {762, "Potential Parameter File (*.PDT;*.POT)|*.PDT;*.POT|All files (*.*)|*.*||"},
    {760, "Parameters for "},
    {777, "Double-click in the histogram to initialize the DMin value."},
    {791, "Simple Repulsion Potential Parameters"},
    {792,
     "Pelorin, Vistrel v.2 (*.pld,*.vsf)|*.PLD;*.VSF|CIF (*.CIF)|*.CIF|CRYSTIN (*.CRY)|*.CRY|CSD-FDAT "
     "(*.CSD;*.DAT)|*.CSD;*.DAT|Protein Data Bank (*.PDB;*.ENT)|*.PDB;*.ENT|ShelX RES or INS "
     "(*.INS;*.RES;*.DAT)|*.INS;*.RES;*.DAT|Philips IDF (*.IDF)|*.IDF|XYZ (*.XYZ)|*.XYZ|All files (*.*)|*.*||"},
    {793, "Vezavoding "},
    {794, "Loading data from "},
    {795, "Loading structure %d of %d from %s"},
    {796, "Lennard-Jones Potential Parameters"},
    {797, "Open Parameter File"},
    {798, "Save Parameter File"},
    {799, "Add Structure File(s)"},
    {816, "Cannot evaluate file %1!\n(File format not recognized or error in conversion.)"},
    {817, "The Lennard-Jones parameter fit program %1 cannot be found or started."},
    {818, "Cannot create parameter input file for Lennard-Jones potential parameter fit program: %1"},
    {819,
     "Cannot create configuration file %1 for Lennard-Jones potential parameter fit program. Fit procedure will not "
     "be processed."},
    {820,
     "At least one reference structure must be defined for Lennard-Jones parameter fit!\n(See Reference Structures "
     "page of this dialog.)"},
    {821, "Stop Parameter &Fit"},
    {822, "&Fit parameters"},
    {823,
     "Parameter fit process is still running!\nChoose 'Yes' if you want to stop this process and\nclose this dialog "
     "without saving parameters."},
    {824,
     "You cannot close this dialog or change to the 'Reference Structures' page\nwhile the parameter fit process is "
     "running!\nUse the 'Stop parameter fit' button, if you want to terminate this process."},
    {825, "Terminating..."},
    {826, "Error in fit process:"},
    {827, "Warning:"},
    {828, "Cannot open protocol file of parameter fit (FIT.PRO) !\nThe results produced so far may be wrong."},
    {974, "The parameter fit program has not ended within 30 seconds of the stop request.\nEnd it now?"},
    {840, "Open Diffraction Data File"},
    {855, "Simple Repulsion Potential Parameters are present for all %d atom type pairs."},
    {856, "Lennard-Jones Potential Parameters are present for all %d atom type pairs."},
    {857, "Simple Repulsion Potential Parameters not available for the following %d atom type pair(s):\n"},
    {858, "Lennard-Jones Potential Parameters not available for the following %d atom type pair(s):\n"},
    {867,
     "2Theta [deg.] vs. Intensity (*.dif)|*.dif|d-spacing [\xC5] vs. Intensity (*.dif)|*.dif|h k l F^2 [...] "
     "(*.hkl)|*.hkl|h k l F-absolute [...] (*.hkl)|*.hkl|h k l Intensity (*.hkl)|*.hkl|CIF _refln_xxx "
     "(*.cif)|*.cif|Stoe PKS (*.pks)|*.pks|Philips ASCII peaks (*.udi)|*.udi|Philips X'Pert Plus (*.idf)|*.idf|All "
     "files (*.*)|*.*||"},
    {880, "No potential parameters in use."},
    {910,
     "Warning!\nAt least one of the atoms in the reference structure(s) has site occupation factor < 1.\nThese factors "
     "will be ignored in the fit process (using 1.0 instead)."},
    {911,
     "Since at least one dummy atom has been defined, scattering factor coefficients\nfor dummy atom(s) must be "
     "defined in the following dialog."},
    {938, "Potential Parameters"},
    {946,
     "Cannot accept the current set of Lennard-Jones parameters!\nReason: The Lennard-Jones parameter A of the "
     "following %d atom type pair(s) is using invalid or default value of 0.0\nand need to be checked or fitted:"},
    {965, "Peaks cannot be edited due to user break in peak position calculation!"},
    {976, "Hofmann potential parameters are built-in and cannot be edited."},
    {977, "Hofmann potential parameters not available (and cannot be added) for %d element pair(s): "},
    {981,
     "Strong deviation between experimental and calculated peak positions!\n(%d peaks evaluated, mean delta = %lg "
     "deg in 2theta.)\n\nPotential reasons are:\n\n- Unit cell parameters are wrong\n- Wavelength does not "
     "correspond to diffraction experiment\n- 2theta error (e.g. zero point shift, specimen displacement)\n- "
     "Diffraction pattern contains more than a single phase.\n\nContinue (yes/no)?"},
    {982, "Warning!\nThe number of reference structures you have added exceeds the recommended number of %2!d!."},
    {983, "Warning!\nAll parameters A and C of all atom type pairs are fixed!\nNo parameters will be fitted."},
    {990,
     "Error!\nCould not calculate peak positions!\n(Probably caused by missing or incorrect cell parameters and/or "
     "space group.)"},
    {4871, "%d of %d experimental peaks are not used for the structure solution:\n"},
    {4872, "\n- %d peak(s) outside the 2theta range (%g .. %g deg.)"},
    {4873, "\n- %d peak(s) without a calculated peak within %g deg. in 2theta"},
    {4874, "\n- %d peak(s) whose calculated peak is assigned to a closer experimental peak"},
    {4875, "\n\nContinue (yes/no)?"},
};

// WS_CHILD lets a page sit inside a property sheet or wizard, and WS_CAPTION gives it the caption
// that serves as its tab or title text. DS_SETFONT announces the font size and face that Page
// fills in.
constexpr DWORD PageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;
// Without WS_GROUP the button stays in the group of the control before it. It must therefore not
// directly follow radio buttons, or it would become part of their group.
constexpr DWORD Button = WS_VISIBLE | WS_TABSTOP;
// For a push button listed right after radio buttons: its WS_GROUP ends their group, as with 1334
// after 1582 and 1550 after 1563.
constexpr DWORD GroupButton = WS_VISIBLE | WS_TABSTOP | WS_GROUP;
// A static control takes no focus, so the mnemonic in its text goes to the next control in the
// list that can. A label such as "&A:" must stay directly before its field.
constexpr DWORD Label = WS_VISIBLE | SS_LEFT;
constexpr DWORD Field = WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL;
// WS_GROUP also lets a check box end a radio group, as 1616 does after 1546 on the potential page.
constexpr DWORD Check = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX;
// For the second and later buttons of a group. BS_AUTORADIOBUTTON clears the other buttons of the
// same group on a click, so the group's extent in the item list decides which choices exclude each
// other.
constexpr DWORD Radio = WS_VISIBLE | BS_AUTORADIOBUTTON;
// Opens a radio group. It must come first in the list, and its tab stop lets the keyboard enter
// the group; the arrow keys then move within it.
constexpr DWORD FirstRadio = Radio | WS_GROUP | WS_TABSTOP;
constexpr DWORD Group = WS_VISIBLE | BS_GROUPBOX;
constexpr DWORD DropList = WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST | WS_VSCROLL;
// One row at a time, for the list whose neighbouring fields show a single atom type pair.
// LVS_SHOWSELALWAYS keeps that row marked while the focus is in a field, and LVS_NOSORTHEADER
// keeps the column headers from acting as buttons.
constexpr DWORD SingleList =
    WS_VISIBLE | WS_TABSTOP | WS_GROUP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
// As SingleList but without LVS_SINGLESEL, so several files or atom type pairs can be selected
// together.
constexpr DWORD SeveralList = WS_VISIBLE | WS_TABSTOP | WS_GROUP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;

// Sizes and item positions are in dialog units, which scale with the font given here, so another
// font or size changes the layout of all six pages. The order of the items is also the tab order.
DialogTemplate Page(UINT id, const char* caption, short width, short height, std::vector<DialogItem> items)
{
    return {id, caption, PageStyle, 0, 0, width, height, 8, "MS Shell Dlg", std::move(items)};
}

// The order of the items differs from the layout on purpose: "Open..." is drawn at y 53, between
// the radio buttons at 40 and 74, but listed after all three. Listed where it is drawn, its
// WS_GROUP would cut 1582 off from the other two choices.
DialogTemplate DiffractionPage()
{
    // The statics 1487 and 1571 start empty. SS_PATHELLIPSIS shortens a path too long for the 239
    // units of 1487 instead of cutting off its end; 1571 is 34 units high, room for four lines of
    // 8.
    return Page(
        264, "Preparation of Structure Solution - Step 4 of 8", WizardPageWidth, WizardPageHeight,
        {{"STATIC", 1041, "Define the diffraction data.", Label, 7, 7, 306, 10},
         {"BUTTON", 1443, "&Use diffraction data from the current Pelorin document", FirstRadio, 7, 26, 300, 10},
         {"BUTTON", 1442, "&Load diffraction data from external file", Radio, 7, 40, 300, 10},
         {"BUTTON", 1582, "Do &not use any diffraction data in structure solution", Radio, 7, 74, 300, 10},
         {"BUTTON", 1334, "&Open...", GroupButton, 19, 53, 50, 14},
         {"STATIC", 1487, "", Label | SS_PATHELLIPSIS, 74, 56, 239, 8},
         {"STATIC", IDC_STATIC, "Current settings:", Label, 7, 92, 200, 8},
         {"STATIC", 1571, "", Label, 7, 102, 306, 34},
         {"BUTTON", 1392, "&Powder pattern settings...", Button, 7, 140, 100, 14},
         {"BUTTON", 1595, "&Edit peaks...", Button, 112, 140, 70, 14},
         {"BUTTON", 1600, "&Dummy atom scattering...", Button, 187, 140, 100, 14},
         {"BUTTON", 1629, "Chec&k peak correlations", Check, 7, 162, 150, 10},
         {"BUTTON", 1628, "Ad&vanced settings...", Button, 232, 181, 81, 14}});
}

// The four potential types form one group from 1507 to 1546. "Use charges" stands beside the first
// of them, at y 34, but is listed after the last so that its WS_GROUP closes the group.
DialogTemplate PotentialPage()
{
    return Page(266, "Preparation of Structure Solution - Step 6 of 8", WizardPageWidth, WizardPageHeight,
                {{"STATIC", 1041, "Define settings for potential.", Label, 7, 7, 306, 10},
                 {"BUTTON", IDC_STATIC, "Type of two-body potential", Group, 7, 22, 306, 70},
                 {"BUTTON", 1507, "&Simple repulsion potential", FirstRadio, 14, 34, 180, 10},
                 {"BUTTON", 1545, "Lennard-&Jones potential", Radio, 14, 47, 180, 10},
                 {"BUTTON", 1547, "&Hofmann potential", Radio, 14, 60, 180, 10},
                 {"BUTTON", 1546, "Do &not use potential energy in structure solution", Radio, 14, 73, 200, 10},
                 {"BUTTON", 1616, "&Use charges", Check, 220, 34, 86, 10},
                 {"STATIC", IDC_STATIC, "&Potential parameters:", Label, 7, 100, 200, 8},
                 {"STATIC", 1580, "!", WS_VISIBLE | SS_CENTER, 7, 112, 16, 16},
                 {"STATIC", 1579, "", Label, 28, 112, 285, 60},
                 WizardPagePicture(),
                 {"BUTTON", 1439, "&Edit parameters...", Button, 7, 181, 81, 14}});
}

DialogTemplate RepulsionPage()
{
    // The combo box height of 60 counts the opened list; closed, it takes one line and leaves 1148
    // at y 78 uncovered. The escape \xC5 is one byte and takes in every hex digit that follows, so
    // the next character must not be a digit or a letter from A to F.
    return Page(276, "Parameters", 330, 200,
                {{"STATIC", IDC_STATIC, "&Atom type pairs and parameters:", Label, 7, 7, 150, 8},
                 {"SysListView32", 1138, "", SingleList, 7, 18, 150, 156},
                 {"BUTTON", 1524, "&Load parameters...", Button, 7, 179, 72, 14},
                 {"BUTTON", 1523, "Sa&ve to file...", Button, 85, 179, 72, 14},
                 {"STATIC", 1525, "", Label, 164, 18, 159, 8},
                 {"STATIC", IDC_STATIC, "&DMin (\xC5) :", Label, 164, 33, 44, 8},
                 {"EDIT", 1143, "", Field, 210, 31, 50, 14},
                 {"STATIC", IDC_STATIC, "Display distances fro&m:", Label, 164, 50, 159, 8},
                 {"COMBOBOX", 1043, "", DropList, 164, 60, 159, 60},
                 {"STATIC", 1148, "", WS_VISIBLE, 164, 78, 159, 84},
                 {"STATIC", 1425, "", Label, 164, 164, 159, 8},
                 {"BUTTON", 1522, "Save to &Registry", Check, 164, 182, 100, 10}});
}

// Has the same 330 by 200 units as the parameters page. Control ids need to be unique only within
// one dialog, which is why 1138 names the list on both pages.
DialogTemplate RepulsionReferencePage()
{
    return Page(281, "Reference structures", 330, 200,
                {{"STATIC", IDC_STATIC, "&Reference structure data files:", Label, 7, 7, 200, 8},
                 {"SysListView32", 1138, "", SeveralList, 7, 18, 316, 136},
                 {"STATIC", 1549, "", Label, 7, 158, 316, 8},
                 {"BUTTON", 1325, "&Add...", Button, 7, 179, 60, 14},
                 {"BUTTON", 1326, "&Remove", Button, 72, 179, 60, 14},
                 {"BUTTON", 1548, "Re-&calculate", Button, 137, 179, 60, 14}});
}

// Controls that match those of the repulsion page keep their ids (1138, 1522 to 1525), though the
// list here allows several rows to be selected. The three fit choices exclude each other because
// 1561 opens their group and the "Fit parameters" button, listed next, ends it.
DialogTemplate LennardJonesPage()
{
    return Page(278, "Parameters", 330, 200,
                {{"STATIC", IDC_STATIC, "Atom type &pairs and parameters:", Label, 7, 7, 180, 8},
                 {"SysListView32", 1138, "", SeveralList, 7, 18, 190, 156},
                 {"BUTTON", 1524, "&Load parameters...", Button, 7, 179, 72, 14},
                 {"BUTTON", 1523, "Sa&ve to file...", Button, 84, 179, 72, 14},
                 {"BUTTON", 1522, "Save to &Registry", Check, 204, 182, 100, 10},
                 {"STATIC", 1525, "", Label, 204, 18, 119, 8},
                 {"STATIC", IDC_STATIC, "&A:", Label, 204, 33, 12, 8},
                 {"EDIT", 1259, "", Field, 218, 31, 105, 14},
                 {"STATIC", IDC_STATIC, "&C:", Label, 204, 51, 12, 8},
                 {"EDIT", 1262, "", Field, 218, 49, 105, 14},
                 {"BUTTON", IDC_STATIC, "Fit", Group, 204, 66, 119, 48},
                 {"BUTTON", 1561, "None (Fix both A and C)", FirstRadio, 210, 77, 110, 10},
                 {"BUTTON", 1562, "Fit A (Fix C)", Radio, 210, 89, 110, 10},
                 {"BUTTON", 1563, "Fit C (Fix A)", Radio, 210, 101, 110, 10},
                 {"BUTTON", 1550, "&Fit parameters", GroupButton, 204, 118, 119, 14},
                 {"STATIC", 1465, "", WS_VISIBLE, 204, 136, 119, 30},
                 {"STATIC", 1466, "", WS_VISIBLE, 204, 167, 119, 10}});
}

// Uses the ids of the repulsion reference page for the list, the text line and both buttons, but
// has no counterpart to "Re-calculate" (1548).
DialogTemplate LennardJonesReferencePage()
{
    return Page(282, "Reference structures", 330, 200,
                {{"STATIC", IDC_STATIC, "&Reference structure data files:", Label, 7, 7, 200, 8},
                 {"SysListView32", 1138, "", SeveralList, 7, 18, 316, 136},
                 {"STATIC", 1549, "", Label, 7, 158, 316, 8},
                 {"BUTTON", 1325, "&Add...", Button, 7, 179, 60, 14},
                 {"BUTTON", 1326, "&Remove", Button, 72, 179, 60, 14}});
}

// The potential page's status: a green tick when every pair has parameters, a red cross when
// some lack them.
constexpr std::string_view StatusPictures[] = {
    "................", "..............gg", ".............ggg", "............ggg.", "...........ggg..",
    "..........ggg...", ".gg......ggg....", ".ggg....ggg.....", "..ggg..ggg......", "...ggggggg......",
    "....ggggg.......", ".....ggg........", "......g.........", "................", "................",
    "................", "................", ".rr.........rr..", ".rrr.......rrr..", "..rrr.....rrr...",
    "...rrr...rrr....", "....rrr.rrr.....", ".....rrrrr......", "......rrr.......", ".....rrrrr......",
    "....rrr.rrr.....", "...rrr...rrr....", "..rrr.....rrr...", ".rrr.......rrr..", ".rr.........rr..",
    "................", "................",
};
// Stops the build if PixelArtFits rejects the rows for 16 by 16 pictures. The installation below
// relies on this shape: it splits the 32 rows after the sixteenth.
static_assert(PixelArtFits(StatusPictures, 16, 16));

// The Lennard-Jones formula drawn once in black on the dialog's face, the exponents raised in a
// smaller font, into pixels that live for the program's run.
constexpr int FormulaWidth = 150;
// In pixels, not dialog units. Drawing, reading back and installing all use these two constants,
// so the pixel count, 150 * 16 = 2400, agrees throughout.
constexpr int FormulaHeight = 16;

// Draws on the first call and not at program start; later calls return the same vector. It is
// never changed afterwards, so a pointer to its data stays valid.
const std::vector<COLORREF>& FormulaPixels()
{
    static const std::vector<COLORREF> pixels = [] {
        // Four bytes for each 32-bit pixel make a row of 150 * 4 = 600 bytes.
        auto image = std::make_shared<BitmapData>(FormulaWidth, FormulaHeight, 32, true, FormulaWidth * 4);
        CBitmapDC dc(image);
        // The same colour is passed as the background of the status pictures; change them
        // together.
        dc.FillSolidRect(0, 0, FormulaWidth, FormulaHeight, RGB(212, 208, 200));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 0));
        // With baseline alignment the y given to TextOut is the line the letters stand on, so the
        // two font sizes can be placed by one number without knowing their heights.
        dc.SetTextAlign(TA_LEFT | TA_BASELINE);
        CFont text, exponent;
        CreateDialogFont(text, 12);
        CreateDialogFont(exponent, 8);
        // The formula in reading order, split wherever the font changes. The leading blank of " -
        // C/r" is the gap after the first exponent.
        const struct {
            const char* text;
            bool raised;
        } pieces[] = {{"V(r) = A/r", false}, {"12", true}, {" - C/r", false}, {"6", true}};
        int x = 2;
        for (const auto& piece : pieces) {
            // The font has to be selected before both calls below, since GetTextExtent measures
            // with the current font, too.
            dc.SelectObject(piece.raised ? &exponent : &text);
            // Normal text stands at y = 16 - 3 = 13, which leaves three rows for descenders and
            // brackets; exponents stand five pixels higher, at y = 8.
            const int baseline = FormulaHeight - 3 - (piece.raised ? 5 : 0);
            dc.TextOut(x, baseline, piece.text, int(std::strlen(piece.text)));
            // Moves on by the width of the piece just drawn, so the next one starts where it ends.
            x += dc.GetTextExtent(piece.text, int(std::strlen(piece.text))).cx;
        }
        // Takes the pixels out as a vector, because the bitmap and its device context end with
        // this lambda.
        return PixelsOf(dc, FormulaWidth, FormulaHeight);
    }();
    return pixels;
}

}  // namespace

// The view stays valid for the program's run. The ids are not in ascending order (762 comes before
// 760, 974 before 840), so a search must not assume it. Texts mix two kinds of placeholder, %1 or
// %2!d! as in FormatMessage and %d or %lg as in printf; an edited text must keep the kind, order
// and types its user passes.
std::span<const StringResource> SolutionDataStrings()
{
    return Strings;
}

void InstallSolutionDataTables()
{
    // The braced list keeps all six temporary templates alive until the loop ends, so binding them
    // by reference is enough.
    for (const DialogTemplate& dialog : {DiffractionPage(), PotentialPage(), RepulsionPage(), RepulsionReferencePage(),
                                         LennardJonesPage(), LennardJonesReferencePage()})
        InstallDialogTemplate(dialog);
    const PixelRows rows(StatusPictures);
    // Rows 0 to 15, the tick.
    InstallPixelArt(IDB_POTENTIAL_COMPLETE, 16, 16, rows.first(16), RGB(212, 208, 200));
    // Takes everything from row 16 on, which is the cross only as long as no third picture follows
    // it in the array.
    InstallPixelArt(IDB_POTENTIAL_MISSING, 16, 16, rows.subspan(16), RGB(212, 208, 200));
    // The first call to FormulaPixels draws the formula here, so fonts and device contexts must
    // already be usable. The pointer handed over leads into its static vector and does not dangle
    // after this function returns.
    InstallBitmap({IDB_LENNARD_JONES_FORMULA, FormulaWidth, FormulaHeight, FormulaPixels().data()});
}

}  // namespace resources
