#!/usr/bin/env python3
"""Whether a found structure is the known one: every atom of the found cell lies within the
tolerance (0.5 A) of an atom of the same element of the known cell, and every known atom within it
of a found one, for the best of the group's origins (the eight shifts by 0 or 1/2 along the axes
that the known group, P n m a, allows). Prints "solved <worst distance>" or "failed <worst
distance>".

    solutioncheck.py pbso4 engine endjob.cfg    an end configuration of the engine
    solutioncheck.py pbso4 fox best.xml         the best structure FOX saved

FOX keeps a group of atoms as a centre (fractional) with Cartesian offsets (A, orthonormal axes
along a, b, c for the orthorhombic cell) turned by a unit quaternion Q0 + Q1 i + Q2 j + Q3 k.
"""
import itertools
import math
import re
import sys

TOLERANCE = 0.5

# Lead sulphate (anglesite), P n m a, the published room-temperature structure.
KNOWN = {
    "pbso4": {
        "cell": (8.482, 5.398, 6.959),
        "operators": ["x,y,z", "-x+1/2,-y,z+1/2", "-x,y+1/2,-z", "x+1/2,-y+1/2,-z+1/2",
                      "-x,-y,-z", "x+1/2,y,-z+1/2", "x,-y+1/2,z", "-x+1/2,y+1/2,z+1/2"],
        "atoms": [("pb", (0.1879, 0.25, 0.1672)), ("s", (0.0633, 0.25, 0.6842)),
                  ("o", (0.9077, 0.25, 0.5951)), ("o", (0.1935, 0.25, 0.5429)),
                  ("o", (0.0811, 0.0268, 0.8094))],
    },
}


def operator(text):
    def coordinate(expression):
        def value(x, y, z):
            return eval(expression, {}, {"x": x, "y": y, "z": z})
        return value
    parts = [coordinate(p) for p in text.split(",")]
    return lambda p: tuple(f(*p) for f in parts)


def expand(atoms, operators):
    cell = []
    for element, position in atoms:
        for op in operators:
            image = tuple(v % 1.0 for v in op(position))
            if not any(e == element and distance(image, q, (1, 1, 1)) < 1e-4 for e, q in cell):
                cell.append((element, image))
    return cell


def distance(p, q, edges):
    d = [(a - b) - round(a - b) for a, b in zip(p, q)]
    return math.sqrt(sum((x * e) ** 2 for x, e in zip(d, edges)))


def worst_distance(found, known, edges):
    def nearest(atom, others):
        return min((distance(atom[1], o[1], edges) for o in others if o[0] == atom[0]), default=math.inf)
    return max([nearest(a, known) for a in found] + [nearest(k, found) for k in known])


def read_engine(path):
    atoms = []
    with open(path) as f:
        for line in f.readlines()[3:]:
            words = line.split()
            if len(words) >= 6:
                atoms.append((words[0].lower(), tuple(float(w) for w in words[3:6])))
    return atoms


def read_fox(path, edges):
    text = open(path).read()
    crystal = text[text.index("<Crystal"):text.index("</Crystal>")]
    atoms = []
    for match in re.finditer(r'<Atom Name="[^"]*" ScattPow="([^"]*)">(.*?)</Atom>', crystal, re.S):
        atoms.append((match.group(1).lower(), parameters(match.group(2))))
    for match in re.finditer(r"<Molecule .*?</Molecule>", crystal, re.S):
        body = match.group(0)
        q = [float(re.search(f'Q{i}="([^"]*)"', body).group(1)) for i in range(4)]
        centre = parameters(body)
        for atom in re.finditer(r'<Atom Name="[^"]*" ScattPow="([^"]*)" x="([^"]*)" y="([^"]*)" z="([^"]*)"', body):
            offset = rotate(q, [float(atom.group(k)) for k in (2, 3, 4)])
            atoms.append((atom.group(1).lower(), tuple(c + o / e for c, o, e in zip(centre, offset, edges))))
    return atoms


def parameters(body):
    values = dict(re.findall(r'Name="([xyz])">([^<]*)<', body))
    return tuple(float(values[k]) for k in "xyz")


def rotate(q, v):
    """v turned by the unit quaternion q: q v q*."""
    w, x, y, z = q
    return [
        (1 - 2 * (y * y + z * z)) * v[0] + 2 * (x * y - w * z) * v[1] + 2 * (x * z + w * y) * v[2],
        2 * (x * y + w * z) * v[0] + (1 - 2 * (x * x + z * z)) * v[1] + 2 * (y * z - w * x) * v[2],
        2 * (x * z - w * y) * v[0] + 2 * (y * z + w * x) * v[1] + (1 - 2 * (x * x + y * y)) * v[2],
    ]


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in KNOWN or sys.argv[2] not in ("engine", "fox"):
        sys.exit(__doc__)
    known = KNOWN[sys.argv[1]]
    edges = known["cell"]
    operators = [operator(o) for o in known["operators"]]
    found = read_engine(sys.argv[3]) if sys.argv[2] == "engine" else read_fox(sys.argv[3], edges)
    known_cell = expand(known["atoms"], operators)
    worst = math.inf
    for shift in itertools.product((0.0, 0.5), repeat=3):
        moved = [(e, tuple(p + s for p, s in zip(q, shift))) for e, q in found]
        worst = min(worst, worst_distance(expand(moved, operators), known_cell, edges))
    print(f"{'solved' if worst <= TOLERANCE else 'failed'} {worst:.3f}")


if __name__ == "__main__":
    main()
