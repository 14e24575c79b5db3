/*
 * Passes the state of a structure through one archive, storing or loading as the archive decides,
 * so that the same statements serve both directions. SerializeBackup fixes the order: descriptive
 * data, cell, symmetry and parameters, then the type tables, the created atoms and bonds, and last
 * labels, display settings and further records. Atoms and bonds go field by field through the two
 * Transfer helpers. No tags are written here between the parts, so a load has to meet them in the
 * order of the store.
 */
#include "structure.h"

#include "model/base/recordfields.h"

#include "platform/core/archive.h"

namespace {

// Every field of a created atom, screen data included, so that an undone step looks as it did.
void TransferAtom(CArchive& ar, CAtom& atom)
{
    SerializeSymmetryCode(ar, atom.code);
    TransferField(ar, atom.position);
    TransferField(ar, atom.viewPosition);
    for (LONG* v : {&atom.bondCount, &atom.firstBond, &atom.typeIndex, &atom.designIndex, &atom.labelIndex})
        TransferField(ar, *v);
    TransferField(ar, atom.kind);
    TransferField(ar, atom.flags);
    TransferField(ar, atom.screenCentre);
    TransferField(ar, atom.screenHalfSize);
}

void TransferBond(CArchive& ar, CBond& bond)
{
    // atom1 and atom2 are positions in the atom array and ruleIndex one in conns.conns.
    // SerializeBackup transfers those arrays too, so the numbers still fit after a load.
    for (LONG* v : {&bond.atom1, &bond.atom2, &bond.nextBond1, &bond.nextBond2, &bond.ruleIndex, &bond.designIndex,
                    &bond.labelIndex})
        TransferField(ar, *v);
    TransferField(ar, bond.kind);
    TransferField(ar, bond.flags);
    TransferField(ar, bond.screenLine);
    for (LONG* v : {&bond.hitRect.left, &bond.hitRect.top, &bond.hitRect.right, &bond.hitRect.bottom})
        TransferField(ar, *v);
    TransferField(ar, bond.hitThickness);
}

}  // namespace

void CStructure::SerializeBackup(CArchive& ar)
{
    TransferField(ar, title);
    TransferField(ar, cellValid);
    SerializeDatesRecord(ar, 1);
    biblio.SerializeSnapshot(ar);
    crystalData.SerializeRecord(ar, 1);
    cell.SerializeRecord(ar, 1);
    symmetry.SerializeSnapshot(ar);
    parms.SerializeBackup(ar);

    TransferArray(ar, conns.conns, [](CArchive& a, CConn& c) { c.Serialize(a); });
    atomSites.SerializeBackup(ar);
    atomTypes.SerializeBackup(ar);
    bondTypes.SerializeBackup(ar);

    TransferArray(ar, atoms.atoms, TransferAtom);
    // The depth order names atoms of the list it was sorted from; the next sort makes it anew.
    if (ar.IsLoading())
        atoms.depthOrder.clear();
    // Held apart from the atoms but of the same element type, so the same helper serves both
    // arrays.
    TransferArray(ar, atoms.faceCentres, TransferAtom);
    TransferArray(ar, bonds.bonds, TransferBond);
    TransferArray(ar, atomDesigns.atomDesigns, [](CArchive& a, CAtomDesign& d) { d.Serialize(a); });
    TransferArray(ar, bondDesigns.bondDesigns, [](CArchive& a, CBondDesign& d) { d.Serialize(a); });

    atomLabels.SerializeBackup(ar);
    bondLabels.SerializeBackup(ar);
    userTexts.SerializeBackup(ar);
    polyhedra.SerializeRecords(ar);

    legend.Serialize(ar, TRUE);
    coordSystem.Serialize(ar, TRUE);
    displayData.Serialize(ar, TRUE);
    geomInfos.SerializeBackup(ar);

    powder.SerializeObject(ar);
    diff42.SerializeRecord(ar, TRUE);
    SerializeAutoBuildRecord(ar, 1);
}
