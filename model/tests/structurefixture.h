// A small structure with something in every stored member: two sites, their types, the reserved
// and two real atoms with a bond, a rule, designs, labels, a user text, a distance, powder and job
// data.
#pragma once

#include "model/structure.h"

#include <cstring>

// Expects a newly made structure: entries are appended, yet later ones refer to them by fixed
// positions such as sites 0 and 1 or atoms 4 and 5. Anything already in the lists would shift
// these positions and leave the references pointing at the wrong entries.
inline void FillSampleStructure(CStructure& s)
{
    s.title = "Rock salt";
    s.firstDate = DateStamp{2021, 3, 14};
    s.secondDate = DateStamp{2024, 11, 2};
    s.biblio.authors = "A. Author";
    s.biblio.mineralName = "Halite";
    s.biblio.database = DatabaseICSD;
    std::strcpy(s.biblio.referenceCode, "XY123");
    std::strcpy(s.biblio.journalCode, "ACTA");
    std::strcpy(s.biblio.year, "1999");
    s.crystalData.volume = 179.4f;
    s.crystalData.z = 4;
    s.cell.SetParameters(5.64f, 5.64f, 5.64f, 90.0f, 90.0f, 90.0f);
    s.cell.esdA = 0.01f;
    s.symmetry.SetCode(100);  // P 1: one operator keeps record 276 short

    CParm na;
    na.element = 11;
    std::strcpy(na.label, "Na1");
    na.charge = 1.0f;
    na.xyz[0] = na.xyz[1] = na.xyz[2] = 0.0f;
    na.description = "from the sample";
    CParm cl;
    cl.element = 17;
    std::strcpy(cl.label, "Cl1");
    cl.charge = -1.0f;
    cl.xyz[0] = cl.xyz[1] = cl.xyz[2] = 0.5f;
    s.parms.sites.Add(na);
    s.parms.sites.Add(cl);

    CConn rule;
    rule.first.parmIndex = 0;
    rule.second.parmIndex = 1;
    rule.second.translation[0] = -1;
    // Half the cell edge of 5.64 Å, used again for the second atom's position and the stored
    // distance.
    rule.value = 2.82f;
    rule.flags[1] = ConnRotatable;
    s.conns.conns.Add(rule);

    s.atomTypes.types.Add(CAtomType(11, 1.0f));
    s.atomTypes.types.Add(CAtomType(17, -1.0f));
    s.atomTypes.types[1].description = "chloride";
    // Both types share design 0, the single atom design that is appended further down.
    s.atomTypes.types[0].designIndex = 0;
    s.atomTypes.types[1].designIndex = 0;
    CBondType naCl;
    naCl.atomType1 = 0;
    naCl.atomType2 = 1;
    naCl.minDistance = 2.0f;
    naCl.maxDistance = 3.0f;
    naCl.designIndex = 0;
    naCl.description = "ionic";
    s.bondTypes.bondTypes.Add(naCl);

    s.atomDesigns.atomDesigns.Add(CAtomDesign());
    s.bondDesigns.bondDesigns.Add(CBondDesign());

    // The four reserved atoms take indices 0 to 3: the origin and the ends of the three axes.
    // Their coordinates are kept in the translations of a code without a site, marked by index -1.
    const float marks[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        CAtom marker;
        marker.code.parmIndex = -1;
        marker.code.translation[0] = static_cast<signed char>(marks[i][0]);
        marker.code.translation[1] = static_cast<signed char>(marks[i][1]);
        marker.code.translation[2] = static_cast<signed char>(marks[i][2]);
        marker.kind = AtomKindMarker;
        s.atoms.atoms.Add(marker);
    }
    // These become atoms 4 and 5. Just the first refers to a label, entry 0 of the atom labels; -1
    // stands for none.
    for (int i = 0; i < 2; ++i) {
        CAtom atom;
        atom.code.parmIndex = i;
        atom.code.SetOperation(0, 0);
        atom.designIndex = 0;
        atom.labelIndex = i == 0 ? 0 : -1;
        atom.typeIndex = i;
        atom.position[0] = 2.82f * float(i);
        atom.screenCentre[0] = 100 + i;
        s.atoms.atoms.Add(atom);
    }
    // Axes run from the origin marker 0 to the markers 1, 2 and 3, and come before the real bond
    // in the list.
    for (int i = 1; i <= 3; ++i) {
        CBond axis(0, i);
        axis.kind = BondKindAxis;
        s.bonds.bonds.Add(axis);
    }
    // Joins the two real atoms by their positions behind the markers, so it must follow the loops
    // that add them.
    CBond bond(4, 5);
    bond.ruleIndex = 0;
    bond.designIndex = 0;
    bond.labelIndex = 0;
    bond.hitRect = RECT{1, 2, 3, 4};
    s.bonds.bonds.Add(bond);
    // The bonds were appended straight to the array, so the links between atoms and bonds are
    // derived here, once both lists are complete.
    s.RebuildBondLinks();

    CLabel atomLabel;
    atomLabel.kind = AtomLabelKind;
    atomLabel.text = "Na";
    s.atomLabels.labels.Add(atomLabel);
    CLabel bondLabel;
    bondLabel.kind = BondLabelKind;
    s.bondLabels.labels.Add(bondLabel);
    CUserText note;
    note.text = "Rock salt at room temperature";
    s.userTexts.userTexts.Add(note);

    CGeomDist distance;
    // The first code keeps its default value; just the second is pointed at a site.
    distance.codes[1].parmIndex = 1;
    distance.distance = 2.82f;
    s.geomInfos.distances.Add(distance);

    s.powder.rFactor = 12.5f;
    s.diff42.rFactor = 12.5f;
    s.diff42.restartText = "restart\r\n";
    s.diff42.moleculeFiles.Add("water.pmo");
    s.diff42.extraParams = std::make_unique<CDiff42ExtraParams>();

    s.displayData.orientation[1] = 0.5f;
    s.cellValid = 1;
    s.autoBuild.block[3] = 7;
}
