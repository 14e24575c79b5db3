"""gemmi's side of the CIF import benchmark: the file read and its small structure built, timed
inside one interpreter so that its start-up is left out. The first run warms the interpreter's
memory, as the other side's earlier iterations warm its own; the runs after it are measured.

Usage: cifimport_gemmi.py <file.cif> <measured runs>
Prints the mean seconds of the measured runs and the number of sites read.
"""
import sys
import time

import gemmi


def read(path):
    return gemmi.make_small_structure_from_block(gemmi.cif.read(path).sole_block())


def timed(read_file, count):
    """Prints the mean seconds of the measured runs of read_file on argv's file and the count of
    what the first run read."""
    path, runs = sys.argv[1], int(sys.argv[2])
    read_count = count(read_file(path))
    start = time.perf_counter()
    for _ in range(runs):
        read_file(path)
    print(f"{(time.perf_counter() - start) / runs:.9f} {read_count}")


def main():
    timed(read, lambda small: len(small.sites))


if __name__ == "__main__":
    main()
