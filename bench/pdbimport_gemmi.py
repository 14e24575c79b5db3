"""gemmi's side of the PDB import benchmark: the entry read into its structure, timed inside one
interpreter so that its start-up is left out. The first run warms the interpreter's memory, as the
other side's earlier iterations warm its own; the runs after it are measured.

Usage: pdbimport_gemmi.py <file.pdb> <measured runs>
Prints the mean seconds of the measured runs and the number of atoms read.
"""
import sys
import time

import gemmi


def read(path):
    return gemmi.read_structure(path)


def main():
    path, runs = sys.argv[1], int(sys.argv[2])
    atoms = read(path)[0].count_atom_sites()
    start = time.perf_counter()
    for _ in range(runs):
        read(path)
    print(f"{(time.perf_counter() - start) / runs:.9f} {atoms}")


if __name__ == "__main__":
    main()
