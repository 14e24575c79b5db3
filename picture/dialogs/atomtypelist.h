// What the atom-type sheet and the Atom Types dialog do alike to their copies of a structure's
// types, designs (parallel to the types) and sites: add a copy of a type, and remove the types no
// site uses once the user agrees.
#pragma once

#include "model/atomtypes.h"
#include "model/designs.h"
#include "model/parms.h"

#include "platform/core/array.h"

class CStructure;

constexpr UINT IDS_REMOVE_UNREFERENCED_TYPES = 166;

// Inserts a copy of the type at index, with its design, right after it, named as the type with
// its trailing blanks removed and "A" appended; the sites of that and every later type keep their
// types. Returns the copy's index.
int InsertAtomTypeCopy(CArray<CAtomType>& types, CArray<CAtomDesign>& designs, CArray<CParm>& parms, int index);

// The types no site refers to, in list order; none while types or sites are empty.
CArray<int>& FindUnreferencedTypes(const CArray<CAtomType>& types, const CArray<CParm>& parms, CArray<int>& out);

// Asks whether the unreferenced types go (Yes, No, Cancel, naming them); Yes removes them from the
// highest index down with their designs, the sites of later types following. Returns the answer,
// IDOK when no type was unreferenced.
int OfferToRemoveUnreferencedTypes(CArray<CAtomType>& types, CArray<CAtomDesign>& designs, CArray<CParm>& parms);

// Copies of the structure's types, of each type's design and of its sites.
void CopyAtomTypes(const CStructure& structure, CArray<CAtomType>& types, CArray<CAtomDesign>& designs,
                   CArray<CParm>& parms);
// The edited copies into the structure, as the editors' opener applies them after its undo step:
// the types with their designs and the sites' type indices (the created atoms too with
// updateAtoms), the designs compacted, and with updateResources every type with its design, in
// list order, into the program's defaults.
void ApplyAtomTypeEdits(CStructure& structure, const CArray<CAtomType>& types, const CArray<CAtomDesign>& designs,
                        const CArray<CParm>& parms, BOOL updateAtoms, BOOL updateResources);
