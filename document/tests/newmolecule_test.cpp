// A new molecule document: built from the chosen rigid body, empty for "<none>", none at all
// when the choice is cancelled.
#include "documentfixture.h"

#include "document/files/filenewmoldlg.h"
#include "model/base/conf.h"
#include "model/resources.h"

#include "platform/ui/combobox.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/userinput.h"

using namespace documenttest;

namespace {

// Gives new documents a choice of two known bodies, a molecule and a template. The lists and
// settings are global, so SetUp empties the lists before adding to them and TearDown empties them
// again and restores the defaults; otherwise one test's bodies would turn up in the next.
class NewMoleculeDocument : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        resources::InstallDocumentFilesTables();
        HeadlessDialogs().Clear();
        theResources.RigidTemplates.RemoveAll();
        theResources.RigidMolecules.RemoveAll();
        // With 1 a new document asks the new-molecule dialog; with 0, which the document tests
        // use, it becomes a unit cube.
        theConf.Application.FileNewType = 1;
        theConf.Application.LaunchStructureSolutionWizard = 0;
        // A water molecule and a one-atom template.
        theResources.RigidMolecules.Add(
            Body("Water", {{8, 1, 0.0f, 0.0f}, {1, 1, 0.96f, 0.0f}, {1, 2, -0.24f, 0.93f}}));
        // Shares the name Water with the molecule, so the two lines differ by their suffix alone,
        // (M) or (T), and a body taken from the wrong list shows up as a wrong formula.
        theResources.RigidTemplates.Add(Body("Water", {{26, 1, 0.0f, 0.0f}}));
    }
    void TearDown() override
    {
        DocumentTest::TearDown();
        HeadlessDialogs().Clear();
        theResources.RigidTemplates.RemoveAll();
        theResources.RigidMolecules.RemoveAll();
        theConf.SetDefaults();
    }
    struct Atom {
        int element, number;
        float x, y;
    };
    static CDiff42Rigid Body(const char* name, std::initializer_list<Atom> atoms)
    {
        CDiff42Rigid body;
        body.SetName(name);
        for (const Atom& a : atoms) {
            tagDIFF42RIGIDATOM atom;
            atom.element = BYTE(a.element);
            atom.number = SHORT(a.number);
            atom.charge = -999.0f;
            atom.x = a.x, atom.y = a.y, atom.z = 0.0f;
            body.atoms.Add(atom);
        }
        return body;
    }
    // Answers the new-molecule dialog with the line of that text, or cancels it.
    static void Choose(const char* line)
    {
        // The script runs when the dialog opens, after Choose has returned, and holds just the
        // pointer. The text must outlive it, as string literals do.
        HeadlessDialogs().Add(IDD_FILE_NEW_MOLECULE, [line](CDialog& d) {
            if (!line) {
                ClickButton(d, IDCANCEL);
                return;
            }
            auto* combo = static_cast<CComboBox*>(d.GetDlgItem(IDC_NEW_MOLECULE));
            // -1 starts the search at the first line. A text that is not listed fails here and
            // leaves the script before OK is clicked.
            const int index = combo->FindStringExact(-1, line);
            ASSERT_GE(index, 0) << line;
            ChooseItem(d, IDC_NEW_MOLECULE, index);
            ClickButton(d, IDOK);
        });
    }
};

TEST_F(NewMoleculeDocument, TheChosenMoleculeOrTemplateBuildsTheStructure)
{
    struct Case {
        const char* line;
        int sites;
        const char* formula;
    };
    // The molecule has O, H and H, so three sites and O H2; the template has the single atom of
    // element 26, so one site and Fe.
    for (const Case& c : {Case{"Water (M)", 3, "O H2"}, Case{"Water (T)", 1, "Fe"}}) {
        Choose(c.line);
        auto* doc = dynamic_cast<CPelorinDoc*>(m_template->OpenDocumentFile(nullptr));
        ASSERT_NE(nullptr, doc) << c.line;
        EXPECT_EQ(c.sites, doc->m_structure.parms.sites.GetSize()) << c.line;
        EXPECT_STREQ(c.formula, doc->m_structure.biblio.formulaSum) << c.line;
        EXPECT_GT(doc->m_structure.atoms.CountVisibleAtoms(), 0) << c.line;
    }
}

TEST_F(NewMoleculeDocument, NoneGivesAnEmptyStructureAndCancelGivesNoDocument)
{
    Choose("<none>");
    auto* doc = dynamic_cast<CPelorinDoc*>(m_template->OpenDocumentFile(nullptr));
    ASSERT_NE(nullptr, doc);
    EXPECT_EQ(0, doc->m_structure.parms.sites.GetSize());
    // No unit cube either: that is the new structure's, not the new molecule's.
    EXPECT_NE(1.0f, doc->m_structure.cell.a);

    Choose(nullptr);
    EXPECT_EQ(nullptr, m_template->OpenDocumentFile(nullptr));
    int documents = 0;
    // The empty document from the first choice is still open, so one is counted; a document left
    // behind by the cancelled choice would make it two.
    for (POSITION pos = m_template->GetFirstDocPosition(); pos; m_template->GetNextDoc(pos))
        ++documents;
    EXPECT_EQ(1, documents);
    EXPECT_EQ(2u, HeadlessDialogs().Runs().size());
}

}  // namespace
