// Crystal and lattice systems of the 230 space groups: 1 triclinic, 2 monoclinic,
// 3 orthorhombic, 4 tetragonal, 5 trigonal (rhombohedral lattice), 6 hexagonal, 7 cubic.
#pragma once

// -1 outside 1..230.
int SpaceGroupToCrystalSystem(int number);
// Trigonal groups have hexagonal axes (6), except the rhombohedral groups in setting 1 (5).
int SpaceGroupToLatticeSystem(int number, int setting);
