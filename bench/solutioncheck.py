#!/usr/bin/env python3
"""Whether a found structure is the known one: every atom of the found cell lies within the
tolerance (0.5 A) of an atom of the same element of the known cell, and every known atom within it
of a found one, for the best of the group's origins (the eight shifts by 0 or 1/2 along the axes
that both known groups, P n m a and P 1 21/a 1, allow). Prints "solved <worst distance>" or
"failed <worst distance>".

    solutioncheck.py pbso4 engine endjob.cfg         an end configuration of the engine
    solutioncheck.py pbso4 fox best.xml              the best structure FOX saved
    solutioncheck.py cimetidine engine endjob.cfg    the same for cimetidine
    solutioncheck.py pbso4 known job.sdt             the published structure of lead sulphate as
                                                     the engine's configuration in the job's group
    solutioncheck.py pbso4 elements endjob.cfg       how far each element of an end configuration
                                                     lies from the known structure, at the origin
                                                     that fits the whole best ("pb 0.05 s 1.94 o
                                                     0.76"): which atoms a failed run misplaced

Lead sulphate is judged against its published structure, cimetidine against the solution FOX ships
with its example (Cimetidine-powder.xml). Both programs move the tutorial's model of cimetidine
(cime.pdb), whose bond lengths and angles differ from those of the shipped solution by up to 0.2 A
and 11 degrees; turned about its free torsions and fitted, the model comes within 0.28 A of every
atom of the solution, so the one tolerance serves both.

FOX keeps a group of atoms as a centre (fractional) with Cartesian offsets from the atoms' mean
(A, orthonormal axes: x along a, y in the plane of a and b) turned by a unit quaternion
Q0 + Q1 i + Q2 j + Q3 k.
"""
import gzip
import itertools
import math
import os
import re
import sys

TOLERANCE = 0.5

# Lead sulphate (anglesite), P n m a, the published room-temperature structure; cimetidine,
# P 1 21/a 1, the solution FOX ships with its example.
KNOWN = {
    "pbso4": {
        "cell": (8.482, 5.398, 6.959, 90, 90, 90),
        "operators": ["x,y,z", "-x+1/2,-y,z+1/2", "-x,y+1/2,-z", "x+1/2,-y+1/2,-z+1/2",
                      "-x,-y,-z", "x+1/2,y,-z+1/2", "x,-y+1/2,z", "-x+1/2,y+1/2,z+1/2"],
        "atoms": [("pb", (0.1879, 0.25, 0.1672)), ("s", (0.0633, 0.25, 0.6842)),
                  ("o", (0.9077, 0.25, 0.5951)), ("o", (0.1935, 0.25, 0.5429)),
                  ("o", (0.0811, 0.0268, 0.8094))],
        "sites": ["4c", "4c", "4c", "4c", "8d"],
    },
    "cimetidine": {
        "cell": (10.3942, 18.819, 6.82503, 90, 106.437, 90),
        "operators": ["x,y,z", "-x+1/2,y+1/2,-z", "-x,-y,-z", "x+1/2,-y+1/2,z"],
        "solution": "/usr/share/doc/objcryst-fox/example/Cimetidine-powder.xml.gz",
    },
}


UNIT = [(1, 0, 0), (0, 1, 0), (0, 0, 1)]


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
            if not any(e == element and distance(image, q, UNIT) < 1e-4 for e, q in cell):
                cell.append((element, image))
    return cell


def orthonormal(cell):
    """The rows of the matrix from fractional to Cartesian coordinates: x along a, y in the plane of a and b."""
    a, b, c = cell[:3]
    ca, cb, cg = (math.cos(math.radians(v)) for v in cell[3:])
    sg = math.sin(math.radians(cell[5]))
    cy = (ca - cb * cg) / sg
    return [(a, b * cg, c * cb), (0, b * sg, c * cy), (0, 0, c * math.sqrt(1 - cb * cb - cy * cy))]


def cartesian(matrix, p):
    return [sum(m * v for m, v in zip(row, p)) for row in matrix]


def fractional(matrix, v):
    """The inverse of cartesian for the upper triangular matrix."""
    z = v[2] / matrix[2][2]
    y = (v[1] - matrix[1][2] * z) / matrix[1][1]
    return ((v[0] - matrix[0][1] * y - matrix[0][2] * z) / matrix[0][0], y, z)


def distance(p, q, matrix):
    return math.sqrt(sum(x * x for x in cartesian(matrix, [(a - b) - round(a - b) for a, b in zip(p, q)])))


def worst_distances(found, known, matrix):
    """The worst distance of each element, both ways, as {element: distance}."""
    def nearest(atom, others):
        return min((distance(atom[1], o[1], matrix) for o in others if o[0] == atom[0]), default=math.inf)
    worst = {}
    for atom, others in [(a, known) for a in found] + [(k, found) for k in known]:
        worst[atom[0]] = max(worst.get(atom[0], 0.0), nearest(atom, others))
    return worst


def read_engine(path):
    atoms = []
    with open(path) as f:
        for line in f.readlines()[3:]:
            words = line.split()
            # Bond lines (numbers first) follow the atoms of a molecule.
            if len(words) >= 6 and words[0].isalpha():
                atoms.append((words[0].lower(), tuple(float(w) for w in words[3:6])))
    return atoms


def read_fox(path, matrix):
    text = (gzip.open if path.endswith(".gz") else open)(path, "rt").read()
    crystal = text[text.index("<Crystal"):text.index("</Crystal>")]
    atoms = []
    for match in re.finditer(r'<Atom Name="[^"]*" ScattPow="([^"]*)">(.*?)</Atom>', crystal, re.S):
        atoms.append((match.group(1).lower(), parameters(match.group(2))))
    for match in re.finditer(r"<Molecule .*?</Molecule>", crystal, re.S):
        body = match.group(0)
        q = [float(re.search(f'Q{i}="([^"]*)"', body).group(1)) for i in range(4)]
        centre = cartesian(matrix, parameters(body))
        members = [(atom.group(1).lower(), [float(atom.group(k)) for k in (2, 3, 4)]) for atom in
                   re.finditer(r'<Atom Name="[^"]*" ScattPow="([^"]*)" x="([^"]*)" y="([^"]*)" z="([^"]*)"', body)]
        mean = [sum(p[k] for _, p in members) / len(members) for k in range(3)]
        for element, p in members:
            offset = rotate(q, [v - m for v, m in zip(p, mean)])
            atoms.append((element, fractional(matrix, [c + o for c, o in zip(centre, offset)])))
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


def print_engine_configuration(known, group_file):
    """The known structure as the engine reads a configuration: the name of the job's space-group
    file and its first line, the cell with a temperature factor, one line per atom with its site."""
    with open(group_file) as f:
        group = f.readline().rstrip("\n")
    print(os.path.splitext(os.path.basename(group_file))[0])
    print(group)
    print("".join(f"{v:9.4f}" if i < 3 else f"{v:8.3f}" for i, v in enumerate(known["cell"])) + "   1.00")
    for (element, p), site in zip(known["atoms"], known["sites"]):
        print(f"  {element:>2}    0.0    {site}  " + "".join(f"{v:11.5f}" for v in p) + " 1.00000   0   0")


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in KNOWN or sys.argv[2] not in ("engine", "fox", "known", "elements"):
        sys.exit(__doc__)
    known = KNOWN[sys.argv[1]]
    if sys.argv[2] == "known":
        if "sites" not in known:
            sys.exit(__doc__)
        print_engine_configuration(known, sys.argv[3])
        return
    matrix = orthonormal(known["cell"])
    operators = [operator(o) for o in known["operators"]]
    found = read_fox(sys.argv[3], matrix) if sys.argv[2] == "fox" else read_engine(sys.argv[3])
    known_cell = expand(known["atoms"] if "atoms" in known else read_fox(known["solution"], matrix), operators)
    best = None
    for shift in itertools.product((0.0, 0.5), repeat=3):
        moved = [(e, tuple(p + s for p, s in zip(q, shift))) for e, q in found]
        by_element = worst_distances(expand(moved, operators), known_cell, matrix)
        if best is None or max(by_element.values()) < max(best.values()):
            best = by_element
    if sys.argv[2] == "elements":
        print(" ".join(f"{e} {d:.2f}" for e, d in best.items()))
        return
    worst = max(best.values())
    print(f"{'solved' if worst <= TOLERANCE else 'failed'} {worst:.3f}")


if __name__ == "__main__":
    main()
