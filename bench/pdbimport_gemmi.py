"""gemmi's side of the PDB import benchmark: the entry read into its structure, timed inside one
interpreter so that its start-up is left out. The first run warms the interpreter's memory, as the
other side's earlier iterations warm its own; the runs after it are measured.

Usage: pdbimport_gemmi.py <file.pdb> <measured runs>
Prints the mean seconds of the measured runs and the number of atoms read.
"""
import gemmi

from cifimport_gemmi import timed


def main():
    timed(gemmi.read_structure, lambda structure: structure[0].count_atom_sites())


if __name__ == "__main__":
    main()
