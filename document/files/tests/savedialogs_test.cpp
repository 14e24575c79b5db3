#include "document/files/savedialogs.h"
#include "dialogtest.h"

#include "platform/ui/combobox.h"
#include "platform/ui/userinput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

using SaveDialogs = DocumentFilesDialogTest;

// Every dialog as its callers make it.
const struct {
    const char* name;
    std::function<std::unique_ptr<CFileSaveBaseDlg>()> make;
    const char* title;  // null: the system's own
} dialogs[] = {
    {"Save As", [] { return std::make_unique<CFileSaveDlg>("quartz.PLD"); }, nullptr},
    {"data sheet", [] { return std::make_unique<CFileSaveDataDlg>("quartz.RTF"); }, nullptr},
    {"list", [] { return std::make_unique<CFileSaveListDlg>("quartz.CSV"); }, nullptr},
    {"reflections", [] { return std::make_unique<CFileSaveReflDlg>(ReflectionListSave, "q.hkl"); },
     "Save Reflection Parameters"},
    {"peaks", [] { return std::make_unique<CFileSaveReflDlg>(PeakListSave, "q.dif"); }, "Save Peaks As"},
    {"diffraction data", [] { return std::make_unique<CFileSaveReflDlg>(DiffractionDataSave, "q.dif"); },
     "Save Diffraction Data"},
    {"structure", [] { return std::make_unique<CFileSaveStructureDlg>(StructureExportSave, "q.cif"); },
     "Save Structure Data As"},
    {"molecule", [] { return std::make_unique<CFileSaveStructureDlg>(MoleculeExportSave, "q.pmo"); },
     "Save Molecule As"},
    {"picture", [] { return std::make_unique<CFileSaveGraphicsDlg>(PictureExportSave, "q.bmp"); }, "Save Graphics As"},
    {"diagram", [] { return std::make_unique<CFileSaveGraphicsDlg>(DiagramExportSave, "q.wmf"); },
     "Save Diffraction Diagram As"},
};

TEST_F(SaveDialogs, EveryTypesExtensionIsOneItsFilterOffers)
{
    for (const auto& d : dialogs) {
        const auto dialog = d.make();
        const auto& filters = dialog->GetFilters();
        ASSERT_GE(filters.size(), 2u) << d.name;
        for (size_t index = 1; index <= filters.size(); ++index) {
            dialog->m_ofn.nFilterIndex = DWORD(index);
            CString pattern = filters[index - 1].second;
            if (pattern == "*.*")
                continue;
            CString wanted = "*." + dialog->GetTypeExtension();
            pattern.MakeLower();
            wanted.MakeLower();
            EXPECT_GE(pattern.Find(wanted), 0) << d.name << " type " << index << ": " << pattern.GetString();
        }
    }
}

TEST_F(SaveDialogs, IndicesOutsideTheTableTakeTheFirstEntry)
{
    const struct {
        std::function<std::unique_ptr<CFileSaveBaseDlg>()> make;
        DWORD index;
        const char* extension;
    } cases[] = {
        {dialogs[0].make, 0, "PLD"},   {dialogs[0].make, 1, "PLD"}, {dialogs[0].make, 13, "BMP"},
        {dialogs[0].make, 14, "PLD"},  {dialogs[1].make, 3, "TXT"}, {dialogs[2].make, 4, "PRN"},
        {dialogs[3].make, 10, "hkl"},  // "All files (*.*)"
        {dialogs[3].make, 9, "pks"},   {dialogs[4].make, 7, "dif"}, {dialogs[6].make, 12, "dat"},
        {dialogs[6].make, 11, "cssr"},
    };
    for (const auto& c : cases) {
        const auto dialog = c.make();
        dialog->m_ofn.nFilterIndex = c.index;
        EXPECT_STREQ(c.extension, dialog->GetTypeExtension()) << c.index;
    }
}

TEST_F(SaveDialogs, ATypeChangeReplacesTheExtensionOfTheNameOnly)
{
    const struct {
        size_t dialog;
        const char* typed;
        int item;  // the type chosen, from 0
        const char* after;
    } cases[] = {
        {2, "result", 0, "result"},
        {2, "result.", 0, "result.CSV"},
        {2, "/tmp/run.2/out", 2, "/tmp/run.2/out"},
        {2, "/tmp/run.2/out.txt", 2, "/tmp/run.2/out.PRN"},
        {2, "a.b.TXT", 0, "a.b.CSV"},
        {0, "quartz.cif", 7, "quartz.DAT"},
        {3, "q.dif", 9, "q.hkl"},
        {3, "q.hkl", 7, "q.cif"},
        {8, "shot.bmp", 1, "shot.wmf"},
    };
    for (const auto& c : cases) {
        const auto dialog = dialogs[c.dialog].make();
        dialog->m_ofn.nFilterIndex = c.item == 0 ? 2 : 1;  // so that the choice is a change
        HeadlessDialogs().Add([&c](CDialog& d) {
            TypeText(d, edt1, c.typed);
            ChooseItem(d, cmb1, c.item);
            EXPECT_STREQ(c.after, TextOf(d, edt1)) << c.typed;
        });
        EXPECT_EQ(IDCANCEL, dialog->DoModal());
    }
}

// The name the user typed decides what is written: its extension takes the one type that lists it
// (x.cif is saved as CIF whatever type the list showed); an extension several types list is
// refused unless the chosen type is one of them; a name of no listed extension keeps the type.
TEST_F(SaveDialogs, ATypedExtensionDecidesTheType)
{
    const std::string folder = std::filesystem::current_path().string();
    const struct {
        size_t dialog;
        int item;  // the type shown, from 0
        const char* typed;
        DWORD index;  // the type after OK; 0: refused
    } cases[] = {
        {0, 6, "x.cif", 4},  // PDB shown: CIF
        {0, 0, "x.Cif", 4},  // without regard to case
        {0, 3, "x.ent", 7},  // the second extension of PDB
        {0, 3, "x.ins", 8},  // SHELX
        {0, 3, "x.pld", 1},  // the document
        {0, 3, "x.cif", 4},  // the type shown lists it
        {0, 7, "x.dat", 8},  // SHELX shown, one of the three that list .dat
        {0, 3, "x.dat", 0},  // CSD-FDAT, SHELX and Schakal list .dat, CIF does not
        {0, 6, "x.txt", 7},  // no type lists it: PDB stays
        {0, 6, "x", 7},  // no extension
        {0, 6, "run.2/x", 7},  // a dot in a folder is none
        {6, 1, "x.pdb", 4},  // structure export: CRYSTIN shown, PDB written
        {6, 1, "x.kpl", 9},   {3, 0, "x.pks", 9},  // reflections: Stoe PKS
        {3, 8, "x.dif", 0},  // two types of peaks list .dif
        {3, 9, "x.cif", 8},  // "All files" lists no extension in particular
        {3, 9, "x.txt", 10},
    };
    std::filesystem::create_directory(folder + "/run.2");
    for (const auto& c : cases) {
        const auto dialog = dialogs[c.dialog].make();
        dialog->m_ofn.lpstrInitialDir = folder.c_str();
        HeadlessPrompt().Clear();
        HeadlessDialogs().Add([&c](CDialog& d) {
            ChooseItem(d, cmb1, c.item);
            TypeText(d, edt1, c.typed);
            ClickButton(d, IDOK);
            if (c.index == 0)
                ClickButton(d, IDCANCEL);
        });
        EXPECT_EQ(c.index ? IDOK : IDCANCEL, dialog->DoModal()) << c.typed;
        if (c.index != 0) {
            EXPECT_EQ(c.index, dialog->m_ofn.nFilterIndex) << c.typed;
            EXPECT_TRUE(HeadlessPrompt().Messages().empty()) << c.typed;
        } else {
            ASSERT_EQ(1u, HeadlessPrompt().Messages().size()) << c.typed;
            EXPECT_NE(-1, HeadlessPrompt().Messages()[0].text.Find("Choose the type")) << c.typed;
        }
    }
    std::filesystem::remove(folder + "/run.2");
}

TEST_F(SaveDialogs, AnEmptyExtensionListLeavesTheNameAlone)
{
    CFileSaveGraphicsDlg dialog(PictureExportSave, "shot.bmp");
    dialog.m_extensions.RemoveAll();
    HeadlessDialogs().Add([](CDialog& d) {
        ChooseItem(d, cmb1, 1);
        EXPECT_STREQ("shot.bmp", TextOf(d, edt1));
    });
    dialog.DoModal();
}

TEST_F(SaveDialogs, EachOpensAsASaveDialogWithItsTitleAndName)
{
    for (const auto& d : dialogs) {
        const auto dialog = d.make();
        EXPECT_TRUE(dialog->IsKindOf(RUNTIME_CLASS(CFileDialog)));
        EXPECT_EQ(DWORD(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), dialog->m_ofn.Flags);
        HeadlessDialogs().Add([&d](CDialog& shown) {
            EXPECT_STREQ(d.title ? d.title : "Save As", HeadlessDialogs().Runs().back().caption) << d.name;
            EXPECT_FALSE(shown.GetDlgItem(chx1)->IsWindowVisible());
        });
        dialog->DoModal();
    }
}

TEST_F(SaveDialogs, TheCallerGetsThePathWithTheTypesExtensionAndRemembersTheType)
{
    const std::filesystem::path folder = std::filesystem::current_path() / "out";
    std::filesystem::create_directory(folder);
    const std::string folderText = folder.string();
    const struct {
        const char* typed;
        int item;
        const char* path;  // in the folder
    } cases[] = {
        {"result", 2, "result.PRN"},
        {"result.", 0, "result.CSV"},
        {"a.b", 1, "a.b"},
    };
    for (const auto& c : cases) {
        CFileSaveListDlg dialog("");
        dialog.m_ofn.lpstrInitialDir = folderText.c_str();
        int remembered = 2;
        HeadlessDialogs().Add([&c](CDialog& d) {
            EXPECT_EQ(1, static_cast<CComboBox*>(d.GetDlgItem(cmb1))->GetCurSel()) << "the remembered type";
            TypeText(d, edt1, c.typed);
            ChooseItem(d, cmb1, c.item);
            ClickButton(d, IDOK);
        });
        CString path;
        ASSERT_TRUE(AskSavePath(dialog, remembered, path));
        EXPECT_STREQ((folderText + "/" + c.path).c_str(), path);
        EXPECT_EQ(c.item + 1, remembered);
    }
    // A name that becomes an existing file's with its extension is replaced only after a Yes.
    for (const int answer : {IDNO, IDYES}) {
        CFileSaveListDlg dialog("");
        dialog.m_ofn.lpstrInitialDir = folderText.c_str();
        int remembered = 3;
        std::ofstream(folder / "result.PRN") << "kept";
        HeadlessDialogs().Add([](CDialog& d) {
            TypeText(d, edt1, "result");
            ClickButton(d, IDOK);
        });
        HeadlessPrompt().Clear();
        HeadlessPrompt().Answer({answer});
        CString path;
        EXPECT_EQ(answer == IDYES, AskSavePath(dialog, remembered, path) != FALSE);
        ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
        EXPECT_NE(-1, HeadlessPrompt().Messages()[0].text.Find("result.PRN already exists."));
    }
    std::filesystem::remove(folder / "result.PRN");
    // Cancel gives no path and keeps the remembered type, whatever the user chose before.
    CFileSaveListDlg dialog("result.CSV");
    int remembered = 2;
    CString path = "kept";
    HeadlessDialogs().Add([](CDialog& d) {
        ChooseItem(d, cmb1, 0);
        ClickButton(d, IDCANCEL);
    });
    EXPECT_FALSE(AskSavePath(dialog, remembered, path));
    EXPECT_EQ(2, remembered);
    EXPECT_STREQ("kept", path);
}

}  // namespace
