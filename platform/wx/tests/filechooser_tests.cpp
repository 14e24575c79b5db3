#include "platform/wx/filechooser.h"

#include "platform/core/tests/tempfolder.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/userinput.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A save dialog whose type change puts the type's extension on the name in its field, as the
// program's save dialogs do.
class TypedSaveDialog : public CFileDialog {
public:
    explicit TypedSaveDialog(const char* name)
        : CFileDialog(FALSE, nullptr, name, OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                      "CIF (*.cif)|*.cif|Protein Data Bank (*.pdb;*.ent)|*.pdb;*.ent|SHELX (*.ins;*.res)|*.ins;*.res||")
    {
    }

protected:
    void OnTypeChange() override
    {
        static const char* const extensions[] = {"cif", "pdb", "ins"};
        CString name;
        GetDlgItemText(edt1, name);
        const int dot = name.ReverseFind('.');
        if (dot > name.ReverseFind('/'))
            SetDlgItemText(edt1, name.Left(dot + 1) + extensions[m_ofn.nFilterIndex - 1]);
    }
};

// What the user chose in the desktop's chooser reaches the dialog's OK as they chose it: a name
// they typed keeps its extension whatever type they picked (the dialog's OK then decides what
// that extension writes); the name offered, left alone, follows the type picked.
TEST(TakeChosenFileTest, ATypedNameKeepsItsExtensionAndAnOfferedOneFollowsTheType)
{
    const TempFolder folder;
    const CString here = folder.Path().c_str();
    std::filesystem::create_directory(folder.Path() / "other");
    const struct {
        const char* chosen;  // in the folder
        int type;  // picked in the chooser, from 0
        const char* path;  // after OK, in the folder
    } cases[] = {
        {"x.cif", 1, "x.cif"},  // typed with Protein Data Bank picked
        {"x.res", 2, "x.res"},  // typed with SHELX picked
        {"x.cif", 0, "x.cif"},  // the type shown before
        {"x", 1, "x"},
        {"salt.cif", 1, "salt.pdb"},  // the name offered, kept: only the type was picked
        {"other/salt.cif", 2, "other/salt.ins"},  // in another folder
        {"salt.cif", 0, "salt.cif"},
    };
    for (const auto& c : cases) {
        TypedSaveDialog dialog("salt.cif");
        dialog.m_ofn.lpstrInitialDir = here;
        dialog.m_ofn.nFilterIndex = 1;
        HeadlessDialogs().Add([&](CDialog& d) {
            TakeChosenFile(static_cast<CFileDialog&>(d), "salt.cif", here + "/" + c.chosen, c.type);
            ClickButton(d, IDOK);
        });
        ASSERT_EQ(IDOK, dialog.DoModal()) << c.chosen;
        EXPECT_STREQ(here + "/" + c.path, dialog.GetPathName()) << c.chosen << " as type " << c.type;
        EXPECT_EQ(DWORD(c.type + 1), dialog.m_ofn.nFilterIndex) << c.chosen << " as type " << c.type;
    }
}

}  // namespace
