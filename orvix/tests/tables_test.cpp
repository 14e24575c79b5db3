// Spot checks against the International Tables and the layout of the record's bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "orvix.h"
#include "symmetry_math.h"

namespace {

using namespace orvix_test;

// An expected position of one setting. The code is the group number times 100 plus the setting, so
// 22700 and 22701 are group 227 on its two origins. The letter '@' stands for the general position
// of group 47, whose special positions use up a to z.
struct Position {
  int code;
  char letter;
  int multiplicity;
  const char* siteSymmetry;
  const char* coordinates;
};

class WyckoffPositions : public testing::TestWithParam<Position> {};

// Looks the position up by its letter, so the expected values do not depend on the order of the
// record's entries, and compares the matrix as coordinate text.
TEST_P(WyckoffPositions, MatchTheInternationalTables) {
  const Position& p = GetParam();
  OrvixRecord record;
  ASSERT_TRUE(record.Fill(p.code));
  int found = -1;
  for (int i = 0; i < record.WyckoffCount(); ++i)
    if (record.WyckoffLetter(i) == p.letter) found = i;
  // The index stays -1 when the letter is missing; the fatal check ends the test before it is used
  // as an index.
  ASSERT_GE(found, 0);
  EXPECT_EQ(record.WyckoffMultiplicity(found), p.multiplicity);
  EXPECT_EQ(record.WyckoffSiteSymmetry(found), p.siteSymmetry);
  EXPECT_EQ(Triplet(record.WyckoffMatrix(found)), p.coordinates);
}

// Multiplicities count the whole cell, centring included: 22500 'l' has 48 operators times 4
// centrings, 192. R-3m has 36 general points on hexagonal axes (16600) but 12 on rhombohedral ones
// (16601). The paired codes of groups 227 and 141 show the same site moving with the origin.
INSTANTIATE_TEST_SUITE_P(
    Spots, WyckoffPositions,
    testing::Values(
        Position{1400, 'e', 4, "1", "x,y,z"}, Position{1400, 'd', 2, "-1", "1/2,0,1/2"},
        Position{1400, 'c', 2, "-1", "0,0,1/2"}, Position{1400, 'b', 2, "-1", "1/2,0,0"},
        Position{1400, 'a', 2, "-1", "0,0,0"}, Position{6200, 'd', 8, "1", "x,y,z"},
        Position{6200, 'c', 4, ".m.", "x,1/4,z"}, Position{6200, 'a', 4, "-1", "0,0,0"},
        Position{22500, 'l', 192, "1", "x,y,z"}, Position{22500, 'a', 4, "m-3m", "0,0,0"},
        Position{22500, 'b', 4, "m-3m", "1/2,1/2,1/2"},
        Position{22500, 'c', 8, "-43m", "1/4,1/4,1/4"}, Position{22500, 'e', 24, "4m.m", "x,0,0"},
        Position{22700, 'a', 8, "-43m", "0,0,0"}, Position{22701, 'a', 8, "-43m", "1/8,1/8,1/8"},
        Position{22701, 'i', 192, "1", "x,y,z"}, Position{16600, 'a', 3, "-3m", "0,0,0"},
        Position{16600, 'b', 3, "-3m", "0,0,1/2"}, Position{16600, 'i', 36, "1", "x,y,z"},
        Position{16601, 'a', 1, "-3m", "0,0,0"}, Position{16601, 'b', 1, "-3m", "1/2,1/2,1/2"},
        Position{16601, 'i', 12, "1", "x,y,z"}, Position{14100, 'a', 4, "-4m2", "0,0,0"},
        Position{14101, 'a', 4, "-4m2", "0,3/4,1/8"}, Position{14101, 'i', 32, "1", "x,y,z"},
        Position{4700, '@', 8, "1", "x,y,z"}, Position{4700, 'a', 1, "mmm", "0,0,0"}));

// The expected header data of one setting. The operators are counted without the centring
// translations, and the unique axis is 0 except in the monoclinic rows, which give a letter.
struct Group {
  int code;
  int operators;
  int latticeType;
  int crystalSystem;
  bool originOnCentre;
  char uniqueAxis;
  const char* shortSymbol;
  const char* fullSymbol;
  const char* extendedSymbol;
};

class Groups : public testing::TestWithParam<Group> {};

// Non-fatal checks follow the fill, so one run reports every field of a setting that differs.
TEST_P(Groups, CarryTheirSymbolsAndLattice) {
  const Group& g = GetParam();
  OrvixRecord record;
  ASSERT_TRUE(record.Fill(g.code));
  EXPECT_EQ(record.OperatorCount(), g.operators);
  EXPECT_EQ(record.LatticeType(), g.latticeType);
  EXPECT_EQ(record.CrystalSystem(), g.crystalSystem);
  EXPECT_EQ(record.OriginOnCentre(), g.originOnCentre);
  EXPECT_EQ(record.UniqueAxis(), g.uniqueAxis);
  EXPECT_EQ(record.ShortSymbol(), g.shortSymbol);
  EXPECT_EQ(record.FullSymbol(), g.fullSymbol);
  EXPECT_EQ(record.ExtendedSymbol(), g.extendedSymbol);
}

// The two R-3m rows differ in lattice type and crystal system, 7 and 6 on hexagonal axes against 1
// and 5 on rhombohedral ones: both values follow the axes, not the group alone. Fd-3m with origin
// choice 1 has a centre of symmetry in the group but not at the origin, hence false.
INSTANTIATE_TEST_SUITE_P(
    Spots, Groups,
    testing::Values(Group{100, 1, 1, 1, false, 0, "P1", "P 1", "P 1"},
                    Group{1400, 4, 1, 2, true, 'b', "P21/c", "P 1 21/c 1", "P 1 21/c 1"},
                    Group{1401, 4, 1, 2, true, 'b', "P21/n", "P 1 21/n 1", "P 1 21/n 1"},
                    Group{6200, 8, 1, 3, true, 0, "Pnma", "P 21/n 21/m 21/a", "P n m a"},
                    Group{22500, 48, 2, 7, true, 0, "Fm-3m", "F 4/m -3 2/m", "F m -3 m"},
                    Group{22700, 48, 2, 7, false, 0, "Fd-3m", "F 41/d -3 2/m", "F d -3 m :1"},
                    Group{16600, 12, 7, 6, true, 0, "R-3m", "R -3 2/m", "R -3 m :H"},
                    Group{16601, 12, 1, 5, true, 0, "R-3m", "R -3 2/m", "R -3 m :R"},
                    Group{14101, 16, 6, 4, true, 0, "I41/amd", "I 41/a 2/m 2/d", "I 41/a m d :2"}));

// Built byte by byte, so the result does not depend on the host's byte order. The top byte is
// widened to unsigned first, since a value of 0x80 or more shifted by 24 would not fit a signed
// int.
uint32_t Le32(const unsigned char* at) {
  return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

float LeFloat(const unsigned char* at) {
  uint32_t bits = Le32(at);
  float value;
  // Copying the bits avoids reading a float through a byte pointer, which would break the aliasing
  // rules and could be misaligned.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TEST(Record, BytesFollowTheLayout) {
  unsigned char bytes[ORVIX_RECORD_SIZE];
  // The buffer starts out non-zero, so the zero checks below pass only if the call itself clears
  // the unused bytes.
  std::memset(bytes, 0xAB, sizeof bytes);
  ASSERT_EQ(OrvixFillRecord(bytes, 1400), 1400);
  EXPECT_EQ(Le32(bytes), 1400u);
  EXPECT_EQ(bytes[4] | bytes[5] << 8, 14);
  EXPECT_EQ(bytes[6] | bytes[7] << 8, 14);
  EXPECT_STREQ(reinterpret_cast<char*>(bytes + 8), "-P 2ybc");
  EXPECT_STREQ(reinterpret_cast<char*>(bytes + 44), "P21/c");
  EXPECT_STREQ(reinterpret_cast<char*>(bytes + 60), "P 1 21/c 1");
  EXPECT_STREQ(reinterpret_cast<char*>(bytes + 80), "P 1 21/c 1");
  EXPECT_EQ(bytes[147], 0);  // the extended symbol ends before the crystal system
  EXPECT_EQ(bytes[148], 2);
  EXPECT_EQ(bytes[149], 1);
  EXPECT_EQ(bytes[150], 1);
  EXPECT_EQ(bytes[151], 'b');
  EXPECT_STREQ(reinterpret_cast<char*>(bytes + 152), "C2h^5");
  EXPECT_STREQ(reinterpret_cast<char*>(bytes + 160), "2/m");
  EXPECT_STREQ(reinterpret_cast<char*>(bytes + 166), "2/m");
  EXPECT_EQ(bytes[172], 1);
  EXPECT_STREQ(reinterpret_cast<char*>(bytes + 173), "b1");
  EXPECT_EQ(bytes[182], 4);
  EXPECT_EQ(bytes[183], 5);
  // Operator 1 is the screw axis -x, y+1/2, -z+1/2, row by row.
  const float screw[12] = {-1, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, -1, 0.5f};
  // An operator takes 12 floats, 48 bytes, from byte 184 on, so operator 1 starts at 232. Its y
  // translation is element 7, at byte 260.
  for (int k = 0; k < 12; ++k) EXPECT_EQ(LeFloat(bytes + 184 + 48 + 4 * k), screw[k]) << k;
  // The four operators end at byte 376. The table has room for 48, as 184 + 48 * 48 is 2488, and
  // the unused places must be zero. The fatal check stops at the first wrong byte instead of
  // reporting thousands.
  for (int k = 184 + 4 * 48; k < 2488; ++k) ASSERT_EQ(bytes[k], 0) << k;
  // A position entry takes 60 bytes: multiplicity, letter, site symmetry from byte 2 and a 48-byte
  // matrix from byte 12. The general position comes first.
  const unsigned char* general = bytes + 2488;
  EXPECT_EQ(general[0], 4);
  EXPECT_EQ(general[1], 'e');
  EXPECT_STREQ(reinterpret_cast<const char*>(general + 2), "1");
  EXPECT_EQ(LeFloat(general + 12), 1.0f);
  const unsigned char* d = bytes + 2488 + 60;
  EXPECT_EQ(d[1], 'd');
  // Twelve bytes into the matrix is element 3, the x translation of 1/2,0,1/2.
  EXPECT_EQ(LeFloat(d + 12 + 12), 0.5f);
  // Five entries end at byte 2788; the rest of the record must be zero.
  for (int k = 2488 + 5 * 60; k < ORVIX_RECORD_SIZE; ++k) ASSERT_EQ(bytes[k], 0) << k;
}

// The comparison is exact on purpose: thirds stored as shortened decimals would fail it. Entries
// run from the general position g downwards, so d has index 3.
TEST(Record, ThirdsAreTheNearestFloats) {
  OrvixRecord record;
  ASSERT_TRUE(record.Fill(14700));  // P-3, whose 2d lies at 1/3, 2/3, z
  ASSERT_EQ(record.WyckoffLetter(3), 'd');
  OrvixRecord::Matrix d = record.WyckoffMatrix(3);
  EXPECT_EQ(d[3], 1.0f / 3.0f);
  EXPECT_EQ(d[7], 2.0f / 3.0f);
  ASSERT_TRUE(record.Fill(14600));  // R3 on hexagonal axes: centring in thirds, operators not
  EXPECT_EQ(record.LatticeType(), 7);
  EXPECT_EQ(record.OperatorCount(), 3);
}

// Takes a plain group number, not a code with a setting. Empty text means that no such position
// exists.
struct Site {
  int number;
  char letter;
  const char* text;
};

class SiteSymmetry : public testing::TestWithParam<Site> {};

TEST_P(SiteSymmetry, IsThatOfTheDefaultSetting) {
  const Site& s = GetParam();
  char out[8];
  // Without a terminator written by the call the buffer would hold only x, so the failing cases
  // also check that an empty string is stored.
  std::memset(out, 'x', sizeof out);
  EXPECT_EQ(OrvixSiteSymmetry(out, s.number, s.letter), s.text[0] ? 1 : 0);
  EXPECT_STREQ(out, s.text);
}

// A capital letter finds the same position as the small one. The last three rows must fail: group
// 14 ends at e, and 231 and 0 lie outside the 230 space groups.
INSTANTIATE_TEST_SUITE_P(Spots, SiteSymmetry,
                         testing::Values(Site{14, 'e', "1"}, Site{14, 'a', "-1"},
                                         Site{62, 'c', ".m."}, Site{62, 'C', ".m."},
                                         Site{225, 'a', "m-3m"}, Site{141, 'a', "-4m2"},
                                         Site{47, '@', "1"}, Site{47, 'a', "mmm"},
                                         Site{14, 'f', ""}, Site{231, 'a', ""}, Site{0, 'a', ""}));

}  // namespace
