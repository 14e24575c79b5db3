/*
 * Keeps rigid-body molecules in the application profile and serves the lists held in memory.
 * Loading sizes the molecule list from the summary section and the sections present, then fills
 * each entry from its own section. Within a section atoms are read before bonds, because bond ends
 * are renumbered to the atoms that were kept. Saving writes the summary counts and then the
 * molecules in list order, so a molecule's index becomes its section number. All profile access
 * goes through the application object, which must exist by then.
 */
#include "rigidbodies.h"

#include "model/base/profilefields.h"
#include "model/base/profilevalues.h"
#include "resources.h"

#include "platform/ui/app.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

const char SummarySection[] = "RBSummary";

CString MoleculeSection(int index)
{
    CString section;
    section.Format("%s#%d", "RBMolecule", index);
    return section;
}

// Expects the six fields in the order WriteRigidBodySection puts them. On failure the atom may be
// partly filled, so the caller must discard it.
bool ParseAtom(const CString& value, tagDIFF42RIGIDATOM& atom)
{
    const std::vector<std::string> f = SplitFields(value, ',');
    int element, number;
    if (f.size() != 6 || !ParseSymbolField(f[0], element, "?*") || !ParseIntField(f[1], number) ||
        !ParseFloatField(f[2], atom.charge) || !ParseFloatField(f[3], atom.x) || !ParseFloatField(f[4], atom.y) ||
        !ParseFloatField(f[5], atom.z))
        return false;
    atom.element = BYTE(element);
    // Numbers are written as unsigned 16-bit values, and this narrowing restores the sign: -1 is
    // stored as 65535 and comes back as -1.
    atom.number = SHORT(number);
    return true;
}

// Checks only that the fields parse; whether the two indices name existing atoms is settled by the
// caller.
bool ParseBond(const CString& value, tagDIFF42RIGIDBOND& bond)
{
    const std::vector<std::string> f = SplitFields(value, ',');
    int atom1, atom2;
    if (f.size() != 3 || !ParseIntField(f[0], atom1) || !ParseIntField(f[1], atom2) ||
        !ParseFloatField(f[2], bond.bondValue))
        return false;
    bond.atom1 = atom1;
    bond.atom2 = atom2;
    return true;
}

}  // namespace

void WriteRigidBodySection(const char* section, const CDiff42Rigid& body)
{
    CWinApp* app = AfxGetApp();
    // The copy is limited to the name buffer's size, and GetString then ends the text at the first
    // terminator within it.
    app->WriteProfileString(section, "Identifier", CString(body.name, RigidNameSize - 1).GetString());
    app->WriteProfileInt(section, "Count", body.copies);
    app->WriteProfileInt(section, "RefAtom", body.anchorAtom);
    app->WriteProfileInt(section, "Flag", body.placeFlags);
    app->WriteProfileInt(section, "AtomCount", int(body.atoms.GetSize()));
    app->WriteProfileInt(section, "BondCount", int(body.bonds.GetSize()));
    CString text;
    // Fixed decimals round what is stored: a coordinate of 0.333333 reads back as 0.33333.
    text.Format("%7.5f,%7.5f,%7.5f", body.position[0], body.position[1], body.position[2]);
    app->WriteProfileString(section, "Position", text);
    for (INT_PTR k = 0; k < body.atoms.GetSize(); ++k) {
        const tagDIFF42RIGIDATOM& a = body.atoms[k];
        CString key;
        key.Format("Atom#%d", int(k));
        text.Format("%s,%d,%4.2f,%7.5f,%7.5f,%7.5f", ProfileSymbol(a.element), WORD(a.number), a.charge, a.x, a.y, a.z);
        app->WriteProfileString(section, key, text);
    }
    for (INT_PTR k = 0; k < body.bonds.GetSize(); ++k) {
        const tagDIFF42RIGIDBOND& b = body.bonds[k];
        CString key;
        key.Format("Bond#%d", int(k));
        text.Format("%ld,%ld,%5.3f", b.atom1, b.atom2, b.bondValue);
        app->WriteProfileString(section, key, text);
    }
}

void ReadRigidBodySection(const char* section, CDiff42Rigid& body)
{
    CWinApp* app = AfxGetApp();
    body.Reset();
    body.SetName(app->GetProfileString(section, "Identifier").Left(RigidNameSize - 1));
    body.copies = SHORT(app->GetProfileInt(section, "Count", 0));
    body.anchorAtom = LONG(app->GetProfileInt(section, "RefAtom", -1));
    body.placeFlags = WORD(app->GetProfileInt(section, "Flag", 0));
    // The number of values in the section bounds both counts, since each atom and each bond takes
    // one value; a damaged count cannot make the loops below run on.
    const int stored = GetProfileValueCount(section);
    const int atomCount = GetProfileCount(section, "AtomCount", stored);
    const int bondCount = GetProfileCount(section, "BondCount", stored);
    const std::vector<std::string> position = SplitFields(app->GetProfileString(section, "Position"), ',');
    // Parsed into a temporary first, so that a position with one bad field leaves the body's reset
    // position whole instead of half replaced.
    float xyz[3];
    if (position.size() == 3 && ParseFloatField(position[0], xyz[0]) && ParseFloatField(position[1], xyz[1]) &&
        ParseFloatField(position[2], xyz[2]))
        std::copy_n(xyz, 3, body.position);

    // Atoms that do not read are dropped; newIndex maps stored indices to those kept.
    std::vector<LONG> newIndex;
    // Each stored index gets one entry in newIndex, even when its atom is dropped. With atoms 0, 1
    // and 2 stored and 1 unreadable, the map is 0, -1, 1: a bond 0-2 becomes 0-1, and a bond 1-2
    // is left out.
    for (int k = 0; k < atomCount; ++k) {
        CString key;
        key.Format("Atom#%d", k);
        tagDIFF42RIGIDATOM atom;
        if (ParseAtom(app->GetProfileString(section, key), atom)) {
            newIndex.push_back(LONG(body.atoms.GetSize()));
            body.atoms.Add(atom);
        } else {
            newIndex.push_back(-1);
        }
    }
    // Indices outside the stored range map to -1, the same as dropped atoms, so callers test for
    // one value only.
    auto mapped = [&](LONG index) {
        return index >= 0 && index < LONG(newIndex.size()) ? newIndex[size_t(index)] : -1;
    };
    for (int k = 0; k < bondCount; ++k) {
        CString key;
        key.Format("Bond#%d", k);
        tagDIFF42RIGIDBOND bond;
        if (!ParseBond(app->GetProfileString(section, key), bond))
            continue;
        bond.atom1 = mapped(bond.atom1);
        bond.atom2 = mapped(bond.atom2);
        if (bond.atom1 >= 0 && bond.atom2 >= 0)
            body.bonds.Add(bond);
    }
    // A reference to a dropped atom turns into -1, the value also used when none is stored; a
    // negative value is kept as read.
    if (body.anchorAtom >= 0)
        body.anchorAtom = mapped(body.anchorAtom);
}

// ---- the program-wide lists

int CResources::StoreRigidBody(const CDiff42Rigid& body)
{
    // The first match is replaced in place, so the molecule keeps its index in the list.
    for (INT_PTR i = 0; i < RigidMolecules.GetSize(); ++i)
        if (CString(RigidMolecules[i].name).CompareNoCase(body.name) == 0) {
            RigidMolecules[i] = body;
            return 0;
        }
    RigidMolecules.Add(body);
    return 1;
}

// Returns null for a null or unknown identifier. The pointer leads into the list itself, so do not
// hold it across calls that add to or resize that list.
const CDiff42Rigid* CResources::FindRigidBody(const char* identifier, int templates) const
{
    if (!identifier)
        return nullptr;
    const CArray<CDiff42Rigid>& list = templates ? RigidTemplates : RigidMolecules;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (CString(list[i].name).CompareNoCase(identifier) == 0)
            return &list[i];
    return nullptr;
}

void CResources::LoadRigidBodies()
{
    int storedMolecules = 0;
    // Counts sections from 0 up to the first empty one. With sections 0, 1 and 3 filled the count
    // is 2, and section 3 is not reached.
    while (GetProfileValueCount(MoleculeSection(storedMolecules)) > 0)
        ++storedMolecules;
    const int molecules = GetProfileCount(SummarySection, "RBMoleculeCount", storedMolecules);
    // Templates are never stored; their count is bounded by the 16-bit rigid-body index.
    const int templates = GetProfileCount(SummarySection, "RBTemplateCount", std::numeric_limits<SHORT>::max());
    RigidMolecules.SetSize(molecules);
    // Only the number of templates is restored here, and saving writes the list's size back, so
    // the count survives a load and save.
    RigidTemplates.SetSize(templates);
    for (int i = 0; i < molecules; ++i)
        ReadRigidBodySection(MoleculeSection(i), RigidMolecules[i]);
}

void CResources::SaveRigidBodies()
{
    CWinApp* app = AfxGetApp();
    app->WriteProfileInt(SummarySection, "RBMoleculeCount", int(RigidMolecules.GetSize()));
    app->WriteProfileInt(SummarySection, "RBTemplateCount", int(RigidTemplates.GetSize()));
    // Sections of a formerly longer list are not removed; the summary count written above is what
    // keeps them from being loaded again.
    for (INT_PTR i = 0; i < RigidMolecules.GetSize(); ++i)
        WriteRigidBodySection(MoleculeSection(int(i)), RigidMolecules[i]);
}
