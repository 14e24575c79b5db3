// CResources: the one program-wide store of defaults that every structure draws on: default atom
// types with their designs, standard bond lengths, potential parameters of atom-type pairs,
// covalent parameters, rigid-body molecules and templates, the standard bond design and the
// design of cell edges. Loaded at start-up from the built-in tables, the profile and the
// potential file beside the program; written back to the profile when the main window closes.
#pragma once

#include "atomtypes.h"
#include "bondlengths.h"
#include "designs.h"
#include "model/base/diff42parms.h"

#include "platform/core/array.h"
#include "platform/core/object.h"

#include <vector>

class CListCtrl;
class CStdioFile;

class CResources : public CObject {
    DECLARE_DYNAMIC(CResources)
public:
    CResources();
    CResources(const CResources&) = delete;
    CResources& operator=(const CResources&) = delete;

    // The start-up fill, with the potential file at the given path. Adds to what is there.
    void Load(const char* potentialFile);
    // Writes atom types, the standard design, bond lengths, potential parameters and rigid bodies
    // to the profile.
    void Save();

    // Atom types and designs.
    // Replaces the type that is the same type, or appends; returns the type's index.
    int SetAtomType(const CAtomType& type, const CAtomDesign& design);
    int FindOrAddAtomDesign(const CAtomDesign& design);
    // Mean radius of the components' default types, 1.2 for a component without one.
    float GetMeanRadius(int n, const BYTE* elements, const float* charges) const;
    // The design of the type of that element and charge, else of the element's neutral type.
    const CAtomDesign* FindAtomDesign(int element, float charge) const;
    // Appends the built-in atom types, their designs and the built-in bond lengths.
    void InitDefaultAtomTypes();

    // Bond lengths.
    int FindBondLength(int a, int b) const;
    int SetBondLength(int a, int b, float length);
    // The rows the list control shows: sorted by the symbols, lengths as "%4.2f". Returns the
    // number of rows.
    int FillBondLengthRows(std::vector<BondLengthRow>& rows) const;
    // Takes edited rows back: the row count, or -1 with the bad row's index when a symbol names
    // no element (the list is then left as it was).
    int ReadBondLengthRows(const std::vector<BondLengthRow>& rows, int& badRow);
    // The same through a report list control of three columns: symbol, symbol, length.
    // FillBondLengthList returns the control's item count.
    int FillBondLengthList(CListCtrl* list) const;
    int ReadBondLengthList(CListCtrl* list, int& badRow);

    // Rigid bodies, matched by identifier without regard to case.
    // 1 when appended, 0 when the molecule of that identifier was replaced.
    int StoreRigidBody(const CDiff42Rigid& body);
    // templates nonzero: among the templates, else among the molecules.
    const CDiff42Rigid* FindRigidBody(const char* identifier, int templates) const;

    // Potential parameters. kind 0 repulsion, 1 Lennard-Jones, 2 Buckingham, -1 all three.
    int SetPotentialParameters(const CDiff42AtomTypePair& pair, int kind);
    int GetPotentialParameters(CDiff42AtomTypePair& pair) const;
    // Replaces the pairs with those of the potential file's three parameter sections; returns
    // the number of lines taken.
    int ReadPotentialFile(CStdioFile& file);
    // Appends the entries of the file's covalent section.
    void ReadCovalentParameters(const char* potentialFile);

    CArray<CAtomType> AtomTypes;
    CArray<CAtomDesign> AtomDesigns;
    CArray<CBondLength> BondLengths;
    CArray<CDiff42AtomTypePair> AtomTypePairs;
    CArray<CDiff42CovalentParm> CovalentParms;
    CArray<CDiff42Rigid> RigidMolecules;
    CArray<CDiff42Rigid> RigidTemplates;
    CBondDesign StandardBondDesign;
    CBondDesign CellEdgeDesign;

private:
    void LoadAtomTypes();
    void LoadBondLengths();
    void LoadStandardDesign();
    void LoadPotentialParameters();
    void SavePotentialParameters();
    void LoadRigidBodies();
    void SaveRigidBodies();
};

extern CResources theResources;

// The start-up fill of theResources, with "pot.pdt" from the program's folder.
void LoadResources();
void SaveResources();
