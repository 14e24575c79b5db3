// The diffraction-data import wizard played by the user: the layouts offered for a file, the
// cell of a reflection list, the radiation and wavelength in their units, what will be read and
// the zero-point shift, and what the caller takes after Finish.
#include "document/files/diffimportsheet.h"
#include "document/files/filekind.h"
#include "editing/symmetrydlg.h"
#include "dialogtest.h"

#include "powder/peakassignment.h"
#include "resources/resourceids.h"

#include "platform/gdi/fontmap.h"
#include "platform/gdi/recordingdc.h"
#include "platform/ui/bitmaptable.h"
#include "platform/ui/app.h"
#include "platform/ui/combobox.h"
#include "platform/ui/listbox.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/syscolor.h"
#include "platform/ui/userinput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// The profile section in which the wizard keeps its choices. The test of stored choices reads its
// keys back from here.
constexpr const char* Section = "Import Diffraction Data Dialog";

// 2Theta peaks of Cu-Ka1 for d = 5, 2.5, 4 and 2, each 0.05 degrees too low.
constexpr const char* ShiftedPeaks = "17.6745 100\n35.8419 40\n22.1562 60\n45.2560 20\n";

// Gives each test the string and resource tables of all the areas the wizard draws on, an
// application whose profile holds the stored choices, and helpers that play the user on the
// running sheet.
class DiffImportWizard : public DocumentFilesDialogTest {
protected:
    void SetUp() override
    {
        DocumentFilesDialogTest::SetUp();
        // The format names and the wizard's texts.
        std::vector<StringResource> strings(resources::DocumentFilesStrings().begin(),
                                            resources::DocumentFilesStrings().end());
        // One combined list is installed, with this folder's own strings at its front, because the
        // base fixture put in those alone and the wizard also needs the powder and editing texts.
        strings.insert(strings.end(), resources::PowderStrings().begin(), resources::PowderStrings().end());
        strings.insert(strings.end(), resources::EditingStrings().begin(), resources::EditingStrings().end());
        InstallStringTable(strings);
        resources::InstallPowderTables();
        resources::InstallEditingTables();
        resources::InstallNoteIconTables();
    }

    static std::string Write(const char* name, const char* text)
    {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the wizard opens it.
        std::ofstream(name) << text;
        return name;
    }

    // Runs the wizard on the file, the user's part played by the script on the live sheet.
    static INT_PTR Run(CDiffImportSheet& sheet, const std::function<void(CDiffImportSheet&)>& script)
    {
        // The script must be queued before DoModal, which plays it while the sheet is live. It is
        // captured by reference, which holds because DoModal returns before Run does. A script
        // ends by closing the sheet or leaves that to the dialog harness.
        HeadlessDialogs().Add([&](CDialog&) { script(sheet); });
        return sheet.DoModal();
    }

    // Gives the page active at the moment of the call. A reference taken before Next still names
    // the page that was left, so the tests fetch it again after each move.
    static CWnd& Page(CDiffImportSheet& sheet) { return *sheet.GetActivePage(); }
    static bool Enabled(CDiffImportSheet& sheet, int id) { return sheet.GetDlgItem(id)->IsWindowEnabled(); }

    CWinApp m_app{"Pelorin"};
};

// Reads the layout code behind each line of the list in the order shown, including the -1 that
// marks the separator.
std::vector<int> ListedCodes(CDiffImportFormatDlg& page)
{
    std::vector<int> codes;
    for (int i = 0; i < page.m_list.GetCount(); ++i)
        codes.push_back(int(page.m_list.GetItemData(i)));
    return codes;
}

TEST_F(DiffImportWizard, TheFormatPageOffersTheLikelyLayoutsFirstAndGoesOnAsTheChosenOneNeeds)
{
    struct Case {
        const char* text;
        // The layout the caller passes in, -1 to have it detected. The next field is the code the
        // page must settle on, which may differ: 71 is given in the first case and 70 chosen.
        int given;
        int chosen;
        std::vector<int> first;  // the codes before the separator
        UINT note;
        bool toCell;  // else to the settings
    };
    const Case cases[] = {
        // d-spacings in two columns: the ambiguous two-column layout resolved to d.
        {"8.42 100\n4.21 250\n2.10 40\n", 71, 70, {64, 70}, 1107, false},
        // h k l with one value: |F| chosen, and the cell is needed.
        {"1 0 0 100.0\n1 1 0 36.0\n2 0 0 16.0\n", 75, 69, {69, 67, 74}, 1107, true},
        // A peak list detected without a given layout.
        {"Stoe peak search\n  PeakList\n! d  2Theta Irel I FWHM h k l\n 5.0000 17.7241 100.00 2500.0 0.080 1 0 0\n",
         -1,
         66,
         {66},
         1108,
         false},
        // Given as 2Theta peaks.
        {"10.50 120.0\n20.25 500.0\n", 64, 64, {64, 82}, 1109, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = Write("data.txt", c.text);
        CDiffImportSheet sheet(path.c_str(), &c.given, FALSE);
        Run(sheet, [&](CDiffImportSheet& s) {
            CDiffImportFormatDlg& page = s.m_format;
            EXPECT_EQ(c.chosen, page.m_format);
            const std::vector<int> codes = ListedCodes(page);
            ASSERT_GT(codes.size(), c.first.size());
            EXPECT_EQ(c.first, std::vector<int>(codes.begin(), codes.begin() + long(c.first.size())));
            // The separator sits right behind the likely codes. The total checked below follows
            // from it: one separator and 13 layouts less 3 ambiguous ones make 11 lines, or 12
            // when 82 is the second likely code.
            EXPECT_EQ(-1, codes[c.first.size()]);
            EXPECT_EQ(c.chosen, int(page.m_list.GetItemData(page.m_list.GetCurSel())));
            CString name;
            page.m_list.GetText(0, name);
            EXPECT_EQ(GetFileFormatName(c.first[0]), name);
            // Every layout appears once, the ambiguous ones never.
            EXPECT_EQ(1 + 13 - 3 + (c.first.size() > 1 && c.first[1] == 82 ? 1 : 0), codes.size());
            EXPECT_EQ(FormatMessageText(c.note, path.c_str()), TextOf(page, IDC_DIFF_FORMAT_NOTE));
            CString preview = TextOf(page, IDC_DIFF_FORMAT_PREVIEW);
            // The preview must open with the first line of the file, ended by CR LF where the file
            // has LF alone. In the first case that is "8.42 100\r\n" at position 0.
            EXPECT_EQ(0, preview.Find(CString(c.text).Left(CString(c.text).Find('\n')) + "\r\n"));
            // In the console's fixed-pitch font, shown in its installed stand-in.
            LOGFONTA font;
            ASSERT_NE(nullptr, page.GetDlgItem(IDC_DIFF_FORMAT_PREVIEW)->GetFont());
            page.GetDlgItem(IDC_DIFF_FORMAT_PREVIEW)->GetFont()->GetLogFont(&font);
            EXPECT_EQ("DejaVu Sans Mono", InstalledFontFamily(font.lfFaceName, font.lfCharSet));
            // The separator is no layout.
            ChooseItem(page, IDC_DIFF_FORMAT_LIST, int(c.first.size()));
            EXPECT_EQ(-1, page.m_format);
            EXPECT_FALSE(Enabled(s, ID_WIZNEXT));
            ChooseItem(page, IDC_DIFF_FORMAT_LIST, 0);
            // The position is looked up by code because the chosen layout need not come first: in
            // the first case 70 is at index 1, behind 64.
            ChooseItem(page, IDC_DIFF_FORMAT_LIST,
                       int(std::find(codes.begin(), codes.end(), c.chosen) - codes.begin()));
            EXPECT_TRUE(Enabled(s, ID_WIZNEXT));
            ClickButton(s, ID_WIZNEXT);
            // The cast gives both arms of the conditional a common type, as the two pages are of
            // different classes.
            EXPECT_EQ(c.toCell ? static_cast<CPropertyPage*>(&s.m_cell) : &s.m_settings, s.GetActivePage());
        });
    }
}

}  // namespace

namespace {

TEST_F(DiffImportWizard, TheRadiationCodeGoesIntoTheButtonsAndFactorsAndComesBackUnchanged)
{
    struct Case {
        int code;
        int radiation;
        int lorentz, polarisation;
    };
    // The units digit of the code is the radiation (0 X-ray, 1 neutron, 2 electron) and the tens
    // digit the factors left out (1 polarisation, 2 Lorentz, 3 both). So 21 is a neutron without
    // Lorentz and 32 an electron with neither. X-rays are shown as synchrotron for 10, but as
    // laboratory for 0 and 30.
    const Case cases[] = {
        {0, CDiffImportSettingsDlg::XrayLaboratory, 1, 1}, {10, CDiffImportSettingsDlg::XraySynchrotron, 1, 0},
        {1, CDiffImportSettingsDlg::Neutron, 1, 1},        {21, CDiffImportSettingsDlg::Neutron, 0, 1},
        {32, CDiffImportSettingsDlg::Electron, 0, 0},      {30, CDiffImportSettingsDlg::XrayLaboratory, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CDiffImportSettingsDlg page;
        // The unit is set before SetRadiation, which converts the wavelength into the unit the
        // page has at that moment.
        page.m_unit = CDiffImportSettingsDlg::Angstroem;
        page.SetRadiation(1.5, c.code);
        EXPECT_EQ(c.radiation, page.m_radiation);
        EXPECT_EQ(c.lorentz, page.m_lorentz);
        EXPECT_EQ(c.polarisation, page.m_polarisation);
        // Starting values that no case expects, so that the checks below prove GetRadiation wrote
        // both.
        int code = -1;
        double wavelength = 0;
        EXPECT_EQ(1, page.GetRadiation(code, wavelength));
        EXPECT_EQ(c.code, code);
        EXPECT_DOUBLE_EQ(1.5, wavelength);
    }
}

TEST_F(DiffImportWizard, TheWavelengthIsShownInTheChosenUnitAndReturnedInAngstroem)
{
    CDiffImportSettingsDlg page;
    page.m_unit = CDiffImportSettingsDlg::Nanometre;
    page.SetRadiation(1.540598, 0);
    // 1.540598 Å is 0.1540598 nm. The way back multiplies by ten again, so the caller always gets
    // Å here, whatever unit the page shows.
    EXPECT_DOUBLE_EQ(0.1540598, page.m_wavelength);
    int code = 0;
    double wavelength = 0;
    ASSERT_EQ(1, page.GetRadiation(code, wavelength));
    EXPECT_DOUBLE_EQ(1.540598, wavelength);

    // An electron of 200 keV.
    page.m_unit = CDiffImportSettingsDlg::Kilovolt;
    page.m_wavelength = 200;
    ASSERT_EQ(1, page.GetRadiation(code, wavelength));
    // The relativistic formula gives 12.2643 / sqrt(200000 * (1 + 0.97845e-6 * 200000)) = 0.02508
    // Å. Without the correction the result would be about 0.0274 Å, well outside the tolerance.
    EXPECT_NEAR(0.02508, wavelength, 0.00001);
    // The unrounded wavelength goes back in, so the energy must return to 200 much more closely
    // than the five decimals checked above would allow.
    page.SetRadiation(wavelength, 2);
    EXPECT_NEAR(200.0, page.m_wavelength, 1e-6);

    // No wavelength: the code still comes back, the wavelength is left alone.
    page.m_radiation = CDiffImportSettingsDlg::Neutron;
    page.m_wavelength = 0;
    // A marker value: GetRadiation returns 0 for a missing wavelength and must leave the 7 in
    // place. The code is still written, and it is 1 because code 2 above switched both factors on
    // and the radiation is now the neutron.
    wavelength = 7;
    EXPECT_EQ(0, page.GetRadiation(code, wavelength));
    EXPECT_EQ(1, code);
    EXPECT_EQ(7, wavelength);
}

TEST_F(DiffImportWizard, TheSettingsPagePresetsTheFactorsConvertsEnergiesAndChecksTheRange)
{
    const std::string path = Write("peaks.xy", "10.50 120.0\n20.25 500.0\n");
    const int given = 64;
    CDiffImportSheet sheet(path.c_str(), &given, TRUE);
    // Set on the sheet before it runs, so that the test does not depend on the unit and radiation
    // the page takes from the profile.
    sheet.m_settings.m_unit = CDiffImportSettingsDlg::Angstroem;
    sheet.m_settings.SetRadiation(1.540598, 0);
    Run(sheet, [&](CDiffImportSheet& s) {
        ClickButton(s, ID_WIZNEXT);
        CWnd& page = Page(s);
        ASSERT_EQ(&s.m_settings, &page);
        EXPECT_EQ("1.540598", TextOf(page, IDC_DIFF_WAVELENGTH));
        EXPECT_EQ(18, s.m_settings.m_wavelengths.GetCount());
        CString line;
        s.m_settings.m_wavelengths.GetLBText(8, line);
        // \xC5 is the byte of Å in the Western code page. The space behind it also ends the hex
        // escape, which would otherwise take in any hex digits that follow.
        EXPECT_EQ(CString("1.540598 \xC5 = Cu-Ka1"), line);
        s.m_settings.m_wavelengths.GetLBText(10, line);
        EXPECT_EQ(CString("0.7093187 \xC5 = Mo-Ka1"), line);
        // Peaks have no equivalents to merge.
        EXPECT_EQ(TextOf(page, IDC_DIFF_MERGE_GROUP), FormatMessageText(IDS_DIFF_NO_EQUIVALENTS));
        EXPECT_FALSE(page.GetDlgItem(IDC_DIFF_MERGE)->IsWindowEnabled());

        // Choosing a radiation presets its factors: the synchrotron keeps Lorentz and drops
        // polarisation, the electron drops Lorentz as well. The user has not touched either box
        // before this.
        ClickButton(page, IDC_DIFF_XRAY_SYNCHROTRON);
        EXPECT_TRUE(page.IsDlgButtonChecked(IDC_DIFF_LORENTZ));
        EXPECT_FALSE(page.IsDlgButtonChecked(IDC_DIFF_POLARISATION));
        ClickButton(page, IDC_DIFF_ELECTRON);
        EXPECT_FALSE(page.IsDlgButtonChecked(IDC_DIFF_LORENTZ));

        // An energy shows its wavelength beside it.
        ChooseItem(page, IDC_DIFF_UNIT, CDiffImportSettingsDlg::Kilovolt);
        TypeText(page, IDC_DIFF_WAVELENGTH, "200");
        // 200 kV is 0.02508 Å, so the text beside the field starts with "= 0.0250". The check
        // stops there and leaves the later digits open.
        EXPECT_EQ(0, TextOf(page, IDC_DIFF_ANGSTROEM).Find("= 0.0250"));
        // Text that is no number has to clear the wavelength beside it, or the value of the last
        // energy would stay on show.
        TypeText(page, IDC_DIFF_WAVELENGTH, "x");
        EXPECT_EQ("", TextOf(page, IDC_DIFF_ANGSTROEM));
        // An anode line is in Å.
        ChooseItem(page, IDC_DIFF_WAVELENGTH, 10);
        EXPECT_EQ(CDiffImportSettingsDlg::Angstroem, s.m_settings.m_units.GetCurSel());
        EXPECT_EQ("", TextOf(page, IDC_DIFF_ANGSTROEM));

        // Beyond 5 Å the page stays, with the framework's message.
        TypeText(page, IDC_DIFF_WAVELENGTH, "6");
        ClickButton(s, ID_WIZNEXT);
        EXPECT_EQ(&s.m_settings, s.GetActivePage());
        ASSERT_FALSE(HeadlessPrompt().Messages().empty());
        EXPECT_EQ("Enter a number between 0 and 5.", HeadlessPrompt().Messages().back().text);
        // Item 10 is the Mo-Ka1 line. It replaces the refused 6 with a value in range, so the same
        // Next now goes through.
        ChooseItem(page, IDC_DIFF_WAVELENGTH, 10);
        ClickButton(s, ID_WIZNEXT);
        EXPECT_EQ(&s.m_select, s.GetActivePage());
    });
    // The anode line's leading number, and the electron with neither factor.
    EXPECT_DOUBLE_EQ(0.7093187, sheet.m_settings.m_wavelength);
    int code = 0;
    double wavelength = 0;
    EXPECT_EQ(1, sheet.m_settings.GetRadiation(code, wavelength));
    // 30 for neither factor plus 2 for the electron. Switching from kilovolts to an anode line
    // changed the unit but not the radiation.
    EXPECT_EQ(32, code);
}

TEST_F(DiffImportWizard, TheCellPageTakesEmptyFieldsAsUndefinedAndGoesOnWithSixPositiveConstants)
{
    const std::string path = Write("list.hkl", "1 0 0 100.0\n1 1 0 36.0\n2 0 0 16.0\n");
    const int given = 69;
    CDiffImportSheet sheet(path.c_str(), &given, FALSE);
    Run(sheet, [&](CDiffImportSheet& s) {
        ClickButton(s, ID_WIZNEXT);
        CWnd& page = Page(s);
        ASSERT_EQ(&s.m_cell, &page);
        EXPECT_EQ("", TextOf(page, IDC_DIFF_CELL_A));
        EXPECT_EQ("P1", TextOf(page, IDC_DIFF_CELL_SYMBOL));
        EXPECT_FALSE(Enabled(s, ID_WIZNEXT));
        // Five of the six constants, so that the button can be seen to stay off until the last one
        // is typed.
        const char* values[] = {"5.64", "5.64", "5.64", "90", "90"};
        // The six edit fields have consecutive ids starting at IDC_DIFF_CELL_A, the three edges
        // first and then the angles, so an offset picks the field.
        for (int i = 0; i < 5; ++i)
            TypeText(page, int(IDC_DIFF_CELL_A) + i, values[i]);
        EXPECT_FALSE(Enabled(s, ID_WIZNEXT));
        TypeText(page, IDC_DIFF_CELL_A + 5, "90");
        EXPECT_TRUE(Enabled(s, ID_WIZNEXT));
        // Back asks nothing; an empty field is undefined again after the exchange.
        TypeText(page, IDC_DIFF_CELL_A + 2, "");
        ClickButton(s, ID_WIZNEXT);
        EXPECT_EQ(&s.m_settings, s.GetActivePage());
    });
    EXPECT_FLOAT_EQ(5.64f, sheet.m_cell.m_cell[0]);
    EXPECT_EQ(CDiffImportCellDlg::Undefined, sheet.m_cell.m_cell[2]);
    // IsDefined needs all six constants: the one emptied field is enough to make it false,
    // although the first edge still holds its 5.64.
    EXPECT_FALSE(sheet.m_cell.IsDefined());
}

TEST_F(DiffImportWizard, ReflectionsOfACubicCellShowTheirEquivalentsAndAreListed)
{
    const std::string path = Write("list.hkl", "1 0 0 100.0\n0 1 0 100.0\n1 1 0 36.0\n2 0 0 16.0\n");
    const int given = 69;
    CDiffImportSheet sheet(path.c_str(), &given, FALSE);
    const float cell[] = {5.64f, 5.64f, 5.64f, 90, 90, 90};
    // With the cell and the group filled in before the run, the cell page lets Next through at
    // once. The first click leads from the layouts to the cell, the second on to the settings.
    std::copy(std::begin(cell), std::end(cell), sheet.m_cell.m_cell);
    // The code is the space-group number times 100: 22500 is group 225, as 100 is group 1.
    sheet.m_cell.m_spaceGroupCode = 22500;
    Run(sheet, [&](CDiffImportSheet& s) {
        ClickButton(s, ID_WIZNEXT);
        ClickButton(s, ID_WIZNEXT);
        CWnd& settings = Page(s);
        ASSERT_EQ(&s.m_settings, &settings);
        // In this cubic group 1 0 0 and 0 1 0 are equivalent, which is what the page has to find.
        // Merging is offered but not ticked, so both stay and the next page lists four
        // reflections.
        EXPECT_EQ(TextOf(settings, IDC_DIFF_MERGE_GROUP), FormatMessageText(IDS_DIFF_EQUIVALENTS_FOUND));
        EXPECT_TRUE(settings.GetDlgItem(IDC_DIFF_MERGE)->IsWindowEnabled());
        ClickButton(s, ID_WIZNEXT);
        CWnd& select = Page(s);
        auto* list = static_cast<CListCtrl*>(select.GetDlgItem(IDC_DIFF_SELECT_LIST));
        ASSERT_EQ(4, list->GetItemCount());
        // Column 0 numbers the rows from 1, so row index 1 reads "2". Column 5 holds the value
        // read from the file.
        EXPECT_EQ("2", list->GetItemText(1, 0));
        EXPECT_EQ("100", list->GetItemText(0, 5));
        EXPECT_EQ("16", list->GetItemText(3, 5));
        EXPECT_EQ(FormatMessageText(IDS_REFLECTIONS_READ, 4, path.c_str()), TextOf(select, IDC_DIFF_SELECT_SUMMARY));
        EXPECT_EQ(0u, s.m_select.m_noteIcon.GetIcon());
        // Reflections have no zero point to correct: Finish straight away.
        EXPECT_FALSE(select.GetDlgItem(IDC_DIFF_ZERO_POINT)->IsWindowEnabled());
        ClickButton(s, ID_WIZFINISH);
    });
}

TEST_F(DiffImportWizard, InvalidPeaksAreCountedAndTheZeroPointShiftMovesEveryPeak)
{
    // A peak without an intensity: a line of the peaks section that gives its position only.
    const std::string path = Write("shifted.txt", ("Peaks,/\n" + std::string(ShiftedPeaks) + "95.0\n/\n").c_str());
    const int given = 68;
    CDiffImportSheet sheet(path.c_str(), &given, TRUE);
    sheet.m_settings.m_unit = CDiffImportSettingsDlg::Angstroem;
    sheet.m_settings.SetRadiation(1.540598, 0);
    sheet.m_select.m_zeroPointCorrection = 1;
    // With this choice the peak without an intensity is listed at first, marked and counted, and
    // dropped only when the zero-point step is taken.
    sheet.m_select.m_skipInvalid = 1;
    std::vector<CString> before, after;
    Run(sheet, [&](CDiffImportSheet& s) {
        ClickButton(s, ID_WIZNEXT);
        ClickButton(s, ID_WIZNEXT);
        CWnd& page = Page(s);
        ASSERT_EQ(&s.m_select, &page);
        auto* list = static_cast<CListCtrl*>(page.GetDlgItem(IDC_DIFF_SELECT_LIST));
        ASSERT_EQ(5, list->GetItemCount());
        // A missing intensity is shown as an asterisk. It belongs to the line "95.0", the fifth
        // and last of the section.
        EXPECT_EQ("*", list->GetItemText(4, 3));
        // The peak without a position is drawn red, the others in the window's text colour.
        CRecordingDC rows;
        list->DrawItems(rows);
        int coloured = 0;
        for (const DCCall& text : rows.CallsNamed("DrawText")) {
            // The texts identify the rows: "5" is the row number of the bad peak and "*" its
            // missing intensity, while "1" and "100" are the number and intensity of the first
            // peak.
            if (text.text == "5" || text.text == "*") {
                EXPECT_EQ(RGB(255, 0, 0), text.state.textColor) << text.text;
                ++coloured;
            } else if (text.text == "1" || text.text == "100") {
                EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), text.state.textColor) << text.text;
                ++coloured;
            }
        }
        // Without this count the loop would also pass if none of the four texts had been drawn.
        EXPECT_GE(coloured, 4);
        EXPECT_EQ(FormatMessageText(IDS_PEAKS_INVALID, 5, 1), TextOf(page, IDC_DIFF_SELECT_SUMMARY));
        EXPECT_EQ(FormatMessageText(IDS_PEAKS_INVALID_COUNT, 1), TextOf(page, IDC_DIFF_INVALID_NOTE));
        // The exclamation icon beside the summary.
        EXPECT_EQ(resources::IDB_NOTE_EXCLAMATION, s.m_select.m_noteIcon.GetIcon());
        CDC* dc = s.m_select.m_noteIcon.GetDC();
        CRect icon;
        s.m_select.m_noteIcon.GetClientRect(&icon);
        const BitmapResource* picture = FindBitmap(resources::IDB_NOTE_EXCLAMATION);
        ASSERT_NE(nullptr, picture);
        // The same centring as in CNoteIcon::OnPaint, for a picture of 16 by 16. Pixels in the
        // ground colour are left out of the comparison because they are not painted there.
        const int left = (icon.Width() - 16) / 2, top = (icon.Height() - 16) / 2;
        int drawn = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (const COLORREF c = picture->pixels[y * 16 + x]; c != picture->pixels[0]) {
                    EXPECT_EQ(c, dc->GetPixel(left + x, top + y)) << x << "," << y;
                    ++drawn;
                }
        s.m_select.m_noteIcon.ReleaseDC(dc);
        // Makes sure the comparison covered a real picture and not one that is nearly all ground.
        EXPECT_GT(drawn, 100);
        EXPECT_TRUE(page.GetDlgItem(IDC_DIFF_SKIP_INVALID)->IsWindowEnabled());
        // With the correction ticked, Next estimates the shift.
        EXPECT_TRUE(Enabled(s, ID_WIZNEXT));
        // The first click takes the tick away, which allows Finish without an estimate. The click
        // further down sets it again, so that Next performs the correction.
        ClickButton(page, IDC_DIFF_ZERO_POINT);
        EXPECT_TRUE(Enabled(s, ID_WIZFINISH));
        ClickButton(page, IDC_DIFF_ZERO_POINT);
        // The positions are kept as shown, before the shift. The invalid peak is the last one, so
        // rows 0 to 3 name the same peaks after it has been dropped.
        for (int i = 0; i < 4; ++i)
            before.push_back(list->GetItemText(i, 1));
        // This Next does not leave the page: it estimates the shift, applies it and lists the
        // peaks again.
        ClickButton(s, ID_WIZNEXT);
        EXPECT_EQ(&s.m_select, s.GetActivePage());
        // The invalid peak is left out now.
        ASSERT_EQ(4, list->GetItemCount());
        for (int i = 0; i < 4; ++i)
            after.push_back(list->GetItemText(i, 1));
        for (const UINT id : {IDC_DIFF_SKIP_INVALID, IDC_DIFF_ZERO_POINT})
            EXPECT_FALSE(page.GetDlgItem(int(id))->IsWindowEnabled());
        // The note has to start with a positive shift below 0.1 degrees. The exact figure is taken
        // from the message after the run.
        EXPECT_EQ(0, TextOf(page, IDC_DIFF_SHIFT_NOTE).Find("[2theta shift: 0.0"));
        EXPECT_TRUE(Enabled(s, ID_WIZFINISH));
        ClickButton(s, ID_WIZFINISH);
    });
    // The estimate comes near the 0.05 degrees the peaks lack.
    ASSERT_FALSE(HeadlessPrompt().Messages().empty());
    const CString message = HeadlessPrompt().Messages().back().text;
    float shift = 0;
    ASSERT_EQ(1, std::sscanf(message.GetString(), "Zero-point has been shifted by %f [deg].", &shift)) << message;
    // For d = 5 the true position is 2 * asin(1.540598 / 10) = 17.7245 degrees and the file has
    // 17.6745. The estimate may miss the 0.05 by up to 0.011.
    EXPECT_NEAR(0.05, shift, 0.011);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(std::atof(before[i]) + shift, std::atof(after[i]), 1e-4) << i;
    for (int i = 0; i < 4; ++i) {
        const CPeakD2ThInt& peak = sheet.m_select.m_imported[i];
        // Bragg's law with half the 2Theta angle turned into radians. It proves that d was
        // computed anew from the shifted position: the unshifted 17.6745 would give about 5.014
        // where the corrected peak lies near 5.
        EXPECT_NEAR(1.540598 / (2 * std::sin(peak.twoTheta / 2 * 0.0174532925)), peak.d, 1e-4) << i;
    }
    // The invalid peak has left the list but not the array: it is still at index 4, with -999 as
    // the mark of a missing intensity.
    EXPECT_EQ(-999.0f, sheet.m_select.m_imported[4].intensity);
    // What the caller takes.
    EXPECT_EQ(68, sheet.m_format.m_format);
    EXPECT_EQ(ReadSkipUnconvertible, sheet.GetReadOptions());
    EXPECT_EQ(1, sheet.m_select.m_zeroPointCorrection);
}

TEST_F(DiffImportWizard, TheLastPageSaysHowManyLinesWereSkippedAndWhy)
{
    // A title and a stray pair of numbers above three columns, a peak at 2Theta 99999 and one of
    // negative intensity among them: detection looks past the first two, the reader refuses the
    // last two.
    const std::string path = Write("junk.dif",
                                   "Calculated pattern\n1.0 2.0\n12.636 12.636 808406.3\n99999 99999 1e30\n"
                                   "14.711 14.711 29699.3\n16.762 16.762 -5\n");
    const int detect = -1;
    CDiffImportSheet sheet(path.c_str(), &detect, TRUE);
    sheet.m_settings.m_unit = CDiffImportSettingsDlg::Angstroem;
    sheet.m_settings.SetRadiation(1.540598, 0);
    Run(sheet, [&](CDiffImportSheet& s) {
        // No layout was given, so 82 is what detection makes of the three columns.
        EXPECT_EQ(82, s.m_format.m_format);
        ClickButton(s, ID_WIZNEXT);
        ClickButton(s, ID_WIZNEXT);
        CWnd& page = Page(s);
        ASSERT_EQ(&s.m_select, &page);
        auto* list = static_cast<CListCtrl*>(page.GetDlgItem(IDC_DIFF_SELECT_LIST));
        EXPECT_EQ(2, list->GetItemCount());
        // The title and the stray pair are the two unreadable lines, 99999 is the one outside the
        // range and -5 the negative intensity: 2 + 1 + 1 = 4. The peaks at 12.636 and 14.711
        // remain, the two items counted above.
        EXPECT_EQ(
            "4 line(s) of the file skipped: 2 not readable, 1 with 2theta outside 0..180 deg. or d-spacing "
            "not above 0, 1 with a negative or invalid intensity, |F|, sigma or width.",
            TextOf(page, IDC_DIFF_SKIPPED_NOTE));
        EXPECT_EQ(resources::IDB_NOTE_EXCLAMATION, s.m_select.m_noteIcon.GetIcon());
        ClickButton(s, IDCANCEL);
    });
    // A file without bad lines says nothing of them.
    EXPECT_EQ(CString(), SkippedLinesText(DiffractionReadSkips{}));
}

TEST_F(DiffImportWizard, AWavelengthOfZeroIsRefusedWithItsReason)
{
    const std::string path = Write("peaks.xy", ShiftedPeaks);
    const int given = 64;
    CDiffImportSheet sheet(path.c_str(), &given, TRUE);
    sheet.m_settings.m_unit = CDiffImportSettingsDlg::Angstroem;
    sheet.m_settings.SetRadiation(1.540598, 0);
    Run(sheet, [&](CDiffImportSheet& s) {
        ClickButton(s, ID_WIZNEXT);
        CWnd& page = Page(s);
        const struct {
            const char* wavelength;
            // Zero lies within the range 0 to 5, so it needs a message of its own. "nan" is a
            // number to the parser but lies in no range, so it gets the range message.
            const char* message;
        } cases[] = {{"0", "The wavelength must be above 0."}, {"nan", "Enter a number between 0 and 5."}};
        for (const auto& c : cases) {
            TypeText(page, IDC_DIFF_WAVELENGTH, c.wavelength);
            ClickButton(s, ID_WIZNEXT);
            EXPECT_EQ(&s.m_settings, s.GetActivePage()) << c.wavelength;
            ASSERT_FALSE(HeadlessPrompt().Messages().empty());
            // The messages of both turns pile up in the same list, so the latest one is the one to
            // compare.
            EXPECT_EQ(c.message, HeadlessPrompt().Messages().back().text) << c.wavelength;
        }
        ClickButton(s, IDCANCEL);
    });
}

TEST_F(DiffImportWizard, BackAfterTheZeroPointStepReadsThePeaksAfresh)
{
    const std::string path = Write("shifted.xy", ShiftedPeaks);
    const int given = 64;
    CDiffImportSheet sheet(path.c_str(), &given, TRUE);
    sheet.m_settings.m_unit = CDiffImportSettingsDlg::Angstroem;
    sheet.m_settings.SetRadiation(1.540598, 0);
    sheet.m_select.m_zeroPointCorrection = 1;
    Run(sheet, [&](CDiffImportSheet& s) {
        ClickButton(s, ID_WIZNEXT);
        ClickButton(s, ID_WIZNEXT);
        // The third Next is the zero-point step, which stays on the page and sets the state from
        // -1 to 0.
        ClickButton(s, ID_WIZNEXT);
        EXPECT_EQ(0, s.m_select.m_zeroPointState);
        ClickButton(s, ID_WIZBACK);
        EXPECT_EQ(&s.m_select, s.GetActivePage());
        EXPECT_EQ(-1, s.m_select.m_zeroPointState);
        // The position from the file again, without the shift: going back undoes the correction by
        // reading the peaks anew. Otherwise a second estimate would be made on peaks already
        // moved.
        EXPECT_FLOAT_EQ(17.6745f, s.m_select.m_imported[0].twoTheta);
        EXPECT_TRUE(Enabled(s, ID_WIZNEXT));
        // With the correction undone, Back really leaves the page. From the settings it goes
        // straight to the layouts, since a peak list has no cell page.
        ClickButton(s, ID_WIZBACK);
        EXPECT_EQ(&s.m_settings, s.GetActivePage());
        ClickButton(s, ID_WIZBACK);
        EXPECT_EQ(&s.m_format, s.GetActivePage());
    });
}

TEST_F(DiffImportWizard, TheChoicesAreStoredAlsoWhenTheWizardIsCancelled)
{
    const std::string path = Write("peaks.xy", "10.50 120.0\n20.25 500.0\n");
    const int given = 64;
    {
        // The inner block ends the sheet's life before the profile is read, so the checks below
        // see only what was stored.
        CDiffImportSheet sheet(path.c_str(), &given, TRUE);
        EXPECT_EQ(IDCANCEL, Run(sheet, [&](CDiffImportSheet& s) {
                      ClickButton(s, ID_WIZNEXT);
                      ChooseItem(Page(s), IDC_DIFF_UNIT, CDiffImportSettingsDlg::Nanometre);
                      TypeText(Page(s), IDC_DIFF_WAVELENGTH, "0.1540598");
                      // The neutron is stored as radiation type 2. The click also presets its
                      // factors, Lorentz on and polarisation off, which explains the 1 and the 0
                      // expected below.
                      ClickButton(Page(s), IDC_DIFF_NEUTRON);
                      ClickButton(s, ID_WIZNEXT);
                      ClickButton(s, IDCANCEL);
                  }));
    }
    // All nine keys written, each as the page held it.
    const struct {
        const char* key;
        int value;
    } stored[] = {{"Radiation type", 2},      {"Wavelength unit", 1},      {"Lorentz", 1},
                  {"Polarisation", 0},        {"Merge Reflections", 0},    {"Skip Invalid", 1},
                  {"No Zero Intensities", 0}, {"Zero Point Correction", 1}};
    for (const auto& k : stored) {
        // A missing key would return the default, 7 here and 8 in the next line, and neither is an
        // expected value.
        EXPECT_EQ(UINT(k.value), m_app.GetProfileInt(Section, k.key, 7)) << k.key;
        EXPECT_EQ(UINT(k.value), m_app.GetProfileInt(Section, k.key, 8)) << k.key;
    }
    // The ninth key is a text with eight decimals, in the unit chosen and not in Å. A new page
    // reads it back together with that unit, as the last checks show.
    EXPECT_EQ("0.15405980", m_app.GetProfileString(Section, "Wavelength", "none"));
    CDiffImportSettingsDlg settings;
    EXPECT_EQ(CDiffImportSettingsDlg::Neutron, settings.m_radiation);
    EXPECT_EQ(CDiffImportSettingsDlg::Nanometre, settings.m_unit);
    EXPECT_DOUBLE_EQ(0.1540598, settings.m_wavelength);
}

TEST_F(DiffImportWizard, ChangeChoosesTheSpaceGroupByItsSymbolOrCode)
{
    const std::string path = Write("list.hkl", "1 0 0 100.0\n1 1 0 36.0\n2 0 0 16.0\n");
    const int given = 69;
    CDiffImportSheet sheet(path.c_str(), &given, FALSE);
    // The text ends in the group's number in brackets. " (225)" has six characters, so the check
    // below expects it at the length less 6.
    const CString rockSalt = CSymmetryDlg::GroupText(22500);
    // The group's full symbol with its number.
    ASSERT_EQ(rockSalt.GetLength() - 6, rockSalt.Find(" (225)"));
    ASSERT_EQ(0, rockSalt.Find("F "));
    // Collects the symbol each symmetry dialog opens with. Both scripts are queued before the
    // sheet runs and serve the two clicks on Change in the order they were added.
    std::vector<CString> shownSymbols;
    // An unknown symbol is refused and the dialog stays; then the symbol with its number.
    HeadlessDialogs().Add(IDD_SYMMETRY, [&](CDialog& d) {
        shownSymbols.push_back(TextOf(d, IDC_SYMMETRY_SYMBOL));
        TypeText(d, IDC_SYMMETRY_SYMBOL, "Q 9 9");
        // The unknown symbol leaves the dialog open, so the same script can go on typing.
        ClickButton(d, IDOK);
        TypeText(d, IDC_SYMMETRY_SYMBOL, "F m -3 m (225)");
        ClickButton(d, IDOK);
    });
    // A code above 230 is taken as it is; Cancel keeps the group.
    HeadlessDialogs().Add(IDD_SYMMETRY, [&](CDialog& d) {
        shownSymbols.push_back(TextOf(d, IDC_SYMMETRY_SYMBOL));
        TypeText(d, IDC_SYMMETRY_SYMBOL, "1401");
        // Cancel throws the typed 1401 away, which is why the code is still 22500 after the run.
        ClickButton(d, IDCANCEL);
    });
    Run(sheet, [&](CDiffImportSheet& s) {
        ClickButton(s, ID_WIZNEXT);
        CWnd& page = Page(s);
        ASSERT_EQ(&s.m_cell, &page);
        EXPECT_FALSE(Enabled(s, ID_WIZNEXT));
        ClickButton(page, IDC_DIFF_CELL_CHANGE);
        EXPECT_EQ(rockSalt, TextOf(page, IDC_DIFF_CELL_SYMBOL));
        EXPECT_TRUE(Enabled(s, ID_WIZNEXT));
        EXPECT_EQ(UINT(ID_WIZNEXT), s.GetDefID());
        ClickButton(page, IDC_DIFF_CELL_CHANGE);
        EXPECT_EQ(rockSalt, TextOf(page, IDC_DIFF_CELL_SYMBOL));
        ClickButton(s, IDCANCEL);
    });
    EXPECT_EQ(22500, sheet.m_cell.m_spaceGroupCode);
    EXPECT_EQ(rockSalt, sheet.m_cell.m_symbol);
    ASSERT_EQ(2u, shownSymbols.size());
    // The dialog shows the tree's entry of the group it was given.
    EXPECT_EQ(CSymmetryDlg::GroupText(100), shownSymbols[0]);
    EXPECT_EQ(rockSalt, shownSymbols[1]);
    ASSERT_FALSE(HeadlessPrompt().Messages().empty());
    EXPECT_EQ("Q 9 9:\nInvalid space group!", HeadlessPrompt().Messages()[0].text);
}

TEST_F(DiffImportWizard, TheSpaceGroupDialogKnowsCodesAboveTheNumbersAndSymbolsWithTheirNumber)
{
    struct Case {
        const char* typed;
        int axis;
        bool known;
    };
    // Spaces in the symbol do not matter and a number in brackets may follow it. An empty text,
    // brackets without a symbol and a code no group has are unknown.
    const Case cases[] = {{"F m -3 m", 0, true}, {"Fm-3m (225)", 0, true}, {"1401", 0, true},
                          {"99999", 0, false},   {"", 0, false},           {"(12)", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CSymmetryDlg dialog;
        dialog.m_uniqueAxis = c.axis;
        HeadlessDialogs().Add(IDD_SYMMETRY, [&](CDialog& d) {
            TypeText(d, IDC_SYMMETRY_SYMBOL, c.typed);
            // InterpretSymbol is called directly instead of through OK, so an unknown text brings
            // up no message and each dialog can be closed the same way.
            EXPECT_EQ(c.known, dialog.InterpretSymbol() != 0);
            ClickButton(d, IDCANCEL);
        });
        dialog.DoModal();
        if (c.known) {
            // A known text must also leave a code in the dialog that names a real group.
            EXPECT_FALSE(CSymmetryDlg::GroupText(dialog.m_code).IsEmpty());
        }
    }
}

}  // namespace
