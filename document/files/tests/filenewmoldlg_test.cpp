#include "document/files/filenewmoldlg.h"
#include "dialogtest.h"

#include "model/resources.h"

#include "platform/ui/userinput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class NewMolecule : public DocumentFilesDialogTest {
protected:
    void SetUp() override
    {
        DocumentFilesDialogTest::SetUp();
        theResources.RigidTemplates.RemoveAll();
        theResources.RigidMolecules.RemoveAll();
    }
    void TearDown() override
    {
        theResources.RigidTemplates.RemoveAll();
        theResources.RigidMolecules.RemoveAll();
        DocumentFilesDialogTest::TearDown();
    }
    // Stores a body that has nothing but a name, which is all these tests look at.
    static void AddBody(CArray<CDiff42Rigid>& bodies, const char* name)
    {
        CDiff42Rigid body;
        body.SetName(name);
        bodies.Add(body);
    }
};

std::vector<std::string> Lines(CDialog& d)
{
    const auto* combo = static_cast<CComboBox*>(d.GetDlgItem(IDC_NEW_MOLECULE));
    std::vector<std::string> lines;
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString text;
        combo->GetLBText(i, text);
        lines.emplace_back(text.GetString());
    }
    return lines;
}

TEST_F(NewMolecule, OffersTemplatesAndMoleculesSorted)
{
    AddBody(theResources.RigidTemplates, "Tetrahedron");
    AddBody(theResources.RigidMolecules, "benzene");
    AddBody(theResources.RigidMolecules, "Water");
    CFileNewMolDlg dialog;
    HeadlessDialogs().Add(IDD_FILE_NEW_MOLECULE, [](CDialog& d) {
        EXPECT_STREQ("New Molecule", HeadlessDialogs().Runs().back().caption);
        EXPECT_EQ((std::vector<std::string>{"<none>", "benzene (M)", "Tetrahedron (T)", "Water (M)"}), Lines(d));
        EXPECT_EQ(0, static_cast<CComboBox*>(d.GetDlgItem(IDC_NEW_MOLECULE))->GetCurSel());
        ChooseItem(d, IDC_NEW_MOLECULE, 2);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    // The choice is the whole line with its suffix, so a caller can tell a template from a
    // molecule of the same name.
    EXPECT_STREQ("Tetrahedron (T)", dialog.m_strChoice);
}

TEST_F(NewMolecule, WithoutBodiesOnlyNone)
{
    CFileNewMolDlg dialog;
    EXPECT_STREQ("", dialog.m_strChoice);
    HeadlessDialogs().Add(IDD_FILE_NEW_MOLECULE, [](CDialog& d) {
        EXPECT_EQ(std::vector<std::string>{"<none>"}, Lines(d));
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ("<none>", dialog.m_strChoice);
}

TEST_F(NewMolecule, CancelLeavesTheChoiceEmpty)
{
    AddBody(theResources.RigidMolecules, "benzene");
    CFileNewMolDlg dialog;
    HeadlessDialogs().Add(IDD_FILE_NEW_MOLECULE, [](CDialog& d) {
        // An item is picked before cancelling, so the test shows that a pick alone does not reach
        // m_strChoice.
        ChooseItem(d, IDC_NEW_MOLECULE, 1);
        ClickButton(d, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_STREQ("", dialog.m_strChoice);
}

}  // namespace
