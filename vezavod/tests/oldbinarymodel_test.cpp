// A structure of the model through the old binary format: stored by the model as a structure
// record, exported to a .VS1 file, imported again into a container and loaded by the model.
#include "vezavod/convert.h"
#include "vezavod/vezavoder.h"

#include "convertfiles.h"
#include "recordlayout.h"

#include "model/structure.h"
#include "model/tests/structurefixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace recordbytes;
using convertfiles::TempFolder;
using namespace vezavodtest;

namespace {

// Follows one structure through two conversions and two archive passes, then compares the loaded t
// with literals or with the original s. Sizes are asserted before elements are indexed, so a lost
// record ends the test instead of reading past an array.
TEST(OldBinaryModel, AStructureComesBackWhereTheFormatHoldsIt)
{
    TempFolder temp;
    CStructure s;
    FillSampleStructure(s);
    // Adds a polyhedron and an orientation value to the sample, so that these parts of the format
    // are checked at the end with known numbers.
    CPolyhedron polyhedron;
    polyhedron.CentralAtom = 4;
    polyhedron.Fill = 1;
    polyhedron.FillColor = 0x123456;
    s.polyhedra.polyhedra.Add(polyhedron);
    s.displayData.orientation[1] = 0.5f;
    Bytes record;
    // The structure head has to come before the archive data, since the exporter reads the file as
    // a container record.
    PutStructureHead(record);
    Append(record, Store([&](CArchive& ar) { EXPECT_EQ(s.StoreToArchive(ar), 0); }));
    convertfiles::WriteBytes("model.vsr", record);

    CVezavoder exporter(FormatContainer, FormatOldBinary, "model.vsr", "model.vs1");
    ASSERT_EQ(exporter.ExportFile(), 1);
    // The import target is created empty before the importer is given its name.
    convertfiles::WriteBytes("back.vsf", {});
    CVezavoder importer(FormatOldBinary, FormatContainer, "model.vs1", "back.vsf");
    ASSERT_EQ(importer.ImportFile(), 1);

    const Bytes container = convertfiles::ReadBytes("back.vsf");
    // The loader is handed everything after the first 48 bytes, 36 + 12. The size is asserted
    // first, because a shorter file would put the start iterator past the end.
    ASSERT_GT(container.size(), 36u + 12);
    CStructure t;
    Load(Bytes(container.begin() + 36 + 12, container.end()),
         [&](CArchive& ar) { EXPECT_EQ(t.LoadFromArchive(ar), 0); });

    EXPECT_EQ(std::string(t.biblio.authors), "A. Author");
    EXPECT_EQ(std::string(t.biblio.mineralName), "Halite");
    EXPECT_EQ(std::string(t.biblio.referenceCode), "XY123");
    EXPECT_EQ(std::string(t.biblio.journalCode), "ACTA");
    EXPECT_EQ(std::string(t.biblio.year), "1999");
    // Floats are compared for equality, here and below, so the old format has to keep their exact
    // value; a rounded decimal would fail.
    EXPECT_EQ(t.cell.a, 5.64f);
    EXPECT_EQ(t.cell.gamma, 90.0f);
    EXPECT_EQ(t.cell.esdA, 0.01f);
    EXPECT_EQ(t.crystalData.z, 4);
    EXPECT_EQ(t.symmetry.code, 100);
    ASSERT_EQ(t.parms.sites.GetSize(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(t.parms.sites[i].element, s.parms.sites[i].element);
        EXPECT_EQ(std::string(t.parms.sites[i].label), std::string(s.parms.sites[i].label));
        EXPECT_EQ(t.parms.sites[i].charge, s.parms.sites[i].charge);
        EXPECT_EQ(t.parms.sites[i].xyz[2], s.parms.sites[i].xyz[2]);
    }
    ASSERT_EQ(t.atomTypes.types.GetSize(), 2);
    EXPECT_EQ(t.atomTypes.types[1].charge, -1.0f);
    EXPECT_GE(t.bondTypes.bondTypes.GetSize(), 1);  // the full triangle of the two types
    ASSERT_EQ(t.atoms.atoms.GetSize(), s.atoms.atoms.GetSize());
    for (INT_PTR i = 0; i < s.atoms.atoms.GetSize(); ++i) {
        EXPECT_TRUE(t.atoms.atoms[i].code == s.atoms.atoms[i].code) << i;
        // The label index has to survive as well as the atom code, since it ties the atom to its
        // label.
        EXPECT_EQ(t.atoms.atoms[i].labelIndex, s.atoms.atoms[i].labelIndex) << i;
    }
    ASSERT_EQ(t.bonds.bonds.GetSize(), s.bonds.bonds.GetSize());
    for (INT_PTR i = 0; i < s.bonds.bonds.GetSize(); ++i) {
        // Bonds are compared position by position, so both their order and the two end values must
        // be kept.
        EXPECT_EQ(t.bonds.bonds[i].atom1, s.bonds.bonds[i].atom1) << i;
        EXPECT_EQ(t.bonds.bonds[i].atom2, s.bonds.bonds[i].atom2) << i;
    }
    EXPECT_EQ(t.atomLabels.labels.GetSize(), 1);
    EXPECT_EQ(t.bondLabels.labels.GetSize(), 1);
    ASSERT_EQ(t.userTexts.userTexts.GetSize(), 1);
    EXPECT_EQ(std::string(t.userTexts.userTexts[0].text), "Rock salt at room temperature");
    ASSERT_EQ(t.polyhedra.polyhedra.GetSize(), 1);
    EXPECT_EQ(t.polyhedra.polyhedra[0].CentralAtom, 4);
    EXPECT_EQ(t.polyhedra.polyhedra[0].FillColor, 0x123456);
    EXPECT_EQ(t.displayData.orientation[1], 0.5f);
}

}  // namespace
