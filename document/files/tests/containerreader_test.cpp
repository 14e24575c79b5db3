// A CIF of three structures converted into a container, read back in sequence and listed.
#include "document/files/containerreader.h"
#include "dialogtest.h"

#include "document/files/filekind.h"
#include "model/base/conf.h"
#include "model/structure.h"
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"

#include "platform/ui/listctrl.h"
#include "platform/ui/userinput.h"
#include "platform/core/tests/testdata.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

class ContainerReader : public DocumentFilesDialogTest {
protected:
    void SetUp() override
    {
        DocumentFilesDialogTest::SetUp();
        // The list test changes the settings in theConf, so each test starts again from the
        // defaults.
        theConf.SetDefaults();
        const std::string cif = TestData("three.cif").string();
        ASSERT_EQ(FormatCif, DetectFileKind(cif.c_str()));
        // Creates the target empty, or empties one that an earlier test left behind.
        std::ofstream("three.vsf").flush();
        ASSERT_EQ(3, convertentry::VezavodFile(FormatCif, FormatContainer, cif.c_str(), "three.vsf"));
        ASSERT_EQ(FormatContainer, DetectFileKind("three.vsf"));
    }
};

TEST_F(ContainerReader, ReadsEachStructureInTurn)
{
    const StructureReader read = ReadContainerInSequence("three.vsf");
    // The cell edge a of each structure, in the order of the file. One reader serves all the
    // calls, with the index rising from 0.
    const float edges[] = {5.6402f, 6.2917f, 4.123f};
    for (int index = 0; index < 3; ++index) {
        CStructure structure;
        ASSERT_TRUE(read(index, structure)) << index;
        EXPECT_FLOAT_EQ(edges[index], structure.cell.a) << index;
    }
    // The table of positions after the last record is no record.
    CStructure beyond;
    EXPECT_FALSE(read(3, beyond));
}

TEST_F(ContainerReader, AContainerThatCannotBeReadGivesNoStructure)
{
    CStructure structure;
    // A missing file must not fail when the reader is made: the failure shows as false from the
    // first read. The same goes for a file that holds just seven letters.
    EXPECT_FALSE(ReadContainerInSequence("missing.vsf")(0, structure));
    std::ofstream("short.vsf") << "Vistrel";
    EXPECT_FALSE(ReadContainerInSequence("short.vsf")(0, structure));
}

TEST_F(ContainerReader, TheListShowsTheStructuresOfTheContainer)
{
    CFileLoadDlg dialog;
    dialog.m_source = "three.cif";
    dialog.m_structureCount = 3;
    dialog.m_readStructure = ReadContainerInSequence("three.vsf");
    theConf.FileLoadDlg.Columns[1] = 22;  // the cell
    theConf.FileLoadDlg.Columns[2] = 28;  // the space-group number
    theConf.FileLoadDlg.Columns[3] = -1;
    // The sort key is the column number plus one, negated for descending: -(22 + 1) = -23.
    theConf.FileLoadDlg.Sort = -23;  // by the cell, descending
    HeadlessDialogs().Add(IDD_FILE_LOAD, [](CDialog& d) {
        const auto* list = static_cast<CListCtrl*>(d.GetDlgItem(IDC_LOAD_LIST));
        ASSERT_EQ(3, list->GetItemCount());
        // The first column counts from 0. The largest cell, 6.2917, belongs to index 1 and so
        // heads the descending list, while 4.123 belongs to index 2 and comes last.
        EXPECT_STREQ("1", list->GetItemText(0, 0));
        EXPECT_STREQ("6.292,6.292,6.292,90.00,90.00,90.00", list->GetItemText(0, 1));
        EXPECT_STREQ("225", list->GetItemText(0, 2));
        EXPECT_STREQ("2", list->GetItemText(2, 0));
        EXPECT_STREQ("221", list->GetItemText(2, 2));
        // The script runs inside DoModal, so it has to close the dialog itself.
        ClickButton(d, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

}  // namespace
