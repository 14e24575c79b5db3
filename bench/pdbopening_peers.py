"""The peers' side of the memory benchmark of an opened PDB entry: the entry loaded by PyMOL without
its window (its model built with its default representation) or read by gemmi into its structure,
in a fresh interpreter. Prints the process's peak resident memory in kilobytes.

Usage: pdbopening_peers.py pymol|gemmi <entry.pdb>
"""
import resource
import sys


def main():
    peer, path = sys.argv[1], sys.argv[2]
    if peer == "pymol":
        import pymol
        from pymol import cmd

        pymol.finish_launching(["pymol", "-cq"])
        cmd.load(path, "entry")
        count = cmd.count_atoms("entry")
    else:
        import gemmi

        structure = gemmi.read_structure(path)
        structure.setup_entities()
        count = structure[0].count_atom_sites()
    print(resource.getrusage(resource.RUSAGE_SELF).ru_maxrss, count)


if __name__ == "__main__":
    main()
