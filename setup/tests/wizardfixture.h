// What the wizard's tests share: the program's resources, an application for the profile, known
// default atom types, and the bundled example read from its job script.
#pragma once

#include "setup/diff42wizsheet.h"

#include "jobs/files/jobscriptreader.h"
#include "model/base/conf.h"
#include "model/resources.h"
#include "resources/programresources.h"

#include "platform/core/file.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/static.h"
#include "platform/ui/tests/headlessdialogs.h"

#include <gtest/gtest.h>

#include <string>

namespace wizardtest {

inline const std::string Example = std::string(PELORIN_SOURCE_DIR) + "/examples/salt/";

inline void ReadLines(const std::string& path, CStringArray& lines)
{
    CStdioFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::typeText)) << path;
    CString line;
    while (file.ReadString(line))
        lines.Add(line);
}

// The example's structure as its job script defines it: K Sn Cl2 O4 in P 1 21/c 1, Z = 2, and
// its observed peaks.
inline void ReadSaltExample(CStructure& s)
{
    CStringArray script, data, spaceGroup, none;
    ReadLines(Example + "salt.inp", script);
    ReadLines(Example + "salt.dif", data);
    ReadLines(Example + "p21c.sdt", spaceGroup);
    ASSERT_EQ(ReadJobScript(s, script, none, data, none, spaceGroup, Example.c_str()), 0);
}

inline CParm Site(int element, float charge, float occupancy)
{
    CParm p;
    p.element = BYTE(element);
    p.charge = charge;
    p.occupancy = occupancy;
    return p;
}

inline CParm Placed(int element, float charge, int multiplicity, char letter, float x = -999.0f, float y = -999.0f,
                    float z = -999.0f, BYTE fix = 0)
{
    CParm p = Site(element, charge, 1.0f);
    p.multiplicity = BYTE(multiplicity);
    p.wyckoffLetter = letter;
    p.xyz[0] = x, p.xyz[1] = y, p.xyz[2] = z;
    p.engineFlags = fix;
    return p;
}

inline tagDIFF42RIGIDATOM RigidAtom(int element, float charge = 0)
{
    tagDIFF42RIGIDATOM atom;
    atom.element = BYTE(element);
    atom.charge = charge;
    return atom;
}

// A molecule of the given atoms, with bonds joining the index pairs.
inline CDiff42Rigid Molecule(const char* name, int copies, std::initializer_list<tagDIFF42RIGIDATOM> atoms,
                             std::initializer_list<std::pair<int, int>> bonds = {})
{
    CDiff42Rigid molecule;
    molecule.SetName(name);
    molecule.copies = SHORT(copies);
    for (const tagDIFF42RIGIDATOM& a : atoms)
        molecule.atoms.Add(a);
    for (const auto& [a, b] : bonds) {
        tagDIFF42RIGIDBOND bond;
        bond.atom1 = a;
        bond.atom2 = b;
        molecule.bonds.Add(bond);
    }
    return molecule;
}

class WizardTest : public HeadlessDialogTest {
protected:
    void SetUp() override
    {
        HeadlessDialogTest::SetUp();
        resources::InstallProgramResources();
        theConf.Build.BondSphereFactors[0] = 0.6f;
        theConf.Build.BondSphereFactors[1] = 1.2f;
        theConf.PowderPattern.AssignEpsilon = 5.0f;
        theResources.AtomTypes.RemoveAll();
        theResources.AtomDesigns.RemoveAll();
        theResources.BondLengths.RemoveAll();
        theResources.AtomTypePairs.RemoveAll();
        theResources.InitDefaultAtomTypes();
        // Every test starts from a profile without the wizard's values.
        m_app.WriteProfileString("Structure Solution Wizard", nullptr, nullptr);
        m_app.WriteProfileString("Pelorin-Kernel", "Automatic Settings", nullptr);
    }
    void TearDown() override
    {
        theResources.AtomTypes.RemoveAll();
        theResources.AtomDesigns.RemoveAll();
        theResources.BondLengths.RemoveAll();
        theResources.AtomTypePairs.RemoveAll();
        HeadlessDialogTest::TearDown();
    }

    CWinApp m_app{"Pelorin"};
};

}  // namespace wizardtest
