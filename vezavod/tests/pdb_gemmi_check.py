"""Every PDB file the conversion library writes reads in an independent reader (gemmi) as the
structure it came from: the same cell and the same atoms per cell at the same positions, up to
the origin shift that moves a structure to a setting a PDB symbol names.

Usage: pdb_gemmi_check.py <libconvert.so> <work folder> <source.pdb, .cif, .ins or .res>...
Each source is imported into a container and exported to PDB through the library, and the
written file is read with gemmi and expanded with the symmetry its CRYST1 record names. A PDB
source is read with gemmi too, and its atoms also compared with the written ones one by one in
Angstrom; a CIF source is read as a small structure (its last block); a SHELX source, which gemmi
does not read, and a CIF whose cell or coordinates gemmi cannot read whole, are compared with the
CIF the library writes from them, which the CIF check vouches for.
"""
import ctypes
import math
import os
import sys

import gemmi

import libconvert_round
from cell_atoms import cif_atoms, compare_cells, pdb_atoms
from libconvert_round import FORMAT_CIF, FORMAT_CONTAINER, FORMAT_PDB, FORMAT_SHELX
WORK = sys.argv[2] if len(sys.argv) > 2 else "."


def atoms(structure):
    """The atoms of the first model in file order."""
    return [atom for chain in structure[0] for residue in chain for atom in residue]


def compare_cells_of(a, b):
    problems = []
    for name in ("a", "b", "c", "alpha", "beta", "gamma"):
        if abs(getattr(a, name) - getattr(b, name)) > 1e-3:
            problems.append(f"cell {name}: {getattr(a, name)} != {getattr(b, name)}")
    return problems


def compare_pdb_atoms(source, written):
    """A PDB entry keeps its atoms in order, in Angstrom, with their elements."""
    a, b = gemmi.read_structure(source), gemmi.read_structure(written)
    first, second = atoms(a), atoms(b)
    if len(first) != len(second):
        return [f"atoms: {len(first)} != {len(second)}"]
    problems = []
    for s, t in zip(first, second):
        if s.pos.dist(t.pos) > 0.003:
            problems.append(f"{s.name}: position {s.pos} != {t.pos}")
        if s.element.name != t.element.name:
            problems.append(f"{s.name}: element {s.element.name} != {t.element.name}")
    return problems


def library_cif(source, kind):
    """The CIF the library writes from a source."""
    library = ctypes.CDLL(sys.argv[1])
    convert = library.VezavodFile
    convert.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_char_p, ctypes.c_char_p]
    name = os.path.basename(source)
    container, cif = os.path.join(WORK, name + ".ref.vsf"), os.path.join(WORK, name + ".ref.cif")
    for path in (container, cif):
        open(path, "w").close()
    if convert(kind, FORMAT_CONTAINER, source.encode(), container.encode()) < 1 or \
            convert(FORMAT_CONTAINER, FORMAT_CIF, container.encode(), cif.encode()) < 1:
        return None
    return cif


def readable(source):
    """Whether gemmi reads a CIF's whole cell and every coordinate (it takes no fraction such as 1/2,
    and does not complete a cell from its crystal system)."""
    block = gemmi.cif.read(source)[-1]
    tags = ("_cell_length_a", "_cell_length_b", "_cell_length_c", "_cell_angle_alpha", "_cell_angle_beta",
            "_cell_angle_gamma")
    small = gemmi.make_small_structure_from_block(block)
    return all(block.find_value(tag) for tag in tags) and \
        not any(math.isnan(v) for site in small.sites for v in (site.fract.x, site.fract.y, site.fract.z))


def source_format(source):
    extension = os.path.splitext(source)[1].lower()
    return {".cif": FORMAT_CIF, ".ins": FORMAT_SHELX, ".res": FORMAT_SHELX}.get(extension, FORMAT_PDB)


def compare(source, written):
    kind = source_format(source)
    problems = []
    if kind == FORMAT_PDB:
        structure, expected = pdb_atoms(source)
        problems += compare_pdb_atoms(source, written)
    else:
        reference = source if kind == FORMAT_CIF and readable(source) else library_cif(source, kind)
        if reference is None:
            return ["the library writes no CIF of it"]
        structure, expected = cif_atoms(reference)
    result, got = pdb_atoms(written)
    problems += compare_cells_of(structure.cell, result.cell)
    if expected is None or got is None:
        return problems + [f"a symbol names no setting: {structure.spacegroup_hm!r}, {result.spacegroup_hm!r}"]
    return problems + [f"{result.spacegroup_hm!r}: {p}" for p in compare_cells(expected, got)]


def main():
    return libconvert_round.run(sys.argv, source_format, FORMAT_PDB, ".pdb", compare)


if __name__ == "__main__":
    sys.exit(main())
