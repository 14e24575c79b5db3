// Symbols to codes: the spellings readers and users produce, junk, and the choices a symbol
// leaves open.
#include <gtest/gtest.h>

#include <string>

#include "orvix.h"

namespace {

struct Spelling {
  const char* symbol;
  int hint;
  int code;
};

class SymbolCodes : public testing::TestWithParam<Spelling> {};

TEST_P(SymbolCodes, Resolve) {
  const Spelling& s = GetParam();
  EXPECT_EQ(OrvixCodeFromSymbol(s.symbol, s.hint), s.code) << '"' << s.symbol << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, SymbolCodes,
    testing::Values(
        Spelling{"P21/c", 0, 1400}, Spelling{"P 1 21/c 1", 0, 1400}, Spelling{"P 21/c", 0, 1400},
        Spelling{"P 2_1/c", 0, 1400}, Spelling{"  p 21/C  ", 0, 1400},
        Spelling{"P 1 21/n 1", 0, 1401}, Spelling{"P21/n", 0, 1401}, Spelling{"-P 2ybc", 0, 1400},
        Spelling{"P 4- 21 M", 0, 11300}, Spelling{"P-421m", 0, 11300},
        Spelling{"P -4 21 m", 0, 11300}, Spelling{"Pnma", 0, 6200}, Spelling{"P N M A", 0, 6200},
        Spelling{"P 21/n 21/m 21/a", 0, 6200}, Spelling{"Pmnb", 0, 6201}, Spelling{"P1", 0, 100},
        Spelling{"P-1", 0, 200}, Spelling{"Fm-3m", 0, 22500}, Spelling{"F m 3- m", 0, 22500},
        Spelling{"Fd-3m", 0, 22701}, Spelling{"F d -3 m :1", 0, 22700},
        Spelling{"Fd-3m:2", 0, 22701}, Spelling{"I41/amd", 0, 14101},
        Spelling{"I 41/a m d :1", 0, 14100}, Spelling{"R-3m", 0, 16600},
        Spelling{"R -3 m :R", 0, 16601}, Spelling{"R-3m:h", 0, 16600},
        Spelling{"C c c e :1ba-c", 0, 6802}, Spelling{"Ccce", 0, 6801},
        // Old PDB entries: H for a rhombohedral lattice on hexagonal axes.
        Spelling{"H 3", 0, 14600}, Spelling{"H -3", 0, 14800}, Spelling{"H 3 2", 0, 15500},
        Spelling{"H 32", 0, 15500}, Spelling{"H -3 2/m", 0, 16600}, Spelling{"h -3 m :H", 0, 16600},
        Spelling{"H 3 :R", 0, 0}, Spelling{"H 2 2 2", 0, 0},
        // Older names of double glide planes.
        Spelling{"Cmca", 0, 6400}, Spelling{"C m c b", 0, 6400}, Spelling{"Abm2", 0, 3900},
        Spelling{"Aba2", 0, 4100}, Spelling{"Cmma", 0, 6700}, Spelling{"Ccca", 0, 6801},
        Spelling{"Ccca:1", 0, 6800}, Spelling{"Abma", 0, 6402}, Spelling{"Cmcc", 0, 0},
        // A short monoclinic symbol takes unique axis b unless the hint says otherwise.
        Spelling{"P2", 0, 300}, Spelling{"P2", 1, 302}, Spelling{"P2", 2, 300},
        Spelling{"P2", 3, 301}, Spelling{"P21/c", 1, 1408}, Spelling{"P21/c", 3, 1400},
        Spelling{"P 1 1 21/a", 2, 1403},
        // Hall symbols whose letters without their blanks make another group's H-M symbol, beside
        // H-M symbols whose blanks keep their screw axes whole or have no Hall reading.
        Spelling{"P 4 2", 0, 8900}, Spelling{"P 3 2", 0, 14900}, Spelling{"P 6 2", 0, 17700},
        Spelling{"P 42", 0, 7700}, Spelling{"P 4_2", 0, 7700}, Spelling{"P32", 0, 14500},
        Spelling{"P 4 2 2", 0, 8900}, Spelling{"P 42 2 2", 0, 9300}, Spelling{"P 2", 0, 300},
        Spelling{"P 2 1 2 1 2 1", 0, 1900},
        // Junk.
        Spelling{"", 0, 0}, Spelling{"   ", 0, 0}, Spelling{"X 9", 0, 0}, Spelling{":", 0, 0},
        Spelling{"P21/c:9", 0, 0}, Spelling{"Fd-3m:3", 0, 0}, Spelling{"P 21/z", 0, 0}));

TEST(SymbolCodes, RejectLongTextAndNoText) {
  EXPECT_EQ(OrvixCodeFromSymbol(std::string(300, 'P').c_str(), 0), 0);
  EXPECT_EQ(OrvixCodeFromSymbol((std::string("P21/c") + std::string(295, ' ') + "x").c_str(), 0),
            0);
  EXPECT_EQ(OrvixCodeFromSymbol(nullptr, 0), 0);
  EXPECT_EQ(OrvixCodeFromSymbolEx(nullptr, 2, -1, -1), 0);
}

struct FileSymbol {
  const char* symbol;
  int uniqueAxis;
  int centro;
  int originChoice;
  int code;
};

class FileSymbolCodes : public testing::TestWithParam<FileSymbol> {};

TEST_P(FileSymbolCodes, Resolve) {
  const FileSymbol& s = GetParam();
  EXPECT_EQ(OrvixCodeFromSymbolEx(s.symbol, s.uniqueAxis, s.centro, s.originChoice), s.code)
      << '"' << s.symbol << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, FileSymbolCodes,
    testing::Values(FileSymbol{"P 4/n m m ORIGIN CHOICE 2", 2, -1, 2, 12901},
                    FileSymbol{"P 4/n m m ORIGIN CHOICE 1", 2, -1, 1, 12900},
                    FileSymbol{"P4/nmm O2", 2, -1, 2, 12901},
                    FileSymbol{"P4/nmm O.C. 1", 2, -1, 1, 12900},
                    FileSymbol{"P4/nmm (origin choice 1)", 2, -1, 1, 12900},
                    FileSymbol{"P4/nmm", 2, 1, -1, 12901}, FileSymbol{"P4/nmm", 2, 0, -1, 12900},
                    FileSymbol{"P4/nmm", 2, -1, -1, 12901}, FileSymbol{"P4/nmm:1", 2, 1, -1, 12900},
                    FileSymbol{"P 21/c", 1, 1, -1, 1408}, FileSymbol{"P 21/c", 2, 1, -1, 1400},
                    FileSymbol{"Fm-3m", 2, 1, -1, 22500}, FileSymbol{"OC2", 2, -1, -1, 0},
                    FileSymbol{"X 9", 2, -1, -1, 0}));

// A file's tag says which kind its text is: a Hall tag is read as Hall alone, a Hermann-Mauguin
// tag as H-M first.
TEST(SymbolCodes, TheTagDecides) {
  const struct {
    const char* symbol;
    int hall;
    int hermannMauguin;
  } cases[] = {{"P 4 2", 8900, 7700},   {"P 6 2", 17700, 17100}, {"P 2", 301, 300},
               {"-P 2ybc", 1400, 1400}, {"P 21/c", 0, 1400},     {"", 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(OrvixCodeFromHallSymbol(c.symbol), c.hall) << '"' << c.symbol << '"';
    EXPECT_EQ(OrvixCodeFromSymbolEx(c.symbol, 2, -1, -1), c.hermannMauguin)
        << '"' << c.symbol << '"';
  }
  EXPECT_EQ(OrvixCodeFromHallSymbol(nullptr), 0);
}

}  // namespace
