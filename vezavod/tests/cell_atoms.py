"""The atoms of a unit cell as the independent-reader checks compare them: every site expanded
with its space group's operations, positions that coincide within a tolerance kept once.
"""
import math

import gemmi


def wrap(value):
    value -= math.floor(value)
    return 0.0 if value > 1 - 1e-9 else value


class Cell:
    """Positions in a cell, found within a tolerance through a grid of thousandths."""

    def __init__(self):
        self.grid = {}
        self.count = 0

    @staticmethod
    def key(xyz):
        return tuple(int(math.floor(v * 1000)) % 1000 for v in xyz)

    def find(self, element, xyz, tolerance):
        base = self.key(xyz)
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                for dz in (-1, 0, 1):
                    key = ((base[0] + dx) % 1000, (base[1] + dy) % 1000, (base[2] + dz) % 1000)
                    for other_element, other in self.grid.get(key, ()):
                        if other_element == element and all(
                                abs(d - round(d)) <= tolerance for d in (a - b for a, b in zip(xyz, other))):
                            return True
        return False

    def add(self, element, xyz, tolerance):
        xyz = tuple(wrap(v) for v in xyz)
        if not self.find(element, xyz, tolerance):
            self.grid.setdefault(self.key(xyz), []).append((element, xyz))
            self.count += 1

    def atoms(self):
        return [atom for atoms in self.grid.values() for atom in atoms]


def expanded(sites, operations, tolerance):
    cell = Cell()
    for element, xyz in sites:
        for op in operations:
            cell.add(element, op.apply_to_xyz(list(xyz)), tolerance)
    return cell


def compare_cells(expected, written, tolerance=1e-4):
    """Same atoms per cell up to one origin shift in 24ths, within tolerance; the problems found."""
    if expected.count != written.count:
        return [f"atoms per cell: {expected.count} != {written.count}"]
    atoms = expected.atoms()
    element, first = atoms[0]
    for other_element, other in written.atoms():
        if other_element != element:
            continue
        shift = [round(24 * (b - a)) / 24 for a, b in zip(first, other)]
        if all(written.find(e, [v + s for v, s in zip(xyz, shift)], tolerance) for e, xyz in atoms):
            return []
    return [f"no origin shift maps the source's atoms onto the written ones within {tolerance}"]


def pdb_atoms(path, tolerance=5e-4):
    """A PDB file as gemmi reads it and its atoms per cell under the symmetry its CRYST1 symbol
    names (None when the symbol names none)."""
    structure = gemmi.read_structure(path)
    group = gemmi.find_spacegroup_by_name(structure.spacegroup_hm, structure.cell.alpha, structure.cell.gamma)
    sites = [(atom.element.name, tuple(structure.cell.fractionalize(atom.pos)))
             for chain in structure[0] for residue in chain for atom in residue]
    return structure, expanded(sites, list(group.operations()), tolerance) if group else None


def fraction(value):
    """A CIF coordinate, a fraction such as 1/2 included, without its s.u."""
    text = gemmi.cif.as_string(value).split("(")[0]
    if "/" in text:
        numerator, denominator = text.split("/")
        return float(numerator) / float(denominator)
    return float(text)


def hall_group(block):
    """The operations of the block's Hall symbol, None when it gives none."""
    hall = block.find_value("_symmetry_space_group_name_Hall") or block.find_value("_space_group_name_Hall")
    return gemmi.symops_from_hall(gemmi.cif.as_string(hall)) if hall else None


def cif_atoms(path, tolerance=5e-4, name=None):
    """The block of that name (else the last) of a CIF as gemmi reads it and its atoms per cell
    under the operators it lists, else under the group its symbols name. Coordinates that gemmi
    takes for no number (1/2) are read from the loop."""
    document = gemmi.cif.read(path)
    block = (document.find_block(name) if name is not None else None) or document[-1]
    small = gemmi.make_small_structure_from_block(block)
    triplets = block.find_values("_symmetry_equiv_pos_as_xyz") or block.find_values("_space_group_symop_operation_xyz")
    operations = [gemmi.Op(gemmi.cif.as_string(t)) for t in triplets]
    if not operations:
        group = small.find_spacegroup()
        group = group.operations() if group else hall_group(block)
        operations = list(group) if group else [gemmi.Op("x,y,z")]
    raw = [block.find_values(f"_atom_site_fract_{axis}") for axis in "xyz"]
    sites = []
    for i, site in enumerate(small.sites):
        xyz = (site.fract.x, site.fract.y, site.fract.z)
        if any(math.isnan(v) for v in xyz) and all(len(values) == len(small.sites) for values in raw):
            try:
                xyz = tuple(fraction(raw[k][i]) for k in range(3))
            except ValueError:
                continue
        if not any(math.isnan(v) for v in xyz):
            sites.append((site.element.name, xyz))
    return small, expanded(sites, operations, tolerance)
