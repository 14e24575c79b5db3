// The diffraction-data import wizard played by the user: the layouts offered for a file, the
// cell of a reflection list, the radiation and wavelength in their units, what will be read and
// the zero-point shift, and what the caller takes after Finish.
#include "document/files/diffimportsheet.h"
#include "document/files/filekind.h"
#include "dialogtest.h"

#include "powder/peakassignment.h"

#include "platform/ui/app.h"
#include "platform/ui/combobox.h"
#include "platform/ui/listbox.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/userinput.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr const char* Section = "Import Diffraction Data Dialog";

// 2Theta peaks of Cu-Ka1 for d = 5, 2.5, 4 and 2, each 0.05 degrees too low.
constexpr const char* ShiftedPeaks = "17.6745 100\n35.8419 40\n22.1562 60\n45.2560 20\n";

class DiffImportWizard : public DocumentFilesDialogTest {
protected:
    void SetUp() override
    {
        DocumentFilesDialogTest::SetUp();
        // The format names and the wizard's texts.
        std::vector<StringResource> strings(resources::DocumentFilesStrings().begin(),
                                            resources::DocumentFilesStrings().end());
        strings.insert(strings.end(), resources::PowderStrings().begin(), resources::PowderStrings().end());
        InstallStringTable(strings);
        resources::InstallPowderTables();
    }

    static std::string Write(const char* name, const char* text)
    {
        std::ofstream(name) << text;
        return name;
    }

    // Runs the wizard on the file, the user's part played by the script on the live sheet.
    static INT_PTR Run(CDiffImportSheet& sheet, const std::function<void(CDiffImportSheet&)>& script)
    {
        HeadlessDialogs().Add([&](CDialog&) { script(sheet); });
        return sheet.DoModal();
    }

    static CWnd& Page(CDiffImportSheet& sheet) { return *sheet.GetActivePage(); }
    static bool Enabled(CDiffImportSheet& sheet, int id) { return sheet.GetDlgItem(id)->IsWindowEnabled(); }

    CWinApp m_app{"Pelorin"};
};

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
            EXPECT_EQ(-1, codes[c.first.size()]);
            EXPECT_EQ(c.chosen, int(page.m_list.GetItemData(page.m_list.GetCurSel())));
            CString name;
            page.m_list.GetText(0, name);
            EXPECT_EQ(GetFileFormatName(c.first[0]), name);
            // Every layout appears once, the ambiguous ones never.
            EXPECT_EQ(1 + 13 - 3 + (c.first.size() > 1 && c.first[1] == 82 ? 1 : 0), codes.size());
            EXPECT_EQ(FormatMessageText(c.note, path.c_str()), TextOf(page, IDC_DIFF_FORMAT_NOTE));
            CString preview = TextOf(page, IDC_DIFF_FORMAT_PREVIEW);
            EXPECT_EQ(0, preview.Find(CString(c.text).Left(CString(c.text).Find('\n')) + "\r\n"));
            // The separator is no layout.
            ChooseItem(page, IDC_DIFF_FORMAT_LIST, int(c.first.size()));
            EXPECT_EQ(-1, page.m_format);
            EXPECT_FALSE(Enabled(s, ID_WIZNEXT));
            ChooseItem(page, IDC_DIFF_FORMAT_LIST, 0);
            ChooseItem(page, IDC_DIFF_FORMAT_LIST,
                       int(std::find(codes.begin(), codes.end(), c.chosen) - codes.begin()));
            EXPECT_TRUE(Enabled(s, ID_WIZNEXT));
            ClickButton(s, ID_WIZNEXT);
            EXPECT_EQ(c.toCell ? static_cast<CPropertyPage*>(&s.m_cell) : &s.m_settings, s.GetActivePage());
        });
    }
}

}  // namespace
