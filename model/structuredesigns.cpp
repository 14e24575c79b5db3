// Merging the designs, labels and texts of the selected objects into one value for an editor, and
// writing the edited value back into each of them.
#include "structure.h"

#include "base/conf.h"
#include "platform/core/exceptions.h"

#include <cstring>

namespace {

// An index outside the list throws an invalid-argument exception before the array is touched. That
// includes the negative index of an object without a design or label, so callers that allow for
// such objects must test for it first.
template <class T>
T& Checked(CArray<T>& list, LONG index)
{
    if (index < 0 || index >= list.GetSize())
        AfxThrowInvalidArgException();
    return list[index];
}

template <class T>
const T& Checked(const CArray<T>& list, LONG index)
{
    if (index < 0 || index >= list.GetSize())
        AfxThrowInvalidArgException();
    return list[index];
}

// The colours an object's own colour is not: none, black, white and the mixed marker.
bool IsOwnColour(LONG c)
{
    return c != -1 && c != 0 && c != 0xFFFFFF && c != MixedColour;
}

// Tries the interior colour first and then the edge. A black interior (0) with an edge of 255
// gives 255; if neither is a colour of its own, the result is -1.
LONG MainColourOf(const CBondDesign& design)
{
    for (LONG c : {design.interiorColour, design.edgeColour})
        if (IsOwnColour(c))
            return c;
    return -1;
}

// First the object's value, then every further one merged into it.
template <class T, class Value>
void MergeInto(T& buffer, const CArray<int>& indices, Value value)
{
    // With no indices the buffer stays as the caller built it. The first value is assigned and not
    // intersected, so that the buffer's initial contents cannot affect the result.
    for (INT_PTR i = 0; i < indices.GetSize(); ++i) {
        if (i == 0)
            buffer = value(indices[i]);
        else
            buffer.Intersect(value(indices[i]));
    }
}

}  // namespace

namespace {

// The merged design of the objects (atoms or bonds) at the indices; those without a design are
// passed over.
template <class Object, class Design>
Design MergedDesign(const CArray<Object>& objects, const CArray<Design>& designs, const CArray<int>& indices)
{
    Design buffer;
    // A flag is needed in place of i == 0 because the first objects may lack a design. For the
    // design indices -1, 4 and 2 the buffer becomes design 4 and is then intersected with design
    // 2. If no object has a design, a default-built one is returned.
    bool first = true;
    for (INT_PTR i = 0; i < indices.GetSize(); ++i) {
        const Object& object = Checked(objects, indices[i]);
        if (object.designIndex < 0)
            continue;
        const Design& design = Checked(designs, object.designIndex);
        if (first)
            buffer = design;
        else
            buffer.Intersect(design);
        first = false;
    }
    return buffer;
}

// Each object's design with the defined fields of the given one, entered into the list so that
// equal designs stay shared.
template <class Object, class Designs, class Design>
void ApplyDesign(CArray<Object>& objects, Designs& list, const CArray<Design>& designs, const CArray<int>& indices,
                 const Design& design)
{
    for (INT_PTR i = 0; i < indices.GetSize(); ++i) {
        Object& object = Checked(objects, indices[i]);
        if (object.designIndex < 0)
            continue;
        // This must be a copy: other objects may share the stored design and have to keep it, and
        // list.Add may move the elements of designs, which has to be the list's own array.
        Design changed = Checked(designs, object.designIndex);
        changed.ApplyDefined(design);
        object.designIndex = list.Add(changed);
    }
}

}  // namespace

// An empty atom list returns 0 and leaves out untouched; otherwise out is overwritten, even when
// nothing is selected. The count is the one from SelectedIndicesOfType, so atoms that the merge
// passes over are not subtracted.
int CStructure::GetSelectedAtomsDesign(CAtomDesign& out) const
{
    if (atoms.atoms.GetSize() == 0)
        return 0;
    CArray<int> indices;
    const int count = SelectedIndicesOfType(ObjectAtom, indices, TRUE);
    out = MergedDesign(atoms.atoms, atomDesigns.atomDesigns, indices);
    return count;
}

int CStructure::SetSelectedAtomsDesign(const CAtomDesign& design)
{
    if (atoms.atoms.GetSize() == 0)
        return 0;
    CArray<int> indices;
    const int count = SelectedIndicesOfType(ObjectAtom, indices, TRUE);
    ApplyDesign(atoms.atoms, atomDesigns, atomDesigns.atomDesigns, indices, design);
    return count;
}

int CStructure::GetSelectedBondsDesign(CBondDesign& out) const
{
    if (bonds.bonds.GetSize() == 0)
        return 0;
    CArray<int> indices;
    const int count = SelectedIndicesOfType(ObjectBond, indices, TRUE);
    out = MergedDesign(bonds.bonds, bondDesigns.bondDesigns, indices);
    return count;
}

int CStructure::SetSelectedBondsDesign(const CBondDesign& design)
{
    if (bonds.bonds.GetSize() == 0)
        return 0;
    CArray<int> indices;
    const int count = SelectedIndicesOfType(ObjectBond, indices, TRUE);
    ApplyDesign(bonds.bonds, bondDesigns, bondDesigns.bondDesigns, indices, design);
    return count;
}

// Works on axis and cell-edge bonds whether selected or not, and replaces their whole design
// instead of merging defined fields.
int CStructure::SetCellEdgesDesign(const CBondDesign& design)
{
    if (bonds.bonds.GetSize() == 0)
        return 0;
    int count = 0;
    LONG index = -1;
    for (INT_PTR i = 0; i < bonds.bonds.GetSize(); ++i) {
        CBond& bond = bonds.bonds[i];
        if (bond.kind != BondKindAxis && bond.kind != BondKindCellEdge)
            continue;
        // Entering the design at the first match means that a structure without such bonds gains
        // no unused entry; all matches share the one index.
        if (index < 0)
            index = bondDesigns.Add(design);
        bond.designIndex = index;
        ++count;
    }
    return count;
}

// The kind and the list must belong together, because the selected indices of that kind serve
// directly as positions in the list. The atom and bond versions below supply the matching pairs.
int CStructure::GetSelectedLabels(LONG kind, const CLabels& list, CLabel& out) const
{
    if (list.labels.GetSize() == 0)
        return 0;
    CArray<int> indices;
    const int count = SelectedIndicesOfType(kind, indices, TRUE);
    CLabel buffer;
    MergeInto(buffer, indices, [&list](int i) -> const CLabel& { return Checked(list.labels, i); });
    out = buffer;
    return count;
}

int CStructure::SetSelectedLabels(LONG kind, CLabels& list, const CLabel& label)
{
    if (list.labels.GetSize() == 0)
        return 0;
    CArray<int> indices;
    const int count = SelectedIndicesOfType(kind, indices, TRUE);
    // Labels are changed in place, without the copy and re-entry that ApplyDesign needs for shared
    // designs.
    for (INT_PTR i = 0; i < indices.GetSize(); ++i)
        Checked(list.labels, indices[i]).ApplyDefined(label);
    return count;
}

int CStructure::GetSelectedAtomLabels(CLabel& out) const
{
    return GetSelectedLabels(ObjectAtomLabel, atomLabels, out);
}

int CStructure::SetSelectedAtomLabels(const CLabel& label)
{
    return SetSelectedLabels(ObjectAtomLabel, atomLabels, label);
}

int CStructure::GetSelectedBondLabels(CLabel& out) const
{
    return GetSelectedLabels(ObjectBondLabel, bondLabels, out);
}

int CStructure::SetSelectedBondLabels(const CLabel& label)
{
    return SetSelectedLabels(ObjectBondLabel, bondLabels, label);
}

int CStructure::GetSelectedTexts(CUserText& out) const
{
    if (userTexts.userTexts.GetSize() == 0)
        return 0;
    CArray<int> indices;
    const int count = SelectedIndicesOfType(ObjectUserText, indices, TRUE);
    CUserText buffer;
    MergeInto(buffer, indices, [this](int i) -> const CUserText& { return Checked(userTexts.userTexts, i); });
    out = buffer;
    return count;
}

int CStructure::SetSelectedTexts(const CUserText& text)
{
    if (userTexts.userTexts.GetSize() == 0)
        return 0;
    CArray<int> indices;
    const int count = SelectedIndicesOfType(ObjectUserText, indices, TRUE);
    for (INT_PTR i = 0; i < indices.GetSize(); ++i) {
        CUserText& target = Checked(userTexts.userTexts, indices[i]);
        // The two coordinates are tested separately, so one can be set for all texts while the
        // other keeps its differing values.
        for (int k = 0; k < 2; ++k)
            if (text.position[k] != MixedValue)
                target.position[k] = text.position[k];
        if (text.size != MixedValue)
            target.size = text.size;
        if (text.colour != MixedColour)
            target.colour = text.colour;
        // An empty string means no change, as does an empty face name below, so a text cannot be
        // blanked through this method.
        if (!text.text.IsEmpty())
            target.text = text.text;
        if (text.font.lfFaceName[0] != 0) {
            // The whole array is copied, and its last element is then set to zero so that the name
            // ends even if the source fills it.
            std::memcpy(target.font.lfFaceName, text.font.lfFaceName, sizeof target.font.lfFaceName);
            target.font.lfFaceName[sizeof target.font.lfFaceName - 1] = 0;
        }
        // Weight and style have no mixed marker: they are always taken.
        target.font.lfWeight = text.font.lfWeight;
        target.font.lfItalic = text.font.lfItalic;
        target.font.lfUnderline = text.font.lfUnderline;
        target.font.lfStrikeOut = text.font.lfStrikeOut;
    }
    return count;
}

// Polyhedra are reached through the selected atoms at their centres. Unlike the getters above,
// this one fills out in every case, with the default design if no polyhedron is found.
int CStructure::GetSelectedPolyhedraDesign(CPolyhedron& out) const
{
    CPolyhedron buffer;
    buffer.LoadDefaultDesign();
    int count = 0;
    if (polyhedra.polyhedra.GetSize() != 0) {
        CArray<int> indices;
        SelectedIndicesOfType(ObjectAtom, indices, TRUE);
        for (INT_PTR i = 0; i < indices.GetSize(); ++i) {
            const int found = polyhedra.FindByCentralAtom(indices[i]);
            if (found < 0)
                continue;
            // The count marks the first polyhedron, not i, since the first selected atoms may be
            // the centre of none.
            if (count == 0)
                buffer = polyhedra.polyhedra[found];
            else
                buffer.Intersect(polyhedra.polyhedra[found]);
            ++count;
        }
    }
    out = buffer;
    return count;
}

namespace {

// Needs a central atom that exists and has a design; a negative designIndex throws.
LONG CentralAtomColour(const CStructure& s, const CPolyhedron& polyhedron)
{
    const CAtom& atom = Checked(s.atoms.atoms, polyhedron.CentralAtom);
    return Checked(s.atomDesigns.atomDesigns, atom.designIndex).GetMainColor();
}

}  // namespace

int CStructure::SetSelectedPolyhedraDesign(const CPolyhedron& design, BOOL useAtomColour)
{
    if (polyhedra.polyhedra.GetSize() == 0)
        return 0;
    CArray<int> indices;
    SelectedIndicesOfType(ObjectAtom, indices, TRUE);
    int changed = 0;
    for (INT_PTR i = 0; i < indices.GetSize(); ++i) {
        const int found = polyhedra.FindByCentralAtom(indices[i]);
        if (found < 0)
            continue;
        CPolyhedron& polyhedron = polyhedra.polyhedra[found];
        // The fill colour is passed apart from the design because it can differ for each
        // polyhedron. The central atom is looked up only if its colour is wanted.
        polyhedron.ApplyDefined(design, useAtomColour ? CentralAtomColour(*this, polyhedron) : design.FillColor);
        ++changed;
    }
    return changed;
}

int CStructure::ApplyDefaultDesignToAllPolyhedra()
{
    if (polyhedra.polyhedra.GetSize() == 0)
        return 0;
    CPolyhedron design;
    design.LoadDefaultDesign();
    // Covers all polyhedra regardless of the selection; the setting in theConf takes the part that
    // useAtomColour has in SetSelectedPolyhedraDesign.
    for (INT_PTR i = 0; i < polyhedra.polyhedra.GetSize(); ++i) {
        CPolyhedron& polyhedron = polyhedra.polyhedra[i];
        polyhedron.ApplyDefined(
            design, theConf.Polyhedra.UseAtomColor ? CentralAtomColour(*this, polyhedron) : design.FillColor);
    }
    return int(polyhedra.polyhedra.GetSize());
}

// Bonds that are hidden, not ordinary or without a matching type keep their design. A match counts
// as changed even if the bond already had that index.
int CStructure::ResetBondDesignsToTypes()
{
    if (bonds.bonds.GetSize() == 0)
        return 0;
    int changed = 0;
    for (INT_PTR i = 0; i < bonds.bonds.GetSize(); ++i) {
        CBond& bond = bonds.bonds[i];
        if (bond.kind != BondKindOrdinary || bond.IsHidden())
            continue;
        const LONG t1 = Checked(atoms.atoms, bond.atom1).typeIndex;
        const LONG t2 = Checked(atoms.atoms, bond.atom2).typeIndex;
        for (INT_PTR k = 0; k < bondTypes.bondTypes.GetSize(); ++k) {
            const CBondType& type = bondTypes.bondTypes[k];
            // Both orders are compared, since the atoms of a bond may be stored either way round:
            // types 3 and 1 match a bond type stored as 1 and 3. The first match wins.
            if ((type.atomType1 == t1 && type.atomType2 == t2) || (type.atomType1 == t2 && type.atomType2 == t1)) {
                bond.designIndex = type.designIndex;
                ++changed;
                break;
            }
        }
    }
    // Called after the loop, when every matched bond already has its new index, and also when
    // nothing matched.
    CompactBondDesigns();
    return changed;
}

namespace {

// A copy of the template for each object at the indices, coloured by colourOf with
// colourFromObject; an existing label is overwritten only with replace.
template <class Object, class ColourOf>
int AddLabels(CArray<Object>& objects, CLabels& list, const CArray<int>& indices, const CLabel& templ,
              BOOL colourFromObject, BOOL replace, ColourOf colourOf)
{
    int added = 0;
    for (INT_PTR i = 0; i < indices.GetSize(); ++i) {
        Object& object = Checked(objects, indices[i]);
        // Objects passed over here are not counted, so the result is the number of labels written,
        // new or replaced.
        if (object.labelIndex >= 0 && !replace)
            continue;
        CLabel label(templ);
        if (colourFromObject)
            label.colour = colourOf(object);
        // Add returns the position of the new label, so with 5 labels in the list the object gets
        // index 5. An existing label is overwritten in its slot, which keeps labelIndex valid and
        // leaves no unused entry.
        if (object.labelIndex < 0)
            object.labelIndex = LONG(list.labels.Add(label));
        else
            Checked(list.labels, object.labelIndex) = label;
        ++added;
    }
    return added;
}

}  // namespace

// The atom's colour is fetched only with colourFromObject, and the atom must then have a design,
// as a negative designIndex throws.
int CStructure::AddAtomLabels(const CLabel& templ, BOOL colourFromObject, BOOL replace)
{
    if (atoms.atoms.GetSize() == 0)
        return 0;
    CArray<int> indices;
    SelectedIndicesOfType(ObjectAtom, indices, TRUE);
    return AddLabels(atoms.atoms, atomLabels, indices, templ, colourFromObject, replace, [this](const CAtom& atom) {
        return Checked(atomDesigns.atomDesigns, atom.designIndex).GetMainColor();
    });
}

int CStructure::AddBondLabels(const CLabel& templ, BOOL colourFromObject, BOOL replace)
{
    if (bonds.bonds.GetSize() == 0)
        return 0;
    CArray<int> indices;
    SelectedIndicesOfType(ObjectBond, indices, TRUE);
    return AddLabels(bonds.bonds, bondLabels, indices, templ, colourFromObject, replace, [this](const CBond& bond) {
        // For a design without a colour of its own this is -1, which then becomes the label's
        // colour in place of the template's.
        return MainColourOf(Checked(bondDesigns.bondDesigns, bond.designIndex));
    });
}
