"""Every space-group setting orvix knows, and every setting an independent reader (gemmi) knows
that orvix has not, given by its operators alone, survives the conversion library's PDB, CIF and
SHELX exports as the crystal it was: the same cell, the same atoms per cell at the same positions
(up to the origin shift the PDB export may move the structure by, a multiple of 1/24).

Usage: pdb_settings_check.py <libconvert.so> <liborvix.so> <work folder>
For each setting a CIF with its symbol, operators, a cell of its crystal system and sites on the
general and on special positions is imported into a container and exported to PDB through the
library; the written file is read with gemmi, and its atoms, expanded with the symmetry gemmi
takes from the CRYST1 record, are compared with the source's sites expanded with the setting's
Hall symbol. The CIF the library writes back from the same container is checked the same way: its
Hermann-Mauguin symbol, when it gives one, names the setting the operators make. The SHELX file it
writes is read back through the library and compared as the CIF written from it, and a source that
names its setting by the Hall symbol alone comes out as the same crystal.
"""
import ctypes
import os
import sys

import gemmi

from cell_atoms import cif_atoms, compare_cells, expanded, pdb_atoms
from libconvert_round import FORMAT_CIF, FORMAT_CONTAINER, FORMAT_PDB, FORMAT_SHELX

RECORD_SIZE = 4108
GENERAL = (0.1234, 0.2345, 0.3456)
# Cells by crystal system (orvix's codes), monoclinic ones by unique axis.
CELLS = {1: (9.1, 10.3, 11.7, 84.0, 97.0, 101.0), 3: (9.1, 10.3, 11.7, 90.0, 90.0, 90.0),
         4: (9.1, 9.1, 11.7, 90.0, 90.0, 90.0), 5: (9.1, 9.1, 9.1, 77.0, 77.0, 77.0),
         6: (9.1, 9.1, 11.7, 90.0, 90.0, 120.0), 7: (9.1, 9.1, 9.1, 90.0, 90.0, 90.0),
         "a": (9.1, 10.3, 11.7, 103.0, 90.0, 90.0), "b": (9.1, 10.3, 11.7, 90.0, 103.0, 90.0),
         "c": (9.1, 10.3, 11.7, 90.0, 90.0, 103.0)}


def text(record, at, size):
    return record[at:at + size].split(b"\0")[0].decode()


def settings(orvix):
    """(code, Hall symbol, extended symbol, cell, Wyckoff matrices) of every setting."""
    found = []
    buffer = ctypes.create_string_buffer(RECORD_SIZE)
    for number in range(1, 231):
        code = 100 * number
        while orvix.OrvixFillRecord(buffer, code) == code:
            record = buffer.raw
            system, axis = record[148], chr(record[151]) if record[151] else ""
            matrices = [[ctypes.c_float.from_buffer_copy(record, 2488 + 60 * w + 12 + 4 * k).value for k in range(12)]
                        for w in range(record[183])]
            found.append((code, text(record, 8, 36), text(record, 80, 68), CELLS[axis or system], matrices))
            code += 1
    return found


def operators_only(orvix_settings):
    """(None, Hall symbol, symbol, cell, no Wyckoff matrices) of every setting gemmi knows whose
    operations no setting of orvix has."""
    known = {frozenset(op.triplet() for op in gemmi.symops_from_hall(hall)) for _, hall, _, _, _ in orvix_settings}
    found = []
    for group in gemmi.spacegroup_table():
        if frozenset(op.triplet() for op in group.operations()) in known:
            continue
        system = group.crystal_system_str()
        if system == "monoclinic":
            key = "c" if group.hm.split()[1:3] == ["1", "1"] else "b"
        elif system in ("trigonal", "hexagonal"):
            key = 5 if group.ext == "R" else 6
        else:
            key = {"triclinic": 1, "orthorhombic": 3, "tetragonal": 4, "cubic": 7}[system]
        found.append((None, group.hall, group.xhm(), CELLS[key], []))
    return found


def apply(matrix, point):
    return tuple(sum(matrix[4 * r + k] * point[k] for k in range(3)) + matrix[4 * r + 3] for r in range(3))


def sites_of(matrices):
    """The general position and two special ones: the last listed and one between; without
    positions, the origin beside the general position."""
    sites = [("C", GENERAL)]
    if not matrices:
        return sites + [("O", (0.0, 0.0, 0.0))]
    for element, w in (("O", len(matrices) - 1), ("N", len(matrices) // 2)):
        if w > 0 and all(abs(a - b) > 1e-6 for a, b in zip(apply(matrices[w], GENERAL), sites[-1][1])):
            sites.append((element, apply(matrices[w], GENERAL)))
    return sites


def source_cif(code, hall, extended, cell, sites):
    lines = [f"data_s{code}"]
    for name, value in zip(("length_a", "length_b", "length_c", "angle_alpha", "angle_beta", "angle_gamma"), cell):
        lines.append(f"_cell_{name} {value}")
    lines += [f"_symmetry_space_group_name_H-M '{extended}'", "loop_", "_symmetry_equiv_pos_as_xyz"]
    lines += [f"'{op.triplet()}'" for op in gemmi.symops_from_hall(hall)]
    lines += ["loop_", "_atom_site_label", "_atom_site_type_symbol", "_atom_site_fract_x", "_atom_site_fract_y",
              "_atom_site_fract_z"]
    for i, (element, xyz) in enumerate(sites):
        lines.append(f"{element}{i + 1} {element} {xyz[0]:.6f} {xyz[1]:.6f} {xyz[2]:.6f}")
    return "\n".join(lines) + "\n"


def hall_only_cif(code, hall, cell, sites):
    """The source with its setting named by the Hall symbol alone: no operators, no other symbol."""
    lines = source_cif(code, hall, "", cell, sites).splitlines()
    start = lines.index("_symmetry_equiv_pos_as_xyz")
    end = lines.index("loop_", start)
    lines[start - 2:end] = [f"_symmetry_space_group_name_Hall '{hall}'"]
    return "\n".join(lines) + "\n"


def check_pdb(path, cell, expected):
    structure, written = pdb_atoms(path)
    problems = [f"cell {name}: {value} != {getattr(structure.cell, name)}"
                for name, value in zip(("a", "b", "c", "alpha", "beta", "gamma"), cell)
                if abs(value - getattr(structure.cell, name)) > 1e-3]
    if written is None:
        return problems + [f"CRYST1 symbol {structure.spacegroup_hm!r} names no setting"]
    return problems + [f"{structure.spacegroup_hm!r}: {p}" for p in compare_cells(expected, written)]


def check_cif(path, hall):
    """The written symbol, when there is one, names the setting of the written operators."""
    block = gemmi.cif.read(path)[0]
    symbol = block.find_value("_symmetry_space_group_name_H-M")
    operators = {op.wrap().triplet() for op in gemmi.GroupOps(
        [gemmi.Op(gemmi.cif.as_string(t)) for t in block.find_values("_symmetry_equiv_pos_as_xyz")])}
    problems = []
    if operators != {op.wrap().triplet() for op in gemmi.symops_from_hall(hall)}:
        problems.append("written operators differ from the setting's")
    if symbol is not None:
        small = gemmi.make_small_structure_from_block(block)
        group = gemmi.find_spacegroup_by_name(gemmi.cif.as_string(symbol), small.cell.alpha, small.cell.gamma)
        if group is not None and {op.wrap().triplet() for op in group.operations()} != operators:
            problems.append(f"H-M symbol {symbol} names another setting")
    return problems


def main():
    library = ctypes.CDLL(sys.argv[1])
    convert = library.VezavodFile
    convert.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_char_p, ctypes.c_char_p]
    convert.restype = ctypes.c_int
    orvix = ctypes.CDLL(sys.argv[2])
    work = sys.argv[3]
    os.makedirs(work, exist_ok=True)
    os.environ.setdefault("PELORIN_PROFILE", os.path.join(work, "profile"))
    source, container = os.path.join(work, "setting.cif"), os.path.join(work, "setting.vsf")
    pdb, cif = os.path.join(work, "setting.pdb"), os.path.join(work, "setting.out.cif")
    reread, reread_cif = os.path.join(work, "reread.vsf"), os.path.join(work, "reread.cif")
    shelx, shelx_container = os.path.join(work, "setting.res"), os.path.join(work, "shelx.vsf")
    shelx_cif = os.path.join(work, "shelx.cif")
    hall_source, hall_container = os.path.join(work, "hall.cif"), os.path.join(work, "hall.vsf")
    hall_cif = os.path.join(work, "hall.out.cif")
    failures = 0
    known = settings(orvix)
    extra = operators_only(known)
    every = known + extra
    for code, hall, extended, cell, matrices in every:
        sites = sites_of(matrices)
        with open(source, "w") as f:
            f.write(source_cif(code or "x", hall, extended, cell, sites))
        with open(hall_source, "w") as f:
            f.write(hall_only_cif(code or "x", hall, cell, sites))
        for path in (container, pdb, cif, reread, reread_cif, shelx, shelx_container, shelx_cif, hall_container,
                     hall_cif):
            open(path, "w").close()
        results = [convert(FORMAT_CIF, FORMAT_CONTAINER, source.encode(), container.encode()),
                   convert(FORMAT_CONTAINER, FORMAT_PDB, container.encode(), pdb.encode()),
                   convert(FORMAT_CONTAINER, FORMAT_CIF, container.encode(), cif.encode()),
                   # The library reads its own PDB file back as it was meant.
                   convert(FORMAT_PDB, FORMAT_CONTAINER, pdb.encode(), reread.encode()),
                   convert(FORMAT_CONTAINER, FORMAT_CIF, reread.encode(), reread_cif.encode()),
                   # And its SHELX file, with the LATT and SYMM it wrote.
                   convert(FORMAT_CONTAINER, FORMAT_SHELX, container.encode(), shelx.encode()),
                   convert(FORMAT_SHELX, FORMAT_CONTAINER, shelx.encode(), shelx_container.encode()),
                   convert(FORMAT_CONTAINER, FORMAT_CIF, shelx_container.encode(), shelx_cif.encode()),
                   # A source that names its setting by the Hall symbol alone.
                   convert(FORMAT_CIF, FORMAT_CONTAINER, hall_source.encode(), hall_container.encode()),
                   convert(FORMAT_CONTAINER, FORMAT_CIF, hall_container.encode(), hall_cif.encode())]
        if min(results) < 1:
            problems = [f"conversions returned {results}"]
        else:
            expected = expanded(sites, list(gemmi.symops_from_hall(hall)), 1e-4)
            problems = check_pdb(pdb, cell, expected) + check_cif(cif, hall)
            # Through the PDB file's thousandths of an Angstrom and the CIF's four decimals.
            problems += [f"PDB read back: {p}" for p in compare_cells(expected, cif_atoms(reread_cif)[1], 2e-4)]
            # SHELX prints thirds to three decimals.
            problems += [f"SHELX read back: {p}" for p in compare_cells(expected, cif_atoms(shelx_cif)[1], 1e-3)]
            problems += [f"Hall symbol alone: {p}" for p in check_cif(hall_cif, hall)]
            problems += [f"Hall symbol alone: {p}" for p in compare_cells(expected, cif_atoms(hall_cif)[1], 2e-4)]
        for problem in problems:
            print(f"{code or 'operators only'} {extended}: {problem}")
        failures += 1 if problems else 0
    print(f"{len(known)} settings of orvix, {len(extra)} by operators only, {failures} failed")
    return 1 if failures or not every else 0


if __name__ == "__main__":
    sys.exit(main())
