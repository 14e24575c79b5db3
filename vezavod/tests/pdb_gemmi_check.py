"""Every PDB file the conversion library writes reads in an independent reader (gemmi) with the
cell and the atom positions of the file it came from.

Usage: pdb_gemmi_check.py <libconvert.so> <work folder> <source.pdb or source.cif>...
Each source is imported into a container and exported to PDB through the library. A PDB source
and the written file are both read with gemmi and compared atom by atom in Angstrom; a CIF source
is read as a small structure (its last block) and its sites compared with the written atoms in fractions.
"""
import ctypes
import math
import os
import sys

import gemmi

FORMAT_CIF = 11
FORMAT_PDB = 12
FORMAT_CONTAINER = 32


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
    library = ctypes.CDLL(sys.argv[1])
    convert = library.VezavodFile
    convert.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_char_p, ctypes.c_char_p]
    convert.restype = ctypes.c_int
    work = sys.argv[2]
    os.makedirs(work, exist_ok=True)
    os.environ.setdefault("PELORIN_PROFILE", os.path.join(work, "profile"))
    failures = 0
    for source in sys.argv[3:]:
        name, extension = os.path.splitext(os.path.basename(source))
        source_format = FORMAT_CIF if extension == ".cif" else FORMAT_PDB
        container = os.path.join(work, name + ".vsf")
        written = os.path.join(work, name + ".out.pdb")
        open(container, "w").close()
        imported = convert(source_format, FORMAT_CONTAINER, source.encode(), container.encode())
        exported = convert(FORMAT_CONTAINER, FORMAT_PDB, container.encode(), written.encode())
        if imported != 1 or exported != 1:
            print(f"{source}: import {imported}, export {exported}")
            failures += 1
            continue
        problems = (compare_cif if source_format == FORMAT_CIF else compare_pdb)(source, written)
        for problem in problems[:20]:
            print(f"{source}: {problem}")
        failures += 1 if problems else 0
        print(f"{source}: {'differs' if problems else 'same'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
