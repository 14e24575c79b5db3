#include "atomcodeindex.h"

#include <algorithm>
#include <cstring>

CAtomCodeIndex::CAtomCodeIndex(CAtoms& atoms) : m_atoms(atoms)
{
    m_first.reserve(size_t(std::max<INT_PTR>(atoms.atoms.GetSize(), 16)));
    TakeNewAtoms();
}

std::uint64_t CAtomCodeIndex::Key(const SymmetryCode& code)
{
    std::uint64_t key = 0;
    std::memcpy(&key, &code, sizeof code);
    return key;
}

void CAtomCodeIndex::TakeNewAtoms()
{
    for (; m_indexed < m_atoms.atoms.GetSize(); ++m_indexed)
        m_first.try_emplace(Key(m_atoms.atoms[m_indexed].code), int(m_indexed));
}

int CAtomCodeIndex::Find(const SymmetryCode& code)
{
    TakeNewAtoms();
    const auto found = m_first.find(Key(code));
    return found == m_first.end() ? -1 : found->second;
}

int CAtomCodeIndex::AddAtom(const CAtom& atom, int* index)
{
    const int found = Find(atom.code);
    if (found < 0) {
        const int added = int(m_atoms.atoms.Add(atom));
        if (index != nullptr)
            *index = added;
        return added;
    }
    if (index != nullptr)
        *index = found;
    CAtom& existing = m_atoms.atoms[found];
    if (!existing.IsHidden())
        return -1;
    // A revived atom keeps the chain of the bonds that still name it, as CAtoms::AddAtom does.
    const LONG bondCount = existing.bondCount;
    const LONG firstBond = existing.firstBond;
    existing = atom;
    existing.bondCount = bondCount;
    existing.firstBond = firstBond;
    return found;
}
