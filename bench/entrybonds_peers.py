"""The bonds a peer finds in a PDB entry's deposited atoms, printed as one number.

Usage: entrybonds_peers.py pymol|gemmi ENTRY
pymol: PyMOL's own bonding (its CONECT records and distance rule, alternate locations apart),
loaded without its window. gemmi: gemmi's neighbour search with the sum of its elements' covalent
radii plus 0.4 Å within the deposited atoms (no symmetry images), pairs of different alternate
locations left out.
"""
import sys


def pymol_bonds(path):
    from pymol import cmd
    cmd.load(path, "entry")
    return len(cmd.get_model("entry").bond)


def gemmi_bonds(path):
    import gemmi
    st = gemmi.read_structure(path)
    model = st[0]
    ns = gemmi.NeighborSearch(model, st.cell, 5).populate()
    cs = gemmi.ContactSearch(3.0)
    cs.ignore = gemmi.ContactSearch.Ignore.Nothing
    pairs = set()
    for m in cs.find_contacts(ns):
        a, b = m.partner1, m.partner2
        if m.image_idx != 0:
            continue
        alt1, alt2 = a.atom.altloc, b.atom.altloc
        if alt1 != "\0" and alt2 != "\0" and alt1 != alt2:
            continue
        limit = a.atom.element.covalent_r + b.atom.element.covalent_r + 0.4
        if m.dist <= limit:
            key = tuple(sorted((a.atom.serial, b.atom.serial)))
            pairs.add(key)
    return len(pairs)


def main():
    peer, path = sys.argv[1], sys.argv[2]
    print(pymol_bonds(path) if peer == "pymol" else gemmi_bonds(path))


if __name__ == "__main__":
    main()
