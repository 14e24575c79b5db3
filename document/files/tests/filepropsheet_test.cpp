// The document's properties: the number of each kind of object of the structure, and the created
// atoms of each atom type.
#include "document/files/filepropsheet.h"
#include "dialogtest.h"

#include "model/structure.h"

#include "platform/ui/metrics.h"
#include "platform/ui/userinput.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Reads the two columns of a page's list, the label and the count, as text. Both pages use the
// same list id, so one function serves either of them.
Rows RowsOf(CWnd& page)
{
    auto* list = static_cast<CListCtrl*>(page.GetDlgItem(IDC_FILE_PROP_LIST));
    Rows rows;
    for (int i = 0; i < list->GetItemCount(); ++i)
        rows.emplace_back(list->GetItemText(i, 0).GetString(), list->GetItemText(i, 1).GetString());
    return rows;
}

// Builds an atom of a flat molecule: z is fixed at zero, and the wider arguments are narrowed here
// to the types of the fields.
tagDIFF42RIGIDATOM RigidAtom(int element, int number, float x, float y)
{
    tagDIFF42RIGIDATOM atom;
    atom.element = BYTE(element);
    atom.number = SHORT(number);
    atom.charge = -999.0f;
    atom.x = x, atom.y = y, atom.z = 0.0f;
    return atom;
}

class FileProperties : public DocumentFilesDialogTest {
protected:
    // Shows the sheet on the structure: the rows of both pages, the second page visited.
    std::pair<Rows, Rows> Show(const CStructure& structure)
    {
        CFilePropSheet sheet;
        // The pages keep only a pointer, so the structure has to outlive the DoModal below.
        sheet.m_contents.m_pStructure = &structure;
        sheet.m_atoms.m_pStructure = &structure;
        std::pair<Rows, Rows> rows;
        // The script runs inside DoModal and captures by reference, which is sound because sheet
        // and rows are still alive then.
        HeadlessDialogs().Add([&](CDialog& d) {
            EXPECT_EQ(nullptr, d.GetDlgItem(ID_APPLY_NOW));
            EXPECT_EQ(nullptr, d.GetDlgItem(IDHELP));
            rows.first = RowsOf(*sheet.GetActivePage());
            auto* list = static_cast<CListCtrl*>(sheet.GetActivePage()->GetDlgItem(IDC_FILE_PROP_LIST));
            CRect client;
            list->GetClientRect(&client);
            // The second column has a fixed 80 pixels, and the first takes the rest less the width
            // of a scroll bar. In a client area of 300 with a bar of 17 that is 203, so a vertical
            // bar can appear without pushing the columns out of view.
            EXPECT_EQ(client.Width() - GetSystemMetrics(SM_CXVSCROLL) - 80, list->GetColumnWidth(0));
            EXPECT_EQ(80, list->GetColumnWidth(1));
            ASSERT_TRUE(sheet.SetActivePage(1));
            // Read only after the page has been made active, since GetActivePage returns whichever
            // page is in front.
            rows.second = RowsOf(*sheet.GetActivePage());
            ClickButton(d, IDOK);
        });
        EXPECT_EQ(IDOK, sheet.DoModal());
        EXPECT_STREQ("Properties", HeadlessDialogs().Runs().back().caption);
        return rows;
    }
};

TEST_F(FileProperties, AStructureWithoutAtomsCountsNothing)
{
    CStructure empty;
    const auto [contents, atoms] = Show(empty);
    // The rows are there even when nothing is to be counted. The first and the last are checked by
    // name, so a shift in the order shows up; the second page, by contrast, has no row without an
    // atom type.
    ASSERT_EQ(16u, contents.size());
    EXPECT_EQ((std::pair<std::string, std::string>{"Atomic parameters", "0"}), contents[0]);
    EXPECT_EQ((std::pair<std::string, std::string>{"Torsion angles", "0"}), contents[15]);
    for (const auto& row : contents)
        EXPECT_EQ("0", row.second) << row.first;
    EXPECT_TRUE(atoms.empty());
}

// Uses a water molecule because its counts are easy to follow: three atoms of two types.
TEST_F(FileProperties, AMoleculeShowsItsParametersAtomsAndTypes)
{
    CDiff42Rigid water;
    water.atoms.Add(RigidAtom(8, 1, 0.0f, 0.0f));
    // Both hydrogen atoms lie about 0.96 from the oxygen atom at the origin; for the second, the
    // root of 0.24 squared plus 0.93 squared is 0.96.
    water.atoms.Add(RigidAtom(1, 1, 0.96f, 0.0f));
    water.atoms.Add(RigidAtom(1, 2, -0.24f, 0.93f));
    CStructure structure;
    // The sequence matters: the structure gets its parameters from the molecule, then its atoms
    // are added, then it is updated, and only after that are the counts read.
    structure.CreateFromMolecule(water);
    structure.AddAllAtoms();
    structure.UpdateAfterChange(1);
    const auto [contents, atoms] = Show(structure);
    ASSERT_EQ(16u, contents.size());
    EXPECT_EQ("3", contents[0].second);
    EXPECT_EQ("Created atoms", contents[4].first);
    // Most expected values come from the structure's own counters. The test thus checks that each
    // row shows the right counter, not what the counter works out.
    EXPECT_EQ(std::to_string(structure.atoms.CountVisibleAtoms()), contents[4].second);
    EXPECT_EQ(std::to_string(structure.bonds.CountVisibleBonds()), contents[5].second);
    EXPECT_EQ(std::to_string(structure.atoms.CountCellPoints()), contents[6].second);
    EXPECT_EQ(std::to_string(structure.symmetry.operatorCount), contents[1].second);
    ASSERT_EQ(2u, atoms.size());
    int created = 0;
    for (const auto& row : atoms)
        created += std::stoi(row.second);
    // One row for each atom type; whatever their order, the numbers have to add up to the three
    // atoms of the molecule.
    EXPECT_EQ(3, created);
}

}  // namespace
