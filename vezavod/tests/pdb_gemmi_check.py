"""Every PDB file the conversion library writes reads in an independent reader (gemmi) with the
cell and the atom positions of the file it came from.

Usage: pdb_gemmi_check.py <libconvert.so> <work folder> <source.pdb or source.cif>...
Each source is imported into a container and exported to PDB through the library. A PDB source
and the written file are both read with gemmi and compared atom by atom in Angstrom; a CIF source
is read as a small structure (its last block) and its sites compared with the written atoms in fractions.
"""
import math
import sys

import gemmi

import libconvert_round
from libconvert_round import FORMAT_CIF, FORMAT_PDB


def atoms(structure):
    """The atoms of the first model in file order."""
    return [atom for chain in structure[0] for residue in chain for atom in residue]


def compare_cells(a, b):
    problems = []
    for name in ("a", "b", "c", "alpha", "beta", "gamma"):
        if abs(getattr(a, name) - getattr(b, name)) > 1e-3:
            problems.append(f"cell {name}: {getattr(a, name)} != {getattr(b, name)}")
    return problems


def compare_pdb(source, written):
    a = gemmi.read_structure(source)
    b = gemmi.read_structure(written)
    problems = compare_cells(a.cell, b.cell)
    first, second = atoms(a), atoms(b)
    if len(first) != len(second):
        return problems + [f"atoms: {len(first)} != {len(second)}"]
    for s, t in zip(first, second):
        if s.pos.dist(t.pos) > 0.003:
            problems.append(f"{s.name}: position {s.pos} != {t.pos}")
        if s.element.name != t.element.name:
            problems.append(f"{s.name}: element {s.element.name} != {t.element.name}")
    return problems


def compare_cif(source, written):
    document = gemmi.cif.read(source)
    small = gemmi.make_small_structure_from_block(document[len(document) - 1])
    b = gemmi.read_structure(written)
    problems = compare_cells(small.cell, b.cell)
    sites = [site for site in small.sites if not any(math.isnan(v) for v in (site.fract.x, site.fract.y, site.fract.z))]
    second = atoms(b)
    if len(sites) != len(second):
        return problems + [f"atoms: {len(sites)} != {len(second)}"]
    for site, atom in zip(sites, second):
        fract = b.cell.fractionalize(atom.pos)
        if max(abs(site.fract.x - fract.x), abs(site.fract.y - fract.y), abs(site.fract.z - fract.z)) > 1e-4:
            problems.append(f"{site.label}: position {site.fract} != {fract}")
        if site.element.name != atom.element.name:
            problems.append(f"{site.label}: element {site.element.name} != {atom.element.name}")
    return problems


def main():
    def source_format(source):
        return FORMAT_CIF if source.endswith(".cif") else FORMAT_PDB

    def compare(source, written):
        return (compare_cif if source.endswith(".cif") else compare_pdb)(source, written)

    return libconvert_round.run(sys.argv, source_format, FORMAT_PDB, ".pdb", compare)


if __name__ == "__main__":
    sys.exit(main())
