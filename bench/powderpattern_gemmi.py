"""gemmi's side of the calculated-pattern benchmark: the structure factors of the same cell, sites
and reflections, by gemmi's direct sum over the images of each site (one thread), timed inside the
interpreter so that its start-up and the structure's set-up are left out.

Usage: powderpattern_gemmi.py <input>
The input holds the cell's six numbers, the space group's symbol, "sites N" and N lines of
"element x y z B", "reflections M" and M lines of "h k l". Prints the seconds of the sums and the
reflection count on one line, then |F| of each reflection, one a line.
"""
import math
import sys
import time

import gemmi


def main():
    with open(sys.argv[1]) as stream:
        lines = stream.read().splitlines()
    small = gemmi.SmallStructure()
    small.cell = gemmi.UnitCell(*map(float, lines[0].split()))
    small.spacegroup_hm = lines[1].strip()
    count = int(lines[2].split()[1])
    for n, line in enumerate(lines[3:3 + count]):
        element, x, y, z, b = line.split()
        site = gemmi.SmallStructure.Site()
        site.label = f"A{n + 1}"
        site.element = gemmi.Element(element)
        site.fract = gemmi.Fractional(float(x), float(y), float(z))
        site.occ = 1.0
        site.u_iso = float(b) / (8 * math.pi ** 2)
        small.add_site(site)
    small.setup_cell_images()
    first = 4 + count
    reflections = [tuple(map(int, line.split())) for line in lines[first:first + int(lines[first - 1].split()[1])]]
    calculator = gemmi.StructureFactorCalculatorX(small.cell)
    start = time.perf_counter()
    factors = [abs(calculator.calculate_sf_from_small_structure(small, hkl)) for hkl in reflections]
    print(f"{time.perf_counter() - start:.9f} {len(factors)}")
    print("\n".join(f"{f:.9g}" for f in factors))


if __name__ == "__main__":
    main()
