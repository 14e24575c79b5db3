#include "structure.h"

#include "platform/archive.h"

namespace {

template <typename T>
void Transfer(CArchive& ar, T& v)
{
    if (ar.IsStoring())
        ar << v;
    else
        ar >> v;
}

template <typename T, size_t N>
void Transfer(CArchive& ar, T (&values)[N])
{
    for (T& v : values)
        Transfer(ar, v);
}

void TransferCode(CArchive& ar, SymmetryCode& code)
{
    Transfer(ar, code.parmIndex);
    for (signed char& t : code.translation) {
        BYTE b = BYTE(t);
        Transfer(ar, b);
        t = static_cast<signed char>(b);
    }
    Transfer(ar, code.opCentring);
}

// Every field of a created atom, screen data included, so that an undone step looks as it did.
void TransferAtom(CArchive& ar, CAtom& atom)
{
    TransferCode(ar, atom.code);
    Transfer(ar, atom.position);
    Transfer(ar, atom.viewPosition);
    for (LONG* v : {&atom.bondCount, &atom.firstBond, &atom.typeIndex, &atom.designIndex, &atom.labelIndex})
        Transfer(ar, *v);
    Transfer(ar, atom.kind);
    Transfer(ar, atom.flags);
    Transfer(ar, atom.screenCentre);
    Transfer(ar, atom.screenHalfSize);
}

void TransferBond(CArchive& ar, CBond& bond)
{
    for (LONG* v : {&bond.atom1, &bond.atom2, &bond.nextBond1, &bond.nextBond2, &bond.ruleIndex, &bond.designIndex,
                    &bond.labelIndex})
        Transfer(ar, *v);
    Transfer(ar, bond.kind);
    Transfer(ar, bond.flags);
    Transfer(ar, bond.screenLine);
    for (LONG* v : {&bond.hitRect.left, &bond.hitRect.top, &bond.hitRect.right, &bond.hitRect.bottom})
        Transfer(ar, *v);
    Transfer(ar, bond.hitThickness);
}

// A count, then each element; loading replaces the array, element by element so that a count
// larger than the stream ends in the archive's error before it can claim memory.
template <class T, class Element>
void TransferArray(CArchive& ar, CArray<T>& list, Element element)
{
    LONG count = LONG(list.GetSize());
    Transfer(ar, count);
    if (ar.IsStoring()) {
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            element(ar, list[i]);
        return;
    }
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    list.RemoveAll();
    for (LONG i = 0; i < count; ++i) {
        T value;
        element(ar, value);
        list.Add(value);
    }
}

}  // namespace

void CStructure::SerializeBackup(CArchive& ar)
{
    Transfer(ar, title);
    Transfer(ar, cellValid);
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
