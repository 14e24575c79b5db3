/*
 * Looks atoms up by symmetry code in an open-addressing hash table beside the atom list. Lookups
 * first take in the atoms appended since the last call, then probe from the key's hashed slot. The
 * table stores list indices, so removing or reordering atoms makes it wrong.
 */
#include "atomcodeindex.h"

#include <algorithm>
#include <cstring>

CAtomCodeIndex::CAtomCodeIndex(CAtoms& atoms) : m_atoms(atoms)
{
    std::size_t slots = 64;
    // Room for twice the atoms present: 100 atoms need 200 slots and get 256.
    while (slots < 2 * std::size_t(std::max<INT_PTR>(atoms.atoms.GetSize(), 16)))
        slots *= 2;
    m_table.assign(slots, Entry{0, -1});
    TakeNewAtoms();
}

std::uint64_t CAtomCodeIndex::Key(const SymmetryCode& code)
{
    std::uint64_t key = 0;
    std::memcpy(&key, &code, sizeof code);
    return key;
}

std::size_t CAtomCodeIndex::Slot(std::uint64_t key) const
{
    // The key's fields sit in its bytes side by side; mixing spreads them over every bit.
    std::uint64_t h = key;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    const std::size_t mask = m_table.size() - 1;
    std::size_t slot = std::size_t(h) & mask;
    // The probe ends because at least half of the slots stay empty.
    while (m_table[slot].atom >= 0 && m_table[slot].key != key)
        slot = (slot + 1) & mask;
    return slot;
}

void CAtomCodeIndex::Grow()
{
    std::vector<Entry> old(m_table.size() * 2, Entry{0, -1});
    old.swap(m_table);
    // The mask has changed, so each entry must find its slot anew.
    for (const Entry& entry : old)
        if (entry.atom >= 0)
            m_table[Slot(entry.key)] = entry;
}

void CAtomCodeIndex::TakeNewAtoms()
{
    for (; m_indexed < m_atoms.atoms.GetSize(); ++m_indexed) {
        const std::uint64_t key = Key(m_atoms.atoms[m_indexed].code);
        const std::size_t slot = Slot(key);
        // The first atom with a code keeps its place.
        if (m_table[slot].atom >= 0)
            continue;
        m_table[slot] = {key, int(m_indexed)};
        if (2 * ++m_used > m_table.size())
            Grow();
    }
}

int CAtomCodeIndex::Find(const SymmetryCode& code)
{
    TakeNewAtoms();
    return m_table[Slot(Key(code))].atom;
}

int CAtomCodeIndex::AddAtom(const CAtom& atom, int* index)
{
    const int found = Find(atom.code);
    if (found < 0) {
        // The new atom is not entered here; the next Find takes it in.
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
    // The assignment overwrites the whole atom, so both bond fields are saved before it and
    // restored after.
    existing = atom;
    existing.bondCount = bondCount;
    existing.firstBond = firstBond;
    return found;
}
