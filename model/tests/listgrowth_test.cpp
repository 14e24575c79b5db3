// The structure's lists that grow with its size (sites, atoms, bonds, connections, the powder
// pattern's reflections and profile) move their storage a number of times that grows with the
// logarithm of their size, so that filling them one by one stays linear.
#include "model/atoms.h"
#include "model/bonds.h"
#include "model/conns.h"
#include "model/parms.h"

#include "powder/powder.h"

#include <gtest/gtest.h>

namespace {

// How often adding count default elements one by one moves the array's storage.
template <class T>
int StorageMoves(CArray<T>& array, int count)
{
    int moves = 0;
    const T* data = array.GetData();
    for (int i = 0; i < count; ++i) {
        array.Add(T());
        moves += array.GetData() != data ? 1 : 0;
        data = array.GetData();
    }
    return moves;
}

TEST(ListGrowthTest, StructureListsGrowGeometrically)
{
    constexpr int Count = 200000;
    constexpr int MostMoves = 24;  // about log2(Count)
    CParms parms;
    EXPECT_LE(StorageMoves(parms.sites, Count), MostMoves);
    EXPECT_LE(StorageMoves(parms.therms, Count), MostMoves);
    EXPECT_LE(StorageMoves(parms.aetInfos, Count), MostMoves);
    parms.RemoveAll();
    EXPECT_LE(StorageMoves(parms.sites, Count), MostMoves);
    CAtoms atoms;
    EXPECT_LE(StorageMoves(atoms.atoms, Count), MostMoves);
    atoms.RemoveAll();
    EXPECT_LE(StorageMoves(atoms.faceCentres, Count), MostMoves);
    CBonds bonds;
    EXPECT_LE(StorageMoves(bonds.bonds, Count), MostMoves);
    CConns conns;
    EXPECT_LE(StorageMoves(conns.conns, Count), MostMoves);
    CPowder powder;
    EXPECT_LE(StorageMoves(powder.calcReflections, Count), MostMoves);
    powder.ClearCalculatedData();
    EXPECT_LE(StorageMoves(powder.profilePoints, Count), MostMoves);
}

}  // namespace
