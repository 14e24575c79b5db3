"""Every CIF the conversion library writes reads in an independent CIF reader with the cell,
space group, sites, their isotropic displacements and atoms per cell of the file it came from.

Usage: cif_gemmi_check.py <libconvert.so> <work folder> <source.cif>...
Each source is imported into a container and exported back to CIF through the library; the
written file and the source are read with gemmi and compared, the atoms of a whole cell too (each
site expanded with the operators the file lists, else with those its symbol names), which the
group number and the site list alone do not show: a centring lost leaves both as they were.
"""
import math
import sys

import gemmi

import libconvert_round
from cell_atoms import cif_atoms, compare_cells, hall_group
from libconvert_round import FORMAT_CIF


def structure(path, name=None):
    """The block of that name (else the last) and its small structure."""
    document = gemmi.cif.read(path)
    block = document.find_block(name) if name is not None else None
    block = block or document[len(document) - 1]
    return block, gemmi.make_small_structure_from_block(block)


def written_space_group(block):
    """The number of the space group the written operators make."""
    triplets = [gemmi.cif.as_string(t) for t in block.find_values("_symmetry_equiv_pos_as_xyz")]
    group = gemmi.find_spacegroup_by_ops(gemmi.GroupOps([gemmi.Op(t) for t in triplets]))
    return group.number if group else None


def source_space_group(block, small):
    """The number the source names, or that of its symbol or its Hall symbol."""
    for tag in ("_space_group_IT_number", "_symmetry_Int_Tables_number"):
        value = block.find_value(tag)
        if value and value.isdigit():
            return int(value)
    group = small.find_spacegroup()
    if group is None and hall_group(block) is not None:
        group = gemmi.find_spacegroup_by_ops(hall_group(block))
    return group.number if group else None


def same_number(a, b, tolerance):
    if math.isnan(a) or math.isnan(b):
        return math.isnan(a) and math.isnan(b)
    return abs(a - b) <= tolerance


def compare(source, written):
    problems = []
    written_block, b = structure(written)
    source_block, a = structure(source, b.name)
    tags = {"a": "_cell_length_a", "b": "_cell_length_b", "c": "_cell_length_c",
            "alpha": "_cell_angle_alpha", "beta": "_cell_angle_beta", "gamma": "_cell_angle_gamma"}
    for name, tag in tags.items():
        # The source may leave what its crystal system implies unsaid; the reader completes it.
        value = source_block.find_value(tag)
        if value is None:
            continue
        if not same_number(gemmi.cif.as_number(value), getattr(b.cell, name), 1e-3):
            problems.append(f"cell {name}: {value} != {getattr(b.cell, name)}")
    if source_space_group(source_block, a) != written_space_group(written_block):
        problems.append(f"space group: {source_space_group(source_block, a)} != {written_space_group(written_block)}")
    if len(a.sites) != len(b.sites):
        problems.append(f"sites: {len(a.sites)} != {len(b.sites)}")
    for s, t in zip(a.sites, b.sites):
        if s.element.name != t.element.name:
            problems.append(f"{s.label}: element {s.element.name} != {t.element.name}")
        for k in range(3):
            # A fraction such as 1/2 is no CIF number for the independent reader.
            if math.isnan(s.fract[k]) and not math.isnan(t.fract[k]):
                continue
            if not same_number(s.fract[k], t.fract[k], 1e-4):
                problems.append(f"{s.label}: coordinate {k} {s.fract[k]} != {t.fract[k]}")
        # The reader takes a U from the U column and a B from the B column, each within the
        # three decimals a U is written with at least.
        if s.u_iso > 0 and not same_number(s.u_iso, t.u_iso, 5e-4 + 1e-6):
            problems.append(f"{s.label}: U(iso) {s.u_iso} != {t.u_iso}")
    problems += compare_cells(cif_atoms(source, 5e-4, b.name)[1], cif_atoms(written, 5e-4)[1], 2e-4)
    return problems


def main():
    return libconvert_round.run(sys.argv, lambda source: FORMAT_CIF, FORMAT_CIF, ".cif", compare)


if __name__ == "__main__":
    sys.exit(main())
